// The message connection against the independent test server: round trips,
// pushed messages, time-outs and late replies, closing during a wait, the end of
// the connection (closed or reset, one notice each), long messages, broken
// streams and a create/close loop.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/MsgConnection.h"
#include "net/PacketCodec.h"
#include "net/SocketHelpers.h"
#include "tests/support/NetMessagePump.h"
#include "tests/support/PeerControl.h"

namespace {

// The game's greeting text; never sent, since the server speaks first.
const char kGreeting[] = "dorq client greeting";

class SocketEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    ASSERT_TRUE(RegisterSocketWindowClass());
  }
  void TearDown() override {
    UnregisterSocketWindowClass();
    WSACleanup();
  }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

// One WM_NET_MESSAGE as it arrived, with the records already freed.
struct Inbound {
  HWND window;
  DeliveryHeader header;
  int32_t id;
  std::vector<unsigned char> data;
};

std::string Hex(const std::vector<unsigned char>& b) { return PeerHex(b.data(), b.size()); }

class ConnectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_info.Load()) << m_info.Error();
    ASSERT_TRUE(m_control.Open(m_info)) << m_control.LastError();
    m_key = m_info.GetHex("key");
    ASSERT_EQ(16u, m_key.size());
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // this thread gets its queue
    m_connection.reset(new CMsgConnection(nullptr, 0, 0, 0, TRUE, 4000));
    m_connection->SetParams(m_key.data(), 128, CODEC_AES, 0);
  }
  void TearDown() override {
    if (m_connection) m_connection->Close();
    Drain(0);
  }

  int NewServer(const std::string& script) {
    int port = m_control.NewServer(script);
    EXPECT_GT(port, 0) << m_control.LastError();
    // Later commands without a server name go to this one.
    m_server = "";
    CPeerJson answer;
    if (m_control.Ok("{\"cmd\":\"connections\"}", &answer)) m_server = "";
    return port;
  }

  BOOL Connect(int port, HWND window = NULL, DWORD greetingWaitMs = 10000) {
    return m_connection->ConnectTo("127.0.0.1", port, 5, window,
                                   window ? 0 : GetCurrentThreadId(), TRUE, kGreeting,
                                   sizeof kGreeting, greetingWaitMs, 0);
  }

  // Sends a request with a body; returns the result and fills the reply.
  BOOL Ask(int32_t id, const std::vector<unsigned char>& body, NetMessage* reply,
           BOOL* timedOut, DWORD timeoutMs = 5000, bool wantReply = true) {
    NetMessage request;
    memset(&request, 0, sizeof request);
    request.header[1] = id;
    request.length = int32_t(body.size());
    request.data = body.empty() ? nullptr : const_cast<BYTE*>(body.data());
    DeliveryHeader target = {};
    target.replyWanted = wantReply ? 1 : 0;
    memset(reply, 0, sizeof *reply);
    return m_connection->Request(&target, &request, reply, timedOut, timeoutMs, 0, 0, TRUE,
                                 NULL, 0);
  }

  // Pumps this thread's messages for up to ms (until `count` inbound records
  // arrived when count > 0) and returns what came.
  std::vector<Inbound> Drain(DWORD ms, size_t count = 0) {
    std::vector<Inbound> got;
    PumpNetMessages(ms, count, [&](const MSG& msg, const DeliveryHeader& h, const NetMessage& m) {
      Inbound in{msg.hwnd, h, m.header[1], {}};
      if (m.length > 0) in.data.assign(m.data, m.data + m.length);
      got.push_back(in);
    });
    return got;
  }

  bool Command(const std::string& json, CPeerJson* answer = nullptr) {
    bool ok = m_control.Ok(json, answer);
    EXPECT_TRUE(ok) << json << ": " << m_control.LastError();
    return ok;
  }

  CPeerJson Received() {
    CPeerJson got;
    Command("{\"cmd\":\"received\"}", &got);
    return got;
  }

  CPeerInfo m_info;
  CPeerControl m_control;
  std::vector<unsigned char> m_key;
  std::unique_ptr<CMsgConnection> m_connection;
  std::string m_server;
};

