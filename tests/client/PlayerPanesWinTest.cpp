// The player list, the look-request notice and the details dialog on real windows
// under Wine on Xvfb: the application's records of a table with an empty chair, a
// lobby folder of generated portraits, a connection that keeps its requests instead
// of sending them, and a chat pane and a lobby window that record what they get.
// The windows lie off the screen (the notice rises where it always does, and the
// menu's picture is taken with its list on the screen); each pane and dialog leaves
// its picture in shots/ beside the test program.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxext.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "client/panes/LookRequestDlg.h"
#include "client/panes/PlayerDialogIds.h"
#include "client/panes/PlayerRows.h"
#include "client/panes/PlayerView.h"
#include "client/panes/UserInfoDlg.h"
#include "res/MenuIds.h"
#include "res/resource.h"
#include "tests/client/panes/PaneTestSupport.h"
#include "tests/support/WindowPump.h"
#include "tests/support/WindowRefusal.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/OwnerDrawMenu.h"

namespace {

// The lobby's folder of these tests: made by the environment below.
std::unique_ptr<panetest::CTempFolder> g_lobby;
CString LobbyFolder() { return g_lobby ? CString(g_lobby->Path().c_str()) : CString(); }

}  // namespace

// The application of these tests: its lobby is a folder beside the test program.
class CPanesTestApp : public CGameApp {
public:
  CString GetLobbyFolder() const override { return LobbyFolder(); }
};

CPanesTestApp theApp;

namespace {

// ---- the lobby's portraits ----

// The colour of portrait number n (never the portrait lists' mask colour).
COLORREF PortraitColour(int n) { return RGB(200, 40 + 30 * n, 20 * n); }
const int kPortraitEast = 1, kPortraitWest = 2, kPortraitEye = 3, kPortraitMissing = 99;

class LobbyEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    g_lobby.reset(new panetest::CTempFolder("playerpanes_lobby"));
    g_lobby->MakeFolder("Share\\Image\\portrait");
    for (int n : {kPortraitEast, kPortraitWest, kPortraitEye}) {
      char name[64];
      snprintf(name, sizeof name, "Share\\Image\\portrait\\%d_0.bmp", n);
      g_lobby->WriteFile(name, panetest::MakeBmp(32, 32, PortraitColour(n), false));
    }
    // A folder where a portrait file should be is no portrait.
    char folder[64];
    snprintf(folder, sizeof folder, "Share\\Image\\portrait\\%d_0.bmp", kPortraitMissing);
    g_lobby->MakeFolder(folder);
  }
  void TearDown() override { g_lobby.reset(); }
};
const ::testing::Environment* const kLobby = ::testing::AddGlobalTestEnvironment(new LobbyEnvironment);

// ---- the table's records ----

const int32_t kEast = 100, kEmptyChairUser = 101, kWest = 102, kNorth = 103;
const int32_t kEye = 500, kOwl = 505, kMeWatching = 600;

PlayerInfo Record(int32_t userId, int32_t chair, const char* name, const char* nick, int32_t portrait,
                  BOOL lookOn = FALSE) {
  PlayerInfo p;
  memset(&p, 0, sizeof p);
  p.UserId = userId;
  p.Chair = chair;
  p.LookOn = lookOn;
  p.Portrait = portrait;
  strncpy(p.UserName, name, sizeof p.UserName);
  strncpy(p.NickName, nick, sizeof p.NickName);
  snprintf(p.LevelText, sizeof p.LevelText, "lv%d", chair);
  p.Score = 10 * chair;
  p.Silver = 1000 + chair;
  return p;
}

// Chair 1 holds a record without a name, so every row from chair 2 on stands one
// place above its chair. I sit in chair 0; "eye" watches chair 2, "owl" watches me.
void SeatTheTable(BOOL iWatch) {
  memset(theApp.Players, 0, sizeof theApp.Players);
  memset(theApp.LookOns, 0, sizeof theApp.LookOns);
  theApp.Players[0] = Record(kEast, 0, "east", "", kPortraitEast);
  theApp.Players[1] = Record(kEmptyChairUser, 1, "", "", 0);
  theApp.Players[2] = Record(kWest, 2, "west", "wn", kPortraitWest);
  theApp.Players[3] = Record(kNorth, 3, "north", "", kPortraitMissing);
  theApp.LookOns[0] = Record(kEye, 2, "eye", "", kPortraitEye, TRUE);
  theApp.LookOns[5] = Record(kOwl, 0, "owl", "", kPortraitMissing, TRUE);
  ResetLaunchParams(&theApp.Launch);
  theApp.Launch.RoomId = 0x0102;
  theApp.Launch.TableNo = 7;
  if (iWatch) {
    theApp.LookOns[9] = Record(kMeWatching, 2, "me", "", 0, TRUE);
    theApp.Launch.UserId = kMeWatching;
    theApp.Launch.ChairNo = 2;
    theApp.Launch.LookOn = 1;
  } else {
    theApp.Launch.UserId = kEast;
    theApp.Launch.ChairNo = 0;
    theApp.Launch.LookOn = 0;
  }
  theApp.BuildPortraitLists();
}

// ---- stand-ins for the other panes ----

class RecordingChat : public IPlayerListChat {
public:
  void SetChatInput(const char* text) override { lines.push_back(std::string("input:") + text); }
  void ShowCallPlayer(int32_t caller, int32_t called) override {
    lines.push_back("call:" + std::to_string(caller) + ">" + std::to_string(called));
  }
  void ShowLookPermission(const LookAnswerMsg& r) override {
    lines.push_back("permission:" + std::to_string(r.PlayerId) + (r.Allowed ? " allows " : " forbids ") +
                    std::to_string(r.WatcherId) + " chair " + std::to_string(r.PlayerChair));
  }
  void ShowLookRequest() override { lines.push_back("request"); }
  std::vector<std::string> lines;
};

class TestHost : public IPlayerViewHost {
public:
  IPlayerListChat* GetPlayerListChat() override { return chat; }
  int CountBottomHandCards() override { return cards; }
  IPlayerListChat* chat = nullptr;
  int cards = 27;
};

// The lobby's window: keeps what it is posted.
class LobbyWindow : public CWnd {
public:
  struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  BOOL CreateLobby() {
    return CreateEx(0, AfxRegisterWndClass(0), "lobby", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
  }
  std::vector<Posted> posted;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LOBBY_SHOWUSER) posted.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void Pump() { uitest::PumpPending(); }

CString WindowText(HWND hwnd) {
  char text[256] = "";
  if (hwnd != NULL) ::GetWindowTextA(hwnd, text, sizeof text);
  return CString(text);
}

// Pumps until pred holds or 5 s pass.
bool PumpUntil(const std::function<bool()>& pred) { return ::PumpUntil(pred, 5000); }

std::string HexOf(const void* data, size_t size) { return panetest::Hex(data, size); }
template <class T>
std::string HexOf(const T& record) {
  return HexOf(&record, sizeof record);
}

// ---- the open row menu ----

HWND FindMenuWindow() {
  HWND found = NULL;
  for (HWND w = ::FindWindowExA(NULL, NULL, "#32768", NULL); w != NULL; w = ::FindWindowExA(NULL, w, "#32768", NULL))
    if (::IsWindowVisible(w) && ::GetWindowThreadProcessId(w, NULL) == ::GetCurrentThreadId()) found = w;
  return found;
}

std::function<void()> g_whileOpen;
CPlayerView* g_menuView = nullptr;

const UINT_PTR kMenuTimer = 77;

void CALLBACK MenuTimer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  if (g_menuView == nullptr || g_menuView->GetOpenMenu() == nullptr) return;
  ::KillTimer(hwnd, id);
  if (g_whileOpen) g_whileOpen();
  g_whileOpen = nullptr;
  ::EndMenu();
}

