/*
 * Builds the client's window and its panes, then carries the game between the lobby, the server
 * and those panes. A lobby table record, once deciphered and applied to the application's data,
 * posts WM_GAME_ENTERED, and its handler enters the game and starts the notice downloads. Server
 * messages arrive as posted record pairs and are dispatched back to this object's own handlers.
 * Message boxes run their own message loops, so other endings can arrive while one is open;
 * m_ending arbitrates between them. Most endings go through PostClose to OnClose, while two timers
 * quit the message loop directly.
 */
#include "client/MainFrame.h"

#include <shellapi.h>

#include <cstring>
#include <vector>

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "net/NetMessageRelay.h"
#include "net/NoticeFile.h"
#include "client/TableRoster.h"
#include "client/panes/AdvertView.h"
#include "client/panes/ChatMessages.h"
#include "client/panes/ChatView.h"
#include "client/panes/ChatView2.h"
#include "client/table/TableView.h"
#include "net/MsgConnection.h"
#include "net/NetUtil.h"
#include "net/TextUtil.h"
#include "net/WinUtil.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

const char CMainFrame::kWindowClass[] = "GameFrame";

namespace {

const char kGameCode[] = "dorq";

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(CMainFrame::ID_GAME_RULES, OnGameRules)
  ON_COMMAND(CMainFrame::ID_GAME_SETTINGS, OnGameSettings)
  ON_COMMAND(CMainFrame::ID_GAME_HELP, OnGameHelp)
  ON_COMMAND(CMainFrame::ID_GAME_EXIT, OnExit)
  ON_WM_COPYDATA()
  ON_MESSAGE(WM_NET_MESSAGE, OnServerMessage)
  ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
  ON_MESSAGE(WM_ENDING_BOX, OnEndingBox)
  ON_MESSAGE(WM_NOTICE_DOWNLOADED, OnNoticeDownloaded)
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_nTimer1(0), m_nTimer2(0), m_nTimer3(0), m_nTableGoesOn(1), m_pTableView(nullptr), m_pAdvertView(nullptr),
      m_pPlayerPane(nullptr), m_pChatView(nullptr), m_pUserInfoDlg(nullptr), m_bCloseQueued(FALSE),
      m_dwLastServerMessage(0) {}

// Covers a frame that goes without OnDestroy having run; after OnDestroy the pointer is already
// null and the call returns at once.
CMainFrame::~CMainFrame() { DestroyUserInfoDialog(); }

CGameApp* CMainFrame::App() const { return CGameApp::Get(); }

CSize CMainFrame::ScreenSize() const {
  return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// ---- the window ----

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The base call comes first because it fills in cs.lpszClass, which the class copy below starts
  // from.
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  HINSTANCE hInstance = AfxGetInstanceHandle();
  WNDCLASSA wc;
  if (!::GetClassInfoA(hInstance, kWindowClass, &wc)) {
    // A copy of the class the frame would have had, under the platform's name.
    if (cs.lpszClass == NULL || !::GetClassInfoA(hInstance, cs.lpszClass, &wc)) return FALSE;
    wc.hInstance = hInstance;
    wc.lpszClassName = kWindowClass;
    // When the icon does not load, the copied class keeps the one it had.
    HICON icon = ::LoadIconA(hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    if (icon != NULL) wc.hIcon = icon;
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  // The title is the launch line's, never decorated with the document's name.
  cs.style &= ~(LONG)FWS_ADDTOTITLE;
  cs.lpszClass = kWindowClass;
  return TRUE;
}

// The base call creates the client area through OnCreateClient, so the panes exist and are bound
// before the timer runs and before pushed messages are directed here. Returning -1 makes the
// window's creation fail.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!CreateCtrlBar()) return -1;
  // Topmost while it comes up over the lobby; start-up makes it ordinary again.
  SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_nTimer1 = SetTimer(kLobbyTimer, kLobbyTimerMs, NULL);
  // Pushed messages come here from now on.
  SetNetMessageTarget(m_hWnd);
  return 0;
}

BOOL CMainFrame::CreateCtrlBar() { return m_wndCtrlBar.CreateBar(this, IDD_CTRLBAR); }

void CMainFrame::ActivateFrame(int nCmdShow) {
  // No menu bar: the commands are the control bar's buttons.
  if (::GetMenu(m_hWnd) != NULL) ::SetMenu(m_hWnd, NULL);
  CFrameWnd::ActivateFrame(nCmdShow);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  CGameApp* app = App();
  CSize screen = ScreenSize();
  if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  // Three quarters of the screen's width go to the table: 768 pixels of 1024. The other column
  // takes what is left.
  if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTableView), CSize(screen.cx * 3 / 4, 0), pContext))
    return FALSE;
  // The inner splitter is itself a pane of the outer one, which finds its panes by child id; hence
  // the id of row 0, column 1.
  if (!m_wndRightSplitter.CreateStatic(&m_wndSplitter, 3, 1, WS_CHILD | WS_VISIBLE, m_wndSplitter.IdFromRowCol(0, 1)))
    return FALSE;
  if (!m_wndRightSplitter.CreateView(0, 0, RUNTIME_CLASS(CAdvertView), CSize(0, screen.cy / 6), pContext))
    return FALSE;
  // Without an application the list gets the larger height, 200.
  int listHeight = app != nullptr && app->SmallScreen ? 120 : 200;
  if (!m_wndRightSplitter.CreateView(1, 0, PlayerPaneClass(), CSize(0, listHeight), pContext)) return FALSE;
  // When the chat view cannot be made, CChatView2 takes its place, and only if that fails too does
  // the layout fail.
  BOOL chat = m_wndRightSplitter.CreateView(2, 0, RUNTIME_CLASS(CChatView), CSize(0, 0), pContext);
  if (!chat && !m_wndRightSplitter.CreateView(2, 0, RUNTIME_CLASS(CChatView2), CSize(0, 0), pContext))
    return FALSE;
  m_pTableView = DYNAMIC_DOWNCAST(CTableView, m_wndSplitter.GetPane(0, 0));
  m_pAdvertView = DYNAMIC_DOWNCAST(CAdvertView, m_wndRightSplitter.GetPane(0, 0));
  m_pPlayerPane = m_wndRightSplitter.GetPane(1, 0);
  // Stays null while the fallback stands, so code that talks to the chat has to test the pointer
  // first.
  m_pChatView = chat ? DYNAMIC_DOWNCAST(CChatView, m_wndRightSplitter.GetPane(2, 0)) : nullptr;
  // Comes after the pointers are set, since binding hands the chat pointer to the table and the
  // frame to the player list.
  BindPanes();
  return TRUE;
}

