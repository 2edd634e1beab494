// The sample game's frame window against the game server of the peers and a
// recording lobby window: entering after the table data, the lobby's player
// events, server messages, leaving a running game, closes that arrive during the
// confirmation, a lost connection, the lobby's window gone, skins, notice files
// and the browser.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameFrameTestSupport.h"
#include "frame/CountdownMsgWnd.h"
#include "frame/FrameMessages.h"
#include "frame/GameCommThread.h"
#include "net/NetMessageRelay.h"
#include "net/NoticeFile.h"
#include "tests/support/AfxSocketEnvironment.h"
#include "tests/support/PeerControl.h"

namespace {

// Upper limit in milliseconds for the waits on something that should happen. PumpUntil is given a
// condition, so a passing test normally goes on long before this; the long value costs time when a
// test fails.
const DWORD kWait = 20000;

::testing::Environment* const g_sockets = ::testing::AddGlobalTestEnvironment(new AfxSocketEnvironment);

// The roster that the peer's game server gets. Users and chairs match the records of TableData
// with its default chair (1001 in chair 0 up to 1004 in chair 3), so the server and the lobby
// describe the same table; change both together.
const char kRoster[] =
    R"({"game_id": 1, "table": 1, "room": {"id": 1, "name": "room-a", "table_name": "table-1"},)"
    R"( "players": [{"chair": 0, "user_id": 1001, "name": "zhang", "nickname": "zz"},)"
    R"( {"chair": 1, "user_id": 1002, "name": "bot-b", "bot": true},)"
    R"( {"chair": 2, "user_id": 1003, "name": "bot-c", "bot": true},)"
    R"( {"chair": 3, "user_id": 1004, "name": "bot-d", "bot": true}]})";

// Builds one player record as the lobby sends it. The memset matters because the record goes out
// as raw bytes: fields not set here, and the padding, are zero instead of stack contents.
PlayerInfo Record(int32_t userId, int32_t chair, const char* name, int32_t lookOn = 0) {
  PlayerInfo p;
  memset(&p, 0, sizeof p);
  p.UserId = userId;
  p.Chair = chair;
  p.LookOn = lookOn;
  p.Portrait = 900 + chair;  // no such file: the default portrait
  // strncpy writes no terminator when the name fills the array, so callers pass names shorter than
  // UserName.
  strncpy(p.UserName, name, sizeof p.UserName);
  return p;
}

// Copies the object's own bytes to the end of the buffer, with nothing between one record and the
// next. T must therefore be a plain struct without pointers or other owned data.
template <class T>
void Append(std::vector<BYTE>* out, const T& record) {
  const BYTE* b = reinterpret_cast<const BYTE*>(&record);
  out->insert(out->end(), b, b + sizeof record);
}

// Lays out the table data: a RoomInfo, a TableBlock, then the player records one behind the other.
// ownChair moves user 1001's record alone; with 2 he claims the chair that bot-c holds as well,
// and it no longer agrees with theApp.m_nChair, which SetUp sets to 0.
std::vector<BYTE> TableData(int ownChair = 0, uint32_t tableOptions = 0) {
  RoomInfo room;
  memset(&room, 0, sizeof room);
  strcpy(room.RoomName, "测试房间");
  strcpy(room.TableName, "一号桌");
  room.TableOptions = tableOptions;
  room.NoticeFileNo = 3;
  TableBlock block;
  memset(&block, 0, sizeof block);
  // Must equal the number of player records appended below. One test raises it to 5 on purpose to
  // see what the frame makes of a count that is too high.
  block.PlayerCount = 4;
  std::vector<BYTE> out;
  Append(&out, room);
  Append(&out, block);
  Append(&out, Record(1001, ownChair, "zhang"));
  Append(&out, Record(1002, 1, "bot-b"));
  Append(&out, Record(1003, 2, "bot-c"));
  Append(&out, Record(1004, 3, "bot-d"));
  return out;
}

// Keeps the trailing backslash so that callers can append a file name directly: "C:\t\a.exe" has
// its last backslash at index 4, and the first 5 characters are "C:\t\". Without a backslash, npos
// + 1 wraps to 0 and the result is empty.
std::string ExeFolder() {
  char module[MAX_PATH];
  ::GetModuleFileNameA(NULL, module, sizeof module);
  std::string folder(module);
  return folder.substr(0, folder.rfind('\\') + 1);
}

// The recorder stands in for the browser that the shell finds first: the
// program's own folder. Every start of it adds a line to its log.
class CBrowserRecorder {
public:
  // Copies the recorder over whatever lies at m_exe, deletes the log of an earlier run so that
  // line counts start at zero, and passes the log's path on in the environment, which started
  // processes inherit. m_installed stays false when the variable is not set or the copy fails, and
  // the tests assert on it first.
  CBrowserRecorder() : m_exe(ExeFolder() + "iexplore.exe"), m_log(ExeFolder() + "browser-calls.txt") {
    const char* recorder = getenv("DORQ_BROWSER_RECORDER");
    m_installed = recorder != nullptr && ::CopyFileA(WinPath(recorder).c_str(), m_exe.c_str(), FALSE);
    ::DeleteFileA(m_log.c_str());
    ::SetEnvironmentVariableA("DORQ_BROWSER_LOG", m_log.c_str());
  }
  ~CBrowserRecorder() {
    ::SetEnvironmentVariableA("DORQ_BROWSER_LOG", NULL);
    ::DeleteFileA(m_exe.c_str());
  }
  bool Installed() const { return m_installed; }
  std::string Calls() const { return ReadFileText(m_log.c_str()); }
  // Waits for at least this many lines since the log was emptied, not for new ones, so a caller
  // with several openings passes the running total. Messages are pumped meanwhile, which lets the
  // frame handle the workers' reports.
  bool WaitForLines(size_t lines, DWORD ms) const {
    return PumpUntil([&] { return CountLines() >= lines; }, ms);
  }

private:
  // Counts line ends, so a line that is still being written does not count until its "\r\n" is
  // there. Each search goes on 2 characters further, behind the pair just found.
  size_t CountLines() const {
    std::string text = Calls();
    size_t n = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
    return n;
  }
  std::string m_exe, m_log;
  bool m_installed;
};

// Every new thread starts under the loader lock: while the test thread holds it,
// a worker just started has its job but cannot get on with it, as when the
// shell's open takes its time.
class CWorkerStartHold {
public:
  // Looks both functions up by name in ntdll and takes the lock; a status of 0 means success. When
  // a function is missing or the lock is refused, m_held stays false and the tests stop at their
  // check of Held().
  CWorkerStartHold() : m_cookie(0), m_held(false) {
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    m_lock = (LockFn)(void*)::GetProcAddress(ntdll, "LdrLockLoaderLock");
    m_unlock = (UnlockFn)(void*)::GetProcAddress(ntdll, "LdrUnlockLoaderLock");
    m_held = m_lock != nullptr && m_unlock != nullptr && m_lock(0, nullptr, &m_cookie) == 0;
  }
  ~CWorkerStartHold() { Release(); }
  bool Held() const { return m_held; }
  // Must run on the thread that took the lock, since the loader lock belongs to a thread. The
  // cookie from locking is what unlocking asks for, and clearing m_held makes a second call, such
  // as the destructor's, do nothing.
  void Release() {
    if (m_held) m_unlock(0, m_cookie);
    m_held = false;
  }

private:
  typedef LONG(NTAPI* LockFn)(ULONG, ULONG*, ULONG_PTR*);
  typedef LONG(NTAPI* UnlockFn)(ULONG, ULONG_PTR);
  LockFn m_lock;
  UnlockFn m_unlock;
  ULONG_PTR m_cookie;
  bool m_held;
};

// Builds a whole game around the global theApp for each test: a game at the peer's server, a lobby
// window, the notice thread, a connection and the frame. Data from the lobby goes in through
// SendToGame and comes back as records in lobby->Received; the server's side is driven and checked
// through ctl.
class FrameTest : public ::testing::Test {
protected:
  // The order matters: the port is needed for connecting, the lobby's window for theApp, and the
  // notice thread must run before Connect takes its id. A fatal assertion ends SetUp and skips the
  // test body, but TearDown still runs on whatever exists by then.
  void SetUp() override {
    ASSERT_TRUE(info.Load()) << info.Error();
    ASSERT_TRUE(ctl.Open(info)) << ctl.LastError();
    // GameFields is virtual so that a derived fixture can ask for another game without repeating
    // SetUp. A port of 0 means that the server made no game.
    port = ctl.NewGame(GameFields());
    ASSERT_NE(0, port) << ctl.LastError();
    skinLog = ExeFolder() + "vlskin-calls.txt";
    ::DeleteFileA(skinLog.c_str());
    ::SetEnvironmentVariableA("DORQ_VLSKIN_LOG", skinLog.c_str());
    lobby.reset(new CFakeLobby);
    ASSERT_NE((HWND)NULL, lobby->Window());
    // theApp outlives the single test, so the state that a test may have changed is set back here.
    // A field that is not in this list has to be restored by the test that changes it.
    theApp.GetTableData().Reset();
    theApp.m_nGameId = 1;
    theApp.m_nRoomId = 1;
    theApp.m_nUserId = 1001;
    theApp.m_nTableNo = 1;
    theApp.m_nChair = 0;
    theApp.m_nLookOn = 0;
    theApp.m_bStandalone = 0;
    theApp.m_bLostWhileSeated = 0;
    theApp.m_bRunning = 0;
    theApp.m_hLobbyWnd = lobby->Window();
    theApp.SetLobbyKey(kTestLobbyKey);
    theApp.MakePortraitLists();
    ASSERT_TRUE(theApp.StartNoticeThread());
    // The fixture owns the connection; theApp only borrows the pointer. That is why a test can set
    // theApp.m_pConnection to null and still read the counters of this object.
    connection = new CSampleConnection;
    std::vector<unsigned char> key = info.GetHex("key");
    // SetServerKey gets a bare pointer without a length, so the size is checked before the call.
    ASSERT_EQ(16u, key.size());
    connection->SetServerKey(key.data());
    ASSERT_TRUE(connection->Connect("127.0.0.1", port, CGameCommThread::GetRunningId()));
    theApp.m_pConnection = connection;
    // The fixture does not delete the frame: the object goes with its window, and s_liveFrames
    // shows when that has happened.
    frame = new CSampleFrame;
    ASSERT_TRUE(frame->CreateSample());
    // Kept apart from the frame because the tests still need the handle, to ask whether the window
    // exists, after the frame object is gone.
    frameWnd = frame->m_hWnd;
    theApp.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNOACTIVATE);
  }