TEST_F(ConnectionTest, RequestAndReply) {
  int port = NewServer("{\"replies\":{\"20001\":{\"code\":10,\"body\":\"0a0b0c\"}}}");
  ASSERT_TRUE(Connect(port));
  EXPECT_GT(m_connection->GetSerial(), 0);
  EXPECT_TRUE(m_connection->IsConnected());
  NetMessage reply;
  BOOL timedOut = TRUE;
  ASSERT_TRUE(Ask(20001, {1, 2, 3, 4}, &reply, &timedOut));
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(10, reply.header[1]);
  ASSERT_EQ(3, reply.length);
  EXPECT_EQ(0x0c, reply.data[2]);
  FreeNetMessageData(&reply);

  CPeerJson got = Received();
  ASSERT_EQ(1u, got["messages"].Size()) << got.Dump();
  const CPeerJson& m = got["messages"][0];
  EXPECT_EQ(20001, m["id"].AsInt());
  EXPECT_EQ("01020304", m["body"].AsString());
  EXPECT_EQ(1, m["reply_wanted"].AsInt());
  EXPECT_EQ(CODEC_AES, m["cipher"].AsInt());
  EXPECT_EQ(0, m["compress"].AsInt());
  EXPECT_TRUE(m["crc"].AsBool());
  EXPECT_EQ(0u, got["errors"].Size()) << got.Dump();
  EXPECT_TRUE(Drain(100).empty()) << "a reply is not posted";
}

TEST_F(ConnectionTest, RequestWithoutReplyReturnsOnceSent) {
  NewServer("{}");
  int port = NewServer("{\"replies\":{\"*\":{\"action\":\"ignore\"}}}");
  ASSERT_TRUE(Connect(port));
  NetMessage reply;
  memset(&reply, 0x5A, sizeof reply);
  BOOL timedOut = TRUE;
  NetMessage request = {};
  request.header[1] = 100120;
  DeliveryHeader target = {};
  ASSERT_TRUE(m_connection->Request(&target, &request, &reply, &timedOut, 5000, 0, 0, TRUE, NULL, 0));
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(0x5A5A5A5A, reply.length) << "reply out untouched";
  ASSERT_TRUE(Command("{\"cmd\":\"wait\",\"messages\":1}"));
  EXPECT_EQ(0, Received()["messages"][0]["reply_wanted"].AsInt());
}

TEST_F(ConnectionTest, PushedMessagesCarryTheSerial) {
  int port = NewServer("{}");
  ASSERT_TRUE(Connect(port));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100106,\"body\":\"0102\"}"));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100107,\"compress\":1024,\"body\":\"" +
                      std::string(400, 'a') + "\"}"));
  std::vector<Inbound> got = Drain(5000, 2);
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(100106, got[0].id);
  EXPECT_EQ("0102", Hex(got[0].data));
  EXPECT_EQ(m_connection->GetSerial(), got[0].header.serial);
  EXPECT_EQ(int32_t(m_connection->GetSocket()), got[0].header.socket);
  EXPECT_EQ(1, got[0].header.sequence);
  EXPECT_EQ(100107, got[1].id) << "a compressed message is understood";
  EXPECT_EQ(200u, got[1].data.size());
  EXPECT_EQ(2, got[1].header.sequence);
}

TEST_F(ConnectionTest, SilentServerFailsTheCreate) {
  int port = NewServer("{\"greet\":false}");
  DWORD start = GetTickCount();
  EXPECT_FALSE(Connect(port, NULL, 800));
  EXPECT_LT(GetTickCount() - start, 3000u);
  EXPECT_EQ(INVALID_SOCKET, m_connection->GetSocket());
  EXPECT_EQ(0, m_connection->GetSerial());
  NetMessage reply;
  BOOL timedOut;
  EXPECT_FALSE(Ask(20001, {}, &reply, &timedOut));
}

