/*
 * Runs one table of the sample game as an MFC program. InitInstance works in a fixed order: launch
 * line, keys, sockets, notice thread, server connection, skin, then the frame, whose handle goes
 * to the lobby. Requests to the server pass through CSampleConnection::Send, while messages from
 * it arrive in OnServerMessage and end as lines in the chat view. The skin's TableColor is shared
 * state: the table and chat views both read it when they paint, so a skin change means loading the
 * colour first and repainting after. Progress is written with SampleLog, which a test can follow
 * from outside.
 */
#include "SampleGame.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "SampleResource.h"
#include "client/GameConnection.h"
#include "client/GameKeys.h"
#include "client/GameMessages.h"
#include "client/LaunchParams.h"
#include "frame/FrameMessages.h"
#include "frame/GameCommThread.h"
#include <afxsock.h>

#include "net/NetUtil.h"
#include "net/SocketHelpers.h"
#include "net/PacketCodec.h"

namespace {

// Carries the frame's handle in wParam and the table number in lParam. The lobby has to use the
// same number.
const UINT WM_LOBBY_GAMEWND = WM_APP + 4357;
// Used when the launch line gives port 0.
const int kDefaultPort = 31124;

// The result has to end in a backslash, because FindSkins appends "skins\*" straight to it.
CString ProgramFolder() {
  char module[MAX_PATH] = "";
  ::GetModuleFileNameA(NULL, module, sizeof(module));
  char folder[MAX_PATH] = "";
  GetPathPart(module, PATH_DRIVE | PATH_DIR, folder);
  return CString(folder);
}

}  // namespace

// Null when there is no application object or it is of another class, which is why the views test
// the result before using it.
CSampleGameApp* GetSampleApp() { return dynamic_cast<CSampleGameApp*>(AfxGetApp()); }

// Appends one line to the file named by DORQ_SAMPLE_LOG and does nothing when that is unset. The
// file is opened and closed on each call, so a line can be read while the game still runs.
void SampleLog(const char* format, ...) {
  char file[MAX_PATH] = "";
  DWORD n = ::GetEnvironmentVariableA("DORQ_SAMPLE_LOG", file, sizeof(file));
  // The call returns 0 for an unset variable and the needed size when the buffer is too small, so
  // both cases end here.
  if (n == 0 || n >= sizeof(file)) return;
  char line[600];
  va_list args;
  va_start(args, format);
  // Two bytes are held back for the line end: at most 597 characters, then "\r\n" and the
  // terminator, fill the 600 exactly. Longer text is cut.
  vsnprintf(line, sizeof(line) - 2, format, args);
  va_end(args);
  strcat(line, "\r\n");
  // Append access puts each write at the end of the file, and the share flags let a reader or
  // another writer hold it open meanwhile.
  HANDLE h = ::CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(h, line, (DWORD)strlen(line), &written, NULL);
  ::CloseHandle(h);
}

// ---- the connection ----

CSampleConnection::CSampleConnection() : CGameFrameConnection(nullptr, 0, 0, 0, TRUE, 4000) {
  memset(m_key, 0, sizeof(m_key));
}

// Closes first, so the key is cleared only once the connection set up with it is down.
CSampleConnection::~CSampleConnection() {
  Close();
  memset(m_key, 0, sizeof(m_key));
}

// The caller must supply at least sizeof(m_key) bytes. InitInstance calls this before Connect.
BOOL CSampleConnection::SetServerKey(const BYTE* key) {
  memcpy(m_key, key, sizeof(m_key));
  return SetParams(m_key, 128, CODEC_AES, 0);
}

// notifyThread is the id of the notice thread, so that thread has to be running before this is
// called.
BOOL CSampleConnection::Connect(LPCTSTR host, int port, DWORD notifyThread) {
  return ConnectTo(host, port, kGameConnectTimeoutSeconds, NULL, notifyThread, TRUE, kGameGreeting,
                   sizeof kGameGreeting, kGameGreetingWaitMs, 0);
}