  // Many tests have closed the frame already, hence the check. The short pump handles messages
  // still in the queue while theApp and the connection exist. The connection goes after the window
  // and the notice thread, and theApp's pointer is cleared before the delete so that it does not
  // point to a freed object.
  void TearDown() override {
    if (::IsWindow(frameWnd)) ::DestroyWindow(frameWnd);
    PumpFor(50);
    theApp.m_pMainWnd = nullptr;
    theApp.StopNoticeThread();
    theApp.m_pConnection = nullptr;
    delete connection;
    lobby.reset();
    // Every test thus also checks that no frame and no countdown window is left behind, whichever
    // way the game ended.
    EXPECT_EQ(0, CSampleFrame::s_liveFrames);
    EXPECT_EQ(0, CCountdownMsgWnd::GetLiveCount());
    ::SetEnvironmentVariableA("DORQ_VLSKIN_LOG", NULL);
  }

  virtual std::string GameFields() { return std::string(R"({"roster": )") + kRoster + "}"; }

  // Sends the matching table data and waits for the entering, which comes through the message
  // queue and not within SendToGame. The count must be exactly 1, so a second entering would be
  // noticed too.
  void Enter() {
    lobby->SendToGame(frameWnd, FRAME_LOBBY_TABLEDATA, TableData());
    ASSERT_TRUE(PumpUntil([&] { return frame->Entered == 1; }, kWait));
  }
  // Waits for both ends, since the window handle becomes invalid before the object is known to be
  // freed. After this returns true, the frame pointer and the views reached through it must not be
  // used.
  bool FrameGone() {
    return PumpUntil([&] { return !::IsWindow(frameWnd) && CSampleFrame::s_liveFrames == 0; }, kWait);
  }

  CPeerInfo info;
  CPeerControl ctl;
  int port = 0;
  std::string skinLog;
  std::unique_ptr<CFakeLobby> lobby;
  // Null until SetUp gets that far. TearDown relies on these initial values: IsWindow(NULL) is
  // false and deleting a null pointer does nothing.
  CSampleConnection* connection = nullptr;
  CSampleFrame* frame = nullptr;
  HWND frameWnd = NULL;
};

