// The card table's window under Wine on Xvfb, at the table size of an 800 x 600 and
// of a 1280 x 1024 screen: where its buttons go, clicks on my cards and what they do
// to Play, the sort and select buttons, the right button, and pictures of a dealt
// table with its buttons as players see it (kept as PNG files beside the test
// program).
//
// The windows lie off the screen, so that they never cover the windows of the tests
// that run beside these on the same display. DORQ_TABLE_HOLD=seconds puts the dealt
// table on the screen instead, keeps it there that long and saves what the screen
// shows as well.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxext.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "client/AppMessages.h"
#include "client/DialogIds.h"
#include "client/GameApp.h"
#include "client/panes/ExchangeDlg.h"
#include "client/table/TableView.h"
#include "tests/client/FakeSignLobby.h"
#include "tests/client/table/TableWinTestSupport.h"
#include "tests/support/WindowPump.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/HandleTrace.h"

namespace {

// The application of these tests: its lobby's folder holds the platform's card
// library as the table finds it there.
class CTableTestApp : public CGameApp {
public:
  CString GetLobbyFolder() const override { return tabletest::CardsFolder("real"); }
};

}  // namespace

CTableTestApp theApp;

namespace {

// What is pending, once.
void Pump() { PumpUntil([] { return true; }, 0); }

struct Screen {
  const char* name;
  int width, height;
};
const Screen kScreens[] = {{"800x600", 800, 600}, {"1280x1024", 1280, 1024}};

// The control bar's and the caption's share of the screen's height.
const int kAboveTable = 60;

// A host window of a screen's size with the table in its left three quarters, as the
// main frame lays it out.
class TableWindow {
public:
  explicit TableWindow(const Screen& screen, BOOL watcher = FALSE, BOOL onScreen = FALSE) {
    theApp.SmallScreen = IsSmallScreenWidth(screen.width);
    theApp.Launch.ChairNo = 0;
    theApp.Launch.LookOn = watcher;
    theApp.SortFlag = 0;
    const int at = onScreen ? 0 : -20000;
    const DWORD exStyle = onScreen ? WS_EX_TOPMOST : WS_EX_NOACTIVATE;
    m_host.CreateEx(exStyle, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), "table", WS_POPUP, at, at,
                    screen.width, screen.height, NULL, NULL);
    // Shown without taking the activation from whatever window another test uses.
    m_host.ShowWindow(onScreen ? SW_SHOW : SW_SHOWNOACTIVATE);
    view = static_cast<CTableView*>(RUNTIME_CLASS(CTableView)->CreateObject());
    CRect rect(0, kAboveTable, screen.width * 3 / 4, screen.height);
    view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, &m_host, AFX_IDW_PANE_FIRST, NULL);
    view->SendMessage(WM_INITIALUPDATE);
    Pump();
  }
  ~TableWindow() {
    m_host.DestroyWindow();  // the view goes with it
    Pump();
  }
  CTableModel& Model() { return view->Model(); }
  CWnd* Control(unsigned id) { return view->GetDlgItem(id); }
  CRect ControlRect(unsigned id) {
    CRect r;
    Control(id)->GetWindowRect(&r);
    view->ScreenToClient(&r);
    return r;
  }
  bool Visible(unsigned id) { return Control(id)->IsWindowVisible() != FALSE; }
  bool Enabled(unsigned id) { return Control(id)->IsWindowEnabled() != FALSE; }
  // A click of the left or right button at a point of the table.
  void Click(UINT message, CPoint p) {
    view->SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(p.x, p.y));
    view->SendMessage(message + 1, 0, MAKELPARAM(p.x, p.y));
  }
  CPoint OnCard(int slot) {
    CRect r = Model().GetHandCardRect(kSeatMine, slot);
    return CPoint(r.left + 5, r.top + 40);
  }
  void Press(unsigned id) {
    Control(id)->SendMessage(BM_CLICK);
    Pump();
  }
  // Deals a fresh table and shows it as the game does once the deal is over.
  void Deal() {
    tabletest::DealFreshTable(&Model());
    view->ShowPlayButtons(TRUE);
    view->ShowToolButtons(TRUE);
    view->EnablePlayButton();
    view->Invalidate();
    view->UpdateWindow();
    Pump();
  }
  std::vector<CardId> HandIds() {
    std::vector<CardId> v;
    for (int i = 0; i < kHandSlots; ++i)
      if (Model().HandSlots(kSeatMine)[i].Present) v.push_back(Model().HandSlots(kSeatMine)[i].Id);
    return v;
  }
  std::vector<CardId> RaisedIds() {
    std::vector<CardId> v;
    for (int i = 0; i < kHandSlots; ++i) {
      const CardSlot& s = Model().HandSlots(kSeatMine)[i];
      if (s.Present && s.Selected) v.push_back(s.Id);
    }
    return v;
  }
  CTableView* view;