void CMainFrame::OnDestroy() {
  if (m_nTimer1 != 0) KillTimer(m_nTimer1);
  if (m_nTimer2 != 0) KillTimer(m_nTimer2);
  if (m_nTimer3 != 0) KillTimer(m_nTimer3);
  m_nTimer1 = m_nTimer2 = m_nTimer3 = 0;
  // Nothing more is posted here; what is queued is freed now.
  ClearNetMessageTarget(m_hWnd);
  DestroyUserInfoDialog();
  CFrameWnd::OnDestroy();
}

// ---- commands ----

void CMainFrame::OnGameRules() {
  CGameApp* app = App();
  if (app == nullptr || app->WebSiteRoot.IsEmpty()) return;
  CWaitCursor wait;
  CString url;
  // The root is joined as it stands, so it has to bring its own closing slash; the page is then
  // rules/dorq.html below it.
  url.Format("%srules/%s.html", (LPCTSTR)app->WebSiteRoot, kGameCode);
  OpenUrlInWebBrowser(url);
}

void CMainFrame::OnGameSettings() {
  CGameApp* app = App();
  if (app != nullptr) app->RunSettingsDialog(this);
}

void CMainFrame::OnGameHelp() {}

// Sent, not posted: OnClose, with any question it asks, has finished when this returns, and the
// frame may be destroyed by then, so nothing should follow the call.
void CMainFrame::OnExit() { SendMessage(WM_CLOSE); }

void CMainFrame::PostClose() {
  if (m_bCloseQueued || m_hWnd == NULL) return;
  // Set only if the post succeeded, so that a failed one can be tried again; OnClose clears it
  // when the message arrives.
  m_bCloseQueued = PostMessage(WM_CLOSE) ? TRUE : FALSE;
}

// ---- the lobby's records ----