// Sends one message and, if wait is set, hands back the answer. TRUE means the exchange worked,
// not that the server agreed: callers must still check code. Both code and reply may be null, and
// they are left untouched on failure or when wait is FALSE.
BOOL CSampleConnection::Send(int32_t id, const void* body, int32_t size, BOOL wait, DWORD timeoutMs, int32_t* code,
                             std::vector<BYTE>* reply) {
  if (!IsConnected()) return FALSE;
  CWaitCursor cursor;
  DeliveryHeader target;
  memset(&target, 0, sizeof target);
  target.socket = (int32_t)GetSocket();
  target.replyWanted = wait ? 1 : 0;
  NetMessage request;
  memset(&request, 0, sizeof request);
  // The message id travels in header[1]; in an answer the same slot holds the result code.
  request.header[1] = id;
  request.length = size;
  request.data = static_cast<BYTE*>(const_cast<void*>(body));
  NetMessage answer;
  // Zeroed so that the release at the end sees defined fields even when no answer came.
  memset(&answer, 0, sizeof answer);
  BOOL timedOut = FALSE;
  BOOL ok = Request(&target, &request, &answer, &timedOut, timeoutMs, 0, 0, TRUE, NULL, 0);
  if (ok && wait) {
    if (code != nullptr) *code = answer.header[1];
    if (reply != nullptr && answer.data != nullptr && answer.length > 0)
      reply->assign(answer.data, answer.data + answer.length);
  }
  // Runs on success and failure alike. The caller's vector holds its own copy by now, so releasing
  // the answer does not touch it.
  FreeNetMessageData(&answer);
  return ok;
}

// Asks the server and returns the first 32-bit value of the reply. A 0 can also mean that the
// question failed: no connection, no answer, a code other than GM_RESULT_OK, or a reply shorter
// than four bytes.
int CSampleConnection::QueryGameRunning() {
  CSampleGameApp* app = GetSampleApp();
  TableRequest body;
  memset(&body, 0, sizeof body);
  body.Head = {app->GetUserId(), app->m_nRoomId, app->GetTableNumber(), app->GetChair()};
  int32_t code = 0;
  std::vector<BYTE> reply;
  if (!Send(GM_GAME_RUNNING, &body, sizeof body, TRUE, 5000, &code, &reply)) return 0;
  int32_t running = 0;
  if (code == GM_RESULT_OK && reply.size() >= sizeof running) memcpy(&running, reply.data(), sizeof running);
  return running;
}

// Returns 1 once the server accepts, or 0 with message filled in. A failed exchange and a refusal
// by the server give different texts, the second with the code in it.
int CSampleConnection::EnterTable(CString& message) {
  CSampleGameApp* app = GetSampleApp();
  const PlayerInfo* own = app->FindPlayer(app->GetUserId());
  const RoomInfo& room = app->GetTableData().Room;
  EnterGameRequest body;
  memset(&body, 0, sizeof body);
  body.UserId = app->GetUserId();
  body.WatcherMark = app->IsLookOn() ? kEnterWatcherMark : 0;
  body.GameId = app->GetGameId();
  body.LobbyValue = app->m_nLobbyValue;
  body.RoomId = app->m_nRoomId;
  body.TableNo = app->GetTableNumber();
  body.Chair = app->GetChair();
  body.RoomOptions = room.RoomOptions;
  body.EnterValue92 = room.EnterValue92;
  body.EnterValue96 = room.EnterValue96;
  body.TableOptions = room.TableOptions;
  body.EnterValue104 = room.EnterValue104;
  // The own player may not be in the table data yet; these fields then stay zero from the memset.
  if (own != nullptr) {
    body.LobbyValue4 = own->LobbyValue4;
    body.Silver = own->Silver;
    body.LobbyValue84 = own->LobbyValue84;
    body.Score = own->Score;
  }
  strcpy(body.MachineId, "frame-sample");
  int32_t code = 0;
  if (!Send(GM_ENTER_GAME, &body, sizeof body, TRUE, 30000, &code, nullptr)) {
    message = "进入游戏失败：连接不上游戏服务器。";
    return 0;
  }
  if (code != GM_RESULT_OK) {
    message.Format("进入游戏失败（%d）。", code);
    return 0;
  }
  return 1;
}

// Sent without waiting, so the caller learns nothing of the outcome. Head tells who is reporting
// and the Leaver fields tell who goes; Kind is 1 when they are the same user and 0 otherwise.
void CSampleConnection::LeaveTable(int userId, int chair) {
  ++LeaveCalls;
  CSampleGameApp* app = GetSampleApp();
  LeaveTableRequest body;
  memset(&body, 0, sizeof body);
  body.Head = {app->GetUserId(), app->m_nRoomId, app->GetTableNumber(), app->GetChair()};
  body.LookOn = app->IsLookOn();
  body.Kind = userId == app->GetUserId() ? 1 : 0;
  body.LeaverChair = chair;
  body.LeaverId = userId;
  Send(GM_LEAVE_TABLE, &body, sizeof body, FALSE, 0, nullptr, nullptr);
}

