/*
 * Runs the chat pane: a history, an input with a dropped list, and a face button that opens a
 * picker. Lines for the history come either as window messages from SendText or from the event
 * methods, which build them with the ChatLines functions. Typed text and faces go out through
 * SendChatRequest, are echoed in the history and share one throttle. The controls are bound in
 * OnInitialUpdate, so methods that can run earlier test for a window handle first.
 */
#include "client/panes/ChatView.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstring>

#include "client/GameApp.h"
#include "client/panes/ChatBarResources.h"
#include "client/panes/ChatLines.h"
#include "frame/LinkUrl.h"
#include "net/HandOutList.h"
#include "net/TextUtil.h"
#include "net/WinUtil.h"
#include "res/resource.h"

// The framework can create the pane from its runtime class, which is why the constructor takes no
// arguments. In the map, IDOK stands for Enter: dialog key handling turns the key into that
// command.
IMPLEMENT_DYNCREATE(CChatView, CFormView)

BEGIN_MESSAGE_MAP(CChatView, CFormView)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnEnterPressed)
  ON_BN_CLICKED(IDC_CHAT_FACE, OnFaceButton)
  ON_NOTIFY(EN_LINK, IDC_CHAT_HISTORY, OnHistoryLink)
  ON_MESSAGE(WM_GAME_ENTERED, OnGameEnteredMessage)
  ON_MESSAGE(WM_CHAT_CLEAR, OnChatClear)
  ON_MESSAGE(WM_CHAT_APPEND, OnChatAppend)
  ON_MESSAGE(WM_CHAT_SETINPUT, OnChatSetInput)
  ON_MESSAGE(WM_CHAT_FACE, OnChatFace)
END_MESSAGE_MAP()

namespace {

// The dropped list of the input below its 20-pixel field: the field is what the
// pane lays out, the list is where the lines sent are picked again.
const int kInputListHeight = 160;

// The texts that SendText is sending now.
CHandOutList& SentTexts() {
  // Built on first use, so the list is ready however early the first SendText comes.
  static CHandOutList texts;
  return texts;
}

// The text that a text message names, when SendText of this thread sends it; null
// for any other value.
const char* SentText(WPARAM wParam) { return static_cast<const char*>(FindOwnSentRecord(SentTexts(), wParam)); }

}  // namespace

// A null m_pConnection means the application's own connection; SendChatRequest makes that choice
// at each send.
CChatView::CChatView() : CFormView(IDD_CHAT), m_pConnection(nullptr), m_bInitialised(FALSE) {}

CChatView::~CChatView() {}

// The first exchange attaches the three controls to their members. Until then their m_hWnd is
// NULL.
void CChatView::DoDataExchange(CDataExchange* pDX) {
  CFormView::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHAT_FACE, m_faceButton);
  DDX_Control(pDX, IDC_CHAT_HISTORY, m_history);
  DDX_Control(pDX, IDC_CHAT_INPUT, m_input);
}

void CChatView::OnInitialUpdate() {
  if (m_bInitialised) return;  // the controls are bound once
  CFormView::OnInitialUpdate();
  m_bInitialised = TRUE;
  m_faceButton.SetIcons(IDI_CHAT_FACE, 0);
  m_picker.SetOwnerWindow(this);
  CString lobby = GetLobbyFolder();
  CString faces;
  if (!lobby.IsEmpty()) faces.Format("%sShare\\Image\\face\\", (LPCTSTR)lobby);
  m_picker.SetFaceFolder(faces);
  m_history.SetFaceFolder(faces);
  m_history.SetDefaultFont();
  m_history.SetReadOnly(TRUE);
  m_history.SetMaxTextHeight(kNormalTextHeight);
  // A zero scroll size keeps the form from showing scroll bars when the pane is smaller than its
  // template; OnSize fits the controls instead.
  SetScrollSizes(MM_TEXT, CSize(0, 0));
  CRect client;
  GetClientRect(&client);
  // Size messages that came before the controls were bound did nothing, so the first layout is
  // made here.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
}

