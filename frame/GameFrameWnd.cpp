/*
 * Runs the life of the frame window as a chain of messages and timers. Lobby data arrives by
 * WM_COPYDATA, is deciphered and sorted by type; a table snapshot posts WM_FRAME_TABLEDATA, whose
 * handler posts WM_FRAME_ENTER, and that enters the table through the app's connection. Server
 * messages then come in through OnNetMessage, which owns and frees their records. A close passes
 * CanClose before the lobby is told and the window destroyed, and OnDestroy then stops timers,
 * relaying, browser jobs and downloads while the window handle still exists. The app object is
 * fetched anew in each handler and may be null.
 */
#include "frame/GameFrameWnd.h"

#include <vector>

#include "frame/FrameMessages.h"
#include "frame/FrameRules.h"
#include "frame/GameCommThread.h"
#include "net/NetMessageRelay.h"
#include "frame/GameFrameApp.h"
#include "frame/GameTableView.h"
#include "net/NoticeDownload.h"
#include "net/NoticeFile.h"
#include "platform/skin/vlSkin.h"

IMPLEMENT_DYNCREATE(CGameFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CGameFrameWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_COPYDATA()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_FRAME_TABLEDATA, OnTableData)
  ON_MESSAGE(WM_FRAME_ENTER, OnEnter)
  ON_MESSAGE(WM_FRAME_SKINMENU, OnSkinMenu)
  ON_MESSAGE(WM_FRAME_SKINCMD, OnSkinCommand)
  ON_MESSAGE(WM_FRAME_NOTICE_DOWNLOADED, OnNoticeDownloaded)
  ON_MESSAGE(WM_FRAME_BROWSER_DONE, OnBrowserDone)
  ON_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
END_MESSAGE_MAP()

namespace {

const UINT kSkinAttachFlags = 128;
const DWORD kEnterFailedPauseMs = 3000;

}  // namespace

// A timer member of 0 means that the timer is not running, which is what StopTimer relies on.
CGameFrameWnd::CGameFrameWnd()
    : m_nPlayerLeftHandling(1),
      m_nLobbyTimer(0),
      m_nNoticeTimer(0),
      m_nCloseTimer(0),
      m_nPeriodicTimer(0),
      m_dwLastMessageTick(0),
      m_bInClose(FALSE),
      m_bCloseAgain(FALSE),
      m_bLobbyNotified(FALSE),
      m_nDownloadSequence(0) {}

// Does not wait. After OnDestroy the list is already empty, so this matters for a frame whose
// window was not destroyed in the usual way.
CGameFrameWnd::~CGameFrameWnd() { StopAllDownloads(0); }

// ---- creation ----

BOOL CGameFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Without this style MFC does not add the document's title to the caption.
  cs.style &= ~(LONG)FWS_ADDTOTITLE;
  return TRUE;
}

int CGameFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
  SkinAttachWindow(m_hWnd, kSkinAttachFlags);
  // Fires each second; OnTimer then checks that the lobby window still exists.
  m_nLobbyTimer = SetTimer(kLobbyTimer, 1000);
  // Needs the finished window handle; OnDestroy withdraws it.
  CGameCommThread::SetForwardWindow(m_hWnd);
  return 0;
}

// The menu is detached before the base class shows the window, so the frame appears without a menu
// bar.
void CGameFrameWnd::ActivateFrame(int nCmdShow) {
  ::SetMenu(m_hWnd, NULL);
  CFrameWnd::ActivateFrame(nCmdShow);
}

void CGameFrameWnd::OnSize(UINT nType, int cx, int cy) {
  if (nType == SIZE_MAXIMIZED) {
    OSVERSIONINFOA version;
    version.dwOSVersionInfoSize = sizeof(version);
    RECT work;
    // From Windows Vista (major version 6) on, a maximized frame is set to the work area plus its
    // border on each side. With a work area of 1920 x 1040 at 0,0 and borders of 8, the window
    // goes to -8,-8 with size 1936 x 1056, so the borders fall outside the work area.
    if (::GetVersionExA(&version) && version.dwMajorVersion > 5 &&
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
      int fx = ::GetSystemMetrics(SM_CXFRAME), fy = ::GetSystemMetrics(SM_CYFRAME);
      ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, work.left - fx, work.top - fy, work.right - work.left + 2 * fx,
                     work.bottom - work.top + 2 * fy, 0);
    }
  }
  CFrameWnd::OnSize(nType, cx, cy);
}

