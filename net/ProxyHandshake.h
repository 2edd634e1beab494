// CProxyHandshake: the messages and replies of the proxy handshakes (SOCKS4,
// SOCKS4A, SOCKS5 with or without user name and password, HTTP/1.1 CONNECT with
// or without Basic credentials) as a pure step: it builds what to send, says
// exactly how many reply bytes it wants next, and judges the bytes it is fed.
// Asking for no more than the reply holds leaves whatever the target sends right
// behind it (a server's greeting) unread in the socket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/WinTypes.h"

enum {
  PROXY_NONE = 0,
  PROXY_SOCKS4 = 1,   // the target must resolve locally
  PROXY_SOCKS4A = 2,  // a name that does not resolve goes to the proxy
  PROXY_SOCKS5 = 3,
  PROXY_HTTP11 = 4,
};

enum {
  PROXYERR_UNREACHABLE = 1,  // the connection to the proxy could not be made
  PROXYERR_REFUSED = 2,      // refused, outside the protocol, or a send/receive failed
  PROXYERR_VERSION = 3,      // a SOCKS5 method reply of another version
  PROXYERR_NO_METHOD = 4,    // the SOCKS5 proxy accepts none of our methods
  PROXYERR_AUTH_FAILED = 5,  // the SOCKS5 user/password check failed
  PROXYERR_NEED_AUTH = 6,    // the SOCKS5 proxy wants credentials we do not have
  PROXYERR_NO_RESOLVE = 7,   // SOCKS4 and a name that does not resolve locally
};

enum {
  PROXYOP_NONE = 0,
  PROXYOP_CONNECT = 1,
  PROXYOP_BIND = 2,
};

class CProxyHandshake {
public:
  enum Step {
    HS_CONTINUE,   // feed more (send `out` first when it is not empty)
    HS_CONNECTED,  // the connect is through: the socket is the target's now
    HS_BOUND,      // a bind: the proxy listens (see BoundAddress, BoundPort)
    HS_ACCEPTED,   // a bind: the remote host has connected
    HS_FAILED,     // see Error()
  };

  // The longest user name, password or host a request may carry.
  static const size_t kMaxField = 255;
  // The longest HTTP reply header accepted.
  static const size_t kMaxHttpReply = 4096;

  CProxyHandshake();

  // targetAddress and targetPort are in network byte order; an address of 0 means
  // the target is given by its host text. The SOCKS requests carry the address
  // when there is one; the HTTP request carries the host text when there is one.
  void Setup(int kind, int operation, uint32_t targetAddress, const std::string& targetHost,
             uint16_t targetPort, bool useCredentials, const std::string& user,
             const std::string& password);

  // The first message into out. false (Error() set) when the settings cannot make
  // a sound request: a field longer than 255 bytes, a host with control bytes or
  // blanks, no target, or an encoder failure.
  bool Start(std::vector<BYTE>& out);
  // How many bytes to read next: never more than the current reply still needs.
  int Wanted() const;
  // Takes n (1 .. Wanted()) received bytes. out receives the next message to send.
  Step Feed(const BYTE* bytes, int n, std::vector<BYTE>& out);
  // The proxy closed the connection (a receive of 0 bytes) during the handshake.
  Step OnClosed();

  int Error() const { return m_error; }
  int Stage() const { return m_stage; }
  int Operation() const { return m_operation; }
  bool Done() const { return m_done; }
  // After HS_BOUND (network byte order); an address of 0 means the proxy's own.
  uint32_t BoundAddress() const { return m_boundAddress; }
  uint16_t BoundPort() const { return m_boundPort; }
  const std::string& HttpReply() const { return m_httpReply; }

private:
  Step Fail(int error);
  void BuildSocks5Request(std::vector<BYTE>& out) const;
  Step FeedSocks4(std::vector<BYTE>& out);
  Step FeedSocks5(std::vector<BYTE>& out);
  Step FeedHttp(BYTE c);
  // The SOCKS5 reply length once its first 5 bytes are in; 0 for an unknown type.
  int Socks5ReplyLength() const;

  int m_kind;
  int m_operation;
  uint32_t m_targetAddress;
  std::string m_targetHost;
  uint16_t m_targetPort;
  bool m_useCredentials;
  std::string m_user;
  std::string m_password;

  int m_stage;
  int m_error;
  bool m_done;
  int m_expected;          // bytes the current reply needs (SOCKS)
  std::vector<BYTE> m_reply;
  std::string m_httpReply;
  uint32_t m_boundAddress;
  uint16_t m_boundPort;
};

// "a.b.c.d" of an IPv4 address in network byte order.
std::string DottedAddress(uint32_t address);
