// The application object's side of the game connection, against the test server:
// the installation's keys from dorq.ini (a missing or malformed key is a start-up
// error that names the setting and never shows its value), the connection wired
// to the application's records and notice thread, and the request helpers with
// the bodies the server receives and the replies they act on.
#include <gtest/gtest.h>

#include "tests/support/TempIni.h"

#include <afxsock.h>

#include <string>
#include <vector>

#include "AppWinTestSupport.h"
#include "client/DialogIds.h"
#include "net/MachineId.h"
#include "net/SocketHelpers.h"
#include "tests/support/AfxSocketEnvironment.h"
#include "tests/support/PeerControl.h"

namespace {

// Milliseconds from the host's clock. Wine's GetTickCount reads a tick the wineserver
// refreshes when it gets to run, so on a loaded machine it can lag the real time by
// more than a tenth of a second and make a pause look shorter than it was.
DWORD ClockMs() {
  // The absolute count means nothing on its own. Callers subtract two readings to time a step.
  LARGE_INTEGER now, frequency;
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  // Multiplying before dividing keeps the milliseconds: with a frequency of 10,000,000, a count of
  // 25,000,000 gives 2500, while dividing first would give 2 whole seconds. The cast drops the
  // high bits, which does no harm because callers use only the unsigned difference of two
  // readings.
  return static_cast<DWORD>(now.QuadPart * 1000 / frequency.QuadPart);
}

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new AfxSocketEnvironment);

// LoadKeys fails without a well-formed lobby key, so the connection fixture has to supply one even
// though its tests never read it back.
const char kLobbyKeyHex[] = "000102030405060708090a0b0c0d0e0f";

// Works on the record's bytes as they lie in memory, so two records compare equal only if every
// byte matches, and the text can be held against a body the server reports.
template <class T>
std::string HexOf(const T& record) {
  return PeerHex(&record, sizeof record);
}

std::string Repeat(const std::string& hex, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += hex;
  return s;
}

// Builds one scripted reply of the test server as JSON. Rule(10, "01000000") gives
// {"code":10,"body":"01000000"}; with an empty body the field is left out altogether, which is how
// the tests script a reply that has a code but no data.
std::string Rule(int code, const std::string& bodyHex = "") {
  std::string r = "{\"code\":" + std::to_string(code);
  if (!bodyHex.empty()) r += ",\"body\":\"" + bodyHex + "\"";
  return r + "}";
}

// A 408-byte table snapshot with a pattern of its own, every value of which is a
// chair, a card id and a count at once (0..3), so that it arrives as it was sent.
std::string SnapshotHex() {
  int32_t ints[sizeof(TableSnapshot) / 4];
  // The values run 1, 0, 3, 2 and repeat, so neighbouring fields differ and a shifted copy shows
  // up in a comparison.
  for (size_t i = 0; i < sizeof ints / sizeof ints[0]; ++i) ints[i] = int32_t((i * 3 + 1) % 4);
  return PeerHex(ints, sizeof ints);
}

// Writes the two keys into a dorq.ini of the test's own; null leaves a key out.
void WriteKeys(const TempIni& ini, const char* server, const char* lobby) {
  // Null writes nothing, while an empty string still writes the setting with an empty value. The
  // key cases use both, and both must count as missing.
  if (server) ini.Write("KEYS", "ServerKey", server);
  if (lobby) ini.Write("KEYS", "LobbyKey", lobby);
}

// The user of every case: user 0x0A0B0C0D in room 0x102 at table 7, chair 2.
const std::string kHeadHex = "0d0c0b0a" "02010000" "07000000" "02000000";

