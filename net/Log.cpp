#include "net/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/afx/WinTypes.h"

#ifdef _WIN32
#include "net/WinUtil.h"
#else
#include <unistd.h>
#endif

namespace {

const size_t kBufferChars = 4096;
// Options of every line: end it with CR LF, and append it to the day's file.
const DWORD kLogCrLf = 0x8;
const DWORD kLogToFile = 0x80000;
const DWORD kLogOptions = kLogCrLf | kLogToFile;

// Never destroyed, so that a thread still logging while the process ends finds it.
std::mutex& LogLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::string* g_folder = nullptr;  // test override; null means the executable's folder
LogClockFn g_clock = nullptr;

void LocalNow(LogTime* now) {
#ifdef _WIN32
  SYSTEMTIME st;
  GetLocalTime(&st);
  *now = LogTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
#else
  time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  *now = LogTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
#endif
}

bool ExecutableFolder(char* out) {
#ifdef _WIN32
  return GetModuleDir(out) != FALSE;
#else
  char self[MAX_PATH];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  self[n] = '\0';
  char* slash = strrchr(self, '/');
  if (!slash) return false;
  slash[1] = '\0';
  strcpy(out, self);
  return true;
#endif
}

}  // namespace

void WriteLogFormatted(const char* format, ...) {
  if (!format) return;
  std::lock_guard<std::mutex> hold(LogLock());

  char text[kBufferChars];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';

  // One reading of the clock stamps the line and names the file.
  LogTime now;
  (g_clock ? g_clock : LocalNow)(&now);

  char line[kBufferChars];
  int stamp = snprintf(line, sizeof line, "%04d/%02d/%02d  %02d:%02d:%02d  ", now.year, now.month,
                       now.day, now.hour, now.minute, now.second);
  if (stamp < 0) return;
  size_t len = static_cast<size_t>(stamp);
  // The text is cut so that the whole line with its ending fits the buffer.
  size_t room = sizeof line - 1 - len - ((kLogOptions & kLogCrLf) ? 2 : 0);
  size_t textLen = strnlen(text, sizeof text);
  if (textLen > room) textLen = room;
  memcpy(line + len, text, textLen);
  len += textLen;
  if (kLogOptions & kLogCrLf) {
    line[len++] = '\r';
    line[len++] = '\n';
  }
  line[len] = '\0';

  if (!(kLogOptions & kLogToFile)) return;
  char folder[MAX_PATH];
  const char* where = folder;
  if (g_folder)
    where = g_folder->c_str();
  else if (!ExecutableFolder(folder))
    return;
  char path[MAX_PATH];
  int pathLen = snprintf(path, sizeof path, "%sKSRLog%04d%02d%02d.log", where, now.year,
                         now.month, now.day);
  if (pathLen < 0 || static_cast<size_t>(pathLen) >= sizeof path) return;  // too long: lost

  // Binary mode: the file receives exactly the line's bytes, one CR LF per line.
  // It is open only for this line, so others may read or delete it in between.
  FILE* file = fopen(path, "ab");
  if (!file) return;
  fwrite(line, 1, len, file);
  fclose(file);
}

void SetLogFolderForTest(const char* folder) {
  std::lock_guard<std::mutex> hold(LogLock());
  delete g_folder;
  g_folder = folder ? new std::string(folder) : nullptr;
}

void SetLogClockForTest(LogClockFn clock) {
  std::lock_guard<std::mutex> hold(LogLock());
  g_clock = clock;
}
