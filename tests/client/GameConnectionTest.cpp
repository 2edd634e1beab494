// The game connection against the independent test server: the connect road
// (direct and through the real and scripted proxies), the version check, the
// bodies as the server receives them, the wait flag and time-out of every
// request, the reply handling of the waiting wrappers, the enter replies and
// their notices, and the failures that give texts 57671, 57672 and 57673.
#include "tests/client/GameConnectionFixture.h"
#include "tests/support/TempIni.h"

#include <functional>
#include <thread>

namespace gameconn {
namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

// A proxy to connect through: its kind (the connection's Sock value), port and
// credentials, with what it stands for in the trace.
struct ProxyCase {
  const char* what;
  // As the cases below use it: 1 is SOCKS4, 2 SOCKS4A, 3 SOCKS5 and 4 HTTP CONNECT; 9 serves as a
  // kind that does not exist.
  int kind;
  int port;
  std::string user, password;
};

// Works on hex text, so a two-digit string stands for one byte: Repeat("33", 20) is 20 bytes of
// 0x33 in 40 characters.
std::string Repeat(const std::string& hex, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += hex;
  return s;
}

// A table snapshot of a running game whose every chair, id and count lies in
// its range, so that it arrives as it was sent.
TableSnapshot SoundSnapshot() {
  TableSnapshot s;
  // The tests compare snapshots byte by byte, so any byte not set below must have a known value
  // too.
  memset(&s, 0, sizeof s);
  s.Round = 3;
  s.Dealer = 1;
  s.FirstPlayer = 2;
  s.BaseSilver = 500;
  s.BaseScore = 2;
  s.Flags = kSnapshotHasLastPlay;
  s.ChairToPlay = 3;
  s.MustLead = 0;
  s.SecondsPerTurn = 20;
  s.AutoPlayLimit = 3;
  s.PartnerOpen = 1;
  s.LastChair = 2;
  s.LastType = 4;
  for (int i = 0; i < kHandSlots; ++i) {
    // The last play holds cards 50 and 51, and its remaining slots are marked empty with kNoCard;
    // a zero there would be a card, since the own hand below starts with card 0.
    s.LastCards[i] = i < 2 ? 50 + i : kNoCard;
    s.OwnCards[i] = i;
    s.PartnerCards[i] = 107 - i;
  }
  // Gives 27, 23, 19 and so on, a different count per chair, so that mixed-up seats would show in
  // the comparison.
  for (int c = 0; c < kSeatCount; ++c) s.CardsLeft[c] = 27 - 4 * c;
  return s;
}

std::vector<unsigned char> SnapshotBytes() {
  TableSnapshot s = SoundSnapshot();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&s);
  return std::vector<unsigned char>(p, p + sizeof s);
}

// Builds one scripted reply: Rule(10, "01000000") gives {"code":10,"body":"01000000"}. An empty
// bodyHex leaves the field out, which is how the tests ask for a reply without a body.
std::string Rule(int code, const std::string& bodyHex = "") {
  std::string r = "{\"code\":" + std::to_string(code);
  if (!bodyHex.empty()) r += ",\"body\":\"" + bodyHex + "\"";
  return r + "}";
}

// The head of the fixture's user: user 0x0A0B0C0D, room 0x102, table 7, chair 2.
const std::string kHeadHex = "0d0c0b0a" "02010000" "07000000" "02000000";

TEST_F(GameConnectionTest, ConnectsDirectlyChecksTheVersionAndTakesPushes) {
  // The body is 28 bytes: Verdict 1, Value 2 and 20 bytes of 0x33, all little-endian as the
  // records lie in memory.
  int port = NewServer("{\"replies\":{\"20001\":" +
                       Rule(10, "01000000" "02000000" + Repeat("33", 20)) + "}}");
  ASSERT_TRUE(ConnectDirect(port));
  EXPECT_TRUE(m_conn->IsConnected());

  // Starts non-empty so that the check below proves that a successful call clears the text.
  CString error = "old text";
  VersionReply version;
  memset(&version, 0, sizeof version);
  ASSERT_TRUE(m_conn->CheckVersion(error, &version));
  EXPECT_TRUE(error.IsEmpty());
  EXPECT_EQ(1, version.Verdict);
  EXPECT_EQ(2, version.Value);
  EXPECT_EQ(0x33, version.Reserved8[19]);

  // The key is the connection's own copy: the server decoded the request.
  CPeerJson got = Received(1);
  ASSERT_EQ(1u, got["messages"].Size()) << got.Dump();
  const CPeerJson& m = got["messages"][0];
  EXPECT_EQ(20001, m["id"].AsInt());
  EXPECT_EQ(0, m["length"].AsInt());
  EXPECT_EQ(1, m["reply_wanted"].AsInt());
  EXPECT_EQ(0x100, m["cipher"].AsInt());
  EXPECT_EQ(0, m["compress"].AsInt());
  EXPECT_TRUE(m["crc"].AsBool());
  // Of the six header fields only the one at index 1, the message id, is set; the rest must arrive
  // as zero.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(i == 1 ? 20001 : 0, m["header"][i].AsInt()) << i;

  // Pushed messages go to the thread that was named, with the connection's serial.
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":101003,\"body\":\"010000000200000000000000\"}"));
  std::vector<int32_t> serials;
  // Waits up to five seconds but returns as soon as one message has come. The fixture named this
  // thread as the one to notify, so the push lands in its own queue.
  std::vector<int32_t> ids = DrainNetMessages(5000, 1, &serials);
  ASSERT_EQ(1u, ids.size());
  EXPECT_EQ(GM_PASSED, ids[0]);
  EXPECT_EQ(m_conn->GetSerial(), serials[0]);
}