TEST_F(ConnectionTest, ConnectTimeOutIsHonoured) {
  // A listener whose queue is full: the system drops further connection attempts,
  // so a connect neither succeeds nor fails until our time-out.
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a));
  ASSERT_EQ(0, listen(listener, 0));
  int size = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
  std::vector<SOCKET> fillers;
  for (int i = 0; i < 8; ++i) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long nb = 1;
    ioctlsocket(s, FIONBIO, &nb);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(s);
  }
  Sleep(200);
  DWORD start = GetTickCount();
  BOOL ok = m_connection->ConnectTo("127.0.0.1", ntohs(a.sin_port), 1, NULL,
                                    GetCurrentThreadId(), TRUE, kGreeting, sizeof kGreeting,
                                    2000, 0);
  DWORD elapsed = GetTickCount() - start;
  EXPECT_FALSE(ok);
  EXPECT_LT(elapsed, 3500u) << "the connect must end by its own time-out";
  for (SOCKET s : fillers) closesocket(s);
  closesocket(listener);
  // A refused connect fails at once.
  start = GetTickCount();
  EXPECT_FALSE(m_connection->ConnectTo("127.0.0.1", ntohs(a.sin_port), 5, NULL, 0, TRUE,
                                       kGreeting, sizeof kGreeting, 2000, 0));
  EXPECT_LT(GetTickCount() - start, 2000u);
}

TEST_F(ConnectionTest, LateReplyIsNeverTakenForTheNextOne) {
  int port = NewServer(
      "{\"replies\":{\"20001\":[{\"delay_ms\":1200,\"code\":11},{\"code\":12}]}}");
  ASSERT_TRUE(Connect(port));
  NetMessage reply;
  BOOL timedOut = FALSE;
  EXPECT_FALSE(Ask(20001, {}, &reply, &timedOut, 300));
  EXPECT_TRUE(timedOut);
  Sleep(1500);  // the late reply arrives and is stored
  ASSERT_TRUE(Ask(20001, {}, &reply, &timedOut, 5000));
  EXPECT_EQ(12, reply.header[1]);
  FreeNetMessageData(&reply);
  // A late reply racing the next request: it comes while that request waits.
  port = NewServer(
      "{\"replies\":{\"20001\":[{\"delay_ms\":600,\"code\":11},{\"delay_ms\":400,\"code\":12}]}}");
  ASSERT_TRUE(Connect(port));
  EXPECT_FALSE(Ask(20001, {}, &reply, &timedOut, 400));
  ASSERT_TRUE(Ask(20001, {}, &reply, &timedOut, 5000));
  EXPECT_EQ(12, reply.header[1]);
  FreeNetMessageData(&reply);
  for (const Inbound& in : Drain(300)) ADD_FAILURE() << "unexpected notice " << in.id;
}

TEST_F(ConnectionTest, CloseEndsAWaitingRequest) {
  int port = NewServer("{\"replies\":{\"*\":{\"action\":\"ignore\"}}}");
  ASSERT_TRUE(Connect(port));
  std::atomic<int> result(-1);
  std::atomic<int> timedOutFlag(-1);
  std::atomic<DWORD> ended(0);
  std::thread asker([&] {
    NetMessage reply;
    BOOL timedOut = FALSE;
    result = Ask(20001, {}, &reply, &timedOut, 20000);
    timedOutFlag = timedOut;
    ended = GetTickCount();
  });
  Sleep(300);
  DWORD closing = GetTickCount();
  m_connection->Close();
  asker.join();
  EXPECT_EQ(0, result.load());
  EXPECT_EQ(1, timedOutFlag.load());
  EXPECT_LT(ended.load() - closing, 1500u);
  EXPECT_EQ(INVALID_SOCKET, m_connection->GetSocket());
  // Close twice, and on a connection never created, is harmless.
  m_connection->Close();
  CMsgConnection never(nullptr, 0, 0, 0, TRUE, 4000);
  never.Close();
  never.Close();
}

