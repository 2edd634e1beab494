// The game-frame library under Wine, through the sample game built on it: the
// countdown boxes, the notice thread's busy-bar dialog, and the frame window with
// the game server of the peers, a recording lobby window, a local web server for
// notice files, the skin library's recorded calls and a recording browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameFrameTestSupport.h"
#include "frame/CountdownMsgWnd.h"
#include "frame/FrameMessages.h"
#include "frame/FrameRules.h"
#include "frame/FrameSignRequests.h"
#include "frame/GameCommThread.h"
#include "net/NetMessageRelay.h"
#include "net/NetMessageRelay.h"
#include "net/MsgConnection.h"
#include "tests/support/PeerControl.h"
#include "tests/support/WindowRefusal.h"

namespace {

const DWORD kWait = 15000;

// Ticks are sent by the tests; the real timer never runs out.
class CountdownTicksByHand : public ::testing::Environment {
public:
  // Global environments are set up before the first test, so the boxes of these tests are created
  // with this period and count only when a test calls Tick.
  void SetUp() override { CCountdownDlgBase::SetTickPeriod(0x7FFFFFF0); }
};
::testing::Environment* const g_ticks = ::testing::AddGlobalTestEnvironment(new CountdownTicksByHand);


// The box is modal, so the helper must be waiting before it opens. The script has to end the box,
// or the call does not return. The seconds are passed by address and come back as what was left,
// which is how the tests see where the count stopped.
int RunBox(int seconds, int type, int* left, std::function<void(HWND)> script, int okOnly = 0) {
  CDialogAction action(script);
  int code = theApp.ShowCountdownBox("测试", "好", "不", &seconds, type, 0, 0, okOnly, 0);
  action.Join();
  EXPECT_TRUE(action.Found());
  *left = seconds;
  return code;
}

TEST(CountdownBox, FiveSecondsCountDownAndEndByType) {
  const struct {
    // When the count runs out, types 0, 16 and 48 answer OK, while 33 and 65 answer Cancel.
    int type, code;
  } cases[] = {{0, IDOK}, {16, IDOK}, {48, IDOK}, {33, IDCANCEL}, {65, IDCANCEL}};
  for (const auto& c : cases) {
    std::string shown;
    int left = -1;
    // The text is read once before the first tick and after each of four more, giving 5, 4, 3, 2,
    // 1. The fifth tick ends the box, so there is no field left to read after it. The script
    // writes shown on the helper thread; RunBox joins that thread before the string is compared.
    int code = RunBox(5, c.type, &left, [&](HWND box) {
      shown += (LPCTSTR)ItemText(box, 1011);
      for (int i = 0; i < 4; ++i) {
        Tick(box);
        shown += (LPCTSTR)ItemText(box, 1011);
      }
      Tick(box);
    });
    EXPECT_EQ(c.code, code) << c.type;
    EXPECT_EQ(0, left) << c.type;
    EXPECT_EQ("54321", shown) << c.type;
  }
}

TEST(CountdownBox, ZeroAndNegativeSecondsEndAtTheFirstTick) {
  for (int seconds : {0, -1}) {
    int left = 99;
    // The first tick must end the box and bring the count back as 0, also from -1; counting on
    // below zero would leave it open for good.
    int code = RunBox(seconds, 33, &left, [](HWND box) { Tick(box); });
    EXPECT_EQ(IDCANCEL, code) << seconds;
    EXPECT_EQ(0, left) << seconds;
  }
}

TEST(CountdownBox, OkAfterTwoTicksAndEnterOrSpaceOnCancel) {
  int left = 0;
  // Two ticks take 5 down to 3, and the click then stops the count, so 3 is what the caller gets
  // back.
  EXPECT_EQ(IDOK, RunBox(5, 33, &left, [](HWND box) {
              Tick(box);
              Tick(box);
              Click(box, IDOK);
            }));
  EXPECT_EQ(3, left);
  for (WPARAM key : {(WPARAM)VK_RETURN, (WPARAM)VK_SPACE}) {
    // The key goes to the Cancel button, yet the answer is OK: Enter and Space are taken as
    // agreement whichever button has the focus.
    EXPECT_EQ(IDOK, RunBox(5, 33, &left, [key](HWND box) {
                HWND cancel = ::GetDlgItem(box, IDCANCEL);
                ::PostMessageA(cancel, WM_KEYDOWN, key, 0);
              }))
        << key;
  }
}

TEST(CountdownBox, IconsAndClosingByType) {
  const struct {
    int type;
    bool icon, closeDisabled;
  } cases[] = {{0, true, true},   {16, true, true}, {48, true, true},
               {65, true, false}, {33, true, false}, {7, false, false}};
  for (const auto& c : cases) {
    bool icon = false, cancelEnabled = false, closeGreyed = false;
    int left = 0;
    // The states are read inside the script because the window is gone once the box returns.
    RunBox(5, c.type, &left, [&](HWND box) {
      icon = ::SendDlgItemMessageA(box, 1012, STM_GETICON, 0, 0) != 0;
      cancelEnabled = ::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)) != 0;
      HMENU menu = ::GetSystemMenu(box, FALSE);
      // Closing is blocked in two places at once, the greyed close entry of the system menu and
      // the disabled Cancel button, and both are checked against the same flag below.
      closeGreyed = menu != NULL && (::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
      Click(box, IDOK);
    });
    EXPECT_EQ(c.icon, icon) << c.type;
    EXPECT_EQ(!c.closeDisabled, cancelEnabled) << c.type;
    EXPECT_EQ(c.closeDisabled, closeGreyed) << c.type;
  }
}