// Returning 0 means leaving is allowed and the leave message has already been sent. Text in
// RefuseLeave turns the call into a refusal: 1 is returned with that text, and nothing is sent.
int CSampleConnection::RequestLeave(CString& message, int userId, int chair) {
  ++RequestLeaveCalls;
  if (RefuseLeave.IsEmpty()) {
    LeaveTable(userId, chair);
    return 0;
  }
  message = RefuseLeave;
  return 1;
}

// ---- the skin manager ----

void CSampleSkin::FindSkins(LPCTSTR programFolder) {
  // Names and m_mapSkins share one index, which TrackMenu turns into a menu command, so both are
  // filled together from 0 without gaps.
  m_mapSkins.RemoveAll();
  CFileFind finder;
  CString pattern;
  pattern.Format("%sskins\\*", programFolder);
  BOOL more = finder.FindFile(pattern);
  int index = 0;
  while (more && index < 64) {
    // CFileFind needs this call before an entry can be read. It returns zero on the last entry,
    // which is still valid, so the body must run through for it.
    more = finder.FindNextFile();
    if (finder.IsDots() || !finder.IsDirectory()) continue;
    CString ini = finder.GetFilePath() + "\\skin.ini";
    // A folder without skin.ini is passed over and uses up no index.
    if (::GetFileAttributesA(ini) == INVALID_FILE_ATTRIBUTES) continue;
    Names[index] = finder.GetFileName();
    m_mapSkins.SetAt(index, ini);
    ++index;
  }
}

// A missing or malformed colour leaves TableColor as it was, and the result is TRUE either way.
// "120 40 96" gives RGB(120, 40, 96); a value above 255 keeps its low byte, so 300 becomes 44.
BOOL CSampleSkin::Load(LPCTSTR iniPath) {
  ++LoadCalls;
  char colour[64] = "";
  ::GetPrivateProfileStringA("Table", "Color", "", colour, sizeof(colour), iniPath);
  int r = 0, g = 0, b = 0;
  if (sscanf(colour, "%d %d %d", &r, &g, &b) == 3) TableColor = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
  return TRUE;
}

// Returns the chosen command: 20001 plus the skin's index, 20000 for the last entry, or 0 if
// nothing was picked. The second skin found is therefore 20002. A nonzero ScriptedChoice is
// returned at once without showing a menu.
int CSampleSkin::TrackMenu(int x, int y, int flags) {
  if (ScriptedChoice != 0) return ScriptedChoice;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  for (int i = 0; i < 64; ++i) {
    CString path;
    if (!m_mapSkins.Lookup(i, path)) continue;
    UINT state = path.CompareNoCase(GetCurrentPath()) == 0 ? MF_CHECKED : 0;
    menu.AppendMenu(MF_STRING | state, 20001 + i, Names[i]);
  }
  menu.AppendMenu(MF_SEPARATOR, 0, (LPCTSTR)NULL);
  menu.AppendMenu(MF_STRING, 20000, "更多皮肤...");
  CWnd* main = AfxGetMainWnd();
  // TPM_RETURNCMD makes the call return the command itself instead of sending WM_COMMAND to the
  // main window.
  return (int)::TrackPopupMenu(menu.m_hMenu, TPM_RIGHTALIGN | TPM_RETURNCMD | flags, x, y, 0,
                               main != nullptr ? main->m_hWnd : NULL, NULL);
}

// ---- the table view ----

IMPLEMENT_DYNCREATE(CSampleTableView, CGameTableView)

BEGIN_MESSAGE_MAP(CSampleTableView, CGameTableView)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSampleTableView::CSampleTableView() : CGameTableView(IDD_SAMPLE_TABLE) {
  m_hCursor0 = ::LoadCursor(NULL, IDC_ARROW);
  m_hCursor1 = ::LoadCursor(NULL, IDC_HAND);
  m_hCursor2 = ::LoadCursor(NULL, IDC_WAIT);
}

