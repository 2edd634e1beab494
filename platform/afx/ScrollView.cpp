// CScrollView: scroll sizes, bars and positions in pixels.
#include "ScrollView.h"

#include "DC.h"

// Scrolls a view over a larger area, with the window's own scroll bars as the only record of the
// position. SetScrollSizes stores the sizes and, like a later WM_SIZE, leads to UpdateBars, which
// decides which bars show and corrects the position. Bar messages, the wheel and ScrollToPosition
// end in ScrollBy, which clamps the position, sets the bar and shifts the window's contents.
// OnPrepareDC then moves the drawing origin by the same position, so drawing code can use
// coordinates of the whole area.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// Shows or hides one bar over a total extent with a visible page, the position kept
// where the page still fits (0 without the bar); returns the position set.
int SetBar(HWND hWnd, int nBar, BOOL bNeed, int nTotal, int nPage, int nOldPos) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
  si.nMin = 0;
  // The range includes both ends, hence the - 1. A total of 1000 with a page of 300 gives a range
  // of 0 to 999 and a last position of 700.
  si.nMax = bNeed ? nTotal - 1 : 0;
  si.nPage = bNeed ? (UINT)nPage : 0;
  si.nPos = bNeed ? nOldPos : 0;
  if (bNeed && si.nPos > nTotal - nPage) si.nPos = nTotal - nPage;
  if (si.nPos < 0) si.nPos = 0;
  ::SetScrollInfo(hWnd, nBar, &si, TRUE);
  ::ShowScrollBar(hWnd, nBar, bNeed);
  return si.nPos;
}

}  // namespace

// Zero is what SetScrollSizes takes as "derive it from the total".
const SIZE CScrollView::sizeDefault = {0, 0};

// Mode 0 means that SetScrollSizes has not been called: until then OnSize and OnPrepareDC leave
// the bars and the origin alone.
CScrollView::CScrollView() : m_nMapMode(0), m_bInsideUpdate(FALSE) {}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
  m_nMapMode = nMapMode;
  m_totalLog = CSize(sizeTotal.cx > 0 ? sizeTotal.cx : 0, sizeTotal.cy > 0 ? sizeTotal.cy : 0);
  m_pageDev = sizePage;
  m_lineDev = sizeLine;
  // A missing page is a tenth of the total and a missing line a tenth of the page: 1000 gives 100
  // and 10. Small totals can round down to 0, which OnScroll replaces when it scrolls.
  if (m_pageDev.cx <= 0) m_pageDev.cx = m_totalLog.cx / 10;
  if (m_pageDev.cy <= 0) m_pageDev.cy = m_totalLog.cy / 10;
  if (m_lineDev.cx <= 0) m_lineDev.cx = m_pageDev.cx / 10;
  if (m_lineDev.cy <= 0) m_lineDev.cy = m_pageDev.cy / 10;
  // Before the window exists the sizes are only stored; OnSize applies them later.
  if (m_hWnd != NULL) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