private:
  CWnd m_host;
};

class TableViewTest : public ::testing::TestWithParam<Screen> {};

TEST_P(TableViewTest, ButtonsGoToTheirPlacesAndFollowTheSize) {
  TableWindow w(GetParam());
  const unsigned ids[] = {kIdStart,         kIdPass,          kIdPlay,         kIdAskToSee,
                          kIdSortValueDown, kIdSortValueUp,   kIdSortByCount,  kIdSelectSingles,
                          kIdSelectPairs,   kIdSelectTriples, kIdSelectBombs,  kIdExchange};
  const CTableGeometry& g = w.Model().Geometry();
  EXPECT_EQ(GetParam().width * 3 / 4, g.Width());
  EXPECT_EQ(GetParam().height - kAboveTable, g.Height());
  for (unsigned id : ids) {
    CRect got = w.ControlRect(id), want = g.GetControlRect(id);
    EXPECT_TRUE(got == want) << id << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom
                             << " instead of " << want.left << "," << want.top << "," << want.right << ","
                             << want.bottom;
    EXPECT_FALSE(w.Visible(id)) << id;  // everything starts hidden
  }
  const int t = IsSmallScreenWidth(GetParam().width) ? 24 : 28;
  EXPECT_EQ(t, w.ControlRect(kIdSelectBombs).Width());
  EXPECT_EQ(g.Width(), w.ControlRect(kIdSelectBombs).right);
  EXPECT_EQ(g.Height(), w.ControlRect(kIdSelectBombs).bottom);

  // A new size moves them; the same size again moves nothing.
  w.view->MoveWindow(0, kAboveTable, g.Width() - 100, g.Height() - 50);
  Pump();
  for (unsigned id : ids) EXPECT_TRUE(w.ControlRect(id) == w.Model().Geometry().GetControlRect(id)) << id;
  w.Control(kIdPlay)->MoveWindow(1, 2, 30, 20);
  w.view->MoveWindow(0, kAboveTable, g.Width(), g.Height());
  w.view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(g.Width(), g.Height()));
  EXPECT_TRUE(w.ControlRect(kIdPlay) == CRect(1, 2, 31, 22));
}

TEST_P(TableViewTest, AClickRaisesACardAndPlayFollows) {
  TableWindow w(GetParam());
  w.Deal();
  ASSERT_TRUE(w.Visible(kIdPlay));
  EXPECT_FALSE(w.Enabled(kIdPlay));  // nothing selected
  w.Click(WM_LBUTTONDOWN, w.OnCard(5));
  EXPECT_EQ(1, w.Model().HandSlots(kSeatMine)[5].Selected);
  EXPECT_EQ(0, w.Model().HandSlots(kSeatMine)[5].Y);
  EXPECT_TRUE(w.Enabled(kIdPlay));  // a single, and I lead
  // The hand was painted at once: nothing of it waits for a paint.
  CRect pending;
  EXPECT_FALSE(::GetUpdateRect(w.view->m_hWnd, &pending, FALSE)) << pending.left << "," << pending.top;
  // A second card of another value is no hand.
  int other = 5;
  while (CTableModel::GetCardValue(w.Model().HandSlots(kSeatMine)[other].Id) ==
         CTableModel::GetCardValue(w.Model().HandSlots(kSeatMine)[5].Id))
    ++other;
  w.Click(WM_LBUTTONDOWN, w.OnCard(other));
  EXPECT_FALSE(w.Enabled(kIdPlay));
  w.Click(WM_LBUTTONDOWN, w.OnCard(other));
  EXPECT_TRUE(w.Enabled(kIdPlay));
  // The raised card is hit at its new place, above the others.
  CRect raised = w.Model().GetHandCardRect(kSeatMine, 5);
  w.Click(WM_LBUTTONDOWN, CPoint(raised.left + 3, raised.top + 3));
  EXPECT_TRUE(w.RaisedIds().empty());
  EXPECT_FALSE(w.Enabled(kIdPlay));
  // Not my turn: selecting still works, Play stays off.
  w.Model().Turn.SeatToPlay = kSeatLeft;
  w.Click(WM_LBUTTONDOWN, w.OnCard(7));
  EXPECT_EQ(1u, w.RaisedIds().size());
  EXPECT_FALSE(w.Enabled(kIdPlay));
  // A click beside the cards changes nothing.
  w.Click(WM_LBUTTONDOWN, CPoint(5, 5));
  EXPECT_EQ(1u, w.RaisedIds().size());
}