// A reply counts from 28 bytes on. Shorter ones make CheckVersion return FALSE with the record
// untouched and no error text, longer ones are cut, and the reply's code plays no part in the
// result.
TEST_F(GameConnectionTest, VersionReplyNeedsAWholeBody) {
  // One rule per check, used up in order on the same connection.
  int port = NewServer("{\"replies\":{\"20001\":[" + Rule(10) + "," + Rule(10, Repeat("11", 27)) + "," +
                       Rule(10, "05000000" "06000000" + Repeat("22", 32)) + "," +
                       Rule(3, "07000000" + Repeat("00", 24)) + "]}}");
  ASSERT_TRUE(ConnectDirect(port));
  struct {
    const char* what;
    BOOL result;
    int32_t verdict;
  } cases[] = {
      {"no body", FALSE, -1},
      {"27 bytes", FALSE, -1},
      {"40 bytes: the first 28", TRUE, 5},
      {"the result code is not read", TRUE, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CString error;
    VersionReply version;
    // All bits set make an untouched Verdict read as -1, which is what the two failing cases
    // expect.
    memset(&version, 0xFF, sizeof version);
    EXPECT_EQ(c.result, m_conn->CheckVersion(error, &version));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(c.verdict, version.Verdict);
    // The reply has 4 + 4 + 32 bytes, and the record ends after 28 of them, so index 19 is the
    // last reserved byte that may be filled.
    if (c.verdict == 5) {
      EXPECT_EQ(0x22, version.Reserved8[19]) << "copied no further than 28 bytes";
    }
  }
}

// Sends a version check through each proxy in turn to one server, then asks the server how many
// connections it saw and the scripted proxy which credentials it was given.
TEST_F(GameConnectionTest, ConnectsThroughEveryProxy) {
  int serverPort = NewServer("{\"replies\":{\"20001\":" + Rule(10, Repeat("00", 28)) + "}}");
  ASSERT_GT(serverPort, 0);
  CPeerJson answer;
  // In auto mode one port is used for all four protocols, so the first four cases share it and
  // differ only in the kind that the client speaks.
  ASSERT_TRUE(Command("{\"cmd\":\"new_proxy\",\"mode\":\"auto\"}", &answer));
  int scripted = int(answer["port"].AsInt());
  // This call overwrites answer. The later "use" command therefore selects the proxy with
  // credentials, not the first one.
  ASSERT_TRUE(Command("{\"cmd\":\"new_proxy\",\"mode\":\"auto\",\"script\":{\"auth\":"
                      "{\"user\":\"zhang\",\"password\":\"s3cret\"}}}",
                      &answer));
  int scriptedAuth = int(answer["port"].AsInt());
  ProxyCase cases[] = {
      {"scripted SOCKS4", 1, scripted, "", ""},
      {"scripted SOCKS4A", 2, scripted, "", ""},
      {"scripted SOCKS5", 3, scripted, "", ""},
      {"scripted HTTP CONNECT", 4, scripted, "", ""},
      {"scripted SOCKS5 with user and password", 3, scriptedAuth, "zhang", "s3cret"},
      {"scripted HTTP CONNECT with Basic", 4, scriptedAuth, "zhang", "s3cret"},
      {"dante SOCKS5", 3, m_info.GetInt("dante_port"), "", ""},
      {"microsocks SOCKS5 with user and password", 3, m_info.GetInt("microsocks_port"),
       m_info.Get("microsocks_user"), m_info.Get("microsocks_password")},
      {"tinyproxy HTTP CONNECT with Basic", 4, m_info.GetInt("tinyproxy_port"),
       m_info.Get("tinyproxy_user"), m_info.Get("tinyproxy_password")},
  };
  int connections = 0;
  for (const ProxyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An external proxy that is not running has no usable port; stopping here names the cause
    // instead of leaving a plain connect failure.
    ASSERT_GT(c.port, 0) << "proxy not running";
    UseProxy(c.kind, c.port, c.user, c.password);
    int proxyFailed = -1;
    ASSERT_TRUE(m_conn->ConnectServer("127.0.0.1", serverPort, &proxyFailed));
    EXPECT_EQ(0, proxyFailed);
    CString error;
    VersionReply version;
    EXPECT_TRUE(m_conn->CheckVersion(error, &version)) << (LPCTSTR)error;
    ++connections;
    // Closing here lets the next case start from an unconnected object, and gives the server one
    // connection per case to count.
    m_conn->Disconnect();
  }
  // Each connect reached the server, and each was closed by the client once.
  ASSERT_TRUE(Command("{\"cmd\":\"wait\",\"connections\":" + std::to_string(connections) + "}"));
  CPeerJson conns;
  ASSERT_TRUE(Command("{\"cmd\":\"connections\"}", &conns));
  // The table has nine cases, and a retry or a second connection by any of them would raise the
  // count above nine.
  ASSERT_EQ(size_t(connections), conns["connections"].Size()) << conns.Dump();

  // The scripted proxy saw the target and the credentials.
  ASSERT_TRUE(Command("{\"cmd\":\"use\",\"proxy\":" + CPeerJson::Quote(answer["proxy"].AsString()) + "}"));
  CPeerJson log;
  ASSERT_TRUE(Command("{\"cmd\":\"proxy_log\"}", &log));
  // Two of the cases use the proxy with credentials, SOCKS5 first and then HTTP CONNECT, so entry
  // 0 is the SOCKS5 one.
  ASSERT_EQ(2u, log["connections"].Size()) << log.Dump();
  EXPECT_EQ("zhang", log["connections"][0]["user"].AsString());
  EXPECT_EQ("s3cret", log["connections"][0]["password"].AsString());
}

TEST_F(GameConnectionTest, AnEmptyUserNameOffersNoCredentials) {
  int serverPort = NewServer("{}");
  CPeerJson answer;
  ASSERT_TRUE(Command("{\"cmd\":\"new_proxy\",\"mode\":\"socks5\"}", &answer));
  // The password is set on purpose: with an empty user name it must not make the client offer the
  // user and password method.
  UseProxy(3, int(answer["port"].AsInt()), "", "unused");
  int proxyFailed = -1;
  ASSERT_TRUE(m_conn->ConnectServer("127.0.0.1", serverPort, &proxyFailed));
  CPeerJson log;
  ASSERT_TRUE(Command("{\"cmd\":\"proxy_log\"}", &log));
  ASSERT_EQ(1u, log["connections"].Size()) << log.Dump();
  // Version 5, one method: none.
  EXPECT_EQ("050100", log["connections"][0]["bytes"].AsString().substr(0, 6)) << log.Dump();
}

TEST_F(GameConnectionTest, AFailedProxyConnectSaysSo) {
  int serverPort = NewServer("{}");
  CPeerJson answer;
  // In a SOCKS5 reply the second byte is the result, and anything but zero is a refusal. The proxy
  // itself is reached, and only the connect to the target fails.
  ASSERT_TRUE(Command("{\"cmd\":\"new_proxy\",\"mode\":\"socks5\",\"script\":"
                      "{\"connect_reply\":\"05050001000000000000\"}}",
                      &answer));
  int refusing = int(answer["port"].AsInt());
  // A port that nobody listens on: taken and let go again.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the address is still 0, so bind picks a free one, and getsockname then reads back
  // which it was.
  ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a));
  int size = sizeof a;
  getsockname(probe, reinterpret_cast<sockaddr*>(&a), &size);
  closesocket(probe);
  int nobody = ntohs(a.sin_port);

  ProxyCase cases[] = {
      {"nobody listens", 3, nobody, "", ""},
      {"the proxy refuses the target", 3, refusing, "", ""},
      {"microsocks, wrong password", 3, m_info.GetInt("microsocks_port"), m_info.Get("microsocks_user"),
       "wrong"},
      {"an unknown proxy kind", 9, refusing, "", ""},
  };
  // Whatever the reason, a failed proxy must look the same to the caller: FALSE, the flag set to
  // 1, no connection left open, and an answer within four seconds.
  for (const ProxyCase& c : cases) {
    SCOPED_TRACE(c.what);
    UseProxy(c.kind, c.port, c.user, c.password);
    // Neither 0 nor 1, so the flag must have been written by ConnectServer.
    int proxyFailed = -1;
    DWORD start = GetTickCount();
    EXPECT_FALSE(m_conn->ConnectServer("127.0.0.1", serverPort, &proxyFailed));
    EXPECT_EQ(1, proxyFailed);
    EXPECT_LT(GetTickCount() - start, 4000u);
    EXPECT_FALSE(m_conn->IsConnected());
  }
}