struct MenuItem {
  BOOL enabled;
  std::string text;
  BOOL hasImage;
  BOOL bold;
};

MenuItem ItemOf(COwnerDrawMenu* menu, UINT command) {
  MenuItem item = {FALSE, "<missing>", FALSE, FALSE};
  int position = -1;
  CMenu* holder = menu->FindMenuItem(command, &position);
  COwnerDrawMenu* owner = holder != nullptr ? COwnerDrawMenu::FromHandleOwnerDrawn(holder->m_hMenu) : nullptr;
  MenuItemRecord* record = owner != nullptr ? owner->GetRecord(position) : nullptr;
  if (record == nullptr) return item;
  item.enabled = (::GetMenuState(holder->m_hMenu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  item.text = (LPCTSTR)record->GetText();
  item.hasImage = record->m_pImages != nullptr && record->m_nImageIndex >= 0;
  item.bold = owner->GetBoldItem() == command;
  return item;
}

// The recording connection, with sending that can be made to fail.
class CTestConnection : public panetest::CRecordingConnection {
public:
  BOOL Request(const DeliveryHeader* target, const NetMessage* request, NetMessage* reply, BOOL* timedOut,
               DWORD timeoutMs, int cipherFlags, int compressFlags, BOOL crc, LPCSTR host, int port) override {
    if (!works) {
      if (timedOut != nullptr) *timedOut = FALSE;
      return FALSE;
    }
    return CRecordingConnection::Request(target, request, reply, timedOut, timeoutMs, cipherFlags, compressFlags,
                                         crc, host, port);
  }
  BOOL works = TRUE;
};

std::string HexOf(const panetest::CRecordingConnection::Sent& sent) { return HexOf(sent.body.data(), sent.body.size()); }

class PlayerListTest : public ::testing::Test {
protected:
  // Room below the rows for the menu's picture.
  static const int kFrameWidth = 460;
  static const int kFrameHeight = 330;

  void SetUp() override { Open(FALSE); }
  void TearDown() override { Close(); }

  void Open(BOOL iWatch) {
    SeatTheTable(iWatch);
    theApp.SmallScreen = 0;
    theApp.RejectKanPaiAsk = 0;
    m_host.chat = &m_chat;
    m_host.cards = 27;
    // Off the screen, shown without taking the activation from the tests that run
    // beside these.
    ASSERT_TRUE(m_frame.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "player list", WS_POPUP,
                                 panetest::kOffScreen, 30, kFrameWidth, kFrameHeight, NULL, NULL));
    m_frame.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    theApp.m_pMainWnd = &m_frame;
    ASSERT_TRUE(m_lobby.CreateLobby());
    theApp.Launch.LobbyWindow = (uint32_t)(UINT_PTR)m_lobby.m_hWnd;
    m_view = new CPlayerView;
    CRect rect(0, 0, kFrameWidth, kFrameHeight);
    ASSERT_TRUE(m_view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, &m_frame, AFX_IDW_PANE_FIRST, NULL));
    m_view->SetHost(&m_host);
    m_view->SetConnection(&m_connection);
    m_view->SendMessage(WM_INITIALUPDATE);
    m_view->SendMessage(WM_GAME_ENTERED);
    m_view->UpdateWindow();
    Pump();
  }
  void Close() {
    if (m_view != nullptr && ::IsWindow(m_view->m_hWnd)) m_view->DestroyWindow();  // deletes itself
    m_view = nullptr;
    theApp.m_pMainWnd = nullptr;
    if (m_frame.m_hWnd) m_frame.DestroyWindow();
    if (m_lobby.m_hWnd) m_lobby.DestroyWindow();
    Pump();
  }
  void Reopen(BOOL iWatch) {
    Close();
    m_connection.sent.clear();
    m_chat.lines.clear();
    Open(iWatch);
  }

  CLockListCtrl& List() { return m_view->GetList(); }
  int RowOf(int32_t user) { return List().FindItemByData((DWORD_PTR)(uint32_t)user); }

  CPoint RowPoint(int row) {
    CRect r;
    List().GetItemRect(row, &r, LVIR_LABEL);
    CPoint p(r.left + 10, r.CenterPoint().y);
    List().ClientToScreen(&p);
    return p;
  }

  // Right-clicks the screen point; while the menu is open, whileOpen runs (with the
  // menu still there). TRUE when a menu opened.
  bool RightClickAt(CPoint screen, std::function<void()> whileOpen) {
    bool opened = false;
    g_menuView = m_view;
    g_whileOpen = [&]() {
      opened = true;
      if (whileOpen) whileOpen();
    };
    UINT_PTR timer = ::SetTimer(m_frame.m_hWnd, kMenuTimer, 20, MenuTimer);
    m_view->SendMessage(WM_CONTEXTMENU, (WPARAM)List().m_hWnd, MAKELPARAM(screen.x, screen.y));
    ::KillTimer(m_frame.m_hWnd, timer);
    g_whileOpen = nullptr;
    g_menuView = nullptr;
    return opened;
  }

  // The menu of a row: every command's state, read while it is open.
  // With a picture's name, the list comes on the screen for the time of the menu,
  // which opens on the screen wherever it is asked for.
  std::vector<std::pair<UINT, MenuItem>> MenuOf(int32_t user, const char* shot = nullptr) {
    std::vector<std::pair<UINT, MenuItem>> items;
    if (shot != nullptr) m_frame.SetWindowPos(NULL, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(RightClickAt(RowPoint(RowOf(user)), [&]() {
      COwnerDrawMenu* menu = m_view->GetOpenMenu();
      for (UINT c : {ID_PLAYER_NAME, ID_PLAYER_DETAILS, ID_PLAYER_LEVEL, ID_PLAYER_SCORE, ID_PLAYER_SILVER,
                     ID_PLAYER_ALLOW_LOOK, ID_PLAYER_CALL, ID_PLAYER_ASK_LOOK})
        items.push_back({c, ItemOf(menu, c)});
      if (shot != nullptr) {
        EXPECT_FALSE(panetest::SaveShot(m_frame.m_hWnd, shot, FindMenuWindow()).empty());
      }
    })) << user;
    if (shot != nullptr)
      m_frame.SetWindowPos(NULL, panetest::kOffScreen, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(user, m_view->GetMenuUser());
    return items;
  }
  static MenuItem Find(const std::vector<std::pair<UINT, MenuItem>>& items, UINT command) {
    for (const auto& i : items)
      if (i.first == command) return i.second;
    return MenuItem{FALSE, "<missing>", FALSE, FALSE};
  }

  // The look-request notice that is open, or NULL.
  static HWND FindNotice() {
    struct Search {
      static BOOL CALLBACK Each(HWND w, LPARAM found) {
        if (::GetDlgItem(w, IDC_LOOK_AGREE) != NULL && ::IsWindow(w)) *(HWND*)found = w;
        return TRUE;
      }
    };
    HWND found = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), Search::Each, (LPARAM)&found);
    return found;
  }
  static void RiseFully(HWND notice) {
    for (int i = 0; i < 200 && ::IsWindow(notice); ++i) ::SendMessageA(notice, WM_TIMER, CSlideNotifyDlg::kMoveTimer, 0);
  }
  // Sends the notice its move ticks until it has sunk and gone.
  static bool SinkAway(HWND notice) {
    for (int i = 0; i < 500 && ::IsWindow(notice); ++i) ::SendMessageA(notice, WM_TIMER, CSlideNotifyDlg::kMoveTimer, 0);
    return !::IsWindow(notice);
  }
  static void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
  }

  std::string AllowBody(int32_t watcher, int32_t flag) {
    AllowLookRequest body;
    memset(&body, 0, sizeof body);
    body.Head = {theApp.Launch.UserId, 0x0102, 7, theApp.Launch.ChairNo};
    body.WatcherId = watcher;
    body.Allow = flag;
    return HexOf(body);
  }

  CWnd m_frame;
  LobbyWindow m_lobby;
  CPlayerView* m_view = nullptr;
  CTestConnection m_connection;
  RecordingChat m_chat;
  TestHost m_host;
};