TEST_F(FrameTest, EntersAfterTheTableDataAndTakesThePlayerEvents) {
  // The own record with another chair: stored, but no entering.
  lobby->SendToGame(frameWnd, FRAME_LOBBY_TABLEDATA, TableData(2));
  // That something does not happen can only be shown by giving it time: the queue is pumped long
  // enough for a posted entering to arrive.
  PumpFor(300);
  EXPECT_EQ(0, frame->Entered);
  EXPECT_STREQ("测试房间", theApp.GetRoomName()) << "the data is stored";
  EXPECT_STREQ("一号桌", theApp.GetTableName());

  // Clears the records stored by the first send, so that what is checked from here on comes from
  // the second one.
  theApp.GetTableData().Reset();
  Enter();
  CPeerJson got;
  ASSERT_TRUE(ctl.Ok(R"({"cmd":"game_wait","log":"enter","count":1,"timeout_ms":10000})", &got));
  EXPECT_EQ(10, got["entries"][0]["code"].AsInt()) << got.Dump();
  EXPECT_EQ(1002, theApp.GetTableData().Seats[1].UserId);
  EXPECT_GE(theApp.GetPortraitIndex(900), 0) << "a missing portrait file gives the default portrait";
  EXPECT_EQ(1, ImageList_GetImageCount(theApp.m_hPortraits2) >= 1 ? 1 : 0);
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kPeriodicTimer, 0);
  // The timer message was sent and not waited for, so its step has run by now and the count does
  // not depend on the timer's period.
  EXPECT_EQ(1, connection->PeriodicTicks);

  // A watcher joins; a short record is ignored.
  lobby->SendToGame(frameWnd, FRAME_LOBBY_WATCHER, std::vector<BYTE>(16, 1));
  std::vector<BYTE> watcher;
  Append(&watcher, Record(2001, 1, "li", 1));
  lobby->SendToGame(frameWnd, FRAME_LOBBY_WATCHER, watcher);
  // One entry after two sends: the 16-byte record left no trace and the full one was taken.
  ASSERT_EQ(1u, frame->m_pChat->WatchersAdded.size());
  EXPECT_EQ(2001, frame->m_pChat->WatchersAdded[0]);
  EXPECT_EQ(1u, frame->m_pChat->WatchersAnnounced.size());
  EXPECT_NE(nullptr, theApp.FindPlayer(2001));
  // Announced again, he keeps one slot and one row; a record of nobody is no one.
  lobby->SendToGame(frameWnd, FRAME_LOBBY_WATCHER, watcher);
  std::vector<BYTE> nobody;
  Append(&nobody, Record(0, 1, "nobody", 1));
  lobby->SendToGame(frameWnd, FRAME_LOBBY_WATCHER, nobody);
  EXPECT_EQ(1u, frame->m_pChat->WatchersAdded.size());
  EXPECT_EQ(1u, frame->m_pChat->WatchersAnnounced.size());
  int watcherSlots = 0;
  for (const PlayerInfo& slot : theApp.GetTableData().Watchers) watcherSlots += slot.UserId == 2001 ? 1 : 0;
  EXPECT_EQ(1, watcherSlots);
  // A user's details; data of type 13 with its length; an unknown type.
  std::vector<BYTE> user;
  Append(&user, Record(1003, 2, "bot-c"));
  lobby->SendToGame(frameWnd, FRAME_LOBBY_USERINFO, user);
  ASSERT_EQ(1u, frame->ShownUsers.size());
  EXPECT_EQ(1003, frame->ShownUsers[0]);
  lobby->SendToGame(frameWnd, FRAME_LOBBY_DATA13, std::vector<BYTE>(40, 7));
  ASSERT_EQ(1u, frame->Data13Sizes.size());
  // 40 bytes were sent. They are not a whole number of 16-byte blocks, and the next multiple is
  // 48, so the size given to the handler includes the padding.
  EXPECT_EQ(48, frame->Data13Sizes[0]) << "the whole deciphered payload";
  lobby->SendToGame(frameWnd, 99, std::vector<BYTE>(16, 0));

  // A player left: another table's and another lobby's records are ignored.
  int32_t left[4] = {(int32_t)WindowToken(lobby->Window()), 1002, 2, 1};
  lobby->SendToGame(frameWnd, FRAME_LOBBY_PLAYERLEFT, std::vector<BYTE>((BYTE*)left, (BYTE*)left + 16));
  left[2] = 1;
  left[0] += 4;
  lobby->SendToGame(frameWnd, FRAME_LOBBY_PLAYERLEFT, std::vector<BYTE>((BYTE*)left, (BYTE*)left + 16));
  EXPECT_EQ(0, frame->m_pTable->StopCalls);
  left[0] = (int32_t)WindowToken(lobby->Window());
  // Nor does a chair off the seats (it would go to the server in the leave).
  left[3] = 8;
  lobby->SendToGame(frameWnd, FRAME_LOBBY_PLAYERLEFT, std::vector<BYTE>((BYTE*)left, (BYTE*)left + 16));
  EXPECT_EQ(0, frame->m_pTable->StopCalls);
  EXPECT_EQ(0, connection->LeaveCalls);
  left[3] = 1;
  lobby->SendToGame(frameWnd, FRAME_LOBBY_PLAYERLEFT, std::vector<BYTE>((BYTE*)left, (BYTE*)left + 16));
  EXPECT_EQ(1, frame->m_pTable->StopCalls);
  EXPECT_EQ(1, connection->LeaveCalls);
  ASSERT_TRUE(ctl.Ok(R"({"cmd":"game_wait","log":"leave","count":1,"timeout_ms":10000})", &got));
  // Timer 3 closes the game: not running, so no question; one exit notice.
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kCloseTimer, 0);
  EXPECT_TRUE(FrameGone());
  // Type 2 is the ordinary exit notice. A game that ends through a lost connection sends type 5 in
  // its place.
  EXPECT_EQ(1, lobby->CountType(2));
  ASSERT_EQ(1u, lobby->Received.size());
  // Only the pointer is made here; the fields are read after the assertion that the record has its
  // full 188 bytes.
  const ExitNotice* notice = reinterpret_cast<const ExitNotice*>(lobby->Received[0].bytes.data());
  ASSERT_EQ(188u, lobby->Received[0].bytes.size());
  EXPECT_EQ(1001, notice->UserId);
  EXPECT_EQ(1, notice->TableNo);
  EXPECT_EQ(WindowToken(frameWnd), notice->GameWindow);
  EXPECT_EQ(0, frame == nullptr ? 0 : 0);
}

TEST_F(FrameTest, TheRoomsTextIsNoPlayerWhateverThePlayerCount) {
  // A count above the four records sent: the text block behind them, short, would
  // be a fifth record with chair 0 and take the user's seat.
  std::vector<BYTE> data = TableData();
  // The casts rely on the layout that TableData builds: RoomInfo at offset 0 and TableBlock
  // directly behind it.
  reinterpret_cast<RoomInfo*>(data.data())->HasTextBlock = 1;
  reinterpret_cast<TableBlock*>(data.data() + sizeof(RoomInfo))->PlayerCount = 5;
  // The text block is 360 bytes: 17 characters of text and 343 zeros. The '|' separates the two
  // texts that GetRoomText(0) and GetRoomText(1) return below.
  std::string text = std::string("room one|room two") + std::string(360 - 17, '\0');
  data.insert(data.end(), text.begin(), text.end());
  lobby->SendToGame(frameWnd, FRAME_LOBBY_TABLEDATA, data);
  ASSERT_TRUE(PumpUntil([&] { return frame->Entered == 1; }, kWait)) << "the user's own record stays in place";
  const CFrameTableData& table = theApp.GetTableData();
  for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(1001 + chair, table.Seats[chair].UserId) << chair;
  // The stored count is brought down from the claimed 5 to the 4 records that were there, so later
  // loops over the players do not run into the text.
  EXPECT_EQ(4, table.Block.PlayerCount);
  EXPECT_STREQ("room one", table.GetRoomText(0));
  EXPECT_STREQ("room two", table.GetRoomText(1));
}

