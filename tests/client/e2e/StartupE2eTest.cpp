// The client's start-up end to end: the real program started by the test lobby
// under Wine, against the game server or a scripted one, one row per way start-up
// can go. Each row checks the leave requests the server read (or that there were
// none), the lobby's exit notice (or its absence) and the process's end. The
// client's boxes are pressed by the row; only the waits the client itself makes
// (the failure notice's pause, the silent server) take their time.
#include "tests/client/e2e/ClientRun.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const int kNoExit = 0;
const int kNoLeave = -1;
const int kAny = -2;

// The version verdict's 28-byte reply body.
std::string VerdictBody(int code, int value) {
  unsigned char body[28] = {0};
  for (int i = 0; i < 4; ++i) {
    body[i] = (unsigned char)((uint32_t)code >> (8 * i));
    body[4 + i] = (unsigned char)((uint32_t)value >> (8 * i));
  }
  return PeerHex(body, sizeof body);
}

std::string VersionScript(const std::string& body) {
  return "{\"replies\":{\"20001\":{\"body\":\"" + body + "\"}}}";
}

// A server that takes the client in: its version, a game that is not running, and
// everything else with code 10; enter is the rule for the enter request.
std::string AcceptingScript(const std::string& enter) {
  return "{\"replies\":{\"20001\":{\"body\":\"" + VerdictBody(12, 0) +
         "\"},\"100150\":{\"body\":\"00000000\"},\"100099\":" + enter + ",\"*\":{\"code\":10}}}";
}

enum ServerKind { GAME, SCRIPTED, NO_SERVER, NOT_ASKED };
enum Act {
  ACT_WAIT,           // the client ends by itself
  ACT_PRESS_NO,       // the offer to start the lobby, declined
  ACT_PRESS_YES,      // accepted: the lobby starts with an empty line
  ACT_ENTER_EXIT,     // the table, then the exit button
  ACT_RESEND_EXIT,    // the table, a second table data (Row::Patch), then the exit button
  ACT_REFUSED_ENTER,  // the frame, the refused enter, the close that follows
};

struct Row {
  const char* Name;
  ServerKind Server;
  std::string Script;   // a scripted server's script
  std::string Launch;   // more members of lobby_launch
  Act Do;
  std::string Text;     // what the client must show (GBK), empty: nothing checked
  std::string NotText;  // what it must not show
  int ExitType;         // the exit notice's type, or kNoExit
  bool FromFrame;       // the notice names the frame (else window 0)
  int TooOld;
  int UpdateVersion;
  int LeaveKind;        // the leave request's kind, or kNoLeave
  int Enters;           // enter requests the server saw, or kAny
  std::string Patch;    // ACT_RESEND_EXIT: the table data's patch
  std::string Exe;      // keys ("Name=Value;...", "-" none) of a copy of the client (ClientCopy)
};

class StartupE2eTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    m_suite = CE2eSuite::Get(&error);
    ASSERT_NE(nullptr, m_suite) << error;
  }

  void RunRow(const Row& row, int index, RowReport* report);

  CE2eSuite* m_suite = nullptr;
};

