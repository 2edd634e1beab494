#include "net/NetUtil.h"

#include <cstring>

int BytesToHexString(const BYTE* bytes, int n, char* text, size_t textSize) {
  if (!bytes || !text || n <= 0 || textSize == 0) return 0;
  static const char kDigits[] = "0123456789abcdef";
  size_t len = strnlen(text, textSize);
  if (len == textSize) return 0;  // not terminated inside its buffer: leave it alone
  int done = 0;
  for (; done < n && len + 2 < textSize; ++done) {
    text[len++] = kDigits[bytes[done] >> 4];
    text[len++] = kDigits[bytes[done] & 15];
  }
  text[len] = '\0';
  return done;
}

void SafeStrCopy(char* dest, const char* src, int n) {
  if (!dest || !src) return;
  if (n == -1) {
    strcpy(dest, src);
    return;
  }
  if (n <= 0) return;
  strncpy(dest, src, static_cast<size_t>(n));
}

namespace {

// A GBK lead byte; the byte after it belongs to the same character.
inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

BOOL GetPathPart(LPCTSTR path, int parts, char* out) {
  if (!out) return FALSE;
  out[0] = '\0';
  if (!path) return FALSE;
  size_t len = strnlen(path, MAX_PATH);
  if (len >= MAX_PATH) return FALSE;

  // Drive: a letter or anything else followed by a colon, as the runtime does.
  size_t driveLen = (len >= 2 && path[1] == ':') ? 2 : 0;
  // Directory: up to and including the last separator; the extension starts at
  // the last dot after it.
  size_t dirEnd = driveLen;  // one past the last separator
  size_t dot = len;          // position of the last dot, len when none
  for (size_t i = driveLen; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsLeadByte(c) && i + 1 < len) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') {
      dirEnd = i + 1;
      dot = len;
    } else if (c == '.') {
      dot = i;
    }
  }
  size_t pos = 0;
  auto put = [&](size_t from, size_t to) {
    memcpy(out + pos, path + from, to - from);
    pos += to - from;
  };
  if (parts & PATH_DRIVE) put(0, driveLen);
  if (parts & PATH_DIR) put(driveLen, dirEnd);
  if (parts & PATH_FNAME) put(dirEnd, dot);
  if (parts & PATH_EXT) put(dot, len);
  out[pos] = '\0';
  return TRUE;
}

UINT TimerPeriodMs(int64_t seconds) {
  const int64_t kDay = 24 * 60 * 60;
  if (seconds <= 0) return 0;
  if (seconds > kDay) seconds = kDay;
  return (UINT)(seconds * 1000);
}