TEST_F(FrameTest, AServerMessageReachesTheGamesHandler) {
  Enter();
  // The list belongs to theApp and may hold messages from entering or from an earlier test; the
  // exact counts below need it empty.
  theApp.ServerMessages.clear();
  ASSERT_TRUE(ctl.Ok(R"({"cmd":"game_push","id":100998,"value":5})"));
  EXPECT_TRUE(PumpUntil([&] { return !theApp.ServerMessages.empty(); }, kWait));
  ASSERT_EQ(1u, theApp.ServerMessages.size());
  EXPECT_EQ(100998, theApp.ServerMessages[0]);
  EXPECT_NE(0u, frame->GetLastMessageTick());
  // A message of an earlier connection is dropped (and freed).
  DeliveryHeader* header = new DeliveryHeader();
  memset(header, 0, sizeof *header);
  // Any serial other than the current one will do; one more than the current cannot match.
  header->serial = connection->GetSerial() + 1;
  NetMessage* message = new NetMessage();
  memset(message, 0, sizeof *message);
  message->header[1] = 100998;
  // Enters the pair in the list of posted records, as a connection would. The frame takes over
  // only listed pairs, and with them the duty to free both, which is why they come from new and
  // are not deleted here.
  ListNetMessageRecords(header, message);
  ::SendMessageA(frameWnd, WM_NET_MESSAGE, (WPARAM)header, (LPARAM)message);
  EXPECT_EQ(1u, theApp.ServerMessages.size());
  EXPECT_FALSE(IsListedNetMessage((WPARAM)header, (LPARAM)message)) << "taken, and freed";
  // Values that no connection posted, from another thread (another process's send
  // looks the same) and from the queue: never read, never freed.
  NetMessage stranger;
  memset(&stranger, 0, sizeof stranger);
  stranger.header[1] = 100998;
  DeliveryHeader strangerHeader;
  memset(&strangerHeader, 0, sizeof strangerHeader);
  strangerHeader.serial = connection->GetSerial();
  std::atomic<bool> sent(false);
  // SendMessage from another thread waits until the window's own thread handles the message. The
  // test thread must therefore pump until sent is set; joining first would block both threads for
  // good.
  std::thread other([&] {
    ::SendMessageA(frameWnd, WM_NET_MESSAGE, (WPARAM)&strangerHeader, (LPARAM)&stranger);
    ::SendMessageA(frameWnd, WM_NET_MESSAGE, (WPARAM)0x12345678, (LPARAM)0x0BADF00D);
    sent = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return sent.load(); }, kWait));
  other.join();
  ::PostMessageA(frameWnd, WM_NET_MESSAGE, (WPARAM)&strangerHeader, (LPARAM)&stranger);
  // Also keeps the two stack records alive until the posted message naming them has been handled.
  PumpFor(100);
  EXPECT_EQ(1u, theApp.ServerMessages.size());
  // Without a handler the message is only freed.
  theApp.m_bNoHandler = TRUE;
  ASSERT_TRUE(ctl.Ok(R"({"cmd":"game_push","id":100998,"value":6})"));
  PumpFor(300);
  // Set back because theApp is shared with the tests that follow. The count is still 1, so the
  // second push did not reach the handler.
  theApp.m_bNoHandler = FALSE;
  EXPECT_EQ(1u, theApp.ServerMessages.size());
}

// A table whose game runs: the server says so when asked.
class RunningGameTest : public FrameTest {
protected:
  // The same roster with a scripted reply to request 100150 added, which makes the frame ask
  // before leaving in the tests of this fixture.
  std::string GameFields() override {
    return std::string(R"({"roster": )") + kRoster +
           R"(, "script": {"replies": {"100150": {"code": 10, "body": "01000000"}}}})";
  }
};

TEST_F(RunningGameTest, LeavingARunningGameAsksFirst) {
  Enter();
  std::string text;
  {
    // The action has to exist before the close is sent: SendMessage returns only after the box has
    // been answered, so the answer must come from the action. The texts it collects are read after
    // Join.
    CDialogAction action([&](HWND box) {
      text = (LPCTSTR)ItemText(box, 1010);
      Click(box, IDCANCEL);
    });
    ::SendMessageA(frameWnd, WM_CLOSE, 0, 0);
    action.Join();
    ASSERT_TRUE(action.Found());
  }
  EXPECT_EQ("游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？", text);
  EXPECT_TRUE(::IsWindow(frameWnd));
  EXPECT_EQ(0, lobby->CountType(2));
  {
    // The same question answered with OK: now the window goes, one exit notice reaches the lobby
    // and the server logs a leave.
    CDialogAction action([&](HWND box) { Click(box, IDOK); });
    ::SendMessageA(frameWnd, WM_CLOSE, 0, 0);
    action.Join();
  }
  EXPECT_TRUE(FrameGone());
  EXPECT_EQ(1, lobby->CountType(2));
  CPeerJson got;
  EXPECT_TRUE(ctl.Ok(R"({"cmd":"game_wait","log":"leave","count":1,"timeout_ms":10000})", &got));
}

TEST_F(RunningGameTest, ClosesArrivingDuringTheConfirmationEndTheGameOnce) {
  Enter();
  int boxes = 0;
  {
    // Answers the first box with Cancel after two more requests to close have come in. The timer's
    // one opens no box of its own, and the posted one waits and asks again, so there are 2 boxes
    // and, after OK in the second, a single exit notice.
    CDialogAction action([&](HWND box) {
      ++boxes;
      // Timer 3 and the lost-connection window both ask to close meanwhile.
      ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kCloseTimer, 0);
      ::PostMessageA(frameWnd, WM_CLOSE, 0, 0);
      ::Sleep(100);
      Click(box, IDCANCEL);
      // The close that came meanwhile asks again once the box returned.
      DWORD start = ::GetTickCount();
      HWND next = NULL;
      while (::GetTickCount() - start < 10000) {
        // The action is not on the frame's thread, so the search names the thread that owns the
        // frame window.
        next = FindThreadDialog(::GetWindowThreadProcessId(frameWnd, NULL));
        // The first box can still be found for a moment after the click, so it is skipped. Setting
        // next back to NULL makes a timeout end the loop without a box to click.
        if (next != NULL && next != box) break;
        next = NULL;
        ::Sleep(20);
      }
      if (next != NULL) {
        ++boxes;
        Click(next, IDOK);
      }
    });
    ::PostMessageA(frameWnd, WM_CLOSE, 0, 0);
    // The close was posted, so nothing happens until this pumps; the boxes open and are answered
    // while it waits. Without a second box the frame would stay and this would fail after the time
    // limit.
    EXPECT_TRUE(FrameGone());
    action.Join();
  }
  EXPECT_EQ(2, boxes);
  EXPECT_EQ(1, lobby->CountType(2)) << "one exit notice";
  EXPECT_EQ(0, lobby->CountType(5));
}