// ---- the rows ----

TEST_F(PlayerListTest, RefillListsPlayersThenWatchersAndSkipsEmptyNames) {
  const struct {
    int32_t user;
    int image;
    const char* columns[6];
  } rows[] = {
      {kEast, 0, {"east", "", "lv0", "0", "1000", ""}},
      {kWest, 2, {"west", "wn", "lv2", "20", "1002", ""}},
      {kNorth, 3, {"north", "", "lv3", "30", "1003", ""}},
      {kEye, I_IMAGENONE, {"eye", "", "lv2", "20", "1002", "west"}},
      {kOwl, I_IMAGENONE, {"owl", "", "lv0", "0", "1000", "east"}},
  };
  ASSERT_EQ(5, List().GetItemCount());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i].user, m_view->RowUser(i)) << i;
    LVITEMA item;
    memset(&item, 0, sizeof item);
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    ASSERT_TRUE(::SendMessageA(List().m_hWnd, LVM_GETITEMA, 0, (LPARAM)&item));
    EXPECT_EQ(rows[i].image, item.iImage) << "a row shows its chair's portrait, a watcher's none: " << i;
    for (int c = 0; c < 6; ++c) EXPECT_STREQ(rows[i].columns[c], List().GetItemText(i, c)) << i << "," << c;
  }
  EXPECT_EQ(-1, RowOf(kEmptyChairUser));
  EXPECT_EQ((LRESULT)theApp.PortraitsLarge.GetSafeHandle(), ::SendMessageA(List().m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  EXPECT_STREQ(" 用户名", [&] {
    char title[32] = "";
    LVCOLUMNA column;
    memset(&column, 0, sizeof column);
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    List().GetColumn(0, &column);
    return std::string(title);
  }().c_str());

  // The picture of the list as the main window shows it.
  EXPECT_FALSE(panetest::SaveShot(m_frame.m_hWnd, "playerlist").empty());

  // A watcher joins and leaves; the small screen takes the small portraits.
  PlayerInfo joined = Record(777, 3, "newcomer", "", 0, TRUE);
  m_view->AddLookOnRow(joined);
  ASSERT_EQ(5, RowOf(777));
  EXPECT_STREQ("north", List().GetItemText(5, PLAYER_COL_WATCHED));
  m_view->RemoveUserRow(joined);
  EXPECT_EQ(-1, RowOf(777));
  EXPECT_EQ(5, List().GetItemCount());
  theApp.SmallScreen = 1;
  m_view->Refill();
  EXPECT_EQ((LRESULT)theApp.PortraitsSmall.GetSafeHandle(), ::SendMessageA(List().m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
}

TEST_F(PlayerListTest, OnlyMyOwnRowIsDrawnBold) {
  uitest::DibCanvas canvas(8, 8);
  auto FontFor = [&](int32_t user) {
    NMLVCUSTOMDRAW draw;
    memset(&draw, 0, sizeof draw);
    draw.nmcd.hdr.hwndFrom = List().m_hWnd;
    draw.nmcd.hdr.idFrom = IDC_PLAYER_LIST;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.hdc = canvas.dc.m_hDC;
    draw.nmcd.dwItemSpec = (DWORD_PTR)RowOf(user);
    draw.nmcd.lItemlParam = (LPARAM)(uint32_t)user;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(CDRF_NOTIFYITEMDRAW, m_view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, (LPARAM)&draw));
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    EXPECT_EQ(CDRF_NOTIFYSUBITEMDRAW, m_view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, (LPARAM)&draw));
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    EXPECT_EQ(CDRF_NEWFONT, m_view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, (LPARAM)&draw));
    LOGFONTA font;
    ::GetObjectA(::GetCurrentObject(canvas.dc.m_hDC, OBJ_FONT), sizeof font, &font);
    return font.lfWeight;
  };
  // In the order the list paints: a row after mine is normal again.
  EXPECT_EQ(FW_BOLD, FontFor(kEast));
  EXPECT_GT(FW_BOLD, FontFor(kWest));
  EXPECT_EQ(FW_BOLD, FontFor(kEast));
  EXPECT_GT(FW_BOLD, FontFor(kEye));
  ::SelectObject(canvas.dc.m_hDC, ::GetStockObject(SYSTEM_FONT));
}

// ---- the row menu ----

