// CAsyncSocket: a Winsock 2 socket whose network events arrive as calls of its virtual
// handlers on the thread that attached it. Each thread that owns sockets gets one hidden
// message-only window; Winsock posts the events there and the thread's ordinary message
// loop dispatches them. A process-wide handle map finds the object of each event's
// socket; events of sockets the map does not know (detached, closed, foreign) are dropped.
#pragma once

#include "CObject.h"
#include "WinTypes.h"

class CString;

class CAsyncSocket : public CObject {
  DECLARE_DYNAMIC(CAsyncSocket)

public:
  CAsyncSocket();
  virtual ~CAsyncSocket();

  enum { allEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE };
  enum { receives = SD_RECEIVE, sends = SD_SEND, both = SD_BOTH };

  SOCKET m_hSocket;
  operator SOCKET() const { return m_hSocket; }

  // Makes the socket (TCP by default), binds it to the port and address (any when 0 /
  // null) and selects the events. On failure nothing stays open.
  BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = allEvents,
              LPCTSTR lpszSocketAddress = NULL);
  BOOL Socket(int nSocketType = SOCK_STREAM, long lEvent = allEvents, int nProtocolType = 0,
              int nAddressFormat = PF_INET);

  // Binds an existing handle to this object on the calling thread and selects lEvent.
  BOOL Attach(SOCKET hSocket, long lEvent = allEvents);
  // Stops the event selection, forgets the handle and returns it open.
  SOCKET Detach();
  static CAsyncSocket* FromHandle(SOCKET hSocket);

  BOOL Bind(UINT nSocketPort, LPCTSTR lpszSocketAddress = NULL);
  BOOL Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen);
  // Host as dotted IPv4 or name. Usually FALSE with WSAEWOULDBLOCK: OnConnect follows.
  BOOL Connect(LPCTSTR lpszHostAddress, UINT nHostPort);
  BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen);
  BOOL Listen(int nConnectionBacklog = 5);
  virtual BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = NULL,
                      int* lpSockAddrLen = NULL);
  virtual void Close();
  BOOL ShutDown(int nHow = sends);

  virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
  int ReceiveFrom(void* lpBuf, int nBufLen, CString& rSocketAddress, UINT& rSocketPort, int nFlags = 0);
  int ReceiveFrom(void* lpBuf, int nBufLen, SOCKADDR* lpSockAddr, int* lpSockAddrLen, int nFlags = 0);
  int SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCTSTR lpszHostAddress = NULL, int nFlags = 0);
  int SendTo(const void* lpBuf, int nBufLen, const SOCKADDR* lpSockAddr, int nSockAddrLen, int nFlags = 0);

  BOOL AsyncSelect(long lEvent = allEvents);

  BOOL GetPeerName(CString& rPeerAddress, UINT& rPeerPort);
  BOOL GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
  BOOL GetSockName(CString& rSocketAddress, UINT& rSocketPort);
  BOOL GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
  BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);
  BOOL GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel = SOL_SOCKET);
  BOOL IOCtl(long lCommand, DWORD* lpArgument);

  static int PASCAL GetLastError() { return ::WSAGetLastError(); }

  // Event handlers; nErrorCode is the Winsock error of the event, 0 when none.
  virtual void OnReceive(int nErrorCode);
  virtual void OnSend(int nErrorCode);
  virtual void OnOutOfBandData(int nErrorCode);
  virtual void OnAccept(int nErrorCode);
  virtual void OnConnect(int nErrorCode);
  virtual void OnClose(int nErrorCode);

  // The window that carries the calling thread's socket events (made on first use),
  // and the range of messages it takes them in: every attachment of a handle gets a
  // message of its own from that range, so events still queued for a handle that was
  // closed or detached never reach the next socket given the same handle value.
  static UINT GetNotifyMessage();  // the first message of the range
  static UINT GetNotifyMessageCount();
  static HWND GetNotifyWindow();
  // The message this socket's events arrive in (0 while it has no handle).
  UINT GetSocketNotifyMessage() const { return m_nNotifyMsg; }

protected:
  virtual BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen);
  virtual int ReceiveFromHelper(void* lpBuf, int nBufLen, SOCKADDR* lpSockAddr, int* lpSockAddrLen, int nFlags);
  virtual int SendToHelper(const void* lpBuf, int nBufLen, const SOCKADDR* lpSockAddr, int nSockAddrLen, int nFlags);

private:
  CAsyncSocket(const CAsyncSocket&) = delete;
  CAsyncSocket& operator=(const CAsyncSocket&) = delete;
  static LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  static void Dispatch(HWND hWnd, UINT nMsg, SOCKET hSocket, long lEvent, int nErrorCode);
  HWND m_hNotifyWnd;  // the window of the thread that attached the handle
  UINT m_nNotifyMsg;  // the message of this attachment
};

// Starts Winsock 2.2 for the process (once is enough; later calls only count).
BOOL AfxSocketInit(WSADATA* lpwsaData = NULL);
