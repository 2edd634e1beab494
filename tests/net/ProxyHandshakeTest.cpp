// The proxy handshakes as a pure step: the exact bytes of every request, and the
// replies fed whole, byte by byte, and with the target's first bytes right
// behind them in the same read (those must stay unread).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ProxyHandshake.h"
#include "tests/net/WireTestUtil.h"

using namespace wiretest;

namespace {

// The four bytes are copied in the order given, so the value has network byte order in memory on
// any host.
uint32_t Net32(BYTE a, BYTE b, BYTE c, BYTE d) {
  uint32_t v;
  BYTE bytes[4] = {a, b, c, d};
  memcpy(&v, bytes, 4);
  return v;
}

// The high byte goes first: 31124 is 0x7994 and becomes the bytes 79 94, as seen in the expected
// requests.
uint16_t Net16(int port) {
  uint16_t v;
  BYTE bytes[2] = {BYTE(port >> 8), BYTE(port)};
  memcpy(&v, bytes, 2);
  return v;
}

// Address and host may both be set. The cases show that an HTTP proxy is then given the name and a
// SOCKS5 proxy the address; an address of 0 means only the name is known. The port is in host
// order here and is converted when handed to the handshake.
struct HsSetup {
  int kind;
  int operation;
  uint32_t address;
  std::string host;
  int port;
  bool credentials;
  std::string user, password;
};

// A socket stand-in: holds what the proxy sent, hands out only what the
// handshake asks for, in reads of at most `chunk` bytes.
struct HsRun {
  std::vector<std::string> sent;  // hex of every message
  CProxyHandshake::Step last = CProxyHandshake::HS_CONTINUE;
  std::vector<CProxyHandshake::Step> steps;
  size_t unread = 0;  // bytes left in the stream after the handshake
  int error = 0;
};

// Plays the socket loop of a real caller: start, send, then read and feed until a final step. The
// incoming bytes are fixed beforehand, so the proxy's replies do not depend on what was sent.
HsRun Drive(const HsSetup& s, const Bytes& incoming, size_t chunk) {
  HsRun run;
  CProxyHandshake hs;
  hs.Setup(s.kind, s.operation, s.address, s.host, Net16(s.port), s.credentials, s.user,
           s.password);
  std::vector<BYTE> out;
  // A refused setup fails before any message exists, so sent stays empty and the whole input
  // counts as unread.
  if (!hs.Start(out)) {
    run.last = CProxyHandshake::HS_FAILED;
    run.error = hs.Error();
    run.unread = incoming.size();
    return run;
  }
  run.sent.push_back(ToHex(out.data(), out.size()));
  size_t pos = 0;
  while (run.last != CProxyHandshake::HS_FAILED && run.last != CProxyHandshake::HS_CONNECTED &&
         run.last != CProxyHandshake::HS_ACCEPTED) {
    // The handshake sets the upper limit of each read. This keeps bytes of the target's own stream
    // out of the handshake, since they could not be put back.
    int wanted = hs.Wanted();
    if (wanted <= 0) break;
    if (pos == incoming.size()) {
      run.last = hs.OnClosed();  // a receive of 0 bytes: the proxy closed
      break;
    }
    // The smallest of three limits wins: what the handshake wants, the chunk size under test and
    // what is left. With 8 wanted and a chunk of 3, a reply arrives as 3, 3 and 2 bytes.
    size_t n = std::min({size_t(wanted), chunk, incoming.size() - pos});
    run.last = hs.Feed(incoming.data() + pos, int(n), out);
    pos += n;
    if (run.last != CProxyHandshake::HS_CONTINUE) run.steps.push_back(run.last);
    // The buffer is not cleared here, so this relies on Feed leaving it empty when no message is
    // due. A leftover request would be recorded twice and break the count of sent messages.
    if (!out.empty()) run.sent.push_back(ToHex(out.data(), out.size()));
  }
  run.error = hs.Error();
  run.unread = incoming.size() - pos;
  return run;
}

std::string TextHex(const std::string& text) {
  return ToHex(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

const char* kGreetingHex = "1100000064";  // the target's first bytes behind the reply

// Spaces in the hex only group the fields for the reader. An empty sent list means that the setup
// itself is refused.
struct Case {
  const char* what;
  HsSetup setup;
  std::vector<std::string> sent;  // expected messages, hex
  const char* reply;              // the proxy's bytes, hex
  CProxyHandshake::Step result;
  int error;
};

std::vector<Case> Cases() {
  const uint32_t target = Net32(10, 0, 0, 5);
  // The login message carries each text behind a length byte, so "uu" and "pp" become 02 7575 and
  // 02 7070. That single byte is also why 256 characters are refused while 255 could still be
  // expressed.
  const std::string user(2, 'u'), pass(2, 'p');
  return {
      {"socks4 by address", {PROXY_SOCKS4, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"04017994 0a000005 00"}, "005a000000000000", CProxyHandshake::HS_CONNECTED, 0},
      {"socks4 refused", {PROXY_SOCKS4, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"04017994 0a000005 00"}, "005b000000000000", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"socks4 reply version", {PROXY_SOCKS4, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"04017994 0a000005 00"}, "045a000000000000", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"socks4 by name", {PROXY_SOCKS4, PROXYOP_CONNECT, 0, "game.example", 80, false, "", ""},
       {}, "", CProxyHandshake::HS_FAILED, PROXYERR_NO_RESOLVE},
      {"socks4a by name", {PROXY_SOCKS4A, PROXYOP_CONNECT, 0, "gs.test", 80, false, "", ""},
       {"04010050 00000001 00 67732e74657374 00"}, "005a000000000000",
       CProxyHandshake::HS_CONNECTED, 0},
      {"socks4 closed mid-reply", {PROXY_SOCKS4, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"04017994 0a000005 00"}, "005a00", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"socks5 no auth", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"050100", "05010001 0a000005 7994"}, "0500 05000001 7f000001 1234",
       CProxyHandshake::HS_CONNECTED, 0},
      {"socks5 no acceptable method", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 1, false, "", ""},
       {"050100"}, "05ff", CProxyHandshake::HS_FAILED, PROXYERR_NO_METHOD},
      {"socks5 wrong version", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 1, false, "", ""},
       {"050100"}, "0400", CProxyHandshake::HS_FAILED, PROXYERR_VERSION},
      {"socks5 wants credentials we lack", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 1, false, "", ""},
       {"050100"}, "0502", CProxyHandshake::HS_FAILED, PROXYERR_NEED_AUTH},
      {"socks5 user and password", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 31124, true, user, pass},
       {"05020200", "01027575 027070", "05010001 0a000005 7994"},
       "0502 0100 05000001 7f000001 1234", CProxyHandshake::HS_CONNECTED, 0},
      {"socks5 bad password", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 31124, true, user, pass},
       {"05020200", "01027575 027070"}, "0502 0101", CProxyHandshake::HS_FAILED,
       PROXYERR_AUTH_FAILED},
      {"socks5 by name, reply with a 9-byte name",
       {PROXY_SOCKS5, PROXYOP_CONNECT, 0, "gs.test", 443, false, "", ""},
       {"050100", "05010003 07 67732e74657374 01bb"},
       "0500 05000003 09 6162636465666768 69 0050", CProxyHandshake::HS_CONNECTED, 0},
      {"socks5 reply with an IPv6 address",
       {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"050100", "05010001 0a000005 7994"},
       "0500 05000004 00000000000000000000000000000001 0050", CProxyHandshake::HS_CONNECTED, 0},
      {"socks5 reply of an unknown address type",
       {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"050100", "05010001 0a000005 7994"}, "0500 05000009 00000000", CProxyHandshake::HS_FAILED,
       PROXYERR_REFUSED},
      {"socks5 connect refused", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {"050100", "05010001 0a000005 7994"}, "0500 05050001 00000000 0000",
       CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"http", {PROXY_HTTP11, PROXYOP_CONNECT, 0, "h", 80, false, "", ""},
       {TextHex("CONNECT h:80 HTTP/1.1\r\nHost: h:80\r\n\r\n")},
       "485454502f312e3020323030204f4b0d0a0d0a", CProxyHandshake::HS_CONNECTED, 0},
      {"http by address uses the dotted address",
       {PROXY_HTTP11, PROXYOP_CONNECT, target, "", 31124, false, "", ""},
       {TextHex("CONNECT 10.0.0.5:31124 HTTP/1.1\r\nHost: 10.0.0.5:31124\r\n\r\n")},
       "485454502f312e3120323030204f4b0d0a582d413a20620d0a0d0a", CProxyHandshake::HS_CONNECTED, 0},
      {"http by a name that also resolved here names the host",
       {PROXY_HTTP11, PROXYOP_CONNECT, target, "gs.test", 31124, false, "", ""},
       {TextHex("CONNECT gs.test:31124 HTTP/1.1\r\nHost: gs.test:31124\r\n\r\n")},
       "485454502f312e3120323030204f4b0d0a0d0a", CProxyHandshake::HS_CONNECTED, 0},
      {"socks5 by a name that also resolved here sends the address",
       {PROXY_SOCKS5, PROXYOP_CONNECT, target, "gs.test", 31124, false, "", ""},
       {"050100", "05010001 0a000005 7994"}, "0500 05000001 7f000001 1234",
       CProxyHandshake::HS_CONNECTED, 0},
      {"http 407", {PROXY_HTTP11, PROXYOP_CONNECT, 0, "h", 80, false, "", ""},
       {TextHex("CONNECT h:80 HTTP/1.1\r\nHost: h:80\r\n\r\n")},
       "485454502f312e31203430372050726f78790d0a0d0a", CProxyHandshake::HS_FAILED,
       PROXYERR_REFUSED},
      {"http not http", {PROXY_HTTP11, PROXYOP_CONNECT, 0, "h", 80, false, "", ""},
       {TextHex("CONNECT h:80 HTTP/1.1\r\nHost: h:80\r\n\r\n")},
       "485454583f", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"http closed before the empty line", {PROXY_HTTP11, PROXYOP_CONNECT, 0, "h", 80, false, "", ""},
       {TextHex("CONNECT h:80 HTTP/1.1\r\nHost: h:80\r\n\r\n")},
       "485454502f312e3120323030204f4b0d0a", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"user name too long", {PROXY_SOCKS5, PROXYOP_CONNECT, target, "", 1, true, std::string(256, 'u'), "p"},
       {}, "", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"password too long", {PROXY_HTTP11, PROXYOP_CONNECT, target, "", 1, true, "u", std::string(256, 'p')},
       {}, "", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"host too long", {PROXY_SOCKS5, PROXYOP_CONNECT, 0, std::string(256, 'h'), 1, false, "", ""},
       {}, "", CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
      {"host that would reshape the request",
       {PROXY_HTTP11, PROXYOP_CONNECT, 0, "h:1 HTTP/1.1\r\nX-A: b", 1, false, "", ""}, {}, "",
       CProxyHandshake::HS_FAILED, PROXYERR_REFUSED},
  };
}

