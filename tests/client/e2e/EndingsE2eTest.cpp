// Every way the client ends, end to end: the real client started by the test lobby
// against a game server of the row's own. Each row drives one ending and then checks
// what the server received (the leave requests: kind, chair, user), what the lobby
// received (the exit notice with its fields, or none) and how the process ended
// (exit code 0: no crash), or that the window stayed when the ending was refused.
#include "tests/client/e2e/E2eHarness.h"

#include "client/table/TableResources.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const int kTable = 3;

struct EndingRow {
  const char* Name;
  const char* Game;    // new_game members besides the key and the roster
  const char* Launch;  // lobby_launch members besides the port
  bool Start;          // press Start and wait for the running clock first (a
                       // watcher: launched once the bots' game runs)
  // Drives the ending; FALSE (with the client's Error) when a step failed.
  std::function<bool(CE2eClient&)> Act;
  bool Keeps;  // the window stays: then the row closes it with the exit button and OK
  std::vector<E2eLeave> Leaves;
  int ExitType;  // the exit notice's type, 0 for none
  int LookOn;
  int Lost;
  // For a window that stays: how the row ends it afterwards (null: the exit button
  // and OK); and a lobby_config for the row's launch (reset after it).
  std::function<bool(CE2eClient&)> Then = nullptr;
  const char* LobbyConfig = nullptr;
};

std::ostream& operator<<(std::ostream& os, const EndingRow& row) { return os << row.Name; }

// Held bots keep the first turn, so a started game's clock runs until the row acts.
const char kHeld[] = R"("config":{"think_ms":null})";

const E2eLeave kMyLeave = {1, 0, kE2eMe};

bool ExitButton(CE2eClient& c) { return c.Driver().Command(1002); }

bool ExitAndConfirm(CE2eClient& c, int button) {
  return ExitButton(c) && c.Press(u8"游戏还没有结束，现在退出要扣你分", button);
}

// The lobby's record of a player who left (type 6).
bool PlayerLeft(CE2eClient& c, int chair) {
  return CE2eHarness::Get().Lobby().Ok("lobby_send", "\"type\":6,\"chair\":" + std::to_string(chair));
}

// The client has taken every message pushed before this one: its note to the lobby
// (100998) arrives there after them.
bool Drained(CE2eClient& c, int value) {
  return c.Push("\"id\":100998,\"value\":" + std::to_string(value)) &&
         !c.WaitLobby("forward", "{\"lparam\":" + std::to_string(value) + "}").IsNull();
}

// How many requests of an id the server has received.
int Received(CE2eClient& c, int id) {
  CPeerJson got;
  if (!c.Game("received", "\"conn\":\"all\"", &got)) return 0;
  int n = 0;
  for (size_t i = 0; i < got["messages"].Size(); ++i) n += got["messages"][i]["id"].AsInt() == id ? 1 : 0;
  return n;
}

bool OneBoxFor(CE2eClient& c, int ms) {
  // Nothing else of the frame shows while its box is open.
  DWORD start = ::GetTickCount();
  while ((int)(::GetTickCount() - start) < ms) {
    if (c.BoxTexts().size() > 1) return false;
    ::Sleep(50);
  }
  return c.BoxTexts().size() == 1;
}

