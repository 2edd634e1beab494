// The few drawing types that the controls' window-free arithmetic shares with
// the windows: colours, points and rectangles. On Windows they are the system's
// own (so a UiRect* is a LPRECT); natively they have the same names and layout.
#pragma once

#include "platform/afx/WinTypes.h"

#ifdef _WIN32
typedef RECT UiRect;
typedef POINT UiPoint;
#else
typedef DWORD COLORREF;
struct UiRect {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
struct UiPoint {
  LONG x;
  LONG y;
};
#endif

inline UiRect UiMakeRect(int left, int top, int right, int bottom) {
  UiRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

inline BOOL UiRectEqual(const UiRect& a, const UiRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Channels of a COLORREF (0x00BBGGRR) and the colour of three channels (each cut
// to 8 bits).
inline int UiRed(COLORREF c) { return (int)(c & 0xFF); }
inline int UiGreen(COLORREF c) { return (int)((c >> 8) & 0xFF); }
inline int UiBlue(COLORREF c) { return (int)((c >> 16) & 0xFF); }
inline COLORREF UiRgb(int r, int g, int b) {
  return (COLORREF)((DWORD)(BYTE)r | ((DWORD)(BYTE)g << 8) | ((DWORD)(BYTE)b << 16));
}

// Copies a zero-terminated text into a buffer of size bytes. A text that does
// not fit whole is refused: the buffer is left empty and the answer is FALSE, so
// that no cut path or address (or half of a double-byte character) is ever used.
// A null text empties the buffer and answers TRUE.
BOOL UiCopyText(char* dest, unsigned size, const char* src);