TEST_F(RunningGameTest, TheLobbyMayRefuseLeaving) {
  Enter();
  RoomInfo& room = theApp.GetTableData().Room;
  // Written straight into the live table data. With this bit set, closing brings up a box that
  // refuses instead of the question; the Reset in SetUp clears it for the next test.
  room.RoomOptions |= 0x4000;
  std::string text;
  {
    CDialogAction action([&](HWND box) {
      text = (LPCTSTR)ItemText(box, 1010);
      ::SendMessageA(box, WM_TIMER, CCountdownDlgBase::kCountTimer, 0);
      // Nobody clicks the box: the count messages run its countdown out, and that must not count
      // as consent to leave. A message sent after the box has closed simply fails.
      for (int i = 0; i < 5; ++i) ::SendMessageA(box, WM_TIMER, CCountdownDlgBase::kCountTimer, 0);
    });
    ::SendMessageA(frameWnd, WM_CLOSE, 0, 0);
    action.Join();
  }
  // A position of 0 means that the text begins with these words; what follows them is not
  // compared.
  EXPECT_EQ(0u, text.find("生命不息，战斗不止"));
  EXPECT_TRUE(::IsWindow(frameWnd)) << "the refusal keeps the game";
  EXPECT_EQ(0, lobby->CountType(2));
}

TEST_F(FrameTest, ALostConnectionEndsTheGameWithTheLostNotice) {
  Enter();
  theApp.m_bRunning = 1;
  ctl.Ok(R"({"cmd":"close","how":"fin"})");
  // The lost connection is noticed on its own time, so the test waits for the box. The box is
  // modeless: the wait returns while it is still open, and the test can look at it and click it
  // from the same thread.
  ASSERT_TRUE(PumpUntil([&] { return CCountdownMsgWnd::GetLiveCount() == 1; }, kWait));
  HWND box = FindThreadDialog(::GetCurrentThreadId());
  ASSERT_NE((HWND)NULL, box);
  EXPECT_EQ(0, ItemText(box, 1010).Find("断线了！"));
  // The flag is set and the table stopped while the box is still open, before the player has
  // answered.
  EXPECT_EQ(1, theApp.m_bLostWhileSeated);
  EXPECT_EQ(1, frame->m_pTable->StopCalls);
  // A look at the box over the game: its two-line text, icon, count and buttons.
  PumpFor(500);
  SaveWindowBitmap(::GetDesktopWindow(), (ExeFolder() + "frame_lost_box.bmp").c_str());
  Click(box, IDOK);
  EXPECT_TRUE(FrameGone());
  EXPECT_EQ(1, lobby->CountType(5));
  EXPECT_EQ(0, lobby->CountType(2));
}

TEST_F(FrameTest, WithoutAConnectionEachStepDoesNothingAndTheGameStillEndsOnce) {
  // Only theApp's pointer is cleared. The connection object lives on in the fixture, so its
  // LeaveCalls can show that nothing was sent.
  theApp.m_pConnection = nullptr;
  lobby->SendToGame(frameWnd, FRAME_LOBBY_TABLEDATA, TableData());
  PumpFor(300);
  EXPECT_EQ(0, frame->Entered) << "no connection, no entering";
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kPeriodicTimer, 0);
  // A server message is freed without a connection to match its serial.
  DeliveryHeader* header = new DeliveryHeader();
  memset(header, 0, sizeof *header);
  NetMessage* message = new NetMessage();
  memset(message, 0, sizeof *message);
  message->header[1] = 100998;
  theApp.ServerMessages.clear();
  ListNetMessageRecords(header, message);
  ::SendMessageA(frameWnd, WM_NET_MESSAGE, (WPARAM)header, (LPARAM)message);
  EXPECT_TRUE(theApp.ServerMessages.empty());
  int32_t left[4] = {(int32_t)WindowToken(lobby->Window()), 1002, 1, 1};
  lobby->SendToGame(frameWnd, FRAME_LOBBY_PLAYERLEFT, std::vector<BYTE>((BYTE*)left, (BYTE*)left + 16));
  // Stopping the table does not depend on the connection; only the leave to the server is left
  // out.
  EXPECT_EQ(1, frame->m_pTable->StopCalls);
  EXPECT_EQ(0, connection->LeaveCalls);
  ::SendMessageA(frameWnd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(FrameGone());
  EXPECT_EQ(1, lobby->CountType(2));
  theApp.m_pConnection = connection;
}

TEST_F(FrameTest, TheLobbysWindowGoneEndsTheGame) {
  bool quit = false;
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kLobbyTimer, 0);
  // A condition that is never true pumps for the full 100 ms. The third argument reports whether a
  // quit message came, which is how the end of the game shows in this test.
  PumpUntil([] { return false; }, 100, &quit);
  EXPECT_FALSE(quit);
  lobby->Destroy();
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kLobbyTimer, 0);
  EXPECT_TRUE(PumpUntil([&] { return quit; }, kWait, &quit));
  theApp.m_bStandalone = 1;
  quit = false;
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kLobbyTimer, 0);
  PumpUntil([] { return false; }, 100, &quit);
  EXPECT_FALSE(quit) << "a standalone game keeps running";
}

