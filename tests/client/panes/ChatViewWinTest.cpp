// The chat pane on real windows under Wine, in a frame of its own, with a recording
// connection: Enter sends GM_CHAT with its exact body and echoes the line, the
// throttle and the input's cut on that road, the emoticon picker over a lobby folder
// of generated faces, the event lines with names that carry tags, the history's
// messages, and links of a notice that open only as web addresses.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxext.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "client/GameApp.h"
#include "client/panes/ChatBarResources.h"
#include "client/panes/ChatView.h"
#include "client/panes/ChatView2.h"
#include "tests/client/AppWinTestSupport.h"
#include "tests/client/panes/PaneTestSupport.h"
#include "tests/support/WindowPump.h"

using panetest::CRecordingConnection;
using panetest::kOffScreen;

namespace {

std::string g_lobbyFolder;

class CTestChatView : public CChatView {
  DECLARE_DYNCREATE(CTestChatView)

public:
  DWORD now = 1000000;
  std::vector<std::string> browsed;

protected:
  CString GetLobbyFolder() const override { return g_lobbyFolder.c_str(); }
  DWORD Now() const override { return now; }
  BOOL StartBrowser(const CString& argument) override {
    browsed.push_back((LPCTSTR)argument);
    return TRUE;
  }
  // Other tests' windows keep the activation.
  void ShowPicker() override { GetPicker().ShowWindow(SW_SHOWNOACTIVATE); }
};
IMPLEMENT_DYNCREATE(CTestChatView, CChatView)

// A click of a button as its parent hears it (a real click would give the button the
// focus and so activate the test's frame, taking the activation from other tests).
void Click(CWnd& parent, CWnd& button) {
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), 0);
}

// A frame whose one view is the given pane class.
CFrameWnd* MakeFrame(CRuntimeClass* viewClass, const CRect& rect, const char* title) {
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  CFrameWnd* frame = new CFrameWnd;
  // Shown without taking the activation from whatever window another test uses.
  if (!frame->Create(NULL, title, WS_OVERLAPPEDWINDOW, rect, NULL, NULL, WS_EX_NOACTIVATE, &context)) return nullptr;
  frame->InitialUpdateFrame(NULL, FALSE);
  frame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  frame->ShowWindow(SW_SHOWNOACTIVATE);
  return frame;
}

PlayerInfo Person(int32_t userId, int32_t chair, const char* name, const char* nick, bool watcher = false) {
  PlayerInfo p;
  memset(&p, 0, sizeof p);
  p.UserId = userId;
  p.Chair = chair;
  p.LookOn = watcher ? 1 : 0;
  strncpy(p.UserName, name, sizeof p.UserName);
  strncpy(p.NickName, nick, sizeof p.NickName);
  return p;
}