const EndingRow kRows[] = {
    {"ExitButtonWithNoGame", kHeld, "", false, ExitButton, false, {kMyLeave}, 2, 0, 0},
    {"ExitButtonConfirmedWhileAGameRuns", kHeld, "", true, [](CE2eClient& c) { return ExitAndConfirm(c, IDOK); },
     false, {kMyLeave}, 2, 0, 0},
    {"CancelKeepsTheWindow", kHeld, "", true, [](CE2eClient& c) { return ExitAndConfirm(c, IDCANCEL); }, true,
     {kMyLeave}, 2, 0, 0},
    {"TheCountdownKeepsTheWindow", kHeld, "", true,
     [](CE2eClient& c) {
       // The question counts down 5 seconds and closes itself: the window stays.
       return ExitButton(c) &&
              E2eWaitFor([&] { return c.BoxTexts().size() == 1; }, 15000) &&
              E2eWaitFor([&] { return c.BoxTexts().empty(); }, 20000);
     },
     true, {kMyLeave}, 2, 0, 0},
    {"TheRoomRefusesLeavingARunningGame", kHeld, "", true,
     [](CE2eClient& c) { return ExitButton(c) && c.Press(u8"生命不息，战斗不止，请继续游戏。", IDOK); }, true, {}, 2, 0,
     0,
     [](CE2eClient& c) {
       // The table ends when a player quits: the connection is gone, and so is the game.
       return c.Push("\"id\":101022,\"chair\":1,\"forced\":0") && c.Press(u8"已经离开，游戏结束。", IDOK);
     },
     R"("table":{"patch":[[16,"00400000"]]})"},
    {"ConnectionLostWhileSeatedWithTheClockRunning", kHeld, "", true,
     [](CE2eClient& c) {
       return c.CloseConnection() &&
              E2eWaitFor([&] { return c.BoxTexts().size() == 1; }, 15000) &&
              c.BoxTexts()[0].find(u8"与服务器连接断开，请尽快重入房间续玩。") != std::string::npos &&
              c.Press(u8"您的位置【测试房间_三号桌】", IDOK);
     },
     false, {}, 5, 0, 1},
    {"ConnectionLostWhileWatching", R"("config":{"think_ms":null,"clients":[]})", "\"user\":2001", true,
     [](CE2eClient& c) { return c.CloseConnection() && c.Press(u8"与服务器连接断开", IDOK); }, false, {}, 2, 1, 0},
    {"ConnectionLostWithTheClockStoppedKeepsTheConnection", kHeld, "", false,
     [](CE2eClient& c) {
       // The network library's error notice with the connection still open: the
       // client does not close it, so its leave request still reaches the server.
       return c.Push("\"id\":2,\"body\":\"\"") && c.Press(u8"与服务器连接断开", IDOK);
     },
     false, {kMyLeave}, 2, 0, 0},
    {"PlayerQuit", kHeld, "", true,
     [](CE2eClient& c) {
       return c.Push("\"id\":101022,\"chair\":1,\"forced\":1,\"silver\":-200,\"score\":-3") &&
              c.Press(u8"已经强行退出，游戏结束。(扣除200两,3分)", IDOK);
     },
     false, {}, 2, 0, 0},
    {"PlayerLeftEndsAfterThreeSeconds", kHeld, "", true, [](CE2eClient& c) { return PlayerLeft(c, 1); }, false,
     {{0, 1, kE2eRight}}, 0, 0, 0},
    {"PlayerLeftThenQuitEndsAfterTheQuitBox", kHeld, "", true,
     [](CE2eClient& c) {
       if (!PlayerLeft(c, 1) || !c.WaitLeaves(1)) return false;
       if (!c.Push("\"id\":101022,\"chair\":1,\"forced\":0")) return false;
       if (!E2eWaitFor([&] { return c.BoxTexts().size() == 1; }, 15000)) return false;
       // Past the 3 seconds after the lobby's record the client is still there: the
       // server's notice came first, so it ends with the box.
       ::Sleep(4500);
       return c.IsRunning() && c.Press(u8"已经离开，游戏结束。", IDOK);
     },
     false, {{0, 1, kE2eRight}}, 2, 0, 0},
    {"SilverShort", kHeld, "", false,
     [](CE2eClient& c) {
       return c.Push("\"id\":101013,\"chair\":1") && c.Press(u8"lisi的银子不够了，这一桌游戏结束。", IDOK);
     },
     false, {kMyLeave}, 2, 0, 0},
    {"ScoreShort", kHeld, "", false,
     [](CE2eClient& c) {
       return c.Push("\"id\":101014,\"chair\":2") && c.Press(u8"wangwu的积分不够了，这一桌游戏结束。", IDOK);
     },
     false, {kMyLeave}, 2, 0, 0},
    {"ScoreOver", kHeld, "", false,
     [](CE2eClient& c) {
       return c.Push("\"id\":101016,\"chair\":3") && c.Press(u8"zhaoliu的积分超出限制，这一桌游戏结束。", IDOK);
     },
     false, {kMyLeave}, 2, 0, 0},
    {"AutomaticPlayLimit", R"("config":{"think_ms":null,"turn_seconds":2,"auto_limit":1},"deal":{"dealer":2})", "",
     true,
     [](CE2eClient& c) {
       // My partner dealt, so I lead; the clock runs out and the client plays for me
       // once, which is the limit: it leaves, and says so.
       return c.Press(u8"系统对此作断线逃跑处理", IDOK, 30000);
     },
     false, {kMyLeave}, 2, 0, 0},
    {"StartRequestFailed", R"("config":{"think_ms":null},"script":{"replies":{"100099":[{"action":"game"},{"action":"ignore"}]}})",
     "", false,
     [](CE2eClient& c) {
       // The table data again makes the client enter again; while it waits for the
       // answer (30 seconds), the user presses Start and the connection is reset:
       // the start request goes out on a dead connection. Its box stands alone: the
       // connection-lost notice behind it shows nothing.
       if (!CE2eHarness::Get().Lobby().Ok("lobby_send", "\"type\":1")) return false;
       if (!E2eWaitFor([&] { return Received(c, 100099) >= 2; }, 15000)) return false;
       if (!c.Driver().Click(IDC_TABLE_START) || !c.CloseConnection("rst")) return false;
       if (!E2eWaitFor([&] { return !c.BoxTexts().empty(); }, 45000)) return false;
       return OneBoxFor(c, 1500) && c.Press(u8"请求发送失败", IDOK);
     },
     false, {}, 2, 0, 0},
    {"LobbyWindowDestroyed", kHeld, "", false,
     [](CE2eClient& c) { return CE2eHarness::Get().Lobby().Ok("lobby_destroy"); }, false, {}, 0, 0, 0},
    // ---- one ending at a time ----
    {"PlayerQuitWhileTheLeaveQuestionIsOpen", kHeld, "", true,
     [](CE2eClient& c) {
       if (!ExitButton(c) || !E2eWaitFor([&] { return c.BoxTexts().size() == 1; }, 15000)) return false;
       CPeerJson got;
       // The client takes the notice (it closes its connection) and shows no box of it.
       if (!c.Push("\"id\":101022,\"chair\":1,\"forced\":1,\"silver\":-200,\"score\":-3") ||
           !c.Game("game_wait", "\"log\":\"closed\",\"timeout_ms\":15000", &got) || !got["done"].AsBool())
         return false;
       return OneBoxFor(c, 1000) && c.Press(u8"游戏还没有结束", IDCANCEL);
     },
     false, {}, 2, 0, 0},
    {"SilverShortDuringTheConnectionLostBox", kHeld, "", false,
     [](CE2eClient& c) {
       if (!c.Push("\"id\":2,\"body\":\"\"") || !E2eWaitFor([&] { return c.BoxTexts().size() == 1; }, 15000))
         return false;
       return c.Push("\"id\":101013,\"chair\":1") && Drained(c, 77) && OneBoxFor(c, 500) &&
              c.Press(u8"与服务器连接断开", IDOK);
     },
     false, {kMyLeave}, 2, 0, 0},
    {"TwoClosesInARowWhileAGameRuns", kHeld, "", true,
     [](CE2eClient& c) {
       return c.PostToFrame(WM_CLOSE) && c.PostToFrame(WM_CLOSE) &&
              E2eWaitFor([&] { return c.BoxTexts().size() == 1; }, 15000) && OneBoxFor(c, 500) &&
              c.Press(u8"游戏还没有结束", IDOK);
     },
     false, {kMyLeave}, 2, 0, 0},
    {"TwoClosesInARowWithNoGame", kHeld, "", false,
     [](CE2eClient& c) { return c.PostToFrame(WM_CLOSE) && c.PostToFrame(WM_CLOSE); }, false, {kMyLeave}, 2, 0, 0},
};

