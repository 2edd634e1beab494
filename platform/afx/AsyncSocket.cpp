/*
 * Wraps a Winsock handle in an object whose virtual handlers are called from window messages.
 * Attach gives the object its thread's hidden window and a message number, enters it in a
 * process-wide map and has WSAAsyncSelect post events there. NotifyWndProc unpacks each event and
 * Dispatch finds the object and calls its handler, so handlers run on the attaching thread, which
 * must pump messages. Detach and Close take the object out of the map again. AfxSocketInit has to
 * succeed before any socket is made.
 */
#include "AsyncSocket.h"

#include <map>

#include "CString.h"

namespace {

// Messages of the notification windows; the window is private, so any range of
// WM_USER values works. Attachments take them in turn.
const UINT kSocketNotifyFirst = WM_USER + 0x1000;
// With WM_USER at 0x400 the range runs from 0x1400 to 0x53FF. The first attachment gets 0x1401,
// and after 16384 attachments the numbers start to repeat.
const UINT kSocketNotifyCount = 0x4000;
LONG g_nextNotify = 0;

// The counter is shared by all threads, hence the interlocked increment.
UINT NextNotifyMessage() {
  LONG n = ::InterlockedIncrement(&g_nextNotify);
  return kSocketNotifyFirst + (UINT)(n % (LONG)kSocketNotifyCount);
}
const char kNotifyClass[] = "DorqAfxSocketNotify";

// Process-wide handle map. The lock is held only for lookups and updates, never
// while a handler runs, so handlers may close, detach or delete their own objects.
struct SocketMap {
  CRITICAL_SECTION lock;
  std::map<SOCKET, CAsyncSocket*> sockets;  // each object knows its own message
  SocketMap() { ::InitializeCriticalSection(&lock); }
};

SocketMap& Map() {
  static SocketMap* map = new SocketMap;  // never destroyed: sockets may close during exit
  return *map;
}

// An existing entry for the same handle value is replaced, so the latest attachment owns its
// events.
void MapSet(SOCKET s, CAsyncSocket* p) {
  SocketMap& m = Map();
  ::EnterCriticalSection(&m.lock);
  m.sockets[s] = p;
  ::LeaveCriticalSection(&m.lock);
}

void MapRemove(SOCKET s, CAsyncSocket* p) {
  SocketMap& m = Map();
  ::EnterCriticalSection(&m.lock);
  auto it = m.sockets.find(s);
  // Erases only the caller's own entry: the system reuses handle values, and the same value may by
  // now belong to another object.
  if (it != m.sockets.end() && it->second == p)
    m.sockets.erase(it);
  ::LeaveCriticalSection(&m.lock);
}

CAsyncSocket* MapFind(SOCKET s) {
  SocketMap& m = Map();
  ::EnterCriticalSection(&m.lock);
  auto it = m.sockets.find(s);
  CAsyncSocket* p = it == m.sockets.end() ? NULL : it->second;
  ::LeaveCriticalSection(&m.lock);
  return p;
}

// One window per thread, because a window's messages are delivered to the thread that created it.
thread_local HWND t_notifyWnd = NULL;

// Host text to an IPv4 address: empty is any address, dotted text is taken as it
// stands, anything else is looked up by name.
BOOL ResolveHost(LPCTSTR host, UINT port, SOCKADDR_IN* out) {
  ZeroMemory(out, sizeof(*out));
  out->sin_family = AF_INET;
  out->sin_port = htons((u_short)port);
  if (host == NULL || *host == 0) {
    out->sin_addr.s_addr = htonl(INADDR_ANY);
    return TRUE;
  }
  unsigned long a = ::inet_addr(host);
  if (a != INADDR_NONE || lstrcmpA(host, "255.255.255.255") == 0) {
    out->sin_addr.s_addr = a;
    return TRUE;
  }
  addrinfo hints;
  ZeroMemory(&hints, sizeof(hints));
  // Restricts the lookup to IPv4, which is what makes the cast to SOCKADDR_IN below valid. The
  // first address found is the one used.
  hints.ai_family = AF_INET;
  addrinfo* res = NULL;
  if (::getaddrinfo(host, NULL, &hints, &res) != 0 || res == NULL) {
    ::WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  out->sin_addr = reinterpret_cast<SOCKADDR_IN*>(res->ai_addr)->sin_addr;
  ::freeaddrinfo(res);
  return TRUE;
}

// The result is TRUE in every case, which lets GetPeerName and GetSockName return it directly.
BOOL AddressText(const SOCKADDR_IN& a, CString& text, UINT& port) {
  text = ::inet_ntoa(a.sin_addr);
  port = ntohs(a.sin_port);
  return TRUE;
}

}  // namespace

LRESULT CALLBACK CAsyncSocket::NotifyWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg >= kSocketNotifyFirst && nMsg < kSocketNotifyFirst + kSocketNotifyCount) {
    Dispatch(hWnd, nMsg, (SOCKET)wParam, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
    return 0;
  }
  // Everything else, including the messages sent while the window is being created, needs the
  // default handling, or the creation would fail.
  return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void CAsyncSocket::Dispatch(HWND hWnd, UINT nMsg, SOCKET hSocket, long lEvent, int nErrorCode) {
  // Unknown handles, handles attached on another thread and events of an earlier
  // attachment of the same handle value are not ours to report. That is decided
  // under the lock: once it is released, the thread that owns an object may delete
  // it, so nothing is read of an object this thread does not own.
  CAsyncSocket* p = NULL;
  SocketMap& m = Map();
  ::EnterCriticalSection(&m.lock);
  auto it = m.sockets.find(hSocket);
  // Both tests are needed: the window rules out objects of other threads, and the message number
  // rules out events queued for an earlier attachment. If handle 200 is closed and attached again,
  // its old events carry the old number and are dropped.
  if (it != m.sockets.end() && it->second->m_hNotifyWnd == hWnd && it->second->m_nNotifyMsg == nMsg)
    p = it->second;
  ::LeaveCriticalSection(&m.lock);
  if (p == NULL)
    return;
  // The handler may delete the object, so p must not be touched after the switch.
  switch (lEvent) {
    case FD_READ: p->OnReceive(nErrorCode); break;
    case FD_WRITE: p->OnSend(nErrorCode); break;
    case FD_OOB: p->OnOutOfBandData(nErrorCode); break;
    case FD_ACCEPT: p->OnAccept(nErrorCode); break;
    case FD_CONNECT: p->OnConnect(nErrorCode); break;
    case FD_CLOSE: p->OnClose(nErrorCode); break;
    default: break;
  }
}

UINT CAsyncSocket::GetNotifyMessage() { return kSocketNotifyFirst; }
UINT CAsyncSocket::GetNotifyMessageCount() { return kSocketNotifyCount; }

HWND CAsyncSocket::GetNotifyWindow() {
  // The window is reused for every socket of the thread; IsWindow catches one that was destroyed
  // in the meantime.
  if (t_notifyWnd != NULL && ::IsWindow(t_notifyWnd))
    return t_notifyWnd;
  HINSTANCE hInst = ::GetModuleHandleA(NULL);
  WNDCLASSA wc;
  if (!::GetClassInfoA(hInst, kNotifyClass, &wc)) {
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = &CAsyncSocket::NotifyWndProc;
    wc.hInstance = hInst;
    wc.lpszClassName = kNotifyClass;
    ::RegisterClassA(&wc);  // a racing thread may have registered it first: fine
  }
  // A message-only window: never shown, never enumerated, gone with its thread.
  t_notifyWnd = ::CreateWindowExA(0, kNotifyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, hInst, NULL);
  // NULL when the creation failed; Attach turns that into WSAENOBUFS.
  return t_notifyWnd;
}

IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET), m_hNotifyWnd(NULL), m_nNotifyMsg(0) {}