// ---- the lobby's records ----

BOOL CGameFrameWnd::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  CGameFrameApp* app = GetGameFrameApp();
  if (pCopyDataStruct != nullptr && app != nullptr) {
    ULONG_PTR type = pCopyDataStruct->dwData;
    if (type == FRAME_LOBBY_TABLEDATA || type == FRAME_LOBBY_WATCHER || type == FRAME_LOBBY_PLAYERLEFT ||
        type == FRAME_LOBBY_USERINFO || type == FRAME_LOBBY_DATA13) {
      // The deciphered bytes live only for this call, so a handler must copy whatever it needs
      // later.
      std::vector<BYTE> payload;
      if (app->DecipherLobbyData(pCopyDataStruct->lpData, pCopyDataStruct->cbData, &payload))
        HandleLobbyData(type, payload.data(), payload.size());
    }
  }
  return (BOOL)Default();
}

// Relies on OnCopyData having found an app object: app is used here without a check.
void CGameFrameWnd::HandleLobbyData(ULONG_PTR type, const BYTE* data, size_t size) {
  CGameFrameApp* app = GetGameFrameApp();
  switch (type) {
    case FRAME_LOBBY_TABLEDATA:
      // Posted, because the lobby's WM_COPYDATA send waits for this handler; entering the table
      // would hold the lobby up.
      if (app->ApplyTableSnapshot(data, size)) PostMessage(WM_FRAME_TABLEDATA, 0, 0);
      break;
    case FRAME_LOBBY_WATCHER: {
      // A record shorter than PlayerInfo is dropped; bytes beyond it are ignored.
      if (size < sizeof(PlayerInfo)) break;
      PlayerInfo watcher;
      memcpy(&watcher, data, sizeof(watcher));
      CFrameTableData& table = app->GetTableData();
      // A watcher the lobby announces again keeps his one slot, with the newer
      // record, and is not shown or greeted twice.
      const BOOL listed = FindWatcherSlot(table.Watchers, kFrameWatchers, watcher.UserId) >= 0;
      // AddWatcher runs for a listed watcher too, to store the newer record. The lookup has to
      // come before it, since afterwards the newcomer would be found as well and not be shown.
      if (table.AddWatcher(watcher) < 0 || listed) break;
      IGamePlayerView* players = GetPlayerView();
      if (players != nullptr) players->AddWatcher(watcher);
      IGameChatView* chat = GetChatView();
      if (chat != nullptr) chat->OnWatcherJoined(watcher);
      break;
    }
    case FRAME_LOBBY_PLAYERLEFT: {
      PlayerLeftData left;
      if (!m_nPlayerLeftHandling ||
          !IsOwnPlayerLeft(data, size, app->GetTableNumber(), WindowToken(app->GetLobbyWindow()), &left))
        break;
      CGameFrameConnection* connection = app->GetConnection();
      // A player leaves the table through the connection before the table stops; someone looking
      // on has no seat to give up and skips this step.
      if (!app->IsLookOn() && connection != nullptr) connection->LeaveTable(left.UserId, left.Chair);
      CGameTableView* table = GetTableView();
      if (table != nullptr) table->StopTable();
      OnPlayerLeft(left);
      break;
    }
    case FRAME_LOBBY_USERINFO: {
      if (size < sizeof(PlayerInfo)) break;
      PlayerInfo user;
      memcpy(&user, data, sizeof(user));
      // Must be a send: the message carries the address of a local variable that is gone after
      // this case.
      SendMessage(WM_FRAME_SHOWUSER, (WPARAM)&user, 0);
      break;
    }
    case FRAME_LOBBY_DATA13:
      OnLobbyData13(data, size);
      break;
    default:
      break;
  }
}

// ---- entering the table ----