// Every wrapper once, with bodies from the fixture's records.
struct AllBodies {
  EnterGameRequest enter;
  PlayCardsRequest play, playTimedOut;
  TableRequest pass, askLook, running, passTimedOut;
  AllowLookRequest allow;
  LeaveTableRequest leave;
  GetTableRequest table;
  CallPlayerRequest call;
  ChatRequest chat;

  // Builds each body from the launch record as it is at this moment; later changes to the record
  // do not reach them.
  explicit AllBodies(const Records& r) {
    RoomInfo room;
    memset(&room, 0, sizeof room);
    BuildEnterGameRequest(r.Launch, room, nullptr, "machine", &enter);
    // In the body test these three cards come back as 05, 3c and 6b, followed by 24 empty slots of
    // ffffffff.
    const int32_t cards[3] = {5, 60, 107};
    BuildPlayCards(r.Launch, cards, 3, 3, 1, &play);
    // A play for a player whose time ran out carries the next chair in its head, not the user's
    // own: with chair 2 in the launch record the server receives chair 3.
    BuildPlayTimedOut(r.Launch, &playTimedOut);
    BuildPass(r.Launch, &pass);
    BuildAskLook(r.Launch, &askLook);
    BuildGameRunning(r.Launch, &running);
    BuildPassTimedOut(r.Launch, &passTimedOut);
    BuildAllowLook(r.Launch, 0x1234, TRUE, &allow);
    BuildLeaveTable(r.Launch, 1, 2, r.Launch.UserId, &leave);
    BuildGetTable(r.Launch, &table);
    BuildCallPlayer(r.Launch, 1, &call);
    BuildChat(r.Launch, "hello", &chat);
  }
};

