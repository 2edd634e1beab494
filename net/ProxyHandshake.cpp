/*
 * Carries out the client side of a SOCKS4, SOCKS4A, SOCKS5 or HTTP CONNECT handshake on byte
 * arrays, without touching a socket. After Setup, Start builds the first request; the caller then
 * reads no more than Wanted() bytes, passes them to Feed and sends whatever Feed put into out,
 * until a step reports the end. m_stage says which reply is due, m_expected how long it is, and
 * m_reply gathers it across short reads. Since no read goes past a reply, the tunnel's first data
 * stays in the socket.
 */
#include "net/ProxyHandshake.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "net/Base64.h"

namespace {

// A host goes into requests as it is: no blanks, control bytes or separators
// that would let it reshape an HTTP request or cut a SOCKS4A name short.
bool IsSoundHost(const std::string& host) {
  if (host.empty() || host.size() > CProxyHandshake::kMaxField) return false;
  // Read as unsigned char, so bytes from 0x80 up count as large values and pass instead of
  // comparing as negative.
  for (unsigned char c : host)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void Append(std::vector<BYTE>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

// The value is already in network order, so its bytes are copied as they lie in memory; swapping
// them would reverse the address.
void AppendNet32(std::vector<BYTE>& out, uint32_t networkOrder) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&networkOrder);
  out.insert(out.end(), p, p + 4);
}

void AppendNet16(std::vector<BYTE>& out, uint16_t networkOrder) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&networkOrder);
  out.insert(out.end(), p, p + 2);
}

// Works from the bytes, so it is right on any machine: 0x1F 0x90 gives 8080.
uint16_t HostOrder16(uint16_t networkOrder) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&networkOrder);
  return uint16_t(p[0] << 8 | p[1]);
}

}  // namespace

std::string DottedAddress(uint32_t address) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&address);
  char text[16];
  snprintf(text, sizeof text, "%u.%u.%u.%u", p[0], p[1], p[2], p[3]);
  return text;
}

CProxyHandshake::CProxyHandshake()
    : m_kind(PROXY_NONE),
      m_operation(PROXYOP_NONE),
      m_targetAddress(0),
      m_targetPort(0),
      m_useCredentials(false),
      m_stage(0),
      m_error(0),
      m_done(false),
      m_expected(0),
      m_boundAddress(0),
      m_boundPort(0) {}

// Starts from a fresh object, so no stage, error or bound address of an earlier handshake
// survives. Address and port are expected in network order; an address of 0 means that only the
// host name is known.
void CProxyHandshake::Setup(int kind, int operation, uint32_t targetAddress,
                            const std::string& targetHost, uint16_t targetPort,
                            bool useCredentials, const std::string& user,
                            const std::string& password) {
  *this = CProxyHandshake();
  m_kind = kind;
  m_operation = operation;
  m_targetAddress = targetAddress;
  m_targetHost = targetHost;
  m_targetPort = targetPort;
  m_useCredentials = useCredentials;
  m_user = user;
  m_password = password;
}

// Ends the handshake: Wanted() then gives 0 and a further Feed fails as well, setting the error to
// PROXYERR_REFUSED, so the error should be read before feeding again.
CProxyHandshake::Step CProxyHandshake::Fail(int error) {
  m_error = error;
  m_done = true;
  m_stage = 0;
  m_reply.clear();
  return HS_FAILED;
}