LRESULT CGameFrameWnd::OnTableData(WPARAM, LPARAM) {
  CGameFrameApp* app = GetGameFrameApp();
  if (app == nullptr) return 0;
  // Each new snapshot may bring another period, so the old timer goes first; a period of 0 leaves
  // notice downloads by timer off.
  StopTimer(&m_nNoticeTimer);
  UINT period = TimerPeriodMs(app->GetTableData().Room.NoticePeriod);
  if (period != 0) m_nNoticeTimer = SetTimer(kNoticeTimer, period);
  app->LoadSeatPortraits();
  PostMessage(WM_FRAME_ENTER, 0, 0);
  return 0;
}

LRESULT CGameFrameWnd::OnEnter(WPARAM, LPARAM) {
  CGameFrameApp* app = GetGameFrameApp();
  CGameFrameConnection* connection = app != nullptr ? app->GetConnection() : nullptr;
  if (connection == nullptr) return 0;
  CString message;
  // On success the game handles WM_FRAME_ENTERED before the periodic timer starts. On failure
  // message holds the text to show, and the frame's thread then sleeps 3 seconds, handling no
  // messages, before it posts its own close.
  if (connection->EnterTable(message)) {
    SendMessage(WM_FRAME_ENTERED, 0, 0);
    StartPeriodicTimer();
    return 1;
  }
  app->ShowNotice(message, 1);
  ::Sleep(kEnterFailedPauseMs);
  PostMessage(WM_CLOSE, 0, 0);
  return 0;
}

// ---- server messages ----

LRESULT CGameFrameWnd::OnNetMessage(WPARAM wParam, LPARAM lParam) {
  // Only a pair that the connection posted is ours to read and free: values of any
  // other sender name nothing.
  if (!TakeNetMessageRecords(wParam, lParam)) return 0;
  // Counts any genuine pair as a sign of life, even one that the serial test below drops.
  m_dwLastMessageTick = ::GetTickCount();
  DeliveryHeader* header = reinterpret_cast<DeliveryHeader*>(wParam);
  NetMessage* message = reinterpret_cast<NetMessage*>(lParam);
  CGameFrameApp* app = GetGameFrameApp();
  CGameFrameConnection* connection = app != nullptr ? app->GetConnection() : nullptr;
  // The serial ties a message to the connection that received it: one still queued from an earlier
  // connection is not handled, only freed.
  if (header != nullptr && message != nullptr && connection != nullptr && header->serial == connection->GetSerial()) {
    int id = message->header[1];
    if (id == 1 || id == 2) {
      OnDisconnected();
    } else {
      IGameMessageHandler* handler = app->GetMessageHandler();
      if (handler != nullptr) handler->OnServerMessage(id, *message);
    }
  }
  // Reached on each path once the pair is taken. The handler got only a reference and must copy
  // what it wants to keep.
  DeleteNetMessageRecords(header, message);
  return 0;
}

void CGameFrameWnd::OnDisconnected() {
  CGameFrameApp* app = GetGameFrameApp();
  if (app == nullptr) return;
  // Recorded ahead of Disconnect, so the flag holds the state at the moment of the loss.
  app->m_bLostWhileSeated = app->IsGameRunning() ? 1 : 0;
  app->Disconnect();
  int extraHeight = 0;
  CString text = MakeDisconnectText(app->IsGameRunning(), app->IsLookOn(), app->GetRoomName(), app->GetTableName(),
                                    &extraHeight);
  CGameTableView* table = GetTableView();
  if (table != nullptr) table->StopTable();
  if (AfxGetMainWnd() != nullptr) app->ShowCountdownWnd(text, "确定", "取消", 30, 65, extraHeight, 0, 0, 0);
}

void CGameFrameWnd::OnPlayerLeft(const PlayerLeftData& left) {
  CGameFrameApp* app = GetGameFrameApp();
  if (app == nullptr) return;
  CString text;
  text.Format("%s已经退出,游戏结束。", (LPCTSTR)app->GetChairDisplayName(left.Chair));
  app->ShowNoticeFor(text, 3);
  // Restarts the countdown: if one player leaves at 0 s and another at 2 s, the close comes at 5
  // s, not at 3 s.
  StopTimer(&m_nCloseTimer);
  m_nCloseTimer = SetTimer(kCloseTimer, 3000);
}

