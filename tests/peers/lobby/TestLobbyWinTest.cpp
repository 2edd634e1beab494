// The test lobby against the fake client, through the hub as a later test of
// the client will drive it: the launch line and its bad forms, the answer to the
// frame's announcement (at once and late), the table data and the other records
// in every encoding, the exit notices and the other messages it logs, message
// boxes pressed by their text, a relaunched copy's line, a lobby started with an
// empty line, and the end of a client whose lobby window is destroyed.
#include "tests/support/TestLobby.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/WinUtil.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const int kWait = 20000;
// Offsets into the deciphered table data. The parts meet end to end: four player records of 320
// bytes from 620 reach 1900, where the watchers start, and one watcher brings the total to 2220.
const int kTableBlock = 444;
const int kPlayers = 620;
const int kWatchers = 1900;
const int kPlayerInfo = 320;

// Reads a little-endian 32-bit value. An offset past the end gives INT32_MIN, so a short record
// shows up as a failed comparison and not as a read outside the buffer. The bytes are widened to
// unsigned first, so that shifting the top one by 24 never reaches a sign bit.
int32_t IntAt(const Bytes& b, size_t at)
{
    if (at + 4 > b.size())
        return INT32_MIN;
    return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 |
                     (uint32_t)b[at + 3] << 24);
}

// Reads a fixed-size text field, ending at the first zero byte, the field's size or the end of the
// buffer, whichever comes first. The bytes come back unconverted, in the record's own encoding.
std::string TextAt(const Bytes& b, size_t at, size_t size)
{
    std::string s;
    for (size_t i = at; i < at + size && i < b.size() && b[i] != 0; i++)
        s += (char)b[i];
    return s;
}

// Command lines are compared as hex: they carry GBK bytes, which do not fit in UTF-8 JSON text,
// and a mismatch stays readable in the failure output.
std::string Hex(const std::string& s) { return PeerHex(s.data(), s.size()); }

// One table: a client in chair 0, bots in 1 to 3, a watcher of chair 1.
// JSON is UTF-8 (u8); the records and the command line carry GBK.
const char kRoster[] = u8R"({"game_id": 3, "lobby_value": 5, "table": 2,
  "room": {"id": 7, "name": "测试房间", "table_name": "二号桌", "options": 0},
  "players": [
    {"chair": 0, "user_id": 1001, "name": "player0", "nickname": "东家", "portrait": 1, "silver": 10000},
    {"chair": 1, "user_id": 1002, "name": "bot1", "portrait": 2, "silver": 20000, "bot": true},
    {"chair": 2, "user_id": 1003, "name": "bot2", "portrait": 3, "bot": true},
    {"chair": 3, "user_id": 1004, "name": "bot3", "portrait": 4, "bot": true}],
  "watchers": [{"user_id": 2001, "name": "li", "nickname": "旁观者", "chair": 1}]})";

class TestLobbyTest : public ::testing::Test
{
protected:
    // The steps depend on each other: the game needs the installation's key, and the lobby needs
    // the server address that the new game returns. A failed ASSERT only leaves this function, so
    // SetUp checks again that there is a lobby.
    static void SetUpTestSuite()
    {
        s_ctl.reset(new CPeerControl);
        s_install.reset(new CTestInstall);
        CPeerInfo info;
        ASSERT_TRUE(info.Load()) << info.Error();
        ASSERT_TRUE(s_ctl->Open(info)) << s_ctl->LastError();
        ASSERT_TRUE(s_install->Load()) << s_install->Error;
        CPeerJson game;
        ASSERT_TRUE(s_ctl->Ok(std::string("{\"cmd\":\"new_game\",\"key\":") +
                                  CPeerJson::Quote(s_install->Key("ServerKey")) + ",\"roster\":" + OneLine(kRoster) + "}",
                              &game))
            << game.Dump();
        // Must be stored before the lobby is created, because LobbyMembers reads s_server.
        s_server = game["server"].AsString();
        s_port = (int)game["port"].AsInt();
        s_lobby.reset(new CTestLobby(*s_ctl));
        ASSERT_TRUE(s_lobby->Create(*s_install, LobbyMembers())) << s_lobby->Error();
        ASSERT_TRUE(s_lobby->Start()) << s_lobby->Error();
    }