// Calls the wrapper of a request id; returns its result and the error text.
BOOL CallWrapper(CGameConnection& c, int32_t id, const AllBodies& b, CString& error) {
  // The replies are needed only as arguments and are dropped on return; tests that look at a reply
  // call the wrapper directly.
  VersionReply version;
  PlayReply next;
  int32_t code = 0;
  switch (id) {
    case GM_CHECK_VERSION: return c.CheckVersion(error, &version);
    case GM_ENTER_GAME: return c.EnterGame(error, &b.enter, &code);
    // The start request uses the same body as the enter request, so both show 116 bytes in the
    // table of requests.
    case GM_START: return c.SendStart(error, &b.enter);
    case GM_PLAY_CARDS: return c.PlayCards(error, &b.play, &next);
    case GM_PASS: return c.PassTurn(error, &b.pass, &next);
    case GM_ALLOW_LOOK: return c.AllowLookOn(error, &b.allow);
    case GM_ASK_LOOK: return c.AskToSeeCards(error, &b.askLook);
    case GM_LEAVE_TABLE: return c.LeaveTable(error, &b.leave);
    case GM_GAME_RUNNING: return c.QueryGameRunning(error, &b.running);
    case GM_GET_TABLE: return c.GetTableSnapshot(error, &b.table);
    case GM_PASS_TIMED_OUT: return c.PassForTimedOut(error, &b.passTimedOut);
    case GM_PLAY_TIMED_OUT: return c.PlayForTimedOut(error, &b.playTimedOut);
    case GM_CALL_PLAYER: return c.CallPlayer(error, &b.call);
    case GM_CHAT: return c.SendChat(error, &b.chat);
    // SendDealFinished takes no error text, so it is cleared here; otherwise a caller would see
    // the text from before the call.
    case GM_DEAL_FINISHED: error.Empty(); return c.SendDealFinished();
  }
  // Reached when an id is added to a list without a case above; the failure keeps it from passing
  // as a refused request.
  ADD_FAILURE() << "no wrapper for " << id;
  return FALSE;
}

// A new wrapper needs its id here, a case in CallWrapper and a row in the table of requests;
// otherwise the tests that loop over them pass it by.
const int32_t kAllIds[] = {GM_CHECK_VERSION, GM_ENTER_GAME,     GM_START,          GM_PLAY_CARDS,
                           GM_PASS,          GM_ALLOW_LOOK,     GM_ASK_LOOK,       GM_LEAVE_TABLE,
                           GM_GAME_RUNNING,  GM_GET_TABLE,      GM_PASS_TIMED_OUT, GM_PLAY_TIMED_OUT,
                           GM_CALL_PLAYER,   GM_CHAT,           GM_DEAL_FINISHED};

TEST_F(GameConnectionTest, NotConnectedFailsAtOnceAndSendsNothing) {
  AllBodies bodies(m_records);
  m_conn->Disconnect();  // nothing open: harmless
  // Run twice, before any connect and after a disconnect, since both states must refuse alike.
  auto expectAllRefused = [&](const char* when) {
    SCOPED_TRACE(when);
    DWORD start = GetTickCount();
    for (int32_t id : kAllIds) {
      CString error = "old text";
      EXPECT_FALSE(CallWrapper(*m_conn, id, bodies, error)) << id;
      // The deal-finished wrapper reports only its result, so there is no text to compare.
      if (id != GM_DEAL_FINISHED) {
        EXPECT_STREQ(Text(IDS_DISCONNECTED), error) << id;
      }
    }
    // One bound for all fifteen calls together. The shortest reply time-out is 5000 ms, so a
    // single wrapper that waited would break it.
    EXPECT_LT(GetTickCount() - start, 500u);
  };
  expectAllRefused("never connected");

  int port = NewServer("{}");
  ASSERT_TRUE(ConnectDirect(port));
  m_conn->Disconnect();
  m_conn->Disconnect();  // again: harmless
  expectAllRefused("disconnected");
  // The server notices the close a little later than the client makes it; without this wait the
  // next command could still find the connection open.
  ASSERT_TRUE(Command("{\"cmd\":\"wait\",\"closed\":true}"));
  CPeerJson conns;
  ASSERT_TRUE(Command("{\"cmd\":\"connections\"}", &conns));
  EXPECT_EQ("client", conns["connections"][0]["closed_by"].AsString()) << conns.Dump();
  // A count of 0 skips the wait, as no message is expected.
  EXPECT_EQ(0u, Received(0)["messages"].Size());
}

// Records every call of the library's Request, then lets it run.
class RecordingConnection : public CGameConnection {
public:
  // Holds plain copies of the arguments. The request and target belong to the caller and may be
  // gone when the test reads the list.
  struct Call {
    int32_t id;
    int32_t replyWanted;
    DWORD timeoutMs;
    int cipher, compress;
    BOOL crc;
    bool host;
    int32_t length;
  };
  std::vector<Call> calls;

  // Overrides the virtual that the wrappers send through, so it sees the values they chose before
  // the library acts on them. Recording comes first, so a request that fails is in the list as
  // well.
  BOOL Request(const DeliveryHeader* target, const NetMessage* request, NetMessage* reply, BOOL* timedOut,
               DWORD timeoutMs, int cipherFlags, int compressFlags, BOOL crc, LPCSTR host, int port) override {
    calls.push_back({request->header[1], target->replyWanted, timeoutMs, cipherFlags, compressFlags, crc,
                     host != nullptr, request->length});
    return CMsgConnection::Request(target, request, reply, timedOut, timeoutMs, cipherFlags, compressFlags,
                                   crc, host, port);
  }
};