bool CProxyHandshake::Start(std::vector<BYTE>& out) {
  out.clear();
  m_reply.clear();
  m_httpReply.clear();
  m_error = 0;
  m_done = false;
  if (m_operation != PROXYOP_CONNECT && m_operation != PROXYOP_BIND) {
    Fail(PROXYERR_REFUSED);
    return false;
  }
  // Checked before any request is built: a longer field cannot be sent whole
  // (its length is one byte), and would only be cut or overflow.
  if (m_useCredentials && (m_user.size() > kMaxField || m_password.size() > kMaxField)) {
    Fail(PROXYERR_REFUSED);
    return false;
  }
  // Without an address the name itself must go into the request, so it has to be present and well
  // formed.
  if (m_targetAddress == 0 && !IsSoundHost(m_targetHost)) {
    Fail(m_kind == PROXY_SOCKS4 ? PROXYERR_NO_RESOLVE : PROXYERR_REFUSED);
    return false;
  }
  BYTE command = m_operation == PROXYOP_BIND ? 2 : 1;
  switch (m_kind) {
    case PROXY_SOCKS4:
    case PROXY_SOCKS4A:
      out.push_back(4);
      out.push_back(command);
      AppendNet16(out, m_targetPort);
      if (m_targetAddress != 0) {
        AppendNet32(out, m_targetAddress);
        out.push_back(0);  // empty user id
      } else {
        // Plain SOCKS4 has no field for a name. Four bytes are already in out at this point, so
        // the caller must discard out when Start gives false.
        if (m_kind == PROXY_SOCKS4) {
          Fail(PROXYERR_NO_RESOLVE);
          return false;
        }
        const BYTE marker[5] = {0, 0, 0, 1, 0};
        out.insert(out.end(), marker, marker + 5);
        Append(out, m_targetHost);
        out.push_back(0);
      }
      m_expected = 8;
      break;
    case PROXY_SOCKS5:
      out.push_back(5);
      // The greeting is the version, the number of methods and the methods: 5, 2, 2, 0 with
      // credentials, 5, 1, 0 without.
      if (m_useCredentials) {
        // User and password offered first, then no authentication.
        out.push_back(2);
        out.push_back(2);
        out.push_back(0);
      } else {
        out.push_back(1);
        out.push_back(0);
      }
      m_expected = 2;
      break;
    case PROXY_HTTP11: {
      if (m_operation != PROXYOP_CONNECT) {
        Fail(PROXYERR_REFUSED);
        return false;
      }
      // The check above skips the name when an address is known, but this request carries the name
      // in any case, so it is checked here too.
      if (!m_targetHost.empty() && !IsSoundHost(m_targetHost)) {
        Fail(PROXYERR_REFUSED);
        return false;
      }
      // The request names the target by the host text the caller gave, even when
      // it also resolved here; a target given only by address by its dotted form.
      std::string host = !m_targetHost.empty() ? m_targetHost : DottedAddress(m_targetAddress);
      // The host goes in twice: one of 255 bytes with a five-digit port takes 510 + 39 = 549
      // characters, which fits.
      char line[600];
      int port = HostOrder16(m_targetPort);
      snprintf(line, sizeof line, "CONNECT %s:%d HTTP/1.1\r\nHost: %s:%d\r\n", host.c_str(), port,
               host.c_str(), port);
      Append(out, line);
      if (m_useCredentials) {
        std::string pair = m_user + ":" + m_password;
        CByteArray in, encoded;
        try {
          in.SetSize(int(pair.size()));
          if (!pair.empty()) memcpy(in.GetData(), pair.data(), pair.size());
          CBase64 base64;
          if (!base64.EncodeBytes(in, encoded)) {
            Fail(PROXYERR_REFUSED);
            return false;
          }
        } catch (...) {
          Fail(PROXYERR_REFUSED);
          return false;
        }
        std::string b(reinterpret_cast<const char*>(encoded.GetData()), size_t(encoded.GetSize()));
        Append(out, "Authorization: Basic " + b + "\r\n");
        Append(out, "Proxy-Authorization: Basic " + b + "\r\n");
      }
      Append(out, "\r\n");
      m_expected = 1;
      break;
    }
    default:
      Fail(PROXYERR_REFUSED);
      return false;
  }
  m_stage = 1;
  return true;
}

int CProxyHandshake::Wanted() const {
  if (m_done || m_stage == 0) return 0;
  if (m_kind == PROXY_HTTP11) {
    // The reply ends at its blank line. However its last bytes read, the "\r\n\r\n"
    // cannot close sooner than after 4 - k more bytes, k being how much of it the
    // reply already ends with; asking for that many never reads past the end.
    static const char kEnd[] = "\r\n\r\n";
    // The longest match is tried first. A reply ending in "\r\n\r" needs 1 byte more; matching
    // only its last "\r" would ask for 3 and take 2 bytes of tunnel data.
    size_t n = m_httpReply.size();
    for (size_t k = 3; k > 0; --k)
      if (n >= k && m_httpReply.compare(n - k, k, kEnd, k) == 0) return int(4 - k);
    return 4;
  }
  int need = m_expected - int(m_reply.size());
  return need > 0 ? need : 0;
}

