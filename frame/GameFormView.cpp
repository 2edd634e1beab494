/*
 * Grows every proposed window position by one pixel per side, leaves erasing out and passes each
 * new client size to HandleSize, which a derived pane may override.
 */
#include "frame/GameFormView.h"

#include "frame/FrameRules.h"

IMPLEMENT_DYNAMIC(CGameFormView, CFormView)

BEGIN_MESSAGE_MAP(CGameFormView, CFormView)
  ON_WM_WINDOWPOSCHANGING()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CGameFormView::CGameFormView(UINT nIDTemplate) : CFormView(nIDTemplate), m_nClientWidth(0), m_nClientHeight(0) {}

CGameFormView::~CGameFormView() {}

void CGameFormView::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CFormView::OnWindowPosChanging(lpwndpos);
  // A proposal of 800 by 600 at (0, 0) becomes 802 by 602 at (-1, -1).
  if ((lpwndpos->flags & SWP_NOMOVE) == 0) {
    lpwndpos->x -= 1;
    lpwndpos->y -= 1;
  }
  if ((lpwndpos->flags & SWP_NOSIZE) == 0) {
    lpwndpos->cx += 2;
    lpwndpos->cy += 2;
  }
}

BOOL CGameFormView::OnEraseBkgnd(CDC*) { return TRUE; }

int CGameFormView::HandleSize(UINT, int cx, int cy) {
  return RecordViewSize(&m_nClientWidth, &m_nClientHeight, cx, cy) ? 1 : 0;
}

void CGameFormView::OnSize(UINT nType, int cx, int cy) { HandleSize(nType, cx, cy); }
