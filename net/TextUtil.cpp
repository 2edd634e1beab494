/*
 * Small text helpers that work on bytes but keep double-byte GBK characters whole when they split
 * or shorten a text.
 */
#include "net/TextUtil.h"

#include <cstdio>
#include <cstring>

namespace {

inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

// Works in place and removes blanks only, not tabs: "  ab " has start 2 and end 4, so 2 bytes move
// to the front.
char* TrimSpaces(char* text) {
  if (!text) return text;
  size_t len = strlen(text);
  size_t start = 0;
  while (start < len && text[start] == ' ') ++start;
  size_t end = len;
  while (end > start && text[end - 1] == ' ') --end;
  if (start > 0) memmove(text, text + start, end - start);
  text[end - start] = '\0';
  return text;
}

// Cuts text in place, so the parts point into it and live as long as it does. "a|b|c" with
// maxParts 2 gives "a" and "b", and rest points to "c"; rest is null when the text ends first.
int SplitString(char* text, char** parts, int maxParts, char** rest) {
  if (!text || !parts) return 0;
  if (maxParts < 1) maxParts = 1;
  int count = 0;
  char* p = text;
  parts[count++] = p;
  for (;;) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\0') {
      if (rest) *rest = nullptr;
      return count;
    }
    // The second byte of a GBK character can equal '|', so both bytes are skipped together.
    if (IsLeadByte(c) && p[1] != '\0') {
      p += 2;
      continue;
    }
    if (c != '|') {
      ++p;
      continue;
    }
    *p++ = '\0';
    if (count >= maxParts) {
      if (rest) *rest = p;
      return count;
    }
    parts[count++] = p;
  }
}

void EnsureHttpPrefix(CString& url) {
  if (url.Left(7).CompareNoCase("http://") == 0) return;
  if (url.Left(8).CompareNoCase("https://") == 0) return;
  url = CString("http://") + url;
}

CString IntToString(int value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  return CString(text);
}

size_t GbkCutLength(const char* text, size_t maxBytes) {
  if (!text) return 0;
  size_t pos = 0;
  while (pos < maxBytes && text[pos] != '\0') {
    if (IsLeadByte(static_cast<unsigned char>(text[pos])) && text[pos + 1] != '\0') {
      // A character that would straddle the limit is left out: two double-byte characters with
      // maxBytes 3 give 2.
      if (pos + 2 > maxBytes) break;
      pos += 2;
    } else {
      ++pos;
    }
  }
  return pos;
}

size_t CopyGbkText(char* dest, size_t destSize, const char* src, size_t maxBytes) {
  if (!dest || destSize == 0) return 0;
  // One byte is kept for the terminator, which the zero fill below writes along with the unused
  // rest.
  if (maxBytes > destSize - 1) maxBytes = destSize - 1;
  size_t n = src ? GbkCutLength(src, maxBytes) : 0;
  if (n) memcpy(dest, src, n);
  memset(dest + n, 0, destSize - n);
  return n;
}

CString FieldText(const char* field, size_t fieldSize) {
  if (!field) return CString();
  // strnlen stops at fieldSize, so a completely filled field needs no terminator.
  return CString(field, static_cast<int>(strnlen(field, fieldSize)));
}
