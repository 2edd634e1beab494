#include "net/MsgConnection.h"

#include <process.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "net/Frames.h"
#include "net/NetMessageRelay.h"
#include "net/PacketCodec.h"
#include "net/SocketHelpers.h"
#include "net/WireBytes.h"

namespace {

// Every Create takes the next value, so serials start at 1 and are never reused.
volatile LONG g_connectionSerial = 0;

// The longest the creator waits for the network thread to come up.
const DWORD kThreadReadyWaitMs = 5100;
// The longest one would-block wait of a send.
const DWORD kSendWaitMs = 1000;

// Holds a critical section for the length of a scope, so early returns and exceptions leave it
// too. A thread may enter a section it already holds, and Request relies on that when it calls
// FindPeer under m_peerLock. A copy would leave the section twice, so none is allowed.
class CriticalSectionLock {
public:
  explicit CriticalSectionLock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
  ~CriticalSectionLock() { LeaveCriticalSection(m_cs); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
  CRITICAL_SECTION* m_cs;
};

// Counts a Request among the pending senders for as long as it runs.
class PendingSender {
public:
  explicit PendingSender(volatile LONG* count) : m_count(count) { InterlockedIncrement(m_count); }
  ~PendingSender() { InterlockedDecrement(m_count); }
  PendingSender(const PendingSender&) = delete;
  PendingSender& operator=(const PendingSender&) = delete;

private:
  volatile LONG* m_count;
};

// Sets the handle to NULL after closing it, so that a repeated Close passes over it instead of
// closing a value the system may have given out again.
void CloseHandleOnce(HANDLE* h) {
  if (*h) {
    CloseHandle(*h);
    *h = NULL;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// PeerContext

PeerContext::PeerContext(CMsgConnection* owner_, int maxFrame)
    : owner(owner_),
      closing(0),
      replyEvent(NULL),
      replySequence(0),
      wire(maxFrame, this),
      messageCounter(0),
      fragmentCounter(0) {
  memset(&reply, 0, sizeof reply);
  InitializeCriticalSection(&replyLock);
}

PeerContext::~PeerContext() {
  FreeNetMessageData(&reply);
  if (replyEvent) CloseHandle(replyEvent);
  DeleteCriticalSection(&replyLock);
}

void PeerContext::OnWireMessage(const BYTE* bytes, DWORD count) {
  owner->DeliverMessage(bytes, count, this);
}

void PeerContext::OnWireReply(const BYTE* bytes, DWORD count) {
  owner->StoreReply(bytes, count, this);
}

// ---------------------------------------------------------------------------
// Construction and the connect road

CMsgConnection::CMsgConnection(const BYTE* key, int keyBits, int cipherFlags, int compressFlags,
                               BOOL alwaysCrc, int maxFrame)
    : m_socket(INVALID_SOCKET),
      m_serial(0),
      m_key(key),
      m_keyBits(keyBits),
      m_cipherFlags(cipherFlags),
      m_compressFlags(compressFlags),
      m_alwaysCrc(alwaysCrc),
      m_maxFrame(maxFrame),
      m_greetsFirst(FALSE),
      m_notifyWindow(NULL),
      m_notifyThread(0),
      m_thread(NULL),
      m_threadId(0),
      m_quitEvent(NULL),
      m_writableEvent(NULL),
      m_socketWindow(NULL),
      m_threadReadyEvent(NULL),
      m_bytesReceived(0),
      m_readEvents(0),
      m_greetingPending(false),
      m_endNotified(false),
      m_readFailed(false),
      m_receiveError(0),
      m_largestBacklog(0),
      m_stopping(0),
      m_pendingSenders(0) {
  // m_peerLock guards the map of peers, m_closeLock admits one closer at a time. Close takes
  // m_peerLock while it holds m_closeLock; code that needs both must keep this order.
  InitializeCriticalSection(&m_peerLock);
  InitializeCriticalSection(&m_closeLock);
}

CMsgConnection::~CMsgConnection() {
  // Both locks must still exist during this call, which uses them. The destructor has to run on
  // another thread than the network thread, where Close only stops and frees nothing.
  CMsgConnection::Close();
  DeleteCriticalSection(&m_closeLock);
  DeleteCriticalSection(&m_peerLock);
}

BOOL CMsgConnection::ConnectTo(LPCSTR host, int port, int connectTimeout, HWND notifyWindow,
                               DWORD notifyThread, BOOL serverGreetsFirst, const void* greeting,
                               int greetingLength, DWORD greetingWaitMs, int socketOption) {
  return Create(CreateSocket(socketOption), notifyWindow, notifyThread, serverGreetsFirst,
                greeting, greetingLength, greetingWaitMs, host, port, connectTimeout, FALSE);
}

BOOL CMsgConnection::Attach(SOCKET s, HWND notifyWindow, DWORD notifyThread,
                            BOOL serverGreetsFirst, const void* greeting, int greetingLength,
                            DWORD greetingWaitMs, LPCSTR host, int port, int connectTimeout) {
  // The connection owns the socket from here on: when Create fails, its Close closes s as well.
  // Host and port are not connected to, they only name the peer.
  return Create(s, notifyWindow, notifyThread, serverGreetsFirst, greeting, greetingLength,
                greetingWaitMs, host, port, connectTimeout, TRUE);
}

BOOL CMsgConnection::Create(SOCKET s, HWND notifyWindow, DWORD notifyThread,
                            BOOL serverGreetsFirst, const void* greeting, int greetingLength,
                            DWORD greetingWaitMs, LPCSTR host, int port, int connectTimeout,
                            BOOL alreadyConnected) {
  // A connection that is still open is closed first, so that its thread, socket
  // and peers are not lost.
  if (m_socket != INVALID_SOCKET || m_thread || m_quitEvent || !m_peers.empty()) Close();

  // Socket and serial are set before AddPeer, which hands both to the peer's wire, and the peer
  // exists before the thread starts to read for it. Each failing step ends in Close, which copes
  // with a half-built connection because it tests the socket and the handles before it uses them.
  m_notifyWindow = notifyWindow;
  m_notifyThread = notifyThread;
  m_greetsFirst = serverGreetsFirst;
  m_greetingPending = serverGreetsFirst != FALSE;
  m_endNotified = false;
  InterlockedExchange(&m_stopping, 0);
  // Manual reset: once set, it stays set and ends every wait on it, that of the network thread, of
  // a send and of a request. The writable event resets itself, so one FD_WRITE lets one blocked
  // send try again.
  m_quitEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
  m_writableEvent = CreateEventA(NULL, FALSE, FALSE, NULL);
  m_threadReadyEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
  m_socket = s;
  InterlockedExchange(&m_serial, InterlockedIncrement(&g_connectionSerial));
  if (!m_quitEvent || !m_writableEvent || !m_threadReadyEvent || s == INVALID_SOCKET ||
      !IsValidFrameLength(m_maxFrame)) {
    Close();
    return FALSE;
  }
  if (!ConnectSocket(host, port, connectTimeout, alreadyConnected) || !AddPeer(host, port)) {
    Close();
    return FALSE;
  }
  // Sent before the thread starts: ConnectSocket leaves a socket that it connected blocking, and
  // the thread's event selection makes it non-blocking.
  if (!serverGreetsFirst && !SendRaw(greeting, greetingLength, host, port)) {
    Close();
    return FALSE;
  }
  unsigned threadId = 0;
  m_thread = reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, ThreadProc, this, 0, &threadId));
  if (m_thread) InterlockedExchange(&m_threadId, LONG(threadId));
  if (!m_thread || !WaitThreadReady()) {
    Close();
    return FALSE;
  }
  // Comes after the thread is ready, because it is the network thread that reads the greeting and
  // sets the event waited for here.
  if (serverGreetsFirst && !WaitPeerEvent(greetingWaitMs, host, port)) {
    Close();
    return FALSE;
  }
  return TRUE;
}

SOCKET CMsgConnection::CreateSocket(int /*socketOption*/) {
  return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}

BOOL CMsgConnection::ConnectSocket(LPCSTR host, int port, int timeoutSeconds,
                                   BOOL alreadyConnected) {
  if (alreadyConnected) return TRUE;
  sockaddr_in address;
  if (!ResolveAddress(host, port, &address)) return FALSE;
  // Non-blocking, so that a dead address fails after our time-out and not the
  // system's own, which takes minutes.
  u_long nonBlocking = 1;
  if (ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0) return FALSE;
  if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) return FALSE;
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(m_socket, &writable);
    FD_SET(m_socket, &failed);
    // Whole seconds. Zero or less makes select look once without waiting, so a connect still under
    // way then counts as failed.
    timeval wait = {timeoutSeconds > 0 ? timeoutSeconds : 0, 0};
    if (select(0, NULL, &writable, &failed, &wait) <= 0) return FALSE;
    if (FD_ISSET(m_socket, &failed) || !FD_ISSET(m_socket, &writable)) return FALSE;
    int error = 0;
    int size = sizeof error;
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
        error != 0)
      return FALSE;
  }
  // Blocking again until the network thread selects its events.
  nonBlocking = 0;
  ioctlsocket(m_socket, FIONBIO, &nonBlocking);
  return TRUE;
}