// Wine 8 reports a reset peer as a plain close (recv gives 0, the close event no
// error), so there a reset can only be checked for its single notice.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != NULL;
}

TEST_F(ConnectionTest, PeerCloseAndResetGiveOneNoticeEach) {
  struct Case {
    const char* how;
    int32_t notice;
  } cases[] = {{"fin", NETNOTICE_CLOSED}, {"rst", NETNOTICE_ERROR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    bool reset = std::string(c.how) == "rst";
    int port = NewServer("{}");
    ASSERT_TRUE(Connect(port));
    int serial = m_connection->GetSerial();
    // Data sent right before the end is read before the end is reported.
    ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100200,\"body\":\"ff\"}"));
    std::vector<Inbound> got;
    if (reset) {
      got = Drain(1000, 1);  // a reset may discard what is still unread
      ASSERT_TRUE(Command("{\"cmd\":\"close\",\"how\":\"rst\"}"));
    } else {
      ASSERT_TRUE(Command("{\"cmd\":\"close\",\"how\":\"fin\"}"));
    }
    std::vector<Inbound> more = Drain(1500);
    got.insert(got.end(), more.begin(), more.end());
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(100200, got[0].id);
    const Inbound& end = got[1];
    if (reset && UnderWine()) {
      EXPECT_TRUE(end.id == NETNOTICE_ERROR || end.id == NETNOTICE_CLOSED) << end.id;
    } else {
      EXPECT_EQ(c.notice, end.id);
    }
    EXPECT_EQ(serial, end.header.serial);
    EXPECT_EQ(0, end.header.sequence);
    EXPECT_TRUE(end.data.empty());
    m_connection->Close();
  }
}

TEST_F(ConnectionTest, TenThousandBytesInThreeFragmentsBothWays) {
  int port = NewServer("{\"replies\":{\"20002\":{\"echo\":true}}}");
  ASSERT_TRUE(Connect(port));
  std::vector<unsigned char> body(10000);
  for (size_t i = 0; i < body.size(); ++i) body[i] = (unsigned char)(i * 31 + 7);
  NetMessage reply;
  BOOL timedOut;
  ASSERT_TRUE(Ask(20002, body, &reply, &timedOut));
  ASSERT_EQ(10000, reply.length);
  EXPECT_EQ(0, memcmp(reply.data, body.data(), body.size()));
  FreeNetMessageData(&reply);
  CPeerJson m = Received()["messages"][0];
  EXPECT_EQ(3, m["fragments"].AsInt());
  EXPECT_EQ(3u, m["serials"].Size());
  EXPECT_EQ(1, m["serials"][0].AsInt());
  EXPECT_EQ(3, m["serials"][2].AsInt());
  // A pushed message of the same size, in small frames and out of the server's
  // usual chunking, arrives whole.
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100300,\"max_frame\":4000,\"chunk\":7,"
                      "\"body\":\"" + PeerHex(body.data(), body.size()) + "\"}"));
  std::vector<Inbound> got = Drain(10000, 1);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(body, got[0].data);
}

TEST_F(ConnectionTest, BrokenStreamIsReportedOnce) {
  int port = NewServer("{}");
  ASSERT_TRUE(Connect(port));
  // A packet claiming 2 GB: known from its first 4 bytes, reported once, and the
  // stream is not read any further.
  ASSERT_TRUE(Command("{\"cmd\":\"send\",\"hex\":\"ffffff7f0000\"}"));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100106}"));
  ASSERT_TRUE(Command("{\"cmd\":\"send\",\"hex\":\"00000000\"}"));
  std::vector<Inbound> got = Drain(1500);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(NETNOTICE_ERROR, got[0].id);
  EXPECT_EQ(m_connection->GetSerial(), got[0].header.serial);
}

