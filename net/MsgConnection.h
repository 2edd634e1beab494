// CMsgConnection: one TCP connection to a message server with its own network
// thread. It connects (or takes over a socket that is already connected, such as
// one a proxy connector delivers), optionally waits for the server's greeting,
// sends requests as encoded, fragmented packets and waits for their replies, and
// hands every other inbound message, and notices of a closed or failed
// connection, to a window or thread of the application as WM_NET_MESSAGE.
#pragma once

#include <map>
#include <string>

#include "net/ByteBuffer.h"
#include "net/NetMessage.h"
#include "net/WireReceiver.h"
#include "platform/afx/WinTypes.h"

// An inbound message or notice: wParam a new DeliveryHeader, lParam a new
// NetMessage; the receiver frees the data (FreeNetMessageData) and both records.
// Every pair posted is listed first (ListNetMessageRecords, net/NetMessageRelay.h),
// and receivers take only listed pairs.
#define WM_NET_MESSAGE (WM_USER + 1001)
// Winsock to the socket window: wParam the socket, lParam event and error.
#define WM_SOCKET_NOTIFY (WM_USER + 10001)
// To the network thread: answered by setting the thread-ready event.
#define WM_SOCKET_THREAD_PING (WM_USER + 10002)

class CMsgConnection;

// One remote end, named by host text and port.
struct PeerContext : public IWireSink {
  PeerContext(CMsgConnection* owner, int maxFrame);
  ~PeerContext() override;
  PeerContext(const PeerContext&) = delete;
  PeerContext& operator=(const PeerContext&) = delete;

  void OnWireMessage(const BYTE* bytes, DWORD count) override;
  void OnWireReply(const BYTE* bytes, DWORD count) override;

  CMsgConnection* owner;
  volatile LONG closing;   // non-zero once Close has begun
  HANDLE replyEvent;       // manual reset: a stored reply, and the greeting
  CRITICAL_SECTION replyLock;
  NetMessage reply;        // the last reply received, with its own data
  int32_t replySequence;   // the request it answers; 0 = none stored
  CWireReceiver wire;      // received bytes, reassembly, the reply expectation
  volatile LONG messageCounter;   // last message sequence number sent
  volatile LONG fragmentCounter;  // last fragment serial sent
};

class CMsgConnection {
public:
  CMsgConnection(const BYTE* key, int keyBits, int cipherFlags, int compressFlags,
                 BOOL alwaysCrc, int maxFrame);
  // Closes the connection if the owner has not: the network thread must never
  // outlive the object it works on.
  virtual ~CMsgConnection();

  // A new socket to host:port, then Create. The connect time-out is in seconds.
  virtual BOOL ConnectTo(LPCSTR host, int port, int connectTimeout, HWND notifyWindow,
                         DWORD notifyThread, BOOL serverGreetsFirst, const void* greeting,
                         int greetingLength, DWORD greetingWaitMs, int socketOption);
  // Stops the network thread, closes the socket and frees the peers. Safe to call
  // at any time and repeatedly, from several threads at once (each returns when
  // nothing runs on the connection's state any more); a Request waiting meanwhile
  // returns at once with timed-out 1. Called on the network thread itself (from a
  // hook of a derived class) it only stops the connection: nothing more is read or
  // delivered and requests fail, and the next Close from another thread, or the
  // destructor, frees what the thread was still using.
  virtual void Close();
  // Create on a socket that is already connected; host and port only name the peer.
  virtual BOOL Attach(SOCKET s, HWND notifyWindow, DWORD notifyThread, BOOL serverGreetsFirst,
                      const void* greeting, int greetingLength, DWORD greetingWaitMs,
                      LPCSTR host, int port, int connectTimeout);
  // Sends a message (not changed, not freed) and, when target->replyWanted is set,
  // waits up to timeoutMs for the reply to exactly this message; its copy goes to
  // *reply and its data then belongs to the caller. *timedOut is 1 when the wait
  // ended without the reply. Flags of 0 take the connection's defaults. May be
  // called from any thread but the network thread, one request at a time.
  virtual BOOL Request(const DeliveryHeader* target, const NetMessage* request, NetMessage* reply,
                       BOOL* timedOut, DWORD timeoutMs, int cipherFlags, int compressFlags,
                       BOOL crc, LPCSTR host, int port);
  virtual SOCKET GetSocket();
  virtual int GetSerial();
  virtual int SetSerial(int serial);
  virtual BOOL IsConnected();
  virtual BOOL SetParams(const BYTE* key, int keyBits, int cipherFlags, int compressFlags);

  // The connect road: 1 when the connection is up, else 0 with everything closed.
  virtual BOOL Create(SOCKET s, HWND notifyWindow, DWORD notifyThread, BOOL serverGreetsFirst,
                      const void* greeting, int greetingLength, DWORD greetingWaitMs,
                      LPCSTR host, int port, int connectTimeout, BOOL alreadyConnected);

  // Counters since Create (informational).
  DWORD GetBytesReceived() const { return m_bytesReceived; }
  LONG GetReadEvents() const { return m_readEvents; }
  // The most received bytes that have waited unparsed at once.
  DWORD GetLargestBacklog() const { return m_largestBacklog; }

protected:
  friend struct PeerContext;

