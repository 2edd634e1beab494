// push_bench: a server's pass notice (101003) pushed during a game, to the end of
// the card table's repaint, in one process under Wine: the game server's push, the
// connection's network thread, the notice thread's relay to the frame, the frame's
// dispatcher and the table's handling and repaint. Beside it the floor: the same
// push until it reaches the frame, freed unread. Not a test: run it with
// tools/bench/client_bench.sh and read what it prints.
#include <afxwin.h>
#include <afxext.h>
#include <afxsock.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "client/ServerDispatch.h"
#include "client/table/TableView.h"
#include "net/MsgConnection.h"
#include "net/NetMessage.h"
#include "net/NetMessageRelay.h"
#include "net/SocketHelpers.h"
#include "tests/support/PeerControl.h"
#include "tests/support/WindowPump.h"
#include "tools/bench/BenchApp.h"

CBenchApp theApp;

namespace {

const int kPushes = 200;

const char kRoster[] = u8R"({"game_id":1,"table":1,"room":{"id":1,"name":"测试房间","table_name":"一号桌"},
  "players":[{"chair":0,"user_id":1001,"name":"东家","silver":10000},
   {"chair":1,"user_id":1002,"name":"南家","bot":true},{"chair":2,"user_id":1003,"name":"西家","bot":true},
   {"chair":3,"user_id":1004,"name":"北家","bot":true}]})";

std::string OneLineJson(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

// The frame: the table's view, and the dispatcher of the application's connection
// (the notice thread reposts every pushed message here, as to the client's frame).
class CPushFrame : public CWnd, private IServerMessageTarget {
public:
  CTableView* view = nullptr;
  bool dispatch = true;  // false: the floor, every message freed unread
  int arrived = 0;       // messages that reached the frame
  int passes = 0;        // 101003 handled by the table

  BOOL Make() {
    if (!CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), "push_bench", WS_POPUP, 0, 0, 1280,
                  1024, NULL, NULL))
      return FALSE;
    ShowWindow(SW_SHOW);
    theApp.m_pMainWnd = this;
    SetNetMessageTarget(GetSafeHwnd());
    view = static_cast<CTableView*>(RUNTIME_CLASS(CTableView)->CreateObject());
    view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 60, 960, 1024), this, AFX_IDW_PANE_FIRST, NULL);
    view->SendMessage(WM_INITIALUPDATE);
    return TRUE;
  }
  ~CPushFrame() override {
    if (GetSafeHwnd()) DestroyWindow();
  }

protected:
  afx_msg LRESULT OnNetMessage(WPARAM wParam, LPARAM lParam) {
    ++arrived;
    DeliveryHeader* header = reinterpret_cast<DeliveryHeader*>(wParam);
    NetMessage* message = reinterpret_cast<NetMessage*>(lParam);
    if (dispatch) {
      DispatchServerMessage(theApp.Connection.GetSerial(), header, message, *this);
    } else {
      FreeNetMessageData(message);
      delete message;
      delete header;
    }
    return 0;
  }
  afx_msg void OnDestroy() {
    ClearNetMessageTarget(GetSafeHwnd());
    if (theApp.m_pMainWnd == this) theApp.m_pMainWnd = nullptr;
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()

private:
  BOOL HasChatPane() const override { return FALSE; }
  void OnConnectionLost() override {}
  void ForwardToLobby(const LobbyNoteMsg&) override {}
  void OnSilverShort(const ChairMsg&) override {}
  void OnScoreShort(const ChairMsg&) override {}
  void OnScoreOver(const ChairMsg&) override {}
  void OnPlayerQuit(const PlayerQuitMsg&) override {}
  void OnLookOnLeft(const LookOnLeftMsg&) override {}
  void PlayersLookRequest(const AskLookMsg&) override {}
  void PlayersGameResult(const GameOverMsg&) override {}
  void PlayersClearAllowed() override {}
  void ChatPlayerStarted(const EnterGameRequest&) override {}
  void ChatLookPermission(const LookAnswerMsg&) override {}
  void TablePlayerReady(const EnterGameRequest& m) override { view->OnPlayerReady(m); }
  void TableCardsPlayed(const CardsPlayedMsg& m) override { view->OnCardsPlayed(m); }
  void TablePlayerPassed(const PassedMsg& m) override {
    view->OnPlayerPassed(m);
    ++passes;
  }
  void TableGameOver(const GameOverMsg& m) override { view->OnGameOver(m); }
  void TablePartnerCards(const HandShownMsg& m) override { view->OnPartnerCards(m); }
  void TableGameDrawn(const HandShownMsg& m) override { view->OnGameDrawn(m); }
  void TableGameStart(const GameStartMsg& m) override { view->OnGameStart(m); }
  void TableLookAnswer(const LookAnswerMsg&) override {}
  void TableExchangeActivity(const ExchangeActivityMsg&) override {}
  void TableTicketsWon(const TicketsWonMsg&) override {}
};