BOOL CMainFrame::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  CGameApp* app = App();
  COPYDATASTRUCT* cds = pCopyDataStruct;
  size_t need = cds != nullptr ? LobbyRecordMinSize((uint32_t)cds->dwData) : 0;
  std::vector<BYTE> plain;
  // Types the frame does not take, payloads too short for their record, and
  // payloads that do not decipher are left to the default handling unread.
  if (app == nullptr || need == 0 || cds->dwData == LOBBYDATA_SIGN || cds->lpData == nullptr ||
      cds->cbData < need || !app->DecipherLobbyData(cds->lpData, cds->cbData, &plain)) {
    return (BOOL)Default();
  }
  const BYTE* data = plain.data();
  // The count as received, not plain.size(): deciphered data is rounded up to whole 16-byte
  // blocks, so 20 bytes would count as 32.
  DWORD size = cds->cbData;
  switch (cds->dwData) {
    case LOBBYDATA_TABLE: {
      // The application's data is updated before the seats are checked, so it has changed even
      // when the table is not entered.
      ApplyLobbyTableData(data, size, &app->Room, &app->TableBlock, app->Players, app->LookOns, nullptr);
      // Players out of their places are no table to enter, unless the room says so.
      if (!app->SkipsSeatCheck() && !SeatsMatchChairs(app->Players)) return TRUE;
      // Posted because the lobby waits inside its WM_COPYDATA send until this handler returns;
      // entering the game here would hold it up.
      PostMessage(WM_GAME_ENTERED);
      break;
    }
    case LOBBYDATA_LOOKON_JOIN: {
      PlayerInfo record;
      // The size check above guarantees a whole record, and copying it out avoids reading a
      // structure at an address that may not be aligned for it.
      memcpy(&record, data, sizeof record);
      if (record.UserId == 0) break;
      // The watcher's old record is saved before AddLookOn can overwrite it, because the player
      // list removes the old row by that record.
      int32_t listed = app->FindLookOnIndex(record.UserId);
      PlayerInfo before;
      memset(&before, 0, sizeof before);
      if (listed >= 0) before = app->LookOns[listed];
      if (AddLookOn(app->LookOns, record) >= 0) PanesWatcherJoined(record, listed >= 0, before);
      break;
    }
    case LOBBYDATA_PLAYER_LEFT: {
      PlayerLeftData left;
      memcpy(&left, data, sizeof left);
      OnPlayerLeft(left);
      break;
    }
    case LOBBYDATA_USER_INFO: {
      PlayerInfo record;
      memcpy(&record, data, sizeof record);
      if (record.UserId != 0) ShowUserInfo(record);
      break;
    }
  }
  return (BOOL)Default();
}

void CMainFrame::OnPlayerLeft(const PlayerLeftData& data) {
  CGameApp* app = App();
  // Acceptance also proves that the chair is 0..3, which the indexing of Players below relies on.
  if (app == nullptr || !AcceptPlayerLeft(data, app->Launch, m_nTableGoesOn)) return;
  StopTableClock();
  // The first argument is 0 for another player's departure; OnClose passes 1 with this client's
  // own chair and user. A watcher makes no such call here.
  if (!app->Launch.LookOn) app->LeaveTable(0, data.Chair, app->Players[data.Chair].UserId);
  app->ShowNoticeFor(PlayerLeftText(app->GetChairDisplayName(data.Chair)), kPlayerLeftNoticeSeconds);
  // A further departure restarts the three seconds.
  if (m_nTimer3 != 0) KillTimer(m_nTimer3);
  m_nTimer3 = SetTimer(kLeftTimer, kLeftTimerMs, NULL);
}

void CMainFrame::ShowUserInfo(const PlayerInfo& record) {
  CGameApp* app = App();
  if (app == nullptr) return;
  PlayerInfo shown = record;
  FillWatchedName(&shown, app->Players);
  ShowUserInfoDialog(shown);
}

// ---- entering the table ----

LRESULT CMainFrame::OnGameEntered(WPARAM, LPARAM) {
  CGameApp* app = App();
  if (app == nullptr) return 0;
  if (!app->EnterGame()) {
    PostClose();
    return 0;
  }
  app->BuildPortraitLists();
  // When the room skips the seat check, the table view is not told of the entry; the other panes
  // still are.
  PanesEntered(!app->SkipsSeatCheck());
  app->QueueNoticeDownload(m_hWnd);
  // The table can be entered again with another period. The old timer goes first, so that a new
  // period of 0 really leaves none running.
  if (m_nTimer2 != 0) KillTimer(m_nTimer2);
  m_nTimer2 = 0;
  UINT period = TimerPeriodMs(app->Room.NoticePeriod);
  if (period > 0) m_nTimer2 = SetTimer(kNoticeTimer, period, NULL);
  if (app->Launch.LookOn) ShowWatcherRoundHeader();
  return 0;
}

