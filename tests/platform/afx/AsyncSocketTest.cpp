// CAsyncSocket against loopback peers of the test's own: events arrive through the
// thread's message loop, detached and unknown handles raise nothing.
#include <gtest/gtest.h>

#include <afxsock.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the thread's message loop until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (done()) return true;
    if (::GetTickCount() - start > timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

// Records every event and keeps what it receives.
class RecordingSocket : public CAsyncSocket {
public:
  int receives = 0, sends = 0, accepts = 0, connects = 0, closes = 0;
  int connectError = -1, closeError = -1;
  std::string data;
  void OnReceive(int) override {
    ++receives;
    char buf[256];
    int n = Receive(buf, sizeof(buf));
    if (n > 0) data.append(buf, n);
  }
  void OnSend(int) override { ++sends; }
  void OnAccept(int) override { ++accepts; }
  void OnConnect(int err) override { ++connects; connectError = err; }
  void OnClose(int err) override { ++closes; closeError = err; }
};

class AsyncSocketTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(AfxSocketInit()); }

  // A listener on 127.0.0.1 at a port the system picks.
  void StartListener() {
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, FD_ACCEPT, "127.0.0.1"));
    ASSERT_TRUE(listener.Listen());
    CString addr;
    ASSERT_TRUE(listener.GetSockName(addr, port));
    EXPECT_STREQ("127.0.0.1", (LPCTSTR)addr);
    ASSERT_NE(0u, port);
  }

  // Connects client to the listener and accepts it into server.
  void Connect(RecordingSocket& client, RecordingSocket& server) {
    ASSERT_TRUE(client.Create());
    BOOL ok = client.Connect("127.0.0.1", port);
    if (!ok) {
      ASSERT_EQ(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
    }
    ASSERT_TRUE(PumpUntil([&] { return listener.accepts > 0 && client.connects > 0; }));
    EXPECT_EQ(0, client.connectError);
    ASSERT_TRUE(listener.Accept(server));
    // A connected socket may send at once.
    ASSERT_TRUE(PumpUntil([&] { return client.sends > 0 && server.sends > 0; }));
  }

  RecordingSocket listener;
  UINT port = 0;
};

TEST_F(AsyncSocketTest, ConnectSendReceiveBothWaysAndClose) {
  StartListener();
  RecordingSocket client, server;
  Connect(client, server);

  CString peer;
  UINT peerPort = 0;
  ASSERT_TRUE(client.GetPeerName(peer, peerPort));
  EXPECT_STREQ("127.0.0.1", (LPCTSTR)peer);
  EXPECT_EQ(port, peerPort);

  ASSERT_EQ(5, client.Send("hello", 5));
  ASSERT_TRUE(PumpUntil([&] { return server.data.size() >= 5; }));
  EXPECT_EQ("hello", server.data);
  ASSERT_EQ(3, server.Send("abc", 3));
  ASSERT_TRUE(PumpUntil([&] { return client.data.size() >= 3; }));
  EXPECT_EQ("abc", client.data);

  // A peer that closes raises OnClose on the other end.
  server.Close();
  EXPECT_EQ(INVALID_SOCKET, server.m_hSocket);
  ASSERT_TRUE(PumpUntil([&] { return client.closes > 0; }));
  EXPECT_EQ(0, client.closeError);
}