    static void TearDownTestSuite()
    {
        // The lobby was built on *s_ctl, so it goes before the connection does.
        s_lobby.reset();
        s_ctl.reset();
        s_install.reset();
    }

    // Members without the enclosing braces, ready to be pasted into a larger command. Usable only
    // once s_server and s_install are filled; the last test uses it again for a second lobby.
    static std::string LobbyMembers()
    {
        return "\"server\":" + CPeerJson::Quote(s_server) + ",\"client\":" +
               CPeerJson::Quote(s_install->ClientFolder + "FakeClient.exe");
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_lobby) << "the suite's lobby did not start";
        // Every test starts from the lobby's plain answers.
        ASSERT_TRUE(s_lobby->Ok("lobby_config", R"("gamewnd_delay_ms":0,
            "table":{"send":true,"delay_ms":0,"mode":"padded","watchers":null},
            "userinfo":{"send":true,"delay_ms":0,"mode":"padded","user":null},
            "sign":{"send":true,"delay_ms":0,"mode":"padded","user":null,"token":null,"text":null})"))
            << s_lobby->Error();
    }

    // A fake client started by the lobby; its hello (command line, windows, the
    // launch token that names this start of it).
    CPeerJson Launch(const std::string& members = std::string(), CTestLobby* lobby = nullptr)
    {
        lobby = lobby ? lobby : s_lobby.get();
        CPeerJson answer;
        DWORD pid = lobby->Launch(members, &answer);
        EXPECT_NE(0u, pid) << lobby->Error();
        CPeerJson hello = AgentWait(answer["launch_token"].AsString(), nullptr);
        EXPECT_EQ(pid, Pid(hello)) << "the hello of the program this launch started";
        m_launched = answer;
        return hello;
    }

    // The agent of one start of a fake client, by its launch token (never by its
    // process id, which Wine soon gives to another process): its hello, or the
    // entries of an event.
    CPeerJson AgentWait(const std::string& fake, const char* event, const std::string& where = "{}",
                        int count = 1, int since = 0)
    {
        std::string cmd = "{\"cmd\":\"agent_wait\",\"launch_token\":" + CPeerJson::Quote(fake) +
                          ",\"timeout_ms\":" + std::to_string(kWait) + ",\"since\":" + std::to_string(since);
        if (event != nullptr)
            cmd += std::string(",\"event\":") + CPeerJson::Quote(event) + ",\"where\":" + where +
                   ",\"count\":" + std::to_string(count);
        CPeerJson got;
        if (!s_ctl->Ok(cmd + "}", &got) || !got["done"].AsBool())
        {
            ADD_FAILURE() << "agent " << fake << " " << (event ? event : "hello") << ": " << got.Dump();
            return CPeerJson();
        }
        return event == nullptr ? got["entries"][0] : got["entries"];
    }

    int FakeEventCount(const std::string& fake)
    {
        return (int)s_ctl->Command("{\"cmd\":\"agent_events\",\"launch_token\":" + CPeerJson::Quote(fake) + "}")
            ["events"].Size();
    }

    CPeerJson Fake(const std::string& fake, const char* what, const std::string& members = std::string())
    {
        std::string cmd = "{\"cmd\":\"agent_cmd\",\"launch_token\":" + CPeerJson::Quote(fake) + ",\"do\":" +
                          CPeerJson::Quote(what) + ",\"timeout_ms\":30000";
        if (!members.empty())
            cmd += "," + members;
        CPeerJson got = s_ctl->Command(OneLine(cmd + "}"));
        EXPECT_TRUE(got["ok"].AsBool()) << what << ": " << got.Dump();
        return got;
    }

    // The fake's frame announces itself; the record the lobby answers with.
    CPeerJson Announce(const std::string& fake, const std::string& where = "{\"type\":1}")
    {
        CPeerJson reply = Fake(fake, "gamewnd");
        EXPECT_EQ(1, reply["result"].AsInt()) << reply.Dump();
        return AgentWait(fake, "copydata", where)[0];
    }

    // The fake quits; the lobby sees its end (under the token the lobby knows it
    // by, which for a copy the lobby did not start is the lobby's own).
    void Quit(const std::string& fake, int code = 0, const std::string& known = std::string())
    {
        Fake(fake, "quit", "\"code\":" + std::to_string(code));
        EXPECT_FALSE(s_lobby->Wait("exited", Of(known.empty() ? fake : known)).IsNull()) << s_lobby->Error();
    }