// Fails in whatever state it is called, so it is meant for a close that comes before the handshake
// has ended.
CProxyHandshake::Step CProxyHandshake::OnClosed() { return Fail(PROXYERR_REFUSED); }

CProxyHandshake::Step CProxyHandshake::Feed(const BYTE* bytes, int n, std::vector<BYTE>& out) {
  out.clear();
  if (m_done || m_stage == 0) return Fail(PROXYERR_REFUSED);
  // Bytes beyond Wanted() would belong to the tunnel and could not be given back, so they count as
  // an error.
  if (n <= 0 || n > Wanted()) return Fail(PROXYERR_REFUSED);
  if (m_kind == PROXY_HTTP11) {
    Step step = HS_CONTINUE;
    for (int i = 0; i < n && step == HS_CONTINUE; ++i) step = FeedHttp(bytes[i]);
    return step;
  }
  m_reply.insert(m_reply.end(), bytes, bytes + n);
  if (m_kind == PROXY_SOCKS5) return FeedSocks5(out);
  return FeedSocks4(out);
}

CProxyHandshake::Step CProxyHandshake::FeedSocks4(std::vector<BYTE>& /*out*/) {
  if (int(m_reply.size()) < m_expected) return HS_CONTINUE;
  // A granted SOCKS4 reply starts with 0 and then the code 90.
  if (m_reply[0] != 0 || m_reply[1] != 90) return Fail(PROXYERR_REFUSED);
  // A connect ends with its first reply. A bind gets two: the first gives the address the proxy
  // listens on (HS_BOUND), the second says that the peer has come in (HS_ACCEPTED).
  if (m_operation == PROXYOP_CONNECT || m_stage >= 2) {
    m_done = true;
    m_stage = 0;
    m_reply.clear();
    return m_operation == PROXYOP_CONNECT ? HS_CONNECTED : HS_ACCEPTED;
  }
  memcpy(&m_boundPort, &m_reply[2], 2);
  memcpy(&m_boundAddress, &m_reply[4], 4);
  m_reply.clear();
  m_stage = 2;
  m_expected = 8;
  return HS_BOUND;
}

// The whole length of a reply, read from its address type; m_reply must hold 5 bytes, since a
// name's length is the fifth. Four bytes of head and two of port surround the address: 4 + 4 + 2 =
// 10 for IPv4, and 4 + 1 + 11 + 2 = 18 for an 11-letter name. 0 means an unknown type.
int CProxyHandshake::Socks5ReplyLength() const {
  switch (m_reply[3]) {
    case 1:
      return 10;
    case 3:
      return 7 + m_reply[4];
    case 4:
      return 22;  // 16 bytes of IPv6 address
    default:
      return 0;
  }
}

void CProxyHandshake::BuildSocks5Request(std::vector<BYTE>& out) const {
  out.clear();
  out.push_back(5);
  out.push_back(m_operation == PROXYOP_BIND ? 2 : 1);
  out.push_back(0);
  if (m_targetAddress != 0) {
    out.push_back(1);
    AppendNet32(out, m_targetAddress);
  } else {
    out.push_back(3);
    // The length fits in its byte because Start refuses a name longer than kMaxField when there is
    // no address.
    out.push_back(BYTE(m_targetHost.size()));
    Append(out, m_targetHost);
  }
  AppendNet16(out, m_targetPort);
}

