#include "ui/MemoryDC.h"

#include "ui/HandleTrace.h"

CMemoryDC::CMemoryDC(CDC* pTarget, const RECT* rect)
    : m_pOldBitmap(NULL), m_pTarget(pTarget), m_rect(*rect), m_bOffScreen(!pTarget->IsPrinting()) {
  if (m_bOffScreen && CreateCompatibleDC(pTarget)) {
    CUiHandleTrace::NoteDC(*this);
    if (m_bitmap.CreateCompatibleBitmap(pTarget, m_rect.Width(), m_rect.Height())) {
      CUiHandleTrace::NoteGdi(m_bitmap);
      m_pOldBitmap = SelectObject(&m_bitmap);
      SetWindowOrg(m_rect.left, m_rect.top);
      return;
    }
    DeleteDC();
  }
  // A printer, or no memory context to be had: draw on the target itself.
  m_bOffScreen = FALSE;
  m_bPrinting = pTarget->m_bPrinting;
  m_hDC = pTarget->m_hDC;
  m_hAttribDC = pTarget->m_hAttribDC;
}

CMemoryDC::~CMemoryDC() {
  if (m_bOffScreen) {
    m_pTarget->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_pOldBitmap);
    DeleteDC();
  } else {
    // Borrowed handles: not ours to delete.
    m_hDC = NULL;
    m_hAttribDC = NULL;
  }
  m_bitmap.DeleteObject();
}