CString CChatView::GetLobbyFolder() const {
  CGameApp* app = CGameApp::Get();
  return app != nullptr ? app->GetLobbyFolder() : CString();
}

DWORD CChatView::Now() const { return ::GetTickCount(); }

// ---- layout ----

void CChatView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  // The form gets size messages while it is being created, before the controls are attached.
  if (m_history.m_hWnd == NULL) return;
  int historyHeight = cy - kInputHeight;
  if (historyHeight < 0) historyHeight = 0;
  m_history.MoveWindow(0, 0, cx, historyHeight);
  int inputWidth = cx - kInputHeight;
  if (inputWidth < 0) inputWidth = 0;
  // A combo box's height includes its dropped list. With a 20-pixel field and a pane of 200 x 300,
  // the history gets 200 x 280, the input starts at (0, 280) with 180 x 180, of which 20 show
  // while closed, and the button takes the 20 x 20 corner at (180, 280).
  m_input.MoveWindow(0, cy - kInputHeight, inputWidth, kInputHeight + kInputListHeight);
  m_faceButton.MoveWindow(cx - kInputHeight, cy - kInputHeight, kInputHeight, kInputHeight);
}

// Reports the background as done: the controls cover the pane, and erasing beneath them would only
// flicker.
BOOL CChatView::OnEraseBkgnd(CDC*) { return TRUE; }

void CChatView::OnDestroy() {
  // The picker exists only after the first click on the face button. It goes while the pane, its
  // owner, still has a window.
  if (m_picker.m_hWnd != NULL) m_picker.DestroyWindow();
  CFormView::OnDestroy();
}

// ---- the history ----

void CChatView::AppendChat(const char* markup) {
  if (markup != nullptr && m_history.m_hWnd != NULL) m_history.AppendMarkup(markup);
}

// Lists the text for exactly the duration of the send, and the handler accepts a wParam only if it
// finds it listed. The send must stay synchronous: with a posted message the scope would have
// ended before the handler ran, and the text would be ignored.
LRESULT CChatView::SendText(HWND chat, UINT message, const char* text) {
  if (chat == NULL || text == nullptr) return 0;
  CHandOutList::Scope listed(SentTexts(), text);
  return ::SendMessageA(chat, message, reinterpret_cast<WPARAM>(text), 0);
}

LRESULT CChatView::OnChatAppend(WPARAM wParam, LPARAM) {
  if (const char* text = SentText(wParam)) AppendChat(text);
  return 0;
}

LRESULT CChatView::OnChatClear(WPARAM, LPARAM) {
  if (m_history.m_hWnd == NULL) return 0;
  // Clearing is an edit, which a read-only control refuses, so the flag is lifted just for this;
  // the range 0 to -1 selects everything.
  m_history.SetReadOnly(FALSE);
  m_history.SetSel(0, -1);
  m_history.Clear();
  m_history.SetReadOnly(TRUE);
  return 0;
}

LRESULT CChatView::OnChatSetInput(WPARAM wParam, LPARAM) {
  // No text at all empties the input, as before; a value that names no text of ours
  // changes nothing.
  if (wParam == 0) {
    SetChatInput(nullptr);
  } else if (const char* text = SentText(wParam)) {
    SetChatInput(text);
  }
  return 0;
}

void CChatView::SetChatInput(const char* text) {
  if (m_input.m_hWnd != NULL) m_input.SetWindowText(text != nullptr ? text : "");
}

LRESULT CChatView::OnChatFace(WPARAM wParam, LPARAM) {
  SendFace((int)wParam);
  return 0;
}

void CChatView::SetMaxTextHeight(int twips) { m_history.SetMaxTextHeight(twips); }

void CChatView::EnableLinks(BOOL enable) {
  if (m_history.m_hWnd == NULL) return;
  // ENM_LINK is added to the existing mask and stays set even when enable is FALSE. Turning links
  // off therefore stops detection in later text, while links already in the history still report
  // clicks.
  m_history.SetEventMask(m_history.GetEventMask() | ENM_LINK);
  m_history.SetAutoUrlDetect(enable);
}