class Endings : public ::testing::TestWithParam<EndingRow> {};

void CheckExitNotice(CE2eClient& c, const EndingRow& row, uint32_t frame) {
  CPeerJson notices = c.ExitNotices();
  if (row.ExitType == 0) {
    EXPECT_EQ(0u, notices.Size()) << "no exit notice: " << notices.Dump();
    return;
  }
  ASSERT_EQ(1u, notices.Size()) << "one exit notice: " << notices.Dump();
  const CPeerJson& n = notices[0];
  EXPECT_EQ(row.ExitType, n["type"].AsInt());
  EXPECT_EQ(188, n["size"].AsInt());
  EXPECT_EQ((long long)frame, n["window"].AsInt());
  EXPECT_EQ((long long)frame, n["wparam"].AsInt());
  EXPECT_EQ(row.LookOn ? kE2eWatcher : kE2eMe, n["user"].AsInt());
  EXPECT_EQ(kTable, n["table"].AsInt());
  EXPECT_EQ(0, n["chair"].AsInt());
  EXPECT_EQ(row.LookOn, n["lookon"].AsInt());
  EXPECT_EQ(row.Lost, n["lost"].AsInt());
  EXPECT_EQ(0, n["too_old"].AsInt());
  EXPECT_EQ(1, n["game_id"].AsInt());
  EXPECT_TRUE(n["rest_zero"].AsBool());
}