TEST_F(PlayerListTest, RowMenuTextsAndStatesOfASeatedPlayer) {
  // My own row: no call, no allow; my portrait on the name item.
  auto mine = MenuOf(kEast);
  EXPECT_EQ("east", Find(mine, ID_PLAYER_NAME).text);
  EXPECT_TRUE(Find(mine, ID_PLAYER_NAME).hasImage);
  EXPECT_EQ("详细信息", Find(mine, ID_PLAYER_DETAILS).text);
  EXPECT_TRUE(Find(mine, ID_PLAYER_DETAILS).bold);
  EXPECT_FALSE(Find(mine, ID_PLAYER_NAME).bold);
  EXPECT_EQ("级别：lv0", Find(mine, ID_PLAYER_LEVEL).text);
  EXPECT_EQ("积分：0分", Find(mine, ID_PLAYER_SCORE).text);
  EXPECT_EQ("银子：1000两", Find(mine, ID_PLAYER_SILVER).text);
  EXPECT_FALSE(Find(mine, ID_PLAYER_CALL).enabled);
  EXPECT_FALSE(Find(mine, ID_PLAYER_ALLOW_LOOK).enabled);
  EXPECT_EQ("允许看牌", Find(mine, ID_PLAYER_ALLOW_LOOK).text);
  EXPECT_FALSE(Find(mine, ID_PLAYER_ASK_LOOK).enabled);

  // Another player (the row above his chair): call him; his display name.
  auto west = MenuOf(kWest, "playerlist_menu");
  EXPECT_EQ("west[wn]", Find(west, ID_PLAYER_NAME).text);
  EXPECT_TRUE(Find(west, ID_PLAYER_NAME).hasImage);
  EXPECT_EQ("级别：lv2", Find(west, ID_PLAYER_LEVEL).text);
  EXPECT_TRUE(Find(west, ID_PLAYER_CALL).enabled);
  EXPECT_FALSE(Find(west, ID_PLAYER_ALLOW_LOOK).enabled);
  EXPECT_FALSE(Find(west, ID_PLAYER_ASK_LOOK).enabled);

  // My watcher: allow him; no portrait, no call.
  auto owl = MenuOf(kOwl);
  EXPECT_EQ("owl", Find(owl, ID_PLAYER_NAME).text);
  EXPECT_FALSE(Find(owl, ID_PLAYER_NAME).hasImage);
  EXPECT_TRUE(Find(owl, ID_PLAYER_ALLOW_LOOK).enabled);
  EXPECT_EQ("允许owl看牌", Find(owl, ID_PLAYER_ALLOW_LOOK).text);
  EXPECT_FALSE(Find(owl, ID_PLAYER_CALL).enabled);

  // Another chair's watcher: the text, but not the item.
  auto eye = MenuOf(kEye);
  EXPECT_FALSE(Find(eye, ID_PLAYER_ALLOW_LOOK).enabled);
  EXPECT_EQ("允许eye看牌", Find(eye, ID_PLAYER_ALLOW_LOOK).text);

  // No cards in my hand: no allowing at all.
  m_host.cards = 0;
  auto idle = MenuOf(kOwl);
  EXPECT_FALSE(Find(idle, ID_PLAYER_ALLOW_LOOK).enabled);
  EXPECT_EQ("允许看牌", Find(idle, ID_PLAYER_ALLOW_LOOK).text);
}

TEST_F(PlayerListTest, AllowAndForbidFromTheMenuSendTheirFlag) {
  MenuOf(kOwl);
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
  auto sent = m_connection.Of(GM_ALLOW_LOOK);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(AllowBody(kOwl, 1), HexOf(sent[0]));
  EXPECT_FALSE(sent[0].wait);
  EXPECT_TRUE(m_view->GetAllowedWatchers().Contains(kOwl));
  ASSERT_EQ(1u, m_chat.lines.size());
  EXPECT_EQ("permission:100 allows 505 chair 0", m_chat.lines[0]);

  auto again = MenuOf(kOwl);
  EXPECT_EQ("禁止owl看牌", Find(again, ID_PLAYER_ALLOW_LOOK).text);
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
  sent = m_connection.Of(GM_ALLOW_LOOK);
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(AllowBody(kOwl, 0), HexOf(sent[1]));
  EXPECT_FALSE(m_view->GetAllowedWatchers().Contains(kOwl));
  EXPECT_EQ("permission:100 forbids 505 chair 0", m_chat.lines.back());

  // A request that cannot go out changes nothing.
  m_connection.works = FALSE;
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
  EXPECT_FALSE(m_view->GetAllowedWatchers().Contains(kOwl));
  EXPECT_EQ(2u, m_chat.lines.size());
  m_connection.works = TRUE;

  // Without a chat pane the permission still goes out.
  m_host.chat = nullptr;
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK);
  EXPECT_EQ(3u, m_connection.Of(GM_ALLOW_LOOK).size());
  EXPECT_TRUE(m_view->GetAllowedWatchers().Contains(kOwl));

  // A game's end and a drawn game allow nobody any more; a leaving watcher neither.
  m_view->ClearAllowedWatchers();
  EXPECT_EQ(0, m_view->GetAllowedWatchers().Count());
  m_view->PostMessage(WM_ALLOW_LOOK, (WPARAM)kEye, 1);
  PumpUntil([&] { return m_view->GetAllowedWatchers().Contains(kEye); });
  m_view->RemoveUserRow(theApp.LookOns[0]);
  EXPECT_FALSE(m_view->GetAllowedWatchers().Contains(kEye));
}

TEST_F(PlayerListTest, WhereARightClickOpensTheMenu) {
  // On the header, on empty space below the rows: no menu.
  CRect header;
  List().GetHeaderCtrl()->GetWindowRect(&header);
  EXPECT_FALSE(RightClickAt(header.CenterPoint(), nullptr));
  CRect listRect;
  List().GetWindowRect(&listRect);
  EXPECT_FALSE(RightClickAt(CPoint(listRect.left + 20, listRect.bottom - 5), nullptr));
  // Outside the list: no menu, and no row stays selected.
  List().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_FALSE(RightClickAt(CPoint(listRect.right + 50, listRect.top + 5), nullptr));
  EXPECT_EQ(-1, List().GetNextItem(-1, LVNI_SELECTED));
  // From the keyboard: the selected row's menu; none without a selection.
  EXPECT_FALSE(RightClickAt(CPoint(-1, -1), nullptr));
  List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(RightClickAt(CPoint(-1, -1), nullptr));
  EXPECT_EQ(kNorth, m_view->GetMenuUser());
}