TEST_P(TableViewTest, TheRightButtonLowersEverythingOffTheCards) {
  TableWindow w(GetParam());
  w.Deal();
  w.Press(kIdSelectPairs);
  ASSERT_FALSE(w.RaisedIds().empty());
  std::vector<CardId> raised = w.RaisedIds();
  // On a card while Play is off: nothing changes.
  w.Model().Turn.SeatToPlay = kSeatTop;
  w.view->EnablePlayButton();
  w.Click(WM_RBUTTONDOWN, w.OnCard(13));
  EXPECT_EQ(raised, w.RaisedIds());
  EXPECT_EQ(1, w.Model().Game.SelectToggles[kSelectPairs]);
  // Beside the cards: all lowered, the toggles cleared.
  w.Click(WM_RBUTTONDOWN, CPoint(10, 10));
  EXPECT_TRUE(w.RaisedIds().empty());
  EXPECT_EQ(0, w.Model().Game.SelectToggles[kSelectPairs]);
  EXPECT_FALSE(w.Enabled(kIdPlay));
}

TEST_P(TableViewTest, SortButtonsReorderTheHandAndTrade) {
  TableWindow w(GetParam());
  w.Deal();
  EXPECT_TRUE(w.Visible(kIdSortValueUp));
  EXPECT_FALSE(w.Visible(kIdSortValueDown));
  for (unsigned id : {kIdSortByCount, kIdSelectSingles, kIdSelectPairs, kIdSelectTriples, kIdSelectBombs})
    EXPECT_TRUE(w.Visible(id)) << id;
  w.Click(WM_LBUTTONDOWN, w.OnCard(3));
  const CardId kept = w.RaisedIds()[0];
  auto values = [&] {
    std::vector<int> v;
    for (CardId id : w.HandIds()) v.push_back(CTableModel::GetCardValue(id));
    return v;
  };
  w.Press(kIdSortValueUp);
  std::vector<int> up = values();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  EXPECT_EQ(1, theApp.SortFlag);
  EXPECT_FALSE(w.Visible(kIdSortValueUp));
  EXPECT_TRUE(w.Visible(kIdSortValueDown));
  EXPECT_EQ(std::vector<CardId>{kept}, w.RaisedIds());
  w.Press(kIdSortValueDown);
  std::vector<int> down = values();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  EXPECT_EQ(0, theApp.SortFlag);
  EXPECT_TRUE(w.Visible(kIdSortValueUp));
  w.Press(kIdSortByCount);
  EXPECT_EQ(2, theApp.SortFlag);
  EXPECT_TRUE(w.Visible(kIdSortValueUp));
  EXPECT_EQ(std::vector<CardId>{kept}, w.RaisedIds());
  // The groups: no card is followed by one whose value the hand holds more often.
  std::vector<CardId> ids = w.HandIds();
  for (size_t i = 1; i < ids.size(); ++i)
    EXPECT_GE(w.Model().CountSameValue(kSeatMine, ids[i - 1]), w.Model().CountSameValue(kSeatMine, ids[i]));
  // Hidden tool buttons: all seven.
  w.view->ShowToolButtons(FALSE);
  for (unsigned id : {kIdSortValueDown, kIdSortValueUp, kIdSortByCount, kIdSelectSingles, kIdSelectPairs,
                      kIdSelectTriples, kIdSelectBombs})
    EXPECT_FALSE(w.Visible(id)) << id;
}