// Stage 1 awaits the method reply, 2 the password reply, 3 the request's reply and 4 a bind's
// second reply. Stage 2 is skipped when the proxy asks for no authentication.
CProxyHandshake::Step CProxyHandshake::FeedSocks5(std::vector<BYTE>& out) {
  switch (m_stage) {
    case 1: {  // the method reply
      if (m_reply.size() < 2) return HS_CONTINUE;
      if (m_reply[0] != 5) return Fail(PROXYERR_VERSION);
      BYTE method = m_reply[1];
      m_reply.clear();
      if (method == 0) {
        BuildSocks5Request(out);
        m_stage = 3;
        m_expected = 5;
        return HS_CONTINUE;
      }
      if (method != 2) return Fail(PROXYERR_NO_METHOD);
      // The proxy chose user and password although they were not offered.
      if (!m_useCredentials) return Fail(PROXYERR_NEED_AUTH);
      // The password request has a version of its own, 1, followed by user and password, each
      // behind a length byte; Start has checked that both fit.
      out.push_back(1);
      out.push_back(BYTE(m_user.size()));
      Append(out, m_user);
      out.push_back(BYTE(m_password.size()));
      Append(out, m_password);
      m_stage = 2;
      m_expected = 2;
      return HS_CONTINUE;
    }
    case 2:  // the user/password reply
      if (m_reply.size() < 2) return HS_CONTINUE;
      if (m_reply[1] != 0) return Fail(PROXYERR_AUTH_FAILED);
      m_reply.clear();
      BuildSocks5Request(out);
      m_stage = 3;
      m_expected = 5;
      return HS_CONTINUE;
    case 3:
    case 4: {  // the request's reply, and a bind's second reply
      if (m_reply.size() < 5) return HS_CONTINUE;
      // The reply is read in two steps, as its length is unknown until the fifth byte. m_expected
      // is 5 at first and Feed takes no more than that, so the size always stops at exactly 5
      // here. For an IPv4 reply m_expected then becomes 10 and Wanted() asks for 5 more.
      if (m_reply.size() == 5) {
        if (m_reply[0] != 5 || m_reply[1] != 0) return Fail(PROXYERR_REFUSED);
        int length = Socks5ReplyLength();
        if (length == 0) return Fail(PROXYERR_REFUSED);
        m_expected = length;
      }
      if (int(m_reply.size()) < m_expected) return HS_CONTINUE;
      if (m_operation == PROXYOP_CONNECT || m_stage == 4) {
        m_done = true;
        m_stage = 0;
        m_reply.clear();
        return m_operation == PROXYOP_CONNECT ? HS_CONNECTED : HS_ACCEPTED;
      }
      // Stays 0 when the proxy answers with a name or an IPv6 address, which the 4-byte field
      // cannot hold.
      m_boundAddress = 0;
      if (m_reply[3] == 1) memcpy(&m_boundAddress, &m_reply[4], 4);
      // The port is the last two bytes whatever the address type, and stays in network order.
      memcpy(&m_boundPort, &m_reply[m_reply.size() - 2], 2);
      m_reply.clear();
      m_stage = 4;
      m_expected = 5;
      return HS_BOUND;
    }
    default:
      return Fail(PROXYERR_REFUSED);
  }
}

CProxyHandshake::Step CProxyHandshake::FeedHttp(BYTE c) {
  // Bounds a reply whose blank line never comes.
  if (m_httpReply.size() >= kMaxHttpReply) return Fail(PROXYERR_REFUSED);
  m_httpReply += char(c);
  static const char kPrefix[] = "HTTP/";
  size_t n = m_httpReply.size();
  // The first five bytes are judged as they arrive, so a peer that does not speak HTTP fails at
  // its first wrong byte.
  if (n <= 5 && m_httpReply[n - 1] != kPrefix[n - 1]) return Fail(PROXYERR_REFUSED);
  size_t lineEnd = c == '\n' ? m_httpReply.find("\r\n") : std::string::npos;
  // find gives the first line end, so this holds once, when the status line closes. For "HTTP/1.1
  // 200 OK\r\n" lineEnd is 15, n is 17 and the blank is at 8, so the character at 9 must be '2'.
  if (lineEnd != std::string::npos && lineEnd + 2 == n) {  // the status line just ended: it must say 2xx
    size_t blank = m_httpReply.find(' ');
    if (blank == std::string::npos || blank > lineEnd || blank + 1 >= lineEnd ||
        m_httpReply[blank + 1] != '2')
      return Fail(PROXYERR_REFUSED);
  }
  // The header lines in between are not examined; the blank line ends the reply, and what follows
  // belongs to the tunnel.
  if (n >= 4 && m_httpReply.compare(n - 4, 4, "\r\n\r\n") == 0) {
    m_done = true;
    m_stage = 0;
    return HS_CONNECTED;
  }
  return HS_CONTINUE;
}