TEST_F(PlayerListTest, TheCallGoesToTheChairOfTheMenusUserOrNowhere) {
  // West's row is row 1, his chair is 2.
  ASSERT_EQ(1, RowOf(kWest));
  MenuOf(kWest);
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_CALL);
  auto sent = m_connection.Of(GM_CALL_PLAYER);
  ASSERT_EQ(1u, sent.size());
  CallPlayerRequest call;
  memset(&call, 0, sizeof call);
  call.Head = {kEast, 0x0102, 7, 0};
  call.CalledChair = 2;
  EXPECT_EQ(HexOf(call), HexOf(sent[0]));
  EXPECT_EQ("call:0>2", m_chat.lines.back());

  // A watcher leaves and the list is filled again while the menu is open: the
  // rows move, the call still reaches west's chair.
  RightClickAt(RowPoint(RowOf(kWest)), [&] {
    m_view->RemoveUserRow(theApp.LookOns[0]);
    theApp.LookOns[0].UserId = 0;
    theApp.Players[1].UserName[0] = 'x';  // chair 1 gets a name: west's row moves down
    m_view->Refill();
  });
  ASSERT_EQ(2, RowOf(kWest));
  m_view->PostMessage(WM_COMMAND, ID_PLAYER_CALL);
  PumpUntil([&] { return m_connection.Of(GM_CALL_PLAYER).size() == 2; });
  sent = m_connection.Of(GM_CALL_PLAYER);
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(HexOf(call), HexOf(sent[1]));

  // The menu's user himself goes while the menu is open: the call goes nowhere,
  // and nor do his name, details or permission.
  RightClickAt(RowPoint(RowOf(kWest)), [&] { m_view->RemoveUserRow(theApp.Players[2]); });
  size_t before = m_connection.sent.size(), chatBefore = m_chat.lines.size(), lobbyBefore = m_lobby.posted.size();
  for (UINT command : {ID_PLAYER_CALL, ID_PLAYER_NAME, ID_PLAYER_DETAILS, ID_PLAYER_ALLOW_LOOK})
    m_view->SendMessage(WM_COMMAND, command);
  Pump();
  EXPECT_EQ(before, m_connection.sent.size());
  EXPECT_EQ(chatBefore, m_chat.lines.size());
  EXPECT_EQ(lobbyBefore, m_lobby.posted.size());
}

TEST_F(PlayerListTest, NamesGoToTheChatAndDetailsToTheLobby) {
  // A click on a row: "name," into the chat input.
  List().SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  NMITEMACTIVATE activate;
  memset(&activate, 0, sizeof activate);
  activate.hdr.hwndFrom = List().m_hWnd;
  activate.hdr.idFrom = IDC_PLAYER_LIST;
  activate.hdr.code = NM_CLICK;
  activate.iItem = 1;
  m_view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, (LPARAM)&activate);
  ASSERT_EQ(1u, m_chat.lines.size());
  EXPECT_EQ("input:west,", m_chat.lines[0]);
  // A click on no item puts nothing there.
  activate.iItem = -1;
  m_view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, (LPARAM)&activate);
  EXPECT_EQ(1u, m_chat.lines.size());

  // A double click asks the lobby for the focused row's user.
  activate.hdr.code = NM_DBLCLK;
  activate.iItem = 1;
  m_view->SendMessage(WM_NOTIFY, IDC_PLAYER_LIST, (LPARAM)&activate);
  ASSERT_TRUE(PumpUntil([&] { return m_lobby.posted.size() == 1; }));
  EXPECT_EQ((WPARAM)m_frame.m_hWnd, m_lobby.posted[0].wParam);
  EXPECT_EQ((LPARAM)kWest, m_lobby.posted[0].lParam);

  // The menu's name and details items.
  MenuOf(kOwl);
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_NAME);
  EXPECT_EQ("input:owl", m_chat.lines.back());
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_DETAILS);
  ASSERT_TRUE(PumpUntil([&] { return m_lobby.posted.size() == 2; }));
  EXPECT_EQ((LPARAM)kOwl, m_lobby.posted[1].lParam);

  // Without a lobby window nothing is posted anywhere.
  theApp.Launch.LobbyWindow = 0;
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_DETAILS);
  Pump();
  EXPECT_EQ(2u, m_lobby.posted.size());
}

TEST_F(PlayerListTest, AWatcherAsksThePlayerHeWatchesOnceIn15Seconds) {
  Reopen(TRUE);
  // I watch chair 2 (west). Only his row may be asked.
  auto west = MenuOf(kWest);
  EXPECT_TRUE(Find(west, ID_PLAYER_ASK_LOOK).enabled);
  EXPECT_FALSE(Find(west, ID_PLAYER_CALL).enabled) << "a watcher calls nobody";
  EXPECT_FALSE(Find(MenuOf(kEast), ID_PLAYER_ASK_LOOK).enabled);
  EXPECT_FALSE(Find(MenuOf(kEye), ID_PLAYER_ASK_LOOK).enabled);

  MenuOf(kWest);
  m_view->SendMessage(WM_COMMAND, ID_PLAYER_ASK_LOOK);
  auto sent = m_connection.Of(GM_ASK_LOOK);
  ASSERT_EQ(1u, sent.size());
  TableRequest ask;
  memset(&ask, 0, sizeof ask);
  ask.Head = {kMeWatching, 0x0102, 7, 2};
  EXPECT_EQ(HexOf(ask), HexOf(sent[0]));
  EXPECT_FALSE(sent[0].wait);
  EXPECT_EQ("request", m_chat.lines.back());
  EXPECT_FALSE(m_view->GetAskLocks().MayAsk(2));
  EXPECT_FALSE(Find(MenuOf(kWest), ID_PLAYER_ASK_LOOK).enabled) << "locked for 15 s";

  // The lock's timer frees the chair.
  m_view->SendMessage(WM_TIMER, CLookAskLocks::TimerOf(2));
  EXPECT_TRUE(Find(MenuOf(kWest), ID_PLAYER_ASK_LOOK).enabled);

  // The table's ask button takes the same road.
  m_view->AskToSeeCards(kWest);
  EXPECT_EQ(2u, m_connection.Of(GM_ASK_LOOK).size());
  // Before the deal there is nothing to see: nothing is sent.
  m_view->SendMessage(WM_TIMER, CLookAskLocks::TimerOf(2));
  m_host.cards = 0;
  m_view->AskToSeeCards(kWest);
  EXPECT_EQ(2u, m_connection.Of(GM_ASK_LOOK).size());
  EXPECT_FALSE(Find(MenuOf(kWest), ID_PLAYER_ASK_LOOK).enabled);
  // A user who sits nowhere is never asked.
  m_host.cards = 27;
  m_view->AskToSeeCards(kEye);
  EXPECT_EQ(2u, m_connection.Of(GM_ASK_LOOK).size());
}

TEST_F(PlayerListTest, AGameOverWithAnEmptyChairPutsEachChairOnItsOwnRow) {
  GameOverMsg result;
  memset(&result, 0, sizeof result);
  const int32_t score[4] = {5, 99, -8, 1};
  const int32_t silver[4] = {-100, 99, 300, 2};
  memcpy(result.ScoreDelta, score, sizeof score);
  memcpy(result.SilverDelta, silver, sizeof silver);
  strcpy(result.LevelText[0], "new0");
  strcpy(result.LevelText[1], "new1");
  memset(result.LevelText[2], 'z', 16);  // no terminator
  strcpy(result.LevelText[3], "new3");
  m_view->PostMessage(WM_ALLOW_LOOK, (WPARAM)kOwl, 1);
  ASSERT_TRUE(PumpUntil([&] { return m_view->GetAllowedWatchers().Contains(kOwl); }));

  m_view->ApplyGameResult(result);
  const struct {
    int32_t user;
    const char* level;
    const char* score;
    const char* silver;
  } rows[] = {{kEast, "new0", "5", "900"},
              {kWest, "zzzzzzzzzzzzzzzz", "12", "1302"},
              {kNorth, "new3", "31", "1005"},
              // Watchers' rows keep theirs.
              {kEye, "lv2", "20", "1002"}};
  for (const auto& r : rows) {
    int row = RowOf(r.user);
    ASSERT_GE(row, 0);
    EXPECT_STREQ(r.level, List().GetItemText(row, PLAYER_COL_LEVEL)) << r.user;
    EXPECT_STREQ(r.score, List().GetItemText(row, PLAYER_COL_SCORE)) << r.user;
    EXPECT_STREQ(r.silver, List().GetItemText(row, PLAYER_COL_SILVER)) << r.user;
  }
  EXPECT_EQ(12, theApp.Players[2].Score);
  EXPECT_EQ(1302, theApp.Players[2].Silver);
  EXPECT_EQ(0, m_view->GetAllowedWatchers().Count());
  auto owl = MenuOf(kOwl);
  EXPECT_EQ("允许owl看牌", Find(owl, ID_PLAYER_ALLOW_LOOK).text);
}