TEST_F(FrameTest, ASkinFromTheMenuIsApplied) {
  Enter();
  std::string calls = ReadFileText(skinLog.c_str());
  char attach[64];
  // The window handle is part of the line searched for, so the match is about this frame and not
  // about some other window.
  snprintf(attach, sizeof attach, "12 %llx 128\r\n", (unsigned long long)(uintptr_t)frameWnd);
  EXPECT_NE(std::string::npos, calls.find(attach)) << calls;

  theApp.m_skin.FindSkins(ExeFolder().c_str());
  CString jade;
  ASSERT_TRUE(theApp.m_skin.m_mapSkins.Lookup(0, jade));
  // Stands for the player's choice in the menu. Commands count up from 20001 for key 0 of
  // m_mapSkins, so this picks the entry looked up as jade, and 20006 below picks key 5.
  theApp.m_skin.ScriptedChoice = 20001;
  int32_t button[4] = {10, 10, 60, 30};
  // A rectangle that the game does not send through SendSkinMenu names nothing of
  // the frame's (any process can send the message): from another thread, from the
  // frame's own thread and from the queue, no menu opens.
  std::atomic<bool> sent(false);
  std::thread other([&] {
    ::SendMessageA(frameWnd, WM_FRAME_SKINMENU, (WPARAM)button, 0);
    ::SendMessageA(frameWnd, WM_FRAME_SKINMENU, (WPARAM)0x0BADF00D, 0);
    sent = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return sent.load(); }, kWait));
  other.join();
  // The result is 1 although the rectangle is ignored, so the return value does not tell whether a
  // menu opened. LoadCalls does: with a choice already scripted, any menu would have led to a
  // load.
  EXPECT_EQ(1, ::SendMessageA(frameWnd, WM_FRAME_SKINMENU, (WPARAM)button, 0));
  ::PostMessageA(frameWnd, WM_FRAME_SKINMENU, (WPARAM)0x0BADF00D, 0);
  PumpFor(200);
  EXPECT_EQ(0, theApp.m_skin.LoadCalls);
  EXPECT_EQ(1, CGameFrameWnd::SendSkinMenu(frameWnd, button));
  EXPECT_TRUE(PumpUntil([&] { return theApp.m_skin.LoadCalls == 1 && !::IsIconic(frameWnd); }, kWait));
  calls = ReadFileText(skinLog.c_str());
  EXPECT_NE(std::string::npos, calls.find(std::string("5 ") + (LPCTSTR)jade + " 1\r\n")) << calls;
  // The notice dialog, which belongs to the notice thread, must have got the skin as well.
  EXPECT_STREQ(jade, CGameCommThread::GetRunning()->GetDialog().GetSkinIniPath());
  EXPECT_EQ(RGB(20, 110, 80), theApp.m_skin.TableColor);

  // The same skin again (in other letter case), and commands beside the range: nothing.
  CString upper = jade;
  upper.MakeUpper();
  // The same path in capitals under key 5, reached by command 20006. It must be recognised as the
  // current skin, so the comparison has to ignore letter case; 19999 and 20065 lie outside the
  // range of skin commands.
  theApp.m_skin.m_mapSkins.SetAt(5, upper);
  for (int command : {20006, 19999, 20065}) {
    ::SendMessageA(frameWnd, WM_FRAME_SKINCMD, (WPARAM)command, 0);
    EXPECT_FALSE(::IsIconic(frameWnd)) << command;
  }
  PumpFor(200);
  EXPECT_EQ(1, theApp.m_skin.LoadCalls);

  // A look at the skinned frame, with the busy-bar notice in its skin.
  frame->ShowWindow(SW_SHOWNORMAL);
  frame->SetWindowPos(&CWnd::wndTop, 0, 0, 820, 560, SWP_NOACTIVATE);
  theApp.ShowNotice("正在打开皮肤页面...", 1);
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(CGameCommThread::GetRunning()->GetDialogWindow()) != 0; }, kWait));
  PumpFor(700);
  // The notice lies over the game's frame, whatever its hidden parent's place.
  RECT noticeRect, frameRect;
  ASSERT_TRUE(::GetWindowRect(CGameCommThread::GetRunning()->GetDialogWindow(), &noticeRect));
  ASSERT_TRUE(::GetWindowRect(frameWnd, &frameRect));
  // The centres may differ by 1 because the halves are rounded: a notice with an odd width cannot
  // sit exactly in the middle of a frame 820 wide.
  EXPECT_NEAR((frameRect.left + frameRect.right) / 2, (noticeRect.left + noticeRect.right) / 2, 1);
  EXPECT_NEAR((frameRect.top + frameRect.bottom) / 2, (noticeRect.top + noticeRect.bottom) / 2, 1);
  SaveWindowBitmap(::GetDesktopWindow(), (ExeFolder() + "frame_skinned.bmp").c_str());
  theApp.ShowNotice(nullptr, 0);
  // Without a skin manager the menu and the commands do nothing.
  theApp.m_bNoSkin = TRUE;
  EXPECT_EQ(1, CGameFrameWnd::SendSkinMenu(frameWnd, button));
  ::SendMessageA(frameWnd, WM_FRAME_SKINCMD, 20002, 0);
  PumpFor(100);
  theApp.m_bNoSkin = FALSE;
  EXPECT_FALSE(::IsIconic(frameWnd));
}

TEST_F(FrameTest, NoticeFilesAreDownloadedAndShown) {
  const char* dir = getenv("DORQ_HTTP_NOTICES");
  ASSERT_NE(nullptr, dir);
  std::string portText = ReadFileText((std::string(dir) + ".port").c_str());
  int httpPort = atoi(portText.c_str());
  // atoi gives 0 for an empty or unreadable text, so this also catches a port file that is not
  // there.
  ASSERT_NE(0, httpPort);
  RoomInfo& room = theApp.GetTableData().Room;
  snprintf(room.NoticeHost, sizeof room.NoticeHost, "127.0.0.1:%d", httpPort);
  // The game id chooses the notice file. shown tells whether the chat must get a notice, and a
  // size of 0 means that the length is not checked. Game 8 shows that the tag may be in capitals,
  // and game 11 that a long file is cut to kMaxNoticeBytes.
  const struct {
    int gameId;
    bool shown;
    size_t size;
    const char* begins;
  } cases[] = {{7, true, 0, "<notify>first line"}, {8, true, 0, "<NOTIFY>in capitals"},
               {11, true, kMaxNoticeBytes, "<notify>xxx"}, {13, false, 0, ""},
               {9, false, 0, ""}, {12, false, 0, ""}};
  for (const auto& c : cases) {
    frame->m_pChat->Notices.clear();
    theApp.m_nGameId = c.gameId;
    ASSERT_TRUE(frame->QueueNoticeDownload()) << c.gameId;
    // The pending count must also come back to 0 for the files that are not shown, so a download
    // without a usable notice still completes and is given up by the frame.
    EXPECT_TRUE(PumpUntil([&] { return frame->GetPendingDownloadCount() == 0; }, kWait)) << c.gameId;
    ASSERT_EQ(c.shown ? 1u : 0u, frame->m_pChat->Notices.size()) << c.gameId;
    if (!c.shown) continue;
    EXPECT_EQ(0u, frame->m_pChat->Notices[0].find(c.begins)) << c.gameId;
    if (c.size != 0) {
      EXPECT_EQ(c.size, frame->m_pChat->Notices[0].size()) << "an oversized notice is cut";
    }
  }
  // A forged completion names no record of the frame: ignored.
  ::SendMessageA(frameWnd, WM_FRAME_NOTICE_DOWNLOADED, (WPARAM)&room, 0);
  // Timer 2 starts only with a positive period: a negative one starts none.
  room.NoticePeriod = -5;
  ::SendMessageA(frameWnd, WM_FRAME_TABLEDATA, 0, 0);
  // KillTimer returns 0 when the window has no such timer, so it serves as the question whether
  // one was started, and stops it if so.
  EXPECT_EQ(0, ::KillTimer(frameWnd, CGameFrameWnd::kNoticeTimer));
  room.NoticePeriod = 30;
  ::SendMessageA(frameWnd, WM_FRAME_TABLEDATA, 0, 0);
  EXPECT_NE(0, ::KillTimer(frameWnd, CGameFrameWnd::kNoticeTimer));
  PumpFor(200);  // the posted enter
}

