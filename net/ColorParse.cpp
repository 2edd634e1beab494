#include "net/ColorParse.h"

#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Leading digits as a number; only the low 8 bits count, so the value is kept
// small while reading and nothing overflows however long the digits run.
DWORD LeadingNumberLow8(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = (s[i++] == '-');
  DWORD value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    value = (value * 10 + static_cast<DWORD>(s[i] - '0')) & 0xFF;
  if (negative) value = (0u - value) & 0xFF;
  return value;
}

// Drops everything up to and including the first space and trims blanks on both
// sides; without a space the text stays as it is.
void NextComponent(std::string& s) {
  size_t space = s.find(' ');
  if (space == std::string::npos) return;
  size_t begin = space + 1;
  while (begin < s.size() && IsBlank(s[begin])) ++begin;
  size_t end = s.size();
  while (end > begin && IsBlank(s[end - 1])) --end;
  s = s.substr(begin, end - begin);
}

}  // namespace

COLORREF ParseColor(LPCTSTR text, COLORREF defaultColour) {
  if (!text || !*text) return defaultColour;
  std::string s(text);
  DWORD red = LeadingNumberLow8(s);
  NextComponent(s);
  DWORD green = LeadingNumberLow8(s);
  NextComponent(s);
  DWORD blue = LeadingNumberLow8(s);
  return red | (green << 8) | (blue << 16);
}
