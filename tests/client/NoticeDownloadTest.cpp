// Notice files from a local web server that a CTest fixture starts (its folder in
// DORQ_NOTICE_HTTP, a Linux path that Wine shows under Z:): accepted, refused,
// their local files deleted, and pending downloads let go at exit in bounded time.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "AppWinTestSupport.h"
#include "client/AppMessages.h"
#include "net/NoticeDownload.h"
#include "platform/afx/InternetSession.h"

namespace {

// The server's port, read from the file named by the folder with ".port" added. An unset variable
// or a file that cannot be read gives 0, which SetUp turns into a failure.
int FixturePort() {
  const char* dir = getenv("DORQ_NOTICE_HTTP");
  if (dir == nullptr) return 0;
  std::ifstream in(std::string("Z:") + dir + ".port");
  int port = 0;
  in >> port;
  return port;
}

// A stand-in for the main frame: keeps the records posted to it.
class CNoticeFrame : public CWnd {
public:
  // Addresses in the order of arrival. The frame does not own the records: they stay in the
  // application's list until TakeDownloadedNotice or a removal.
  CList<WPARAM, WPARAM> records;

protected:
  // Runs on the thread that created the window, which is the test's own, so the list needs no
  // lock. It also means that a test has to dispatch messages before it sees a record.
  afx_msg LRESULT OnDownloaded(WPARAM wParam, LPARAM) {
    records.AddTail(wParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoticeFrame, CWnd)
  ON_MESSAGE(WM_NOTICE_DOWNLOADED, OnDownloaded)
END_MESSAGE_MAP()

bool FileExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Gives each test its own frame and an application pointed at the local server. Tests choose the
// file to fetch by game id, through Download, and then take the posted record.
class NoticeDownloadTest : public ::testing::Test {
protected:
  void SetUp() override {
    int port = FixturePort();
    ASSERT_GT(port, 0) << "DORQ_NOTICE_HTTP does not name a running server";
    SetHost(port);
    theApp.Room.NoticeFileNo = 3;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  }
  void TearDown() override {
    // Before the window goes, so that no download is left that could still post to its handle.
    theApp.RemoveAllNoticeDownloads();
    frame.DestroyWindow();
  }

  void SetHost(int port) { sprintf(theApp.Room.NoticeHost, "127.0.0.1:%d", port); }

  // Downloads the notice of this game id; the record posted back.
  WPARAM Download(int gameId) {
    // The game id decides which notice the server is asked for, so tests pick their case by
    // number: 7 is a plain notice, 8 has its tag in capitals, 9 to 12 are no notices.
    theApp.Launch.GameId = gameId;
    // Waits for the count to rise above this, so records left by earlier downloads in the same
    // test are not mistaken for the new one. A result of 0 means not queued or nothing posted
    // within 20 seconds.
    int before = frame.records.GetCount();
    if (!theApp.QueueNoticeDownload(frame.m_hWnd)) return 0;
    if (!WaitUntil([&] { return frame.records.GetCount() > before; }, 20000)) return 0;
    return frame.records.GetTail();
  }

  CNoticeFrame frame;
};

TEST_F(NoticeDownloadTest, ANoticeIsReadWholeAndItsLocalFileDeleted) {
  WPARAM record = Download(7);
  ASSERT_NE(0u, record);
  EXPECT_EQ(1, theApp.GetPendingDownloadCount()) << "the record stays listed until the frame takes it";
  // Copied before the take, because the record leaves the application's list there and must not be
  // read afterwards.
  std::string local = reinterpret_cast<NoticeDownload*>(record)->LocalFile;
  EXPECT_TRUE(FileExists(local.c_str()));
  CString text;
  ASSERT_TRUE(theApp.TakeDownloadedNotice(record, &text));
  EXPECT_STREQ("<notify>first line\r\n<font color=red>second</font>\r\n", (LPCTSTR)text);
  EXPECT_FALSE(FileExists(local.c_str()));
  EXPECT_EQ(0, theApp.GetPendingDownloadCount());
  // The same message again finds no record and touches nothing.
  EXPECT_FALSE(theApp.TakeDownloadedNotice(record, &text));
}

// Each allocation of a download's worker failing in turn: the record still comes
// back (no notice), and the session and the file it had opened are closed.
TEST_F(NoticeDownloadTest, AFailedAllocationAnywhereStillReleasesTheSessionAndTheFile) {
  // The count of open handles before any download. Each round must come back to exactly this
  // number, whether its download failed or not.
  const LONG before = AfxGetOpenInternetHandleCount();
  // Round nth makes the nth allocation fail. The loop ends with the first round in which no
  // failure fired, which shows that each earlier allocation has had its turn.
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    // Keeps a hook that fires on every count from looping for ever.
    ASSERT_LT(nth, 500) << "the download never ran out of allocations to fail";
    ArmAllocationFailure(nth);
    WPARAM record = Download(7);
    bool failed = AllocationFailureFired();
    // Disarmed before the take below, so that the armed failure can hit the download but not the
    // reading of its result.
    DisarmAllocationFailure();
    ASSERT_NE(0u, record) << "posted back whatever happened";
    CString text;
    BOOL shown = theApp.TakeDownloadedNotice(record, &text);
    EXPECT_EQ(before, AfxGetOpenInternetHandleCount());
    if (!failed) {
      // Past the worker's last allocation: a download like any other.
      EXPECT_TRUE(shown);
      // The rounds before this one all failed, so at least three allocations were really hit. A
      // hook that never fired would end the loop at 1 and fail here.
      EXPECT_GT(nth, 3);
      break;
    }
    EXPECT_FALSE(shown);
  }
}

// The tag is matched without regard to case, and the text is handed on as it came, capitals
// included.
TEST_F(NoticeDownloadTest, TheTagInCapitalsIsANotice) {
  WPARAM record = Download(8);
  ASSERT_NE(0u, record);
  CString text;
  ASSERT_TRUE(theApp.TakeDownloadedNotice(record, &text));
  EXPECT_STREQ("<NOTIFY>in capitals", (LPCTSTR)text);
}

TEST_F(NoticeDownloadTest, WhatIsNoNoticeIsPostedBackAndShowsNothing) {
  struct {
    int gameId;
    const char* what;
  } cases[] = {{9, "an error page"}, {10, "shorter than the tag"}, {11, "too long"}, {12, "missing"}};
  for (const auto& c : cases) {
    WPARAM record = Download(c.gameId);
    ASSERT_NE(0u, record) << c.what;
    NoticeDownload* r = reinterpret_cast<NoticeDownload*>(record);
    // Done is already 0 when the record arrives, so the refusal is decided by the download and not
    // first by the take.
    EXPECT_EQ(0, r->Done) << c.what;
    std::string local = r->LocalFile;
    // Filled on purpose: a refused take must also empty the caller's text, or an old notice could
    // be shown again.
    CString text = "left over";
    EXPECT_FALSE(theApp.TakeDownloadedNotice(record, &text)) << c.what;
    EXPECT_TRUE(text.IsEmpty()) << c.what;
    EXPECT_FALSE(FileExists(local.c_str())) << c.what;
    EXPECT_EQ(0, theApp.GetPendingDownloadCount()) << c.what;
  }
}

TEST_F(NoticeDownloadTest, DownloadsAtTheSameTimeEachHaveTheirOwnFile) {
  theApp.Launch.GameId = 7;
  ASSERT_TRUE(theApp.QueueNoticeDownload(frame.m_hWnd));
  ASSERT_TRUE(theApp.QueueNoticeDownload(frame.m_hWnd));
  // Both records must have arrived before either is looked at. Which came first does not matter,
  // as only their file names are compared.
  ASSERT_TRUE(WaitUntil([&] { return frame.records.GetCount() == 2; }, 20000));
  NoticeDownload* a = reinterpret_cast<NoticeDownload*>(frame.records.GetHead());
  NoticeDownload* b = reinterpret_cast<NoticeDownload*>(frame.records.GetTail());
  EXPECT_STRNE(a->LocalFile, b->LocalFile);
  CString text;
  EXPECT_TRUE(theApp.TakeDownloadedNotice((WPARAM)a, &text));
  EXPECT_TRUE(theApp.TakeDownloadedNotice((WPARAM)b, &text));
}

TEST_F(NoticeDownloadTest, NoNoticeHostStartsNothingAndForeignRecordsAreIgnored) {
  theApp.Room.NoticeHost[0] = 0;
  EXPECT_FALSE(theApp.QueueNoticeDownload(frame.m_hWnd));
  EXPECT_EQ(0, theApp.GetPendingDownloadCount());
  // A record on the stack whose address was never listed. Both calls must look the address up
  // before they use or free it; deleting this one would damage the stack.
  NoticeDownload stranger = {};
  CString text;
  EXPECT_FALSE(theApp.TakeDownloadedNotice((WPARAM)&stranger, &text));
  theApp.RemoveNoticeDownload(&stranger);  // not listed: left alone
}

TEST_F(NoticeDownloadTest, AtExitADownloadThatHangsIsLetGoWithinTheWait) {
  WSADATA wsa;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &wsa));
  // A server that takes the connection and never answers.
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr = {};
  // The port stays 0, so the system picks a free one; getsockname reads it back for SetHost. A
  // fixed port could be taken on the test machine.
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, bind(listener, (sockaddr*)&addr, sizeof(addr)));
  ASSERT_EQ(0, listen(listener, 4));
  int len = sizeof(addr);
  getsockname(listener, (sockaddr*)&addr, &len);
  SetHost(ntohs(addr.sin_port));
  theApp.Launch.GameId = 7;
  ASSERT_TRUE(theApp.QueueNoticeDownload(frame.m_hWnd));
  ::Sleep(300);  // let it connect and wait for the answer
  DWORD start = ::GetTickCount();
  // The listener is still open here. Closing it earlier would end the connection and with it the
  // hang that the 500 ms wait is to cut short.
  theApp.RemoveAllNoticeDownloads(500);
  DWORD elapsed = ::GetTickCount() - start;
  // Well above the 500 ms asked for, to leave room for a slow machine, yet far below what waiting
  // for an answer would take.
  EXPECT_LT(elapsed, 3000u);
  EXPECT_EQ(0, theApp.GetPendingDownloadCount());
  EXPECT_EQ(0, frame.records.GetCount()) << "an abandoned download posts nothing";
  closesocket(listener);
  WSACleanup();
}

TEST(Portraits, EveryChairHasAnEntryInBothListsEvenWithoutPictures) {
  theApp.BuildPortraitLists();
  EXPECT_EQ(4, theApp.PortraitsLarge.GetImageCount());
  EXPECT_EQ(4, theApp.PortraitsSmall.GetImageCount());
  // Start at 0, so that a size that was not filled in fails the checks for 16.
  int cx = 0, cy = 0;
  theApp.PortraitsSmall.GetIconSize(&cx, &cy);
  EXPECT_EQ(16, cx);
  EXPECT_EQ(16, cy);
}

TEST(Folders, TempFolderIsMadeBesideTheExecutable) {
  CString exe = theApp.GetExeFolder();
  ASSERT_FALSE(exe.IsEmpty());
  // The folder ends in a backslash, and the temp folder below is made by plain joining, which
  // relies on it.
  EXPECT_EQ('\\', exe[exe.GetLength() - 1]);
  CString temp = theApp.GetTempFolder();
  EXPECT_STREQ((LPCTSTR)(exe + "temp\\"), (LPCTSTR)temp);
  // Asked for after GetTempFolder, which has to create the folder and not just name it.
  DWORD attrs = ::GetFileAttributesA(temp);
  EXPECT_TRUE(attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
