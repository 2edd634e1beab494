// The game connection's waits that run their full length: a request whose reply
// never comes, a proxy that never answers, and a server that never greets.
#include "tests/client/GameConnectionFixture.h"

namespace gameconn {
namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

// The fake server accepts the connection and ignores every request, so QueryGameRunning has to
// give up by itself and return 0 with the time-out text. The lower bound sits just under five
// seconds because GetTickCount advances in steps of several milliseconds and may measure slightly
// short.
TEST_F(GameConnectionTest, ASilentRequestTimesOutAfterItsTimeOut) {
  int port = NewServer("{\"replies\":{\"*\":{\"action\":\"ignore\"}}}");
  ASSERT_TRUE(ConnectDirect(port));
  TableRequest body;
  BuildGameRunning(m_records.Launch, &body);
  CString error;
  DWORD start = GetTickCount();
  EXPECT_EQ(0, m_conn->QueryGameRunning(error, &body));
  // Unsigned subtraction gives the right span even if the tick count wraps between the two
  // readings.
  DWORD elapsed = GetTickCount() - start;
  EXPECT_STREQ(Text(IDS_REQUEST_TIMEOUT), error);
  EXPECT_GE(elapsed, 4900u);
  EXPECT_LT(elapsed, 7000u);
  // The connection stays usable for the next request.
  EXPECT_TRUE(m_conn->IsConnected());
}

TEST_F(GameConnectionTest, ASilentProxyFailsWithinItsTimeOut) {
  int serverPort = NewServer("{}");
  int proxyPort = m_control.NewProxy("socks5", "{\"silent\":true}");
  ASSERT_GT(proxyPort, 0) << m_control.LastError();
  UseProxy(3, proxyPort);
  // Starting at -1 shows that ConnectServer really sets the flag; a value left untouched matches
  // neither 0 nor 1.
  int proxyFailed = -1;
  DWORD start = GetTickCount();
  EXPECT_FALSE(m_conn->ConnectServer("127.0.0.1", serverPort, &proxyFailed));
  DWORD elapsed = GetTickCount() - start;
  EXPECT_EQ(1, proxyFailed);
  EXPECT_GE(elapsed, 4500u);
  EXPECT_LT(elapsed, 8000u);
}

TEST_F(GameConnectionTest, AServerThatNeverGreetsIsNoConnection) {
  // The server accepts but sends no greeting, so an open socket alone must not count as connected.
  // Both cases share one connection object, so the second also follows a failed attempt.
  int serverPort = NewServer("{\"greet\":false}");
  int proxyPort = m_control.NewProxy("socks5");
  ASSERT_GT(proxyPort, 0) << m_control.LastError();
  struct {
    const char* what;
    bool proxy;
  } cases[] = {{"direct", false}, {"through the proxy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.proxy)
      UseProxy(3, proxyPort);
    else
      m_conn->Need = 0;
    int proxyFailed = -1;
    DWORD start = GetTickCount();
    EXPECT_FALSE(m_conn->ConnectServer("127.0.0.1", serverPort, &proxyFailed));
    DWORD elapsed = GetTickCount() - start;
    // Here the wait fails beyond the proxy, so the flag must be 0, unlike with the silent proxy.
    EXPECT_EQ(0, proxyFailed) << "the proxy did its part";
    EXPECT_GE(elapsed, 9900u);
    EXPECT_LT(elapsed, 13000u);
    EXPECT_FALSE(m_conn->IsConnected());
  }
}

}  // namespace
}  // namespace gameconn