void StartupE2eTest::RunRow(const Row& row, int index, RowReport* report) {
  CRowLink link;
  std::string error;
  if (!link.Open(&error)) {
    report->Failures.push_back(error);
    return;
  }
  const CE2eSuite& suite = *m_suite;
  std::unique_ptr<CChairLease> lease;
  RunSetup setup;
  // Rows off the table play users of their own: their exit notices, sent before
  // there is a frame, are told apart by the user.
  const int ownUser = 5001 + index;
  if (row.Server == GAME) {
    lease.reset(new CChairLease(*m_suite));
    setup = suite.GameSetup(lease->Chair(), row.Launch);
  } else {
    setup.Lobby = suite.Lobby();
    std::string fields = "\"user\":" + std::to_string(ownUser);
    if (row.Server == SCRIPTED) {
      CPeerJson made;
      if (!link.Ctl().Ok("{\"cmd\":\"new_server\",\"key\":" + CPeerJson::Quote(suite.Install().Key("ServerKey")) +
                             ",\"script\":" + row.Script + "}",
                         &made)) {
        report->Failures.push_back("new_server: " + made.Dump());
        return;
      }
      setup.Server = made["server"].AsString();
      fields += ",\"port\":" + std::to_string(made["port"].AsInt());
    } else if (row.Server == NO_SERVER) {
      // Nothing listens on port 1 of the loopback.
      fields += ",\"port\":1";
    }
    setup.Launch = "\"user\":1001,\"fields\":{" + fields + "}";
    if (!row.Launch.empty()) setup.Launch += "," + row.Launch;
  }
  if (!row.Exe.empty()) {
    std::string exe = ClientCopy(suite.Install(), "dorq-row" + std::to_string(index), row.Exe, "", &error);
    if (exe.empty()) {
      report->Failures.push_back(error);
      return;
    }
    setup.Launch += ",\"exe\":" + CPeerJson::Quote(exe);
  }

  CClientRun run(link, setup);
  if (!run.Launch()) {
    report->Failures.push_back(run.Error());
    return;
  }
  std::unique_ptr<CTestLobby> bare;
  switch (row.Do) {
    case ACT_WAIT:
    case ACT_REFUSED_ENTER:
      break;
    case ACT_PRESS_NO:
      ROW_CHECK(run.PressBox("是否启动", IDNO), run.Error());
      break;
    case ACT_PRESS_YES: {
      // The lobby that the client starts finds its hub through Roomdeck.ini.
      bare.reset(new CTestLobby(link.Ctl()));
      bool made = bare->Create(suite.Install()) && bare->Prepare();
      ROW_CHECK(made, "the second lobby: " + bare->Error());
      ROW_CHECK(run.PressBox("是否启动", IDYES), run.Error());
      bool connected = made && bare->WaitConnected(30000);
      if (made) bare->Unprepare();
      ROW_CHECK(connected, "the client did not start the lobby: " + bare->Error());
      if (connected) {
        CPeerJson hello = bare->Command("lobby_wait", "\"event\":\"connected\",\"timeout_ms\":0")["entries"][0];
        std::string line = hello["line"].AsString();
        // Started with an empty line, the program sees only its own path.
        ROW_CHECK(line.find("Roomdeck.exe") != std::string::npos && line.find("--") == std::string::npos,
                  "the lobby was started with the line " + line);
      }
      break;
    }
    case ACT_ENTER_EXIT:
    case ACT_RESEND_EXIT:
      if (!run.WaitForTableData() || !run.WaitForEnters(1)) {
        report->Failures.push_back(run.Error());
        break;
      }
      if (row.Do == ACT_RESEND_EXIT) {
        CPeerJson sent = link.Lobby(suite.Lobby(), "lobby_send",
                                    "\"type\":1,\"to\":" + std::to_string(run.FrameToken()) + ",\"patch\":" + row.Patch);
        ROW_CHECK(sent["sent"]["result"].AsInt() == 1, "the second table data: " + sent.Dump());
      }
      // Posted after whatever the table data posted: the close comes last.
      ROW_CHECK(run.PressExit(), "the exit button");
      break;
  }
  if (!row.Text.empty()) {
    std::string texts;
    ROW_CHECK(run.WaitForText(row.Text, 20000, &texts), run.Error());
    ROW_CHECK(row.NotText.empty() || texts.find(row.NotText) == std::string::npos,
              "the client shows " + GbkToUtf8(row.NotText) + ": " + GbkToUtf8(texts));
  }
  RunOutcome out = run.Finish();
  ROW_CHECK(out.Ended, run.Error());
  ROW_CHECK(out.ExitCode == 0, "exit code " + std::to_string(out.ExitCode));

  if (row.ExitType == kNoExit) {
    ROW_CHECK(out.ExitNotices.empty(), "an exit notice came: " + (out.ExitNotices.empty() ? "" : out.ExitNotices[0].Dump()));
  } else if (out.ExitNotices.size() != 1) {
    report->Failures.push_back(std::to_string(out.ExitNotices.size()) + " exit notices, not one");
  } else {
    const CPeerJson& n = out.ExitNotices[0];
    int user = row.Server == GAME ? CE2eSuite::UserOf(setup.Chair) : ownUser;
    char want[200];
    snprintf(want, sizeof want, "type %d, window %s, user %d, too old %d, update %d", row.ExitType,
             row.FromFrame ? "the frame" : "0", user, row.TooOld, row.UpdateVersion);
    bool ok = n["type"].AsInt() == row.ExitType && n["user"].AsInt() == user && n["too_old"].AsInt() == row.TooOld &&
              n["update_version"].AsInt() == row.UpdateVersion && n["lost"].AsInt() == 0 &&
              n["lookon"].AsInt() == 0 && n["rest_zero"].AsBool() &&
              (row.FromFrame ? (uint32_t)n["window"].AsInt() != 0 && (DWORD)n["pid"].AsInt() == run.Pid()
                             : n["window"].AsInt() == 0) &&
              n["size"].AsInt() == 188;
    ROW_CHECK(ok, std::string("exit notice: want ") + want + ", got " + n.Dump());
  }

  int user = row.Server == GAME ? CE2eSuite::UserOf(setup.Chair) : ownUser;
  int chair = row.Server == GAME ? setup.Chair : 0;
  if (row.LeaveKind == kNoLeave) {
    ROW_CHECK(out.Leaves.empty(), "a leave request came");
  } else if (out.Leaves.size() != 1) {
    report->Failures.push_back(std::to_string(out.Leaves.size()) + " leave requests, not one");
  } else {
    const SeenLeave& l = out.Leaves[0];
    ROW_CHECK(l.Kind == row.LeaveKind && l.Chair == chair && l.User == user,
              "leave request kind " + std::to_string(l.Kind) + " chair " + std::to_string(l.Chair) + " user " +
                  std::to_string(l.User));
  }
  if (row.Enters != kAny) ROW_CHECK(out.Enters == row.Enters, std::to_string(out.Enters) + " enter requests");
  // Without its keys the client never connects.
  if (!row.Exe.empty()) ROW_CHECK(out.Connections == 0, "the server was connected to");
}