TEST_P(TableViewTest, AWatchersFaceDownHandTakesNoClicks) {
  TableWindow w(GetParam(), TRUE);
  w.Deal();
  w.Model().SetHandFaceDown(kSeatMine);
  w.view->ShowPlayButtons(TRUE);
  EXPECT_FALSE(w.Visible(kIdPlay));
  EXPECT_FALSE(w.Visible(kIdPass));
  w.Click(WM_LBUTTONDOWN, w.OnCard(5));
  EXPECT_TRUE(w.RaisedIds().empty());
}

void SavePicture(const uitest::DibCanvas& picture, const char* kind, const char* name) {
  CString path;
  path.Format("%stable_%s_%s.png", (LPCTSTR)tabletest::ExeFolder(), kind, name);
  EXPECT_TRUE(tabletest::SavePng(path, picture.Bits(), picture.Width(), picture.Height()));
}

// The table as its window draws it: the table itself, then each visible button into
// its place.
void PrintTable(CTableView* view, uitest::DibCanvas* picture) {
  const CRect client = view->Model().Geometry().ClientRect();
  view->Painter().PaintArea(&picture->dc, client);
  for (CWnd* child = view->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    if (!child->IsWindowVisible()) continue;
    CRect r;
    child->GetWindowRect(&r);
    view->ScreenToClient(&r);
    // Each button draws into a picture of its own (it draws from its own origin).
    uitest::DibCanvas button(r.Width(), r.Height());
    child->SendMessage(WM_PRINTCLIENT, (WPARAM)button.dc.m_hDC, PRF_CLIENT | PRF_ERASEBKGND);
    ::BitBlt(picture->dc.m_hDC, r.left, r.top, r.Width(), r.Height(), button.dc.m_hDC, 0, 0, SRCCOPY);
  }
}

// What the screen shows where the table lies.
void GrabScreen(CTableView* view, uitest::DibCanvas* picture) {
  CRect r;
  view->GetWindowRect(&r);
  HDC screen = ::GetDC(NULL);
  ::BitBlt(picture->dc.m_hDC, 0, 0, r.Width(), r.Height(), screen, r.left, r.top, SRCCOPY);
  ::ReleaseDC(NULL, screen);
}

TEST_P(TableViewTest, ADealtTable) {
  const char* hold = getenv("DORQ_TABLE_HOLD");
  CUiHandleTrace::Start();
  {
    TableWindow w(GetParam(), FALSE, hold != nullptr);
    w.Deal();
    w.Click(WM_LBUTTONDOWN, w.OnCard(9));
    w.Click(WM_LBUTTONDOWN, w.OnCard(10));
    const CTableGeometry& g = w.Model().Geometry();
    uitest::DibCanvas picture(g.Width(), g.Height());
    PrintTable(w.view, &picture);
    SavePicture(picture, "window", GetParam().name);
    // The buttons are in the picture: Play's face where the table has none.
    CRect play = g.GetControlRect(kIdPlay);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF, picture.Pixel(play.left + 4, play.top + 4));
    if (hold) {
      w.view->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
      uitest::DibCanvas shot(g.Width(), g.Height());
      GrabScreen(w.view, &shot);
      SavePicture(shot, "screen", GetParam().name);
      HoldForALook("DORQ_TABLE_HOLD");
    }
  }
  // The table and its buttons let go of every picture, font and device context.
  EXPECT_GT(CUiHandleTrace::CountNoted(), 20);
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
  CUiHandleTrace::Stop();
}

