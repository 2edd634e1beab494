// The main frame's calls into its panes: what each notification, lobby record and
// entering hands to the card table, the player list and the chat.
#include "client/MainFrame.h"

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "client/panes/AdvertView.h"
#include "client/panes/ChatView.h"
#include "client/panes/ChatView2.h"
#include "client/panes/PlayerView.h"
#include "client/panes/UserInfoDlg.h"
#include "client/table/TableView.h"

namespace {

const int kDetailsGap = 5;  // between the details window and the player list

}  // namespace

CRuntimeClass* CMainFrame::PlayerPaneClass() { return RUNTIME_CLASS(CPlayerView); }

// The checked cast gives null both while no pane exists and when the pane is of another class, so
// each caller here tests the result before using it.
CPlayerView* CMainFrame::GetPlayerView() const { return DYNAMIC_DOWNCAST(CPlayerView, m_pPlayerPane); }

// Must run once the panes exist: the table is given the chat pointer as it is at this moment, null
// included, and does not follow a later change of the member.
void CMainFrame::BindPanes() {
  if (CPlayerView* players = GetPlayerView()) players->SetHost(this);
  if (m_pTableView != nullptr) {
    m_pTableView->SetChat(m_pChatView);
    // The table's ask button asks through the player list, as its menu does.
    m_pTableView->SetLookAsker([this](int32_t userId) {
      // The player list is looked up at each request, not captured, so a list that is missing or
      // replaced by then is handled. The frame itself is captured and must outlive the table's use
      // of this function.
      if (CPlayerView* players = GetPlayerView()) players->AskToSeeCards(userId);
    });
  }
}

// A null chat pane converts to a null interface, so a caller gets null while there is no chat
// pane.
IPlayerListChat* CMainFrame::GetPlayerListChat() { return m_pChatView; }

int CMainFrame::CountBottomHandCards() {
  // Seat 3 is mine, or the chair I watch.
  return m_pTableView != nullptr ? m_pTableView->CountHandCards(3) : 0;
}

// Chat, table and player list have dealt with the entering, in that order, when this returns. The
// advert and the control bar get theirs from the message queue afterwards. With tableToo at 0 only
// the table is left out.
void CMainFrame::PanesEntered(BOOL tableToo) {
  if (m_pChatView != nullptr) m_pChatView->SendMessage(WM_GAME_ENTERED);
  if (tableToo && m_pTableView != nullptr) m_pTableView->OnGameEntered();
  if (m_pAdvertView != nullptr) m_pAdvertView->PostMessage(WM_GAME_ENTERED);
  if (m_pPlayerPane != nullptr) m_pPlayerPane->SendMessage(WM_GAME_ENTERED);
  // The bar is a member object and always exists, so its window handle is tested where the panes
  // have their pointers tested.
  if (m_wndCtrlBar.m_hWnd != NULL) m_wndCtrlBar.PostMessage(WM_GAME_ENTERED);
}

// The old row is removed by the earlier record, because the new one may differ from it. For a
// watcher announced twice, the second call removes a row, adds one and writes no chat line.
void CMainFrame::PanesWatcherJoined(const PlayerInfo& record, BOOL wasListed, const PlayerInfo& before) {
  CPlayerView* players = GetPlayerView();
  // A watcher announced again keeps one row, with his newer record.
  if (players != nullptr && wasListed) players->RemoveUserRow(before);
  if (players != nullptr) players->AddLookOnRow(record);
  if (m_pChatView != nullptr && !wasListed) m_pChatView->ShowLookOnJoined(record);
}

void CMainFrame::PanesWatcherLeft(const PlayerInfo& record) {
  if (CPlayerView* players = GetPlayerView()) players->RemoveUserRow(record);
  if (m_pChatView != nullptr) m_pChatView->ShowLookOnLeft(record);
}

void CMainFrame::ShowWatcherRoundHeader() {
  if (m_pTableView != nullptr) m_pTableView->ShowRoundHeader();
}

void CMainFrame::StopTableClock() {
  if (m_pTableView != nullptr) m_pTableView->Game().StopClock();
}