// The communication thread is started once for the whole suite, while the application's records,
// the keys and the connection are set up afresh for each test. The tests share the global theApp,
// so any field a test changes and a later one depends on must be reset in SetUp.
class AppConnectionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(theApp.StartCommThread()); }
  static void TearDownTestSuite() {
    // Disconnect comes first because the connection notifies the very thread that StopCommThread
    // ends.
    theApp.Connection.Disconnect();
    theApp.StopCommThread();
  }

  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so TearDown
    // must cope with a connection that was never opened.
    ASSERT_TRUE(m_info.Load()) << m_info.Error();
    ASSERT_TRUE(m_control.Open(m_info)) << m_control.LastError();
    ResetLaunchParams(&theApp.Launch);
    // The user, room, table and chair set here reappear in kHeadHex as little-endian 32-bit words,
    // for example UserId 0x0A0B0C0D as 0d0c0b0a and RoomId 0x0102 as 02010000. Change both
    // together.
    theApp.Launch.GameId = 31;
    theApp.Launch.RoomId = 0x0102;
    theApp.Launch.LobbyValue = 0x77;
    theApp.Launch.UserId = 0x0A0B0C0D;
    theApp.Launch.TableNo = 7;
    theApp.Launch.ChairNo = 2;
    memset(theApp.Players, 0, sizeof theApp.Players);
    memset(theApp.LookOns, 0, sizeof theApp.LookOns);
    memset(&theApp.Room, 0, sizeof theApp.Room);
    // The filler differs from the 0..3 pattern of SnapshotHex, so a test can tell a snapshot that
    // was taken over from one that was left alone.
    memset(&theApp.Snapshot, 0x5A, sizeof theApp.Snapshot);
    theApp.EnteredRunningGame = 0;
    // The server's key reaches the connection only through dorq.ini.
    WriteKeys(m_ini, m_info.Get("key").c_str(), kLobbyKeyHex);
    CString error;
    ASSERT_TRUE(theApp.LoadKeys(m_ini.path(), &error)) << (LPCTSTR)error;
    theApp.Connection.Need = 0;
    HideNotice();
  }
  void TearDown() override {
    theApp.Connection.Disconnect();
    HideNotice();
  }

  // Starts a new scripted server and connects the application to it. The keys must be loaded by
  // then, which SetUp does. The assertions leave only this helper, so a test goes on after a
  // failed connect and its own checks fail as well.
  void Connect(const std::string& script) {
    int port = m_control.NewServer(script);
    ASSERT_GT(port, 0) << m_control.LastError();
    int proxyFailed = -1;
    ASSERT_TRUE(theApp.Connection.ConnectServer("127.0.0.1", port, &proxyFailed));
  }

  // Every message that the server received, once at least count have come.
  CPeerJson Received(int count) {
    // Waits first, because messages may still be on their way when a helper returns, and then
    // fetches the whole list. The size must equal count, so an extra message that has arrived
    // fails the test just as a lacking one does.
    CPeerJson got;
    EXPECT_TRUE(m_control.Ok("{\"cmd\":\"wait\",\"messages\":" + std::to_string(count) + "}"))
        << m_control.LastError();
    EXPECT_TRUE(m_control.Ok("{\"cmd\":\"received\"}", &got)) << m_control.LastError();
    EXPECT_EQ(size_t(count), got["messages"].Size()) << got.Dump();
    return got;
  }

  static HWND Notice() { return theApp.GetNoticeWindow(); }
  static CString NoticeText() { return WindowText(::GetDlgItem(Notice(), IDC_NOTICE_TEXT)); }
  static bool NoticeShown() { return ::IsWindowVisible(Notice()) != FALSE; }
  static void HideNotice() {
    theApp.ShowNotice(NULL, FALSE);
    // The window may still be visible when ShowNotice returns, so the hiding is waited for.
    // Otherwise the notice of one case could be taken for that of the next.
    EXPECT_TRUE(WaitUntil([] { return !NoticeShown(); }));
  }

  CPeerInfo m_info;
  CPeerControl m_control;
  TempIni m_ini;
};

TEST_F(AppConnectionTest, TheConnectionWorksOnTheApplicationsRecordsAndPushesToTheNoticeThread) {
  // Addresses are compared, not contents: the connection has to write into the application's own
  // storage, and a copy with equal values would not do.
  const GameConnectionRecords& r = theApp.Connection.GetRecords();
  EXPECT_EQ(&theApp.Launch, r.Launch);
  EXPECT_EQ(&theApp.Players, r.Players);
  EXPECT_EQ(&theApp.LookOns, r.LookOns);
  EXPECT_EQ(&theApp.Snapshot, r.Snapshot);
  EXPECT_EQ(&theApp.EnteredRunningGame, r.EnteredRunningGame);
  // Without this check two zero ids would compare equal below and hide a thread that never
  // started.
  ASSERT_NE(0u, theApp.GetCommThreadId());
  EXPECT_EQ(theApp.GetCommThreadId(), theApp.Connection.GetNotifyThread());
  // The key that dorq.ini gave is the one the server decodes with.
  Connect("{}");
  EXPECT_FALSE(theApp.QueryGameRunning());
  CPeerJson got = Received(1);
  EXPECT_EQ(GM_GAME_RUNNING, got["messages"][0]["id"].AsInt());
  EXPECT_EQ(0x100, got["messages"][0]["cipher"].AsInt());
}