// ---- the look-request notice ----

TEST_F(PlayerListTest, AgreeingAllowsTheWatcherAndRefusingSendsNothing) {
  const int openBefore = CSlideNotifyDlg::GetOpenCount();
  AskLookMsg ask = {kOwl};
  m_view->OnLookRequest(ask);
  ASSERT_EQ(openBefore + 1, CSlideNotifyDlg::GetOpenCount());
  HWND notice = FindNotice();
  ASSERT_NE((HWND)NULL, notice);
  RiseFully(notice);
  EXPECT_STREQ("owl", WindowText(::GetDlgItem(notice, IDC_LOOK_NAME)));
  EXPECT_STREQ("同意", WindowText(::GetDlgItem(notice, IDC_LOOK_AGREE)));
  EXPECT_STREQ("拒绝", WindowText(::GetDlgItem(notice, IDC_LOOK_REFUSE)));
  EXPECT_FALSE(panetest::SaveShot(notice, "lookrequest").empty());

  Click(notice, IDC_LOOK_AGREE);
  ASSERT_TRUE(PumpUntil([&] { return m_connection.Of(GM_ALLOW_LOOK).size() == 1; }));
  EXPECT_EQ(AllowBody(kOwl, 1), HexOf(m_connection.Of(GM_ALLOW_LOOK)[0]));
  EXPECT_TRUE(m_view->GetAllowedWatchers().Contains(kOwl));
  EXPECT_EQ("permission:100 allows 505 chair 0", m_chat.lines.back());
  EXPECT_TRUE(SinkAway(notice)) << "it sinks at once and goes";
  EXPECT_EQ(openBefore, CSlideNotifyDlg::GetOpenCount());

  ask.WatcherId = kEye;
  m_view->OnLookRequest(ask);
  notice = FindNotice();
  ASSERT_NE((HWND)NULL, notice);
  Click(notice, IDC_LOOK_REFUSE);
  EXPECT_TRUE(SinkAway(notice));
  Pump();
  EXPECT_EQ(1u, m_connection.Of(GM_ALLOW_LOOK).size()) << "refusing sends nothing";
  EXPECT_FALSE(m_view->GetAllowedWatchers().Contains(kEye));

  // Nobody answers: the notice sinks when its time is over, and nothing is sent.
  m_view->OnLookRequest(ask);
  notice = FindNotice();
  RiseFully(notice);
  ::SendMessageA(notice, WM_TIMER, CSlideNotifyDlg::kHoldTimer, 0);
  EXPECT_TRUE(SinkAway(notice));
  Pump();
  EXPECT_EQ(1u, m_connection.Of(GM_ALLOW_LOOK).size());

  // A notice whose player list is gone drops the answer.
  m_view->OnLookRequest(ask);
  notice = FindNotice();
  Close();
  Click(notice, IDC_LOOK_AGREE);
  EXPECT_TRUE(SinkAway(notice));
  Pump();
  EXPECT_EQ(1u, m_connection.Of(GM_ALLOW_LOOK).size());
  Open(FALSE);
}

TEST_F(PlayerListTest, RequestsAgainAndAgainOpenOneNoticePerAskerAndAFewInAll) {
  auto notices = [] {
    struct Search {
      static BOOL CALLBACK Each(HWND w, LPARAM found) {
        if (::GetDlgItem(w, IDC_LOOK_AGREE) != NULL) reinterpret_cast<std::vector<HWND>*>(found)->push_back(w);
        return TRUE;
      }
    };
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), Search::Each, (LPARAM)&found);
    return found;
  };
  ASSERT_TRUE(notices().empty());
  // One watcher asking again and again: his earlier notice goes with each new one.
  HWND earlier = NULL;
  for (int i = 0; i < 20; ++i) {
    m_view->OnLookRequest(AskLookMsg{kOwl});
    std::vector<HWND> open = notices();
    ASSERT_EQ(1u, open.size()) << i;
    if (earlier != NULL) {
      EXPECT_FALSE(::IsWindow(earlier)) << i;
    }
    earlier = open[0];
  }
  EXPECT_EQ(1, CLookRequestDlg::GetOpenNotices().GetCount());
  EXPECT_STREQ("owl", WindowText(::GetDlgItem(earlier, IDC_LOOK_NAME)));
  // Many askers (a server repeating made-up ones): a few notices in all, and the
  // one already open may still be renewed.
  for (int32_t asker = 7000; asker < 7040; ++asker) m_view->OnLookRequest(AskLookMsg{asker});
  EXPECT_EQ(size_t(CLookNoticeList::kMaxOpen), notices().size());
  EXPECT_EQ(CLookNoticeList::kMaxOpen, CLookRequestDlg::GetOpenNotices().GetCount());
  m_view->OnLookRequest(AskLookMsg{kOwl});
  EXPECT_EQ(size_t(CLookNoticeList::kMaxOpen), notices().size());
  EXPECT_FALSE(::IsWindow(earlier));
  // The answer of the renewed notice still reaches the list.
  HWND owl = (HWND)NULL;
  for (HWND w : notices())
    if (WindowText(::GetDlgItem(w, IDC_LOOK_NAME)) == "owl") owl = w;
  ASSERT_NE((HWND)NULL, owl);
  Click(owl, IDC_LOOK_AGREE);
  ASSERT_TRUE(PumpUntil([&] { return m_connection.Of(GM_ALLOW_LOOK).size() == 1; }));
  EXPECT_EQ(AllowBody(kOwl, 1), HexOf(m_connection.Of(GM_ALLOW_LOOK)[0]));
  // Once one has sunk, a new asker is shown again.
  EXPECT_TRUE(SinkAway(owl));
  m_view->OnLookRequest(AskLookMsg{kEye});
  EXPECT_EQ(size_t(CLookNoticeList::kMaxOpen), notices().size());
  EXPECT_NE(nullptr, CLookRequestDlg::GetOpenNotices().Find(kEye));
  for (HWND w : notices()) ::DestroyWindow(w);
  EXPECT_EQ(0, CLookRequestDlg::GetOpenNotices().GetCount());
}