// Without a table this reports a stopped clock.
BOOL CMainFrame::TableClockRunning() const { return m_pTableView != nullptr && m_pTableView->IsClockRunning(); }

void CMainFrame::ShowUserInfoDialog(const PlayerInfo& record) {
  CUserInfoDlg* dlg = m_pUserInfoDlg;
  if (dlg != nullptr && dlg->m_hWnd == NULL) {
    // Its window is gone and the object goes once its handler returns: a new one
    // takes its place.
    dlg->ReleaseHolder();
    dlg = m_pUserInfoDlg = nullptr;
  }
  if (dlg == nullptr) dlg = CUserInfoDlg::Open(this, m_pUserInfoDlg);
  if (dlg == nullptr) return;
  // Beside the player list, at the top of the table, in its own size.
  CRect window, list, table;
  dlg->GetWindowRect(&window);
  if (m_pPlayerPane != nullptr && m_pTableView != nullptr) {
    m_pPlayerPane->GetWindowRect(&list);
    m_pTableView->GetWindowRect(&table);
    dlg->SetWindowPos(NULL, list.left - kDetailsGap - window.Width(), table.top, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  dlg->SetUserInfo(record);
  dlg->Invalidate();
  dlg->ShowWindow(SW_SHOW);
  dlg->UpdateWindow();
}

void CMainFrame::DestroyUserInfoDialog() {
  CUserInfoDlg* dlg = m_pUserInfoDlg;
  if (dlg == nullptr) return;
  // The dialog deletes itself with its window and clears the pointer as it goes.
  dlg->DestroyWindow();
  // Still here: its window is on its way out while a handler of it runs, and the
  // object goes once that returns; the frame may be gone by then.
  if (m_pUserInfoDlg == dlg) {
    dlg->ReleaseHolder();
    m_pUserInfoDlg = nullptr;
  }
}

// ---- the notifications' pane handlers ----

void CMainFrame::PlayersLookRequest(const AskLookMsg& msg) {
  if (CPlayerView* players = GetPlayerView()) players->OnLookRequest(msg);
}

void CMainFrame::PlayersGameResult(const GameOverMsg& msg) {
  // The result reaches the player list here and the table through TableGameOver; either works when
  // the other pane is missing.
  if (CPlayerView* players = GetPlayerView()) players->ApplyGameResult(msg);
}

void CMainFrame::PlayersClearAllowed() {
  if (CPlayerView* players = GetPlayerView()) players->ClearAllowedWatchers();
}

void CMainFrame::ChatPlayerStarted(const EnterGameRequest& msg) {
  if (m_pChatView != nullptr) m_pChatView->ShowPlayerStarted(msg);
}

void CMainFrame::ChatLookPermission(const LookAnswerMsg& msg) {
  if (m_pChatView != nullptr) m_pChatView->ShowLookPermission(msg);
}

// Takes the same record type as ChatPlayerStarted, so the handler called, not the type, tells the
// two events apart.
void CMainFrame::TablePlayerReady(const EnterGameRequest& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnPlayerReady(msg);
}

void CMainFrame::TableCardsPlayed(const CardsPlayedMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnCardsPlayed(msg);
}

void CMainFrame::TablePlayerPassed(const PassedMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnPlayerPassed(msg);
}

void CMainFrame::TableGameOver(const GameOverMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnGameOver(msg);
}

void CMainFrame::TablePartnerCards(const HandShownMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnPartnerCards(msg);
}

// Shares its record type with TablePartnerCards; calling the wrong one of the two would still
// compile.
void CMainFrame::TableGameDrawn(const HandShownMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnGameDrawn(msg);
}

void CMainFrame::TableGameStart(const GameStartMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnGameStart(msg);
}

void CMainFrame::TableLookAnswer(const LookAnswerMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnLookAnswer(msg);
}

void CMainFrame::TableExchangeActivity(const ExchangeActivityMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnExchangeActivity(msg);
}

void CMainFrame::TableTicketsWon(const TicketsWonMsg& msg) {
  if (m_pTableView != nullptr) m_pTableView->OnTicketsWon(msg);
}