TEST_F(AppConnectionTest, TheEnterBodyComesFromTheLaunchTheRoomAndTheUsersOwnRecord) {
  theApp.Room.RoomOptions = 0x4001;
  theApp.Room.EnterValue92 = 92;
  theApp.Room.EnterValue96 = 96;
  theApp.Room.TableOptions = 0x40;
  theApp.Room.EnterValue104 = 104;
  PlayerInfo& seated = theApp.Players[2];
  seated.UserId = theApp.Launch.UserId;
  seated.Chair = 2;
  seated.LobbyValue4 = 4;
  seated.Silver = 80;
  seated.LobbyValue84 = 84;
  seated.Score = 104;
  // Slot 5 is not the user's chair number 2, so a lookup in LookOns by chair would land on an
  // empty record.
  PlayerInfo& watcher = theApp.LookOns[5];
  watcher = seated;
  // Only Silver and LookOn differ from the seated record, so 80 or 81 in the request tells which
  // of the two records was read.
  watcher.Silver = 81;
  watcher.LookOn = 1;
  char machineId[kMachineIdSize] = {0};
  GetMachineUniqueID(machineId);
  // An empty id would let the string comparison below pass without showing anything.
  ASSERT_NE('\0', machineId[0]);

  struct {
    const char* what;
    int lookOn;
    int chair;
    int32_t mark, silver;
  } cases[] = {
      {"seated: the record of his chair", 0, 2, 0, 80},
      {"a watcher: his slot", 1, 2, kEnterWatcherMark, 81},
      {"a seated chair outside 0..3: no record", 0, 4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    theApp.Launch.LookOn = c.lookOn;
    theApp.Launch.ChairNo = c.chair;
    EnterGameRequest body;
    // Filling the request with 0xEE exposes any field that FillEnterRequest leaves unwritten: a
    // forgotten Zero44 would hold 0xEEEEEEEE instead of 0.
    memset(&body, 0xEE, sizeof body);
    theApp.FillEnterRequest(&body);
    EXPECT_EQ(theApp.Launch.UserId, body.UserId);
    EXPECT_EQ(c.mark, body.WatcherMark);
    EXPECT_EQ(31, body.GameId);
    EXPECT_EQ(0x77, body.LobbyValue);
    EXPECT_EQ(0x0102, body.RoomId);
    EXPECT_EQ(c.silver, body.Silver);
    // A silver of 0 marks the case without a record, where every value taken from the record must
    // be 0, while those of the launch and the room are still filled in.
    EXPECT_EQ(c.silver ? 84 : 0, body.LobbyValue84);
    EXPECT_EQ(c.silver ? 104 : 0, body.Score);
    EXPECT_EQ(c.silver ? 4 : 0, body.LobbyValue4);
    EXPECT_EQ(7, body.TableNo);
    // The chair is copied from the launch even when it is out of range, so the third case sends 4.
    EXPECT_EQ(c.chair, body.Chair);
    EXPECT_EQ(0, body.Zero44);
    EXPECT_EQ(0x4001u, body.RoomOptions);
    EXPECT_STREQ(machineId, body.MachineId);
    EXPECT_EQ(92, body.EnterValue92);
    EXPECT_EQ(96, body.EnterValue96);
    EXPECT_EQ(0x40u, body.TableOptions);
    EXPECT_EQ(104, body.EnterValue104);
    // The reserved words are joined with OR, so a single set bit in one of them fails the check.
    EXPECT_EQ(0, body.Zero52[0] | body.Zero52[1] | body.Zero108[0] | body.Zero108[1]);
  }
}

TEST_F(AppConnectionTest, EnteringTakesARunningGameAndShowsTheRefusalsNotice) {
  const std::string snapshot = SnapshotHex();
  // The replies are used up in order, one for each entry. Code 100501 comes twice on purpose: the
  // watcher gets a notice for it and the seated player does not.
  Connect("{\"replies\":{\"100099\":[" + Rule(10, snapshot) + "," + Rule(100501) + "," + Rule(100503) + "," +
          Rule(100501) + "]}}");
  theApp.Players[2].UserId = theApp.Launch.UserId;
  // The seated record and the watcher's hold different amounts, so the bodies of the two kinds of
  // entry differ.
  theApp.Players[2].Silver = 500;
  theApp.LookOns[0].UserId = theApp.Launch.UserId;
  theApp.LookOns[0].Silver = 600;
  // The two texts tell the user that the game has not formally begun and can be watched later, and
  // that entering failed and should be started again.
  const char* const notStarted = "游戏还未正式开始，请稍后旁观";
  const char* const failed = "进入游戏失败，请重新开始";
  struct {
    const char* what;
    int lookOn;
    BOOL result;
    const char* notice;  // null: none, and no pause
    int entered;         // this entry joined a running game
  } cases[] = {
      {"seated into a running game", 0, TRUE, nullptr, 1},
      {"a watcher before the start", 1, FALSE, notStarted, 0},
      {"refused", 0, FALSE, failed, 0},
      {"seated, 100501: no notice", 0, FALSE, nullptr, 0},
  };
  std::vector<std::string> sent;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    theApp.Launch.LookOn = c.lookOn;
    EnterGameRequest expected;
    // The expected body comes from the same function that the previous test checks field by field.
    // Here only its unchanged arrival at the server matters.
    theApp.FillEnterRequest(&expected);
    sent.push_back(HexOf(expected));
    DWORD start = ClockMs();
    EXPECT_EQ(c.result, theApp.EnterGame());
    DWORD elapsed = ClockMs() - start;
    // Each entry's own reply says it, whatever an earlier one left.
    EXPECT_EQ(c.entered, theApp.EnteredRunningGame);
    if (c.notice != nullptr) {
      EXPECT_GE(elapsed, 1900u) << "the notice is left to be read";
      // The text is read together with the visibility, because the window may be shown before or
      // after EnterGame returns.
      EXPECT_TRUE(WaitUntil([&] { return NoticeShown() && NoticeText() == c.notice; }));
      HideNotice();
    } else {
      // No pause: quicker than the pause itself, however slow the machine's round trip.
      EXPECT_LT(elapsed, kEnterNoticePauseMs);
      EXPECT_FALSE(NoticeShown());
    }
  }
  // Three refusals followed the first entry, and none of them may disturb the snapshot it stored.
  EXPECT_EQ(snapshot, HexOf(theApp.Snapshot));

  CPeerJson got = Received(4);
  for (size_t i = 0; i < sent.size(); ++i) {
    const CPeerJson& m = got["messages"][i];
    EXPECT_EQ(GM_ENTER_GAME, m["id"].AsInt());
    EXPECT_EQ(1, m["reply_wanted"].AsInt());
    EXPECT_EQ(sent[i], m["body"].AsString()) << i;
  }
}