// Record 2's chair (+144) of the table data, out of its place.
const char kChairOutOfPlace[] = "[[1404,\"03000000\"]]";
// The same with the room's waiver of the seat check (table options bit 6).
const char kChairOutOfPlaceWaived[] = "[[1404,\"03000000\"],[292,\"40000000\"]]";

TEST_F(StartupE2eTest, EveryWayStartupGoes) {
  const std::string updating = "服务正在更新中";
  const std::vector<Row> rows = {
      // The silent server first: its ten seconds pass while the others run.
      {"server accepts and stays silent", SCRIPTED, "{\"greet\":false}", "", ACT_WAIT, "无法连接游戏服务器", "",
       2, false, 0, 0, kNoLeave, 0, "", ""},
      {"version accepted, entered, exit button", GAME, "", "", ACT_ENTER_EXIT, "", "", 2, true, 0, 0, 1, 1, "", ""},
      {"version: an update is needed", SCRIPTED, VersionScript(VerdictBody(12, 3)), "", ACT_WAIT,
       "您的游戏程序需要更新", "", 2, false, 0, 3, kNoLeave, 0, "", ""},
      {"version: the service is updating", SCRIPTED, VersionScript(VerdictBody(12, -1)), "", ACT_WAIT, updating, "",
       2, false, 0, 0, kNoLeave, 0, "", ""},
      {"version: an older verdict", SCRIPTED, VersionScript(VerdictBody(11, 0)), "", ACT_WAIT, updating, "", 2,
       false, 0, 0, kNoLeave, 0, "", ""},
      {"version: the program is too old", SCRIPTED, VersionScript(VerdictBody(13, 0)), "", ACT_WAIT,
       "您的游戏程序太旧了", "", 2, false, 1, 0, kNoLeave, 0, "", ""},
      {"version: a reply without a verdict", SCRIPTED, VersionScript(""), "", ACT_WAIT, "服务器繁忙", "", 2, false, 0,
       0, kNoLeave, 0, "", ""},
      {"no server", NO_SERVER, "", "", ACT_WAIT, "无法连接游戏服务器", "", 2, false, 0, 0, kNoLeave, kAny, "", ""},
      {"8 fields, the lobby declined", NOT_ASKED, "", "\"count\":8", ACT_PRESS_NO, "", "", kNoExit, false, 0, 0,
       kNoLeave, kAny, "", ""},
      {"8 fields, the lobby started", NOT_ASKED, "", "\"count\":8", ACT_PRESS_YES, "", "", kNoExit, false, 0, 0,
       kNoLeave, kAny, "", ""},
      {"a lone quote", NOT_ASKED, "", "\"form\":\"lone_quote\"", ACT_PRESS_NO, "", "", kNoExit, false, 0, 0,
       kNoLeave, kAny, "", ""},
      {"the enter refused", SCRIPTED, AcceptingScript("{\"code\":100503}"), "", ACT_REFUSED_ENTER, "", "", 2, true,
       0, 0, 1, 1, "", ""},
      {"a second table data fails the seat check", GAME, "", "", ACT_RESEND_EXIT, "", "", 2, true, 0, 0, 1, 1,
       kChairOutOfPlace, ""},
      {"a second table data, the seat check waived", GAME, "", "", ACT_RESEND_EXIT, "", "", 2, true, 0, 0, 1, 2,
       kChairOutOfPlaceWaived, ""},
      {"the server key missing", SCRIPTED, AcceptingScript("{\"code\":10}"), "", ACT_WAIT, "ServerKey", "", 2,
       false, 0, 0, kNoLeave, 0, "", "ServerKey=-"},
      {"the lobby key malformed", SCRIPTED, AcceptingScript("{\"code\":10}"), "", ACT_WAIT, "LobbyKey", "0123zz",
       2, false, 0, 0, kNoLeave, 0, "", "LobbyKey=0123zz"},
  };
  std::vector<std::string> names;
  for (const Row& r : rows) names.push_back(r.Name);
  std::vector<RowReport> reports =
      RunRowsInParallel(names, [&](size_t i, RowReport* report) { RunRow(rows[i], (int)i, report); }, 6);
  for (const RowReport& r : reports)
    for (const std::string& f : r.Failures) ADD_FAILURE() << r.Name << ": " << f;
}