class ChatPane : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    AfxOleInit();
    ASSERT_TRUE(InitRichEdit2());
    s_lobby = new panetest::CTempFolder("dorqlobby");
    std::string faces = s_lobby->MakeFolder("Share\\Image\\face");
    // Eleven faces in two rows, and files that are no face: a name without a
    // number, face 0, a read-only picture and a file that is no bitmap.
    const COLORREF colours[] = {RGB(230, 40, 40), RGB(40, 160, 40),  RGB(40, 80, 220), RGB(240, 200, 0),
                                RGB(200, 0, 200), RGB(0, 180, 180),  RGB(250, 130, 0), RGB(120, 60, 20),
                                RGB(90, 90, 90),  RGB(160, 100, 220), RGB(20, 20, 20)};
    for (int i = 0; i < 11; ++i)
      s_lobby->WriteFile("Share\\Image\\face\\" + std::to_string(i + 1) + ".bmp", panetest::MakeBmp(20, 20, colours[i]));
    s_lobby->WriteFile("Share\\Image\\face\\abc.bmp", panetest::MakeBmp(20, 20, RGB(1, 2, 3)));
    s_lobby->WriteFile("Share\\Image\\face\\0.bmp", panetest::MakeBmp(20, 20, RGB(1, 2, 3)));
    s_lobby->WriteFile("Share\\Image\\face\\40.bmp", panetest::MakeBmp(20, 20, RGB(1, 2, 3)), true);
    s_lobby->WriteFile("Share\\Image\\face\\41.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    g_lobbyFolder = s_lobby->Path();
  }
  static void TearDownTestSuite() {
    delete s_lobby;
    s_lobby = nullptr;
  }
  void SetUp() override {
    ResetLaunchParams(&theApp.Launch);
    theApp.Launch.UserId = 0x01020304;
    theApp.Launch.RoomId = 7;
    theApp.Launch.TableNo = 3;
    theApp.Launch.ChairNo = 2;
    memset(theApp.Players, 0, sizeof theApp.Players);
    memset(theApp.LookOns, 0, sizeof theApp.LookOns);
    theApp.Players[0] = Person(11, 0, "zhao", "");
    theApp.Players[1] = Person(12, 1, "qian", "");
    theApp.Players[2] = Person(0x01020304, 2, "me", "");
    theApp.Players[3] = Person(14, 3, "li", "");
    memset(&theApp.Room, 0, sizeof theApp.Room);
    strcpy(theApp.Room.RoomName, "room");
    strcpy(theApp.Room.TableName, "table");
    frame = MakeFrame(RUNTIME_CLASS(CTestChatView), CRect(kOffScreen, 60, kOffScreen + 320, 560), "chat");
    ASSERT_NE(nullptr, frame);
    view = DYNAMIC_DOWNCAST(CTestChatView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(nullptr, view);
    view->SetConnection(&connection);
  }
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    uitest_pump();
  }
  static void uitest_pump() { PumpFor(50); }

  // The whole history in the ANSI code page (the 1.0 control's own text calls cut
  // double-byte text at its character count).
  CString HistoryText() {
    std::vector<char> buffer(64 * 1024, 0);
    GETTEXTEX get = {};
    get.cb = (DWORD)buffer.size() - 2;
    get.flags = GT_DEFAULT;
    get.codepage = CP_ACP;
    ::SendMessageA(view->GetHistory().m_hWnd, EM_GETTEXTEX, (WPARAM)&get, (LPARAM)buffer.data());
    return CString(buffer.data());
  }
  void Type(const char* text) { view->GetInput().SetWindowText(text); }
  // Enter in the input's edit field, through the form's keyboard handling.
  void PressEnter() {
    HWND edit = ::GetWindow(view->GetInput().m_hWnd, GW_CHILD);
    ASSERT_NE((HWND)NULL, edit);
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    ::PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
    PumpFor(100);
  }
  std::string ExpectedChatBody(const std::string& text) {
    int32_t head[4] = {theApp.Launch.UserId, theApp.Launch.RoomId, theApp.Launch.TableNo, theApp.Launch.ChairNo};
    std::vector<BYTE> body(88, 0);
    memcpy(body.data(), head, sizeof head);
    memcpy(body.data() + 16, text.data(), text.size());
    return panetest::Hex(body.data(), body.size());
  }
  std::string SentHex(size_t i) {
    std::vector<CRecordingConnection::Sent> chats = connection.Of(GM_CHAT);
    if (i >= chats.size()) return "(none)";
    return panetest::Hex(chats[i].body.data(), chats[i].body.size());
  }

  static panetest::CTempFolder* s_lobby;
  CFrameWnd* frame = nullptr;
  CTestChatView* view = nullptr;
  CRecordingConnection connection;
};
panetest::CTempFolder* ChatPane::s_lobby = nullptr;

TEST_F(ChatPane, EnterSendsTheLineWithItsExactBodyAndEchoesIt) {
  Type("hi <b>");
  PressEnter();
  ASSERT_EQ(1u, connection.Of(GM_CHAT).size());
  EXPECT_FALSE(connection.Of(GM_CHAT)[0].wait) << "chat is not waited on";
  // 0x01020304, room 7, table 3, chair 2, then the text and zeros to 88 bytes.
  EXPECT_EQ("04030201070000000300000002000000" + panetest::Hex("hi <b>", 6) + std::string(2 * 66, '0'),
            SentHex(0));
  EXPECT_EQ(ExpectedChatBody("hi <b>"), SentHex(0));
  EXPECT_NE(-1, HistoryText().Find(" 我说: hi ")) << (LPCTSTR)HistoryText();
  CString left;
  view->GetInput().GetWindowText(left);
  EXPECT_STREQ("", (LPCTSTR)left);
  ASSERT_EQ(1, view->GetInput().GetCount());
  CString listed;
  view->GetInput().GetLBText(0, listed);
  EXPECT_STREQ("hi <b>", (LPCTSTR)listed);

  // Within two seconds: neither sent nor echoed, and it stays in the input.
  view->now += 1999;
  Type("again");
  PressEnter();
  EXPECT_EQ(1u, connection.Of(GM_CHAT).size());
  view->GetInput().GetWindowText(left);
  EXPECT_STREQ("again", (LPCTSTR)left);
  EXPECT_EQ(-1, HistoryText().Find("again"));
  // A face right after a line is held back too.
  view->SendMessage(WM_CHAT_FACE, 3);
  EXPECT_EQ(1u, connection.Of(GM_CHAT).size());
  view->now += 1;
  PressEnter();
  ASSERT_EQ(2u, connection.Of(GM_CHAT).size());
  EXPECT_EQ(ExpectedChatBody("again"), SentHex(1));
}