TEST_F(AsyncSocketTest, ConnectByAddressAndRefusedConnectReportsError) {
  StartListener();
  RecordingSocket client, server;
  ASSERT_TRUE(client.Create());
  SOCKADDR_IN a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons((u_short)port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  BOOL ok = client.Connect(reinterpret_cast<SOCKADDR*>(&a), sizeof(a));
  if (!ok) {
    ASSERT_EQ(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
  }
  ASSERT_TRUE(PumpUntil([&] { return client.connects > 0 && listener.accepts > 0; }));
  EXPECT_EQ(0, client.connectError);
  ASSERT_TRUE(listener.Accept(server));

  // Nobody listens on the port any more: the connect fails through OnConnect.
  listener.Close();
  RecordingSocket refused;
  ASSERT_TRUE(refused.Create());
  ok = refused.Connect("127.0.0.1", port);
  EXPECT_FALSE(ok);
  ASSERT_TRUE(PumpUntil([&] { return refused.connects > 0; }));
  EXPECT_NE(0, refused.connectError);
}

TEST_F(AsyncSocketTest, DetachStopsEventsAndKeepsTheHandleOpen) {
  StartListener();
  RecordingSocket client, server;
  Connect(client, server);

  SOCKET raw = server.Detach();
  ASSERT_NE(INVALID_SOCKET, raw);
  EXPECT_EQ(INVALID_SOCKET, server.m_hSocket);
  EXPECT_EQ(nullptr, CAsyncSocket::FromHandle(raw));

  int before = server.receives;
  ASSERT_EQ(4, client.Send("ping", 4));
  PumpFor(300);
  EXPECT_EQ(before, server.receives);

  // The handle still works for its new owner.
  char buf[16];
  int n = 0;
  ASSERT_TRUE(PumpUntil([&] { n = ::recv(raw, buf, sizeof(buf), 0); return n > 0; }));
  EXPECT_EQ(std::string("ping"), std::string(buf, n));

  // A new owner may attach it again and gets its events.
  RecordingSocket owner;
  ASSERT_TRUE(owner.Attach(raw));
  EXPECT_EQ(&owner, CAsyncSocket::FromHandle(raw));
  ASSERT_EQ(2, client.Send("ok", 2));
  ASSERT_TRUE(PumpUntil([&] { return owner.data == "ok"; }));
}

TEST_F(AsyncSocketTest, EventsOfUnknownOrClosedSocketsAreIgnored) {
  StartListener();
  RecordingSocket client, server;
  Connect(client, server);

  // Notices for handles the map does not know, made up or real but foreign.
  HWND wnd = CAsyncSocket::GetNotifyWindow();
  ASSERT_NE((HWND)NULL, wnd);
  UINT msg = CAsyncSocket::GetNotifyMessage();
  for (long ev : {FD_READ, FD_WRITE, FD_OOB, FD_ACCEPT, FD_CONNECT, FD_CLOSE})
    ::PostMessageA(wnd, msg, (WPARAM)0x7ffe, WSAMAKESELECTREPLY(ev, 0));
  SOCKET foreign = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(INVALID_SOCKET, foreign);
  ::WSAAsyncSelect(foreign, wnd, msg, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
  SOCKADDR_IN a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons((u_short)port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(foreign, reinterpret_cast<SOCKADDR*>(&a), sizeof(a));
  PumpFor(200);

  // Data queued for a socket that is closed before the loop runs.
  ASSERT_EQ(3, client.Send("xyz", 3));
  ::Sleep(100);
  int before = server.receives;
  server.Close();
  PumpFor(200);
  EXPECT_EQ(before, server.receives);
  ::closesocket(foreign);
}

// A handle value given to a new object (as the system does when it reuses the value
// of a closed socket) must not receive the events still queued for the old one.
TEST_F(AsyncSocketTest, EventsQueuedForAnEarlierAttachmentStayWithIt) {
  RecordingSocket first, second;
  ASSERT_TRUE(first.Create());
  UINT oldMessage = first.GetSocketNotifyMessage();
  SOCKET h = first.m_hSocket;
  for (long ev : {FD_READ, FD_CONNECT, FD_CLOSE})
    ::PostMessageA(CAsyncSocket::GetNotifyWindow(), oldMessage, (WPARAM)h, WSAMAKESELECTREPLY(ev, 0));
  ASSERT_EQ(h, first.Detach());
  ASSERT_TRUE(second.Attach(h, 0));
  EXPECT_NE(oldMessage, second.GetSocketNotifyMessage());
  PumpFor(100);
  EXPECT_EQ(0, second.receives + second.connects + second.closes);
  EXPECT_EQ(0, first.receives + first.connects + first.closes);

  // Events of the current attachment still arrive.
  ::PostMessageA(CAsyncSocket::GetNotifyWindow(), second.GetSocketNotifyMessage(), (WPARAM)h,
                 WSAMAKESELECTREPLY(FD_CLOSE, 0));
  PumpFor(100);
  EXPECT_EQ(1, second.closes);
}

// A handler may delete its own object; nothing touches it afterwards.
class SelfDeletingSocket : public CAsyncSocket {
public:
  explicit SelfDeletingSocket(bool* gone) : m_gone(gone) {}
  void OnClose(int) override { delete this; }
  ~SelfDeletingSocket() override { *m_gone = true; }
  bool* m_gone;
};

TEST_F(AsyncSocketTest, HandlerMayDeleteItsOwnSocket) {
  StartListener();
  RecordingSocket client;
  ASSERT_TRUE(client.Create());
  client.Connect("127.0.0.1", port);
  ASSERT_TRUE(PumpUntil([&] { return listener.accepts > 0; }));
  bool gone = false;
  SelfDeletingSocket* server = new SelfDeletingSocket(&gone);
  ASSERT_TRUE(listener.Accept(*server));
  SOCKET h = server->m_hSocket;
  client.Close();
  ASSERT_TRUE(PumpUntil([&] { return gone; }));
  EXPECT_EQ(nullptr, CAsyncSocket::FromHandle(h));
}

TEST_F(AsyncSocketTest, CreateFailsCleanlyOnABusyPort) {
  StartListener();
  RecordingSocket second;
  EXPECT_FALSE(second.Create(port, SOCK_STREAM, CAsyncSocket::allEvents, "127.0.0.1"));
  EXPECT_EQ(WSAEADDRINUSE, CAsyncSocket::GetLastError());
  EXPECT_EQ(INVALID_SOCKET, second.m_hSocket);
}

// Another thread's sockets die while this thread takes events that name their
// handles. Whether an event is this thread's is decided while the object is still
// in the map: nothing of an object another thread may be deleting is read. To
// make such a read show, a dying socket's memory is overwritten with the image of
// a socket of this thread (whose handler counts calls on any object but itself)
// and kept, as a reuse of the freed block would do.
std::atomic<int> g_deadReached(0);
const void* g_decoy = nullptr;

class DecoySocket : public CAsyncSocket {
public:
  void OnReceive(int) override {
    if (this != g_decoy) ++g_deadReached;
  }
};

std::vector<unsigned char> g_decoyImage;
std::vector<void*> g_deadBlocks;

class DyingSocket : public CAsyncSocket {
public:
  static void* operator new(size_t size) { return malloc(size); }
  static void operator delete(void* p, size_t size) {
    memcpy(p, g_decoyImage.data(), std::min(size, g_decoyImage.size()));
    g_deadBlocks.push_back(p);  // freed at the end of the test
  }
};
static_assert(sizeof(DyingSocket) == sizeof(DecoySocket), "one image fits both");

TEST_F(AsyncSocketTest, EventsNamingAnotherThreadsDyingSocketsNeverReachThem) {
  DecoySocket decoy;
  ASSERT_TRUE(decoy.Create());
  g_decoy = &decoy;
  g_decoyImage.assign(reinterpret_cast<unsigned char*>(&decoy),
                      reinterpret_cast<unsigned char*>(&decoy) + sizeof decoy);
  HWND wnd = CAsyncSocket::GetNotifyWindow();
  UINT decoyMessage = decoy.GetSocketNotifyMessage();
  std::atomic<SOCKET> current(INVALID_SOCKET);
  std::atomic<bool> stop(false);
  std::thread other([&] {
    for (int i = 0; i < 400 && !stop; ++i) {
      DyingSocket* s = new DyingSocket;
      if (!s->Create(0, SOCK_STREAM, 0)) {
        delete s;
        continue;
      }
      current = s->m_hSocket;
      for (volatile int spin = 0; spin < 2000; ++spin) {
      }
      delete s;
    }
    current = INVALID_SOCKET;
  });
  DWORD start = ::GetTickCount();
  while (current.load() == INVALID_SOCKET && ::GetTickCount() - start < 5000) ::Sleep(1);
  for (;;) {
    SOCKET h = current.load();
    if (h == INVALID_SOCKET) break;
    for (int k = 0; k < 20; ++k) ::PostMessageA(wnd, decoyMessage, (WPARAM)h, WSAMAKESELECTREPLY(FD_READ, 0));
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  }
  stop = true;
  other.join();
  PumpFor(50);
  EXPECT_EQ(0, g_deadReached.load());
  decoy.Close();
  g_decoy = nullptr;
  for (void* p : g_deadBlocks) free(p);
  g_deadBlocks.clear();
}

}  // namespace