TEST_F(ConnectionTest, BadPacketsAreReportedAndTheStreamGoesOn) {
  int port = NewServer("{}");
  ASSERT_TRUE(Connect(port));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100106,\"bad_crc\":[1]}"));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100107}"));
  // A reply that nobody asked for.
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":10,\"kind\":2,\"seq\":40}"));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100108}"));
  std::vector<Inbound> got = Drain(1500);
  // One error per read event that met a bad packet: two when the bad packets came
  // in reads of their own, one when a single read held them both.
  std::vector<int32_t> messages;
  int errors = 0;
  for (const Inbound& in : got) {
    if (in.id == NETNOTICE_ERROR) {
      ++errors;
    } else {
      messages.push_back(in.id);
    }
  }
  EXPECT_EQ((std::vector<int32_t>{100107, 100108}), messages);
  EXPECT_GE(errors, 1);
  EXPECT_LE(errors, 2);
}

TEST_F(ConnectionTest, WindowAndThreadEachGetTheirOwnRecords) {
  HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                GetModuleHandleA(NULL), NULL);
  ASSERT_TRUE(window != NULL);
  int port = NewServer("{}");
  ASSERT_TRUE(m_connection->ConnectTo("127.0.0.1", port, 5, window, GetCurrentThreadId(), TRUE,
                                      kGreeting, sizeof kGreeting, 10000, 0));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100106,\"body\":\"abcd\"}"));
  std::vector<Inbound> got = Drain(3000, 2);
  ASSERT_EQ(2u, got.size());
  EXPECT_NE(got[0].window, got[1].window) << "one to the window, one to the thread";
  EXPECT_EQ(got[0].data, got[1].data);
  m_connection->Close();
  DestroyWindow(window);
}

TEST_F(ConnectionTest, CreateOnAnOpenConnectionClosesItFirst) {
  int port = NewServer("{}");
  ASSERT_TRUE(Connect(port));
  int first = m_connection->GetSerial();
  ASSERT_TRUE(Connect(port));
  EXPECT_EQ(first + 1, m_connection->GetSerial());
  CPeerJson answer;
  ASSERT_TRUE(Command("{\"cmd\":\"wait\",\"closed\":true,\"conn\":0,\"timeout_ms\":3000}", &answer));
  EXPECT_TRUE(answer["done"].AsBool()) << answer.Dump();
}

TEST_F(ConnectionTest, CreateCloseLoopWithTraffic) {
  int port = NewServer("{\"replies\":{\"*\":{\"echo\":true}}}");
  int previous = 0;
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Connect(port));
    int serial = m_connection->GetSerial();
    if (previous) {
      EXPECT_EQ(previous + 1, serial);
    }
    previous = serial;
    NetMessage reply;
    BOOL timedOut;
    std::vector<unsigned char> body(140, (unsigned char)i);
    ASSERT_TRUE(Ask(100102, body, &reply, &timedOut));
    EXPECT_EQ(body, std::vector<unsigned char>(reply.data, reply.data + reply.length));
    FreeNetMessageData(&reply);
    if (i % 3 == 0) {
      Command("{\"cmd\":\"push\",\"id\":100106}");
    }
    m_connection->Close();
  }
  // Whatever was posted belongs to its own connection's serial.
  for (const Inbound& in : Drain(500)) EXPECT_LE(in.header.serial, previous);
}

// A server that writes without pause: what arrives is parsed as it comes, so the
// memory held for it stays within a couple of packets, and the stream goes on.
TEST_F(ConnectionTest, AFloodIsParsedAsItComesAndHeldWithinTwoPackets) {
  int port = NewServer("{}");
  ASSERT_TRUE(Connect(port));
  // The second fragment of an 8000-byte message, 4060 bytes on the wire, sent
  // 16530 times (64 MB): every one is a sound packet that is checked and set
  // aside (a message joined in the middle), so nothing but the parsing keeps the
  // bytes from piling up.
  const int kRepeat = 16530;
  std::string body(16000, '7');
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100300,\"body\":\"" + body +
                      "\",\"fragments\":[2],\"repeat\":" + std::to_string(kRepeat) + "}"));
  ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100106,\"body\":\"0102\"}"));
  std::vector<Inbound> got = Drain(60000, 1);
  ASSERT_EQ(1u, got.size()) << "no error notice, and the message after the flood";
  EXPECT_EQ(100106, got[0].id);
  EXPECT_GE(m_connection->GetBytesReceived(), DWORD(kRepeat) * 4060u);
  EXPECT_LE(m_connection->GetLargestBacklog(), 2u * 4060u);
  EXPECT_TRUE(Drain(200).empty());
}