TEST_F(AppConnectionTest, GameRunningLeaveAndTableRequests) {
  const std::string snapshot = SnapshotHex();
  // Each request id has its own list of replies. Both the code and the body must fit: a right code
  // without a body and a wrong code with a good body are failures alike.
  Connect("{\"replies\":{"
          "\"100150\":[" + Rule(10, "01000000") + "," + Rule(10) + "," + Rule(11, "01000000") + "],"
          "\"100151\":[" + Rule(12, snapshot) + "," + Rule(10) + "," + Rule(10, snapshot) + "]}}");
  EXPECT_EQ(1, theApp.QueryGameRunning()) << "running";
  EXPECT_EQ(0, theApp.QueryGameRunning()) << "code 10 without a body";
  EXPECT_EQ(0, theApp.QueryGameRunning()) << "another code";

  // The expected messages below mark this request as wanting no reply, so TRUE says that it was
  // sent and nothing about the server's answer.
  EXPECT_TRUE(theApp.LeaveTable(0, 3, 0x55));
  // LookOn stays 1 for the rest of the test, so the table requests below are made as a watcher
  // too.
  theApp.Launch.LookOn = 1;
  EXPECT_TRUE(theApp.LeaveTable(1, 2, theApp.Launch.UserId));

  // The copy proves that a failed refresh leaves the stored table as it was, even when the refused
  // reply carried a full snapshot.
  TableSnapshot before = theApp.Snapshot;
  EXPECT_FALSE(theApp.RefreshTableSnapshot()) << "code 12";
  EXPECT_EQ(HexOf(before), HexOf(theApp.Snapshot));
  EXPECT_FALSE(theApp.RefreshTableSnapshot()) << "code 10 without a snapshot";
  EXPECT_EQ(HexOf(before), HexOf(theApp.Snapshot));
  EXPECT_TRUE(theApp.RefreshTableSnapshot());
  EXPECT_EQ(snapshot, HexOf(theApp.Snapshot));

  // The rows follow the order of the calls above. Each body is the 16-byte head, its own fields
  // and eight zero bytes, which makes 24 bytes for the running query, 40 for leaving and 28 for
  // the table request.
  const struct {
    int32_t id;
    int wait;
    std::string body;
  } expected[] = {
      {GM_GAME_RUNNING, 1, kHeadHex + Repeat("00", 8)},
      {GM_GAME_RUNNING, 1, kHeadHex + Repeat("00", 8)},
      {GM_GAME_RUNNING, 1, kHeadHex + Repeat("00", 8)},
      {GM_LEAVE_TABLE, 0, kHeadHex + "00000000" "00000000" "03000000" "55000000" + Repeat("00", 8)},
      {GM_LEAVE_TABLE, 0, kHeadHex + "01000000" "01000000" "02000000" "0d0c0b0a" + Repeat("00", 8)},
      {GM_GET_TABLE, 1, kHeadHex + "01000000" + Repeat("00", 8)},
      {GM_GET_TABLE, 1, kHeadHex + "01000000" + Repeat("00", 8)},
      {GM_GET_TABLE, 1, kHeadHex + "01000000" + Repeat("00", 8)},
  };
  const size_t n = sizeof expected / sizeof expected[0];
  CPeerJson got = Received(int(n));
  // The second bound keeps a short list from being indexed past its end. Received has already
  // reported the wrong count.
  for (size_t i = 0; i < n && i < got["messages"].Size(); ++i) {
    SCOPED_TRACE(i);
    const CPeerJson& m = got["messages"][i];
    EXPECT_EQ(expected[i].id, m["id"].AsInt());
    EXPECT_EQ(expected[i].wait, m["reply_wanted"].AsInt());
    EXPECT_EQ(expected[i].body, m["body"].AsString());
  }
}