TEST_F(GameConnectionTest, EveryRequestWithItsWaitFlagAndTimeOut) {
  int port = NewServer("{}");
  // A connection of its own replaces the fixture's m_conn, which stays unconnected here. It
  // therefore needs the key and the records set again.
  RecordingConnection conn;
  conn.SetServerKey(m_key.data());
  conn.SetRecords(m_records.Wire());
  ASSERT_TRUE(conn.ConnectServer("127.0.0.1", port, nullptr));
  AllBodies bodies(m_records);
  // The size is the body in bytes. For a play it is 140: a head of 16, 27 card slots of 4 bytes,
  // two values of 4 and 8 bytes of zeros.
  const struct {
    int32_t id;
    int32_t size;
    int32_t wait;
    DWORD timeoutMs;
  } expected[] = {
      {GM_CHECK_VERSION, 0, 1, 10000},   {GM_ENTER_GAME, 116, 1, 30000},     {GM_START, 116, 0, 10000},
      {GM_PLAY_CARDS, 140, 1, 10000},    {GM_PASS, 24, 1, 10000},            {GM_ALLOW_LOOK, 32, 0, 10000},
      {GM_ASK_LOOK, 24, 0, 10000},       {GM_LEAVE_TABLE, 40, 0, 10000},     {GM_GAME_RUNNING, 24, 1, 5000},
      {GM_GET_TABLE, 28, 1, 10000},      {GM_PASS_TIMED_OUT, 24, 0, 10000},  {GM_PLAY_TIMED_OUT, 140, 0, 10000},
      {GM_CALL_PLAYER, 28, 0, 10000},    {GM_CHAT, 88, 0, 10000},            {GM_DEAL_FINISHED, 48, 0, 10000},
  };
  // The wrapper's result is not checked, only that it left no error text. The calls run in table
  // order, so the recorded list can be compared by index below.
  for (const auto& e : expected) {
    CString error;
    CallWrapper(conn, e.id, bodies, error);
    EXPECT_TRUE(error.IsEmpty()) << e.id << ": " << (LPCTSTR)error;
    EXPECT_EQ(e.timeoutMs, conn.GetReplyTimeout(e.id)) << e.id;
  }
  // Proves one Request per wrapper, and keeps the loop below from reading past the table.
  ASSERT_EQ(sizeof expected / sizeof expected[0], conn.calls.size());
  for (size_t i = 0; i < conn.calls.size(); ++i) {
    const auto& c = conn.calls[i];
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(expected[i].id, c.id);
    EXPECT_EQ(expected[i].size, c.length);
    EXPECT_EQ(expected[i].wait, c.replyWanted);
    EXPECT_EQ(expected[i].timeoutMs, c.timeoutMs);
    // The connection's own layers, with a CRC, to its only peer.
    EXPECT_EQ(0, c.cipher);
    EXPECT_EQ(0, c.compress);
    EXPECT_TRUE(c.crc);
    EXPECT_FALSE(c.host);
  }
  // Checks the same order and wait flags from the other side, as the server decoded them.
  CPeerJson got = Received(int(conn.calls.size()));
  ASSERT_EQ(conn.calls.size(), got["messages"].Size());
  for (size_t i = 0; i < conn.calls.size(); ++i) {
    EXPECT_EQ(expected[i].id, got["messages"][i]["id"].AsInt());
    EXPECT_EQ(expected[i].wait, got["messages"][i]["reply_wanted"].AsInt()) << expected[i].id;
  }
  // The fixture's TearDown closes only m_conn, so this local connection is closed here.
  conn.Disconnect();
}

TEST_F(GameConnectionTest, BodiesAsTheServerReceivesThem) {
  // The user's own record, for the deal-finished name: 40 characters in all.
  PlayerInfo& me = m_records.Players[2];
  // The connection holds pointers to the fixture's records, so names filled in now are seen by
  // SendDealFinished without another SetRecords. Index 2 is the user's chair in the launch record.
  me.UserId = m_records.Launch.UserId;
  me.Chair = 2;
  // The name on the wire is this one, a bracket and the nickname, cut to 31 characters and a
  // closing zero. 24 letters and the bracket leave room for the six letters "abcdef".
  strcpy(me.UserName, "ABCDEFGHIJKLMNOPQRSTUVWX");
  strcpy(me.NickName, "abcdefghijklmn");

  int port = NewServer("{}");
  ASSERT_TRUE(ConnectDirect(port));
  AllBodies b(m_records);
  CString error;
  PlayReply next;
  ASSERT_TRUE(m_conn->PlayCards(error, &b.play, &next));
  ASSERT_TRUE(m_conn->PassTurn(error, &b.pass, &next));
  ASSERT_TRUE(m_conn->PlayForTimedOut(error, &b.playTimedOut));
  ASSERT_TRUE(m_conn->SendDealFinished());
  ASSERT_TRUE(m_conn->LeaveTable(error, &b.leave));
  ASSERT_TRUE(m_conn->SendChat(error, &b.chat));

  // The user's head with chair 3 in place of chair 2, as the request for a timed-out player
  // carries it.
  const std::string nextHead = "0d0c0b0a" "02010000" "07000000" "03000000";
  const struct {
    int32_t id;
    std::string body;
  } expected[] = {
      {GM_PLAY_CARDS,
       kHeadHex + "05000000" "3c000000" "6b000000" + Repeat("ffffffff", 24) + "03000000" "01000000" +
           Repeat("00", 8)},
      {GM_PASS, kHeadHex + Repeat("00", 8)},
      {GM_PLAY_TIMED_OUT, nextHead + Repeat("00000000", 27) + "00000000" "01000000" + Repeat("00", 8)},
      {GM_DEAL_FINISHED, kHeadHex + Hex("ABCDEFGHIJKLMNOPQRSTUVWX[abcdef", 31) + "00"},
      {GM_LEAVE_TABLE, kHeadHex + "00000000" "01000000" "02000000" "0d0c0b0a" + Repeat("00", 8)},
      {GM_CHAT, kHeadHex + Hex("hello", 5) + Repeat("00", 67)},
  };
  CPeerJson got = Received(6);
  ASSERT_EQ(6u, got["messages"].Size());
  for (size_t i = 0; i < 6; ++i) {
    const CPeerJson& m = got["messages"][i];
    EXPECT_EQ(expected[i].id, m["id"].AsInt());
    // Two hex digits make one byte, hence half the text's length.
    EXPECT_EQ(int64_t(expected[i].body.size() / 2), m["length"].AsInt()) << expected[i].id;
    EXPECT_EQ(expected[i].body, m["body"].AsString()) << expected[i].id;
  }
}

