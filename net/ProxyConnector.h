// CProxyConnector: a blocking connect through a proxy. It creates the socket,
// starts the connect and pumps the calling thread's messages (which runs the
// socket's handshake) until the handshake has succeeded or failed, or the time-out
// has passed. The connected handle may then be given to another owner.
#pragma once

#include "net/ProxySocket.h"

class CProxyConnector : public CProxySocket {
public:
  CProxyConnector();
  virtual ~CProxyConnector();

  // 1 when the socket is connected to the target through the proxy, else 0 with
  // the socket closed. A null user means no credentials; kind PROXY_NONE connects
  // directly. The time-out is in seconds; `reserved` is not read. A WM_QUIT met
  // while pumping ends the call with 0 and is posted again for the caller's loop.
  virtual BOOL ConnectViaProxy(LPCTSTR host, UINT port, int kind, LPCTSTR proxyHost,
                               UINT proxyPort, LPCTSTR user, LPCTSTR password, int timeout,
                               int reserved);

protected:
  void OnSend(int errorCode) override;
  void OnProxyError(int operation) override;
  void OnProxyBound(const DWORD* address, const WORD* port) override {}
  void OnProxyConnected() override;

private:
  enum Outcome { PENDING, SUCCEEDED, FAILED };
  HANDLE m_completion;  // auto reset: the outcome is known
  int m_sendNotifications;
  Outcome m_outcome;
};
