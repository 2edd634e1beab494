// The proxy connector end to end: through the real SOCKS and HTTP proxies and the
// scripted one, the handshake, then the socket handed to a message connection,
// the server's greeting and a request with its reply.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/MsgConnection.h"
#include "net/PacketCodec.h"
#include "net/ProxyConnector.h"
#include "net/SocketHelpers.h"
#include "tests/support/PeerControl.h"

namespace {

// An array rather than a pointer, so sizeof at the Attach call gives 21: the 20 characters and the
// closing zero, which is passed along too.
const char kGreeting[] = "dorq client greeting";

// Runs once around the tests of the whole program. Winsock has to be up and the socket window
// class registered before a connector can be used, and a fatal failure here makes gtest run no
// test at all.
class ProxyEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_TRUE(AfxSocketInit());
    ASSERT_TRUE(RegisterSocketWindowClass());
  }
  void TearDown() override { UnregisterSocketWindowClass(); }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ProxyEnvironment);

class ProxyTest : public ::testing::Test {
protected:
  // The order matters: Open is given the details that Load has just read. A failed ASSERT in SetUp
  // makes gtest skip the test body, so the tests can rely on m_key and m_serverPort being filled.
  void SetUp() override {
    ASSERT_TRUE(m_info.Load()) << m_info.Error();
    ASSERT_TRUE(m_control.Open(m_info)) << m_control.LastError();
    m_key = m_info.GetHex("key");
    m_serverPort = m_info.GetInt("server_port");
  }

  // The connector's socket becomes a message connection: the server's greeting
  // must arrive, and a request must get its reply.
  void ExpectServerThrough(CProxyConnector& connector) {
    // The socket leaves the connector before the connection takes it, so that two objects do not
    // hold the same handle. An ASSERT that fails in this helper returns from the helper alone: the
    // test is marked as failed, but a calling loop goes on with its next case.
    SOCKET s = connector.Detach();
    ASSERT_NE(INVALID_SOCKET, s);
    // The key goes in as a bare pointer beside the fixed 128, so the length of m_key is not passed
    // on or checked here.
    CMsgConnection connection(m_key.data(), 128, CODEC_AES, 0, TRUE, 4000);
    ASSERT_TRUE(connection.Attach(s, NULL, 0, TRUE, kGreeting, sizeof kGreeting, 5000, NULL, 0, 5))
        << "the server's greeting did not come through";
    NetMessage request = {};
    request.header[1] = 20001;
    // Left unset because Request fills it; it is read only once the ASSERT below has shown that
    // the request succeeded.
    NetMessage reply;
    BOOL timedOut = FALSE;
    DeliveryHeader target = {};
    // Set because the test waits for an answer: the request carries 20001 in header[1], and its
    // reply is known by the 10 in the same place.
    target.replyWanted = 1;
    ASSERT_TRUE(connection.Request(&target, &request, &reply, &timedOut, 5000, 0, 0, TRUE, NULL, 0));
    EXPECT_EQ(10, reply.header[1]);
    // A filled reply carries data that the caller must free. The check above is an EXPECT, so a
    // wrong reply number still reaches this line and the Close.
    FreeNetMessageData(&reply);
    connection.Close();
  }

  CPeerInfo m_info;
  CPeerControl m_control;
  std::vector<unsigned char> m_key;
  int m_serverPort = 0;
};