// Only spaces are removed and letter case is kept, so expected hex has to be written in lower case
// like the recorded messages.
std::string Squeeze(const std::string& hex) {
  std::string s;
  for (char c : hex)
    if (c != ' ') s += c;
  return s;
}

}  // namespace

TEST(ProxyHandshakeTest, RequestsAndRepliesInAnyChunking) {
  for (const Case& c : Cases()) {
    // 1000 offers everything at once, 1 splits every field, and 3 makes reads end in the middle of
    // ports and addresses.
    for (size_t chunk : {size_t(1000), size_t(1), size_t(3)}) {
      SCOPED_TRACE(std::string(c.what) + " chunk " + std::to_string(chunk));
      Bytes reply = Hex(c.reply);
      // The target's first bytes follow the reply in the same read.
      Bytes incoming = reply;
      bool complete = c.result == CProxyHandshake::HS_CONNECTED;
      // Only successful cases get the extra bytes. Behind the cut-off SOCKS4 reply 005a00, the
      // five greeting bytes would complete the eight-byte reply and turn the expected failure into
      // a success.
      if (complete) {
        Bytes g = Hex(kGreetingHex);
        incoming.insert(incoming.end(), g.begin(), g.end());
      }
      HsRun run = Drive(c.setup, incoming, chunk);
      EXPECT_EQ(c.result, run.last);
      EXPECT_EQ(c.error, run.error);
      // This must stop the test on a mismatch, because the loop below indexes both lists by the
      // same counter.
      ASSERT_EQ(c.sent.size(), run.sent.size());
      for (size_t i = 0; i < c.sent.size(); ++i) EXPECT_EQ(Squeeze(c.sent[i]), run.sent[i]) << i;
      if (complete) {
        EXPECT_EQ(Hex(kGreetingHex).size(), run.unread) << "the reply is read exactly";
      }
    }
  }
}