// A connection whose hooks let a test act on the network thread, hold a close in
// the middle, and see which thread frees each peer.
class CHookedConnection : public CMsgConnection {
public:
  CHookedConnection() : CMsgConnection(nullptr, 0, 0, 0, TRUE, 4000) {}
  std::function<void()> onDeliver;     // on the network thread, before a message is delivered
  std::function<void()> onMarkClosing;  // in Close, before the peers are marked
  std::atomic<int> destroyed{0};
  std::atomic<DWORD> destroyedOn{0};

protected:
  BOOL DeliverMessage(const BYTE* bytes, DWORD count, PeerContext* peer) override {
    if (onDeliver) onDeliver();
    return CMsgConnection::DeliverMessage(bytes, count, peer);
  }
  void MarkPeersClosing() override {
    if (onMarkClosing) onMarkClosing();
    CMsgConnection::MarkPeersClosing();
  }
  void DestroyPeer(PeerContext* peer) override {
    ++destroyed;
    destroyedOn = GetCurrentThreadId();
    CMsgConnection::DestroyPeer(peer);
  }
};

bool WaitFor(const std::atomic<bool>& flag, DWORD ms = 10000) {
  DWORD start = GetTickCount();
  while (!flag.load()) {
    if (GetTickCount() - start > ms) return false;
    Sleep(5);
  }
  return true;
}

