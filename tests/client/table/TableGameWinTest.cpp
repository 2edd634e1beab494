// The card table against the test game server under Wine: a test frame holds the
// table's view and dispatches the application's real game connection to it (the
// notice thread reposts every pushed message to the frame, as in the client). The
// user's plays are clicks on cards and buttons; the server's control channel says
// what arrived, to the byte. Pictures of a table in the middle of a game and of the
// score sheet are kept beside the test program (table_game_mid.png,
// table_game_sheet.png).
//
// These windows take the screen and the activation (modal boxes open on them), so
// the program runs alone.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxext.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/AppMessages.h"
#include "client/DialogIds.h"
#include "client/GameApp.h"
#include "net/NetMessageRelay.h"
#include "client/table/TableView.h"
#include "net/MsgConnection.h"
#include "net/NetMessage.h"
#include "net/TextUtil.h"
#include "tests/client/table/TableWinTestSupport.h"
#include "tests/support/AfxSocketEnvironment.h"
#include "tests/support/PeerControl.h"
#include "tests/support/WindowPump.h"

namespace {

class CTableGameTestApp : public CGameApp {
public:
  CString GetLobbyFolder() const override { return tabletest::CardsFolder("real"); }
};

}  // namespace

CTableGameTestApp theApp;

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new AfxSocketEnvironment);

std::string Int(int32_t v) { return PeerHex(&v, 4); }

// The table's people: me in chair 0 (user 1001), bots in 1 to 3, a watcher of chair 0.
const char kRoster[] =
    u8R"({"game_id":1,"table":1,"room":{"id":1,"name":"测试房间","table_name":"一号桌"},
  "players":[{"chair":0,"user_id":1001,"name":"张三","nickname":"东家","silver":10000,"score":0},
   {"chair":1,"user_id":1002,"name":"李四","nickname":"南家","silver":10000,"score":0,"bot":true},
   {"chair":2,"user_id":1003,"name":"王五","nickname":"西家","silver":10000,"score":0,"bot":true},
   {"chair":3,"user_id":1004,"name":"赵六","nickname":"北家","silver":10000,"score":0,"bot":true}],
  "watchers":[{"user_id":2001,"name":"观众","chair":0}]})";
const char* const kNames[] = {"张三", "李四", "王五", "赵六"};

std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

// What a modal box showed, and what the test does with it.
struct BoxSeen {
  std::string text;
  std::string className;
};
typedef std::function<bool(HWND box, const std::string& text)> BoxPolicy;

// Stands in for the chat pane: what the table writes into the history.
class CRecordingChat : public ITableChat {
public:
  std::vector<std::string> lines;
  std::vector<int32_t> started;
  void AppendChat(const char* markup) override { lines.push_back(markup); }
  void ShowPlayerStarted(const EnterGameRequest& request) override { started.push_back(request.Chair); }
};

// The frame: the table's view in its left three quarters, the dispatcher of the
// connection's messages, and a watch over the modal boxes that open on it.
class CTestFrame : public CWnd {
public:
  CTableView* view = nullptr;
  bool closed = false;           // WM_CLOSE came
  bool destroyed = false;
  std::vector<int32_t> notes;    // the notification ids dispatched
  std::vector<BoxSeen> boxes;
  BoxPolicy policy;              // true: press OK now
  int connectionNotices = 0;
  CRecordingChat chat;

  BOOL Make() {
    theApp.SmallScreen = FALSE;
    if (!CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), "dorq table", WS_POPUP, 0, 0,
                  1280, 1024, NULL, NULL))
      return FALSE;
    ShowWindow(SW_SHOW);
    theApp.m_pMainWnd = this;
    SetNetMessageTarget(GetSafeHwnd());
    view = static_cast<CTableView*>(RUNTIME_CLASS(CTableView)->CreateObject());
    CRect rect(0, 60, 960, 1024);
    view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, this, AFX_IDW_PANE_FIRST, NULL);
    view->SendMessage(WM_INITIALUPDATE);
    view->SetChat(&chat);
    SetTimer(kBoxTimer, 100, NULL);
    return TRUE;
  }
  ~CTestFrame() override {
    if (GetSafeHwnd()) DestroyWindow();
    if (theApp.m_pMainWnd == this) theApp.m_pMainWnd = nullptr;
  }