TEST(ProxyHandshakeTest, HttpCredentialsOnOneHeaderSection) {
  // 30 + 1 + 29 bytes make 60, which base64 turns into 80 characters. That is beyond the 76 at
  // which MIME encoders wrap, and a line break there would end the header early.
  HsSetup s{PROXY_HTTP11, PROXYOP_CONNECT, 0, "gs.test", 31124, true, std::string(30, 'u'),
          std::string(29, 'p')};
  CProxyHandshake hs;
  hs.Setup(s.kind, s.operation, s.address, s.host, Net16(s.port), true, s.user, s.password);
  std::vector<BYTE> out;
  ASSERT_TRUE(hs.Start(out));
  std::string text(out.begin(), out.end());
  // 60 bytes of "user:password" in base64 stay on one line, in both headers.
  std::string b64 =
      "dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1OnBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw";
  // The whole request is compared, so the order of the headers and the single empty line at the
  // end are fixed as well.
  EXPECT_EQ("CONNECT gs.test:31124 HTTP/1.1\r\nHost: gs.test:31124\r\n"
            "Authorization: Basic " + b64 + "\r\nProxy-Authorization: Basic " + b64 +
            "\r\n\r\n",
            text);
}

TEST(ProxyHandshakeTest, HttpReplyIsBounded) {
  CProxyHandshake hs;
  hs.Setup(PROXY_HTTP11, PROXYOP_CONNECT, 0, "h", Net16(80), false, "", "");
  std::vector<BYTE> out;
  ASSERT_TRUE(hs.Start(out));
  std::string reply = "HTTP/1.1 200 OK\r\n";
  CProxyHandshake::Step step = CProxyHandshake::HS_CONTINUE;
  size_t fed = 0;
  // After a valid status line come endless 'x' bytes and never the empty line that ends a reply.
  // The bound of 100000 only ensures that the test finishes if the handshake keeps accepting.
  for (; fed < 100000 && step == CProxyHandshake::HS_CONTINUE; ++fed) {
    BYTE c = fed < reply.size() ? BYTE(reply[fed]) : BYTE('x');
    step = hs.Feed(&c, 1, out);
  }
  EXPECT_EQ(CProxyHandshake::HS_FAILED, step);
  // The counter also includes the byte that caused the failure, so refusing the first byte beyond
  // the limit gives exactly kMaxHttpReply + 1.
  EXPECT_LE(fed, CProxyHandshake::kMaxHttpReply + 1);
}