// The greater text height and the address detection hold for this one append. Both are reset
// afterwards, so that ordinary chat lines get neither.
void CChatView::AppendNotice(const char* text) {
  SetMaxTextHeight(kNoticeTextHeight);
  EnableLinks(TRUE);
  AppendChat(text);
  EnableLinks(FALSE);
  SetMaxTextHeight(kNormalTextHeight);
}

// ---- the event lines ----

LRESULT CChatView::OnGameEnteredMessage(WPARAM, LPARAM) {
  OnGameEntered();
  return 0;
}

void CChatView::OnGameEntered() {
  CGameApp* app = CGameApp::Get();
  if (app == nullptr) return;
  CString room = FieldText(app->Room.RoomName, sizeof app->Room.RoomName);
  CString table = FieldText(app->Room.TableName, sizeof app->Room.TableName);
  Append(MakeWelcomeLine(room, table));
}

void CChatView::ShowLookOnJoined(const PlayerInfo& watcher) { Append(MakeLookOnJoinedLine(MakeDisplayName(watcher))); }

void CChatView::ShowLookOnLeft(const PlayerInfo& watcher) { Append(MakeLookOnLeftLine(MakeDisplayName(watcher))); }

void CChatView::ShowLookPermission(int32_t playerId, int32_t watcherId, int32_t allow) {
  CGameApp* app = CGameApp::Get();
  if (app == nullptr) return;
  Append(MakeLookPermissionLine(app->GetUserDisplayName(playerId), allow, app->GetUserDisplayName(watcherId)));
}

void CChatView::ShowLookPermission(const LookAnswerMsg& answer) {
  ShowLookPermission(answer.PlayerId, answer.WatcherId, answer.Allowed);
}

void CChatView::ShowCallPlayer(int32_t callerChair, int32_t calledChair) {
  CGameApp* app = CGameApp::Get();
  if (app == nullptr || !IsValidChair(callerChair) || !IsValidChair(calledChair)) return;
  Append(MakeCallPlayerLine(app->GetChairDisplayName(callerChair), app->GetChairDisplayName(calledChair)));
  // Of the clients showing this line, only the one whose own chair is called plays the sound;
  // SND_ASYNC asks for it without waiting for its end.
  if (calledChair == app->Launch.ChairNo) app->PlayGameSound(IDW_CALLED, SND_ASYNC);
}

void CChatView::ShowLookRequest() {
  CGameApp* app = CGameApp::Get();
  if (app == nullptr) return;
  Append(MakeLookRequestLine(app->GetChairDisplayName(app->Launch.ChairNo)));
}

void CChatView::ShowPlayerStarted(const EnterGameRequest& request) {
  CGameApp* app = CGameApp::Get();
  if (app == nullptr || !IsValidChair(request.Chair)) return;
  Append(MakePlayerStartedLine(app->GetChairDisplayName(request.Chair)));
}

// ---- sending ----

void CChatView::OnEnterPressed() { SendChatText(); }

BOOL CChatView::SendChatRequest(const char* text) {
  CGameApp* app = CGameApp::Get();
  CGameConnection* connection = m_pConnection;
  if (connection == nullptr && app != nullptr) connection = &app->Connection;
  // The application is needed even when m_pConnection is set, because its launch data fills the
  // request body.
  if (connection == nullptr || app == nullptr) return FALSE;
  ChatRequest body;
  BuildChat(app->Launch, text, &body);
  CString error;
  return connection->SendChat(error, &body);
}