BOOL CMsgConnection::BindSocket(LPCSTR host, int port) {
  sockaddr_in address;
  if (!ResolveAddress(host, port, &address)) return FALSE;
  return bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

HWND CMsgConnection::CreateSocketWindow() {
  // Made on the network thread, since a window's messages go to the queue of the thread that
  // created it. WS_POPUP without WS_VISIBLE keeps it hidden. The window class must have been
  // registered before.
  return CreateWindowExA(0, SOCKET_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL,
                         GetModuleHandleA(NULL), NULL);
}

BOOL CMsgConnection::WaitThreadReady() {
  // Ready, or the thread ended (no window, no event selection), or Close began.
  HANDLE handles[3] = {m_threadReadyEvent, m_thread, m_quitEvent};
  return WaitForMultipleObjects(3, handles, FALSE, kThreadReadyWaitMs) == WAIT_OBJECT_0;
}

unsigned __stdcall CMsgConnection::ThreadProc(void* self) {
  CMsgConnection* connection = static_cast<CMsgConnection*>(self);
  // Known from the first instruction on, so that a Close made on this thread is
  // recognised even before the creator has stored the id.
  InterlockedExchange(&connection->m_threadId, LONG(GetCurrentThreadId()));
  connection->ThreadLoop();
  return 0;
}

void CMsgConnection::ThreadLoop() {
  HWND window = CreateSocketWindow();
  if (!window) return;
  m_socketWindow = window;
  // The selection also turns the socket non-blocking, on which ReceiveAll depends: its loop ends
  // when recv finds nothing more.
  if (WSAAsyncSelect(m_socket, window, WM_SOCKET_NOTIFY, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
    DestroyWindow(window);
    m_socketWindow = NULL;
    return;
  }
  SetEvent(m_threadReadyEvent);
  // The loop ends on the quit event, so Close never has to post into a queue that
  // may not exist yet.
  bool running = true;
  while (running) {
    // WAIT_OBJECT_0 is the quit event, and WAIT_OBJECT_0 + 1 means input in the queue. The queue
    // must then be emptied, since this wait does not wake again for messages it has already
    // reported.
    DWORD woke = MsgWaitForMultipleObjects(1, &m_quitEvent, FALSE, INFINITE, QS_ALLINPUT);
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    while (running && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        running = false;
      } else if (msg.message == WM_SOCKET_NOTIFY && msg.hwnd == window) {
        OnSocketEvent(WSAGETSELECTEVENT(msg.lParam), WSAGETSELECTERROR(msg.lParam));
      } else if (msg.message == WM_SOCKET_THREAD_PING) {
        SetEvent(m_threadReadyEvent);
      } else {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      // Tested after each message, so a queue that keeps filling cannot hold up Close.
      if (WaitForSingleObject(m_quitEvent, 0) == WAIT_OBJECT_0) running = false;
    }
  }
  WSAAsyncSelect(m_socket, window, 0, 0);
  DestroyWindow(window);
  m_socketWindow = NULL;
}

void CMsgConnection::OnSocketEvent(int event, int error) {
  switch (event) {
    case FD_READ:
      if (error != 0) {
        NotifyError();
      } else if (!OnRead()) {
        NotifyError();
      }
      break;
    case FD_WRITE:
      OnWrite();
      break;
    case FD_CLOSE:
      // What arrived before the close is read before the close is reported.
      m_receiveError = 0;
      if (!OnRead()) NotifyError();
      // A reset is an error even where the system reports its close without one.
      if (error == 0 && (m_receiveError == WSAECONNRESET || m_receiveError == WSAECONNABORTED))
        error = m_receiveError;
      NotifyEnd(error != 0 ? NETNOTICE_ERROR : NETNOTICE_CLOSED);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Closing

void CMsgConnection::Close() {
  // Tested before the lock is taken: another closer may hold m_closeLock while it waits for this
  // very thread to end, and waiting for the lock here would block both for good.
  if (IsNetworkThread()) {
    StopFromNetworkThread();
    return;
  }
  // One close at a time: a second closer waits until the first is done and then
  // finds nothing left to free.
  CriticalSectionLock closing(&m_closeLock);
  // ReceiveAll and TakeReceived look at this flag between pieces, while the waits look at the quit
  // event; both are needed to bring the network thread and the senders to a stop.
  InterlockedExchange(&m_stopping, 1);
  if (m_quitEvent) SetEvent(m_quitEvent);
  if (m_thread) {
    // The thread must be gone before anything it uses is freed.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandleOnce(&m_thread);
    // The system reuses thread ids. With the old id kept, a later thread that got the same one
    // would be taken for the network thread, and its Close would free nothing.
    InterlockedExchange(&m_threadId, 0);
  }
  MarkPeersClosing();
  // Senders leave quickly once the quit event is set; none may still hold a peer,
  // an event or the socket when they are freed.
  while (InterlockedCompareExchange(&m_pendingSenders, 0, 0) > 0) Sleep(5);
  if (m_socket != INVALID_SOCKET) {
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
  }
  InterlockedExchange(&m_serial, 0);
  FreeAllPeers();
  CloseHandleOnce(&m_writableEvent);
  CloseHandleOnce(&m_quitEvent);
  CloseHandleOnce(&m_threadReadyEvent);
  m_socketWindow = NULL;
  m_readEvents = 0;
  m_bytesReceived = 0;
  m_largestBacklog = 0;
  m_greetingPending = false;
}

bool CMsgConnection::IsNetworkThread() const {
  DWORD id = DWORD(InterlockedCompareExchange(const_cast<volatile LONG*>(&m_threadId), 0, 0));
  return id != 0 && id == GetCurrentThreadId();
}

void CMsgConnection::StopFromNetworkThread() {
  // The thread cannot wait for itself, and it is still running on the peers, the
  // events and the socket: it only stops. Nothing more is read or delivered,
  // waiting requests return and new ones fail; the next Close from another thread
  // (or the destructor) frees the rest.
  InterlockedExchange(&m_stopping, 1);
  if (m_quitEvent) SetEvent(m_quitEvent);
  MarkPeersClosing();
}

void CMsgConnection::MarkPeersClosing() {
  CriticalSectionLock lock(&m_peerLock);
  for (auto& entry : m_peers) InterlockedIncrement(&entry.second->closing);
}

void CMsgConnection::DestroyPeer(PeerContext* peer) { delete peer; }

void CMsgConnection::FreeAllPeers() {
  CriticalSectionLock lock(&m_peerLock);
  for (auto& entry : m_peers) DestroyPeer(entry.second);
  m_peers.clear();
}

// ---------------------------------------------------------------------------
// Peers

std::string CMsgConnection::PeerKey(LPCSTR host, int port) {
  // The longest key fits: 127 characters of host, the colon, 11 for a negative port and the
  // terminator make 140. A null host with port 0 gives ":0", the key that ReceiveAll looks for
  // first.
  char key[160];
  snprintf(key, sizeof key, "%.127s:%d", host ? host : "", port);
  return key;
}

BOOL CMsgConnection::AddPeer(LPCSTR host, int port) {
  PeerContext* peer = nullptr;
  try {
    peer = new PeerContext(this, m_maxFrame);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  peer->replyEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
  if (!peer->replyEvent) {
    delete peer;
    return FALSE;
  }
  peer->wire.SetIdentity(int32_t(m_socket), int32_t(GetSerial()));
  return SetPeer(host, port, peer);
}

// Takes over the peer. One already held under the key is destroyed, unless it is the same object,
// which would leave a dangling pointer in the map. Nothing here waits for users of the old peer,
// so it must be idle.
BOOL CMsgConnection::SetPeer(LPCSTR host, int port, PeerContext* peer) {
  CriticalSectionLock lock(&m_peerLock);
  std::string key = PeerKey(host, port);
  auto found = m_peers.find(key);
  if (found != m_peers.end()) {
    if (found->second != peer) DestroyPeer(found->second);
    found->second = peer;
  } else {
    m_peers[key] = peer;
  }
  return TRUE;
}

// The lock covers the search and not the use of the result. Close leaves the peer alive for its
// users by freeing peers only after the network thread has ended and the pending requests have
// left.
PeerContext* CMsgConnection::FindPeer(LPCSTR host, int port, std::string* key) {
  CriticalSectionLock lock(&m_peerLock);
  std::string k = PeerKey(host, port);
  auto found = m_peers.find(k);
  if (found == m_peers.end()) return nullptr;
  if (key) *key = k;
  return found->second;
}

PeerContext* CMsgConnection::GetFirstPeer(std::string* key) {
  CriticalSectionLock lock(&m_peerLock);
  if (m_peers.empty()) return nullptr;
  if (key) *key = m_peers.begin()->first;
  return m_peers.begin()->second;
}

// ---------------------------------------------------------------------------
// Simple accessors

SOCKET CMsgConnection::GetSocket() { return m_socket; }
// Comparing with 0 and writing 0 leaves the value unchanged, so this is an atomic read. The stop
// flag, the closing counts and the thread id are read in the same way.
int CMsgConnection::GetSerial() { return int(InterlockedCompareExchange(&m_serial, 0, 0)); }
int CMsgConnection::SetSerial(int serial) { return int(InterlockedExchange(&m_serial, serial)); }
BOOL CMsgConnection::IsConnected() { return IsSocketConnected(m_socket); }

// The settings serve both directions: Request encodes with them on the caller's thread,
// DeliverMessage and StoreReply decode with them on the network thread. No lock is taken, so set
// them while neither is at work.
BOOL CMsgConnection::SetParams(const BYTE* key, int keyBits, int cipherFlags, int compressFlags) {
  m_key = key;
  m_keyBits = keyBits;
  m_cipherFlags = cipherFlags;
  m_compressFlags = compressFlags;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Requests and sending

BOOL CMsgConnection::Request(const DeliveryHeader* target, const NetMessage* request,
                             NetMessage* reply, BOOL* timedOut, DWORD timeoutMs, int cipherFlags,
                             int compressFlags, BOOL crc, LPCSTR host, int port) {
  // Counted before the peer is looked up, because Close frees peers, events and socket once the
  // count is zero. Every return below lowers it again.
  PendingSender pending(&m_pendingSenders);
  if (timedOut) *timedOut = FALSE;
  if (request == nullptr) return FALSE;
  PeerContext* peer = nullptr;
  {
    CriticalSectionLock lock(&m_peerLock);
    peer = FindPeer(host, port, nullptr);
    // A name that is not found falls back to the first peer; after Create there is just the one.
    // SendFragments repeats this choice, and the two must agree, since the reply is awaited on the
    // peer found here.
    if (!peer) peer = GetFirstPeer(nullptr);
    if (!peer || InterlockedCompareExchange(&peer->closing, 0, 0) > 0 || !m_quitEvent)
      return FALSE;
  }
  bool wantReply = target != nullptr && target->replyWanted != 0;
  if (wantReply && reply == nullptr) return FALSE;

  CByteBuffer encoded, frames;
  try {
    if (!EncodeMessage(*request, m_key, m_keyBits, cipherFlags ? cipherFlags : m_cipherFlags,
                       compressFlags ? compressFlags : m_compressFlags, encoded))
      return FALSE;
    if (SplitFrames(encoded, frames) <= 0) return FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }

  if (wantReply) {
    // The peer has one reply slot and one event. Clearing both before anything is sent keeps a
    // leftover reply from ending the wait. Requests that want a reply must not overlap on a peer,
    // since each would clear or discard the other's.
    ResetEvent(peer->replyEvent);
    CriticalSectionLock lock(&peer->replyLock);
    FreeNetMessageData(&peer->reply);
    peer->replySequence = 0;
  }
  int32_t sequence = 0;
  if (!SendFragments(frames, wantReply, crc, host, port, &sequence)) return FALSE;
  if (!wantReply) return TRUE;

  DWORD started = GetTickCount();
  for (;;) {
    // Unsigned subtraction stays right when the tick count wraps: started at 0xFFFFFF00 and now at
    // 0x100, elapsed is 0x200, or 512 ms. The remaining time is worked out anew in each round, so
    // stale replies do not prolong the wait.
    DWORD elapsed = GetTickCount() - started;
    DWORD remaining = elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
    HANDLE handles[2] = {m_quitEvent, peer->replyEvent};
    if (WaitForMultipleObjects(2, handles, FALSE, remaining) != WAIT_OBJECT_0 + 1) break;
    CriticalSectionLock lock(&peer->replyLock);
    if (peer->replySequence == sequence) {
      CopyNetMessage(reply, &peer->reply);
      FreeNetMessageData(&peer->reply);
      peer->replySequence = 0;
      return TRUE;
    }
    // A reply to an earlier request: never handed out as this one's.
    FreeNetMessageData(&peer->reply);
    peer->replySequence = 0;
    ResetEvent(peer->replyEvent);
  }
  // Reached when the time is up and also when the quit event ended the wait; timedOut is set in
  // both cases.
  if (timedOut) *timedOut = TRUE;
  return FALSE;
}

BOOL CMsgConnection::SendFragments(CByteBuffer& frames, BOOL replyWanted, BOOL crc, LPCSTR host,
                                   int port, int32_t* sequence) {
  PeerContext* peer = FindPeer(host, port, nullptr);
  if (!peer) peer = GetFirstPeer(nullptr);
  if (!peer || InterlockedCompareExchange(&peer->closing, 0, 0) > 0) return FALSE;
  if (m_socket == INVALID_SOCKET || !IsSocketConnected(m_socket)) return FALSE;

  FragmentHeader header;
  memset(&header, 0, sizeof header);
  header.kind = FRAG_MESSAGE;
  header.replyWanted = replyWanted ? 1 : 0;
  // The sequence numbers the message and the serial numbers each fragment, both counted per peer
  // from 1. A sequence of 0 is thus free to mean that no reply is stored.
  header.sequence = InterlockedIncrement(&peer->messageCounter);
  if (sequence) *sequence = header.sequence;
  // Set before anything goes out, so that the quickest reply is expected.
  if (replyWanted) SetExpectedReply(header.sequence, peer);

  DWORD size = frames.GetSize();
  DWORD offset = 0;
  // Each frame is preceded by its length in 4 bytes. With frames of 10 and 6 bytes, size is 24:
  // the first gets index 1 and ends at 14, the second starts there, gets index 2 and ends at 14 +
  // 4 + 6 = 24, so its last is 1.
  while (offset + 4 <= size) {
    int32_t n = ReadInt32(frames.At(offset));
    if (n < 0 || DWORD(n) > size - offset - 4) return FALSE;
    header.serial = InterlockedIncrement(&peer->fragmentCounter);
    header.index += 1;
    header.last = offset + 4 + DWORD(n) == size ? 1 : 0;
    if (!SendFragment(frames.At(offset + 4), n, header, crc, host, port)) return FALSE;
    offset += 4 + DWORD(n);
  }
  return header.index > 0;
}

BOOL CMsgConnection::SendFragment(const BYTE* frame, int n, const FragmentHeader& header, BOOL crc,
                                  LPCSTR /*host*/, int /*port*/) {
  CByteBuffer packet;
  BuildPacket(packet, header, frame, n, crc || m_alwaysCrc);
  DWORD size = packet.GetSize();
  return SendAll(packet.At(0), size) == size;
}

BOOL CMsgConnection::SendRaw(const void* bytes, int length, LPCSTR /*host*/, int /*port*/) {
  if (length < 0 || (length > 0 && bytes == nullptr)) return FALSE;
  CByteBuffer block;
  AppendInt32(block, length);
  if (length > 0) block.Append(bytes, DWORD(length));
  DWORD size = block.GetSize();
  return SendAll(block.At(0), size) == size;
}

int CMsgConnection::SendTo(SOCKET s, const BYTE* bytes, int length) {
  return send(s, reinterpret_cast<const char*>(bytes), length, 0);
}

int CMsgConnection::RecvFrom(SOCKET s, BYTE* buffer, int length) {
  return recv(s, reinterpret_cast<char*>(buffer), length, 0);
}

DWORD CMsgConnection::SendAll(const BYTE* bytes, DWORD size) {
  DWORD sent = 0;
  while (sent < size) {
    int n = SendTo(m_socket, bytes + sent, int(size - sent));
    if (n > 0) {
      sent += DWORD(n);
      continue;
    }
    // A full send buffer is waited out, but for one second at most per wait. After that, or once
    // the quit event is set, the caller gets the count sent so far, and a count below the size
    // means failure to it.
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
      HANDLE handles[2] = {m_quitEvent, m_writableEvent};
      if (WaitForMultipleObjects(2, handles, FALSE, kSendWaitMs) == WAIT_OBJECT_0 + 1) continue;
    }
    break;
  }
  return sent;
}

BOOL CMsgConnection::OnWrite() {
  SetEvent(m_writableEvent);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Receiving

DWORD CMsgConnection::ReceiveAll(std::map<PeerContext*, int>* touched) {
  int chunkSize = GetReceiveChunkSize();
  if (chunkSize <= 0) return 0;
  std::unique_ptr<BYTE[]> chunk(new BYTE[size_t(chunkSize)]);
  DWORD total = 0;
  for (;;) {
    // Once Close has begun the rest is left unread: a peer that never stops
    // sending cannot hold the thread here.
    if (InterlockedCompareExchange(&m_stopping, 0, 0) != 0) break;
    int n = RecvFrom(m_socket, chunk.get(), chunkSize);
    // An emptied socket ends the loop in the usual way, with WSAEWOULDBLOCK; OnSocketEvent
    // therefore looks for the reset and abort codes only. A result of 0 means that the other side
    // has closed.
    if (n < 0) m_receiveError = WSAGetLastError();
    if (n <= 0) break;
    total += DWORD(n);
    // Counted as it comes: what it carries is delivered before the event ends.
    m_bytesReceived += DWORD(n);
    // A stream names no host: the proxied peer, else the first one.
    PeerContext* peer = FindPeer(NULL, 0, nullptr);
    if (!peer) peer = GetFirstPeer(nullptr);
    if (!peer) continue;
    if (OnPreReceive(chunk.get(), n)) continue;
    if (touched) (*touched)[peer] += n;
    // The first read event's bytes are the server's greeting: dropped unread.
    if (m_greetingPending) continue;
    if (!TakeReceived(peer, chunk.get(), DWORD(n))) m_readFailed = true;
  }
  return total;
}

BOOL CMsgConnection::TakeReceived(PeerContext* peer, const BYTE* bytes, DWORD count) {
  // Parsed piece by piece as it comes, so that what waits unparsed stays within
  // a packet or two however fast the peer sends.
  BOOL ok = TRUE;
  DWORD piece = peer->wire.GetFeedPiece();
  for (DWORD offset = 0; offset < count; offset += piece) {
    if (InterlockedCompareExchange(&m_stopping, 0, 0) != 0) break;
    int result;
    try {
      peer->wire.Feed(bytes + offset, std::min(piece, count - offset));
      m_largestBacklog = std::max(m_largestBacklog, peer->wire.GetBufferedSize());
      result = peer->wire.ProcessPackets();
    } catch (const std::bad_alloc&) {
      result = WIRE_FAILED;
    }
    // A broken stream is reported once; what follows it is not read.
    if (result != WIRE_OK) ok = FALSE;
  }
  return ok;
}

BOOL CMsgConnection::OnRead() {
  InterlockedIncrement(&m_readEvents);
  std::map<PeerContext*, int> touched;
  m_readFailed = false;
  try {
    ReceiveAll(&touched);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Done after the loop and not inside it, so that everything the first event brings counts as
  // greeting, even when it takes several recv calls.
  for (auto& entry : touched)
    if (entry.second > 0) ConsumeGreeting(entry.first);
  return !m_readFailed;
}

BOOL CMsgConnection::ConsumeGreeting(PeerContext* peer) {
  // The greeting is the first read that delivered bytes.
  if (!m_greetingPending) return FALSE;
  m_greetingPending = false;
  // The wire is emptied before the event is set, so that Create, woken in WaitPeerEvent, returns
  // with nothing of the greeting left to be parsed.
  peer->wire.DropReceived();
  SetEvent(peer->replyEvent);
  return TRUE;
}

void CMsgConnection::SetExpectedReply(int32_t sequence, PeerContext* peer) {
  peer->wire.SetExpectedReply(sequence);
}

void CMsgConnection::GetExpectedReply(int32_t* sequence, int32_t* index, PeerContext* peer) {
  peer->wire.GetExpectedReply(sequence, index);
}

BOOL CMsgConnection::WaitPeerEvent(DWORD timeoutMs, LPCSTR host, int port) {
  PeerContext* peer = FindPeer(host, port, nullptr);
  if (!peer) return FALSE;
  HANDLE handles[2] = {peer->replyEvent, m_quitEvent};
  if (WaitForMultipleObjects(2, handles, FALSE, timeoutMs) != WAIT_OBJECT_0) return FALSE;
  ResetEvent(peer->replyEvent);
  return TRUE;
}

int CMsgConnection::SplitFrames(CByteBuffer& source, CByteBuffer& dest) {
  return ::SplitFrames(source, dest, m_maxFrame);
}

int CMsgConnection::JoinFrames(CByteBuffer& source, CByteBuffer& dest) {
  return ::JoinFrames(source, dest, m_maxFrame);
}

// ---------------------------------------------------------------------------
// Delivery

BOOL CMsgConnection::DeliverMessage(const BYTE* bytes, DWORD count, PeerContext* /*peer*/) {
  // A connection that is being closed delivers nothing more.
  if (InterlockedCompareExchange(&m_stopping, 0, 0) != 0) return FALSE;
  DeliveryHeader* header = nullptr;
  NetMessage* message = nullptr;
  if (!DecodeMessage(bytes, count, &header, &message, m_key, m_keyBits, m_cipherFlags,
                     m_compressFlags, m_maxFrame))
    return FALSE;  // dropped without a notice
  HandOver(header, message);
  return TRUE;
}

BOOL CMsgConnection::StoreReply(const BYTE* bytes, DWORD count, PeerContext* peer) {
  DeliveryHeader* header = nullptr;
  NetMessage* message = nullptr;
  if (!DecodeMessage(bytes, count, &header, &message, m_key, m_keyBits, m_cipherFlags,
                     m_compressFlags, m_maxFrame))
    return FALSE;
  // Copied before the header is deleted. Request compares it with the number it sent, to tell its
  // own reply from a late one.
  int32_t sequence = header->sequence;
  delete header;
  {
    CriticalSectionLock lock(&peer->replyLock);
    FreeNetMessageData(&peer->reply);
    peer->reply = *message;  // the data moves into the stored reply
    peer->replySequence = sequence;
  }
  // Only the record goes. Its data now belongs to peer->reply, so FreeNetMessageData must not be
  // called on it.
  delete message;
  // Set after the reply is in place, since the woken Request reads the slot at once.
  SetEvent(peer->replyEvent);
  return TRUE;
}

void CMsgConnection::HandOver(DeliveryHeader* header, NetMessage* message) {
  // Nobody to tell, or a connection that is being closed: nothing is posted.
  if ((!m_notifyWindow && !m_notifyThread) || InterlockedCompareExchange(&m_stopping, 0, 0) != 0) {
    FreeNetMessageData(message);
    delete message;
    delete header;
    return;
  }
  // Each receiver gets records of its own.
  if (m_notifyWindow && m_notifyThread) {
    DeliveryHeader* header2 = nullptr;
    NetMessage* message2 = nullptr;
    try {
      header2 = new DeliveryHeader(*header);
      message2 = new NetMessage;
      CopyNetMessage(message2, message);
    } catch (const std::bad_alloc&) {
      delete header2;
      delete message2;
      header2 = nullptr;
      message2 = nullptr;
    }
    if (message2) PostPair(NULL, header2, message2);
    PostPair(m_notifyWindow, header, message);
    return;
  }
  PostPair(m_notifyWindow, header, message);
}

void CMsgConnection::PostPair(HWND hWnd, DeliveryHeader* header, NetMessage* message) {
  // Listed before it leaves: the receiver takes only pairs that a connection posted.
  ListNetMessageRecords(header, message);
  BOOL posted = hWnd != NULL ? PostMessageA(hWnd, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(header),
                                            reinterpret_cast<LPARAM>(message))
                             : PostThreadMessageA(m_notifyThread, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(header),
                                                  reinterpret_cast<LPARAM>(message));
  if (!posted) FreeNetMessageRecords(reinterpret_cast<WPARAM>(header), reinterpret_cast<LPARAM>(message));
}

BOOL CMsgConnection::PostNotice(int code) {
  if (!m_notifyWindow && !m_notifyThread) return TRUE;  // no records are built
  DeliveryHeader* header = nullptr;
  NetMessage* message = nullptr;
  try {
    header = new DeliveryHeader;
    message = new NetMessage;
  } catch (const std::bad_alloc&) {
    // Only the header can exist here, as it is made first; if its own allocation failed, it is
    // still null, which delete accepts.
    delete header;
    return TRUE;
  }
  memset(header, 0, sizeof *header);
  memset(message, 0, sizeof *message);
  // Socket and serial tell the receiver which connection the notice is about. A socket number may
  // come back after a close, so the serial is what tells an old connection from a new one.
  header->socket = int32_t(m_socket);
  header->serial = int32_t(GetSerial());
  message->header[1] = code;
  HandOver(header, message);
  return TRUE;
}

// Leaves m_endNotified alone, so errors can be told repeatedly and the notice of the end can still
// follow.
BOOL CMsgConnection::NotifyError() { return PostNotice(NETNOTICE_ERROR); }
BOOL CMsgConnection::NotifyClosed() { return NotifyEnd(NETNOTICE_CLOSED); }

BOOL CMsgConnection::NotifyEnd(int code) {
  // The end of the connection is told once, whatever events follow it.
  if (m_endNotified) return TRUE;
  m_endNotified = true;
  return PostNotice(code);
}
