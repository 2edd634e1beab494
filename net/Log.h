// The daily log: WriteLog appends one stamped line to a file of the day beside the
// executable (KSRLogYYYYMMDD.log). Any thread may call it; whole calls are
// serialised, so lines never mix.
#pragma once

#ifdef __MINGW_PRINTF_FORMAT
#define DORQ_LOG_PRINTF __MINGW_PRINTF_FORMAT
#else
#define DORQ_LOG_PRINTF printf
#endif

// Formats like printf and appends "YYYY/MM/DD  HH:MM:SS  text\r\n". A line that
// cannot be written is lost silently; nothing is reported.
void WriteLogFormatted(const char* format, ...) __attribute__((format(DORQ_LOG_PRINTF, 1, 2)));

// The format must be a literal of the program: text from outside would become a
// format (and read arguments that were never passed), so anything else does not
// compile. Outside text goes in as an argument: WriteLog("%s", text).
#define WriteLog(format, ...) WriteLogFormatted("" format, ##__VA_ARGS__)

// Test hooks: where the files go and what time it is.
struct LogTime {
  int year, month, day, hour, minute, second;
};
typedef void (*LogClockFn)(LogTime* now);
// Null restores the executable's folder; otherwise a folder ending in a separator.
void SetLogFolderForTest(const char* folder);
// Null restores the local clock.
void SetLogClockForTest(LogClockFn clock);