// The cut text is what gets sent, echoed and listed: of 70 single-byte characters the first 62 go
// out and the rest is cleared with the input. A line refused by the throttle stays in the input,
// so Enter can be pressed again later.
void CChatView::SendChatText() {
  if (m_input.m_hWnd == NULL) return;
  CString typed;
  m_input.GetWindowText(typed);
  CString text = CutChatInput(typed);
  if (text.IsEmpty()) return;
  DWORD now = Now();
  if (!m_throttle.MaySend(now)) return;
  SendChatRequest(text);
  Append(MakeOwnLineEcho(text));
  m_input.SetWindowText("");
  m_input.AddString(text);
  // Records the tick taken before the send, so time spent sending counts towards the interval:
  // after a line at tick 10000 the next may go at 12000.
  m_throttle.NoteSent(now);
}

// A face uses the same throttle as typed lines, so one chosen a second after a line is dropped
// without an echo.
void CChatView::SendFace(int face) {
  DWORD now = Now();
  if (!m_throttle.MaySend(now)) return;
  SendChatRequest(MakeFaceText(face));
  Append(MakeFaceEcho(face));
  m_throttle.NoteSent(now);
}

// ---- the face picker ----

void CChatView::OnFaceButton() {
  // The picker is built on the first click and kept; later clicks only place and show it. Placing
  // comes first, so it does not appear at an old position and then jump.
  if (m_picker.m_hWnd == NULL) {
    CWaitCursor wait;
    if (!m_picker.CreatePicker(this)) return;
  }
  PlacePicker();
  ShowPicker();
}

void CChatView::ShowPicker() { m_picker.ShowWindow(SW_SHOW); }

void CChatView::PlacePicker() {
  CSize size = m_picker.GetPickerSize();
  CRect button;
  m_faceButton.GetWindowRect(&button);
  CPoint origin = FacePickerOrigin(button, size);
  // Kept inside the work area of the pane's monitor, where the user sees the pane
  // even when the button itself lies past the edge. A pane on no monitor (a window
  // kept off every screen) has no work area to keep to: the picker takes its place
  // beside the button as it is.
  HMONITOR monitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONULL);
  MONITORINFO info;
  memset(&info, 0, sizeof info);
  // GetMonitorInfo fails unless the structure's size is set beforehand.
  info.cbSize = sizeof info;
  if (monitor != NULL && ::GetMonitorInfoA(monitor, &info)) {
    CRect work(info.rcWork);
    origin = FacePickerOriginInside(button, size, work);
  }
  // SWP_NOACTIVATE leaves the keyboard focus where it is while the picker is moved.
  m_picker.SetWindowPos(NULL, origin.x, origin.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- links ----

void CChatView::OnHistoryLink(NMHDR* pNMHDR, LRESULT* pResult) {
  ENLINK* link = reinterpret_cast<ENLINK*>(pNMHDR);
  *pResult = 0;
  // The result 1 for both button messages tells the control that the click is handled; other
  // messages, such as mouse moves, return 0 and keep its normal behaviour.
  if (link->msg == WM_LBUTTONDOWN) {
    CHARRANGE old;
    m_history.GetSel(old);
    CHARRANGE range = link->chrg;
    // The link notification gives only a character range, so the text is read by selecting it
    // briefly. The user's own selection is put back before the browser starts.
    m_history.SetSel(range);
    CString text = m_history.GetSelText();
    m_history.SetSel(old);
    CWaitCursor wait;
    OpenLink(text);
    *pResult = 1;
  } else if (link->msg == WM_LBUTTONUP) {
    *pResult = 1;
  }
}

void CChatView::OpenLink(const CString& text) {
  CString trimmed = text;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  // Only a web address, as one quoted argument: a notice's link text must never
  // become a program, a file or more arguments of the browser.
  CString argument;
  // Text that yields no argument ends the click silently.
  if (!MakeBrowserArgument(trimmed, argument)) return;
  StartBrowser(argument);
}

BOOL CChatView::StartBrowser(const CString& argument) {
  // The argument is passed on as it stands, so callers must build it with MakeBrowserArgument
  // first. ShellExecute reports success by a value above 32, not by a real handle.
  HINSTANCE h = ::ShellExecuteA(NULL, NULL, "iexplore", argument, NULL, SW_SHOWNORMAL);
  return (INT_PTR)h > 32;
}
