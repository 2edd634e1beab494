/*
 * Ties the table-entry message to the web view: each time it arrives, the page is chosen anew from
 * the settings and the current room, stored and navigated to.
 */
#include "client/panes/AdvertView.h"

#include "client/GameApp.h"
#include "client/panes/AdvertPages.h"
#include "client/panes/ChatMessages.h"

IMPLEMENT_DYNCREATE(CAdvertView, CHtmlView)

BEGIN_MESSAGE_MAP(CAdvertView, CHtmlView)
  ON_MESSAGE(WM_GAME_ENTERED, OnGameEnteredMessage)
END_MESSAGE_MAP()

CAdvertView::CAdvertView() {}

CAdvertView::~CAdvertView() {}

LRESULT CAdvertView::OnGameEnteredMessage(WPARAM, LPARAM) {
  OnGameEntered();
  return 0;
}

void CAdvertView::OnGameEntered() {
  CGameApp* app = CGameApp::Get();
  if (app == nullptr) return;
  m_strPage = ChooseAdvertPage(ReadAdvertUrl(app->GameIniPath, FALSE), app->Room, app->Launch.GameId, FALSE);
  // Without a chosen page no navigation is started.
  if (!m_strPage.IsEmpty()) Navigate2(m_strPage, 0, NULL, NULL, NULL, 0);
}