TEST(CountdownBox, OkOnlyHidesCancelButKeepsItEnabled) {
  bool visible = true, enabled = false;
  int left = 0;
  // The last argument asks for OK only. One second is enough, since the single tick then ends the
  // box, and type 65 ends with Cancel although that button cannot be seen.
  int code = RunBox(1, 65, &left,
                    [&](HWND box) {
                      visible = ::IsWindowVisible(::GetDlgItem(box, IDCANCEL)) != 0;
                      enabled = ::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)) != 0;
                      Tick(box);
                    },
                    1);
  EXPECT_FALSE(visible);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(IDCANCEL, code) << "the count still ends with Cancel";
}

TEST(CountdownBox, ATwoLineTextMakesTheBoxTaller) {
  int heights[2] = {0, 0}, okTops[2] = {0, 0};
  const char* texts[2] = {"一行", "第一行\r\n第二行\r\n第三行"};
  for (int i = 0; i < 2; ++i) {
    CDialogAction action([&, i](HWND box) {
      RECT r, ok;
      ::GetWindowRect(box, &r);
      ::GetWindowRect(::GetDlgItem(box, IDOK), &ok);
      heights[i] = r.bottom - r.top;
      // Measured from the top of the box and not of the screen, since a box of another height may
      // also be placed elsewhere.
      okTops[i] = ok.top - r.top;
      Click(box, IDOK);
    });
    int seconds = 5;
    theApp.ShowCountdownBox(texts[i], "", "", &seconds, 33, 0, 0, 0, 0);
    action.Join();
  }
  EXPECT_GT(heights[1], heights[0]);
  EXPECT_EQ(heights[1] - heights[0], okTops[1] - okTops[0]) << "the buttons move down as far as the box grows";
}

// A main window that counts the WM_CLOSE it gets.
class CCloseCounter : public CWnd {
public:
  int closes = 0;
  std::vector<int> relayed;  // ids of the server messages that reached it
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
  }