protected:
  static const UINT_PTR kBoxTimer = 77;

  afx_msg LRESULT OnNetMessage(WPARAM wParam, LPARAM lParam) {
    if (!TakeNetMessageRecords(wParam, lParam)) return 0;
    DeliveryHeader* header = reinterpret_cast<DeliveryHeader*>(wParam);
    NetMessage* message = reinterpret_cast<NetMessage*>(lParam);
    const int32_t id = message->header[1];
    NotificationRecord record;
    NotificationReadResult read = ReadNotification(id, message->data, DWORD(message->length), &record);
    DeleteNetMessageRecords(header, message);
    if (read != NOTE_OK) return 0;
    notes.push_back(id);
    Dispatch(id, record);
    return 0;
  }
  void Dispatch(int32_t id, const NotificationRecord& r) {
    if (!view) return;
    switch (id) {
      case GM_CONNECTION_CLOSED:
      case GM_CONNECTION_FAILED:
        // The client ends when its connection does.
        ++connectionNotices;
        DestroyWindow();
        break;
      case GM_PLAYER_QUIT:
        DestroyWindow();
        break;
      case GM_PLAYER_READY:
        view->OnPlayerReady(r.PlayerReady);
        break;
      case GM_CARDS_PLAYED:
        view->OnCardsPlayed(r.CardsPlayed);
        break;
      case GM_PASSED:
        view->OnPlayerPassed(r.Passed);
        break;
      case GM_GAME_OVER:
        view->OnGameOver(r.GameOver);
        break;
      case GM_PARTNER_CARDS:
        view->OnPartnerCards(r.HandShown);
        break;
      case GM_GAME_DRAWN:
        view->OnGameDrawn(r.HandShown);
        break;
      case GM_GAME_START:
        view->OnGameStart(r.GameStart);
        break;
      default:
        break;
    }
  }
  afx_msg void OnClose() {
    closed = true;
    DestroyWindow();
  }
  afx_msg void OnDestroy() {
    destroyed = true;
    view = nullptr;
    ClearNetMessageTarget(GetSafeHwnd());
    if (theApp.m_pMainWnd == this) theApp.m_pMainWnd = nullptr;
    CWnd::OnDestroy();
  }
  afx_msg void OnTimer(UINT_PTR id) {
    if (id != kBoxTimer) return;
    // A box of this thread (the score sheet, a timed box) that is up now.
    struct Found {
      HWND box = NULL;
    } found;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&found));
    if (!found.box) return;
    std::string text = BoxText(found.box);
    if (boxes.empty() || boxes.back().text != text || m_lastBox != found.box) {
      boxes.push_back({text, "#32770"});
      m_lastBox = found.box;
    }
    if (policy && !policy(found.box, text)) return;
    if (::IsWindow(found.box)) ::PostMessageA(found.box, WM_COMMAND, IDOK, 0);
  }
  static BOOL CALLBACK FindBox(HWND w, LPARAM p) {
    char cls[64] = {0};
    ::GetClassNameA(w, cls, sizeof cls);
    if (strcmp(cls, "#32770") == 0 && ::IsWindowVisible(w)) {
      *reinterpret_cast<HWND*>(p) = w;
      return FALSE;
    }
    return TRUE;
  }
  static std::string BoxText(HWND box) {
    std::string all;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      char cls[32] = {0};
      ::GetClassNameA(child, cls, sizeof cls);
      if (_stricmp(cls, "Static") != 0) continue;
      char text[1024] = {0};
      ::GetWindowTextA(child, text, sizeof text);
      all += text;
    }
    return all;
  }
  DECLARE_MESSAGE_MAP()

private:
  HWND m_lastBox = NULL;
};

BEGIN_MESSAGE_MAP(CTestFrame, CWnd)
  ON_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()

// The screen as it is now, as a PNG beside the test program.
void SaveScreen(const char* name) {
  const int w = 1280, h = 1024;
  HDC screen = ::GetDC(NULL);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi;
  memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  HGDIOBJ old = ::SelectObject(mem, dib);
  ::BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  ::GdiFlush();
  std::string path = std::string((LPCTSTR)tabletest::ExeFolder()) + name;
  tabletest::SavePng(path.c_str(), static_cast<const DWORD*>(bits), w, h);
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  ::ReleaseDC(NULL, screen);
}

class TableGameWinTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(theApp.StartCommThread()); }
  static void TearDownTestSuite() {
    theApp.Connection.Disconnect();
    theApp.StopCommThread();
  }

  void SetUp() override {
    ASSERT_TRUE(m_info.Load()) << m_info.Error();
    ASSERT_TRUE(m_ctl.Open(m_info)) << m_ctl.LastError();
    std::vector<unsigned char> key = m_info.GetHex("key");
    ASSERT_EQ(16u, key.size());
    ASSERT_TRUE(theApp.Connection.SetServerKey(key.data()));
    theApp.Connection.Disconnect();
    theApp.RelaunchPending = 0;
    theApp.SortFlag = 0;
    theApp.Silence = 1;
    memset(theApp.Players, 0, sizeof theApp.Players);
    memset(theApp.LookOns, 0, sizeof theApp.LookOns);
    memset(&theApp.Room, 0, sizeof theApp.Room);
    for (int c = 0; c < kSeatCount; ++c) {
      theApp.Players[c].UserId = 1001 + c;
      theApp.Players[c].Chair = c;
      strcpy(theApp.Players[c].UserName, kNames[c]);
    }
    theApp.LookOns[0].UserId = 2001;
    theApp.LookOns[0].Chair = 0;
    theApp.LookOns[0].LookOn = 1;
    strcpy(theApp.LookOns[0].UserName, "观众");
    ResetLaunchParams(&theApp.Launch);
    theApp.Launch.GameId = 1;
    theApp.Launch.RoomId = 1;
    theApp.Launch.UserId = 1001;
    theApp.Launch.TableNo = 1;
    theApp.Launch.ChairNo = 0;
    CopyGbkText(theApp.Launch.WindowTitle, sizeof theApp.Launch.WindowTitle, "双扣", 127);
  }
  void TearDown() override {
    m_frame.reset();
    theApp.Connection.Disconnect();
    PumpUntil([] { return true; }, 0);
  }

  // A private game server with the table's roster; extra members go into new_game.
  int NewGame(const std::string& config, const std::string& extra = "") {
    std::string fields = "{\"roster\":" + OneLine(kRoster) + ",\"config\":" + config + extra + "}";
    m_port = m_ctl.NewGame(fields);
    return m_port;
  }
  // Connects and enters as the launch line says; the frame and the table follow.
  void Enter(bool expectEntered = true) {
    int proxyFailed = 0;
    ASSERT_TRUE(theApp.Connection.ConnectServer("127.0.0.1", m_port, &proxyFailed));
    BOOL entered = theApp.EnterGame();
    ASSERT_EQ(expectEntered, entered != FALSE);
    if (!entered) return;
    m_frame.reset(new CTestFrame);
    ASSERT_TRUE(m_frame->Make());
    m_frame->view->OnGameEntered();
    Pump();
  }
  void Pump() { PumpUntil([] { return true; }, 0); }
  bool PumpFor(DWORD ms, const std::function<bool()>& done) { return PumpUntil(done, ms); }

  CTableView* View() { return m_frame ? m_frame->view : nullptr; }
  CTableModel& Model() { return View()->Model(); }
  CWnd* Control(unsigned id) { return View()->GetDlgItem(id); }
  bool Visible(unsigned id) { return View() && Control(id)->IsWindowVisible() != FALSE; }
  void Press(unsigned id) { Control(id)->SendMessage(BM_CLICK); }
  void ClickCard(int slot) {
    CRect r = Model().GetHandCardRect(kSeatMine, slot);
    CPoint p(r.left + 4, r.top + 40);
    View()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    View()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  bool MyTurn() {
    return View() && Model().Turn.SeatToPlay == kSeatMine && Visible(IDC_TABLE_PLAY) && !View()->Game().IsPlaySending();
  }

  CPeerJson Game() {
    CPeerJson g;
    m_ctl.Ok("{\"cmd\":\"game\"}", &g);
    return g;
  }
  // Bodies of what the server received with an id, from every connection.
  std::vector<std::string> Received(int32_t id) {
    CPeerJson got;
    std::vector<std::string> bodies;
    if (!m_ctl.Ok("{\"cmd\":\"received\",\"conn\":\"all\"}", &got)) return bodies;
    const CPeerJson& list = got["messages"];
    for (size_t i = 0; i < list.Size(); ++i)
      if (list[i]["id"].AsInt() == id) bodies.push_back(list[i]["body"].AsString());
    return bodies;
  }
  bool GameWait(const std::string& what, int timeoutMs = 20000, CPeerJson* out = nullptr) {
    CPeerJson got;
    bool ok = m_ctl.Ok("{\"cmd\":\"game_wait\"," + what + ",\"timeout_ms\":" + std::to_string(timeoutMs) + "}", &got);
    if (out) *out = got;
    return ok && got["done"].AsBool();
  }

  // My turn: the lowest single when I lead; a single that beats the last single;
  // else a pass. Returns the expected 100102 body (empty for a pass).
  std::string PlayMyTurn() {
    CTableModel& m = Model();
    const CardSlot* hand = m.HandSlots(kSeatMine);
    int chosen = -1;
    // The hand is sorted high to low: the lowest is the rightmost.
    for (int i = kHandSlots - 1; i >= 0; --i) {
      if (!hand[i].Present) continue;
      if (m.Turn.MustLead) {
        chosen = i;
        break;
      }
      if (m.Turn.LastPlayType != CT_SINGLE) break;
      CardId one[kHandSlots];
      for (int k = 0; k < kHandSlots; ++k) one[k] = -1;
      one[0] = hand[i].Id;
      if (CompareCardSets(CT_SINGLE, one, CT_SINGLE, m.Turn.LastPlay) > 0) {
        chosen = i;
        break;
      }
    }
    if (chosen < 0) {
      Press(IDC_TABLE_PASS);
      return std::string();
    }
    std::string expected = Int(1001) + Int(1) + Int(1) + Int(0);
    for (int i = 0; i < kHandSlots; ++i) expected += Int(i == chosen ? hand[i].Id : -1);
    expected += Int(CT_SINGLE) + Int(m.Turn.MustLead) + Int(0) + Int(0);
    ClickCard(chosen);
    EXPECT_TRUE(Control(IDC_TABLE_PLAY)->IsWindowEnabled());
    if (!m_shot.empty()) {
      // The table as the player sees it with his card raised, before it goes.
      View()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      SaveScreen(m_shot.c_str());
      m_shot.clear();
    }
    Press(IDC_TABLE_PLAY);
    return expected;
  }

  CPeerInfo m_info;
  CPeerControl m_ctl;
  int m_port = 0;
  std::unique_ptr<CTestFrame> m_frame;
  std::string m_shot;  // a picture to save at the next play, before Play is pressed
};