// The view owns the felt bitmap made in SetTableColor.
CSampleTableView::~CSampleTableView() {
  if (m_hBackground != NULL) ::DeleteObject(m_hBackground);
}

// The skin is loaded before the frame is created, so the first felt already has its colour.
void CSampleTableView::OnInitialUpdate() {
  CGameTableView::OnInitialUpdate();
  CSampleGameApp* app = GetSampleApp();
  SetTableColor(app != nullptr ? app->m_skin.TableColor : RGB(16, 88, 56));
}

void CSampleTableView::SetTableColor(COLORREF colour) {
  // A small felt: the colour with a lighter centre, stretched over the view.
  HDC screen = ::GetDC(NULL);
  const int width = 160, height = 120;
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The 4/3 factor stretches the height to match the width, so the light fades out at all four
      // edges. The centre gets 40; at x = 0, y = 60, dx is -80 and 6400 / 160 takes away all 40; a
      // corner comes to -40 and is raised to 0.
      int dx = x - width / 2, dy = (y - height / 2) * 4 / 3;
      int light = 40 - (dx * dx + dy * dy) / 160;
      if (light < 0) light = 0;
      ::SetPixel(dc, x, y,
                 RGB(std::min(255, GetRValue(colour) + light), std::min(255, GetGValue(colour) + light),
                     std::min(255, GetBValue(colour) + light)));
    }
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(NULL, screen);
  // The new bitmap is out of its DC by now and replaces the old one, which must be freed here. The
  // stretched copy is then rebuilt from it before the repaint.
  if (m_hBackground != NULL) ::DeleteObject(m_hBackground);
  m_hBackground = bitmap;
  RebuildBackground();
  if (m_hWnd != NULL) Invalidate(FALSE);
}

// Logs the skin's colour after drawing, and only when it differs from the last one logged, so
// repeated paints add no lines. RGB(120, 40, 96) is written as "drawn 782860".
void CSampleTableView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
  CSampleGameApp* app = GetSampleApp();
  COLORREF felt = app != nullptr ? app->m_skin.TableColor : RGB(16, 88, 56);
  if (felt != m_crLoggedPaint) {
    m_crLoggedPaint = felt;
    SampleLog("drawn %02x%02x%02x", GetRValue(felt), GetGValue(felt), GetBValue(felt));
  }
}

void CSampleTableView::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  HBITMAP stretched = GetStretchedBackground();
  if (stretched != NULL) {
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    HGDIOBJ old = ::SelectObject(memory.m_hDC, stretched);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    ::SelectObject(memory.m_hDC, old);
  } else {
    pDC->FillSolidRect(&client, RGB(16, 88, 56));
  }
  CSampleGameApp* app = GetSampleApp();
  if (app == nullptr) return;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(255, 255, 255));
  CString title;
  title.Format("%s  %s", (LPCTSTR)app->GetRoomName(), (LPCTSTR)app->GetTableName());
  pDC->TextOut(16, 12, title);
  // Four seats around the middle.
  const int cx = client.Width() / 2, cy = client.Height() / 2;
  // Chair 0 sits at the bottom, 1 right, 2 at the top and 3 left, each halfway from the centre to
  // the edge. In a 600 by 400 view they are at (300,300), (450,200), (300,100) and (150,200).
  const POINT seats[4] = {{cx, cy + cy / 2}, {cx + cx / 2, cy}, {cx, cy - cy / 2}, {cx - cx / 2, cy}};
  for (int chair = 0; chair < 4; ++chair) {
    CString name = app->GetChairDisplayName(chair);
    if (name.IsEmpty()) name = "(空座)";
    CSize extent = pDC->GetTextExtent(name);
    CRect plate(seats[chair].x - extent.cx / 2 - 8, seats[chair].y - 12, seats[chair].x + extent.cx / 2 + 8,
                seats[chair].y + 12);
    // The player's own chair gets the gold plate.
    pDC->FillSolidRect(&plate, chair == app->GetChair() ? RGB(200, 150, 40) : RGB(30, 40, 50));
    pDC->TextOut(plate.left + 8, plate.top + 5, name);
  }
}

// ---- the chat and player view ----

IMPLEMENT_DYNCREATE(CSampleChatView, CGameFormView)

BEGIN_MESSAGE_MAP(CSampleChatView, CGameFormView)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(IDC_SAMPLE_SKIN_BUTTON, OnSkinButton)
END_MESSAGE_MAP()

