// The notice thread: showing, changing and hiding the notice on time, and the
// relay of server messages to the frame, freeing what cannot be delivered.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "AppWinTestSupport.h"
#include "client/AppMessages.h"
#include "client/CommThread.h"
#include "client/DialogIds.h"
#include "net/NetMessageRelay.h"
#include "client/NoticeDlg.h"
#include "net/MsgConnection.h"
#include "net/NetMessage.h"

namespace {

// The tests share one notice thread, started once for the suite. They call the application from
// the test thread while the window lives on the other one, so the effect of a call is awaited with
// WaitUntil and not checked at once.
class NoticeThreadTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(theApp.StartCommThread()); }
  static void TearDownTestSuite() { theApp.StopCommThread(); }

  void SetUp() override {
    notice = theApp.GetNoticeWindow();
    ASSERT_NE((HWND)NULL, notice);
    // Brings the shared window back to empty and hidden, whatever the test before left. The wait
    // matters: a show or hide still under way would mix with the next test's.
    theApp.ShowNotice("", FALSE);
    ASSERT_TRUE(WaitUntil([this] { return !::IsWindowVisible(notice); }));
  }

  CString Text() const { return WindowText(::GetDlgItem(notice, IDC_NOTICE_TEXT)); }
  bool Visible() const { return ::IsWindowVisible(notice) != FALSE; }
  // Asks for both, since the text of a hidden window can match as well.
  bool ShowsText(const char* text) const { return Visible() && Text() == text; }
  // What the hide timer does when it fires.
  void FireHideTimer() { ::SendMessage(notice, WM_TIMER, CNoticeDlg::kHideTimer, 0); }

  HWND notice = NULL;
};

