// Two clients at one table of the test game server under Wine, both started by the
// test lobby: the player in chair 0 and a watcher of chair 0. The watcher asks to
// see the cards, the player agrees in his look-request notice, and the watcher's
// table shows the watched hand face up and sorted, with its tool buttons; answers
// whose list is no hand (a wrong count, ids that are no cards) change nothing. The
// chat and call requests are checked to the byte where the server receives them.
//
// What the watcher's table shows is read from the screen: every card's uncovered
// strip is compared with the card library's own picture at the place the table's
// layout gives it. A picture of the watcher's table with the watched hand open is
// kept beside the test program (look_watcher_hand.png).
#include <gtest/gtest.h>

#include "tests/client/e2e/ClientDriver.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "client/table/CardPictures.h"
#include "client/table/TableModel.h"
#include "client/table/TableResources.h"
#include "client/panes/ChatBarResources.h"
#include "tests/client/table/CardSetMaker.h"
#include "tests/client/table/TableWinTestSupport.h"
#include "tests/support/TestLobby.h"

namespace {

const int32_t kPlayer = 1001;
const int32_t kWatcher = 2001;

// The player in chair 0 is a client; bots sit in 1 to 3 and never move, and the
// clock is long, so the hands stay as dealt while the test looks at them.
const char kRoster[] =
    u8R"({"game_id":1,"table":3,"room":{"id":7,"name":"测试房间","table_name":"三号桌"},
  "players":[{"chair":0,"user_id":1001,"name":"zhang","nickname":"东家","silver":10000,"score":0},
   {"chair":1,"user_id":1002,"name":"lisi","nickname":"南家","silver":10000,"score":0,"bot":true},
   {"chair":2,"user_id":1003,"name":"wangwu","nickname":"西家","silver":10000,"score":0,"bot":true},
   {"chair":3,"user_id":1004,"name":"zhaoliu","nickname":"北家","silver":10000,"score":0,"bot":true}],
  "watchers":[{"user_id":2001,"name":"kanke","nickname":"看客","chair":0}]})";

std::string Int(int32_t v) { return PeerHex(&v, 4); }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    if (done()) return true;
    if ((int)(::GetTickCount() - start) > timeoutMs) return false;
    ::Sleep(50);
  }
}

