// net_bench: figures of the message connection under Wine on loopback, against
// the test server (tests/peers): the round trip of a 140-byte request and its
// reply beside a plain TCP round trip to the same server process, pushed messages
// per second delivered to a window, and the cost of encoding and decoding a
// 140-byte play message. Run it with tools/bench/net_bench.sh.
//
// The test server is Python: its AES, zlib and CRC work would swamp the client's
// own in the protocol's round trip. It reports its time per request (from the
// request's last bytes read to its reply written), and so does the control
// channel for the baseline's command; each sample here is a round trip less that
// server time, so the ratio compares the client's handling with plain TCP.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/Frames.h"
#include "net/MsgConnection.h"
#include "net/PacketCodec.h"
#include "net/SocketHelpers.h"
#include "tests/support/PeerControl.h"

namespace {

const char kGreeting[] = "dorq client greeting";

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
  static LARGE_INTEGER f = [] {
    LARGE_INTEGER v;
    QueryPerformanceFrequency(&v);
    return v;
  }();
  return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER v;
  QueryPerformanceCounter(&v);
  return v;
}

void PrintLatency(const char* name, std::vector<double> us) {
  if (us.empty()) {
    printf("%-44s no samples\n", name);
    return;
  }
  std::sort(us.begin(), us.end());
  double median = us[us.size() / 2];
  double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  printf("%-44s median %8.1f us   p99 %8.1f us   (%zu runs)\n", name, median, p99, us.size());
}