// ---- a whole game ----

TEST_F(TableGameWinTest, AWholeGameIsPlayedToTheScoreSheetAndTheNextStartsOnStart) {
  // Bots get ready as soon as a game is over, so while the sheet is open.
  ASSERT_GT(NewGame(R"({"seed":3,"think_ms":0,"ready_ms":0,"turn_seconds":30,"auto_limit":3})",
                    R"(,"deal":{"dealer":1})"),
            0)
      << m_ctl.LastError();
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_TRUE(Visible(IDC_TABLE_START));
  EXPECT_TRUE(Model().PileSlots()[0].Present) << "an idle table shows the full pile";
  Press(IDC_TABLE_START);
  ASSERT_TRUE(PumpFor(20000, [&] { return !Received(GM_DEAL_FINISHED).empty(); })) << "102002 after the deal";
  ASSERT_TRUE(PumpFor(20000, [&] { return View()->IsClockRunning(); }));
  EXPECT_EQ(27, Model().CountHandCards(kSeatMine));
  EXPECT_EQ(1u, Received(GM_DEAL_FINISHED).size());
  // The chat heard my start and the round's header.
  EXPECT_EQ(std::vector<int32_t>{0}, m_frame->chat.started);
  ASSERT_EQ(1u, m_frame->chat.lines.size());
  EXPECT_EQ("【第1局】基础分<c=255>1分<>\r\n", m_frame->chat.lines[0]);

  std::string sheet;
  bool readyBehindTheSheet = false;
  m_frame->policy = [&](HWND, const std::string& text) {
    if (sheet.empty()) {
      sheet = text;
      SaveScreen("table_game_sheet.png");
    }
    // The bots' readiness comes while the sheet is open.
    if (!readyBehindTheSheet) readyBehindTheSheet = GameWait("\"ready\":[1,2,3]", 100);
    return readyBehindTheSheet;
  };
  std::vector<std::string> expected;
  int turns = 0;
  bool savedMid = false;
  const DWORD start = GetTickCount();
  while (sheet.empty() && GetTickCount() - start < 120000) {
    PumpFor(200, [&] { return MyTurn() || !sheet.empty(); });
    if (!MyTurn() || !sheet.empty()) continue;
    // Some way into the game: my hand has lost a few cards.
    if (++turns >= 4 && !savedMid && Model().CountHandCards(kSeatMine) <= 24) {
      m_shot = "table_game_mid.png";
      savedMid = true;
    }
    std::string body = PlayMyTurn();
    if (!body.empty()) expected.push_back(body);
  }
  ASSERT_FALSE(sheet.empty()) << "no game over within the time";
  ASSERT_TRUE(PumpFor(20000, [&] { return Visible(IDC_TABLE_START); }));
  // Every play went out once, to the byte.
  EXPECT_EQ(expected, Received(GM_PLAY_CARDS));
  CPeerJson game = Game();
  EXPECT_EQ(1, game["games"].AsInt()) << game.Dump();
  EXPECT_EQ(0u, game["errors"].Size()) << game["errors"].Dump();
  // The sheet: the bomb line or an empty one, the kind, then me, partner, next, previous.
  const CPeerJson& result = game["result"];
  EXPECT_NE(std::string::npos, sheet.find("张三：")) << sheet;
  size_t me = sheet.find("张三："), partner = sheet.find("王五："), next = sheet.find("李四："),
         previous = sheet.find("赵六：");
  EXPECT_TRUE(me < partner && partner < next && next < previous) << sheet;
  EXPECT_TRUE(sheet.find("双扣") != std::string::npos || sheet.find("单扣") != std::string::npos ||
              sheet.find("自扣") != std::string::npos)
      << sheet << result.Dump();
  // The reset: the bots' plates stay ready, mine is white, the pile is full again.
  EXPECT_TRUE(readyBehindTheSheet);
  EXPECT_EQ(0, Model().GetPlate(kSeatMine)->Ready);
  for (int seat : {kSeatLeft, kSeatTop, kSeatRight}) EXPECT_EQ(1, Model().GetPlate(seat)->Ready) << seat;
  EXPECT_FALSE(Visible(IDC_TABLE_PLAY));
  EXPECT_EQ(0, Model().CountHandCards(kSeatLeft));
  EXPECT_TRUE(Model().PileSlots()[107].Present);
  // The next game starts on Start.
  Press(IDC_TABLE_START);
  EXPECT_TRUE(PumpFor(20000, [&] { return View()->IsClockRunning(); }));
  EXPECT_EQ(2, Game()["started"].AsInt());
  EXPECT_EQ(27, Model().CountHandCards(kSeatMine));
}

