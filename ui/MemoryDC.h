// CMemoryDC: paints off-screen and copies the finished picture to its target in one
// step when it goes out of scope. Drawing uses the target's coordinates: the memory
// context's window origin is the rectangle's top-left corner. For a printer target
// it draws straight on the target instead.
#pragma once

#include <afxwin.h>

class CMemoryDC : public CDC {
public:
  CMemoryDC(CDC* pTarget, const RECT* rect);
  ~CMemoryDC() override;

  BOOL IsOffScreen() const { return m_bOffScreen; }

private:
  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap;
  CDC* m_pTarget;
  CRect m_rect;
  BOOL m_bOffScreen;
};