protected:
  // The base handler is not called, because the default answer to WM_CLOSE destroys the window and
  // a second close could then not be counted.
  afx_msg void OnClose() { ++closes; }
  afx_msg LRESULT OnNetMessage(WPARAM wParam, LPARAM lParam) {
    // The id is read first, since the next call frees both records. Whoever receives this message
    // owns them.
    relayed.push_back(reinterpret_cast<NetMessage*>(lParam)->header[1]);
    FreeNetMessageRecords(wParam, lParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCloseCounter, CWnd)
  ON_WM_CLOSE()
  ON_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
END_MESSAGE_MAP()

TEST(CountdownWindow, EveryEndingClosesTheMainWindowOnce) {
  CCloseCounter main;
  ASSERT_TRUE(main.Make());
  // The countdown window closes the application's main window, so the counter takes that place for
  // the test. The old pointer is put back at the end because the counter lives on this stack
  // frame.
  CWnd* previous = theApp.m_pMainWnd;
  theApp.m_pMainWnd = &main;
  const char* endings[] = {"ok", "cancel", "enter", "space", "count"};
  for (const char* ending : endings) {
    main.closes = 0;
    // This box is not modal: the call returns with the window open, so the test thread can find it
    // and act on it without a helper.
    theApp.ShowCountdownWnd("完了", "确定", "取消", 3, 65, 0, 0, 0, 0);
    HWND box = FindThreadDialog(::GetCurrentThreadId());
    ASSERT_NE((HWND)NULL, box) << ending;
    // Enter goes to Cancel and Space to OK, which covers both buttons with keys. For "count" the
    // three ticks use up the three seconds.
    std::string e = ending;
    if (e == "ok") Click(box, IDOK);
    if (e == "cancel") Click(box, IDCANCEL);
    if (e == "enter") ::PostMessageA(::GetDlgItem(box, IDCANCEL), WM_KEYDOWN, VK_RETURN, 0);
    if (e == "space") ::PostMessageA(::GetDlgItem(box, IDOK), WM_KEYDOWN, VK_SPACE, 0);
    if (e == "count")
      for (int i = 0; i < 3; ++i) Tick(box);
    // Waits until no countdown object is alive, not only until the window is hidden, so the next
    // round cannot find the old box.
    EXPECT_TRUE(PumpUntil([&] { return CCountdownMsgWnd::GetLiveCount() == 0; }, kWait)) << ending;
    // A second ending that arrives late finds nothing to end.
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Gives a wrongly repeated WM_CLOSE time to arrive before the count is compared.
    PumpFor(100);
    EXPECT_EQ(1, main.closes) << ending;
  }
  theApp.m_pMainWnd = previous;
  main.DestroyWindow();
}

TEST(CountdownWindow, ZeroSecondsLastTenSeconds) {
  CCloseCounter main;
  ASSERT_TRUE(main.Make());
  CWnd* previous = theApp.m_pMainWnd;
  theApp.m_pMainWnd = &main;
  theApp.ShowCountdownWnd("完了", "确定", "取消", 0, 65, 0, 0, 0, 0);
  HWND box = FindThreadDialog(::GetCurrentThreadId());
  ASSERT_NE((HWND)NULL, box);
  EXPECT_STREQ("10", ItemText(box, 1011));
  // Zero seconds became 10, so nine ticks leave 1 and the window is still alive; the tenth ends
  // it.
  for (int i = 0; i < 9; ++i) Tick(box);
  EXPECT_STREQ("1", ItemText(box, 1011));
  EXPECT_EQ(1, CCountdownMsgWnd::GetLiveCount());
  Tick(box);
  EXPECT_TRUE(PumpUntil([&] { return CCountdownMsgWnd::GetLiveCount() == 0 && main.closes == 1; }, kWait));
  theApp.m_pMainWnd = previous;
  main.DestroyWindow();
}

// A template whose buttons the system cannot make: the window is made and destroyed
// again inside its creation, which deletes the object on the way; nothing deletes
// it a second time.
TEST(CountdownWindow, AWindowThatCannotBeMadeIsDeletedOnce) {
  CCloseCounter main;
  ASSERT_TRUE(main.Make());
  CWnd* previous = theApp.m_pMainWnd;
  theApp.m_pMainWnd = &main;
  {
    CWindowRefusal refuse("Button");
    ASSERT_TRUE(refuse.Active());
    theApp.ShowCountdownWnd("完了", "确定", "取消", 3, 65, 0, 0, 0, 0);
  }
  EXPECT_EQ((HWND)NULL, FindThreadDialog(::GetCurrentThreadId()));
  EXPECT_EQ(0, CCountdownMsgWnd::GetLiveCount());
  // And a later one shows and ends as ever.
  theApp.ShowCountdownWnd("完了", "确定", "取消", 3, 65, 0, 0, 0, 0);
  HWND box = FindThreadDialog(::GetCurrentThreadId());
  ASSERT_NE((HWND)NULL, box);
  EXPECT_EQ(1, CCountdownMsgWnd::GetLiveCount());
  Click(box, IDOK);
  EXPECT_TRUE(PumpUntil([&] { return CCountdownMsgWnd::GetLiveCount() == 0; }, kWait));
  PumpFor(100);
  theApp.m_pMainWnd = previous;
  main.DestroyWindow();
}

// ---- the notice thread ----

class NoticeThread : public ::testing::Test {
protected:
  // Each test starts and stops its own thread, so a hide timer, a skin or a visible text does not
  // carry over to the next one.
  void SetUp() override { ASSERT_TRUE(theApp.StartNoticeThread()); }
  void TearDown() override {
    theApp.StopNoticeThread();
    // Stopping has to wait until the thread is gone and its running pointer is cleared, since the
    // next SetUp starts a new one.
    EXPECT_EQ(nullptr, CGameCommThread::GetRunning());
  }
  // The window belongs to the notice thread. Call this only between SetUp and TearDown, as the
  // running pointer is not checked for null.
  HWND Dialog() { return CGameCommThread::GetRunning()->GetDialogWindow(); }
};

TEST_F(NoticeThread, TheBusyBarNoticeShowsAndHides) {
  HWND dialog = Dialog();
  ASSERT_NE((HWND)NULL, dialog);
  theApp.ShowNotice("正在连接", 1);
  // The request crosses to another thread and takes effect some time after ShowNotice returns, so
  // the tests wait for the state with a limit instead of reading it at once.
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(dialog) && ItemText(dialog, 1009) == "正在连接"; }, kWait));
  theApp.ShowNotice(nullptr, 0);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(dialog); }, kWait));
  // A timed text hides when its timer runs out; a later untimed text keeps that timer.
  theApp.ShowNoticeFor("三秒", 3);
  // Waiting for the timer proves that the timed text has been handled before the untimed one is
  // sent.
  EXPECT_TRUE(PumpUntil([&] { return CGameCommThread::GetRunning()->GetDialog().GetHideTimer() != 0; }, kWait));
  theApp.ShowNotice("不计时", 1);
  EXPECT_TRUE(PumpUntil([&] { return ItemText(dialog, 1009) == "不计时"; }, kWait));
  ::SendMessageA(dialog, WM_TIMER, CWaitBarDlg::kHideTimer, 0);
  // No waiting here: a sent message has been handled in the dialog's thread by the time the call
  // returns.
  EXPECT_FALSE(::IsWindowVisible(dialog));
  EXPECT_EQ(0u, CGameCommThread::GetRunning()->GetDialog().GetHideTimer());
  // Enter and Esc leave it open.
  theApp.ShowNotice("留着", 1);
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(dialog) != 0; }, kWait));
  ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindowVisible(dialog));
}