TEST_F(ConnectionTest, CloseIsSafeFromAnyThreadAndFromSeveralAtOnce) {
  struct Case {
    const char* what;
    std::function<void(CHookedConnection&)> run;
  } cases[] = {
      {"the network thread closes its own connection while delivering",
       [this](CHookedConnection& c) {
         std::atomic<bool> done(false);
         std::atomic<int> destroyedInside(-1);
         c.onDeliver = [&] {
           c.Close();
           destroyedInside = c.destroyed.load();
           done = true;
         };
         ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100106,\"body\":\"0102\"}"));
         ASSERT_TRUE(WaitFor(done));
         EXPECT_EQ(0, destroyedInside.load()) << "nothing it still uses is freed under it";
         EXPECT_TRUE(Drain(300).empty()) << "a stopped connection delivers nothing";
         NetMessage reply;
         BOOL timedOut = FALSE;
         EXPECT_FALSE(Ask(20001, {}, &reply, &timedOut, 5000)) << "nor takes requests";
         c.Close();  // the owner's close frees the rest
         EXPECT_EQ(1, c.destroyed.load());
         EXPECT_EQ(GetCurrentThreadId(), c.destroyedOn.load());
       }},
      {"two threads close at once while a request waits",
       [this](CHookedConnection& c) {
         HANDLE release = CreateEventA(NULL, TRUE, FALSE, NULL);
         std::atomic<bool> firstInside(false), secondDone(false);
         std::atomic<int> calls(0);
         c.onMarkClosing = [&] {
           if (calls++ == 0) {
             firstInside = true;
             WaitForSingleObject(release, 10000);
           }
         };
         std::atomic<int> asked(-1), askTimedOut(-1);
         std::thread asker([&] {
           NetMessage reply;
           BOOL timedOut = FALSE;
           asked = Ask(20001, {}, &reply, &timedOut, 20000);
           askTimedOut = timedOut;
         });
         ASSERT_TRUE(Command("{\"cmd\":\"wait\",\"messages\":1}"));
         std::thread first([&] { c.Close(); });
         ASSERT_TRUE(WaitFor(firstInside));
         std::thread second([&] {
           c.Close();
           secondDone = true;
         });
         Sleep(300);
         EXPECT_FALSE(secondDone.load()) << "the second close waits until the first is done";
         SetEvent(release);
         first.join();
         second.join();
         asker.join();
         CloseHandle(release);
         EXPECT_EQ(0, asked.load());
         EXPECT_EQ(1, askTimedOut.load());
         EXPECT_EQ(1, c.destroyed.load());
         EXPECT_EQ(INVALID_SOCKET, c.GetSocket());
         EXPECT_EQ(0, c.GetSerial());
       }},
      {"the network thread closes while the owner closes",
       [this](CHookedConnection& c) {
         std::atomic<bool> delivering(false);
         std::atomic<int> destroyedInside(-1);
         DWORD networkThread = 0;
         c.onDeliver = [&] {
           networkThread = GetCurrentThreadId();
           delivering = true;
           Sleep(200);  // the owner's close has begun meanwhile
           c.Close();
           destroyedInside = c.destroyed.load();
         };
         ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100106,\"body\":\"0102\"}"));
         ASSERT_TRUE(WaitFor(delivering));
         c.Close();
         EXPECT_EQ(0, destroyedInside.load());
         EXPECT_EQ(1, c.destroyed.load());
         EXPECT_EQ(GetCurrentThreadId(), c.destroyedOn.load());
         EXPECT_NE(networkThread, c.destroyedOn.load());
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CHookedConnection* hooked = new CHookedConnection;
    m_connection.reset(hooked);
    m_connection->SetParams(m_key.data(), 128, CODEC_AES, 0);
    int port = NewServer("{\"replies\":{\"*\":{\"action\":\"ignore\"}}}");
    ASSERT_TRUE(Connect(port));
    k.run(*hooked);
    // Closed for good: closing again does nothing, and it can be opened again.
    hooked->Close();
    EXPECT_EQ(1, hooked->destroyed.load());
    hooked->onDeliver = nullptr;
    hooked->onMarkClosing = nullptr;
    ASSERT_TRUE(Connect(port));
    ASSERT_TRUE(Command("{\"cmd\":\"push\",\"id\":100107}"));
    EXPECT_EQ(1u, Drain(5000, 1).size());
    hooked->Close();
    Drain(0);
  }
}

TEST(SocketHelpersTest, ResolveAndConnectedTest) {
  sockaddr_in a;
  ASSERT_TRUE(ResolveAddress("", 80, &a));
  EXPECT_EQ(0u, a.sin_addr.s_addr);
  EXPECT_EQ(80, ntohs(a.sin_port));
  ASSERT_TRUE(ResolveAddress(NULL, 81, &a));
  ASSERT_TRUE(ResolveAddress("127.0.0.1", 31124, &a));
  EXPECT_EQ(htonl(INADDR_LOOPBACK), a.sin_addr.s_addr);
  EXPECT_EQ(31124, ntohs(a.sin_port));
  WSASetLastError(0);
  EXPECT_FALSE(ResolveAddress("no-such-host.invalid", 1, &a));
  EXPECT_EQ(WSAEINVAL, WSAGetLastError());
  std::string longName(200, 'a');
  EXPECT_FALSE(ResolveAddress(longName.c_str(), 1, &a));

  EXPECT_FALSE(IsSocketConnected(INVALID_SOCKET));
  EXPECT_FALSE(IsSocketConnected(0));
  SOCKET fresh = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  EXPECT_FALSE(IsSocketConnected(fresh)) << "not connected yet";
  closesocket(fresh);
  EXPECT_FALSE(RegisterSocketWindowClass()) << "registered once per process";
}

TEST(SocketHelpersTest, ConnectedSocket) {
  CPeerInfo info;
  ASSERT_TRUE(info.Load()) << info.Error();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a;
  ASSERT_TRUE(ResolveAddress("127.0.0.1", info.GetInt("server_port"), &a));
  ASSERT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a));
  EXPECT_TRUE(IsSocketConnected(s));
  closesocket(s);
}

}  // namespace