TEST_F(ChatPane, AnEmptyInputSendsNothingAndLongLinesAreCutWhole) {
  Type("");
  PressEnter();
  EXPECT_EQ(0u, connection.sent.size());
  // 61 bytes and a double-byte character: the character does not fit in 62 bytes.
  std::string typed = std::string(61, 'a') + "\xD5\xC5" + "tail";
  Type(typed.c_str());
  PressEnter();
  ASSERT_EQ(1u, connection.Of(GM_CHAT).size());
  EXPECT_EQ(ExpectedChatBody(std::string(61, 'a')), SentHex(0));
  // The tick count wraps: a send just after the wrap is held back.
  view->now = 0xFFFFFF00u;
  Type("before the wrap");
  PressEnter();
  ASSERT_EQ(2u, connection.Of(GM_CHAT).size());
  view->now = 0x00000100u;
  Type("after the wrap");
  PressEnter();
  EXPECT_EQ(2u, connection.Of(GM_CHAT).size());
}

TEST_F(ChatPane, ThePickerShowsTheFacesAndAClickSendsOneAndHidesIt) {
  EXPECT_EQ(NULL, view->GetPicker().m_hWnd) << "made at the first click";
  Click(*view, view->GetFaceButton());
  // Checked at once: any window of another test that takes the focus while the
  // pointer is elsewhere hides the picker, as it should.
  CFaceWnd& picker = view->GetPicker();
  ASSERT_NE((HWND)NULL, picker.m_hWnd);
  EXPECT_TRUE(picker.IsWindowVisible());
  EXPECT_EQ(11, picker.GetFaceCount()) << "no name, face 0, read-only and broken files are skipped";
  CRect rect, button;
  picker.GetWindowRect(&rect);
  view->GetFaceButton().GetWindowRect(&button);
  EXPECT_EQ(CSize(240, 48), rect.Size());
  EXPECT_EQ(button.right, rect.right);
  EXPECT_EQ(button.top, rect.bottom);
  // The eleventh face sits in the second row, first column.
  CImageButton* eleventh = picker.GetFaceButton(10);
  ASSERT_NE(nullptr, eleventh);
  CRect place;
  eleventh->GetWindowRect(&place);
  picker.ScreenToClient(&place);
  EXPECT_EQ(CRect(0, 24, 24, 48), place);
  int faceId = eleventh->GetDlgCtrlID();
  EXPECT_GE(faceId, 1);
  EXPECT_LE(faceId, 11);
  picker.ShowWindow(SW_SHOWNOACTIVATE);
  panetest::SaveShot(frame->m_hWnd, "chat_picker", picker.m_hWnd);

  picker.SendMessage(WM_COMMAND, MAKEWPARAM(faceId, BN_CLICKED), (LPARAM)eleventh->m_hWnd);
  PumpFor(50);
  EXPECT_FALSE(picker.IsWindowVisible());
  ASSERT_EQ(1u, connection.Of(GM_CHAT).size());
  std::string faceText = "<><z=" + std::to_string(faceId) + ">";
  EXPECT_EQ(ExpectedChatBody(faceText), SentHex(0));
  EXPECT_NE(-1, HistoryText().Find(" 我说：")) << (LPCTSTR)HistoryText();
  IRichEditOle* ole = view->GetHistory().GetIRichEditOle();
  ASSERT_NE(nullptr, ole);
  EXPECT_EQ(1, ole->GetObjectCount()) << "the face's picture is in the echo";
  ole->Release();

  // Shown again without being made again, at the same place.
  view->now += 5000;
  Click(*view, view->GetFaceButton());
  EXPECT_TRUE(picker.IsWindowVisible());
  EXPECT_EQ(11, picker.GetFaceCount());
  // Losing the focus with the pointer elsewhere (the picker lies off the screen) hides it.
  picker.SendMessage(WM_KILLFOCUS, 0);
  EXPECT_FALSE(picker.IsWindowVisible());
}