// Pushed messages counted by the window that receives them.
long g_pushed = 0;
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NET_MESSAGE) {
    DeliveryHeader* h = reinterpret_cast<DeliveryHeader*>(wParam);
    NetMessage* m = reinterpret_cast<NetMessage*>(lParam);
    if (m->header[1] == 100106) ++g_pushed;
    FreeNetMessageData(m);
    delete m;
    delete h;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CodecFigures(const std::vector<unsigned char>& key) {
  NetMessage m;
  memset(&m, 0, sizeof m);
  m.header[1] = 100102;
  std::vector<BYTE> body(140);
  for (size_t i = 0; i < body.size(); ++i) body[i] = BYTE(i);
  m.length = 140;
  m.data = body.data();
  const int rounds = 20000;
  CByteBuffer encoded, frames;
  LARGE_INTEGER a = Now();
  for (int i = 0; i < rounds; ++i) {
    EncodeMessage(m, key.data(), 128, CODEC_AES, 0, encoded);
    SplitFrames(encoded, frames, 4000);
  }
  LARGE_INTEGER b = Now();
  // What the receiver decodes: a DeliveryHeader, then the frames.
  std::vector<BYTE> reassembled(24, 0);
  reassembled.insert(reassembled.end(), frames.At(0), frames.At(0) + frames.GetSize());
  LARGE_INTEGER c = Now();
  for (int i = 0; i < rounds; ++i) {
    DeliveryHeader* h = nullptr;
    NetMessage* out = nullptr;
    if (DecodeMessage(reassembled.data(), DWORD(reassembled.size()), &h, &out, key.data(), 128,
                      CODEC_AES, 0, 4000)) {
      FreeNetMessageData(out);
      delete out;
      delete h;
    }
  }
  LARGE_INTEGER d = Now();
  printf("%-44s %8.2f us\n", "encode a 140-byte play message", Seconds(a, b) * 1e6 / rounds);
  printf("%-44s %8.2f us\n", "decode a 140-byte play message", Seconds(c, d) * 1e6 / rounds);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 2000;
  int pushes = argc > 2 ? atoi(argv[2]) : 5000;
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  RegisterSocketWindowClass();
  CPeerInfo info;
  if (!info.Load()) {
    fprintf(stderr, "net_bench: %s (start the peers: tools/bench/net_bench.sh)\n",
            info.Error().c_str());
    return 1;
  }
  CPeerControl control;
  if (!control.Open(info)) {
    fprintf(stderr, "net_bench: control channel: %s\n", control.LastError().c_str());
    return 1;
  }
  std::vector<unsigned char> key = info.GetHex("key");
  CodecFigures(key);

  // Round trips: the connection, then the plain TCP baseline to the same process.
  int port = control.NewServer("{\"replies\":{\"*\":{\"echo\":true}}}");
  CMsgConnection connection(key.data(), 128, CODEC_AES, 0, TRUE, 4000);
  if (!connection.ConnectTo("127.0.0.1", port, 5, NULL, 0, TRUE, kGreeting, sizeof kGreeting,
                            10000, 0)) {
    fprintf(stderr, "net_bench: cannot connect to the test server\n");
    return 1;
  }
  std::vector<BYTE> body(140, 0x5A);
  NetMessage request;
  memset(&request, 0, sizeof request);
  request.header[1] = 100102;
  request.length = 140;
  request.data = body.data();
  DeliveryHeader target = {};
  target.replyWanted = 1;
  std::vector<double> connectionUs, tcpUs, serverUs, tcpServerUs;
  for (int i = 0; i < rounds + 50; ++i) {
    NetMessage reply;
    BOOL timedOut;
    LARGE_INTEGER a = Now();
    BOOL ok = connection.Request(&target, &request, &reply, &timedOut, 5000, 0, 0, TRUE, NULL, 0);
    LARGE_INTEGER b = Now();
    if (!ok) {
      fprintf(stderr, "net_bench: request %d failed\n", i);
      return 1;
    }
    FreeNetMessageData(&reply);
    if (i >= 50) connectionUs.push_back(Seconds(a, b) * 1e6);
  }
  // The server's own time for each of those requests, in the order sent.
  CPeerJson timings;
  if (!control.Ok("{\"cmd\":\"timings\"}", &timings) ||
      timings["timings"].Size() != size_t(rounds + 50)) {
    fprintf(stderr, "net_bench: the server reported no time for every request\n");
    return 1;
  }
  for (int i = 50; i < rounds + 50; ++i)
    serverUs.push_back(double(timings["timings"][i][1].AsInt()));
  CPeerSocket plain;
  plain.Connect("127.0.0.1", info.GetInt("control_port"));
  // A 140-byte command line and its answer: one write, one read, no codec. The
  // answer carries the hub's own time for it.
  std::string line = "{\"cmd\":\"ping\",\"timed\":true,\"pad\":\"";
  line += std::string(140 - line.size() - 3, 'x') + "\"}\n";
  for (int i = 0; i < rounds + 50; ++i) {
    std::string answer;
    LARGE_INTEGER a = Now();
    plain.SendAll(line.data(), line.size());
    plain.RecvLine(answer);
    LARGE_INTEGER b = Now();
    CPeerJson parsed;
    if (!CPeerJson::Parse(answer, parsed) || !parsed.Has("server_us")) {
      fprintf(stderr, "net_bench: the baseline's answer has no server time: %s\n", answer.c_str());
      return 1;
    }
    if (i >= 50) {
      tcpUs.push_back(Seconds(a, b) * 1e6);
      tcpServerUs.push_back(double(parsed["server_us"].AsInt()));
    }
  }
  std::vector<double> clientShare, tcpShare;
  for (size_t i = 0; i < connectionUs.size(); ++i)
    clientShare.push_back(connectionUs[i] - serverUs[i]);
  for (size_t i = 0; i < tcpUs.size(); ++i) tcpShare.push_back(tcpUs[i] - tcpServerUs[i]);
  PrintLatency("round trip, 140-byte request and reply", connectionUs);
  PrintLatency("  the test server's time in it", serverUs);
  PrintLatency("  the client's share (round trip - server)", clientShare);
  PrintLatency("round trip, plain TCP 140 bytes (baseline)", tcpUs);
  PrintLatency("  the control channel's time in it", tcpServerUs);
  PrintLatency("  without it (the baseline's transport)", tcpShare);
  std::sort(clientShare.begin(), clientShare.end());
  std::sort(tcpShare.begin(), tcpShare.end());
  printf("%-44s %8.2f\n", "ratio of the medians: client / baseline",
         clientShare[clientShare.size() / 2] / tcpShare[tcpShare.size() / 2]);
  connection.Close();

  // Pushed messages delivered to a window.
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "NetBenchCounter";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                wc.hInstance, NULL);
  std::string script = "{\"replies\":{\"20001\":{\"code\":10,\"push\":[";
  for (int i = 0; i < pushes; ++i) script += (i ? "," : "") + std::string("{\"id\":100106,\"body\":\"0102030405060708\"}");
  script += "]}}}";
  port = control.NewServer(script);
  if (!connection.ConnectTo("127.0.0.1", port, 5, window, 0, TRUE, kGreeting, sizeof kGreeting,
                            10000, 0)) {
    fprintf(stderr, "net_bench: cannot connect for the pushes\n");
    return 1;
  }
  NetMessage trigger;
  memset(&trigger, 0, sizeof trigger);
  trigger.header[1] = 20001;
  NetMessage reply;
  BOOL timedOut;
  g_pushed = 0;
  LARGE_INTEGER start = Now();
  connection.Request(&target, &trigger, &reply, &timedOut, 5000, 0, 0, TRUE, NULL, 0);
  FreeNetMessageData(&reply);
  DWORD began = GetTickCount();
  while (g_pushed < pushes && GetTickCount() - began < 60000) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (g_pushed < pushes) MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
  }
  LARGE_INTEGER end = Now();
  printf("%-44s %8.0f /s   (%ld of %d)\n", "pushed messages delivered to a window",
         double(g_pushed) / Seconds(start, end), g_pushed, pushes);
  connection.Close();
  DestroyWindow(window);
  UnregisterSocketWindowClass();
  WSACleanup();
  return 0;
}