CSampleChatView::CSampleChatView() : CGameFormView(IDD_SAMPLE_CHAT) {}

// Scrolls so that the new line is visible. LB_ADDSTRING returns a negative value on failure, which
// becomes 0 here.
void CSampleChatView::AddLine(LPCTSTR text) {
  CWnd* list = GetDlgItem(IDC_SAMPLE_CHAT_LIST);
  if (list != nullptr) {
    int index = (int)list->SendMessage(LB_ADDSTRING, 0, (LPARAM)text);
    list->SendMessage(LB_SETTOPINDEX, (WPARAM)(index > 0 ? index : 0), 0);
  }
}

// Notices keeps the text unchanged, while the list gets a flattened copy: "a\r\nb" is shown as "a
// b". A null text counts as empty.
void CSampleChatView::AppendNotice(LPCTSTR text) {
  Notices.push_back(text != nullptr ? text : "");
  CString line(text);
  // The list shows one line per notice.
  line.Replace("\r", "");
  line.Replace("\n", " ");
  AddLine(line);
}

void CSampleChatView::OnWatcherJoined(const PlayerInfo& watcher) {
  WatchersAnnounced.push_back(watcher.UserId);
  CString line;
  line.Format("%s 进来旁观", (LPCTSTR)FrameFieldText(watcher.UserName, sizeof(watcher.UserName)));
  AddLine(line);
}

void CSampleChatView::AddWatcher(const PlayerInfo& watcher) { WatchersAdded.push_back(watcher.UserId); }

void CSampleChatView::OnSize(UINT nType, int cx, int cy) {
  CGameFormView::OnSize(nType, cx, cy);
  CWnd* list = GetDlgItem(IDC_SAMPLE_CHAT_LIST);
  // Sizes can arrive before the list exists, and very small ones would give it no room. A 200 by
  // 400 view gives a list of 188 by 360, placed below the button.
  if (list != nullptr && cx > 16 && cy > 40) list->MoveWindow(6, 34, cx - 12, cy - 40);
}

BOOL CSampleChatView::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CSampleGameApp* app = GetSampleApp();
  COLORREF felt = app != nullptr ? app->m_skin.TableColor : RGB(16, 88, 56);
  // A darker strip of the table's colour behind the button and the list.
  pDC->FillSolidRect(&client, RGB(GetRValue(felt) / 2, GetGValue(felt) / 2, GetBValue(felt) / 2));
  // TRUE tells Windows the background is done, so the default brush does not paint over it.
  return TRUE;
}

void CSampleChatView::OnSkinButton() {
  CWnd* frame = GetParentFrame();
  CWnd* button = GetDlgItem(IDC_SAMPLE_SKIN_BUTTON);
  if (frame == nullptr || button == nullptr) return;
  CRect rect;
  button->GetWindowRect(&rect);
  CRect frameRect;
  frame->GetWindowRect(&frameRect);
  // The button's edges measured from the frame's top left corner, in the order left, top, right,
  // bottom.
  int32_t box[4] = {rect.left - frameRect.left, rect.top - frameRect.top, rect.right - frameRect.left,
                    rect.bottom - frameRect.top};
  CGameFrameWnd::SendSkinMenu(frame->m_hWnd, box);
}

// ---- the frame ----

IMPLEMENT_DYNCREATE(CSampleFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CSampleFrame, CGameFrameWnd)
  ON_WM_SIZE()
  ON_MESSAGE(WM_FRAME_ENTERED, OnEntered)
  ON_MESSAGE(WM_FRAME_SHOWUSER, OnShowUser)
END_MESSAGE_MAP()

LONG CSampleFrame::s_liveFrames = 0;

CSampleFrame::CSampleFrame() { ::InterlockedIncrement(&s_liveFrames); }

CSampleFrame::~CSampleFrame() { ::InterlockedDecrement(&s_liveFrames); }

// Create runs OnCreateClient, which sets the two view pointers. The views then get their first
// update from here, and the table view makes its felt in it.
BOOL CSampleFrame::CreateSample() {
  CGameFrameApp* app = GetGameFrameApp();
  CString title = app != nullptr ? app->GetTitle() : CString("示例游戏");
  if (!Create(NULL, title, WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 560), NULL, NULL, 0, NULL)) return FALSE;
  if (m_pTable != nullptr) m_pTable->OnInitialUpdate();
  if (m_pChat != nullptr) m_pChat->OnInitialUpdate();
  return TRUE;
}