// ---- timers ----

void CGameFrameWnd::StopTimer(UINT_PTR* timer) {
  // Takes the member's address so that it can zero the id even when no window is left; a second
  // call then does nothing.
  if (*timer != 0 && m_hWnd != NULL) KillTimer(*timer);
  *timer = 0;
}

void CGameFrameWnd::SetPeriodicTimer(int seconds) {
  // The running timer is stopped in any case, so a value whose period comes out as 0 switches the
  // periodic work off.
  StopTimer(&m_nPeriodicTimer);
  UINT period = TimerPeriodMs(seconds);
  if (period != 0) m_nPeriodicTimer = SetTimer(kPeriodicTimer, period);
}

void CGameFrameWnd::OnTimer(UINT_PTR nIDEvent) {
  CGameFrameApp* app = GetGameFrameApp();
  switch (nIDEvent) {
    case kLobbyTimer:
      // Ends the message loop directly, without WM_CLOSE, so the player is not asked anything once
      // the lobby is gone. A standalone program has no lobby to watch.
      if (app != nullptr && !app->IsStandalone() && !::IsWindow(app->GetLobbyWindow())) ::PostQuitMessage(0);
      break;
    case kNoticeTimer:
      QueueNoticeDownload();
      break;
    case kCloseTimer:
      StopTimer(&m_nCloseTimer);
      // Checked again when the time is up: a game that sets m_nPlayerLeftHandling to 0 during the
      // 3 seconds stays open.
      if (m_nPlayerLeftHandling && AfxGetMainWnd() != nullptr) PostMessage(WM_CLOSE, 0, 0);
      break;
    case kSkinTimer: {
      // A window timer repeats until killed; left running, this one would load the skin over and
      // over.
      KillTimer(kSkinTimer);
      CGameSkin* skin = app != nullptr ? app->GetSkin() : nullptr;
      if (skin != nullptr) ApplySkin(skin->GetCurrentPath());
      break;
    }
    case kPeriodicTimer: {
      CGameFrameConnection* connection = app != nullptr ? app->GetConnection() : nullptr;
      if (connection != nullptr) connection->OnPeriodicTimer();
      break;
    }
    case kIdleTimer: {
      // Killed before the countdown is shown, so one idle period brings one countdown.
      KillTimer(kIdleTimer);
      CGameTableView* table = GetTableView();
      if (table != nullptr) table->m_bWaitingForStart = 0;
      if (app != nullptr)
        app->ShowCountdownWnd("由于您长时间没有开始，系统请您离开游戏！", "确定", "取消", 10, 65, 0, 0, 0, 0);
      break;
    }
    default:
      break;
  }
  Default();
}

// ---- closing ----

int CGameFrameWnd::ConfirmExit() {
  CGameFrameApp* app = GetGameFrameApp();
  if (app == nullptr) return 1;
  int seconds = 5;
  // While leaving is refused the box only informs: whichever button ends it, the answer is 0 and
  // the game goes on.
  if (app->IsLeaveRefused()) {
    app->ShowCountdownBox("生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)", "确定",
                          "取消", &seconds, 0, 0, 0, 0, 0);
    return 0;
  }
  int code = app->ShowCountdownBox("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？", "确定", "取消",
                                   &seconds, 33, 0, 0, 0, 0);
  // Only IDCANCEL keeps the player in the game; any other code counts as consent.
  return code == IDCANCEL ? 0 : 1;
}

BOOL CGameFrameWnd::CanClose() {
  CGameFrameApp* app = GetGameFrameApp();
  if (app == nullptr) return TRUE;
  CGameFrameConnection* connection = app->GetConnection();
  // The order of the tests matters: someone looking on is let go without a query, and the question
  // appears only when the connection reports a running game.
  if (!app->IsLookOn() && connection != nullptr && connection->QueryGameRunning() && !ConfirmExit()) return FALSE;
  if (app->IsRoomBit6()) {
    CString reason;
    // In these rooms the leave is a request: a nonzero answer means it was turned down, and reason
    // is shown while the window stays open.
    if (connection != nullptr && connection->RequestLeave(reason, app->GetUserId(), app->GetChair())) {
      int seconds = 5;
      app->ShowCountdownBox(reason, "确定", "取消", &seconds, 0, 0, 0, 0, 0);
      return FALSE;
    }
  } else if (connection != nullptr) {
    connection->LeaveTable(app->GetUserId(), app->GetChair());
  }
  return TRUE;
}

