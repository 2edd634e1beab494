// The main frame's calls into its panes: what each notification, lobby record and
// entering hands to the card table, the player list and the chat.
#include "client/MainFrame.h"

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "client/panes/AdvertView.h"
#include "client/panes/ChatMessages.h"
#include "client/panes/ChatView.h"
#include "client/panes/ChatView2.h"
#include "client/table/TableView.h"

CRuntimeClass* CMainFrame::PlayerPaneClass() { return RUNTIME_CLASS(CChatView2); }

void CMainFrame::BindPanes() {}

void CMainFrame::PanesEntered(BOOL tableToo) {
  if (m_pChatView != nullptr) m_pChatView->SendMessage(WM_GAME_ENTERED);
  if (tableToo && m_pTableView != nullptr) m_pTableView->SendMessage(WM_GAME_ENTERED);
  if (m_pAdvertView != nullptr) m_pAdvertView->PostMessage(WM_GAME_ENTERED);
  if (m_pPlayerPane != nullptr) m_pPlayerPane->SendMessage(WM_GAME_ENTERED);
  if (m_wndCtrlBar.m_hWnd != NULL) m_wndCtrlBar.PostMessage(WM_GAME_ENTERED);
}

void CMainFrame::PanesWatcherJoined(const PlayerInfo& record, BOOL wasListed, const PlayerInfo& before) {
  if (m_pChatView != nullptr && !wasListed) m_pChatView->ShowLookOnJoined(record);
}

void CMainFrame::PanesWatcherLeft(const PlayerInfo& record) {
  if (m_pChatView != nullptr) m_pChatView->ShowLookOnLeft(record);
}

void CMainFrame::ShowWatcherRoundHeader() {}

void CMainFrame::StopTableClock() {}

BOOL CMainFrame::TableClockRunning() const { return m_pTableView != nullptr && m_pTableView->IsClockRunning(); }

void CMainFrame::ShowUserInfoDialog(const PlayerInfo& record) {}

void CMainFrame::DestroyUserInfoDialog() {}

// ---- the notifications' pane handlers ----

void CMainFrame::PlayersLookRequest(const AskLookMsg& msg) {}
void CMainFrame::PlayersGameResult(const GameOverMsg& msg) {}
void CMainFrame::PlayersClearAllowed() {}

void CMainFrame::ChatPlayerStarted(const EnterGameRequest& msg) {
  if (m_pChatView != nullptr) m_pChatView->ShowPlayerStarted(msg);
}

void CMainFrame::ChatLookPermission(const LookAnswerMsg& msg) {
  if (m_pChatView != nullptr) m_pChatView->ShowLookPermission(msg);
}

void CMainFrame::TablePlayerReady(const EnterGameRequest& msg) {}
void CMainFrame::TableCardsPlayed(const CardsPlayedMsg& msg) {}
void CMainFrame::TablePlayerPassed(const PassedMsg& msg) {}
void CMainFrame::TableGameOver(const GameOverMsg& msg) {}
void CMainFrame::TablePartnerCards(const HandShownMsg& msg) {}
void CMainFrame::TableGameDrawn(const HandShownMsg& msg) {}
void CMainFrame::TableGameStart(const GameStartMsg& msg) {}
void CMainFrame::TableLookAnswer(const LookAnswerMsg& msg) {}
void CMainFrame::TableExchangeActivity(const ExchangeActivityMsg& msg) {}
void CMainFrame::TableTicketsWon(const TicketsWonMsg& msg) {}