BOOL CSampleFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (!m_splitter.CreateStatic(this, 1, 2)) return FALSE;
  CCreateContext context;
  if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(CSampleTableView), CSize(560, 400), pContext ? pContext : &context) ||
      !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CSampleChatView), CSize(200, 400), pContext ? pContext : &context))
    return FALSE;
  // Borrowed pointers: the splitter's child windows are these views, so they must not be deleted
  // through them.
  m_pTable = static_cast<CSampleTableView*>(m_splitter.GetPane(0, 0));
  m_pChat = static_cast<CSampleChatView*>(m_splitter.GetPane(0, 1));
  return TRUE;
}

// Runs with the new skin's path and colour already in m_skin. The table needs a new felt bitmap,
// while the chat view reads the colour as it erases, so invalidating it with erase is enough.
void CSampleFrame::OnSkinApplied() {
  CSampleGameApp* app = GetSampleApp();
  if (app == nullptr) return;
  SampleLog("skin %s", (LPCTSTR)app->m_skin.GetCurrentPath());
  if (m_pTable != nullptr) m_pTable->SetTableColor(app->m_skin.TableColor);
  if (m_pChat != nullptr) m_pChat->Invalidate(TRUE);
  // The next start uses the same skin.
  ::WritePrivateProfileStringA("SKIN", "Path", app->m_skin.GetCurrentPath(), app->GetIniPath());
}

int CSampleFrame::ConfirmExit() {
  ++ConfirmCalls;
  return CGameFrameWnd::ConfirmExit();
}

void CSampleFrame::OnSize(UINT nType, int cx, int cy) {
  // The table takes three quarters of the width, the list the rest.
  if (m_splitter.m_hWnd != NULL && cx > 0) {
    // The splitter does not exist yet during early sizing, and the width is 0 when minimised; both
    // skip this. A width of 800 gives the table 600.
    m_splitter.SetColumnInfo(0, cx * 3 / 4, 100);
    m_splitter.RecalcLayout();
  }
  CGameFrameWnd::OnSize(nType, cx, cy);
}

// Logs the chair, so "entered 0" means chair 0 and not a result code; -1 stands for no application
// object.
LRESULT CSampleFrame::OnEntered(WPARAM, LPARAM) {
  ++Entered;
  SampleLog("entered %d", GetGameFrameApp() != nullptr ? GetGameFrameApp()->GetChair() : -1);
  if (m_pChat != nullptr) m_pChat->AddLine("已进入游戏桌。");
  if (m_pTable != nullptr) m_pTable->Invalidate(FALSE);
  return 0;
}

LRESULT CSampleFrame::OnShowUser(WPARAM wParam, LPARAM) {
  const PlayerInfo* user = reinterpret_cast<const PlayerInfo*>(wParam);
  // Keeps the id rather than the pointer, so the record does not depend on how long the sender's
  // data lives.
  if (user != nullptr) ShownUsers.push_back(user->UserId);
  return 0;
}

// ---- the application ----

CSampleGameApp::CSampleGameApp() {
  m_strGameCode = "framesample";
  m_strTitle = "示例游戏";
  m_strWebRoot = "http://127.0.0.1/";
}

CSampleGameApp::~CSampleGameApp() { delete m_pConnection; }

// Copies the launch values into the application. A line that does not parse returns FALSE before
// anything is changed, and an empty window title keeps the default one.
BOOL CSampleGameApp::TakeLaunchLine(LPCTSTR line) {
  LaunchParams launch;
  if (ParseLaunchLine(line, &launch) != LAUNCH_OK) return FALSE;
  m_nGameId = launch.GameId;
  m_strServerHost = FrameFieldText(launch.ServerAddress, sizeof(launch.ServerAddress));
  m_nServerPort = launch.ServerPort != 0 ? launch.ServerPort : kDefaultPort;
  m_nRoomId = launch.RoomId;
  m_hLobbyWnd = (HWND)(uintptr_t)launch.LobbyWindow;
  m_nLobbyValue = launch.LobbyValue;
  m_nUserId = launch.UserId;
  m_nTableNo = launch.TableNo;
  m_nChair = launch.ChairNo;
  m_nLookOn = launch.LookOn;
  CString title = FrameFieldText(launch.WindowTitle, sizeof(launch.WindowTitle));
  if (!title.IsEmpty()) m_strTitle = title;
  return TRUE;
}