TEST_F(AppConnectionTest, WithoutAConnectionEveryHelperFailsAtOnceAndShowsNothing) {
  // No Connect call precedes this, so each helper meets a closed connection. The limit of 1000 ms
  // for all four also rules out the notice pause, which the entry test measures at 1900 ms or
  // more.
  DWORD start = ::GetTickCount();
  EXPECT_FALSE(theApp.EnterGame());
  EXPECT_EQ(0, theApp.QueryGameRunning());
  EXPECT_FALSE(theApp.LeaveTable(1, 2, theApp.Launch.UserId));
  EXPECT_FALSE(theApp.RefreshTableSnapshot());
  EXPECT_LT(::GetTickCount() - start, 1000u);
  ::Sleep(100);
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(0, theApp.EnteredRunningGame);
}

// ---- keys ----

class AppKeysTest : public ::testing::Test {
protected:
  void TearDown() override {
    // Leave the application with no keys: other suites load their own.
    CString error;
    theApp.LoadKeys("", &error);
  }
};

TEST_F(AppKeysTest, AWrongOrMissingKeyIsAStartUpErrorThatNeverShowsTheValue) {
  // Upper-case digits are used here on purpose, since keys are accepted in either case.
  const char* const good = "00112233445566778899AABBCCDDEEFF";
  // It has the right length of 32 characters, so only the characters themselves can cause the
  // refusal. The next value has 33 valid digits, so there only the length can.
  const char* const bad = "0011223344556677XYZ9aabbccddeeff";  // not hex
  const char* const longer = "00112233445566778899aabbccddeeff0";
  struct {
    const char* what;
    const char* server;
    const char* lobby;
    KeyStatus status;
    const char* setting;  // named in the error
  } cases[] = {
      {"no server key", nullptr, good, KEYS_SERVER_MISSING, "ServerKey"},
      {"a server key that is not hex", bad, good, KEYS_SERVER_MALFORMED, "ServerKey"},
      {"a server key one digit too long", longer, good, KEYS_SERVER_MALFORMED, "ServerKey"},
      {"no lobby key", good, nullptr, KEYS_LOBBY_MISSING, "LobbyKey"},
      {"a lobby key that is not hex", good, bad, KEYS_LOBBY_MALFORMED, "LobbyKey"},
      {"an empty lobby key", good, "", KEYS_LOBBY_MISSING, "LobbyKey"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Keys held from before are let go by a failed load.
    TempIni valid;
    WriteKeys(valid, good, good);
    // The old text shows that a successful load clears the message.
    CString error = "old";
    ASSERT_TRUE(theApp.LoadKeys(valid.path(), &error));
    EXPECT_TRUE(error.IsEmpty());
    ASSERT_TRUE(theApp.HasKeys());

    TempIni ini;
    WriteKeys(ini, c.server, c.lobby);
    EXPECT_FALSE(theApp.LoadKeys(ini.path(), &error));
    EXPECT_STREQ(DescribeKeyStatus(c.status), error);
    EXPECT_NE(-1, error.Find(c.setting)) << (LPCTSTR)error;
    // Besides the whole values, eight-digit pieces in both cases are searched for, so a message
    // that quotes only part of a key fails too.
    for (const char* value : {good, bad, longer, "00112233", "AABBCCDD", "aabbccdd"})
      EXPECT_EQ(-1, error.Find(value)) << value;
    EXPECT_FALSE(theApp.HasKeys());
    // This holds even where one key of the file was good: a failed load leaves no half-filled set
    // behind.
    EXPECT_EQ(nullptr, theApp.GetLobbyKey());
    EXPECT_EQ(nullptr, theApp.GetDomainKey());
  }
  {
    SCOPED_TRACE("no ini file at all");
    CString error;
    EXPECT_FALSE(theApp.LoadKeys("C:\\no such folder\\dorq.ini", &error));
    // With no file both keys are lacking, and the server key is the one reported.
    EXPECT_STREQ(DescribeKeyStatus(KEYS_SERVER_MISSING), error);
  }
}

TEST_F(AppKeysTest, TheLobbyAndDomainKeysAreHeldForTheirUsers) {
  TempIni ini;
  WriteKeys(ini, "00112233445566778899aabbccddeeff", "ffeeddccbbaa99887766554433221100");
  CString error;
  ASSERT_TRUE(theApp.LoadKeys(ini.path(), &error));
  // The bytes stand in the order of the hex text: its first pair, ff, becomes byte 0.
  const BYTE lobby[kKeyBytes] = {0xff, 0xee, 0xdd, 0xcc, 0xbb, 0xaa, 0x99, 0x88,
                                 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00};
  ASSERT_NE(nullptr, theApp.GetLobbyKey());
  EXPECT_EQ(0, memcmp(lobby, theApp.GetLobbyKey(), kKeyBytes));
  EXPECT_EQ(nullptr, theApp.GetDomainKey()) << "none given: the allow list cannot be read";

  // The domain key is optional, so the load above succeeded without it. A second load of the same
  // file picks it up.
  ini.Write("KEYS", "DomainKey", "0f0e0d0c0b0a09080706050403020100");
  ASSERT_TRUE(theApp.LoadKeys(ini.path(), &error));
  ASSERT_NE(nullptr, theApp.GetDomainKey());
  // The first and last bytes together show that the text was decoded in order over all 16 bytes.
  EXPECT_EQ(0x0f, theApp.GetDomainKey()[0]);
  EXPECT_EQ(0x00, theApp.GetDomainKey()[15]);
}

}  // namespace