TEST_F(NoticeThread, ASkinGivesTheDialogItsBackgroundAndColours) {
  HWND dialog = Dialog();
  char module[MAX_PATH];
  ::GetModuleFileNameA(NULL, module, sizeof module);
  std::string folder(module);
  folder = folder.substr(0, folder.rfind('\\') + 1);
  std::string ini = folder + "skins\\jade\\skin.ini";
  // From this thread to the notice thread's dialog, as the frame's skin change does.
  EXPECT_TRUE(CWaitBarDlg::SendSkinPath(dialog, ini.c_str()));
  CWaitBarDlg& dlg = CGameCommThread::GetRunning()->GetDialog();
  EXPECT_STREQ(ini.c_str(), dlg.GetSkinIniPath());
  EXPECT_NE((HBITMAP)NULL, dlg.GetBackground());
  EXPECT_EQ(RGB(250, 200, 60), dlg.GetBar().GetBands().GetPeak());
  // Paths that SendSkinPath did not make (another process's message) are neither
  // read, written nor freed: the skin stays.
  char stranger[MAX_PATH];
  memset(stranger, 'Z', sizeof stranger);
  strcpy(stranger, (folder + "skins\\none\\skin.ini").c_str());
  ::SendMessageA(dialog, WM_FRAME_SKINPATH, (WPARAM)stranger, 0);
  ::SendMessageA(dialog, WM_FRAME_SKINPATH, (WPARAM)0x12345678, 0);
  EXPECT_EQ('Z', stranger[MAX_PATH - 1]);
  EXPECT_STREQ(ini.c_str(), dlg.GetSkinIniPath());
  EXPECT_NE((HBITMAP)NULL, dlg.GetBackground());
  // A missing skin leaves the default look.
  EXPECT_TRUE(CWaitBarDlg::SendSkinPath(dialog, (folder + "skins\\none\\skin.ini").c_str()));
  EXPECT_EQ((HBITMAP)NULL, dlg.GetBackground());
  EXPECT_EQ(kWaitBarPeakDefault, dlg.GetBar().GetBands().GetPeak());
  // No dialog: nothing is sent and the copy does not outlive the call.
  EXPECT_FALSE(CWaitBarDlg::SendSkinPath(NULL, ini.c_str()));
}

// The lobby's sign answer (type 14) to the busy-bar dialog: user id at 0, the
// text at 8, the token at 268.
std::vector<BYTE> SignAnswer(int32_t user, const char* text, int32_t token, size_t size = kFrameSignAnswerSize) {
  std::vector<BYTE> answer(size, 0);
  // A field is written only when the size has room for it. With 200 bytes the user and the text
  // are there, but the token at 268 is missing.
  if (size >= 4) memcpy(answer.data(), &user, 4);
  // The terminator is not copied; the zero filling behind the text supplies it.
  if (size >= 8 + strlen(text)) memcpy(answer.data() + 8, text, strlen(text));
  if (size >= 272) memcpy(answer.data() + 268, &token, 4);
  return answer;
}

