/*
 * Turns the event-driven proxy connect into one blocking call. ConnectViaProxy starts the connect
 * and dispatches the thread's messages; the socket callbacks that run meanwhile set m_outcome and
 * signal m_completion, which ends the wait.
 */
#include "net/ProxyConnector.h"

CProxyConnector::CProxyConnector() : m_sendNotifications(0), m_outcome(PENDING) {
  m_completion = CreateEventA(NULL, FALSE, FALSE, NULL);
}

CProxyConnector::~CProxyConnector() {
  CProxySocket::Close();
  if (m_completion) CloseHandle(m_completion);
}

void CProxyConnector::OnSend(int errorCode) {
  CProxySocket::OnSend(errorCode);
  ++m_sendNotifications;  // informational: completion is the handshake's own state
}

void CProxyConnector::OnProxyConnected() {
  // The first outcome stands; later notifications change nothing.
  if (m_outcome != PENDING) return;
  m_outcome = SUCCEEDED;
  if (m_completion) SetEvent(m_completion);
}

void CProxyConnector::OnProxyError(int /*operation*/) {
  if (m_outcome != PENDING) return;
  m_outcome = FAILED;
  if (m_completion) SetEvent(m_completion);
}

BOOL CProxyConnector::ConnectViaProxy(LPCTSTR host, UINT port, int kind, LPCTSTR proxyHost,
                                      UINT proxyPort, LPCTSTR user, LPCTSTR password,
                                      int timeout, int /*reserved*/) {
  switch (kind) {
    case PROXY_NONE:
      SetProxyKind(PROXY_NONE);
      break;
    case PROXY_SOCKS4:
    case PROXY_SOCKS4A:
      SetProxy(kind, proxyHost, proxyPort);
      break;
    case PROXY_SOCKS5:
    case PROXY_HTTP11:
      if (user)
        SetProxyAuth(kind, proxyHost, proxyPort, user, password);
      else
        SetProxy(kind, proxyHost, proxyPort);
      break;
    default:
      return FALSE;
  }
  // A socket from an earlier call is closed only after the kind has been accepted, so an unknown
  // kind leaves it open.
  if (m_hSocket != INVALID_SOCKET) Close();
  if (!m_completion) return FALSE;
  if (!Create(0, SOCK_STREAM,
              FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE))
    return FALSE;
  // An earlier attempt may have left the event signalled, since the loop can see the outcome
  // without waiting on it.
  ResetEvent(m_completion);
  m_sendNotifications = 0;
  m_outcome = PENDING;
  if (!Connect(host, port) && GetLastError() != WSAEWOULDBLOCK) {
    // Nothing is under way: no event will come to end the wait.
    Close();
    return FALSE;
  }
  // A timeout of 0 or less gives a limit of 0: the queued messages are pumped once and the call
  // gives up if the outcome is still open.
  DWORD limit = timeout > 0 ? DWORD(timeout) * 1000 : 0;
  DWORD started = GetTickCount();
  for (;;) {
    MSG msg;
    // Pumping stops as soon as the outcome is known, leaving the remaining messages to the
    // caller's loop.
    while (m_outcome == PENDING && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        Close();
        PostQuitMessage(int(msg.wParam));  // the caller's loop must still see it
        return FALSE;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (m_outcome == SUCCEEDED) return TRUE;
    if (m_outcome == FAILED) {
      Close();
      return FALSE;
    }
    // The time-out counts from the start, however many messages come meanwhile.
    DWORD elapsed = GetTickCount() - started;
    // The unsigned difference stays right when the tick count wraps.
    if (elapsed >= limit) break;
    DWORD woke = MsgWaitForMultipleObjects(1, &m_completion, FALSE, limit - elapsed, QS_ALLINPUT);
    if (woke == WAIT_TIMEOUT) break;
  }
  if (m_outcome == SUCCEEDED) return TRUE;
  Close();
  return FALSE;
}