CAsyncSocket::~CAsyncSocket() {
  // Inside the destructor this reaches the Close of this class, never an override in a derived
  // class, whose part is already gone.
  if (m_hSocket != INVALID_SOCKET)
    Close();
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCTSTR lpszSocketAddress) {
  if (!Socket(nSocketType, lEvent))
    return FALSE;
  if (Bind(nSocketPort, lpszSocketAddress))
    return TRUE;
  // The error is saved first because the calls made by Close may overwrite it, and the caller
  // needs the reason why Bind failed.
  int err = GetLastError();
  Close();
  ::WSASetLastError(err);
  return FALSE;
}

BOOL CAsyncSocket::Socket(int nSocketType, long lEvent, int nProtocolType, int nAddressFormat) {
  SOCKET s = ::socket(nAddressFormat, nSocketType, nProtocolType);
  if (s == INVALID_SOCKET)
    return FALSE;
  if (Attach(s, lEvent))
    return TRUE;
  // A failed Attach leaves the object without a handle, so the new socket has to be closed here or
  // it would leak.
  int err = GetLastError();
  ::closesocket(s);
  ::WSASetLastError(err);
  return FALSE;
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent) {
  if (hSocket == INVALID_SOCKET)
    return FALSE;
  HWND hWnd = GetNotifyWindow();
  if (hWnd == NULL) {
    ::WSASetLastError(WSAENOBUFS);
    return FALSE;
  }
  // All three fields are set before MapSet publishes the object, because Dispatch on another
  // thread may read them as soon as the map holds it.
  m_hSocket = hSocket;
  m_hNotifyWnd = hWnd;
  m_nNotifyMsg = NextNotifyMessage();
  MapSet(hSocket, this);
  // With no events requested the object is only mapped. WSAAsyncSelect is not called, and that
  // call is also what switches a socket to non-blocking mode.
  if (lEvent == 0)
    return TRUE;
  if (AsyncSelect(lEvent))
    return TRUE;
  int err = GetLastError();
  // Undoes the attachment, leaving the object empty. The handle is not closed and still belongs to
  // the caller.
  MapRemove(hSocket, this);
  m_hSocket = INVALID_SOCKET;
  m_hNotifyWnd = NULL;
  m_nNotifyMsg = 0;
  ::WSASetLastError(err);
  return FALSE;
}