// The tickets tip beside the exchange button: its frames come one timer step after
// another, the amount shows over the middle frames, and the tip leaves the table as
// it was.
TEST_P(TableViewTest, TheTicketsTipAnimates) {
  // The user the tickets are for, as the table reads him when it is made.
  theApp.Launch.UserId = 1001;
  TableWindow w(GetParam());
  w.Deal();
  ExchangeActivityMsg activity = {{0, 0, 0, 0}, 5};
  w.view->OnExchangeActivity(activity);
  EXPECT_TRUE(w.Visible(kIdExchange));
  const CTableGeometry& g = w.Model().Geometry();
  uitest::DibCanvas before(g.Width(), g.Height());
  PrintTable(w.view, &before);

  TicketsWonMsg won = {1001, {0, 0, 0}, 120};
  w.view->OnTicketsWon(won);
  ASSERT_EQ(120, w.Model().Game.TicketsAmount);
  const CRect tip = w.Model().GetTicketsTipRect();
  ASSERT_FALSE(tip.IsRectEmpty()) << "the tip pictures are beside the program";
  for (int frame = 0; frame <= 4; ++frame) {
    w.view->SendMessage(WM_TIMER, kTimerTickets);
    ASSERT_EQ(frame, w.Model().Game.TicketsFrame);
  }
  uitest::DibCanvas standing(g.Width(), g.Height());
  PrintTable(w.view, &standing);
  SavePicture(standing, "tickets", GetParam().name);
  int changed = 0;
  for (int y = tip.top; y < tip.bottom; ++y)
    for (int x = tip.left; x < tip.right; ++x) changed += before.Pixel(x, y) != standing.Pixel(x, y);
  EXPECT_GT(changed, tip.Width() * tip.Height() / 4) << "the standing tip covers its place";
  // The rest of the steps: the tip is gone after the last, and the table is as before.
  for (int step = 5; step <= 9; ++step) w.view->SendMessage(WM_TIMER, kTimerTickets);
  EXPECT_EQ(-1, w.Model().Game.TicketsFrame);
  uitest::DibCanvas after(g.Width(), g.Height());
  PrintTable(w.view, &after);
  int left = 0;
  for (int y = tip.top; y < tip.bottom; ++y)
    for (int x = tip.left; x < tip.right; ++x) left += before.Pixel(x, y) != after.Pixel(x, y);
  EXPECT_EQ(0, left);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TableViewTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           std::string name = info.param.name;
                           name[name.find('x')] = '_';
                           return name;
                         });

// The dispatcher's calls run inside a message of the table's window that names the
// call by address: the same message from anyone else names nothing to call.
TEST(TableRunHandler, OnlyTheTablesOwnCallRuns) {
  TableWindow w(kScreens[0]);
  bool trapped = false;
  const std::function<void()> trap = [&] { trapped = true; };
  HWND table = w.view->m_hWnd;
  const LPARAM values[] = {(LPARAM)&trap, (LPARAM)0x12345678};
  std::atomic<bool> sent(false);
  std::thread other([&] {
    for (LPARAM value : values) ::SendMessageA(table, WM_TABLE_RUN_HANDLER, 0, value);
    sent = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return sent.load(); }, 10000));
  other.join();
  for (LPARAM value : values) {
    ::PostMessageA(table, WM_TABLE_RUN_HANDLER, 0, value);
    ::SendMessageA(table, WM_TABLE_RUN_HANDLER, 0, value);
  }
  Pump();
  EXPECT_FALSE(trapped);
  // The table's own road still runs its calls.
  ExchangeActivityMsg activity = {{0, 0, 0, 0}, 7};
  w.view->OnExchangeActivity(activity);
  EXPECT_EQ(7, w.Model().Game.ExchangeActivityId);
  EXPECT_TRUE(w.Visible(IDC_TABLE_EXCHANGE));
}

// The exchange button opens the activity's page in the exchange dialog, closes it
// with the next click, and opens a fresh one, with a new tick count, with the third.
TEST(TableExchangeButton, OpensClosesAndOpensAFreshPage) {
  TableWindow w(kScreens[1]);
  uint32_t tick = 700;
  w.view->SetTickSource([&] { return tick++; });
  ExchangeActivityMsg activity = {{0, 0, 0, 0}, 5};
  w.view->OnExchangeActivity(activity);
  const int pending = CExchangeDlg::GetPendingNavigateCount();
  w.Press(kIdExchange);
  CExchangeDlg* first = w.view->ExchangeDialog();
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(first->IsShown());
  ASSERT_TRUE(PumpUntil([&] { return !first->GetPageUrl().IsEmpty(); }, 10000));
  EXPECT_NE(-1, first->GetPageUrl().Find("/Activity/Index?activityId=5&_t=700")) << (LPCTSTR)first->GetPageUrl();
  w.Press(kIdExchange);
  EXPECT_EQ(nullptr, w.view->ExchangeDialog()) << "the second click closes the page";
  w.Press(kIdExchange);
  CExchangeDlg* third = w.view->ExchangeDialog();
  ASSERT_NE(nullptr, third);
  ASSERT_TRUE(PumpUntil([&] { return !third->GetPageUrl().IsEmpty(); }, 10000));
  EXPECT_NE(-1, third->GetPageUrl().Find("activityId=5&_t=701")) << (LPCTSTR)third->GetPageUrl();
  // Closed by its own button, the page makes way for a fresh one at the next click.
  third->Close();
  w.Press(kIdExchange);
  ASSERT_NE(nullptr, w.view->ExchangeDialog());
  EXPECT_TRUE(w.view->ExchangeDialog()->IsShown());
  ASSERT_TRUE(PumpUntil([&] { return CExchangeDlg::GetPendingNavigateCount() == pending; }, 10000))
      << "every address handed over was taken";
}