TEST_F(GameConnectionTest, PlayPassRunningAndTableReplies) {
  // Built from a snapshot with all values in range, so bounding changes nothing and the stored
  // record can be compared with what was sent.
  std::string snapshot = Hex(SnapshotBytes().data(), sizeof(TableSnapshot));
  std::string next = "01000000" "01000000" "00000000" "00000000";
  int port = NewServer(
      "{\"replies\":{"
      "\"100102\":[" + Rule(10, next) + "," + Rule(11, "03000000" "00000000" "00000000" "00000000") + "," +
      Rule(10, "0200000000000000") + "," + Rule(10, "09000000" "01000000" "00000000" "00000000") + "],"
      "\"100103\":" + Rule(10, "00000000" "01000000" "00000000" "00000000") + ","
      "\"100150\":[" + Rule(10, "01000000") + "," + Rule(10) + "," + Rule(11, "01000000") + "," +
      Rule(10, "0700") + "],"
      "\"100151\":[" + Rule(10, snapshot.substr(0, 407 * 2)) + "," + Rule(10) + "," + Rule(12, snapshot) + "," +
      Rule(10, snapshot) + "]}}");
  ASSERT_TRUE(ConnectDirect(port));
  AllBodies b(m_records);
  CString error;

  // The rows follow the scripted replies in order. The code alone decides the result, and the body
  // alone decides the next chair: code 11 gives FALSE but still delivers chair 3, while eight
  // bytes are too few and change nothing.
  struct {
    const char* what;
    BOOL result;
    int32_t nextChair;  // -2: the reply record is left alone
  } plays[] = {
      {"code 10 with the next chair", TRUE, 1},
      {"another code: a refusal, the body still read", FALSE, 3},
      {"a short body is no body", TRUE, -2},
      {"a next chair outside the table arrives as none", TRUE, -1},
  };
  for (const auto& p : plays) {
    SCOPED_TRACE(p.what);
    PlayReply reply;
    // Differs from -1, which stands for "no chair", so an untouched reply can be told from one
    // that was bounded; chair 9 in the last row arrives as -1.
    reply.NextChair = -2;
    EXPECT_EQ(p.result, m_conn->PlayCards(error, &b.play, &reply));
    EXPECT_EQ(p.nextChair, reply.NextChair);
  }
  PlayReply reply = {};
  EXPECT_TRUE(m_conn->PassTurn(error, &b.pass, &reply));
  EXPECT_EQ(0, reply.NextChair);
  EXPECT_EQ(1, reply.NextMustLead);

  // The four calls use up the four scripted replies. Only code 10 with a full four-byte body
  // saying 1 counts as running; the other three read as not running.
  EXPECT_EQ(1, m_conn->QueryGameRunning(error, &b.running)) << "running";
  EXPECT_EQ(0, m_conn->QueryGameRunning(error, &b.running)) << "code 10 without a body";
  EXPECT_EQ(0, m_conn->QueryGameRunning(error, &b.running)) << "another code";
  EXPECT_EQ(0, m_conn->QueryGameRunning(error, &b.running)) << "two bytes";

  // Only a whole snapshot is a re-sync: an accepted reply without one leaves the old
  // snapshot and fails, so that the table goes on to its last resort.
  TableSnapshot before = m_records.Snapshot;
  const struct {
    const char* what;
    BOOL result;
  } tables[] = {
      {"code 10 with 407 bytes", FALSE},
      {"code 10 without a body", FALSE},
      {"code 12 with a whole snapshot", FALSE},
      {"code 10 with a whole snapshot", TRUE},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(t.result, m_conn->GetTableSnapshot(error, &b.table));
    EXPECT_EQ(t.result ? snapshot : HexOf(before), HexOf(m_records.Snapshot));
  }
  EXPECT_TRUE(error.IsEmpty());
}