CPoint CScrollView::GetScrollPosition() const {
  return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

void CScrollView::ScrollToPosition(POINT pt) {
  ScrollBy(SB_HORZ, pt.x);
  ScrollBy(SB_VERT, pt.y);
}

// At position (0, 200) the origin is (0, -200), so what is drawn at y 250 appears at y 50 of the
// window.
void CScrollView::OnPrepareDC(CDC* pDC, void* pInfo) {
  if (pDC != nullptr && m_nMapMode != 0) {
    CPoint pos = GetScrollPosition();
    ::SetViewportOrgEx(pDC->m_hDC, -pos.x, -pos.y, NULL);
  }
  CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars() {
  // Showing or hiding a bar changes the client area and sends WM_SIZE, which comes back here
  // through OnSize. The flag stops that nested call.
  if (m_bInsideUpdate || m_hWnd == NULL) return;
  m_bInsideUpdate = TRUE;
  // The room the view has without bars decides whether each bar shows.
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  DWORD dwStyle = GetStyle();
  // The client area leaves out the bars already showing, so their thickness is added back.
  int cx = rc.right + ((dwStyle & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
  int cy = rc.bottom + ((dwStyle & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
  BOOL bNeedH = m_totalLog.cx > cx;
  BOOL bNeedV = m_totalLog.cy > cy;
  // One bar takes room from the other direction and may force the second bar. With 300 by 200 of
  // room, bars of 17 and a total of 400 by 190, the horizontal bar leaves 183 of height, so the
  // vertical one is needed too.
  if (bNeedH && !bNeedV) bNeedV = m_totalLog.cy > cy - ::GetSystemMetrics(SM_CYHSCROLL);
  if (bNeedV && !bNeedH) bNeedH = m_totalLog.cx > cx - ::GetSystemMetrics(SM_CXVSCROLL);
  int cxClient = cx - (bNeedV ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
  int cyClient = cy - (bNeedH ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);

  // Read before SetBar overwrites it: the difference is how far the contents must move.
  CPoint oldPos = GetScrollPosition();
  int newX = SetBar(m_hWnd, SB_HORZ, bNeedH, m_totalLog.cx, cxClient, oldPos.x);
  int newY = SetBar(m_hWnd, SB_VERT, bNeedV, m_totalLog.cy, cyClient, oldPos.y);
  // A growing window can pull the position back. With a total of 1000 at position 700, a page
  // going from 300 to 400 gives 600, and the contents move by +100.
  if (newX != oldPos.x || newY != oldPos.y)
    ::ScrollWindowEx(m_hWnd, oldPos.x - newX, oldPos.y - newY, NULL, NULL, NULL, NULL,
                     SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (m_nMapMode != 0) UpdateBars();
}

void CScrollView::ScrollBy(int nBar, int nNewPos) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  if (!::GetScrollInfo(m_hWnd, nBar, &si)) return;
  // The same last position as in SetBar: 999 - 300 + 1 = 700.
  int nMaxPos = si.nMax - (int)si.nPage + 1;
  if (nNewPos > nMaxPos) nNewPos = nMaxPos;
  if (nNewPos < 0) nNewPos = 0;
  // A larger position moves the contents the other way: going from 100 to 130 scrolls by -30.
  int nDelta = si.nPos - nNewPos;
  if (nDelta == 0) return;
  ::SetScrollPos(m_hWnd, nBar, nNewPos, TRUE);
  if (nBar == SB_HORZ)
    ::ScrollWindowEx(m_hWnd, nDelta, 0, NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
  else
    ::ScrollWindowEx(m_hWnd, 0, nDelta, NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
}

void CScrollView::OnScroll(int nBar, UINT nSBCode) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  if (!::GetScrollInfo(m_hWnd, nBar, &si)) return;
  int nLine = nBar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
  int nPage = nBar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
  if (nLine <= 0) nLine = 1;
  if (nPage <= 0) nPage = (int)si.nPage;
  int nPos = si.nPos;
  switch (nSBCode) {
    case SB_TOP: nPos = 0; break;
    // nMax lies past the last position that can be reached; ScrollBy cuts it back.
    case SB_BOTTOM: nPos = si.nMax; break;
    case SB_LINEUP: nPos -= nLine; break;
    case SB_LINEDOWN: nPos += nLine; break;
    case SB_PAGEUP: nPos -= nPage; break;
    case SB_PAGEDOWN: nPos += nPage; break;
    // The position is read from the bar because the one in the message has only 16 bits.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nPos = si.nTrackPos; break;
    default: return;
  }
  ScrollBy(nBar, nPos);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // A scroll bar control sent this, not the window's own bar, so the view's position stays as it
  // is.
  if (pScrollBar != nullptr) {
    CView::OnHScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  OnScroll(SB_HORZ, nSBCode);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr) {
    CView::OnVScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  OnScroll(SB_VERT, nSBCode);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (!(GetStyle() & WS_VSCROLL)) return CView::OnMouseWheel(nFlags, zDelta, pt);
  int nLine = m_lineDev.cy > 0 ? m_lineDev.cy : 16;
  // One notch forward is a zDelta of 120: with a line of 16 the view moves up 1 * 3 * 16 = 48
  // pixels.
  ScrollBy(SB_VERT, GetScrollPosition().y - zDelta / WHEEL_DELTA * 3 * nLine);
  return TRUE;
}