TEST_F(PlayerListTest, TheRejectSettingAndTheUnwelcomeMarkShowNoNotice) {
  const int openBefore = CSlideNotifyDlg::GetOpenCount();
  theApp.RejectKanPaiAsk = 1;
  m_view->OnLookRequest(AskLookMsg{kOwl});
  EXPECT_EQ(openBefore, CSlideNotifyDlg::GetOpenCount());
  EXPECT_EQ((HWND)NULL, FindNotice());
  theApp.RejectKanPaiAsk = 0;
  theApp.LookOns[5].UnwelcomeMark = 1;
  m_view->OnLookRequest(AskLookMsg{kOwl});
  EXPECT_EQ(openBefore, CSlideNotifyDlg::GetOpenCount());
  EXPECT_TRUE(m_connection.sent.empty());
}

TEST_F(PlayerListTest, TheNoticeShowsTheAskersPortraitOrTheDefaultOne) {
  struct Case {
    int32_t asker;
    const char* name;
    BOOL ownPortrait;
  } cases[] = {
      {kEye, "eye", TRUE},
      {kOwl, "owl", FALSE},  // his portrait is a folder, not a file
      {4242, "", FALSE},     // not listed: nobody's name, never another watcher's
  };
  for (const Case& c : cases) {
    CLookRequestDlg* notice = new CLookRequestDlg(m_view);
    notice->SetAskerId(c.asker);
    ASSERT_TRUE(notice->Show(IDD_LOOK_REQUEST, NULL));
    HWND hwnd = notice->m_hWnd;
    HBITMAP shown = notice->GetShownPortrait();
    HBITMAP byStatic = (HBITMAP)::SendDlgItemMessageA(hwnd, IDC_LOOK_PORTRAIT, STM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_EQ(shown, byStatic) << c.asker;
    EXPECT_EQ(!c.ownPortrait, shown == notice->GetDefaultPortrait()) << c.asker;
    EXPECT_STREQ(c.name, WindowText(::GetDlgItem(hwnd, IDC_LOOK_NAME))) << c.asker;
    BITMAP info;
    ASSERT_EQ((int)sizeof info, ::GetObjectA(shown, sizeof info, &info));
    EXPECT_EQ(32, info.bmWidth);
    // The file's colour, or the default portrait's pale ground, read back from the
    // bitmap itself.
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, shown);
    EXPECT_EQ(c.ownPortrait ? PortraitColour(kPortraitEye) : RGB(214, 228, 240), ::GetPixel(dc, 3, 3)) << c.asker;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_LOOK_REFUSE, STN_CLICKED), 0);
    ASSERT_TRUE(SinkAway(hwnd));
    // The asker's own picture goes with the notice.
    if (c.ownPortrait) {
      EXPECT_EQ(0u, ::GetObjectType(shown)) << c.asker;
    }
  }
}

// ---- the details dialog ----

class UserInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    SeatTheTable(FALSE);
    ASSERT_TRUE(m_lobby.CreateLobby());
    theApp.Launch.LobbyWindow = (uint32_t)(UINT_PTR)m_lobby.m_hWnd;
    ASSERT_NE(nullptr, CUserInfoDlg::Open(NULL, m_dialog));
    m_dialog->SetWindowPos(NULL, panetest::kOffScreen, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void TearDown() override {
    if (m_dialog != nullptr) m_dialog->DestroyWindow();  // deletes itself and clears m_dialog
    EXPECT_EQ(nullptr, m_dialog);
    m_lobby.DestroyWindow();
    Pump();
  }
  void ShowFilled(const PlayerInfo& record) {
    m_dialog->SetUserInfo(record);
    m_dialog->ShowWindow(SW_SHOWNOACTIVATE);
    m_dialog->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    Pump();
  }
  CString Field(int id) { return WindowText(m_dialog->GetDlgItem(id)->m_hWnd); }
  // A pixel of the dialog's ground as it erases it: white, with the portrait.
  COLORREF GroundPixel(int x, int y) {
    CRect client;
    m_dialog->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    EXPECT_TRUE(m_dialog->SendMessage(WM_ERASEBKGND, (WPARAM)canvas.dc.m_hDC));
    return canvas.Pixel(x, y);
  }

  LobbyWindow m_lobby;
  CUserInfoDlg* m_dialog = nullptr;
};

TEST_F(UserInfoTest, FillsTheFieldsAndItsPortrait) {
  PlayerInfo r = theApp.LookOns[0];  // eye, a watcher of chair 2
  r.Wins = 3;
  r.Losses = 1;
  r.Disconnects = 1;
  r.NetSpeed = 12;
  r.Experience = 345;
  r.FriendMark = 1;
  strcpy(r.NickName, "nick");
  strcpy(r.WatchedName, "west");
  ShowFilled(r);
  EXPECT_STREQ("详细信息", WindowText(m_dialog->m_hWnd));
  EXPECT_STREQ("eye", Field(IDC_INFO_USER_NAME));
  EXPECT_STREQ("nick", Field(IDC_INFO_NICK_NAME));
  EXPECT_STREQ("1002两", Field(IDC_INFO_SILVER));
  EXPECT_STREQ("lv2", Field(IDC_INFO_LEVEL));
  EXPECT_STREQ("20", Field(IDC_INFO_SCORE));
  EXPECT_STREQ("345", Field(IDC_INFO_EXPERIENCE));
  EXPECT_STREQ("25.00%", Field(IDC_INFO_DROP_RATE));
  EXPECT_STREQ("12", Field(IDC_INFO_NET_SPEED));
  EXPECT_STREQ("75.00%", Field(IDC_INFO_WIN_RATE));
  EXPECT_STREQ("是", Field(IDC_INFO_FRIEND));
  EXPECT_STREQ("", Field(IDC_INFO_UNWELCOME));
  EXPECT_STREQ("west", Field(IDC_INFO_WATCHING));
  EXPECT_FALSE(Field(IDC_INFO_WEALTH).IsEmpty());
  EXPECT_EQ(PortraitColour(kPortraitEye), GroundPixel(CUserInfoDlg::kPortraitX + 16, CUserInfoDlg::kPortraitY + 16));
  EXPECT_EQ(RGB(255, 255, 255), GroundPixel(CUserInfoDlg::kPortraitX + 40, CUserInfoDlg::kPortraitY + 16));
  EXPECT_FALSE(panetest::SaveShot(m_dialog->m_hWnd, "userinfo").empty());

  // Without a portrait file the application's icon takes its place.
  r.Portrait = kPortraitMissing;
  ShowFilled(r);
  EXPECT_EQ(1, m_dialog->GetPortraitList().GetImageCount());
  // The icon's felt at its top edge.
  EXPECT_EQ(RGB(30, 156, 50), GroundPixel(CUserInfoDlg::kPortraitX + 16, CUserInfoDlg::kPortraitY + 2));
  // No games: the rates' defaults.
  r.Wins = r.Losses = r.Draws = 0;
  ShowFilled(r);
  EXPECT_STREQ("0.00%", Field(IDC_INFO_DROP_RATE));
  EXPECT_STREQ("100%", Field(IDC_INFO_WIN_RATE));
}