// What the enter and table replies say is bounded before the application sees it:
// the table indexes its seats, hands and counts with these values.
TEST_F(GameConnectionTest, SnapshotsArriveBounded) {
  // Five fields are out of range, some too high and some negative, among otherwise sound values.
  TableSnapshot hostile = SoundSnapshot();
  hostile.Dealer = 9;
  hostile.OwnCards[4] = 500;
  hostile.CardsLeft[1] = 1000;
  hostile.ChairToPlay = -7;
  hostile.PartnerCards[0] = -2;
  // A bad chair becomes -1, a bad card becomes kNoCard, and a count that is too high is lowered to
  // kHandSlots: 1000 cards left turn into a full hand.
  TableSnapshot bounded = SoundSnapshot();
  bounded.Dealer = -1;
  bounded.OwnCards[4] = kNoCard;
  bounded.CardsLeft[1] = kHandSlots;
  bounded.ChairToPlay = -1;
  bounded.PartnerCards[0] = kNoCard;
  std::string sent = HexOf(hostile);
  // The table reply gets four extra bytes, which must be ignored rather than written behind the
  // record.
  int port = NewServer("{\"replies\":{\"100099\":" + Rule(10, sent) + ",\"100151\":" + Rule(10, sent + "ffffffff") +
                       "}}");
  ASSERT_TRUE(ConnectDirect(port));
  AllBodies b(m_records);
  CString error;
  const struct {
    const char* what;
    std::function<BOOL()> request;
  } roads[] = {
      {"the enter reply", [&] {
         EnterGameRequest body;
         memset(&body, 0, sizeof body);
         int32_t code = 0;
         return m_conn->EnterGame(error, &body, &code);
       }},
      {"the table reply, with bytes past the record", [&] { return m_conn->GetTableSnapshot(error, &b.table); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    // Without this reset the second road would find the first one's bounded snapshot and pass even
    // if it stored nothing.
    memset(&m_records.Snapshot, 0x5A, sizeof m_records.Snapshot);
    ASSERT_TRUE(road.request());
    EXPECT_EQ(-1, m_records.Snapshot.Dealer);
    EXPECT_EQ(kNoCard, m_records.Snapshot.OwnCards[4]);
    EXPECT_EQ(kHandSlots, m_records.Snapshot.CardsLeft[1]);
    // The full comparison catches what the single checks cannot: a bound that also changes a field
    // that was in range.
    EXPECT_EQ(HexOf(bounded), HexOf(m_records.Snapshot)) << "everything else as it came";
  }
}

// Plays eight entries on one connection, each with its own scripted reply, and checks the result,
// the code handed back, the snapshot, the running-game flag and the notice that follows from the
// code.
TEST_F(GameConnectionTest, EnterRepliesAndTheirNotices) {
  std::string snapshot = Hex(SnapshotBytes().data(), sizeof(TableSnapshot));
  const char* const notStarted = "游戏还未正式开始，请稍后旁观";
  const char* const failed = "进入游戏失败，请重新开始";
  struct Case {
    const char* what;
    int lookOn;
    int code;
    bool withSnapshot;
    BOOL result;
    // Whether the reply's snapshot replaces the record; if not, the 0x5A pattern must still be
    // there.
    bool takesSnapshot;
    // A watcher also takes the snapshot but does not count as having entered a running game, so
    // this is 1 only for the seated player who got one.
    int entered;
    const char* notice;
  } cases[] = {
      {"seated, a running game", 0, 10, true, TRUE, true, 1, nullptr},
      {"seated, no game yet", 0, 10, false, TRUE, false, 0, nullptr},
      {"watcher, a running game", 1, 10, true, TRUE, true, 0, nullptr},
      {"watcher before the start", 1, 100501, false, FALSE, false, 0, notStarted},
      {"seated, 100501: no notice", 0, 100501, false, FALSE, false, 0, nullptr},
      {"refused 100502", 0, 100502, false, FALSE, false, 0, failed},
      {"refused 100503, watcher", 1, 100503, false, FALSE, false, 0, failed},
      {"a refusal's body is no snapshot", 0, 100502, true, FALSE, false, 0, failed},
  };
  std::string rules;
  // The replies are listed in the order of the cases, because the server uses them up one per
  // request; a new case may be put anywhere.
  for (const Case& c : cases) rules += (rules.empty() ? "" : ",") + Rule(c.code, c.withSnapshot ? snapshot : "");
  int port = NewServer("{\"replies\":{\"100099\":[" + rules + "]}}");
  ASSERT_TRUE(ConnectDirect(port));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The connection reads this through its pointer to the launch record, so it has to be set
    // before EnterGame is called.
    m_records.Launch.LookOn = c.lookOn;
    // What an earlier entry left: only this entry's reply decides.
    m_records.EnteredRunningGame = 1;
    memset(&m_records.Snapshot, 0x5A, sizeof m_records.Snapshot);
    TableSnapshot before = m_records.Snapshot;
    EnterGameRequest body;
    // A fill that no builder makes, so the check at the end can show that all 116 bytes go out as
    // the caller gave them.
    memset(&body, 0x41, sizeof body);
    CString error = "old";
    int32_t code = -1;
    EXPECT_EQ(c.result, m_conn->EnterGame(error, &body, &code));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(c.code, code);
    EXPECT_EQ(c.takesSnapshot ? snapshot : HexOf(before), HexOf(m_records.Snapshot));
    EXPECT_EQ(c.entered, m_records.EnteredRunningGame);
    // Code 100501 gives a notice only to a watcher; for a seated player the same code stays
    // silent.
    const char* notice = EnterResultNotice(code, c.lookOn);
    if (c.notice) {
      EXPECT_STREQ(c.notice, notice);
    } else {
      EXPECT_EQ(nullptr, notice);
    }
  }
  CPeerJson got = Received(int(sizeof cases / sizeof cases[0]));
  EXPECT_EQ(Repeat("41", 116), got["messages"][0]["body"].AsString());
}

// The context is the notice list of the current case, which must outlive the call to
// EnterGameWithNotice.
void RecordNotice(LPCTSTR text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); }