TEST_P(Endings, Row) {
  const EndingRow& row = GetParam();
  CE2eHarness& h = CE2eHarness::Get();
  ASSERT_TRUE(h.Ready()) << h.Error();
  CE2eGame game;
  ASSERT_TRUE(h.NewGame(row.Game, &game)) << h.Error();
  CE2eClient c(h, game);
  CPeerJson got;
  if (row.Start && row.LookOn) {
    // A watcher enters a game that runs.
    ASSERT_TRUE(c.Game("game_wait", R"("phase":"playing","timeout_ms":30000)", &got) && got["done"].AsBool())
        << got.Dump();
  }
  if (row.LobbyConfig != nullptr) {
    ASSERT_TRUE(h.Lobby().Ok("lobby_config", row.LobbyConfig)) << h.Lobby().Error();
  }
  ASSERT_TRUE(c.Launch(row.Launch)) << c.Error();
  ASSERT_TRUE(c.WaitEntered()) << c.Error();
  if (row.LobbyConfig != nullptr) {
    ASSERT_TRUE(h.Lobby().Ok("lobby_config", R"("table":{"patch":[]})")) << h.Lobby().Error();
  }
  if (row.Start && !row.LookOn) {
    ASSERT_TRUE(c.StartGame()) << c.Error();
  }
  const uint32_t frame = (uint32_t)(UINT_PTR)c.Driver().Frame();

  ASSERT_TRUE(row.Act(c)) << c.Error() << "; the client's boxes: " << ::testing::PrintToString(c.BoxTexts())
                          << (c.IsRunning() ? "; it runs" : "; it has ended") << "; leaves: " << ToString(c.Leaves());
  if (row.Keeps) {
    // The box has gone; nothing left the client, and it is still there.
    EXPECT_TRUE(E2eWaitFor([&] { return c.BoxTexts().empty(); }, 15000));
    EXPECT_TRUE(c.IsRunning() && c.Driver().IsAlive());
    EXPECT_EQ(0u, c.Leaves().size()) << ToString(c.Leaves());
    EXPECT_EQ(0u, c.ExitNotices().Size());
    // A later ending still runs, once.
    if (row.Then) {
      ASSERT_TRUE(row.Then(c)) << c.Error();
    } else {
      ASSERT_TRUE(ExitAndConfirm(c, IDOK)) << c.Error();
    }
  }
  long long code = -1;
  ASSERT_TRUE(c.WaitExited(30000, &code)) << c.Error();
  EXPECT_EQ(0, code) << "the client ended cleanly";
  // Whatever the client sent came before its connection's end.
  ASSERT_TRUE(c.Game("game_wait", R"("log":"closed","timeout_ms":15000)", &got) && got["done"].AsBool())
      << got.Dump();
  EXPECT_EQ(ToString(row.Leaves), ToString(c.Leaves())) << "the leave requests the server received";
  CheckExitNotice(c, row, frame);
  if (std::string(row.Name) == "LobbyWindowDestroyed") {
    ASSERT_TRUE(h.RestartLobby()) << h.Error();
  }
}