// ---- time-outs ----

TEST_F(TableGameWinTest, TheNextPlayerThinkingPastHisTurnIsReportedFiveSecondsLater) {
  // Chair 1 follows me and thinks until the test moves him; he leads the first round.
  ASSERT_GT(NewGame(R"({"seed":5,"think_ms":[0,null,0,0],"ready_ms":0,"turn_seconds":2,"auto_limit":0})",
                    R"(,"deal":{"dealer":3,"first":1})"),
            0)
      << m_ctl.LastError();
  ASSERT_NO_FATAL_FAILURE(Enter());
  Press(IDC_TABLE_START);
  ASSERT_TRUE(PumpFor(20000, [&] { return View()->IsClockRunning(); }));
  ASSERT_EQ(kSeatLeft, Model().Turn.SeatToPlay);
  ASSERT_TRUE(PumpFor(10000, [&] { return Model().Turn.Countdown == 0; }));
  const DWORD zero = GetTickCount();
  ASSERT_TRUE(PumpFor(15000, [&] { return !Received(GM_PLAY_TIMED_OUT).empty(); }));
  const DWORD after = GetTickCount() - zero;
  // Seen from here both moments come a little late; the report is never early.
  EXPECT_GE(after, 4000u) << "the report waits five seconds";
  // The report names the chair after mine; the ids are 0, the type 0, must lead 1.
  std::string zeros;
  for (int i = 0; i < kHandSlots; ++i) zeros += Int(0);
  EXPECT_EQ(Int(1001) + Int(1) + Int(1) + Int(1) + zeros + Int(0) + Int(1) + Int(0) + Int(0),
            Received(GM_PLAY_TIMED_OUT)[0]);
  // The server played for him: the turn moves on.
  ASSERT_TRUE(PumpFor(10000, [&] { return Model().Turn.SeatToPlay != kSeatLeft; }));
  EXPECT_EQ(26, Model().CountHandCards(kSeatLeft));

  // His next turn: he plays a second after his clock reached 0, and nothing is sent.
  ASSERT_TRUE(PumpFor(30000, [&] { return Model().Turn.SeatToPlay == kSeatLeft && Model().Turn.Countdown == 0; }));
  PumpFor(1000, [] { return false; });
  ASSERT_TRUE(m_ctl.Ok("{\"cmd\":\"game_act\",\"chair\":1}")) << m_ctl.LastError();
  PumpFor(6000, [] { return false; });
  EXPECT_EQ(1u, Received(GM_PLAY_TIMED_OUT).size() + Received(GM_PASS_TIMED_OUT).size());
}

