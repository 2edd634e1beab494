/*
 * Runs a proxy handshake inside the socket's own events, then hands the connection over as a plain
 * one. A connect or bind call opens the connection to the proxy and records target and operation;
 * OnConnect sends the first message, and OnReceive drives ReadHandshake through the replies. While
 * m_operation is not PROXYOP_NONE, Send and Receive hold the caller off, so the handshake calls
 * the base class's versions directly. A stage of 0 means that our first message has not gone out
 * yet. Success clears the operation before the handlers run; failure closes the socket and then
 * calls OnProxyError.
 */
#include "net/ProxySocket.h"

#include <cstring>

CProxySocket::CProxySocket()
    : m_stage(0),
      m_operation(PROXYOP_NONE),
      m_targetPort(0),
      m_targetAddress(0),
      m_lastError(0),
      m_kind(PROXY_NONE),
      m_proxyPort(0),
      m_useCredentials(FALSE) {}

// The call is qualified because the derived part is already gone when this runs.
CProxySocket::~CProxySocket() { CProxySocket::Close(); }

void CProxySocket::SetProxyKind(int kind) { m_kind = kind; }

void CProxySocket::SetProxy(int kind, LPCTSTR proxyHost, UINT proxyPort) {
  // Any credentials of an earlier setting are dropped, so SetProxyAuth must call this before it
  // stores its own.
  m_kind = kind;
  m_proxyHost = proxyHost ? proxyHost : "";
  m_proxyPort = proxyPort;
  m_useCredentials = FALSE;
  m_user.clear();
  m_password.clear();
}

void CProxySocket::SetProxyAuth(int kind, LPCTSTR proxyHost, UINT proxyPort, LPCTSTR user,
                                LPCTSTR password) {
  SetProxy(kind, proxyHost, proxyPort);
  m_useCredentials = TRUE;
  m_user = user ? user : "";
  m_password = password ? password : "";
}

// Replacing the whole object keeps reply bytes and state of an earlier handshake out of the next
// one.
void CProxySocket::ResetHandshake() { m_handshake = CProxyHandshake(); }

// Clearing the operation is what lets Send and Receive through again.
void CProxySocket::EndHandshake() {
  m_stage = 0;
  m_operation = PROXYOP_NONE;
}

void CProxySocket::Close() {
  ResetHandshake();
  EndHandshake();
  CAsyncSocket::Close();
}

BOOL CProxySocket::ConnectToProxy() {
  if (CAsyncSocket::Connect(m_proxyHost.c_str(), m_proxyPort)) return TRUE;
  // Still under way counts as success here; the outcome arrives in OnConnect.
  if (GetLastError() == WSAEWOULDBLOCK) return TRUE;
  m_lastError = PROXYERR_UNREACHABLE;
  return FALSE;
}