// Gives up the handle without closing it; the caller owns it from here on. An object with no
// socket returns INVALID_SOCKET. Cancelling the events does not put the socket back into blocking
// mode.
SOCKET CAsyncSocket::Detach() {
  SOCKET s = m_hSocket;
  if (s != INVALID_SOCKET) {
    // No more events for this handle; those already queued find no object.
    ::WSAAsyncSelect(s, m_hNotifyWnd, 0, 0);
    MapRemove(s, this);
  }
  m_hSocket = INVALID_SOCKET;
  m_hNotifyWnd = NULL;
  m_nNotifyMsg = 0;
  return s;
}

// NULL when no object is attached to the handle. Unlike Dispatch, it also finds objects attached
// on other threads.
CAsyncSocket* CAsyncSocket::FromHandle(SOCKET hSocket) { return MapFind(hSocket); }

// Each call replaces the previous selection, so lEvent must list all events wanted; 0 stops the
// notifications.
BOOL CAsyncSocket::AsyncSelect(long lEvent) {
  if (m_hSocket == INVALID_SOCKET) {
    ::WSASetLastError(WSAENOTSOCK);
    return FALSE;
  }
  return ::WSAAsyncSelect(m_hSocket, m_hNotifyWnd, m_nNotifyMsg, lEvent) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCTSTR lpszSocketAddress) {
  SOCKADDR_IN a;
  if (!ResolveHost(lpszSocketAddress, nSocketPort, &a))
    return FALSE;
  return Bind(reinterpret_cast<SOCKADDR*>(&a), sizeof(a));
}