// A bind has two replies: the first tells where the proxy listens and gives HS_BOUND, the second
// reports the incoming connection and gives HS_ACCEPTED. In the first row, 1f90 is port 8080 and
// c0a80001 is 192.168.0.1. A zero address, as in the second row, is passed on unchanged.
TEST(ProxyHandshakeTest, Binds) {
  struct BindCase {
    int kind;
    const char* first;
    const char* replies;
    uint32_t address;
    int port;
  } cases[] = {
      {PROXY_SOCKS4, "04020000 0a000005 00", "005a1f90c0a80001 005a000000000000",
       Net32(192, 168, 0, 1), 8080},
      {PROXY_SOCKS4, "04020000 0a000005 00", "005a1f9000000000 005a000000000000", 0, 8080},
      {PROXY_SOCKS5, "050100", "0500 05000001c0a800011f90 05000001 0a000005 0050",
       Net32(192, 168, 0, 1), 8080},
  };
  for (const BindCase& c : cases) {
    for (size_t chunk : {size_t(100), size_t(1)}) {
      CProxyHandshake hs;
      hs.Setup(c.kind, PROXYOP_BIND, Net32(10, 0, 0, 5), "", 0, false, "", "");
      std::vector<BYTE> out;
      ASSERT_TRUE(hs.Start(out));
      // Only the opening message is compared. For SOCKS5 that is the method greeting; the bind
      // request itself follows later and is not checked here.
      EXPECT_EQ(Squeeze(c.first), ToHex(out.data(), out.size()));
      Bytes in = Hex(c.replies);
      size_t pos = 0;
      std::vector<CProxyHandshake::Step> steps;
      // HS_BOUND does not end the loop, as the handshake still wants the second reply. A failure
      // that leaves nothing wanted does end it, and the checks below then report it.
      while (pos < in.size() && hs.Wanted() > 0) {
        // Both replies are already waiting in the input, so without the limit from Wanted a chunk
        // of 100 would take them in one read.
        size_t n = std::min({size_t(hs.Wanted()), chunk, in.size() - pos});
        CProxyHandshake::Step step = hs.Feed(in.data() + pos, int(n), out);
        pos += n;
        if (step != CProxyHandshake::HS_CONTINUE) steps.push_back(step);
        // The bound address and port are read at this step, before the second reply is fed,
        // because a caller needs them to tell its peer where to connect.
        if (step == CProxyHandshake::HS_BOUND) {
          EXPECT_EQ(c.address, hs.BoundAddress());
          EXPECT_EQ(Net16(c.port), hs.BoundPort());
        }
      }
      EXPECT_EQ((std::vector<CProxyHandshake::Step>{CProxyHandshake::HS_BOUND,
                                                    CProxyHandshake::HS_ACCEPTED}),
                steps);
      // All input must be used up; together with the exact list of steps this shows that the
      // second reply ends where the input does.
      EXPECT_EQ(in.size(), pos);
    }
  }
}