// A top-down 32-bit copy of a bitmap.
std::vector<DWORD> BitmapPixels(HBITMAP bitmap, int* width, int* height) {
  BITMAP info = {};
  std::vector<DWORD> pixels;
  if (!bitmap || !::GetObject(bitmap, sizeof info, &info)) return pixels;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = info.bmWidth;
  bi.bmiHeader.biHeight = -info.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  pixels.resize((size_t)info.bmWidth * info.bmHeight);
  HDC dc = ::GetDC(NULL);
  ::GetDIBits(dc, bitmap, 0, info.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(NULL, dc);
  *width = info.bmWidth;
  *height = info.bmHeight;
  for (DWORD& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// The client area of a window as the screen shows it now.
std::vector<DWORD> ScreenOfClient(HWND window, int* width, int* height) {
  RECT client;
  ::GetClientRect(window, &client);
  POINT origin = {0, 0};
  ::ClientToScreen(window, &origin);
  HDC screen = ::GetDC(NULL);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP shot = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = ::SelectObject(mem, shot);
  ::BitBlt(mem, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::ReleaseDC(NULL, screen);
  std::vector<DWORD> pixels = BitmapPixels(shot, width, height);
  ::DeleteObject(shot);
  return pixels;
}

void SaveScreen(const char* name) {
  int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  std::vector<DWORD> pixels = ScreenOfClient(::GetDesktopWindow(), &w, &h);
  std::string path = std::string(tabletest::ExeFolder()) + name;
  tabletest::SavePng(path.c_str(), pixels.data(), w, h);
}

// The card library the lobby installed, with its pictures by id.
class CCardLibrary {
public:
  explicit CCardLibrary(const std::string& folder) {
    m_module = ::LoadLibraryExA((folder + "qdcardres.dll").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  }
  ~CCardLibrary() {
    if (m_module) ::FreeLibrary(m_module);
  }
  bool IsLoaded() const { return m_module != NULL; }
  std::vector<DWORD> Picture(int id, int* width, int* height) const {
    HBITMAP bitmap = (HBITMAP)::LoadImageA(m_module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    std::vector<DWORD> pixels = BitmapPixels(bitmap, width, height);
    if (bitmap) ::DeleteObject(bitmap);
    return pixels;
  }

private:
  HMODULE m_module = NULL;
};

// How many cards of the bottom hand differ from the pictures a hand of these ids
// (in this order, face up or down) shows at the table's layout; -1 when the table
// cannot be read. Each card is compared on the strip that the next card leaves
// uncovered, away from the rounded corners.
int CountWrongCards(HWND table, const CCardLibrary& cards, const std::vector<int>& ids, bool faceUp,
                    std::string* detail) {
  int w = 0, h = 0;
  std::vector<DWORD> screen = ScreenOfClient(table, &w, &h);
  if (screen.empty()) return -1;
  CTableModel model;
  model.SetMetrics(MakeTableMetrics(::GetSystemMetrics(SM_CXSCREEN) <= 800));
  model.SetClientSize(w, h);
  CardId hand[kHandSlots];
  for (int i = 0; i < kHandSlots; ++i) hand[i] = i < (int)ids.size() ? ids[i] : kNoCard;
  model.SetHandCards(kSeatMine, (int)ids.size(), hand);
  const int step = model.Geometry().Metrics().HandStep[kSeatMine];
  int wrong = 0;
  const CardSlot* slots = model.HandSlots(kSeatMine);
  int last = -1;
  for (int i = 0; i < kHandSlots; ++i)
    if (slots[i].Present) last = i;
  for (int i = 0; i < kHandSlots; ++i) {
    if (!slots[i].Present) continue;
    const int picture = HandCardPicture(kSeatMine, slots[i].Id, faceUp ? 1 : 0);
    int pw = 0, ph = 0;
    std::vector<DWORD> want = cards.Picture(picture, &pw, &ph);
    if (want.empty()) return -1;
    const CRect r = model.GetHandCardRect(kSeatMine, i);
    const int right = i == last ? pw - 4 : step;
    int differ = 0, seen = 0;
    for (int y = 10; y < ph - 10; ++y)
      for (int x = 3; x < right; ++x) {
        const int sx = r.left + x, sy = r.top + y;
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        ++seen;
        if (screen[(size_t)sy * w + sx] != want[(size_t)y * pw + x]) ++differ;
      }
    if (seen == 0 || differ * 50 > seen) {
      ++wrong;
      if (detail) *detail += " slot " + std::to_string(i) + " id " + std::to_string(slots[i].Id);
    }
  }
  return wrong;
}

struct FindWindow {
  int id;
  const char* className;
  HWND found;
};

// A visible top-level window of the process that holds a control of the id.
HWND FindDialogWith(DWORD pid, int controlId) {
  return E2eFindWindow(pid, [controlId](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, controlId); });
}

// A child window whose control of the id is of the class; or, without an id, a
// child of the class itself.
BOOL CALLBACK FindChildProc(HWND hWnd, LPARAM lParam) {
  FindWindow* f = reinterpret_cast<FindWindow*>(lParam);
  HWND probe = f->id ? ::GetDlgItem(hWnd, f->id) : hWnd;
  char name[32] = "";
  if (probe == NULL || !::GetClassNameA(probe, name, sizeof name) || _stricmp(name, f->className) != 0) return TRUE;
  f->found = hWnd;
  return FALSE;
}

HWND FindChild(HWND frame, int controlId, const char* className) {
  FindWindow find = {controlId, className, NULL};
  ::EnumChildWindows(frame, FindChildProc, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// A list row's rectangle in another process's list control.
bool RemoteItemRect(DWORD pid, HWND list, int row, RECT* rect) {
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  bool ok = false;
  void* remote = ::VirtualAllocEx(process, NULL, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  if (remote) {
    RECT ask = {LVIR_BOUNDS, 0, 0, 0};
    SIZE_T moved = 0;
    if (::WriteProcessMemory(process, remote, &ask, sizeof ask, &moved) &&
        ::SendMessageA(list, LVM_GETITEMRECT, (WPARAM)row, (LPARAM)remote) &&
        ::ReadProcessMemory(process, remote, rect, sizeof *rect, &moved))
      ok = rect->bottom > rect->top;
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  ::CloseHandle(process);
  return ok;
}

const unsigned kToolButtons[] = {IDC_TABLE_SORT_BY_COUNT, IDC_TABLE_SELECT_SINGLES, IDC_TABLE_SELECT_PAIRS,
                                 IDC_TABLE_SELECT_TRIPLES, IDC_TABLE_SELECT_BOMBS};

bool ToolsShown(const CClientDriver& driver) {
  for (unsigned id : kToolButtons)
    if (!driver.IsShown(id)) return false;
  return driver.IsShown(IDC_TABLE_SORT_VALUE_DOWN) != driver.IsShown(IDC_TABLE_SORT_VALUE_UP);
}

bool ToolsHidden(const CClientDriver& driver) {
  for (unsigned id : kToolButtons)
    if (driver.IsShown(id)) return false;
  return !driver.IsShown(IDC_TABLE_SORT_VALUE_DOWN) && !driver.IsShown(IDC_TABLE_SORT_VALUE_UP);
}

// The card order of the table: the higher value first, on equal values the higher
// suit.
std::vector<int> Sorted(std::vector<int> ids) {
  auto suit = [](int id) { return id >= 104 ? 4 : id / 26; };
  std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
    const int va = cardtest::ValueOf(a), vb = cardtest::ValueOf(b);
    return va != vb ? va > vb : suit(a) > suit(b);
  });
  return ids;
}

std::string LookAnswerPush(int32_t allowed, const std::vector<int>& ids) {
  std::string list;
  for (size_t i = 0; i < ids.size(); ++i) list += (i ? "," : "") + std::to_string(ids[i]);
  return OneLine(R"({"cmd":"game_push","id":101031,"to":{"user":2001},"player":1001,"chair":0,"watcher":2001,
    "allowed":)" + std::to_string(allowed) + R"(,"ids":[)" + list + "]}");
}

class LookE2e : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_info.Load()) << m_info.Error();
    ASSERT_TRUE(m_ctl.Open(m_info)) << m_ctl.LastError();
    ASSERT_TRUE(m_install.Load()) << m_install.Error;
    ASSERT_FALSE(m_install.ClientExe.empty()) << "the installation carries no client";
    CPeerJson game;
    ASSERT_TRUE(m_ctl.Ok(OneLine(std::string(R"({"cmd":"new_game","roster":)") + kRoster +
                                 R"(,"config":{"think_ms":null,"turn_seconds":900,"ready_ms":0},"key":")" +
                                 m_install.Key("ServerKey") + "\"}"),
                         &game))
        << game.Dump();
    m_server = game["server"].AsString();
    ASSERT_TRUE(m_lobby.Create(m_install, "\"server\":" + CPeerJson::Quote(m_server) +
                                              ",\"client\":" + CPeerJson::Quote(m_install.ClientExe)))
        << m_lobby.Error();
    ASSERT_TRUE(m_lobby.Start(60000)) << m_lobby.Error();
  }

  // The clients this test had the lobby start end with it: a seated player in a
  // running game would ask before closing, and nobody is there to answer.
  // Each by the handle taken as it started: by then its process id may name
  // another process.
  void TearDown() override {
    for (HANDLE process : m_processes) {
      ::TerminateProcess(process, 1);
      ::WaitForSingleObject(process, 10000);
      ::CloseHandle(process);
    }
    m_lobby.Quit();
  }
  DWORD Launch(int32_t user) {
    DWORD pid = m_lobby.Launch("\"user\":" + std::to_string(user));
    HANDLE process = pid ? ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid) : NULL;
    if (process) m_processes.push_back(process);
    return pid;
  }

  CPeerJson Game(const std::string& cmd, const std::string& members = std::string()) {
    return m_ctl.Command("{\"cmd\":\"" + cmd + "\",\"server\":" + CPeerJson::Quote(m_server) +
                         (members.empty() ? "" : "," + members) + "}");
  }
  // The server's log entries of a kind, waited for.
  CPeerJson WaitLog(const char* kind, int count = 1) {
    return Game("game_wait", std::string("\"log\":\"") + kind + "\",\"count\":" + std::to_string(count) +
                                 ",\"timeout_ms\":30000");
  }

  CPeerInfo m_info;
  CPeerControl m_ctl;
  CTestInstall m_install;
  CTestLobby m_lobby{m_ctl};
  std::string m_server;
  std::vector<HANDLE> m_processes;
};

TEST_F(LookE2e, TheWatcherSeesTheHandTheBadAnswersChangeNothingAndChatAndCallArrive) {
  CCardLibrary cards(m_install.LobbyFolder);
  ASSERT_TRUE(cards.IsLoaded());

  // The player enters, starts, and the game is dealt.
  CClientDriver player;
  DWORD playerPid = Launch(kPlayer);
  ASSERT_NE(0u, playerPid) << m_lobby.Error();
  ASSERT_TRUE(player.WaitForFrame(playerPid, 60000));
  ASSERT_TRUE(WaitUntil([&] { return player.IsShown(IDC_TABLE_START); }, 60000));
  ASSERT_TRUE(player.Click(IDC_TABLE_START));
  ASSERT_TRUE(Game("game_wait", "\"phase\":\"playing\",\"timeout_ms\":60000")["done"].AsBool());
  CPeerJson state = Game("game");
  std::vector<int> hand;
  for (size_t i = 0; i < state["hands"][0].Size(); ++i) hand.push_back((int)state["hands"][0][i].AsInt());
  ASSERT_EQ(27u, hand.size());

  // The watcher enters the running game: the watched hand face down, the ask button.
  CClientDriver watcher;
  DWORD watcherPid = Launch(kWatcher);
  ASSERT_NE(0u, watcherPid) << m_lobby.Error();
  ASSERT_TRUE(watcher.WaitForFrame(watcherPid, 60000));
  ASSERT_TRUE(WaitUntil([&] { return watcher.IsEnabled(IDC_TABLE_ASK_TO_SEE); }, 60000));
  EXPECT_TRUE(ToolsHidden(watcher));

  // The watcher asks; the player's notice slides in and he agrees.
  ASSERT_TRUE(watcher.Click(IDC_TABLE_ASK_TO_SEE));
  CPeerJson asked = WaitLog("ask_look");
  ASSERT_TRUE(asked["done"].AsBool()) << asked.Dump();
  EXPECT_EQ(kWatcher, asked["entries"][0]["watcher"].AsInt());
  EXPECT_TRUE(WaitUntil([&] { return !watcher.IsEnabled(IDC_TABLE_ASK_TO_SEE); }, 5000))
      << "the ask button pauses";
  HWND notice = NULL;
  ASSERT_TRUE(WaitUntil([&] { return (notice = FindDialogWith(playerPid, 1026)) != NULL; }, 30000))
      << "no look-request notice";
  ::PostMessageA(notice, WM_COMMAND, MAKEWPARAM(1026, STN_CLICKED), (LPARAM)::GetDlgItem(notice, 1026));
  CPeerJson allowed = WaitLog("allow_look");
  ASSERT_TRUE(allowed["done"].AsBool()) << allowed.Dump();
  EXPECT_EQ(kWatcher, allowed["entries"][0]["watcher"].AsInt());
  EXPECT_EQ(1, allowed["entries"][0]["allowed"].AsInt());

  // The watcher's table: the tool buttons, and the hand face up in the card order.
  ASSERT_TRUE(WaitUntil([&] { return ToolsShown(watcher); }, 30000)) << "no tool buttons for the open hand";
  // The player's window goes out of the way of the watcher's.
  ::ShowWindow(player.Frame(), SW_MINIMIZE);
  ::SetForegroundWindow(watcher.Frame());
  const std::vector<int> sorted = Sorted(hand);
  std::string detail;
  EXPECT_TRUE(WaitUntil([&] { return CountWrongCards(watcher.Table(), cards, sorted, true, nullptr) == 0; }, 15000));
  EXPECT_EQ(0, CountWrongCards(watcher.Table(), cards, sorted, true, &detail)) << detail;
  SaveScreen("look_watcher_hand.png");

  // A refusal closes the hand again; then answers that are no hand change nothing,
  // which the exchange activity pushed after them shows they were read.
  ASSERT_TRUE(m_ctl.Ok(LookAnswerPush(0, {})));
  ASSERT_TRUE(WaitUntil([&] { return ToolsHidden(watcher); }, 15000));
  std::vector<int> fewer(hand.begin(), hand.end() - 1), past = hand, twice = hand;
  past[5] = 108;
  twice[5] = twice[6];
  // The same cards in another order.
  std::vector<int> rotated = hand;
  rotated.erase(rotated.begin());
  rotated.push_back(hand[0]);
  ASSERT_TRUE(m_ctl.Ok(LookAnswerPush(1, fewer)));
  ASSERT_TRUE(m_ctl.Ok(LookAnswerPush(1, past)));
  ASSERT_TRUE(m_ctl.Ok(LookAnswerPush(1, twice)));
  // 26 of the hand and an id far outside the pack, written as raw words.
  std::string words = "[1001,0,2001,1";
  for (int i = 0; i < 26; ++i) words += "," + std::to_string(hand[i]);
  words += ",5000]";
  ASSERT_TRUE(m_ctl.Ok(R"({"cmd":"game_push","id":101031,"to":{"user":2001},"ints":)" + words + "}"));
  ASSERT_TRUE(m_ctl.Ok(R"({"cmd":"game_push","id":102000,"to":{"user":2001},"activity":5})"));
  ASSERT_TRUE(WaitUntil([&] { return watcher.IsShown(IDC_TABLE_EXCHANGE); }, 15000));
  EXPECT_TRUE(ToolsHidden(watcher));
  detail.clear();
  EXPECT_EQ(0, CountWrongCards(watcher.Table(), cards, hand, false, &detail)) << "face down:" << detail;
  // The hand itself opens it again.
  ASSERT_TRUE(m_ctl.Ok(LookAnswerPush(1, rotated)));
  EXPECT_TRUE(WaitUntil([&] { return ToolsShown(watcher); }, 15000));
  EXPECT_TRUE(WaitUntil([&] { return CountWrongCards(watcher.Table(), cards, sorted, true, nullptr) == 0; }, 15000));

  // Chat from the watcher: Enter in the input sends the text, to the byte.
  HWND chat = FindChild(watcher.Frame(), IDC_CHAT_INPUT, "ComboBox");
  ASSERT_NE((HWND)NULL, chat);
  const char kText[] = "\xc4\xe3\xba\xc3 look";  // "你好 look" in GBK
  ::SendMessageA(::GetDlgItem(chat, IDC_CHAT_INPUT), WM_SETTEXT, 0, (LPARAM)kText);
  ::PostMessageA(chat, WM_COMMAND, IDOK, 0);
  CPeerJson said = WaitLog("chat");
  ASSERT_TRUE(said["done"].AsBool()) << said.Dump();
  std::string body = Int(kWatcher) + Int(7) + Int(3) + Int(0) + PeerHex(kText, sizeof kText - 1) +
                     std::string((72 - (sizeof kText - 1)) * 2, '0');
  EXPECT_EQ(body, said["entries"][0]["body"].AsString());

  // A call from the player: the row menu of chair 2's player (the keyboard's menu,
  // on the selected row), down to its call item.
  ::ShowWindow(player.Frame(), SW_RESTORE);
  HWND list = FindChild(player.Frame(), 0, "SysListView32");
  ASSERT_NE((HWND)NULL, list);
  // Rows are the four players in chair order: the third is chair 2. Its rectangle
  // is asked for in the player's process.
  RECT row = {};
  ASSERT_TRUE(RemoteItemRect(playerPid, list, 2, &row));
  POINT at = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
  ::ClientToScreen(list, &at);
  ::PostMessageA(::GetParent(list), WM_CONTEXTMENU, (WPARAM)list, MAKELPARAM(at.x, at.y));
  // The menu's own loop takes the keys: down over its items (not its separators) to
  // the seventh, the call.
  for (int i = 0; i < 7; ++i) ::PostMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
  ::PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
  CPeerJson called = WaitLog("call");
  ASSERT_TRUE(called["done"].AsBool()) << called.Dump();
  EXPECT_EQ(Int(kPlayer) + Int(7) + Int(3) + Int(0) + Int(2) + Int(0) + Int(0),
            called["entries"][0]["body"].AsString());
}

}  // namespace