BOOL CAsyncSocket::Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  return ::bind(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Connect(LPCTSTR lpszHostAddress, UINT nHostPort) {
  // Refused here because ResolveHost would turn empty text into INADDR_ANY, which suits Bind but
  // names no peer.
  if (lpszHostAddress == NULL || *lpszHostAddress == 0) {
    ::WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  SOCKADDR_IN a;
  if (!ResolveHost(lpszHostAddress, nHostPort, &a))
    return FALSE;
  return ConnectHelper(reinterpret_cast<SOCKADDR*>(&a), sizeof(a));
}

BOOL CAsyncSocket::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  return ConnectHelper(lpSockAddr, nSockAddrLen);
}

BOOL CAsyncSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  // On a non-blocking socket FALSE with WSAEWOULDBLOCK is the normal start of a connection; the
  // outcome arrives later in OnConnect if FD_CONNECT was selected.
  return ::connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog) {
  return ::listen(m_hSocket, nConnectionBacklog) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  // The target must be empty, otherwise attaching the new connection would overwrite the handle it
  // already holds.
  if (rConnectedSocket.m_hSocket != INVALID_SOCKET) {
    ::WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  SOCKET s = ::accept(m_hSocket, lpSockAddr, lpSockAddrLen);
  if (s == INVALID_SOCKET)
    return FALSE;
  // The new handle inherits the listener's selection; Attach selects it again for its
  // own object, which also reports data that arrived before this point.
  if (rConnectedSocket.Attach(s))
    return TRUE;
  // The accepted connection is closed when it cannot be attached, since no object would own it;
  // the peer sees it end.
  int err = GetLastError();
  ::closesocket(s);
  ::WSASetLastError(err);
  return FALSE;
}

// Calling it again does nothing. The object leaves the map before closesocket, so events still
// queued find no object, and the handle value is free for reuse only once this object has let go
// of it.
void CAsyncSocket::Close() {
  if (m_hSocket == INVALID_SOCKET)
    return;
  SOCKET s = m_hSocket;
  MapRemove(s, this);
  m_hSocket = INVALID_SOCKET;
  m_hNotifyWnd = NULL;
  m_nNotifyMsg = 0;
  ::closesocket(s);
}

BOOL CAsyncSocket::ShutDown(int nHow) { return ::shutdown(m_hSocket, nHow) != SOCKET_ERROR; }

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  // 0 means that the peer closed a stream connection in order. SOCKET_ERROR with WSAEWOULDBLOCK
  // only means no data yet, and the next OnReceive announces it.
  return ::recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  // May take fewer bytes than nBufLen; the caller has to send the rest. After WSAEWOULDBLOCK,
  // OnSend tells when there is room again.
  return ::send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::ReceiveFrom(void* lpBuf, int nBufLen, CString& rSocketAddress, UINT& rSocketPort, int nFlags) {
  SOCKADDR_IN a;
  ZeroMemory(&a, sizeof(a));
  int len = sizeof(a);
  int n = ReceiveFromHelper(lpBuf, nBufLen, reinterpret_cast<SOCKADDR*>(&a), &len, nFlags);
  // On failure the caller's address and port keep their old values.
  if (n != SOCKET_ERROR)
    AddressText(a, rSocketAddress, rSocketPort);
  return n;
}

int CAsyncSocket::ReceiveFrom(void* lpBuf, int nBufLen, SOCKADDR* lpSockAddr, int* lpSockAddrLen, int nFlags) {
  return ReceiveFromHelper(lpBuf, nBufLen, lpSockAddr, lpSockAddrLen, nFlags);
}

int CAsyncSocket::ReceiveFromHelper(void* lpBuf, int nBufLen, SOCKADDR* lpSockAddr, int* lpSockAddrLen, int nFlags) {
  return ::recvfrom(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags, lpSockAddr, lpSockAddrLen);
}

int CAsyncSocket::SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCTSTR lpszHostAddress, int nFlags) {
  SOCKADDR_IN a;
  // Here an empty host means broadcast, not the "any" address of ResolveHost. Winsock refuses such
  // a send until SO_BROADCAST is enabled on the socket.
  if (lpszHostAddress == NULL || *lpszHostAddress == 0) {
    ZeroMemory(&a, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_port = htons((u_short)nHostPort);
    a.sin_addr.s_addr = htonl(INADDR_BROADCAST);
  } else if (!ResolveHost(lpszHostAddress, nHostPort, &a)) {
    return SOCKET_ERROR;
  }
  return SendToHelper(lpBuf, nBufLen, reinterpret_cast<SOCKADDR*>(&a), sizeof(a), nFlags);
}

int CAsyncSocket::SendTo(const void* lpBuf, int nBufLen, const SOCKADDR* lpSockAddr, int nSockAddrLen, int nFlags) {
  return SendToHelper(lpBuf, nBufLen, lpSockAddr, nSockAddrLen, nFlags);
}

int CAsyncSocket::SendToHelper(const void* lpBuf, int nBufLen, const SOCKADDR* lpSockAddr, int nSockAddrLen, int nFlags) {
  return ::sendto(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags, lpSockAddr, nSockAddrLen);
}

BOOL CAsyncSocket::GetPeerName(CString& rPeerAddress, UINT& rPeerPort) {
  SOCKADDR_IN a;
  ZeroMemory(&a, sizeof(a));
  int len = sizeof(a);
  if (!GetPeerName(reinterpret_cast<SOCKADDR*>(&a), &len))
    return FALSE;
  return AddressText(a, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  return ::getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

// After binding to port 0 this is how to learn the port that the system chose.
BOOL CAsyncSocket::GetSockName(CString& rSocketAddress, UINT& rSocketPort) {
  SOCKADDR_IN a;
  ZeroMemory(&a, sizeof(a));
  int len = sizeof(a);
  if (!GetSockName(reinterpret_cast<SOCKADDR*>(&a), &len))
    return FALSE;
  return AddressText(a, rSocketAddress, rSocketPort);
}

BOOL CAsyncSocket::GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  return ::getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel) {
  return ::setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char*>(lpOptionValue), nOptionLen) != SOCKET_ERROR;
}

// *lpOptionLen holds the buffer size on entry and the size of the value on return.
BOOL CAsyncSocket::GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel) {
  return ::getsockopt(m_hSocket, nLevel, nOptionName, static_cast<char*>(lpOptionValue), lpOptionLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::IOCtl(long lCommand, DWORD* lpArgument) {
  // DWORD and u_long are both 32 bits wide on Windows, so the cast changes only the type.
  return ::ioctlsocket(m_hSocket, lCommand, reinterpret_cast<u_long*>(lpArgument)) != SOCKET_ERROR;
}

// The default handlers ignore their events; a derived class overrides those it needs. The argument
// is the Winsock error code, 0 for success.
void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

BOOL AfxSocketInit(WSADATA* lpwsaData) {
  WSADATA data;
  // WSAStartup returns its error code directly. On failure *lpwsaData is left untouched.
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
    return FALSE;
  if (lpwsaData != NULL)
    *lpwsaData = data;
  return TRUE;
}