INSTANTIATE_TEST_SUITE_P(E2e, Endings, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<EndingRow>& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

const char* const kUserNames[4] = {"zhang", "lisi", "wangwu", "zhaoliu"};

std::vector<std::string> SplitLine(std::string line) {
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
  std::vector<std::string> fields;
  size_t at = 0;
  for (;;) {
    size_t bar = line.find('|', at);
    fields.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) return fields;
    at = bar + 1;
  }
}

// Ends a client whose game runs with the exit button and OK, and checks that it left
// once and told the lobby once.
void ExitWhileTheGameRuns(CE2eClient& c, const char* what) {
  SCOPED_TRACE(what);
  const uint32_t frame = (uint32_t)(UINT_PTR)c.Driver().Frame();
  ASSERT_TRUE(ExitAndConfirm(c, IDOK)) << c.Error();
  long long code = -1;
  ASSERT_TRUE(c.WaitExited(30000, &code)) << c.Error();
  EXPECT_EQ(0, code);
  ASSERT_TRUE(c.WaitLeaves(1)) << ToString(c.Leaves());
  EXPECT_EQ(ToString({kMyLeave}), ToString(c.Leaves()));
  CPeerJson notices = c.ExitNotices();
  ASSERT_EQ(1u, notices.Size()) << notices.Dump();
  EXPECT_EQ(2, notices[0]["type"].AsInt());
  EXPECT_EQ((long long)frame, notices[0]["window"].AsInt());
}

}  // namespace

// A whole game against three bots, played through the window by the driver, to the
// score sheet, whose texts are the server's settlement; then the exit button.
TEST(E2eGame, AWholeGameToTheScoreSheet) {
  CE2eHarness& h = CE2eHarness::Get();
  ASSERT_TRUE(h.Ready()) << h.Error();
  CE2eGame game;
  // Time enough for every turn however slowly the machine runs, and no automatic
  // play counted: the game is the driver's to play.
  ASSERT_TRUE(h.NewGame(R"("config":{"seed":5,"turn_seconds":90,"auto_limit":0})", &game)) << h.Error();
  CE2eClient c(h, game);
  ASSERT_TRUE(c.Launch()) << c.Error();
  ASSERT_TRUE(c.WaitEntered()) << c.Error();
  PlayOptions options;
  options.Server = game.Server;
  options.TimeoutMs = 60000;
  std::string moves;
  options.Log = [&](const std::string& text) { moves += text + "\n"; };
  PlayResult played;
  if (!PlayGames(h.Ctl(), c.Driver(), options, &played)) {
    CPeerJson state;
    c.Game("game", R"("since":0)", &state);
    FAIL() << played.Error << "\n" << moves << "\nthe server: phase " << state["phase"].Dump() << " turn "
           << state["turn"].Dump() << " must_lead " << state["must_lead"].Dump() << " counts " << state["counts"].Dump()
           << " finished " << state["finished"].Dump() << " timed " << state["timed"].Dump() << " awaiting "
           << state["awaiting"].Dump() << "\nlog tail " << state["log"][state["log"].Size() - 3].Dump()
           << state["log"][state["log"].Size() - 2].Dump() << state["log"][state["log"].Size() - 1].Dump()
           << "\nboxes " << ::testing::PrintToString(c.BoxTexts());
  }
  ASSERT_EQ(1u, played.Sheets.size());
  EXPECT_GT(played.Plays, 0);

  CPeerJson state;
  ASSERT_TRUE(c.Game("game", R"("since":1000000000)", &state));
  const CPeerJson& result = state["result"];
  const std::string& sheet = played.Sheets[0];
  EXPECT_NE(std::string::npos, sheet.find(result["kind_name"].AsString())) << sheet;
  for (int chair = 0; chair < 4; ++chair) {
    std::string line = std::string(kUserNames[chair]) + u8"：" + std::to_string(result["score"][chair].AsInt()) + u8"分";
    EXPECT_NE(std::string::npos, sheet.find(line)) << line << " in " << sheet;
  }

  // No game runs any more: the exit button closes at once.
  const uint32_t frame = (uint32_t)(UINT_PTR)c.Driver().Frame();
  ASSERT_TRUE(ExitButton(c));
  long long code = -1;
  ASSERT_TRUE(c.WaitExited(30000, &code)) << c.Error();
  EXPECT_EQ(0, code);
  ASSERT_TRUE(c.WaitLeaves(1)) << ToString(c.Leaves());
  EXPECT_EQ(ToString({kMyLeave}), ToString(c.Leaves()));
  CPeerJson notices = c.ExitNotices();
  ASSERT_EQ(1u, notices.Size()) << notices.Dump();
  EXPECT_EQ(2, notices[0]["type"].AsInt());
  EXPECT_EQ((long long)frame, notices[0]["window"].AsInt());
}

