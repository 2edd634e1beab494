#include "Geometry.h"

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

void CRect::DeflateRect(int l, int t, int r, int b) {
  left += l;
  top += t;
  right -= r;
  bottom -= b;
}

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
  return CRect(::MulDiv(left, nMultiplier, nDivisor), ::MulDiv(top, nMultiplier, nDivisor),
               ::MulDiv(right, nMultiplier, nDivisor), ::MulDiv(bottom, nMultiplier, nDivisor));
}