// A field as the screen keeps it: every repaint lands on what the one before left.
class FieldOnScreen {
public:
  explicit FieldOnScreen(CWnd* field) : m_field(field->m_hWnd), m_canvas(Width(field), Height(field), RGB(255, 255, 255)) {}
  void Repaint() {
    ::SendMessageA(m_field, WM_PRINTCLIENT, (WPARAM)m_canvas.dc.m_hDC, PRF_CLIENT | PRF_ERASEBKGND);
  }
  // Pixels that are not the white ground, between two fractions of the width.
  int InkIn(double from, double to) const {
    CRect part((int)(m_canvas.Width() * from), 0, (int)(m_canvas.Width() * to), m_canvas.Height());
    return part.Width() * part.Height() - m_canvas.Count(part, RGB(255, 255, 255));
  }

private:
  static int Width(CWnd* w) {
    CRect r;
    w->GetClientRect(&r);
    return r.Width();
  }
  static int Height(CWnd* w) {
    CRect r;
    w->GetClientRect(&r);
    return r.Height();
  }
  HWND m_field;
  uitest::DibCanvas m_canvas;
};

TEST_F(UserInfoTest, AShorterRefillLeavesNoOldTextBehind) {
  PlayerInfo r = theApp.Players[2];
  memset(r.UserName, 'W', sizeof r.UserName);  // fills its field: no terminator
  memset(r.NickName, 'M', sizeof r.NickName);
  ShowFilled(r);
  EXPECT_EQ(std::string(32, 'W'), (LPCTSTR)Field(IDC_INFO_USER_NAME));
  FieldOnScreen name(m_dialog->GetDlgItem(IDC_INFO_USER_NAME)), nick(m_dialog->GetDlgItem(IDC_INFO_NICK_NAME));
  name.Repaint();
  nick.Repaint();
  ASSERT_GT(name.InkIn(0.0, 0.2), 0) << "the probe sees the long name";
  ASSERT_GT(nick.InkIn(0.6, 1.0), 0) << "the probe sees the long nickname";
  strcpy(r.UserName, "ab");
  strcpy(r.NickName, "c");
  ShowFilled(r);
  name.Repaint();
  nick.Repaint();
  EXPECT_EQ(0, name.InkIn(0.0, 0.3)) << "the centred short name stands in the middle only";
  EXPECT_EQ(0, nick.InkIn(0.4, 1.0));
  EXPECT_GT(name.InkIn(0.3, 0.7), 0);
}

TEST_F(UserInfoTest, CloseAndEscapeHideItAndRefreshAsksTheLobby) {
  ShowFilled(theApp.Players[0]);
  ASSERT_TRUE(m_dialog->IsWindowVisible());
  m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_INFO_REFRESH, STN_CLICKED),
                        (LPARAM)m_dialog->GetDlgItem(IDC_INFO_REFRESH)->m_hWnd);
  ASSERT_TRUE(PumpUntil([&] { return m_lobby.posted.size() == 1; }));
  EXPECT_EQ((LPARAM)kEast, m_lobby.posted[0].lParam);
  EXPECT_TRUE(m_dialog->IsWindowVisible());

  m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_INFO_CLOSE, STN_CLICKED),
                        (LPARAM)m_dialog->GetDlgItem(IDC_INFO_CLOSE)->m_hWnd);
  EXPECT_FALSE(m_dialog->IsWindowVisible());
  EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd)) << "only hidden";
  ShowFilled(theApp.Players[0]);
  m_dialog->SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_FALSE(m_dialog->IsWindowVisible());
  EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd));
  m_dialog->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  Pump();
  EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd));
}

// The object deletes itself with its window and clears its holder then: however
// the window goes, the holder never names a freed object. Its owner's own
// WM_DESTROY comes after an owned popup is gone.
class DetailsOwner : public CWnd {
public:
  BOOL Make() { return CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
  CUserInfoDlg* details = nullptr;
  bool destroyed = false;
  CUserInfoDlg* detailsAtDestroy = reinterpret_cast<CUserInfoDlg*>(1);

protected:
  afx_msg void OnDestroy() {
    destroyed = true;
    detailsAtDestroy = details;
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DetailsOwner, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(UserInfoHolder, IsClearedWhenTheWindowGoes) {
  LobbyWindow lobby;
  ASSERT_TRUE(lobby.CreateLobby());
  theApp.Launch.LobbyWindow = (uint32_t)(UINT_PTR)lobby.m_hWnd;
  enum Ending { OWN_WINDOW, OWNER, CLOSE_THEN_OWNER };
  const struct {
    const char* name;
    Ending ending;
  } cases[] = {
      {"its own window destroyed", OWN_WINDOW},
      {"its owner destroyed", OWNER},
      {"closed (only hidden), then its owner destroyed", CLOSE_THEN_OWNER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DetailsOwner owner;
    ASSERT_TRUE(owner.Make());
    CUserInfoDlg* dlg = CUserInfoDlg::Open(&owner, owner.details);
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(dlg, owner.details);
    HWND hwnd = dlg->m_hWnd;
    EXPECT_EQ(owner.m_hWnd, ::GetWindow(hwnd, GW_OWNER));
    dlg->SetUserInfo(theApp.Players[0]);
    if (c.ending == OWN_WINDOW) {
      dlg->DestroyWindow();
      EXPECT_EQ(nullptr, owner.details);
      owner.DestroyWindow();
    } else {
      if (c.ending == CLOSE_THEN_OWNER) {
        dlg->SendMessage(WM_COMMAND, IDCANCEL);
        EXPECT_TRUE(::IsWindow(hwnd));
        EXPECT_EQ(dlg, owner.details);
      }
      owner.DestroyWindow();
      EXPECT_TRUE(owner.destroyed);
      EXPECT_EQ(nullptr, owner.detailsAtDestroy) << "gone before its owner's WM_DESTROY";
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, owner.details);
  }
  lobby.DestroyWindow();
  Pump();
}

// A template whose fields the system cannot make: the dialog's window is made and
// destroyed again inside the creation, which deletes the object on the way.
TEST(UserInfoHolder, AWindowThatCannotBeMadeLeavesNothingBehind) {
  CUserInfoDlg* holder = reinterpret_cast<CUserInfoDlg*>(1);
  {
    CWindowRefusal refuse("Edit");
    ASSERT_TRUE(refuse.Active());
    EXPECT_EQ(nullptr, CUserInfoDlg::Open(NULL, holder));
  }
  EXPECT_EQ(nullptr, holder);
  // And a later one opens as ever.
  ASSERT_NE(nullptr, CUserInfoDlg::Open(NULL, holder));
  holder->DestroyWindow();
  EXPECT_EQ(nullptr, holder);
  Pump();
}

}  // namespace