TEST_F(TableGameWinTest, TheServersPlayForMyChairMovesMyHandAndCount) {
  ASSERT_GT(NewGame(R"({"seed":7,"think_ms":0,"ready_ms":0,"turn_seconds":30,"auto_limit":0})",
                    R"(,"deal":{"dealer":1,"first":3})"),
            0);
  ASSERT_NO_FATAL_FAILURE(Enter());
  Press(IDC_TABLE_START);
  ASSERT_TRUE(PumpFor(20000, [&] { return MyTurn(); }));
  // The server plays my lowest card for me, as after a time-out.
  const CardSlot* hand = Model().HandSlots(kSeatMine);
  int lowest = -1;
  for (int i = kHandSlots - 1; i >= 0 && lowest < 0; --i)
    if (hand[i].Present) lowest = i;
  ASSERT_GE(lowest, 0);
  CardId id = hand[lowest].Id;
  const int before = Model().CountHandCards(kSeatMine);
  std::string ints = "0,";
  ints += std::to_string(id);
  for (int i = 1; i < kHandSlots; ++i) ints += ",-1";
  ints += ",1,1,1,0,0,0," + std::to_string(before - 1);
  ASSERT_TRUE(m_ctl.Ok("{\"cmd\":\"game_push\",\"id\":101002,\"ints\":[" + ints + "]}")) << m_ctl.LastError();
  ASSERT_TRUE(PumpFor(10000, [&] { return Model().CountHandCards(kSeatMine) == before - 1; }));
  EXPECT_EQ(1, Model().CountPlayedCards(kSeatMine));
  EXPECT_EQ(id, Model().Turn.LastPlay[0]);
  EXPECT_EQ(kSeatLeft, Model().Turn.SeatToPlay);
  EXPECT_FALSE(Visible(IDC_TABLE_PLAY));
  for (int i = 0; i < kHandSlots; ++i)
    if (hand[i].Present) EXPECT_NE(id, hand[i].Id);
  EXPECT_NE(std::string::npos, std::string(Model().BuildPlateText(kSeatMine)).find("(" + std::to_string(before - 1) + ")"));
  // The same again changes nothing more.
  ASSERT_TRUE(m_ctl.Ok("{\"cmd\":\"game_push\",\"id\":101002,\"ints\":[" + ints + "]}"));
  PumpFor(1500, [] { return false; });
  EXPECT_EQ(before - 1, Model().CountHandCards(kSeatMine));
}

// ---- re-synchronising ----

TEST_F(TableGameWinTest, ARefusedPlayResynchronisesWithHalfTheTurn) {
  ASSERT_GT(NewGame(R"({"seed":9,"think_ms":0,"ready_ms":0,"turn_seconds":30,"auto_limit":0})",
                    R"(,"deal":{"dealer":1,"first":0},"script":{"replies":{"100102":[{"code":20},{"action":"game"}]}})"),
            0)
      << m_ctl.LastError();
  ASSERT_NO_FATAL_FAILURE(Enter());
  Press(IDC_TABLE_START);
  ASSERT_TRUE(PumpFor(20000, [&] { return MyTurn(); }));
  const int before = Model().CountHandCards(kSeatMine);
  PlayMyTurn();
  EXPECT_EQ(1u, Received(GM_GET_TABLE).size());
  EXPECT_GE(Model().Turn.Countdown, 13);
  EXPECT_LE(Model().Turn.Countdown, 15);
  EXPECT_EQ(before, Model().CountHandCards(kSeatMine));
  EXPECT_TRUE(View()->IsClockRunning());
  ASSERT_TRUE(MyTurn());
  // The next try is judged by the table.
  PlayMyTurn();
  EXPECT_TRUE(PumpFor(10000, [&] { return Model().CountHandCards(kSeatMine) == before - 1; }));
  EXPECT_FALSE(m_frame->closed);
}