LRESULT CMainFrame::OnNoticeDownloaded(WPARAM wParam, LPARAM) {
  CGameApp* app = App();
  CString text;
  if (app == nullptr || !app->TakeDownloadedNotice(wParam, &text)) return 0;
  // With the fallback chat in place the notice is still taken, but not shown.
  if (m_pChatView != nullptr) m_pChatView->AppendNotice(text);
  return 0;
}

// ---- server messages ----

LRESULT CMainFrame::OnServerMessage(WPARAM wParam, LPARAM lParam) {
  // Only a pair that the connection posted is ours to read and free; the values of
  // any other sender on the desktop name nothing.
  if (!TakeNetMessageRecords(wParam, lParam)) return 0;
  m_dwLastServerMessage = ::GetTickCount();
  CGameApp* app = App();
  int32_t serial = app != nullptr ? app->Connection.GetSerial() : 0;
  // The casts hold only because the pair was accepted above. IServerMessageTarget is a private
  // base, so the conversion of *this has to be made inside the class.
  DispatchServerMessage(serial, reinterpret_cast<DeliveryHeader*>(wParam), reinterpret_cast<NetMessage*>(lParam),
                        *this);
  return 0;
}

void CMainFrame::EndTableWithBox(const CString& text, int seconds) {
  CGameApp* app = App();
  // While another of the frame's boxes is open this one is not shown: that box's
  // ending stands, and the close below waits for it.
  if (app != nullptr && m_ending.BeginBox()) {
    app->TimedMessageBox(text, seconds, 0);
    // The result can be ignored, as the close is posted below in either case.
    m_ending.EndBox();
  }
  PostClose();
}

LRESULT CMainFrame::OnEndingBox(WPARAM wParam, LPARAM) {
  // A pane sends a nonzero wParam before its box and 0 after it. The 0 belongs only after an
  // ENDING_BOX_SHOW answer, since EndBox pairs with a successful BeginBox.
  if (wParam != 0) return m_ending.BeginBox() ? ENDING_BOX_SHOW : ENDING_BOX_SKIP;
  // A close that came while the pane's box was open runs now.
  if (m_ending.EndBox()) PostClose();
  return ENDING_BOX_SHOW;
}

void CMainFrame::OnConnectionLost() {
  CGameApp* app = App();
  if (app == nullptr) return;
  // Decided before the clock is stopped, because whether it was running is part of the decision;
  // in the other order it would always read as stopped.
  ConnectionLostOutcome lost = DecideConnectionLost(TableClockRunning(), app->Launch.LookOn, app->Room);
  StopTableClock();
  if (lost.Disconnect) app->Connection.Disconnect();
  app->LostWhileSeated = lost.LostWhileSeated;
  if (m_ending.BeginBox()) {
    ::MessageBoxA(m_hWnd, lost.Text, FieldText(app->Launch.WindowTitle, sizeof app->Launch.WindowTitle),
                  MB_OK | MB_ICONSTOP);
    m_ending.EndBox();
  }
  PostClose();
}

void CMainFrame::ForwardToLobby(const LobbyNoteMsg& msg) {
  CGameApp* app = App();
  HWND hLobby = app != nullptr ? app->GetLobbyWindow() : NULL;
  if (hLobby != NULL) ::PostMessageA(hLobby, WM_LOBBY_FORWARD, (WPARAM)m_hWnd, (LPARAM)msg.Value);
}

void CMainFrame::OnTableEndNotice(UINT formatId, const ChairMsg& msg) {
  CGameApp* app = App();
  // The chair comes from the server and indexes Players; a bad one brings neither box nor close.
  if (app == nullptr || !IsValidChair(msg.Chair)) return;
  EndTableWithBox(TableEndText(LoadText(formatId), app->Players, msg.Chair), kTableEndSeconds);
}

void CMainFrame::OnSilverShort(const ChairMsg& msg) { OnTableEndNotice(IDS_SILVER_SHORT, msg); }
void CMainFrame::OnScoreShort(const ChairMsg& msg) { OnTableEndNotice(IDS_SCORE_SHORT, msg); }
void CMainFrame::OnScoreOver(const ChairMsg& msg) { OnTableEndNotice(IDS_SCORE_OVER, msg); }