    static DWORD Pid(const CPeerJson& hello) { return (DWORD)hello["pid"].AsInt(); }
    static std::string Token(const CPeerJson& hello) { return hello["launch_token"].AsString(); }
    // A lobby event's fields that name one start of a program.
    static std::string Of(const std::string& token) { return "{\"launch_token\":" + CPeerJson::Quote(token) + "}"; }

    static std::unique_ptr<CPeerControl> s_ctl;
    static std::unique_ptr<CTestInstall> s_install;
    static std::unique_ptr<CTestLobby> s_lobby;
    static std::string s_server;
    static int s_port;
    // Not static: the framework builds a new fixture object for each test, so this never holds
    // another test's launch.
    CPeerJson m_launched;
};

std::unique_ptr<CPeerControl> TestLobbyTest::s_ctl;
std::unique_ptr<CTestInstall> TestLobbyTest::s_install;
std::unique_ptr<CTestLobby> TestLobbyTest::s_lobby;
std::string TestLobbyTest::s_server;
int TestLobbyTest::s_port;

TEST_F(TestLobbyTest, StartsTheClientWithTheQuotedLineAloneAndReportsItsEnd)
{
    HWND lobby = HwndFromWire(s_lobby->Window());
    char cls[64] = {};
    GetClassNameA(lobby, cls, sizeof cls);
    EXPECT_STREQ("RoomdeckFrame", cls);
    EXPECT_EQ(lobby, FindWindowA("RoomdeckFrame", nullptr));

    CPeerJson hello = Launch();
    std::string expected = "\"3|127.0.0.1|7|" + std::to_string(s_lobby->Window()) + "|5|1001|2|0|0|0|双扣 - 测试房间 二号桌|" +
                           std::to_string(s_port) + "\"";
    // The whole command line is the quoted line: no program path in front.
    EXPECT_EQ(Hex(expected), hello["line_hex"].AsString());
    EXPECT_EQ(m_launched["line_hex"].AsString(), hello["line_hex"].AsString());
    EXPECT_EQ(12u, hello["parts"].Size());
    EXPECT_EQ((long long)s_lobby->Window(), hello["lobby_window"].AsInt());
    EXPECT_TRUE(hello["key"].AsBool()) << "the fake client finds the installation's dorq.ini beside it";
    Quit(Token(hello), 7);
    CPeerJson exited = s_lobby->Wait("exited", Of(Token(hello)));
    EXPECT_EQ(Pid(hello), (DWORD)exited[0]["pid"].AsInt());
    EXPECT_EQ(7, exited[0]["code"].AsInt());
}