// A refused play whose re-sync fails too: the client ends without an exit notice or
// a leave request reaching the server, and a new copy of it starts with the same
// line but the watcher flag 0 and the relaunched flag 1, enters and takes the chair.
TEST(E2eGame, TheRelaunchAfterAFailedResync) {
  CE2eHarness& h = CE2eHarness::Get();
  ASSERT_TRUE(h.Ready()) << h.Error();
  CE2eGame game;
  ASSERT_TRUE(h.NewGame(R"("config":{"think_ms":null},"deal":{"dealer":2},
                            "script":{"replies":{"100102":{"code":20},"100151":{"code":11}}})",
                        &game))
      << h.Error();
  CE2eClient first(h, game);
  ASSERT_TRUE(first.Launch()) << first.Error();
  ASSERT_TRUE(first.WaitEntered()) << first.Error();
  ASSERT_TRUE(first.StartGame()) << first.Error();

  // My partner dealt: I lead. The server refuses the play.
  CPeerJson state, hint;
  ASSERT_TRUE(E2eWaitFor([&] { return first.Driver().IsShown(IDC_TABLE_PLAY); }, 15000));
  ASSERT_TRUE(first.Game("game", R"("since":1000000000)", &state));
  ASSERT_EQ(0, state["turn"].AsInt());
  ASSERT_TRUE(first.Game("game_hint", R"("chair":0)", &hint)) << first.Error();
  std::vector<int> hand, ids;
  for (size_t i = 0; i < state["hands"][0].Size(); ++i) hand.push_back((int)state["hands"][0][i].AsInt());
  for (size_t i = 0; i < hint["ids"].Size(); ++i) ids.push_back((int)hint["ids"][i].AsInt());
  ASSERT_TRUE(first.Driver().SelectCards(hand, ids, 0));
  ASSERT_TRUE(E2eWaitFor([&] { return first.Driver().IsEnabled(IDC_TABLE_PLAY); }, 5000));
  ASSERT_TRUE(first.Driver().Click(IDC_TABLE_PLAY));

  long long code = -1;
  ASSERT_TRUE(first.WaitExited(30000, &code)) << first.Error();
  EXPECT_EQ(0, code);
  CPeerJson announced = h.Lobby().Wait("gamewnd", "{}", 2, 60000, first.Since());
  ASSERT_FALSE(announced.IsNull()) << h.Lobby().Error();
  const CPeerJson& again = announced[1];
  ASSERT_NE((long long)first.Pid(), again["pid"].AsInt());
  EXPECT_EQ(0u, first.ExitNotices().Size()) << "the relaunching copy tells the lobby nothing";
  EXPECT_EQ(0u, first.Leaves().size()) << ToString(first.Leaves());

  // The new line: the launch's own fields, with the watcher flag 0 and relaunched 1.
  std::vector<std::string> was = SplitLine(first.Line());
  std::vector<std::string> now = SplitLine(again["line"].AsString());
  ASSERT_EQ(12u, was.size()) << first.Line();
  ASSERT_EQ(12u, now.size()) << again["line"].AsString();
  for (size_t i = 0; i < 12; ++i) {
    if (i == 8) EXPECT_EQ("0", now[i]) << "the watcher flag";
    else if (i == 9) EXPECT_EQ("1", now[i]) << "the relaunched flag";
    else EXPECT_EQ(was[i], now[i]) << "field " << i;
  }

  CE2eClient second(h, game);
  ASSERT_TRUE(second.Adopt((DWORD)again["pid"].AsInt(), again["launch_token"].AsString(), first.Since()));
  ASSERT_TRUE(second.WaitEntered(60000, 2)) << second.Error();
  ExitWhileTheGameRuns(second, "the relaunched copy");
}