void CGameFrameWnd::OnClose() {
  if (m_bInClose) {
    // Inside a box of the close handling: handled once that returns.
    m_bCloseAgain = TRUE;
    return;
  }
  m_bInClose = TRUE;
  BOOL close = FALSE;
  do {
    // Cleared before each round, so only a close that arrives during this round's boxes causes
    // another. If the player declines while a second close comes in, CanClose runs again; if the
    // round ends in consent, the remembered close needs no round of its own.
    m_bCloseAgain = FALSE;
    close = CanClose();
  } while (!close && m_bCloseAgain && m_hWnd != NULL);
  m_bInClose = FALSE;
  // The boxes run message loops, in which the window may have been destroyed; there is then
  // nothing left to close.
  if (!close || m_hWnd == NULL) return;
  CGameFrameApp* app = GetGameFrameApp();
  if (app != nullptr && !m_bLobbyNotified) {
    // Set before the call, so a close that re-enters during NotifyLobby does not tell the lobby
    // again.
    m_bLobbyNotified = TRUE;
    app->NotifyLobby(m_hWnd);
    app->StopNoticeThread();
  }
  CFrameWnd::OnClose();
}

void CGameFrameWnd::OnDestroy() {
  StopTimer(&m_nLobbyTimer);
  StopTimer(&m_nNoticeTimer);
  StopTimer(&m_nCloseTimer);
  StopTimer(&m_nPeriodicTimer);
  // These two have no id member, so they are killed by their constants whether or not they run.
  KillTimer(kSkinTimer);
  KillTimer(kIdleTimer);
  // Nothing more is relayed here, and what was queued is freed.
  CGameCommThread::ClearForwardWindow(m_hWnd);
  MSG msg;
  // Each queued message stands for a finished job that only its handler would delete, so the
  // handler is called directly before the window goes.
  while (::PeekMessageA(&msg, m_hWnd, WM_FRAME_BROWSER_DONE, WM_FRAME_BROWSER_DONE, PM_REMOVE))
    OnBrowserDone(msg.wParam, msg.lParam);
  // Openings still under way (the shell's open can take seconds) get a bounded
  // wait; what still runs then frees its own job.
  CGameFrameApp* app = GetGameFrameApp();
  if (app != nullptr) app->ReleaseBrowserJobs(m_hWnd, kBrowserStopWaitMs);
  // The body is empty on purpose: these records are still in m_downloads, and StopAllDownloads
  // below releases them. Handling them here would show notices in a closing window.
  while (::PeekMessageA(&msg, m_hWnd, WM_FRAME_NOTICE_DOWNLOADED, WM_FRAME_NOTICE_DOWNLOADED, PM_REMOVE)) {
  }
  StopAllDownloads(kDownloadStopWaitMs);
  // Comes last, since the steps above need a valid m_hWnd.
  CFrameWnd::OnDestroy();
}

LRESULT CGameFrameWnd::OnBrowserDone(WPARAM wParam, LPARAM) {
  CGameFrameApp* app = GetGameFrameApp();
  // Taking the job passes it to this handler, which deletes it. A job can only have come from the
  // app, so app is not null after the test below.
  FrameBrowserJob* job = app != nullptr ? app->TakeBrowserJob(wParam) : nullptr;
  if (job == nullptr) return 0;  // not one of ours
  delete job;
  app->ShowNotice(nullptr, 0);
  return 0;
}

// ---- the panel ----

int CGameFrameWnd::GetPanelHeight() {
  CGameFrameApp* app = GetGameFrameApp();
  if (app == nullptr) return 0;
  return FramePanelHeight(app->GetDisplayMode(), app->IsRoomBit3(), app->IsLookOn(), app->GetPanelRows());
}
