/*
 * Puts an HTML view where a dialog item was: ReplaceStatic destroys the item and creates the view
 * in its place, and OnDestroy releases the browser itself.
 */
#include "ui/HtmlCtrl.h"

IMPLEMENT_DYNAMIC(CHtmlCtrl, CFixHtmlView)

BEGIN_MESSAGE_MAP(CHtmlCtrl, CFixHtmlView)
  ON_WM_DESTROY()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CHtmlCtrl::ReplaceStatic(UINT nID, CWnd* pParent) {
  if (pParent == nullptr || pParent->m_hWnd == NULL) return FALSE;
  HWND hItem = ::GetDlgItem(pParent->m_hWnd, nID);
  if (hItem == NULL) return FALSE;
  CRect rect;
  ::GetWindowRect(hItem, &rect);
  // GetWindowRect answers in screen coordinates, while Create needs the parent's client
  // coordinates.
  pParent->ScreenToClient(&rect);
  ::DestroyWindow(hItem);
  return Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, pParent, nID, NULL);
}

void CHtmlCtrl::OnDestroy() {
  // A control has no frame to tell: the browser goes, then the plain handling.
  ReleaseBrowser();
  CWnd::OnDestroy();
}

int CHtmlCtrl::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}