TEST_F(FrameTest, ANoticeHostStoredWithItsSchemeKeepsOne) {
  const char* dir = getenv("DORQ_HTTP_NOTICES");
  ASSERT_NE(nullptr, dir);
  int httpPort = atoi(ReadFileText((std::string(dir) + ".port").c_str()).c_str());
  ASSERT_NE(0, httpPort);
  const std::string requests = std::string(dir) + ".log";
  // Host and path joined by '/' as they are; "http://" only where the host has none.
  const struct {
    // A format for snprintf: %d takes the port of the HTTP server.
    const char* host;
    // The path itself starts with '/', and one more joins it to the host, hence "//notify"; a host
    // that ends in '/' makes it three. The leading quote and "GET " anchor the search, so the form
    // with two slashes does not match a line with three.
    const char* request;
  } cases[] = {
      {"127.0.0.1:%d", "\"GET //notify/game/7.txt HTTP"},
      {"127.0.0.1:%d/", "\"GET ///notify/game/7.txt HTTP"},
      {"http://127.0.0.1:%d", "\"GET //notify/game/7.txt HTTP"},
      {"HTTP://127.0.0.1:%d/", "\"GET ///notify/game/7.txt HTTP"},
  };
  auto count = [&](const char* request) {
    std::string log = ReadFileText(requests.c_str());
    size_t n = 0;
    for (size_t at = log.find(request); at != std::string::npos; at = log.find(request, at + 1)) ++n;
    return n;
  };
  RoomInfo& room = theApp.GetTableData().Room;
  theApp.m_nGameId = 7;
  for (const auto& c : cases) {
    snprintf(room.NoticeHost, sizeof room.NoticeHost, c.host, httpPort);
    frame->m_pChat->Notices.clear();
    // Cases 1 and 3 expect the same request, as do 2 and 4, and other tests add to the same log.
    // Only a rise above the earlier count proves that this download made the request.
    size_t before = count(c.request);
    ASSERT_TRUE(frame->QueueNoticeDownload()) << room.NoticeHost;
    EXPECT_TRUE(PumpUntil([&] { return frame->GetPendingDownloadCount() == 0; }, kWait)) << room.NoticeHost;
    ASSERT_EQ(1u, frame->m_pChat->Notices.size()) << room.NoticeHost;
    EXPECT_EQ(0u, frame->m_pChat->Notices[0].find("<notify>first line")) << room.NoticeHost;
    // The server may write its log line after the answer has arrived, so the count is waited for.
    EXPECT_TRUE(PumpUntil([&] { return count(c.request) > before; }, kWait)) << room.NoticeHost;
  }
}

TEST_F(FrameTest, TheBrowserGetsOnlyCheckedAddressesAsOneArgument) {
  CBrowserRecorder browser;
  ASSERT_TRUE(browser.Installed());
  theApp.OpenUrlInBrowser("http://a.example/page?x=1&y=2", 0);
  EXPECT_TRUE(browser.WaitForLines(1, kWait));
  EXPECT_TRUE(PumpUntil([&] { return theApp.GetPendingBrowserJobs() == 0; }, kWait));
  // The whole address arrives inside one pair of quotes, with '?' and '&' untouched.
  EXPECT_EQ("\"http://a.example/page?x=1&y=2\"\r\n", browser.Calls());
  // A space and a quote would split the address into several arguments; the other two are schemes
  // that are not for web pages.
  for (const char* refused : {"http://a.example/a b", "http://a.example/\" -new \"x", "javascript:alert(1)",
                              "file:///c:/windows/win.ini"}) {
    theApp.OpenUrlInBrowser(refused, 0);
    EXPECT_TRUE(PumpUntil([&] { return theApp.GetPendingBrowserJobs() == 0; }, kWait)) << refused;
  }
  // Gives a browser that was started by mistake the time to write its line before the log is
  // compared again.
  PumpFor(500);
  EXPECT_EQ("\"http://a.example/page?x=1&y=2\"\r\n", browser.Calls());
  // The pending count is theApp's list; the live count is the job objects that exist. They can
  // differ, so both have to reach 0.
  EXPECT_TRUE(PumpUntil([&] { return FrameBrowserJob::GetLiveCount() == 0; }, kWait)) << "each job freed";
}

TEST_F(FrameTest, AnOpeningStillUnderWayWhenTheGameEndsIsFreedOnceByItsWorker) {
  CBrowserRecorder browser;
  ASSERT_TRUE(browser.Installed());
  // The two ends that let go of the jobs: the frame's, after its bounded wait, and
  // the application's, which waits no more.
  const struct {
    // The case that destroys the frame has to come last, because the case before it still needs
    // the window.
    const char* url;
    bool frameEnds;
  } cases[] = {{"http://a.example/at-the-applications-end", false}, {"http://a.example/at-the-frames-end", true}};
  size_t calls = 0;
  for (const auto& c : cases) {
    ASSERT_EQ(0, FrameBrowserJob::GetLiveCount()) << c.url;
    {
      // Taken before the opening so that the new worker cannot start on its job. The end of this
      // block lets it go on, after the checks that need it stopped.
      CWorkerStartHold hold;
      ASSERT_TRUE(hold.Held());
      theApp.OpenUrlInBrowser(c.url, 0);
      EXPECT_EQ(1, theApp.GetPendingBrowserJobs()) << c.url;
      if (c.frameEnds)
        ::DestroyWindow(frameWnd);
      else
        theApp.ReleaseBrowserJobs(NULL, 0);
      EXPECT_EQ(0, theApp.GetPendingBrowserJobs()) << c.url << ": nothing left to free under the worker";
      EXPECT_EQ(1, FrameBrowserJob::GetLiveCount()) << c.url << ": the worker still has its job";
    }
    // The worker gets on: it opens the page, then frees its job and reports nothing.
    ++calls;
    // The log is not emptied between the cases, so the running total is expected: 1 line, then 2.
    EXPECT_TRUE(browser.WaitForLines(calls, kWait)) << c.url;
    EXPECT_NE(std::string::npos, browser.Calls().find(c.url)) << c.url;
    EXPECT_TRUE(PumpUntil([&] { return FrameBrowserJob::GetLiveCount() == 0; }, kWait)) << c.url;
    EXPECT_EQ(0, theApp.GetPendingBrowserJobs()) << c.url;
  }
  EXPECT_TRUE(FrameGone());
}

TEST_F(FrameTest, ADoneMessageTakesOnlyAJobItsWorkerHasFinishedWith) {
  CBrowserRecorder browser;
  ASSERT_TRUE(browser.Installed());
  {
    CWorkerStartHold hold;
    ASSERT_TRUE(hold.Held());
    theApp.OpenUrlInBrowser("http://a.example/forged", 0);
    ASSERT_EQ(1, theApp.GetPendingBrowserJobs());
    // Anyone on the desktop may post the message; whatever it names, a job whose
    // worker still runs stays with it.
    const FrameBrowserJob* running = theApp.GetPendingBrowserJob(0);
    ASSERT_NE(nullptr, running);
    // Nothing, an address that is no job, and the address of a real pending job. The last is the
    // hard one: the job is in the list, so only the fact that its worker has not finished keeps it
    // from being freed under the worker.
    for (WPARAM forged : {(WPARAM)0, (WPARAM)&browser, (WPARAM)running})
      ::SendMessageA(frameWnd, WM_FRAME_BROWSER_DONE, forged, 0);
    EXPECT_EQ(1, theApp.GetPendingBrowserJobs());
    EXPECT_EQ(1, FrameBrowserJob::GetLiveCount());
  }
  EXPECT_TRUE(browser.WaitForLines(1, kWait));
  EXPECT_TRUE(PumpUntil([&] { return theApp.GetPendingBrowserJobs() == 0; }, kWait)) << "its own report takes it";
  EXPECT_TRUE(PumpUntil([&] { return FrameBrowserJob::GetLiveCount() == 0; }, kWait));
}