void CSampleGameApp::MakePortraitLists() {
  // Created only if not there yet, so a repeated call neither replaces nor leaks a list.
  if (m_hPortraits == NULL) m_hPortraits = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 4, 4);
  if (m_hPortraits2 == NULL) m_hPortraits2 = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 4, 4);
}

BOOL CSampleGameApp::InitInstance() {
  if (!TakeLaunchLine(::GetCommandLineA())) {
    AfxMessageBox("请从游戏大厅启动示例游戏。");
    return FALSE;
  }
  GameKeys keys;
  if (LoadGameKeys(GetIniPath(), &keys) != KEYS_OK) {
    AfxMessageBox("示例游戏的设置缺少密钥。");
    return FALSE;
  }
  SetLobbyKey(keys.LobbyKey);
  if (!AfxSocketInit() || !RegisterSocketWindowClass()) {
    AfxMessageBox("无法启动网络。");
    return FALSE;
  }
  MakePortraitLists();
  // Must come before Connect, which is given this thread's id to send its notices to.
  StartNoticeThread();
  m_pConnection = new CSampleConnection;
  m_pConnection->SetServerKey(keys.ServerKey);
  // The connection has its key and SetLobbyKey has been called, so the local copy is wiped before
  // the connect that may return early.
  ClearGameKeys(&keys);
  if (!m_pConnection->Connect(m_strServerHost, m_nServerPort, CGameCommThread::GetRunningId())) {
    ShowNotice("无法连接游戏服务器。", 1);
    ::Sleep(3000);
    NotifyLobby(NULL);
    StopNoticeThread();
    return FALSE;
  }
  m_skin.FindSkins(ProgramFolder());
  // Path and colour are set before the frame exists, because the table view reads the colour in
  // its first update.
  m_skin.m_strCurrentPath = GetSkinPath();
  if (!m_skin.m_strCurrentPath.IsEmpty()) m_skin.Load(m_skin.m_strCurrentPath);
  CSampleFrame* frame = new CSampleFrame;
  if (!frame->CreateSample()) {
    delete frame;
    return FALSE;
  }
  // The main window is what AfxGetMainWnd returns in OnServerMessage and TrackMenu.
  m_pMainWnd = frame;
  SampleLog("frame %u", WindowToken(frame->m_hWnd));
  // An ordinary start opens maximised; any other show command from the launcher is kept.
  frame->ShowWindow(m_nCmdShow == SW_SHOWNORMAL || m_nCmdShow == SW_SHOWDEFAULT ? SW_SHOWMAXIMIZED : m_nCmdShow);
  frame->UpdateWindow();
  // Told only after the frame is shown, and for at most five seconds, so a lobby that does not
  // answer cannot hold up the game for good.
  if (m_hLobbyWnd != NULL && ::IsWindow(m_hLobbyWnd)) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(m_hLobbyWnd, WM_LOBBY_GAMEWND, (WPARAM)frame->m_hWnd, (LPARAM)m_nTableNo, SMTO_NORMAL, 5000,
                          &result);
  }
  return TRUE;
}

// MFC also calls this when InitInstance returns FALSE, so the connection may still be null. It is
// closed before the notice thread it reports to is stopped.
int CSampleGameApp::ExitInstance() {
  SampleLog("exit");
  if (m_pConnection != nullptr) m_pConnection->Close();
  StopNoticeThread();
  UnregisterSocketWindowClass();
  return CWinApp::ExitInstance();
}

// Only the start and over messages change m_bRunning; others are just recorded and shown. A
// message can come while there is no frame, and then it is recorded without a chat line.
void CSampleGameApp::OnServerMessage(int id, const NetMessage& message) {
  ServerMessages.push_back(id);
  SampleLog("message %d", id);
  if (id == GM_GAME_START) m_bRunning = 1;
  if (id == GM_GAME_OVER) m_bRunning = 0;
  CSampleFrame* frame = dynamic_cast<CSampleFrame*>(AfxGetMainWnd());
  if (frame != nullptr && frame->m_pChat != nullptr) {
    CString line;
    line.Format("服务器消息 %d（%d 字节）", id, message.length);
    frame->m_pChat->AddLine(line);
  }
}
