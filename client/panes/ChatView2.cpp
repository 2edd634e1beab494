/*
 * Shows the fallback form and paints its whole client area white.
 */
#include "client/panes/ChatView2.h"

#include "client/panes/ChatBarResources.h"

IMPLEMENT_DYNCREATE(CChatView2, CFormView)

BEGIN_MESSAGE_MAP(CChatView2, CFormView)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CChatView2::CChatView2() : CFormView(IDD_CHAT_FALLBACK) {}

CChatView2::~CChatView2() {}

BOOL CChatView2::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  // TRUE tells Windows the background is done, so no default erase follows.
  return TRUE;
}