TEST_F(NoticeThread, SignAnswersWakeOnlyTheRequestTheyName) {
  // SendToGame enciphers with this key, so the library needs the same one before the first answer
  // arrives.
  theApp.SetLobbyKey(kTestLobbyKey);
  HWND dialog = Dialog();
  CFakeLobby lobby;
  FrameSignRequest request;
  memset(&request, 0, sizeof request);
  request.Token = 77;
  request.UserId = 1001;
  // A manual-reset event stays signalled after a wait, hence the ResetEvent before each new
  // expectation.
  request.Event = ::CreateEventA(NULL, TRUE, FALSE, NULL);
  AddFrameSignRequest(&request);
  // Another token, and an answer too short to name one: nothing happens.
  lobby.SendToGame(dialog, FRAME_LOBBY_SIGN, SignAnswer(1001, "other", 78));
  lobby.SendToGame(dialog, FRAME_LOBBY_SIGN, SignAnswer(1001, "short", 77, 200));
  // A zero wait is enough, because SendToGame returns only after the dialog has dealt with the
  // answer.
  EXPECT_EQ((DWORD)WAIT_TIMEOUT, ::WaitForSingleObject(request.Event, 0));
  // Another user under the right token: woken without a text.
  lobby.SendToGame(dialog, FRAME_LOBBY_SIGN, SignAnswer(1002, "theirs", 77));
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(request.Event, 0));
  // The waiting request is released so that it does not sit out its time, but the text signed for
  // somebody else is not passed on.
  EXPECT_STREQ("", request.Answer);
  ::ResetEvent(request.Event);
  lobby.SendToGame(dialog, FRAME_LOBBY_SIGN, SignAnswer(1001, "sign77", 77));
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(request.Event, 0));
  EXPECT_STREQ("sign77", request.Answer);
  // The list holds a pointer to this local struct, so it must be taken out before the function
  // ends and before its event is closed.
  RemoveFrameSignRequest(&request);
  ::ResetEvent(request.Event);
  lobby.SendToGame(dialog, FRAME_LOBBY_SIGN, SignAnswer(1001, "late", 77));
  EXPECT_EQ((DWORD)WAIT_TIMEOUT, ::WaitForSingleObject(request.Event, 0)) << "a withdrawn request is not served";
  ::CloseHandle(request.Event);
}

TEST_F(NoticeThread, ServerMessagesWithoutAForwardWindowAreFreedAndThenRelayed) {
  // Nothing to forward to: the records are freed (the address sanitizer-free road
  // shows it by the relay reaching nobody).
  CGameCommThread::SetForwardWindow(NULL);
  DeliveryHeader* header = new DeliveryHeader();
  NetMessage* message = new NetMessage();
  memset(message, 0, sizeof *message);
  message->header[1] = 4242;
  ListNetMessageRecords(header, message);
  ASSERT_TRUE(::PostThreadMessageA(CGameCommThread::GetRunningId(), WM_NET_MESSAGE, (WPARAM)header, (LPARAM)message));
  CCloseCounter target;
  ASSERT_TRUE(target.Make());
  // The window is handed over through the thread's own queue, behind the first record,
  // so the thread meets that record with no window to forward to however late it runs.
  ASSERT_TRUE(::PostThreadMessageA(CGameCommThread::GetRunningId(), WM_FRAME_NOTICE_FORWARD, (WPARAM)target.m_hWnd, 0));
  header = new DeliveryHeader();
  message = new NetMessage();
  memset(message, 0, sizeof *message);
  message->header[1] = 4343;
  // Records that no connection posted (another process's post) are not relayed, nor
  // freed: they name nothing of ours.
  NetMessage stranger;
  memset(&stranger, 0, sizeof stranger);
  stranger.header[1] = 4444;
  ASSERT_TRUE(::PostThreadMessageA(CGameCommThread::GetRunningId(), WM_NET_MESSAGE, (WPARAM)0x12345678,
                                   (LPARAM)&stranger));
  ASSERT_TRUE(::PostThreadMessageA(CGameCommThread::GetRunningId(), WM_NET_MESSAGE, (WPARAM)header,
                                   (LPARAM)&stranger));
  ListNetMessageRecords(header, message);
  ASSERT_TRUE(::PostThreadMessageA(CGameCommThread::GetRunningId(), WM_NET_MESSAGE, (WPARAM)header, (LPARAM)message));
  ASSERT_TRUE(PumpUntil([&] { return !target.relayed.empty(); }, kWait));
  ASSERT_EQ(1u, target.relayed.size());
  EXPECT_EQ(4343, target.relayed[0]) << "only the second real one was relayed";
  // Cleared as the window goes: what is queued for it is freed.
  CGameCommThread::ClearForwardWindow(target.m_hWnd);
  EXPECT_EQ((HWND)NULL, CGameCommThread::GetForwardWindow());
  target.DestroyWindow();
}

}  // namespace