// The lobby's proxy settings are every client's: this row runs alone.
TEST_F(StartupE2eTest, AProxyThatRefusesIsNamed) {
  CRowLink link;
  std::string error;
  ASSERT_TRUE(link.Open(&error)) << error;
  const CTestInstall& install = m_suite->Install();
  CPeerJson made;
  ASSERT_TRUE(link.Ctl().Ok("{\"cmd\":\"new_server\",\"key\":" + CPeerJson::Quote(install.Key("ServerKey")) +
                                ",\"script\":" + AcceptingScript("{\"code\":10}") + "}",
                            &made))
      << made.Dump();
  // SOCKS5: the methods are agreed, then the connect is refused.
  int proxyPort = link.Ctl().NewProxy("socks5", "{\"connect_reply\":\"05050001000000000000\"}");
  ASSERT_NE(0, proxyPort) << link.Ctl().LastError();
  const char* ini = install.RoomdeckIni.c_str();
  ASSERT_TRUE(::WritePrivateProfileStringA("PROXY", "Need", "1", ini) &&
              ::WritePrivateProfileStringA("PROXY", "Host", "localhost", ini) &&
              ::WritePrivateProfileStringA("PROXY", "Port", std::to_string(proxyPort).c_str(), ini) &&
              ::WritePrivateProfileStringA("PROXY", "Sock", "3", ini));
  RunSetup setup;
  setup.Lobby = m_suite->Lobby();
  setup.Server = made["server"].AsString();
  setup.Launch = "\"user\":1001,\"fields\":{\"user\":5901,\"port\":" + std::to_string(made["port"].AsInt()) + "}";
  CClientRun run(link, setup);
  bool launched = run.Launch();
  bool shown = launched && run.WaitForText("无法连接代理服务器【localhost】");
  RunOutcome out;
  if (launched) out = run.Finish();
  // Direct again, as the installation left it.
  ::WritePrivateProfileStringA("PROXY", "Need", "0", ini);
  ::WritePrivateProfileStringA("PROXY", "Host", nullptr, ini);
  ::WritePrivateProfileStringA("PROXY", "Port", "1080", ini);
  ASSERT_TRUE(launched) << run.Error();
  EXPECT_TRUE(shown) << run.Error();
  EXPECT_TRUE(out.Ended) << run.Error();
  EXPECT_EQ(0u, out.ExitCode);
  ASSERT_EQ(1u, out.ExitNotices.size());
  EXPECT_EQ(2, out.ExitNotices[0]["type"].AsInt());
  EXPECT_EQ(0, out.ExitNotices[0]["window"].AsInt());
  EXPECT_EQ(0u, out.Leaves.size());
  EXPECT_EQ(0, out.Connections) << "the proxy refused: the server never saw the client";
}

}  // namespace