  virtual void MarkPeersClosing();
  virtual void FreeAllPeers();
  virtual BOOL AddPeer(LPCSTR host, int port);
  virtual PeerContext* FindPeer(LPCSTR host, int port, std::string* key);
  virtual PeerContext* GetFirstPeer(std::string* key);
  virtual BOOL SetPeer(LPCSTR host, int port, PeerContext* peer);
  virtual SOCKET CreateSocket(int socketOption);
  virtual BOOL ConnectSocket(LPCSTR host, int port, int timeoutSeconds, BOOL alreadyConnected);
  virtual BOOL BindSocket(LPCSTR host, int port);
  virtual HWND CreateSocketWindow();
  virtual BOOL WaitThreadReady();
  virtual void ThreadLoop();
  virtual BOOL DeliverMessage(const BYTE* bytes, DWORD count, PeerContext* peer);
  virtual BOOL StoreReply(const BYTE* bytes, DWORD count, PeerContext* peer);
  virtual BOOL NotifyError();
  virtual BOOL NotifyClosed();
  virtual BOOL OnRead();
  virtual BOOL OnWrite();
  virtual BOOL SendFragments(CByteBuffer& frames, BOOL replyWanted, BOOL crc, LPCSTR host,
                             int port, int32_t* sequence);
  virtual BOOL SendFragment(const BYTE* frame, int n, const FragmentHeader& header, BOOL crc,
                            LPCSTR host, int port);
  virtual BOOL SendRaw(const void* bytes, int length, LPCSTR host, int port);
  virtual int RecvFrom(SOCKET s, BYTE* buffer, int length);
  virtual int SendTo(SOCKET s, const BYTE* bytes, int length);
  // Reads until the socket would block (or Close begins), handing each chunk to
  // its peer as it comes (TakeReceived); touched counts the bytes per peer.
  virtual DWORD ReceiveAll(std::map<PeerContext*, int>* touched);
  // Feeds received bytes to the peer's receiver and parses them piece by piece;
  // FALSE when a packet was bad or the stream broke.
  virtual BOOL TakeReceived(PeerContext* peer, const BYTE* bytes, DWORD count);
  // Frees one peer (FreeAllPeers, and a peer replaced under its key).
  virtual void DestroyPeer(PeerContext* peer);
  virtual DWORD SendAll(const BYTE* bytes, DWORD size);
  virtual int GetReceiveChunkSize() { return 4096; }
  // A hook before received bytes reach a peer; non-zero takes them.
  virtual BOOL OnPreReceive(const BYTE* bytes, int count) { return FALSE; }
  virtual void SetExpectedReply(int32_t sequence, PeerContext* peer);
  virtual void GetExpectedReply(int32_t* sequence, int32_t* index, PeerContext* peer);
  virtual BOOL WaitPeerEvent(DWORD timeoutMs, LPCSTR host, int port);
  virtual BOOL ConsumeGreeting(PeerContext* peer);
  virtual int SplitFrames(CByteBuffer& source, CByteBuffer& dest);
  virtual int JoinFrames(CByteBuffer& source, CByteBuffer& dest);

private:
  static unsigned __stdcall ThreadProc(void* self);
  static std::string PeerKey(LPCSTR host, int port);
  // Posts one end-of-connection notice (closed or error) per connection.
  BOOL NotifyEnd(int code);
  BOOL PostNotice(int code);
  // Hands a decoded message or notice to the receivers; takes ownership.
  void HandOver(DeliveryHeader* header, NetMessage* message);
  // Lists one pair and posts it to hWnd, or to the notify thread when hWnd is null;
  // a post that fails frees the pair.
  void PostPair(HWND hWnd, DeliveryHeader* header, NetMessage* message);
  void OnSocketEvent(int event, int error);
  bool IsNetworkThread() const;
  void StopFromNetworkThread();

  SOCKET m_socket;
  volatile LONG m_serial;
  const BYTE* m_key;
  int m_keyBits;
  int m_cipherFlags;
  int m_compressFlags;
  BOOL m_alwaysCrc;
  int m_maxFrame;
  BOOL m_greetsFirst;
  HWND m_notifyWindow;
  DWORD m_notifyThread;
  HANDLE m_thread;
  volatile LONG m_threadId;  // the network thread's id; 0 when none
  HANDLE m_quitEvent;
  HANDLE m_writableEvent;
  HWND m_socketWindow;
  HANDLE m_threadReadyEvent;
  DWORD m_bytesReceived;
  volatile LONG m_readEvents;
  // Network-thread state: the greeting is still to come; an end notice went out.
  bool m_greetingPending;
  bool m_endNotified;
  bool m_readFailed;   // a bad packet or a broken stream in this read event
  int m_receiveError;  // the last receive's error, read when the peer closes
  DWORD m_largestBacklog;
  // Set when Close begins (on any thread): reading and delivering stop.
  volatile LONG m_stopping;
  // Serialises Close: only one thread frees the connection's state.
  CRITICAL_SECTION m_closeLock;
  CRITICAL_SECTION m_peerLock;
  std::map<std::string, PeerContext*> m_peers;
  volatile LONG m_pendingSenders;
};