// What the lobby finds of the exchange page while the client waits for its answer.
struct PageSeen {
  HWND page = NULL;
  bool visible = false;
  bool painted = false;
};

BOOL CALLBACK FindExchangePage(HWND w, LPARAM p) {
  char cls[32] = "";
  ::GetClassNameA(w, cls, sizeof cls);
  CRect r;
  ::GetWindowRect(w, &r);
  if (strcmp(cls, "#32770") != 0 || r.Size() != CSize(580, 460)) return TRUE;
  PageSeen* seen = reinterpret_cast<PageSeen*>(p);
  seen->page = w;
  seen->visible = ::IsWindowVisible(w) != FALSE;
  // Nothing left to paint: the user sees the whole page's frame.
  seen->painted = ::GetUpdateRect(w, NULL, FALSE) == FALSE;
  return FALSE;
}

const BYTE kLobbyKey[16] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                            0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};

// The application as the exchange page's sign needs it: the lobby's key, the notice
// thread whose window takes the answer, and an exchange host that is signed.
class TableExchangeSign : public ::testing::Test {
protected:
  void SetUp() override {
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    const std::string ini = std::string(temp) + "dorq_exchange_sign.ini";
    ::WritePrivateProfileStringA("KEYS", "ServerKey", "000102030405060708090a0b0c0d0e0f", ini.c_str());
    ::WritePrivateProfileStringA("KEYS", "LobbyKey", "102132435465768798a9bacbdcedfe0f", ini.c_str());
    CString error;
    BOOL loaded = theApp.LoadKeys(ini.c_str(), &error);
    ::DeleteFileA(ini.c_str());
    ASSERT_TRUE(loaded) << (LPCTSTR)error;
    ASSERT_TRUE(theApp.StartCommThread());
    theApp.ExchangeHost = "h.example";
    m_user = theApp.Launch.UserId;
    theApp.Launch.UserId = 4242;
  }
  void TearDown() override {
    theApp.Launch.LobbyWindow = 0;
    theApp.StopCommThread();
    theApp.SignWaitMs = CGameApp::kSignWaitMs;
    theApp.ExchangeHost.Empty();
    theApp.Launch.UserId = m_user;
  }
  int32_t m_user = 0;
};

// The exchange page shows at once, before the lobby has answered the sign request
// (the wait for it may take seconds), and gets the signed address afterwards; a
// sign that never comes still gives the address, with an empty sign.
TEST_F(TableExchangeSign, ThePageShowsWhileTheSignIsAwaitedAndGetsTheSignedAddress) {
  const DWORD mainThread = ::GetCurrentThreadId();
  struct Row {
    const char* name;
    bool answers;
    DWORD waitMs;
    const char* tail;  // how the page's address ends
  };
  const Row rows[] = {
      {"the lobby answers", true, 30000, "activityId=5&_t=700&uid=4242&sign=s1gn"},
      {"the lobby never answers", false, 2000, "activityId=5&_t=700&uid=4242&sign="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    theApp.SignWaitMs = row.waitMs;
    std::atomic<bool> looked{false};
    PageSeen seen;
    // The lobby looks for the page when the request reaches it, before any answer.
    CFakeSignLobby lobby(kLobbyKey, 4242, "s1gn", row.answers, [&] {
      ::EnumThreadWindows(mainThread, FindExchangePage, reinterpret_cast<LPARAM>(&seen));
      looked = true;
    });
    theApp.Launch.LobbyWindow = (uint32_t)(UINT_PTR)lobby.Window();
    TableWindow w(kScreens[1]);
    uint32_t tick = 700;
    w.view->SetTickSource([&] { return tick++; });
    ExchangeActivityMsg activity = {{0, 0, 0, 0}, 5};
    w.view->OnExchangeActivity(activity);
    w.Press(kIdExchange);
    ASSERT_TRUE(PumpUntil([&] { return looked.load(); }, 10000)) << "no sign request";
    CExchangeDlg* dlg = w.view->ExchangeDialog();
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(dlg->m_hWnd, seen.page) << "the page was there while the sign was awaited";
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.painted);
    EXPECT_EQ(1, lobby.Requests());
    ASSERT_TRUE(PumpUntil([&] { return !dlg->GetPageUrl().IsEmpty(); }, 10000));
    const std::string url = (LPCTSTR)dlg->GetPageUrl();
    const std::string tail = row.tail;
    EXPECT_TRUE(url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0) << url;
  }
}