BOOL CProxySocket::Connect(LPCTSTR host, UINT port) {
  m_lastError = 0;
  if (m_kind == PROXY_NONE) return CAsyncSocket::Connect(host, port);
  if (host == nullptr || *host == 0) {
    WSASetLastError(WSAEINVAL);
    m_lastError = PROXYERR_REFUSED;
    return FALSE;
  }
  sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(u_short(port));
  unsigned long dotted = inet_addr(host);
  // inet_addr returns INADDR_NONE both for a text it cannot read and for the broadcast address, so
  // that one address is recognised by its text.
  bool found = dotted != INADDR_NONE || strcmp(host, "255.255.255.255") == 0;
  if (found) {
    a.sin_addr.s_addr = dotted;
  } else {
    hostent* h = gethostbyname(host);
    if (h && h->h_addrtype == AF_INET && h->h_addr_list && h->h_addr_list[0]) {
      memcpy(&a.sin_addr, h->h_addr_list[0], sizeof a.sin_addr);
      found = true;
    }
  }
  if (found) {
    BOOL ok = ConnectAddr(reinterpret_cast<SOCKADDR*>(&a), sizeof a);
    // ConnectAddr clears the host text, so it can only be stored afterwards. With both address and
    // text set, an HTTP request can carry the name while SOCKS carries the address.
    if (ok || GetLastError() == WSAEWOULDBLOCK) m_targetHost = host;
    return ok;
  }
  if (m_kind == PROXY_SOCKS4) {
    m_lastError = PROXYERR_NO_RESOLVE;
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  // The proxy resolves the name.
  if (!ConnectToProxy()) return FALSE;
  // Address 0 tells the handshake that the target is given by its host text.
  m_targetAddress = 0;
  m_targetHost = host;
  m_targetPort = htons(u_short(port));
  m_operation = PROXYOP_CONNECT;
  m_stage = 0;
  return TRUE;
}

// Does not use ConnectToProxy, because the caller must see 0 with WSAEWOULDBLOCK while the
// connection is under way, as with the base class. The target is recorded in that case too, since
// OnConnect needs it later.
BOOL CProxySocket::ConnectAddr(const SOCKADDR* address, int length) {
  m_lastError = 0;
  if (m_kind == PROXY_NONE) return ConnectHelper(address, length);
  if (address == nullptr || length < int(sizeof(sockaddr_in))) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  BOOL connected = CAsyncSocket::Connect(m_proxyHost.c_str(), m_proxyPort);
  int error = connected ? 0 : GetLastError();
  if (!connected && error != WSAEWOULDBLOCK) {
    m_lastError = PROXYERR_UNREACHABLE;
    return FALSE;
  }
  const sockaddr_in* target = reinterpret_cast<const sockaddr_in*>(address);
  m_targetAddress = target->sin_addr.s_addr;
  m_targetPort = target->sin_port;
  m_targetHost.clear();
  m_operation = PROXYOP_CONNECT;
  m_stage = 0;
  // Sets the code again for the caller, in case the steps in between changed it.
  if (!connected) WSASetLastError(error);
  return connected;
}

BOOL CProxySocket::BindViaProxy(DWORD address) {
  m_lastError = 0;
  if (!ConnectToProxy()) return FALSE;
  m_targetPort = 0;
  m_targetAddress = address;
  m_targetHost.clear();
  m_operation = PROXYOP_BIND;
  m_stage = 0;
  return TRUE;
}

BOOL CProxySocket::Listen() {
  m_lastError = 0;
  return CAsyncSocket::Listen(5);
}

BOOL CProxySocket::AcceptConnection(CAsyncSocket& socket) {
  if (m_kind == PROXY_NONE) return CAsyncSocket::Accept(socket);
  // From here until Attach succeeds neither object owns the handle, so a failed Attach has to
  // close it here.
  SOCKET handle = Detach();
  if (handle == INVALID_SOCKET) return FALSE;
  if (socket.Attach(handle, FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE))
    return TRUE;
  closesocket(handle);
  return FALSE;
}

int CProxySocket::Receive(void* buffer, int length, int flags) {
  m_lastError = 0;
  if (m_operation != PROXYOP_NONE) {
    WSASetLastError(WSAEWOULDBLOCK);
    return -1;
  }
  return CAsyncSocket::Receive(buffer, length, flags);
}

int CProxySocket::Send(const void* buffer, int length, int flags) {
  m_lastError = 0;
  if (m_operation != PROXYOP_NONE) {
    WSASetLastError(WSAEWOULDBLOCK);
    return -1;
  }
  return CAsyncSocket::Send(buffer, length, flags);
}

BOOL CProxySocket::SendWhole(const std::vector<BYTE>& message) {
  // Many handshake steps have nothing to send, and that is a success. A partial send counts as a
  // failure: 2 of 3 bytes taken gives FALSE.
  if (message.empty()) return TRUE;
  return CAsyncSocket::Send(message.data(), int(message.size())) == int(message.size());
}

void CProxySocket::FailHandshake(int error) {
  // Close resets m_operation, so it is saved first for OnProxyError. The error code is set again
  // after closing, so that the handler finds it in GetProxyError().
  int operation = m_operation;
  m_lastError = error;
  Close();
  m_lastError = error;
  OnProxyError(operation);
}

void CProxySocket::OnConnect(int errorCode) {
  m_lastError = 0;
  CAsyncSocket::OnConnect(errorCode);
  if (m_kind == PROXY_NONE) {
    if (errorCode == 0) OnProxyConnected();
    return;
  }
  // No handshake is pending, or its first message has already gone out and must not be sent twice.
  if (m_operation == PROXYOP_NONE || m_stage != 0) return;
  if (errorCode != 0) {
    // The proxy cannot be reached: reported at once rather than left to a time-out.
    FailHandshake(PROXYERR_UNREACHABLE);
    return;
  }
  // An event queued for an earlier socket with the same handle: not connected yet.
  sockaddr_in peer;
  int size = sizeof peer;
  if (!GetPeerName(reinterpret_cast<SOCKADDR*>(&peer), &size)) return;
  ResetHandshake();
  m_handshake.Setup(m_kind, m_operation, m_targetAddress, m_targetHost, m_targetPort,
                    m_useCredentials != FALSE, m_user, m_password);
  std::vector<BYTE> first;
  if (!m_handshake.Start(first)) {
    FailHandshake(m_handshake.Error());
    return;
  }
  if (!SendWhole(first)) {
    FailHandshake(PROXYERR_REFUSED);
    return;
  }
  // Set only after the send succeeded; ReadHandshake ignores events as long as this is 0.
  m_stage = m_handshake.Stage();
}

void CProxySocket::OnClose(int errorCode) {
  CAsyncSocket::OnClose(errorCode);
  if (m_operation == PROXYOP_NONE) return;
  if (m_stage == 0) {
    // Not connected at all: a close queued for an earlier socket with this handle.
    sockaddr_in peer;
    int size = sizeof peer;
    if (!GetPeerName(reinterpret_cast<SOCKADDR*>(&peer), &size)) return;
  } else {
    // This may complete the handshake or fail it. Either way m_operation is then PROXYOP_NONE, so
    // the check at the end does not report a second error.
    ReadHandshake();  // a reply right before the close still counts
  }
  // The proxy ended the connection before the handshake was through.
  if (m_operation != PROXYOP_NONE) FailHandshake(PROXYERR_REFUSED);
}

void CProxySocket::OnReceive(int errorCode) {
  CAsyncSocket::OnReceive(errorCode);
  if (m_operation == PROXYOP_NONE) return;
  ReadHandshake();
}

// Loops until the handshake ends, wants nothing more or the socket has no more data. Reply bytes
// may arrive in pieces: the handshake object keeps its state between events, so each call carries
// on where the last one stopped.
void CProxySocket::ReadHandshake() {
  // Before our first message nothing can be a reply: such an event is one queued
  // for an earlier socket that had the same handle, and is left alone. Bytes a
  // proxy really sent first still fail the handshake once its reply is read.
  if (m_stage == 0) return;
  BYTE buffer[512];
  std::vector<BYTE> next;
  for (;;) {
    int wanted = m_handshake.Wanted();
    if (wanted <= 0) return;
    // Feed accepts fewer bytes than wanted, so a longer reply is read in rounds: 600 wanted bytes
    // would be taken as at most 512, and the next pass asks for the rest.
    if (wanted > int(sizeof buffer)) wanted = int(sizeof buffer);
    // Exactly what the reply still needs: the target's first bytes stay unread.
    int n = CAsyncSocket::Receive(buffer, wanted);
    if (n == 0) {
      FailHandshake(PROXYERR_REFUSED);  // the proxy closed the connection
      return;
    }
    if (n < 0) {
      if (GetLastError() == WSAEWOULDBLOCK) return;  // the rest comes with the next event
      // With SOCKS5 at stage 2 a failed receive is reported as a failed user and password check,
      // otherwise as a refusal.
      FailHandshake(m_kind == PROXY_SOCKS5 && m_stage == 2 ? PROXYERR_AUTH_FAILED
                                                           : PROXYERR_REFUSED);
      return;
    }
    CProxyHandshake::Step step = m_handshake.Feed(buffer, n, next);
    if (step == CProxyHandshake::HS_FAILED) {
      FailHandshake(m_handshake.Error());
      return;
    }
    if (!SendWhole(next)) {
      FailHandshake(PROXYERR_REFUSED);
      return;
    }
    m_stage = m_handshake.Stage();
    switch (step) {
      case CProxyHandshake::HS_CONNECTED:
        // The state is cleared before the handlers run, so that they can already call Send and
        // Receive.
        EndHandshake();
        ResetHandshake();
        OnProxyConnected();
        // A write event may have come during the handshake, when Send was still refusing; this
        // gives the owner a fresh signal to start sending.
        OnSend(0);
        return;
      case CProxyHandshake::HS_BOUND: {
        // The operation stays PROXYOP_BIND, so the socket remains closed to the caller. The break
        // leaves only the switch, and the loop goes on to wait for the second reply, which
        // announces the remote host.
        DWORD address = m_handshake.BoundAddress();
        WORD port = m_handshake.BoundPort();
        if (address == 0) {
          // The proxy listens on its own address.
          sockaddr_in peer;
          int size = sizeof peer;
          if (!GetPeerName(reinterpret_cast<SOCKADDR*>(&peer), &size)) {
            FailHandshake(PROXYERR_REFUSED);
            return;
          }
          address = peer.sin_addr.s_addr;
        }
        OnProxyBound(&address, &port);
        break;
      }
      case CProxyHandshake::HS_ACCEPTED:
        EndHandshake();
        ResetHandshake();
        // Reported like an ordinary accept; the owner then takes the connection with
        // AcceptConnection, which moves this socket's handle.
        OnAccept(0);
        return;
      default:
        break;
    }
  }
}