TEST_F(NoticeThreadTest, TheNoticeWindowIsTheTemplatesWithItsBar) {
  EXPECT_NE((HWND)NULL, ::GetDlgItem(notice, IDC_NOTICE_BAR));
  EXPECT_FALSE(::IsWindowEnabled(notice)) << "it never takes input";
  EXPECT_TRUE(::GetWindowLong(notice, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(::GetWindowLong(notice, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  // The window belongs to another thread, so the notice does not depend on the messages of the
  // thread that asks for it.
  EXPECT_NE(::GetCurrentThreadId(), ::GetWindowThreadProcessId(notice, NULL));
}

TEST_F(NoticeThreadTest, ShownForSomeSecondsItHidesByItself) {
  theApp.ShowNoticeFor("one second", 1);
  ASSERT_TRUE(WaitUntil([this] { return ShowsText("one second"); }));
  // One second is the time asked for; the rest of the 4 seconds is slack for a loaded machine.
  EXPECT_TRUE(WaitUntil([this] { return !Visible(); }, 4000));
}

TEST_F(NoticeThreadTest, TheHideTimerHidesIt) {
  theApp.ShowNoticeFor("three seconds", 3);
  ASSERT_TRUE(WaitUntil([this] { return ShowsText("three seconds"); }));
  // The timer message is sent and not posted, so it has been handled when the call returns. The
  // next line can check at once, without waiting out the three seconds.
  FireHideTimer();
  EXPECT_FALSE(Visible());
}

TEST_F(NoticeThreadTest, AShowWithoutSecondsDuringARunningCountIsHiddenWhenItEnds) {
  // Thirty seconds, so that the real timer cannot fire during the test and the one sent by hand is
  // the one that counts.
  theApp.ShowNoticeFor("first", 30);
  ASSERT_TRUE(WaitUntil([this] { return ShowsText("first"); }));
  // A show without seconds changes the text but leaves the running count alone, so the second text
  // goes when the first one's time is up.
  theApp.ShowNotice("second", TRUE);
  ASSERT_TRUE(WaitUntil([this] { return ShowsText("second"); }));
  FireHideTimer();
  EXPECT_FALSE(Visible());

  // With no count running the same show stays up.
  theApp.ShowNotice("stays", TRUE);
  ASSERT_TRUE(WaitUntil([this] { return ShowsText("stays"); }));
  // The same message as above, now without a count: the first firing ended it. The window must
  // ignore the timer and stay up.
  FireHideTimer();
  EXPECT_TRUE(Visible());
  theApp.ShowNotice(NULL, FALSE);
  EXPECT_TRUE(WaitUntil([this] { return !Visible(); }));
}

TEST_F(NoticeThreadTest, ChangingTheTextKeepsVisibilityAndShowsAtMost259Bytes) {
  theApp.ShowNotice("before", TRUE);
  ASSERT_TRUE(WaitUntil([this] { return ShowsText("before"); }));
  // 300 bytes against a limit of 259: the text is cut to the first 259 and still shown.
  std::string text(300, 'n');
  theApp.SetNoticeText(text.c_str());
  EXPECT_TRUE(WaitUntil([this] { return ShowsText(std::string(259, 'n').c_str()); }));

  theApp.ShowNotice("", FALSE);
  ASSERT_TRUE(WaitUntil([this] { return !Visible(); }));
  theApp.SetNoticeText("while hidden");
  // Reads the text alone, because ShowsText would also ask for a visible window and here it has to
  // stay hidden.
  EXPECT_TRUE(WaitUntil([this] { return Text() == "while hidden"; }));
  EXPECT_FALSE(Visible());
}

TEST_F(NoticeThreadTest, NoticeTextsThatTheApplicationDidNotPostAreIgnored) {
  theApp.ShowNotice("ours", TRUE);
  ASSERT_TRUE(WaitUntil([this] { return ShowsText("ours"); }));
  theApp.ShowNotice("", FALSE);
  ASSERT_TRUE(WaitUntil([this] { return !Visible(); }));
  // Another process's posts: a made-up address and real text of nobody's.
  ClearDeleteWatch();
  char* stranger = new char[32];
  strcpy(stranger, "not ours");
  WatchDelete(stranger);
  const DWORD thread = theApp.GetCommThreadId();
  for (UINT message : {(UINT)WM_NOTICE_SHOW, (UINT)WM_NOTICE_TEXT}) {
    ASSERT_TRUE(::PostThreadMessage(thread, message, (WPARAM)0x12345678, 3));
    ASSERT_TRUE(::PostThreadMessage(thread, message, (WPARAM)stranger, 3));
  }
  // Behind them, in the same queue, the application's own text still shows.
  theApp.SetNoticeText("still ours");
  ASSERT_TRUE(WaitUntil([this] { return Text() == "still ours"; }));
  EXPECT_FALSE(Visible()) << "no foreign show";
  EXPECT_FALSE(WasFreed(stranger));
  ClearDeleteWatch();
  delete[] stranger;
}

// A stand-in for the main frame: takes relayed messages and frees them.
class CRelayFrame : public CWnd {
public:
  // Kept as numbers for comparing only; the records behind them have been freed by the time a test
  // looks.
  WPARAM gotHeader = 0;
  LPARAM gotMessage = 0;
  int received = 0;

protected:
  afx_msg LRESULT OnNetMessage(WPARAM wParam, LPARAM lParam) {
    gotHeader = wParam;
    gotMessage = lParam;
    ++received;
    // Whoever handles the message owns its records and frees them. Without this each delivered
    // message would leak.
    FreeNetMessageRecords(wParam, lParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRelayFrame, CWnd)
  ON_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
END_MESSAGE_MAP()

struct PushedMessage {
  // One message is three separate allocations, and each has to be freed by whoever ends up with
  // it. The addresses are kept here so that a test can ask about them later.
  DeliveryHeader* header;
  NetMessage* message;
  BYTE* data;
};

// A pair as a connection posts it: listed. unlisted: a pair of nobody's.
PushedMessage NewPushedMessage(int32_t id, bool listed = true) {
  PushedMessage m;
  m.header = new DeliveryHeader();
  m.message = new NetMessage();
  m.message->header[1] = id;
  m.message->length = 4;
  m.message->data = m.data = new BYTE[4]{1, 2, 3, 4};
  if (listed) ListNetMessageRecords(m.header, m.message);
  return m;
}

void FreeUnlisted(const PushedMessage& m) {
  delete[] m.data;
  delete m.message;
  delete m.header;
}

// Has to be called before the message is handed over: another thread may free it at once, and a
// delete that was not watched cannot be seen afterwards.
void Watch(const PushedMessage& m) {
  WatchDelete(m.header);
  WatchDelete(m.message);
  WatchDelete(m.data);
}

bool AllFreed(const PushedMessage& m) { return WasFreed(m.header) && WasFreed(m.message) && WasFreed(m.data); }

// Follows a message through the three states of the target: set, being cleared with a message
// still queued, and gone. In the first the frame frees the records, in the second the clearing
// does, in the third the notice thread.
TEST_F(NoticeThreadTest, ServerMessagesReachTheFrameUnchangedAndAreFreedOnceItIsGone) {
  // Drops addresses watched earlier, which new allocations could get again.
  ClearDeleteWatch();
  CRelayFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  SetNetMessageTarget(frame.m_hWnd);

  PushedMessage first = NewPushedMessage(101002);
  // Goes to the thread and not to a window; the notice thread passes it on to the target set
  // above.
  ASSERT_TRUE(::PostThreadMessage(theApp.GetCommThreadId(), WM_NET_MESSAGE, (WPARAM)first.header,
                                  (LPARAM)first.message));
  ASSERT_TRUE(WaitUntil([&] { return frame.received == 1; }));
  EXPECT_EQ((WPARAM)first.header, frame.gotHeader);
  EXPECT_EQ((LPARAM)first.message, frame.gotMessage);

  // Relayed but not yet handled when the frame goes: freed as the target is cleared.
  PushedMessage queued = NewPushedMessage(101003);
  Watch(queued);
  // Posted straight to the frame from its own thread, with no messages dispatched afterwards, so
  // it is certain to be still in the queue when the target is cleared.
  ASSERT_TRUE(frame.PostMessage(WM_NET_MESSAGE, (WPARAM)queued.header, (LPARAM)queued.message));
  // Must come before DestroyWindow: Windows discards the messages queued for a destroyed window,
  // and the records they point to would be lost.
  ClearNetMessageTarget(frame.m_hWnd);
  EXPECT_TRUE(AllFreed(queued));
  frame.DestroyWindow();

  // After the frame: the notice thread frees what it cannot deliver.
  PushedMessage late = NewPushedMessage(101004);
  Watch(late);
  ASSERT_TRUE(::PostThreadMessage(theApp.GetCommThreadId(), WM_NET_MESSAGE, (WPARAM)late.header,
                                  (LPARAM)late.message));
  // Awaited, since the notice thread does the freeing; the clearing above frees on the calling
  // thread and could be checked at once.
  EXPECT_TRUE(WaitUntil([&] { return AllFreed(late); }));
  // Still 1: neither the queued nor the late message came to the handler, so nothing was freed
  // twice.
  EXPECT_EQ(1, frame.received);
  EXPECT_EQ((HWND)NULL, GetNetMessageTarget());
  ClearDeleteWatch();
}

TEST_F(NoticeThreadTest, ServerMessagesThatNoConnectionPostedAreNeitherRelayedNorFreed) {
  ClearDeleteWatch();
  CRelayFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  SetNetMessageTarget(frame.m_hWnd);
  // Another process's post names records of nobody: a made-up address, and real
  // memory that no connection handed out. A listed header with another message is
  // no pair either.
  PushedMessage stranger = NewPushedMessage(101002, false);
  PushedMessage real = NewPushedMessage(101003);
  Watch(stranger);
  Watch(real);
  const struct {
    const char* what;
    WPARAM header;
    LPARAM message;
  } posts[] = {
      {"made-up addresses", (WPARAM)0x12345678, (LPARAM)0x0BADF00D},
      {"records no connection posted", (WPARAM)stranger.header, (LPARAM)stranger.message},
      {"a listed header with another message", (WPARAM)real.header, (LPARAM)stranger.message},
  };
  for (const auto& p : posts)
    ASSERT_TRUE(::PostThreadMessage(theApp.GetCommThreadId(), WM_NET_MESSAGE, p.header, p.message)) << p.what;
  // The real pair behind them still arrives, once.
  ASSERT_TRUE(::PostThreadMessage(theApp.GetCommThreadId(), WM_NET_MESSAGE, (WPARAM)real.header,
                                  (LPARAM)real.message));
  ASSERT_TRUE(WaitUntil([&] { return frame.received == 1; }));
  EXPECT_EQ((WPARAM)real.header, frame.gotHeader);
  EXPECT_TRUE(AllFreed(real));
  ClearNetMessageTarget(frame.m_hWnd);
  frame.DestroyWindow();
  EXPECT_FALSE(WasFreed(stranger.header) || WasFreed(stranger.message) || WasFreed(stranger.data));
  EXPECT_EQ(1, frame.received);
  ClearDeleteWatch();
  FreeUnlisted(stranger);
}

TEST(NoticeThreadLife, StoppingTwiceIsHarmlessAndHelpersWithoutAThreadPostNothing) {
  CGameApp& app = theApp;
  ASSERT_TRUE(app.StartCommThread());
  app.StopCommThread();
  EXPECT_FALSE(app.HasCommThread());
  EXPECT_EQ((HWND)NULL, app.GetNoticeWindow());
  app.StopCommThread();
  // With no thread to take them these calls have nothing to reach; the test is that they return
  // and that a new thread can start afterwards.
  app.ShowNotice("nobody", TRUE);
  app.ShowNoticeFor("nobody", 3);
  app.SetNoticeText("nobody");
  ASSERT_TRUE(app.StartCommThread()) << "a new thread after the old one ended";
  EXPECT_NE((HWND)NULL, app.GetNoticeWindow());
  app.StopCommThread();
}


// A notice thread that takes its time to end: its quit waits before it ends as
// the real one does. It notes where and when its object is deleted.
class CSlowCommThread : public CCommThread {
  // Lets StartCommThread create this class from its RUNTIME_CLASS, as the last test but one needs.
  DECLARE_DYNCREATE(CSlowCommThread)

public:
  ~CSlowCommThread() override {
    ++s_deleted;
    s_deletedOn = ::GetCurrentThreadId();
    // A wait of 0 only asks whether the thread has ended. It is asked here because a derived
    // destructor runs before those of its bases, while the members of the base are still there.
    s_endedBeforeDelete = ::WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
  }
  // Atomic, because the test thread sets it and the notice thread reads it; the three below may be
  // written by whichever thread deletes the object.
  static std::atomic<DWORD> s_quitDelayMs;
  static std::atomic<int> s_deleted;
  static std::atomic<DWORD> s_deletedOn;
  static std::atomic<bool> s_endedBeforeDelete;

protected:
  afx_msg void OnSlowQuit(WPARAM wParam, LPARAM lParam) {
    ::Sleep(s_quitDelayMs);
    // The base handler does the real ending, so after the delay this thread goes the same way as
    // the ordinary one.
    OnQuit(wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

std::atomic<DWORD> CSlowCommThread::s_quitDelayMs(0);
std::atomic<int> CSlowCommThread::s_deleted(0);
std::atomic<DWORD> CSlowCommThread::s_deletedOn(0);
std::atomic<bool> CSlowCommThread::s_endedBeforeDelete(false);

IMPLEMENT_DYNCREATE(CSlowCommThread, CCommThread)

BEGIN_MESSAGE_MAP(CSlowCommThread, CCommThread)
  ON_THREAD_MESSAGE(WM_COMM_QUIT, OnSlowQuit)
END_MESSAGE_MAP()

TEST(NoticeThreadLife, TheApplicationAloneDeletesTheThreadAndOnlyOnceItHasEnded) {
  // The two delays lie on either side of the time StopCommThread is willing to wait: 300 ms ends
  // in time, 4000 ms does not. A change of that wait must keep it between them.
  const struct {
    const char* what;
    DWORD quitDelayMs;
    int deleted;  // times the object was deleted
  } cases[] = {
      {"a thread that ends within the wait", 300, 1},
      {"a thread stopped by force is never deleted", 4000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The class's statics outlive each round, so they are set back before the thread starts; the
    // second round expects 0 deletions and would else see the first one's 1.
    CSlowCommThread::s_quitDelayMs = c.quitDelayMs;
    CSlowCommThread::s_deleted = 0;
    CSlowCommThread::s_deletedOn = 0;
    CSlowCommThread::s_endedBeforeDelete = false;
    ASSERT_TRUE(theApp.StartCommThread(RUNTIME_CLASS(CSlowCommThread)));
    // Taken before the stop, as the application has no thread to ask afterwards.
    DWORD threadId = theApp.GetCommThreadId();
    theApp.StopCommThread();
    EXPECT_FALSE(theApp.HasCommThread());
    // The object of a thread stopped by force is left undeleted on purpose, so the expected count
    // is 0 and not 1.
    EXPECT_EQ(c.deleted, CSlowCommThread::s_deleted.load());
    if (c.deleted == 1) {
      EXPECT_EQ(::GetCurrentThreadId(), CSlowCommThread::s_deletedOn.load()) << "deleted by the application";
      EXPECT_TRUE(CSlowCommThread::s_endedBeforeDelete) << "only after its thread had ended";
    } else {
      // The terminated thread is gone and never comes back to its object.
      HANDLE h = ::OpenThread(SYNCHRONIZE, FALSE, threadId);
      // An id that can no longer be opened means that the thread is already gone, which is just as
      // good.
      if (h != NULL) {
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(h, 5000));
        ::CloseHandle(h);
      }
      // Asked again now that the thread has ended, in case its last steps had deleted the object
      // after the first check.
      EXPECT_EQ(0, CSlowCommThread::s_deleted.load());
    }
  }
  // The ordinary thread still starts and stops after a forced stop.
  ASSERT_TRUE(theApp.StartCommThread());
  EXPECT_NE((HWND)NULL, theApp.GetNoticeWindow());
  theApp.StopCommThread();
}

// The lobby's sign answers reach the function the lobby link installs, with
// their bytes, whichever thread sends them.
std::atomic<int> g_signAnswers(0);
// Written on the thread that handles the message, but needs no lock: the test uses SendMessage,
// which returns only after the handler has finished.
std::string g_signBytes;
// The bytes are taken by size and not as text, so the terminator that the test sends is kept and
// compared too.
void TakeSignAnswer(const void* data, DWORD size) {
  g_signBytes.assign(static_cast<const char*>(data), size);
  ++g_signAnswers;
}

TEST(NoticeThreadLife, SignAnswersReachTheInstalledFunction) {
  ASSERT_TRUE(theApp.StartCommThread());
  CNoticeDlg::SetSignAnswerHandler(TakeSignAnswer);
  const char answer[] = "sign answer";
  // The type goes in the first member, then the size in bytes, 12 here with the terminator, then
  // the address of the data.
  COPYDATASTRUCT cds = {CNoticeDlg::kSignAnswerType, sizeof answer, const_cast<char*>(answer)};
  ::SendMessage(theApp.GetNoticeWindow(), WM_COPYDATA, 0, (LPARAM)&cds);
  // The same bytes under another type. They must be passed over, or any program's copy-data
  // message would count as an answer.
  COPYDATASTRUCT other = {7, sizeof answer, const_cast<char*>(answer)};
  ::SendMessage(theApp.GetNoticeWindow(), WM_COPYDATA, 0, (LPARAM)&other);
  EXPECT_EQ(1, g_signAnswers.load()) << "only type 14 is a sign answer";
  EXPECT_EQ(std::string(answer, sizeof answer), g_signBytes);
  // Takes the handler out again, so a later message does not call into this test. The same answer
  // sent once more leaves the count at 1.
  CNoticeDlg::SetSignAnswerHandler(nullptr);
  ::SendMessage(theApp.GetNoticeWindow(), WM_COPYDATA, 0, (LPARAM)&cds);
  EXPECT_EQ(1, g_signAnswers.load());
  theApp.StopCommThread();
}

}  // namespace