TEST_F(TestLobbyTest, StartsTheClientWithBadLines)
{
    std::string window = std::to_string(s_lobby->Window());
    struct Case
    {
        const char* members;
        std::string line;
    } cases[] = {
        {R"("count":8)", "\"3|127.0.0.1|7|" + window + "|5|1001|2|0\""},
        {R"("form":"lone_quote")", "\""},
        {R"("form":"bare","count":9)", "3|127.0.0.1|7|" + window + "|5|1001|2|0|0"},
        {R"("fields":{"port":0,"title":"t"})", "\"3|127.0.0.1|7|" + window + "|5|1001|2|0|0|0|t|0\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.members);
        CPeerJson hello = Launch(c.members);
        EXPECT_EQ(Hex(c.line), hello["line_hex"].AsString()) << hello["line"].AsString();
        Quit(Token(hello));
    }
}

TEST_F(TestLobbyTest, AnswersTheFrameAtOnceAndSendsItTheTableData)
{
    CPeerJson hello = Launch();
    std::string fake = Token(hello);
    int since = s_lobby->EventCount();
    CPeerJson got = Announce(fake);
    CPeerJson ev = s_lobby->Wait("gamewnd", Of(fake), 1, kWait, since);
    ASSERT_FALSE(ev.IsNull()) << s_lobby->Error();
    EXPECT_EQ(Pid(hello), (DWORD)ev[0]["pid"].AsInt());
    EXPECT_EQ(hello["hwnd"].AsInt(), ev[0]["wparam"].AsInt());
    EXPECT_EQ(2, ev[0]["lparam"].AsInt()) << "the table number";
    EXPECT_TRUE(ev[0]["sent"].AsBool());
    EXPECT_EQ(3, ev[0]["launch"]["game_id"].AsInt()) << "the lobby reads the sender's own command line";

    // Padded to whole blocks; the deciphered table data is the roster's.
    EXPECT_EQ("frame", got["window"].AsString());
    EXPECT_EQ(2224, got["size"].AsInt()) << "2220 bytes padded to whole blocks";
    CPeerJson sent = s_lobby->Wait("sent", "{\"type\":1}", 1, kWait, since);
    ASSERT_FALSE(sent.IsNull());
    Bytes plain = got["plain"].AsHex();
    Bytes table = sent[0]["plain"].AsHex();
    ASSERT_EQ((size_t)kWatchers + kPlayerInfo, table.size());
    plain.resize(table.size() > plain.size() ? plain.size() : table.size());
    EXPECT_EQ(Bytes(table.begin(), table.begin() + plain.size()), plain);
    EXPECT_EQ(4, IntAt(table, kTableBlock + 8)) << "the player count";
    EXPECT_EQ(1, IntAt(table, kTableBlock + 12)) << "the watcher count";
    for (int chair = 0; chair < 4; chair++)
        EXPECT_EQ(chair, IntAt(table, kPlayers + chair * kPlayerInfo + 144)) << "chair " << chair;
    EXPECT_EQ(1001, IntAt(table, kPlayers));
    EXPECT_EQ(2001, IntAt(table, kWatchers));
    EXPECT_EQ(1, IntAt(table, kWatchers + 148)) << "the watcher flag";
    EXPECT_EQ("测试房间", TextAt(table, 20, 64));
    Quit(fake);
}

TEST_F(TestLobbyTest, AnswersLateWhenToldSoAndStillSendsTheTable)
{
    ASSERT_TRUE(s_lobby->Ok("lobby_config", R"("gamewnd_delay_ms":5500)")) << s_lobby->Error();
    std::string fake = Token(Launch());
    CPeerJson reply = Fake(fake, "gamewnd");
    EXPECT_EQ(0, reply["result"].AsInt()) << "the client's 5000 ms run out first";
    EXPECT_EQ(ERROR_TIMEOUT, reply["error"].AsInt());
    CPeerJson ev = s_lobby->Wait("gamewnd", Of(fake));
    ASSERT_FALSE(ev.IsNull());
    EXPECT_GE(ev[0]["answered_ms"].AsInt(), 5500);
    EXPECT_FALSE(AgentWait(fake, "copydata", "{\"type\":1}").IsNull());
    Quit(fake);
}

TEST_F(TestLobbyTest, SendsRecordsPaddedUnpaddedShortAndUnderAWrongKey)
{
    std::string fake = Token(Launch());
    Announce(fake);
    struct Case
    {
        const char* mode;
        int size;
        size_t readable;   // bytes that decipher to the payload
    } cases[] = {
        // the table data of four players and one watcher: 2220 bytes
        {"padded", 2224, 2220}, {"unpadded", 2220, 2208}, {"short", 2219, 2208}, {"wrongkey", 2224, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        int since = FakeEventCount(fake);
        CPeerJson sent;
        ASSERT_TRUE(s_lobby->Ok("lobby_send", std::string("\"type\":1,\"mode\":\"") + c.mode + "\"", &sent))
            << s_lobby->Error();
        EXPECT_EQ(c.size, sent["sent"]["size"].AsInt());
        EXPECT_EQ(1, sent["sent"]["result"].AsInt());
        CPeerJson got = AgentWait(fake, "copydata", "{\"type\":1}", 1, since);
        EXPECT_EQ(c.size, got[0]["size"].AsInt());
        Bytes plain = got[0]["plain"].AsHex();
        Bytes table = sent["sent"]["plain"].AsHex();
        ASSERT_EQ((size_t)c.size, plain.size());
        if (c.readable > 0)
            EXPECT_EQ(Bytes(table.begin(), table.begin() + c.readable), Bytes(plain.begin(), plain.begin() + c.readable));
        else
            EXPECT_NE(Bytes(table.begin(), table.begin() + 16), Bytes(plain.begin(), plain.begin() + 16));
    }
    // A watcher count the payload cannot hold, for the client's clamping.
    CPeerJson sent;
    ASSERT_TRUE(s_lobby->Ok("lobby_send", R"("type":1,"watchers":40)", &sent));
    EXPECT_EQ(40, IntAt(sent["sent"]["plain"].AsHex(), kTableBlock + 12));
    Quit(fake);
}

TEST_F(TestLobbyTest, SendsAWatcherAPlayerWhoLeftAndAUsersDetails)
{
    CPeerJson hello = Launch();
    std::string fake = Token(hello);
    Announce(fake);
    ASSERT_TRUE(s_lobby->Ok("lobby_send", R"("type":4,"watcher":{"user_id":2002,"name":"wang","chair":2})"))
        << s_lobby->Error();
    Bytes w = AgentWait(fake, "copydata", "{\"type\":4}")[0]["plain"].AsHex();
    EXPECT_EQ(2002, IntAt(w, 0));
    EXPECT_EQ("wang", TextAt(w, 20, 32));
    EXPECT_EQ(2, IntAt(w, 144));
    EXPECT_EQ(1, IntAt(w, 148));

    // The player who left: the lobby's window, his user, the table, his chair;
    // then each value wrong in turn.
    struct Case
    {
        const char* members;
        int32_t window, user, table, chair;
    } cases[] = {
        {R"("chair":1)", (int32_t)s_lobby->Window(), 1002, 2, 1},
        {R"("chair":1,"window":1234)", 1234, 1002, 2, 1},
        {R"("chair":2,"table":9)", (int32_t)s_lobby->Window(), 1003, 9, 2},
        {R"("chair":7)", (int32_t)s_lobby->Window(), 0, 2, 7},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
    {
        SCOPED_TRACE(cases[i].members);
        ASSERT_TRUE(s_lobby->Ok("lobby_send", std::string("\"type\":6,") + cases[i].members)) << s_lobby->Error();
        CPeerJson got = AgentWait(fake, "copydata", "{\"type\":6}", (int)i + 1);
        Bytes p = got[i]["plain"].AsHex();
        EXPECT_EQ(16, got[i]["size"].AsInt());
        EXPECT_EQ(cases[i].window, IntAt(p, 0));
        EXPECT_EQ(cases[i].user, IntAt(p, 4));
        EXPECT_EQ(cases[i].table, IntAt(p, 8));
        EXPECT_EQ(cases[i].chair, IntAt(p, 12));
    }

    // WM_APP+4360 is answered with that user's record, sent to its wParam.
    Fake(fake, "showuser", R"("user":1002)");
    CPeerJson ev = s_lobby->Wait("showuser", "{\"lparam\":1002}");
    ASSERT_FALSE(ev.IsNull());
    EXPECT_EQ(hello["hwnd"].AsInt(), ev[0]["wparam"].AsInt());
    CPeerJson user = AgentWait(fake, "copydata", "{\"type\":7}")[0];
    EXPECT_EQ("frame", user["window"].AsString());
    EXPECT_EQ(1002, IntAt(user["plain"].AsHex(), 0));
    EXPECT_EQ(20000, IntAt(user["plain"].AsHex(), 80));
    Quit(fake);
}

TEST_F(TestLobbyTest, AnswersSignRequestsAtTheNoticeWindowWithTheirToken)
{
    CPeerJson hello = Launch();
    std::string fake = Token(hello);
    struct Case
    {
        const char* config;
        const char* token;
        int32_t user;
        int32_t echoed;
        const char* text;
    } cases[] = {
        {"{}", "305419896", 1001, 305419896, "sign305419896"},
        {R"({"user":9999})", "11", 9999, 11, "sign11"},
        {R"({"token":77})", "12", 1001, 77, "sign77"},
        {u8R"({"text":"a b&c=d/签"})", "13", 1001, 13, "a b&c=d/签"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.config);
        ASSERT_TRUE(s_lobby->Ok("lobby_config", std::string("\"sign\":") + c.config)) << s_lobby->Error();
        Fake(fake, "sign", std::string("\"token\":") + c.token);
        CPeerJson ev = s_lobby->Wait("getsign", std::string("{\"lparam\":") + c.token +
                                                    ",\"launch_token\":" + CPeerJson::Quote(fake) + "}");
        ASSERT_FALSE(ev.IsNull()) << s_lobby->Error();
        EXPECT_EQ(hello["notice"].AsInt(), ev[0]["wparam"].AsInt());
        CPeerJson got = AgentWait(fake, "copydata", "{\"type\":14}", (int)i + 1)[i];
        EXPECT_EQ("notice", got["window"].AsString());
        EXPECT_EQ(288, got["size"].AsInt());
        Bytes p = got["plain"].AsHex();
        EXPECT_EQ(c.user, IntAt(p, 0));
        EXPECT_EQ(c.text, TextAt(p, 8, 256));
        EXPECT_EQ(c.echoed, IntAt(p, 268));
        SetUp();
    }
    ASSERT_TRUE(s_lobby->Ok("lobby_config", R"("sign":{"delay_ms":6500})"));
    Fake(fake, "sign", R"("token":99)");
    CPeerJson late = AgentWait(fake, "copydata", "{\"type\":14}", 5)[4];
    EXPECT_GE(late["ms_since_sign"].AsInt(), 6500);
    Quit(fake);
}

TEST_F(TestLobbyTest, LogsExitNoticesAndTheClientsOtherMessages)
{
    CPeerJson hello = Launch();
    std::string fake = Token(hello);
    Fake(fake, "exit");
    CPeerJson ev = s_lobby->Wait("exit_notice", Of(fake));
    ASSERT_FALSE(ev.IsNull()) << s_lobby->Error();
    EXPECT_EQ(2, ev[0]["type"].AsInt());
    EXPECT_EQ(188, ev[0]["size"].AsInt());
    EXPECT_EQ(hello["hwnd"].AsInt(), ev[0]["window"].AsInt());
    EXPECT_EQ(hello["hwnd"].AsInt(), ev[0]["wparam"].AsInt());
    EXPECT_EQ(1001, ev[0]["user"].AsInt());
    EXPECT_EQ(2, ev[0]["table"].AsInt());
    EXPECT_EQ(0, ev[0]["chair"].AsInt());
    EXPECT_EQ(0, ev[0]["lookon"].AsInt());
    EXPECT_EQ(0, ev[0]["lost"].AsInt());
    EXPECT_EQ(3, ev[0]["game_id"].AsInt());
    EXPECT_TRUE(ev[0]["rest_zero"].AsBool());

    Fake(fake, "exit", R"("window":0,"lost":1,"too_old":1,"update_version":3)");
    ev = s_lobby->Wait("exit_notice", "{\"type\":5,\"window\":0}");
    ASSERT_FALSE(ev.IsNull()) << s_lobby->Error();
    EXPECT_EQ(1, ev[0]["too_old"].AsInt());
    EXPECT_EQ(3, ev[0]["update_version"].AsInt());
    EXPECT_EQ(1, ev[0]["lost"].AsInt());

    Fake(fake, "forward", R"("value":42)");
    EXPECT_FALSE(s_lobby->Wait("forward", "{\"lparam\":42}").IsNull());
    // The game-frame library finds the lobby by its window class.
    Fake(fake, "post", "\"to\":\"class\",\"msg\":" + std::to_string(WM_APP + 1775) + ",\"lparam\":5");
    Fake(fake, "post", "\"to\":\"class\",\"msg\":" + std::to_string(WM_APP + 1776) + ",\"lparam\":6");
    EXPECT_FALSE(s_lobby->Wait("changeclothing", "{\"lparam\":5}").IsNull());
    EXPECT_FALSE(s_lobby->Wait("becomemember", "{\"lparam\":6}").IsNull());
    Quit(fake);
}

TEST_F(TestLobbyTest, PressesMessageBoxesByTheirText)
{
    std::string fake = Token(Launch());
    const char* text = u8"该程序必须从游戏大厅中启动,是否启动游戏大厅？";
    for (int button : {IDYES, IDNO})
    {
        SCOPED_TRACE(button);
        Fake(fake, "messagebox", std::string("\"text\":") + CPeerJson::Quote(text) + ",\"type\":" +
                                    std::to_string(MB_YESNO | MB_ICONINFORMATION));
        ASSERT_TRUE(s_lobby->Press(u8"是否启动游戏大厅", button)) << s_lobby->Error();
        CPeerJson closed = AgentWait(fake, "box_closed", "{\"result\":" + std::to_string(button) + "}");
        EXPECT_FALSE(closed.IsNull());
    }
    CPeerJson boxes;
    ASSERT_TRUE(s_lobby->Ok("lobby_boxes", "", &boxes));
    EXPECT_EQ(0u, boxes["boxes"].Size()) << boxes.Dump();
    Quit(fake);
}

TEST_F(TestLobbyTest, ReadsARelaunchedCopysLineAndAnswersItsOwnFrame)
{
    // A watcher, so that the copy's line changes his watcher flag.
    CPeerJson hello = Launch(R"("user":2001)");
    std::string fake = Token(hello);
    EXPECT_EQ("1", hello["parts"][8].AsString()) << "a watcher";
    EXPECT_EQ("1", hello["parts"][7].AsString()) << "the chair he watches";
    Announce(fake);
    int since = s_lobby->EventCount();
    CPeerJson copy = Fake(fake, "relaunch");
    std::string next = copy["launch_token"].AsString();
    ASSERT_NE(0, copy["pid"].AsInt());
    ASSERT_NE(fake, next) << "the copy's start has a token of its own";
    CPeerJson nextHello = AgentWait(next, nullptr);
    EXPECT_EQ(copy["pid"].AsInt(), nextHello["pid"].AsInt());
    Announce(next);
    // The lobby did not start the copy: it knows it by its process id from its
    // announcement on, and then by a token of its own.
    CPeerJson ev = s_lobby->Wait("gamewnd", "{\"pid\":" + std::to_string(Pid(nextHello)) + "}", 1, kWait, since);
    ASSERT_FALSE(ev.IsNull()) << s_lobby->Error();
    std::string known = ev[0]["launch_token"].AsString();
    EXPECT_FALSE(known.empty());
    EXPECT_NE(fake, known);
    EXPECT_EQ(nextHello["hwnd"].AsInt(), ev[0]["wparam"].AsInt());
    EXPECT_EQ(0, ev[0]["launch"]["lookon"].AsInt());
    EXPECT_EQ(1, ev[0]["launch"]["relaunched"].AsInt());
    EXPECT_EQ(2001, ev[0]["launch"]["user"].AsInt());
    EXPECT_EQ(copy["line_hex"].AsString(), ev[0]["line_hex"].AsString());
    // The first copy went; the lobby watches the one it did not start too.
    EXPECT_FALSE(s_lobby->Wait("exited", Of(fake)).IsNull());
    Quit(next, 0, known);
}

TEST_F(TestLobbyTest, StartsBareAsTheClientStartsItAndEndsTheClientWhenItsWindowGoes)
{
    std::string fake = Token(Launch());
    // A second lobby, started as the client's offer starts it: an empty line.
    CTestLobby bare(*s_ctl);
    ASSERT_TRUE(bare.Create(*s_install, LobbyMembers())) << bare.Error();
    ASSERT_TRUE(bare.Prepare());
    CPeerJson started = Fake(fake, "start_lobby");
    bool connected = bare.WaitConnected();
    bare.Unprepare();
    ASSERT_TRUE(connected) << bare.Error();
    EXPECT_EQ(s_install->LobbyExe, started["exe"].AsString());
    CPeerJson first;
    ASSERT_TRUE(bare.Ok("lobby_events", "\"event\":\"hello\"", &first));
    // Wine hands a program started with an empty line its own quoted path; no
    // option came with it, so the address came from Roomdeck.ini.
    std::string line = first["events"][0]["line"].AsString();
    EXPECT_EQ(std::string::npos, line.find("--")) << line;

    // Its window destroyed, the client it started ends within its second.
    std::string child = Token(Launch("", &bare));
    ASSERT_TRUE(bare.Ok("lobby_destroy")) << bare.Error();
    EXPECT_FALSE(bare.Wait("destroyed").IsNull());
    EXPECT_FALSE(AgentWait(child, "lobby_gone").IsNull()) << "found by its token also once it has gone";
    EXPECT_FALSE(bare.Wait("exited", Of(child)).IsNull()) << bare.Error();
    bare.Quit();
    Quit(fake);
}

}  // namespace