// A refused entry shows one notice and then holds the caller for the given pause; an accepted one
// does neither. The three replies are used up in the order of the cases.
TEST_F(GameConnectionTest, TheEnterRoadShowsItsNoticeAndPauses) {
  int port = NewServer("{\"replies\":{\"100099\":[" + Rule(100501) + "," + Rule(100503) + "," + Rule(10) + "]}}");
  ASSERT_TRUE(ConnectDirect(port));
  m_records.Launch.LookOn = 1;
  EnterGameRequest body;
  memset(&body, 0, sizeof body);
  const struct {
    BOOL result;
    const char* notice;  // null: none, and no pause
  } cases[] = {
      {FALSE, "游戏还未正式开始，请稍后旁观"},
      {FALSE, "进入游戏失败，请重新开始"},
      {TRUE, nullptr},
  };
  // Measured with the performance counter: the tick count can lag on a loaded
  // machine. A pause never ends early; the road without a notice gets a pause far
  // longer than any enter, so that it shows without a bound on the machine's speed.
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  auto nowMs = [&]() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart * 1000.0 / (double)frequency.QuadPart;
  };
  for (const auto& c : cases) {
    std::vector<std::string> notices;
    // The pause asked for in the accepted case is two minutes, and the test then demands less than
    // one: a pause taken by mistake fails clearly, while a slow machine still passes.
    const DWORD pauseMs = c.notice ? 300 : 120000;
    double start = nowMs();
    EXPECT_EQ(c.result, EnterGameWithNotice(*m_conn, body, RecordNotice, &notices, pauseMs));
    double elapsed = nowMs() - start;
    if (c.notice) {
      ASSERT_EQ(1u, notices.size());
      EXPECT_EQ(c.notice, notices[0]);
      // Ten milliseconds below the pause of 300, to leave room for the timer's rounding.
      EXPECT_GE(elapsed, 290.0);
    } else {
      EXPECT_TRUE(notices.empty());
      EXPECT_LT(elapsed, 60000.0) << "no notice, no pause";
    }
  }
}

// The server ignores all requests, so PlayCards would wait its full 10000 ms. Closing from another
// thread must end that wait early, and the caller sees the text of a time-out.
TEST_F(GameConnectionTest, AClosedConnectionEndsTheWaitAsATimeOut) {
  int port = NewServer("{\"replies\":{\"*\":{\"action\":\"ignore\"}}}");
  ASSERT_TRUE(ConnectDirect(port));
  AllBodies b(m_records);
  CGameConnection* conn = m_conn.get();
  std::thread closer([conn] {
    // Gives PlayCards time to send its request and begin waiting; a close before that would test a
    // different road.
    Sleep(300);
    conn->Close();  // what ends the wait is the connection's quit event
  });
  CString error;
  PlayReply reply;
  DWORD start = GetTickCount();
  EXPECT_FALSE(m_conn->PlayCards(error, &b.play, &reply));
  DWORD elapsed = GetTickCount() - start;
  // The thread uses a bare pointer to the connection, so it has to end before the fixture destroys
  // it.
  closer.join();
  EXPECT_STREQ(Text(IDS_REQUEST_TIMEOUT), error);
  EXPECT_LT(elapsed, 3000u);
  // Shows that the call was really waiting when the close came, with 50 ms of room below the 300
  // ms delay.
  EXPECT_GE(elapsed, 250u);
}

TEST_F(GameConnectionTest, ASendOnALostConnectionFails) {
  int port = NewServer("{}");
  ASSERT_TRUE(ConnectDirect(port));
  ASSERT_TRUE(Command("{\"cmd\":\"close\",\"how\":\"rst\"}"));
  // Waits until the client has been told of the loss. A request sent earlier might still be
  // accepted by the socket, and the test would then not meet the failing send.
  std::vector<int32_t> ids = DrainNetMessages(5000, 1);
  ASSERT_EQ(1u, ids.size());
  // A reset may be reported as a close or as an error, and both are accepted.
  EXPECT_TRUE(ids[0] == NETNOTICE_CLOSED || ids[0] == NETNOTICE_ERROR) << ids[0];
  AllBodies b(m_records);
  CString error;
  PlayReply reply;
  DWORD start = GetTickCount();
  EXPECT_FALSE(m_conn->PlayCards(error, &b.play, &reply));
  EXPECT_LT(GetTickCount() - start, 1000u);
  // The client has not disconnected by itself, so the text is that of a failed send, not the one
  // for a missing connection.
  EXPECT_STREQ(Text(IDS_SEND_FAILED), error);
}

TEST_F(GameConnectionTest, ProxySettingsFromAnIniFile) {
  TempIni ini;
  ini.Write("PROXY", "Need", "1");
  ini.Write("PROXY", "Port", "3128");
  ini.Write("PROXY", "Sock", "4");
  ini.Write("PROXY", "Host", "proxy.local");
  ini.Write("PROXY", "User", "li");
  ini.Write("PROXY", "pwd", "pw");
  // Each field is given a value other than its default, so that the second load, from a missing
  // file, has something to reset.
  m_conn->LoadProxySettings(ini.path());
  EXPECT_EQ(1, m_conn->Need);
  EXPECT_EQ(3128, m_conn->Port);
  EXPECT_EQ(4, m_conn->Sock);
  EXPECT_STREQ("proxy.local", m_conn->Host);
  EXPECT_STREQ("li", m_conn->User);
  EXPECT_STREQ("pw", m_conn->pwd);
  // Loading again into the same object shows that a missing file also clears what an earlier load
  // had set: Need goes from 1 back to 0 and the host becomes empty.
  DeleteFileA(ini.path());
  m_conn->LoadProxySettings(ini.path());  // gone: the defaults, a direct connection
  EXPECT_EQ(0, m_conn->Need);
  EXPECT_STREQ("", m_conn->Host);
}

}  // namespace
}  // namespace gameconn