void CMainFrame::OnPlayerQuit(const PlayerQuitMsg& msg) {
  CGameApp* app = App();
  if (app == nullptr) return;
  try {
    // Cleared before the box opens: the box stays up to 15 seconds and timers still fire
    // meanwhile, so a pending kLeftTimer would otherwise quit the client after 3. Later departure
    // records are turned away by it too.
    m_nTableGoesOn = 0;
    app->ShowNotice(NULL, FALSE);
    SetForegroundWindow();
    StopTableClock();
    app->Connection.Disconnect();
    EndTableWithBox(PlayerQuitText(app->GetChairDisplayName(msg.Chair), msg), kPlayerQuitSeconds);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
    AfxDiscardCaughtException();
  }
}

void CMainFrame::OnLookOnLeft(const LookOnLeftMsg& msg) {
  CGameApp* app = App();
  // Id 0 is refused because cleared slots hold it.
  if (app == nullptr || msg.WatcherId == 0) return;
  int32_t slot = app->FindLookOnIndex(msg.WatcherId);
  if (slot < 0) return;
  PlayerInfo record = app->LookOns[slot];
  PanesWatcherLeft(record);
  // Cleared last, after the panes have used the record to find the row and announce the departure.
  memset(&app->LookOns[slot], 0, sizeof app->LookOns[slot]);
}

// ---- timers ----

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  CGameApp* app = App();
  switch (nIDEvent) {
    // PostQuitMessage ends the message loop without WM_CLOSE, so OnClose, with its question, leave
    // request and exit notice, is not run by it.
    case kLobbyTimer:
      // The lobby is gone: nobody is left to tell, the client just ends.
      if (app != nullptr && app->GetLobbyWindow() == NULL) ::PostQuitMessage(0);
      return;
    case kNoticeTimer:
      if (app != nullptr) app->QueueNoticeDownload(m_hWnd);
      return;
    case kLeftTimer:
      // Windows timers repeat until killed; this one is meant to fire once.
      KillTimer(kLeftTimer);
      m_nTimer3 = 0;
      // Unless the server's own notice of the player's quitting came first.
      if (m_nTableGoesOn) ::PostQuitMessage(0);
      return;
    default:
      CFrameWnd::OnTimer(nIDEvent);
  }
}

// ---- closing ----

void CMainFrame::OnClose() {
  // Cleared on arrival, even if the close is then put off, so that PostClose can queue another.
  m_bCloseQueued = FALSE;
  // A close that arrives while a box is open stops here; EndBox later reports it, and the close is
  // posted anew.
  if (m_ending.OnCloseArrived() != CEndingGuard::CLOSE_RUN) return;
  CGameApp* app = App();
  try {
    if (app != nullptr) {
      // The running game is passed as a function, so it is queried only if the decision calls it.
      CloseVerdict verdict =
          DecideClose(app->Launch.LookOn, app->IsLeaveRefused(), [app] { return app->QueryGameRunning(); });
      if (verdict != CLOSE_PROCEED) {
        BOOL leave = FALSE;
        if (m_ending.BeginBox()) {
          if (verdict == CLOSE_REFUSE) {
            app->TimedMessageBox(LoadText(IDS_LEAVE_REFUSED), kLeaveQuestionSeconds, 0);
          } else {
            // Only IDOK leaves; with another result the client stays.
            leave = app->TimedMessageBox(LoadText(IDS_LEAVE_CONFIRM), kLeaveQuestionSeconds, 1) == IDOK;
          }
          // The guard learns of the decision before the box is ended; after that a close reported
          // by EndBox needs no new post, as this one goes on.
          if (leave) m_ending.CloseCommitted();
          BOOL again = m_ending.EndBox();
          if (!leave) {
            m_ending.CloseKept();
            // An ending that came during the question runs now.
            if (again) PostClose();
            return;
          }
        } else {
          // Another box is already open, so the question cannot be asked and this close is
          // dropped.
          m_ending.CloseKept();
          return;
        }
      }
      m_ending.CloseCommitted();
      // The leave request and the exit notice go out before the communication thread stops and
      // while m_hWnd is still a window.
      if (m_ending.TakeLeaveRequest()) app->LeaveTable(1, app->Launch.ChairNo, app->Launch.UserId);
      if (m_ending.TakeExitNotice()) app->NotifyLobbyExit(m_hWnd);
      app->StopCommThread();
    }
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
    AfxDiscardCaughtException();
  }
  // Reached also after an exception or without an application, so the window still closes. A
  // confirmed leave commits three times on its way, which the guard has to tolerate.
  m_ending.CloseCommitted();
  CFrameWnd::OnClose();
}