TEST_F(ProxyTest, RealProxies) {
  // The port key does double duty: besides the port, its part before the underscore gives the key
  // of the start-up error, so "dante_port" leads to "dante_error". A new case must keep that
  // naming.
  struct Case {
    const char* what;
    int kind;
    const char* portKey;
    const char* userKey;  // null: no credentials
    const char* passwordKey;
  } cases[] = {
      {"dante SOCKS4", PROXY_SOCKS4, "dante_port", nullptr, nullptr},
      {"dante SOCKS5", PROXY_SOCKS5, "dante_port", nullptr, nullptr},
      {"microsocks SOCKS5 with user and password", PROXY_SOCKS5, "microsocks_port",
       "microsocks_user", "microsocks_password"},
      {"tinyproxy HTTP CONNECT with Basic", PROXY_HTTP11, "tinyproxy_port", "tinyproxy_user",
       "tinyproxy_password"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int proxyPort = m_info.GetInt(c.portKey);
    // A proxy that did not start counts as a failure, but the loop goes on, so the remaining
    // proxies are still tried.
    if (proxyPort <= 0) {
      ADD_FAILURE() << "proxy not running: " << m_info.Get((std::string(c.portKey).substr(0, std::string(c.portKey).find('_')) + "_error").c_str());
      continue;
    }
    std::string user = c.userKey ? m_info.Get(c.userKey) : "";
    std::string password = c.passwordKey ? m_info.Get(c.passwordKey) : "";
    // A new connector for each case, so no socket or error code carries over from the one before.
    CProxyConnector connector;
    // A null user is what says "no credentials"; the password is then an empty string, not null.
    // The strings are locals of the loop body, so their pointers stay valid for the whole call.
    ASSERT_TRUE(connector.ConnectViaProxy("127.0.0.1", m_serverPort, c.kind, "127.0.0.1", proxyPort,
                                          c.userKey ? user.c_str() : nullptr, password.c_str(), 5, 1))
        << "proxy error " << connector.GetProxyError();
    ExpectServerThrough(connector);
  }
}

// The same microsocks gives two different errors. A wrong password fails in the login step, while
// a missing user fails earlier, because client and proxy find no authentication method in common.
TEST_F(ProxyTest, RealProxiesRefuseBadCredentials) {
  struct Case {
    const char* what;
    int kind;
    const char* portKey;
    const char* user;
    int error;
  } cases[] = {
      {"microsocks, wrong password", PROXY_SOCKS5, "microsocks_port", "microsocks_user",
       PROXYERR_AUTH_FAILED},
      {"microsocks, no credentials", PROXY_SOCKS5, "microsocks_port", nullptr, PROXYERR_NO_METHOD},
      {"tinyproxy, wrong password", PROXY_HTTP11, "tinyproxy_port", "tinyproxy_user",
       PROXYERR_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string user = c.user ? m_info.Get(c.user) : "";
    CProxyConnector connector;
    // The unsigned difference of two tick counts stays right when the counter wraps: from
    // 0xFFFFFF00 to 0x100 it gives 0x200, or 512 ms.
    DWORD start = GetTickCount();
    EXPECT_FALSE(connector.ConnectViaProxy("127.0.0.1", m_serverPort, c.kind, "127.0.0.1",
                                           m_info.GetInt(c.portKey), c.user ? user.c_str() : nullptr,
                                           "wrong", 5, 1));
    EXPECT_EQ(c.error, connector.GetProxyError());
    EXPECT_LT(GetTickCount() - start, 3000u) << "a refusal ends the wait at once";
    // After a failure the connector must hold no socket, so there is nothing for the caller to
    // close.
    EXPECT_EQ(INVALID_SOCKET, connector.m_hSocket);
  }
}

TEST_F(ProxyTest, ScriptedProxyByName) {
  // The alias resolves only at the proxy, so the name itself goes in the request.
  std::string alias = m_info.Get("proxy_alias");
  // In the two coalesced cases the server's greeting arrives together with the end of the proxy's
  // reply. The handshake must take its own bytes and no more; if it swallowed the greeting,
  // ExpectServerThrough would wait its 5000 ms and fail.
  struct Case {
    const char* what;
    int kind;
    const char* script;
  } cases[] = {
      {"SOCKS4A", PROXY_SOCKS4A, "{}"},
      {"SOCKS5 by name", PROXY_SOCKS5, "{}"},
      {"HTTP by name", PROXY_HTTP11, "{}"},
      {"SOCKS5, greeting in the same read as the reply", PROXY_SOCKS5,
       "{\"coalesce_greeting\":true}"},
      {"HTTP, greeting in the same read as the reply", PROXY_HTTP11,
       "{\"coalesce_greeting\":true}"},
      {"SOCKS5 reply with an IPv6 address", PROXY_SOCKS5, "{\"atyp\":4}"},
      {"SOCKS5 reply with a name", PROXY_SOCKS5, "{\"atyp\":3}"},
      {"SOCKS5 reply in pieces", PROXY_SOCKS5, "{\"split\":true}"},
      {"HTTP reply in pieces", PROXY_HTTP11, "{\"split\":true}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a scripted proxy of its own, listening on the returned port, so one script
    // cannot affect the next case.
    int port = m_control.NewProxy("auto", c.script);
    ASSERT_GT(port, 0) << m_control.LastError();
    CProxyConnector connector;
    ASSERT_TRUE(connector.ConnectViaProxy(alias.c_str(), m_serverPort, c.kind, "127.0.0.1", port,
                                          nullptr, nullptr, 5, 1))
        << "proxy error " << connector.GetProxyError();
    ExpectServerThrough(connector);
  }
  // A plain SOCKS4 request has room for an IPv4 address but not for a name. The connector must
  // resolve the alias itself, which cannot work here, and the error has to say so.
  CProxyConnector socks4;
  EXPECT_FALSE(socks4.ConnectViaProxy(alias.c_str(), m_serverPort, PROXY_SOCKS4, "127.0.0.1",
                                      m_info.GetInt("proxy_port"), nullptr, nullptr, 5, 1));
  EXPECT_EQ(PROXYERR_NO_RESOLVE, socks4.GetProxyError());
}

TEST_F(ProxyTest, HostileOrSilentProxies) {
  struct Case {
    const char* what;
    int kind;
    const char* script;
    int error;  // 0: ends by the time-out
  } cases[] = {
      {"silent", PROXY_SOCKS5, "{\"silent\":true}", 0},
      {"closes at the request", PROXY_SOCKS5, "{\"close_at\":\"request\"}", PROXYERR_REFUSED},
      {"closes at once", PROXY_HTTP11, "{\"close_at\":\"accept\"}", PROXYERR_REFUSED},
      {"endless HTTP reply", PROXY_HTTP11, "{\"http_reply_size\":100000}", PROXYERR_REFUSED},
      {"method reply of another version", PROXY_SOCKS5, "{\"method_reply\":\"0400\"}",
       PROXYERR_VERSION},
      {"connect refused", PROXY_SOCKS5, "{\"connect_reply\":\"05050001000000000000\"}",
       PROXYERR_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int port = m_control.NewProxy("auto", c.script);
    ASSERT_GT(port, 0) << m_control.LastError();
    CProxyConnector connector;
    DWORD start = GetTickCount();
    // A refusal must end the wait long before its time-out of 5 s.
    EXPECT_FALSE(connector.ConnectViaProxy("127.0.0.1", m_serverPort, c.kind, "127.0.0.1", port,
                                           nullptr, nullptr, c.error ? 5 : 1, 1));
    // Silence and refusal are told apart by time as well as by code. The silent case is given 1 s
    // and must last about that long; the lower bound is 900 ms because the tick count advances in
    // coarse steps. The other cases are given 5 s and must end under 3.
    DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(c.error, connector.GetProxyError());
    if (c.error == 0) {
      EXPECT_GE(elapsed, 900u);
      EXPECT_LT(elapsed, 2500u);
    } else {
      EXPECT_LT(elapsed, 3000u);
    }
    EXPECT_EQ(INVALID_SOCKET, connector.m_hSocket);
  }
}

// The connector pumps messages while it waits, so it can take a WM_QUIT meant for the
// application's own loop. It must give up and post the message again with the same exit code, or
// the program would never learn that it should end. The silent proxy makes sure that no answer can
// complete the connect first.
TEST_F(ProxyTest, QuitWhilePumpingIsPostedAgain) {
  int port = m_control.NewProxy("auto", "{\"silent\":true}");
  ASSERT_GT(port, 0);
  PostQuitMessage(7);
  CProxyConnector connector;
  EXPECT_FALSE(connector.ConnectViaProxy("127.0.0.1", m_serverPort, PROXY_SOCKS5, "127.0.0.1", port,
                                         nullptr, nullptr, 5, 1));
  MSG msg;
  // PM_REMOVE also clears the queue; a quit message left behind would break the pump of the next
  // test on this thread.
  ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(7, int(msg.wParam));
}

// With PROXY_NONE the proxy host is null and its port 0, yet the socket is handed over by the same
// path, so callers need no separate branch for a direct connection.
TEST_F(ProxyTest, DirectThroughTheConnector) {
  CProxyConnector connector;
  ASSERT_TRUE(connector.ConnectViaProxy("127.0.0.1", m_serverPort, PROXY_NONE, nullptr, 0, nullptr,
                                        nullptr, 5, 1));
  ExpectServerThrough(connector);
}

}  // namespace