TEST_F(FrameTest, TheIdleTimerAsksThePlayerToLeave) {
  Enter();
  frame->m_pTable->m_bWaitingForStart = 1;
  // The period is nearly 25 days, so the timer does not fire by itself. It is there so that the
  // KillTimer below can tell whether the handler stopped it.
  frame->SetTimer(CGameFrameWnd::kIdleTimer, 0x7FFFFFF0, NULL);
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kIdleTimer, 0);
  EXPECT_EQ(0, frame->m_pTable->m_bWaitingForStart);
  EXPECT_EQ(0, ::KillTimer(frameWnd, CGameFrameWnd::kIdleTimer)) << "the one-shot is stopped";
  HWND box = FindThreadDialog(::GetCurrentThreadId());
  ASSERT_NE((HWND)NULL, box);
  EXPECT_STREQ("由于您长时间没有开始，系统请您离开游戏！", ItemText(box, 1010));
  EXPECT_STREQ("10", ItemText(box, 1011));
  // Without a table view the same step still ends its timer and asks.
  CSampleTableView* table = frame->m_pTable;
  // Taken out for the second round and put back below, before the frame closes and its end needs
  // the view again.
  frame->m_pTable = nullptr;
  frame->SetTimer(CGameFrameWnd::kIdleTimer, 0x7FFFFFF0, NULL);
  ::SendMessageA(frameWnd, WM_TIMER, CGameFrameWnd::kIdleTimer, 0);
  EXPECT_EQ(0, ::KillTimer(frameWnd, CGameFrameWnd::kIdleTimer));
  // The first box is still open, so the second step has added one of its own.
  EXPECT_EQ(2, CCountdownMsgWnd::GetLiveCount());
  frame->m_pTable = table;
  // Each window's end asks the frame to close; the first close ends the game.
  Click(box, IDCANCEL);
  EXPECT_TRUE(FrameGone());
  EXPECT_EQ(1, lobby->CountType(2));
}

TEST_F(FrameTest, PanelHeightsFollowTheRoomAndTheDisplayMode) {
  Enter();
  // The heights depend on the mode and the 0x8 bit of TableOptions: without the bit 200 in mode 0
  // and 120 in mode 1, with it 104 and 72. For a watcher the bit does not count: the setting that
  // gave 104 gives 200 again with 7 rows.
  theApp.m_nPanelRows = 7;
  EXPECT_EQ(200, frame->GetPanelHeight());
  theApp.m_nDisplayMode = 1;
  EXPECT_EQ(120, frame->GetPanelHeight());
  theApp.GetTableData().Room.TableOptions |= 0x8;
  EXPECT_EQ(72, frame->GetPanelHeight());
  theApp.m_nDisplayMode = 0;
  EXPECT_EQ(104, frame->GetPanelHeight());
  theApp.m_nLookOn = 1;
  EXPECT_EQ(200, frame->GetPanelHeight()) << "a watcher's panel counts rows";
  theApp.m_nLookOn = 0;
  // SetUp does not set the rows or the display mode, so the test has to leave them as later tests
  // expect them.
  theApp.m_nPanelRows = 2;
}

TEST_F(FrameTest, TheTableViewKeepsItsStretchedBackgroundAndCursors) {
  CSampleTableView* table = frame->m_pTable;
  HWND view = table->m_hWnd;
  CRect client;
  // The resizes below use the view's real size, so the first one builds the picture for it and the
  // second, equal one must change nothing.
  table->GetClientRect(&client);
  ::SendMessageA(view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  HBITMAP first = table->GetStretchedBackground();
  ASSERT_NE((HBITMAP)NULL, first);
  ::SendMessageA(view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  EXPECT_EQ(first, table->GetStretchedBackground()) << "the same size rebuilds nothing";
  ::SendMessageA(view, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(client.Width(), table->GetClientWidth()) << "a minimised view keeps its size";
  ::SendMessageA(view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width() + 10, client.Height()));
  HBITMAP second = table->GetStretchedBackground();
  EXPECT_NE((HBITMAP)NULL, second);
  // GetObjectType returns 0 for a handle that names no GDI object, which makes it the test for a
  // deleted bitmap here and at the end.
  EXPECT_EQ(0u, ::GetObjectType(first)) << "the earlier stretched picture is deleted";
  BITMAP info;
  ASSERT_NE(0, ::GetObjectA(second, sizeof info, &info));
  EXPECT_EQ(client.Width() + 10, info.bmWidth);
  // Cursors by mode; mode 3 leaves the cursor as it is.
  table->m_nCursorMode = 1;
  ::SendMessageA(view, WM_SETCURSOR, (WPARAM)view, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(table->m_hCursor1, ::GetCursor());
  table->m_nCursorMode = 3;
  // TRUE says that the message has been dealt with; otherwise the default handling would go on to
  // set the cursor of the window class.
  EXPECT_EQ(TRUE, ::SendMessageA(view, WM_SETCURSOR, (WPARAM)view, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(table->m_hCursor1, ::GetCursor());
  // Without a background nothing is rebuilt.
  HBITMAP background = table->m_hBackground;
  table->m_hBackground = NULL;
  EXPECT_EQ(0, table->RebuildBackground());
  // Put back so that the view still has its own background when it is destroyed.
  table->m_hBackground = background;
  // The stretched picture goes with the view.
  ::DestroyWindow(frameWnd);
  EXPECT_EQ(0u, ::GetObjectType(second));
}

TEST_F(FrameTest, ShortOrForeignLobbyRecordsAreIgnored) {
  // Zero bytes of lengths that do not make a full record of their type; a player-left record, for
  // one, has 16 bytes and gets 8 here.
  lobby->SendToGame(frameWnd, FRAME_LOBBY_TABLEDATA, std::vector<BYTE>(608, 0));
  lobby->SendToGame(frameWnd, FRAME_LOBBY_USERINFO, std::vector<BYTE>(304, 0));
  lobby->SendToGame(frameWnd, FRAME_LOBBY_PLAYERLEFT, std::vector<BYTE>(8, 0));
  // A record sent in the clear deciphers to noise and changes nothing real.
  COPYDATASTRUCT cds = {FRAME_LOBBY_TABLEDATA, 5, (void*)"short"};
  ::SendMessageA(frameWnd, WM_COPYDATA, (WPARAM)lobby->Window(), (LPARAM)&cds);
  PumpFor(300);
  EXPECT_EQ(0, frame->Entered);
  EXPECT_TRUE(frame->ShownUsers.empty());
  EXPECT_EQ(0, frame->m_pTable->StopCalls);
  // Reset in SetUp left the seat empty, so a user id of 0 shows that no part of these records was
  // stored.
  EXPECT_EQ(0, theApp.GetTableData().Seats[0].UserId);
}

}  // namespace