TEST_F(TableGameWinTest, AFailedResyncClosesAndAsksForASeatedRelaunchedCopy) {
  // A refusal, and accepted replies that bring no whole snapshot: none of them
  // rebuilds the table from the snapshot it already had.
  const struct {
    const char* what;
    const char* reply;
  } resyncs[] = {
      {"refused", R"({"code":20})"},
      {"accepted without a body", R"({"code":10})"},
      {"accepted with a snapshot one byte short", nullptr},
  };
  for (const auto& r : resyncs) {
    SCOPED_TRACE(r.what);
    std::string reply = r.reply != nullptr ? r.reply : "{\"code\":10,\"body\":\"" + std::string(407 * 2, '0') + "\"}";
    ASSERT_GT(NewGame(R"({"seed":9,"think_ms":0,"ready_ms":0,"turn_seconds":30,"auto_limit":0})",
                      R"(,"deal":{"dealer":1,"first":0},"script":{"replies":{"100102":{"code":20},"100151":)" + reply +
                          "}}"),
              0);
    theApp.RelaunchPending = 0;
    ASSERT_NO_FATAL_FAILURE(Enter());
    Press(IDC_TABLE_START);
    ASSERT_TRUE(PumpFor(20000, [&] { return MyTurn(); }));
    PlayMyTurn();
    ASSERT_TRUE(PumpFor(10000, [&] { return m_frame->destroyed; }));
    EXPECT_TRUE(m_frame->closed);
    EXPECT_EQ(1u, Received(GM_GET_TABLE).size());
    EXPECT_EQ(1, theApp.RelaunchPending);
    EXPECT_FALSE(theApp.Connection.IsConnected());
    // The new copy's line: the same, seated, relaunched.
    CString line = FormatRelaunchLine(theApp.Launch);
    EXPECT_NE(std::string::npos, std::string((LPCTSTR)line).find("|1001|1|0|0|1|双扣|")) << (LPCTSTR)line;
    // The server takes such a copy's enter back into the running game.
    int proxyFailed = 0;
    ASSERT_TRUE(theApp.Connection.ConnectServer("127.0.0.1", m_port, &proxyFailed));
    EXPECT_TRUE(theApp.EnterGame());
    EXPECT_EQ(1, theApp.EnteredRunningGame);
    m_frame.reset();
    theApp.Connection.Disconnect();
    Pump();
  }
}

// ---- a clean exit under a modal box ----

TEST_F(TableGameWinTest, TheConnectionClosingUnderTheScoreSheetEndsCleanly) {
  ASSERT_GT(NewGame(R"({"seed":11,"think_ms":0,"ready_ms":null,"turn_seconds":30,"auto_limit":0})",
                    R"(,"deal":{"dealer":1,"first":2})"),
            0);
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_TRUE(m_ctl.Ok("{\"cmd\":\"game_ready\",\"chairs\":[1,2,3]}")) << m_ctl.LastError();
  Press(IDC_TABLE_START);
  ASSERT_TRUE(PumpFor(20000, [&] { return View() && View()->IsClockRunning(); }));
  bool closedUnderTheBox = false;
  m_frame->policy = [&](HWND, const std::string& text) {
    if (!closedUnderTheBox && text.find("分") != std::string::npos) {
      closedUnderTheBox = true;
      m_ctl.Ok("{\"cmd\":\"close\"}");
    }
    return false;  // the box stays until the close takes it down
  };
  std::string ints = "3,1";
  for (int i = 0; i < 54; ++i) ints += ",-1";
  ints += ",0,2,0,0,0,0,5,-5,5,-5";
  ASSERT_TRUE(m_ctl.Ok("{\"cmd\":\"game_push\",\"id\":101004,\"ints\":[" + ints + "]}")) << m_ctl.LastError();
  ASSERT_TRUE(PumpFor(20000, [&] { return m_frame->destroyed; }));
  EXPECT_TRUE(closedUnderTheBox);
  EXPECT_EQ(1, m_frame->connectionNotices);
  PumpFor(500, [] { return false; });
}

