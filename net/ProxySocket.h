// CProxySocket: an asynchronous TCP socket that reaches its target through a
// proxy (SOCKS4, SOCKS4A, SOCKS5 or HTTP/1.1 CONNECT). The handshake runs in the
// socket's event handlers on the thread that created it; once it is through the
// socket behaves like a plain connected one. It can also ask a SOCKS proxy to
// accept one incoming connection (bind).
#pragma once

#include <afxsock.h>

#include <string>

#include "net/ProxyHandshake.h"

class CProxySocket : public CAsyncSocket {
public:
  CProxySocket();
  virtual ~CProxySocket();

  void SetProxyKind(int kind);
  // Without credentials.
  void SetProxy(int kind, LPCTSTR proxyHost, UINT proxyPort);
  // With credentials (a user name and password of at most 255 bytes each).
  void SetProxyAuth(int kind, LPCTSTR proxyHost, UINT proxyPort, LPCTSTR user,
                    LPCTSTR password);

  // As the base: non-zero, or 0 with WSAEWOULDBLOCK while the connection is under
  // way, or 0 with another error. A name that does not resolve locally goes to
  // the proxy (SOCKS4A, SOCKS5, HTTP); SOCKS4 then fails with PROXYERR_NO_RESOLVE.
  virtual BOOL Connect(LPCTSTR host, UINT port);
  virtual BOOL ConnectAddr(const SOCKADDR* address, int length);
  // Asks a SOCKS proxy to accept one connection from the host at that IPv4
  // address (network byte order).
  virtual BOOL BindViaProxy(DWORD address);
  virtual BOOL Listen();
  // Without a proxy the base's accept; with one the bound socket itself becomes
  // the accepted connection and its handle moves to the given object.
  virtual BOOL AcceptConnection(CAsyncSocket& socket);

  // While a handshake is in progress: -1 with WSAEWOULDBLOCK.
  int Receive(void* buffer, int length, int flags = 0) override;
  int Send(const void* buffer, int length, int flags = 0) override;
  void Close() override;

  int GetProxyError() const { return m_lastError; }
  int GetProxyKind() const { return m_kind; }
  int GetOperation() const { return m_operation; }

protected:
  void OnReceive(int errorCode) override;
  void OnConnect(int errorCode) override;
  // A close during the handshake is a refusal.
  void OnClose(int errorCode) override;

  // After a failed handshake step, with the socket already closed; the code is in
  // GetProxyError().
  virtual void OnProxyError(int operation) = 0;
  // A bind: where the proxy listens (network byte order).
  virtual void OnProxyBound(const DWORD* address, const WORD* port) = 0;
  // The connect is through: the handshake reached its success state.
  virtual void OnProxyConnected() {}

  void ResetHandshake();
  void EndHandshake();

private:
  BOOL ConnectToProxy();
  void FailHandshake(int error);
  BOOL SendWhole(const std::vector<BYTE>& message);
  // Reads and judges as much of the replies as has arrived.
  void ReadHandshake();

  std::string m_targetHost;
  int m_stage;
  int m_operation;
  WORD m_targetPort;      // network byte order
  DWORD m_targetAddress;  // network byte order; 0 = use the host text
  int m_lastError;
  int m_kind;
  std::string m_proxyHost;
  UINT m_proxyPort;
  std::string m_user;
  std::string m_password;
  BOOL m_useCredentials;
  CProxyHandshake m_handshake;
};