// On the screen: a pane whose face button reaches past an edge of the work area
// opens the picker inside it, moved no further than to that edge; a pane well
// inside keeps the picker's corner at the button's.
TEST_F(ChatPane, ThePickerLiesInsideTheWorkAreaAtTheScreensEdges) {
  MONITORINFO info;
  memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromPoint(CPoint(0, 0), MONITOR_DEFAULTTOPRIMARY), &info));
  const CRect work(info.rcWork);
  ASSERT_GE(work.Width(), 640);
  ASSERT_GE(work.Height(), 480);
  enum Edge { kNone, kRight, kTopLeft };
  struct Case {
    const char* name;
    CRect frame;
    Edge edge;
  };
  const CPoint mid = work.CenterPoint();
  const Case cases[] = {
      {"well inside", CRect(mid.x - 160, mid.y - 150, mid.x + 160, mid.y + 150), kNone},
      {"the button across the right edge, as in a maximised window",
       CRect(work.right - 310, work.top + 100, work.right + 10, work.top + 400), kRight},
      {"the button wholly past the right edge",
       CRect(work.right - 290, work.top + 100, work.right + 30, work.top + 400), kRight},
      {"a low, narrow pane in the top-left corner", CRect(work.left - 30, work.top - 20, work.left + 170, work.top + 60),
       kTopLeft},
  };
  CFaceWnd& picker = view->GetPicker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->SetWindowPos(NULL, c.frame.left, c.frame.top, c.frame.Width(), c.frame.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(50);
    Click(*view, view->GetFaceButton());
    ASSERT_NE((HWND)NULL, picker.m_hWnd);
    EXPECT_TRUE(picker.IsWindowVisible());
    CRect rect, button;
    picker.GetWindowRect(&rect);
    view->GetFaceButton().GetWindowRect(&button);
    EXPECT_EQ(CSize(240, 48), rect.Size());
    EXPECT_TRUE(rect.left >= work.left && rect.top >= work.top && rect.right <= work.right &&
                rect.bottom <= work.bottom)
        << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom;
    switch (c.edge) {
      case kNone:
        EXPECT_EQ(button.right, rect.right);
        EXPECT_EQ(button.top, rect.bottom);
        break;
      case kRight:
        EXPECT_GT(button.right, work.right) << "the case's button reaches past the edge";
        EXPECT_EQ(work.right, rect.right);
        EXPECT_EQ(button.top, rect.bottom);
        break;
      case kTopLeft:
        EXPECT_LT(button.top - 48, work.top) << "the case's picker would start above the screen";
        EXPECT_EQ(work.top, rect.top);
        EXPECT_EQ(work.left, rect.left);
        break;
    }
    picker.ShowWindow(SW_HIDE);
  }
  // Back off the screen, where it covers no other test's window.
  frame->SetWindowPos(NULL, kOffScreen, 60, 320, 500, SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST_F(ChatPane, EventLinesShowNamesLiterally) {
  PlayerInfo watcher = Person(55, 1, "w<l=http://evil.example/,e=l>x", "n<z=1>", true);
  theApp.LookOns[0] = watcher;
  view->ShowLookOnJoined(watcher);
  view->ShowLookPermission(0x01020304, 55, 1);
  view->ShowCallPlayer(2, 0);
  view->ShowCallPlayer(2, -1);  // the called user is not seated: nothing
  EnterGameRequest ready;
  memset(&ready, 0, sizeof ready);
  ready.Chair = 3;
  view->ShowPlayerStarted(ready);
  ready.Chair = 4;
  view->ShowPlayerStarted(ready);  // no chair: nothing
  view->ShowLookRequest();
  view->SendMessage(WM_GAME_ENTERED);
  CString text = HistoryText();
  EXPECT_NE(-1, text.Find("w＜l=http://evil.example/,e=l>x[n＜z=1>]进入旁观")) << (LPCTSTR)text;
  EXPECT_NE(-1, text.Find("me允许w＜l=http://evil.example/,e=l>x[n＜z=1>]看牌"));
  EXPECT_NE(-1, text.Find(" me呼叫 zhao"));
  std::string all((LPCTSTR)text);
  EXPECT_EQ(std::string::npos, all.find("呼叫", all.find("呼叫") + 1)) << "one call line only";
  EXPECT_NE(-1, text.Find(" li 已经开始"));
  EXPECT_NE(-1, text.Find("请求me给我看牌"));
  EXPECT_NE(-1, text.Find(" 欢迎来到room table"));
  IRichEditOle* ole = view->GetHistory().GetIRichEditOle();
  ASSERT_NE(nullptr, ole);
  EXPECT_EQ(0, ole->GetObjectCount()) << "a name's face tag shows no picture";
  ole->Release();
  EXPECT_EQ(0, view->GetHistory().GetLinkRecordCount()) << "a name's link tag makes no link";

  // The table's texts, the input and clearing.
  CChatView::SendText(view->m_hWnd, WM_CHAT_APPEND, "<c=255>round 2\n");
  EXPECT_NE(-1, HistoryText().Find("round 2"));
  CChatView::SendText(view->m_hWnd, WM_CHAT_SETINPUT, "zhao,");
  CString through;
  view->GetInput().GetWindowText(through);
  EXPECT_STREQ("zhao,", (LPCTSTR)through);
  IPlayerListChat* forList = view;  // what the player list writes through
  forList->SetChatInput("qian,");
  forList->ShowCallPlayer(0, 9);  // no chair 9: nothing
  view->GetInput().GetWindowText(through);
  EXPECT_STREQ("qian,", (LPCTSTR)through);
  forList->SetChatInput("zhao,");
  CString input;
  view->GetInput().GetWindowText(input);
  EXPECT_STREQ("zhao,", (LPCTSTR)input);
  view->SendMessage(WM_CHAT_CLEAR);
  EXPECT_STREQ("", (LPCTSTR)HistoryText());
  EXPECT_TRUE(view->GetHistory().GetStyle() & ES_READONLY);
}

// Clicks the history at the middle of a character, as the user would.
void ClickAt(CChatRichEdit& history, long charIndex) {
  CPoint a = history.GetCharPos(charIndex);
  CPoint b = history.GetCharPos(charIndex + 1);
  int x = (a.x + b.x) / 2 + 1, y = a.y + 4;
  ::SendMessageA(history.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  ::SendMessageA(history.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ::SendMessageA(history.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  PumpFor(50);
}

TEST_F(ChatPane, TextMessagesOfAnyOtherSenderAreIgnored) {
  CChatView::SendText(view->m_hWnd, WM_CHAT_SETINPUT, "mine,");
  const CString before = HistoryText();
  // Texts that SendText is not sending: from another thread (another process's send
  // arrives the same way), posted, or sent here without it. Made-up addresses among
  // them: none is read.
  static const char stranger[] = "<c=255>stranger\n";
  std::atomic<bool> sent(false);
  HWND chat = view->m_hWnd;
  std::thread other([&] {
    for (UINT message : {(UINT)WM_CHAT_APPEND, (UINT)WM_CHAT_SETINPUT}) {
      ::SendMessageA(chat, message, (WPARAM)stranger, 0);
      ::SendMessageA(chat, message, (WPARAM)0x12345678, 0);
    }
    sent = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return sent.load(); }, 10000));
  other.join();
  for (UINT message : {(UINT)WM_CHAT_APPEND, (UINT)WM_CHAT_SETINPUT}) {
    view->PostMessage(message, (WPARAM)0x12345678, 0);
    view->PostMessage(message, (WPARAM)stranger, 0);
    view->SendMessage(message, (WPARAM)stranger, 0);
  }
  PumpFor(50);
  EXPECT_STREQ((LPCTSTR)before, (LPCTSTR)HistoryText());
  CString input;
  view->GetInput().GetWindowText(input);
  EXPECT_STREQ("mine,", (LPCTSTR)input);
  // The pane's own road still works.
  CChatView::SendText(view->m_hWnd, WM_CHAT_APPEND, "<c=255>ours\n");
  EXPECT_NE(-1, HistoryText().Find("ours"));
}

TEST_F(ChatPane, NoticeLinksOpenOnlyAsWebAddresses) {
  view->AppendNotice("<notify> <c=255,e=l>calc.exe<> then <c=255,e=l>http://127.0.0.1:9/page.htm<>\n");
  EXPECT_EQ(CChatView::kNormalTextHeight, view->GetHistory().GetMaxTextHeight());
  EXPECT_TRUE(view->GetHistory().GetEventMask() & ENM_LINK) << "the mask keeps the link events";
  CString text = HistoryText();
  int exe = text.Find("calc.exe");
  int web = text.Find("http://127.0.0.1:9/page.htm");
  ASSERT_NE(-1, exe) << (LPCTSTR)text;
  ASSERT_NE(-1, web);
  ClickAt(view->GetHistory(), exe + 2);
  EXPECT_TRUE(view->browsed.empty()) << "a link whose text is no web address is not opened";
  ClickAt(view->GetHistory(), web + 5);
  ASSERT_EQ(1u, view->browsed.size());
  EXPECT_EQ("\"http://127.0.0.1:9/page.htm\"", view->browsed[0]) << "one quoted argument";
  // The selection went back where it was.
  CHARRANGE sel;
  view->GetHistory().GetSel(sel);
  EXPECT_NE(web, sel.cpMin);
}

TEST(ChatFallback, AnEmptyWhitePane) {
  CFrameWnd* frame = MakeFrame(RUNTIME_CLASS(CChatView2), CRect(kOffScreen, 60, kOffScreen + 320, 360), "no chat");
  ASSERT_NE(nullptr, frame);
  CWnd* pane = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
  ASSERT_NE(nullptr, pane);
  EXPECT_EQ(nullptr, pane->GetWindow(GW_CHILD)) << "it holds nothing";
  CRect client;
  pane->GetClientRect(&client);
  int w = 0, h = 0;
  std::vector<DWORD> shot = panetest::CaptureWindow(pane->m_hWnd, &w, &h);
  ASSERT_GT(w, 20);
  EXPECT_EQ(RGB(255, 255, 255), panetest::PixelAt(shot, w, w / 2, h / 2));
  panetest::SaveShot(frame->m_hWnd, "chat_fallback");
  frame->DestroyWindow();
}

}  // namespace

namespace {

// The pane as a player sees it: the platform's emoticons (drawn at build time, in
// DORQ_SHARE_FACES) in a lobby folder, a history of event lines, own lines and
// faces, and the picker open over it.
TEST(ChatPicture, ThePaneWithItsLinesAndThePicker) {
  const char* share = getenv("DORQ_SHARE_FACES");
  if (share == nullptr) GTEST_SKIP() << "no emoticons";
  AfxOleInit();
  ASSERT_TRUE(InitRichEdit2());
  panetest::CTempFolder lobby("dorqlook");
  std::string faces = lobby.MakeFolder("Share\\Image\\face");
  std::string from = std::string("Z:") + share;
  for (char& c : from)
    if (c == '/') c = '\\';
  WIN32_FIND_DATAA found;
  HANDLE h = ::FindFirstFileA((from + "\\*.bmp").c_str(), &found);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  std::vector<std::string> copied;
  do {
    std::string target = faces + found.cFileName;
    if (::CopyFileA((from + "\\" + found.cFileName).c_str(), target.c_str(), FALSE)) copied.push_back(target);
  } while (::FindNextFileA(h, &found));
  ::FindClose(h);
  std::string saved = g_lobbyFolder;
  g_lobbyFolder = lobby.Path();
  ResetLaunchParams(&theApp.Launch);
  theApp.Launch.ChairNo = 0;
  memset(theApp.Players, 0, sizeof theApp.Players);
  theApp.Players[0] = Person(21, 0, "zhang", "张三");
  theApp.Players[1] = Person(22, 1, "wang", "");
  memset(&theApp.Room, 0, sizeof theApp.Room);
  strcpy(theApp.Room.RoomName, "新手房");
  strcpy(theApp.Room.TableName, "第3桌");

  CFrameWnd* frame = MakeFrame(RUNTIME_CLASS(CTestChatView), CRect(kOffScreen, 80, kOffScreen + 320, 560), "chat");
  ASSERT_NE(nullptr, frame);
  CTestChatView* view = DYNAMIC_DOWNCAST(CTestChatView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(nullptr, view);
  CRecordingConnection connection;
  view->SetConnection(&connection);
  view->SendMessage(WM_GAME_ENTERED);
  view->ShowLookOnJoined(Person(31, 0, "li", "小李", true));
  EnterGameRequest ready;
  memset(&ready, 0, sizeof ready);
  ready.Chair = 1;
  view->ShowPlayerStarted(ready);
  view->ShowCallPlayer(1, 0);
  view->GetInput().SetWindowText("大家好");
  view->SendChatText();
  view->now += 3000;
  view->SendFace(3);
  view->ShowLookPermission(21, 31, 1);
  Click(*view, view->GetFaceButton());
  EXPECT_GT(view->GetPicker().GetFaceCount(), 10);
  view->GetPicker().ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(2u, connection.Of(GM_CHAT).size());
  EXPECT_FALSE(panetest::SaveShot(frame->m_hWnd, "chat_pane", view->GetPicker().m_hWnd).empty());
  frame->DestroyWindow();
  PumpFor(50);
  for (const std::string& f : copied) ::DeleteFileA(f.c_str());
  g_lobbyFolder = saved;
}

}  // namespace
