/*
 * Does the edge arithmetic of CRect and, where the Windows API is absent, supplies the rectangle
 * functions and MulDiv that the system would provide. Edges are half-open: left and top belong to
 * a rectangle, right and bottom do not. The functions that combine rectangles build their result
 * in a local and store it last, so the destination may also be one of the sources. Those that can
 * yield an empty result then store all zeros and return FALSE.
 */
#include "Geometry.h"

// Each member of lpRect is a distance for its own edge, not a coordinate: (10, 10, 20, 20) grown
// by (1, 2, 3, 4) becomes (9, 8, 23, 24).
void CRect::InflateRect(LPCRECT lpRect) {
  left -= lpRect->left;
  top -= lpRect->top;
  right += lpRect->right;
  bottom += lpRect->bottom;
}

void CRect::InflateRect(int l, int t, int r, int b) {
  left -= l;
  top -= t;
  right += r;
  bottom += b;
}

void CRect::DeflateRect(LPCRECT lpRect) {
  left += lpRect->left;
  top += lpRect->top;
  right -= lpRect->right;
  bottom -= lpRect->bottom;
}

// Nothing is clamped, so large amounts can push opposite edges past each other and leave an empty
// rectangle.
void CRect::DeflateRect(int l, int t, int r, int b) {
  left += l;
  top += t;
  right -= r;
  bottom -= b;
}

// Swaps each reversed pair on its own: (30, 5, 10, 20) becomes (10, 5, 30, 20).
void CRect::NormalizeRect() {
  if (left > right) {
    LONG t = left;
    left = right;
    right = t;
  }
  if (top > bottom) {
    LONG t = top;
    top = bottom;
    bottom = t;
  }
}

CRect CRect::MulDiv(int nMultiplier, int nDivisor) const {
  // The :: is needed, since the plain name would find this member. Each edge is rounded
  // separately.
  return CRect(::MulDiv(left, nMultiplier, nDivisor), ::MulDiv(top, nMultiplier, nDivisor),
               ::MulDiv(right, nMultiplier, nDivisor), ::MulDiv(bottom, nMultiplier, nDivisor));
}

#ifndef _WIN32
// The system's rectangle functions for the native build, with their documented
// results: an empty rectangle is one whose width or height is not positive.
BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

// A null pointer counts as empty.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->left >= rect->right || rect->top >= rect->bottom; }

BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  rect->left = left;
  rect->top = top;
  rect->right = right;
  rect->bottom = bottom;
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->top -= dy;
  rect->right += dx;
  rect->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  return SetRect(rect, rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy);
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r = {a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
            a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
  // Rectangles that only touch do not intersect: (0, 0, 10, 10) and (10, 0, 20, 10) give left =
  // right = 10.
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty rectangle is ignored, so its position cannot stretch the union.
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(dst);
      return FALSE;
    }
    *dst = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *dst = *a;
    return TRUE;
  }
  RECT r = {a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
            a->right > b->right ? a->right : b->right, a->bottom > b->bottom ? a->bottom : b->bottom};
  *dst = r;
  return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r = *a;
  RECT cut;
  // Taking (0, 0, 10, 4) from (0, 0, 10, 10) leaves (0, 4, 10, 10). A cut from the middle or a
  // corner leaves it whole, as the result must be one rectangle; a full cover empties it.
  if (IntersectRect(&cut, a, b)) {
    // Only a cut that spans the whole rectangle in one direction shrinks it.
    if (cut.left == r.left && cut.right == r.right) {
      if (cut.top == r.top) r.top = cut.bottom;
      else if (cut.bottom == r.bottom) r.bottom = cut.top;
    } else if (cut.top == r.top && cut.bottom == r.bottom) {
      if (cut.left == r.left) r.left = cut.right;
      else if (cut.right == r.right) r.right = cut.left;
    }
  }
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
  // -1 reports a zero divisor or an overflow, and can also be a genuine result.
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  long long a = product < 0 ? -product : product;
  // Widened before negating, because the smallest int has no positive counterpart in 32 bits.
  // Working on magnitudes makes 5 * 1 / 2 give (5 + 1) / 2 = 3 and -5 * 1 / 2 give -3.
  long long d = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
  // Rounded half away from zero, as the system rounds.
  long long q = (a + d / 2) / d;
  if (q > 2147483647LL) return -1;
  return static_cast<int>(negative ? -q : q);
}
#endif