TEST_F(TableGameWinTest, APlayerQuittingUnderTheAutomaticPlayWarningEndsCleanly) {
  // My turn runs out at once; the first automatic play of a limit of 2 warns.
  ASSERT_GT(NewGame(R"({"seed":13,"think_ms":0,"ready_ms":0,"turn_seconds":1,"auto_limit":2})",
                    R"(,"deal":{"dealer":1,"first":0})"),
            0);
  ASSERT_NO_FATAL_FAILURE(Enter());
  bool quitUnderTheBox = false;
  HICON warningIcon = NULL;
  m_frame->policy = [&](HWND box, const std::string& text) {
    if (!quitUnderTheBox && text.find("自动出牌") != std::string::npos) {
      quitUnderTheBox = true;
      warningIcon = (HICON)::SendDlgItemMessageA(box, IDC_TIMED_ICON, STM_GETICON, 0, 0);
      m_ctl.Ok("{\"cmd\":\"game_push\",\"id\":101022,\"chair\":1,\"forced\":0,\"silver\":0,\"score\":0}");
    }
    return false;
  };
  Press(IDC_TABLE_START);
  ASSERT_TRUE(PumpFor(30000, [&] { return m_frame->destroyed; }));
  EXPECT_TRUE(quitUnderTheBox);
  EXPECT_EQ(::LoadIconA(NULL, IDI_EXCLAMATION), warningIcon) << "the warning keeps its exclamation icon";
  EXPECT_FALSE(m_frame->closed) << "the quit, not a close of the table's own";
  PumpFor(500, [] { return false; });
}

// ---- the watcher ----

TEST_F(TableGameWinTest, AWatcherIsRefusedBeforeTheFirstGameThenWatchesOneToItsSheet) {
  ASSERT_GT(NewGame(R"({"seed":17,"think_ms":40,"ready_ms":null,"turn_seconds":30,"auto_limit":3,"clients":[]})"),
            0)
      << m_ctl.LastError();
  theApp.Launch.UserId = 2001;
  theApp.Launch.LookOn = 1;
  ASSERT_NO_FATAL_FAILURE(Enter(false));
  // The game starts; the watcher enters it.
  ASSERT_TRUE(m_ctl.Ok("{\"cmd\":\"game_ready\",\"chairs\":[0,1,2,3]}")) << m_ctl.LastError();
  ASSERT_TRUE(GameWait("\"phase\":\"playing\""));
  ASSERT_TRUE(theApp.EnterGame());
  m_frame.reset(new CTestFrame);
  ASSERT_TRUE(m_frame->Make());
  std::string sheet;
  m_frame->policy = [&](HWND, const std::string& text) {
    sheet = text;
    return true;
  };
  m_frame->view->OnGameEntered();
  EXPECT_TRUE(View()->IsClockRunning());
  EXPECT_FALSE(Model().IsHandFaceUp(kSeatMine));
  EXPECT_GT(Model().CountHandCards(kSeatMine), 0);
  for (int seat = 0; seat < kSeatCount; ++seat) EXPECT_FALSE(Model().IsHandFaceUp(seat)) << seat;
  EXPECT_TRUE(Visible(IDC_TABLE_ASK_TO_SEE));
  EXPECT_FALSE(Visible(IDC_TABLE_START));
  EXPECT_FALSE(Visible(IDC_TABLE_PLAY));
  EXPECT_EQ(theApp.Snapshot.CardsLeft[0], Model().CountHandCards(kSeatMine));
  // The game goes on to its end: the watcher gets the sheet.
  ASSERT_TRUE(PumpFor(90000, [&] { return !sheet.empty(); })) << "no sheet";
  EXPECT_NE(std::string::npos, sheet.find("张三："));
  ASSERT_TRUE(PumpFor(10000, [&] { return !View()->IsClockRunning(); }));
  EXPECT_FALSE(Visible(IDC_TABLE_START)) << "a watcher never sees Start";
  // Nothing a player sends came from the watcher.
  for (int32_t id : {GM_START, GM_PLAY_CARDS, GM_PASS, GM_DEAL_FINISHED, GM_PASS_TIMED_OUT, GM_PLAY_TIMED_OUT})
    EXPECT_TRUE(Received(id).empty()) << id;
  EXPECT_EQ(2u, Received(GM_ENTER_GAME).size());
}

}  // namespace
