// Small portable helpers of the network library: hex text, a guarded string copy,
// the splitting of a path into its parts and a timer's period from seconds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/WinTypes.h"

// Appends two lower-case hex digits per byte to the zero-terminated text in a
// buffer of textSize chars; the text is not emptied first. Digits that would not
// fit are left out (the text stays terminated). n of 0 or less appends nothing.
// Returns the number of bytes written out as digits.
int BytesToHexString(const BYTE* bytes, int n, char* text, size_t textSize);

// With a null dest or src does nothing. n == -1 copies the whole source with its
// terminator (the caller guarantees the room); otherwise copies like strncpy: at
// most n chars, zero-filled up to n, unterminated when src has n chars or more.
void SafeStrCopy(char* dest, const char* src, int n);

// Parts of a path for GetPathPart, summed.
enum {
  PATH_DRIVE = 1,
  PATH_DIR = 2,    // with its trailing backslash
  PATH_FNAME = 4,
  PATH_EXT = 8,    // with its dot
};

// Splits path into drive, directory, file name and extension and writes the
// chosen parts, in that order, into out (MAX_PATH chars), which is emptied first.
// GBK double-byte characters are kept whole: a trail byte 0x5C is no separator.
// A null or over-long path (MAX_PATH chars or more) leaves out empty and gives 0.
BOOL GetPathPart(LPCTSTR path, int parts, char* out);

// A timer's period in milliseconds for a period in seconds that outside input
// gives (a room record, the server, the lobby): 0 (start no timer) for 0 or less;
// at most a day, so that the product never overflows.
UINT TimerPeriodMs(int64_t seconds);