// The texts of the message boxes that CloseBoxes found and closed.
std::vector<std::string> g_boxTexts;

BOOL CALLBACK CollectStaticText(HWND child, LPARAM lParam) {
  char name[32] = "", text[256] = "";
  ::GetClassNameA(child, name, sizeof name);
  if (_stricmp(name, "Static") == 0 && ::GetWindowTextA(child, text, sizeof text) > 0)
    *reinterpret_cast<std::string*>(lParam) += text;
  return TRUE;
}

BOOL CALLBACK CloseBox(HWND box, LPARAM) {
  char name[32] = "";
  ::GetClassNameA(box, name, sizeof name);
  if (strcmp(name, "#32770") != 0 || !::IsWindowVisible(box)) return TRUE;
  std::string text;
  ::EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
  g_boxTexts.push_back(text);
  ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  return TRUE;
}

// A thread timer, run by the box's own loop: it closes the thread's boxes.
VOID CALLBACK CloseBoxes(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), CloseBox, 0); }

// What a timed box showed when CloseTimedBoxes found and closed it.
struct TimedBoxSeen {
  std::string text;
  HICON icon;
};
std::vector<TimedBoxSeen> g_timedBoxes;

BOOL CALLBACK CloseTimedBox(HWND box, LPARAM) {
  char name[32] = "", text[256] = "";
  ::GetClassNameA(box, name, sizeof name);
  if (strcmp(name, "#32770") != 0 || !::IsWindowVisible(box) || ::GetDlgItem(box, IDC_TIMED_TEXT) == NULL)
    return TRUE;
  ::GetDlgItemTextA(box, IDC_TIMED_TEXT, text, sizeof text);
  g_timedBoxes.push_back({text, (HICON)::SendDlgItemMessageA(box, IDC_TIMED_ICON, STM_GETICON, 0, 0)});
  ::PostMessageA(box, WM_COMMAND, IDOK, 0);
  return TRUE;
}

VOID CALLBACK CloseTimedBoxes(HWND, UINT, UINT_PTR, DWORD) {
  ::EnumThreadWindows(::GetCurrentThreadId(), CloseTimedBox, 0);
}

// The draw, as the dispatcher hands it to the table: "和局。" in the timed box,
// without an icon.
TEST(TableBoxes, TheDrawBoxShowsNoIcon) {
  TableWindow w(kScreens[1]);
  const int silence = theApp.Silence;
  theApp.Silence = 1;
  w.Deal();
  HandShownMsg drawn;
  drawn.Chair = 1;
  for (int i = 0; i < kHandSlots; ++i) drawn.Cards[i] = -1;
  g_timedBoxes.clear();
  UINT_PTR timer = ::SetTimer(NULL, 0, 200, CloseTimedBoxes);
  w.view->OnGameDrawn(drawn);
  ::KillTimer(NULL, timer);
  theApp.Silence = silence;
  ASSERT_EQ(1u, g_timedBoxes.size());
  EXPECT_EQ("和局。", g_timedBoxes[0].text);
  EXPECT_EQ(NULL, g_timedBoxes[0].icon);
}

TEST(TableExchangeButton, BeforeAnyActivityTheButtonSaysItHasExpired) {
  TableWindow w(kScreens[1]);
  ASSERT_EQ(-1, w.Model().Game.ExchangeActivityId);
  g_boxTexts.clear();
  UINT_PTR timer = ::SetTimer(NULL, 0, 200, CloseBoxes);
  w.Press(kIdExchange);
  ::KillTimer(NULL, timer);
  ASSERT_EQ(1u, g_boxTexts.size());
  EXPECT_EQ("兑换活动已失效！", g_boxTexts[0]);
  EXPECT_EQ(nullptr, w.view->ExchangeDialog());
}

}  // namespace
