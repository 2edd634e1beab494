// CControlBar: layout by the frame, routing of the bar's commands to its owner.
#include "ControlBar.h"

#include "FrameWnd.h"
#include "View.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_bAutoDelete(FALSE), m_dwStyle(0), m_dwDockStyle(0), m_cxLeftBorder(0), m_cxRightBorder(0),
      m_cyTopBorder(0), m_cyBottomBorder(0) {}

CControlBar::~CControlBar() {}

// The object frees itself only when m_bAutoDelete is set, so such a bar has to be allocated with
// new and must not be touched after its window is gone. The constructor leaves the flag FALSE,
// which suits a bar that is a member of its frame.
void CControlBar::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// The base has no thickness of its own: stretched horizontally it asks for 32767 x 0. That length
// only means "as long as there is room", as OnSizeParent cuts it to the free rectangle.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size(0, 0);
  if (bStretch) {
    if (bHorz)
      size.cx = 32767;
    else
      size.cy = 32767;
  }
  return size;
}

CFrameWnd* CControlBar::GetDockingFrame() const { return AfxGetParentFrame(this); }

void CControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  if (pTarget != nullptr) UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (IsVisible()) {
    CFrameWnd* pTarget = AfxGetParentFrame(this);
    if (pTarget != nullptr) OnUpdateCmdUI(pTarget, (BOOL)wParam);
  }
  return 0;
}

// Bars take turns on one shared layout: each cuts its strip off lpLayout->rect, so the order of
// the calls decides who gets the outer edge. With 800 x 600 free, a stretched top bar 28 high
// takes (0,0)-(800,28) and leaves the next bar a rectangle starting at y = 28.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  AFX_SIZEPARENTPARAMS* lpLayout = (AFX_SIZEPARENTPARAMS*)lParam;
  if (lpLayout == nullptr || !IsVisible()) return 0;
  DWORD dwAlign = m_dwStyle & CBRS_ALIGN_ANY;
  if (dwAlign == 0) return 0;
  BOOL bHorz = (dwAlign & CBRS_ORIENT_HORZ) != 0;
  CRect rect(lpLayout->rect);
  CSize avail = rect.Size();
  CSize size = CalcFixedLayout(lpLayout->bStretch, bHorz);
  if (size.cx > avail.cx) size.cx = avail.cx;
  if (size.cy > avail.cy) size.cy = avail.cy;
  if (size.cx < 0) size.cx = 0;
  if (size.cy < 0) size.cy = 0;
  if (bHorz) {
    lpLayout->sizeTotal.cy += size.cy;
    if (lpLayout->sizeTotal.cx < size.cx) lpLayout->sizeTotal.cx = size.cx;
    if (dwAlign & CBRS_ALIGN_TOP) {
      lpLayout->rect.top += size.cy;
    } else {
      rect.top = rect.bottom - size.cy;
      lpLayout->rect.bottom -= size.cy;
    }
  } else {
    lpLayout->sizeTotal.cx += size.cx;
    if (lpLayout->sizeTotal.cy < size.cy) lpLayout->sizeTotal.cy = size.cy;
    if (dwAlign & CBRS_ALIGN_LEFT) {
      lpLayout->rect.left += size.cx;
    } else {
      rect.left = rect.right - size.cx;
      lpLayout->rect.right -= size.cx;
    }
  }
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  // Without a deferred-move handle the pass only measures: rect and sizeTotal are updated, but no
  // window moves.
  if (lpLayout->hDWP != NULL) {
    // The old position is mapped from screen to parent client coordinates, those of rect, so that
    // an unmoved bar is skipped.
    RECT rcOld;
    ::GetWindowRect(m_hWnd, &rcOld);
    ::MapWindowPoints(NULL, ::GetParent(m_hWnd), (LPPOINT)&rcOld, 2);
    if (!::EqualRect(&rcOld, &rect))
      lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, NULL, rect.left, rect.top, rect.Width(),
                                        rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
  }
  return 0;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      // The bar's own map first (and reflection to its controls), then the owner.
      LRESULT lResult = 0;
      if (OnWndMsg(message, wParam, lParam, &lResult)) return lResult;
      // A child window has no GW_OWNER, so a docked bar falls through to its parent.
      HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
      if (hWndOwner == NULL) hWndOwner = ::GetParent(m_hWnd);
      if (hWndOwner != NULL) return ::SendMessage(hWndOwner, message, wParam, lParam);
      break;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