BEGIN_MESSAGE_MAP(CPushFrame, CWnd)
  ON_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

bool Pump(const std::function<bool()>& done, DWORD ms) { return PumpUntil(done, ms); }

// Microseconds per push, median of kPushes: from the push command to the frame
// having taken the message and (when it dispatches) the table having nothing left
// to paint.
double TimePushes(CPeerControl& ctl, CPushFrame& frame, int* chair) {
  std::vector<double> took;
  for (int i = 0; i < kPushes; ++i) {
    int c = *chair, next = (c + 1) % 4;
    *chair = next;
    std::string cmd = "{\"cmd\":\"game_push\",\"id\":101003,\"ints\":[" + std::to_string(c) + "," +
                      std::to_string(next) + ",0]}";
    int before = frame.arrived;
    double t0 = bench::Now();
    CPeerJson answer = ctl.Command(cmd);
    if (!answer["ok"].AsBool()) return -1;
    bool done = Pump(
        [&] {
          return frame.arrived > before && (!frame.dispatch || !::GetUpdateRect(frame.view->GetSafeHwnd(), NULL, FALSE));
        },
        10000);
    if (!done) return -1;
    took.push_back((bench::Now() - t0) * 1e6);
  }
  std::sort(took.begin(), took.end());
  return took[took.size() / 2];
}

}  // namespace

int main() {
  if (!AfxSocketInit() || !RegisterSocketWindowClass() || !theApp.StartCommThread()) {
    std::printf("push_bench: no sockets or notice thread\n");
    return 2;
  }
  CPeerInfo info;
  CPeerControl ctl;
  if (!info.Load() || !ctl.Open(info)) {
    std::printf("push_bench: no test peers (%s%s)\n", info.Error().c_str(), ctl.LastError().c_str());
    return 2;
  }
  std::vector<unsigned char> key = info.GetHex("key");
  theApp.Connection.SetServerKey(key.data());
  theApp.SmallScreen = FALSE;
  theApp.Silence = 1;
  for (int c = 0; c < kSeatCount; ++c) {
    theApp.Players[c].UserId = 1001 + c;
    theApp.Players[c].Chair = c;
  }
  ResetLaunchParams(&theApp.Launch);
  theApp.Launch.GameId = 1;
  theApp.Launch.RoomId = 1;
  theApp.Launch.UserId = 1001;
  theApp.Launch.TableNo = 1;
  theApp.Launch.ChairNo = 0;
  // The bots stay still (think_ms null) and the clock never runs out: the pushes
  // are the only moves.
  int port = ctl.NewGame("{\"roster\":" + OneLineJson(kRoster) +
                         ",\"config\":{\"seed\":3,\"think_ms\":null,\"ready_ms\":0,\"turn_seconds\":900}}");
  int proxyFailed = 0;
  if (port == 0 || !theApp.Connection.ConnectServer("127.0.0.1", port, &proxyFailed)) {
    std::printf("push_bench: cannot reach a game server (%s)\n", ctl.LastError().c_str());
    return 2;
  }
  if (!theApp.EnterGame()) {
    std::printf("push_bench: the game server refused the enter: %s\n",
                ctl.Command("{\"cmd\":\"game\"}")["errors"].Dump().c_str());
    return 2;
  }
  CPushFrame frame;
  if (!frame.Make()) return 2;
  frame.view->OnGameEntered();
  Pump([] { return true; }, 0);
  frame.view->GetDlgItem(IDC_TABLE_START)->SendMessage(BM_CLICK);
  if (!Pump([&] { return frame.view->IsClockRunning(); }, 60000)) {
    std::printf("push_bench: the game did not start\n");
    return 2;
  }
  int chair = 1;
  frame.dispatch = false;
  double floor = TimePushes(ctl, frame, &chair);
  frame.dispatch = true;
  double full = TimePushes(ctl, frame, &chair);
  std::printf("a pushed pass (101003) in process under Wine, median of %d\n", kPushes);
  std::printf("  %-52s %10.1f us\n", "floor: push until the frame takes it, freed unread", floor);
  std::printf("  %-52s %10.1f us  %6.1f x floor\n", "push to the end of the table's repaint", full,
              floor > 0 ? full / floor : 0.0);
  frame.DestroyWindow();
  theApp.Connection.Disconnect();
  theApp.StopCommThread();
  UnregisterSocketWindowClass();
  return floor > 0 && full > 0 ? 0 : 1;
}
