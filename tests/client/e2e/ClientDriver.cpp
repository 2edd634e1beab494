#include "tests/client/e2e/ClientDriver.h"

#include <algorithm>
#include <cstdio>

#include "client/table/TableGeometry.h"
#include "client/table/TableModel.h"
#include "client/table/TableResources.h"

namespace {

const char kFrameClass[] = "GameFrame";
const int kPaneFirst = 0xE900;  // the frame's first pane; a splitter's pane (0, 0)
const int kMyHand = 3;          // the bottom seat
const int kBoxButtons[] = {IDOK, IDCANCEL, IDYES, IDNO};

struct FindWindowOf {
  DWORD pid;
  const std::function<bool(HWND)>* match;
  HWND found;
};

BOOL CALLBACK FindWindowOfProc(HWND hWnd, LPARAM lParam) {
  FindWindowOf* find = reinterpret_cast<FindWindowOf*>(lParam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  if ((find->pid != 0 && pid != find->pid) || !(*find->match)(hWnd)) return TRUE;
  find->found = hWnd;
  return FALSE;
}

bool HasClass(HWND hWnd, const char* className) {
  char name[64] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  return lstrcmpA(name, className) == 0;
}

struct FindBoxes {
  DWORD pid;
  std::vector<DriverBox>* boxes;
};

BOOL CALLBACK AddChildText(HWND hWnd, LPARAM lParam) {
  char name[32] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  if (lstrcmpiA(name, "Static") != 0) return TRUE;
  char text[1024] = "";
  ::GetWindowTextA(hWnd, text, sizeof text);
  std::string* all = reinterpret_cast<std::string*>(lParam);
  // A Static without text adds nothing, not even an empty line.
  if (text[0] != 0) {
    if (!all->empty()) *all += "\n";
    *all += text;
  }
  return TRUE;
}

BOOL CALLBACK FindBoxesProc(HWND hWnd, LPARAM lParam) {
  FindBoxes* find = reinterpret_cast<FindBoxes*>(lParam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  char name[32] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  // #32770 is the window class Windows gives to dialogs, so the class alone does not tell a
  // message box from another dialog.
  if (pid != find->pid || lstrcmpA(name, "#32770") != 0 || !::IsWindowVisible(hWnd)) return TRUE;
  // A box has at least one of the push buttons; the notice (a dialog too) has none.
  bool button = false;
  for (int id : kBoxButtons) button = button || (::GetDlgItem(hWnd, id) != NULL && ::IsWindowVisible(::GetDlgItem(hWnd, id)));
  if (!button) return TRUE;
  DriverBox box;
  box.Window = hWnd;
  char title[256] = "";
  ::GetWindowTextA(hWnd, title, sizeof title);
  box.Title = title;
  ::EnumChildWindows(hWnd, AddChildText, reinterpret_cast<LPARAM>(&box.Text));
  find->boxes->push_back(box);
  return TRUE;
}

void Note(const PlayOptions& options, const std::string& text) {
  if (options.Log) options.Log(text);
}

std::string IdsText(const std::vector<int>& ids) {
  std::string s;
  for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
  return "[" + s + "]";
}

std::vector<int> IntList(const CPeerJson& list) {
  std::vector<int> out;
  for (size_t i = 0; i < list.Size(); ++i) out.push_back((int)list[i].AsInt());
  return out;
}

}  // namespace

HWND E2eFindWindow(DWORD pid, const std::function<bool(HWND)>& match) {
  FindWindowOf find = {pid, &match, NULL};
  ::EnumWindows(FindWindowOfProc, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// The condition is tested before the clock, so it is tried at least once even with a timeout of 0.
bool E2eWaitFor(const std::function<bool()>& pred, int timeoutMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    if (pred()) return true;
    // The unsigned difference stays right when the tick count wraps around to 0 during the wait.
    if ((int)(::GetTickCount() - start) >= timeoutMs) return false;
    ::Sleep(20);
  }
}

std::string GbkToUtf8(const std::string& gbk) {
  // Both conversions fail on a length of 0, so empty text is answered here. The explicit lengths
  // below keep a terminator out of the counts.
  if (gbk.empty()) return std::string();
  int n = ::MultiByteToWideChar(936, 0, gbk.data(), (int)gbk.size(), NULL, 0);
  std::wstring wide((size_t)n, L'\0');
  ::MultiByteToWideChar(936, 0, gbk.data(), (int)gbk.size(), &wide[0], n);
  int m = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, NULL, 0, NULL, NULL);
  std::string out((size_t)m, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, &out[0], m, NULL, NULL);
  return out;
}

bool CClientDriver::WaitForFrame(DWORD pid, int timeoutMs) {
  m_pid = pid;
  m_frame = m_table = NULL;
  return E2eWaitFor(
      [this] {
        HWND frame = E2eFindWindow(m_pid, [](HWND w) { return HasClass(w, kFrameClass); });
        if (frame == NULL) return false;
        HWND splitter = ::GetDlgItem(frame, kPaneFirst);
        HWND table = splitter != NULL ? ::GetDlgItem(splitter, kPaneFirst) : NULL;
        if (table == NULL || ::GetDlgItem(table, IDC_TABLE_START) == NULL) return false;
        m_frame = frame;
        m_table = table;
        if (m_pid == 0) ::GetWindowThreadProcessId(m_frame, &m_pid);
        return true;
      },
      timeoutMs);
}

bool CClientDriver::WaitForHandlers(int timeoutMs) const {
  DWORD_PTR ignored = 0;
  return m_frame != NULL &&
         ::SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, (UINT)timeoutMs, &ignored) != 0;
}

bool CClientDriver::IsShown(unsigned id) const {
  HWND button = m_table != NULL ? ::GetDlgItem(m_table, (int)id) : NULL;
  return button != NULL && ::IsWindowVisible(button);
}

bool CClientDriver::IsEnabled(unsigned id) const { return IsShown(id) && ::IsWindowEnabled(::GetDlgItem(m_table, (int)id)); }

bool CClientDriver::Click(unsigned id) const {
  // Posts what the button itself would notify its parent of. Nothing here checks that the button
  // is visible or enabled, so callers ask IsEnabled first where it matters.
  HWND button = m_table != NULL ? ::GetDlgItem(m_table, (int)id) : NULL;
  if (button == NULL) return false;
  return ::PostMessageA(m_table, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button) != 0;
}

bool CClientDriver::Command(unsigned id) const {
  return m_frame != NULL && ::PostMessageA(m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0) != 0;
}

// Rebuilds the client's hand in a local model to learn where each card lies, then clicks the
// wanted ones. hand and sortMode must therefore match what the window shows, with no card raised
// yet. On false some clicks may already be posted, which is why PlayGames calls LowerAll
// afterwards.
bool CClientDriver::SelectCards(const std::vector<int>& hand, const std::vector<int>& ids, int sortMode) {
  RECT client;
  if (m_table == NULL || !::GetClientRect(m_table, &client) || client.right <= 0 || client.bottom <= 0) return false;
  if (hand.empty() || hand.size() > (size_t)kHandSlots) return false;
  // The table's own layout of my hand: the cards in the sort order, centred.
  CTableModel model;
  model.SetMetrics(MakeTableMetrics(::GetSystemMetrics(SM_CXSCREEN) <= 800));
  model.SetClientSize(client.right, client.bottom);
  CardId cards[kHandSlots];
  for (int i = 0; i < kHandSlots; ++i) cards[i] = i < (int)hand.size() ? hand[i] : kNoCard;
  model.SetHandCards(kMyHand, (int)hand.size(), cards);
  model.SetHandFaceUp(kMyHand);
  model.SortHand(kMyHand, sortMode);
  const CardSlot* slots = model.HandSlots(kMyHand);
  std::vector<int> wanted = ids;
  // A second pass retries cards that had no reachable point in the first, since the cards toggled
  // meanwhile have changed the model.
  for (int pass = 0; pass < 2 && !wanted.empty(); ++pass) {
    for (int slot = 0; slot < kHandSlots; ++slot) {
      auto it = std::find(wanted.begin(), wanted.end(), (int)slots[slot].Id);
      // A selected card is skipped because a second click would lower it again.
      if (!slots[slot].Present || slots[slot].Selected || it == wanted.end()) continue;
      // A point of the card that no later card covers.
      CRect rect = model.GetHandCardRect(kMyHand, slot);
      CPoint at(-1, -1);
      // Tries every second pixel along the card's middle height: for a card starting at x = 100
      // that is 102, 104 and so on, up to the first point the hit test gives to this slot.
      for (int x = rect.left + 2; x < rect.right - 1 && at.x < 0; x += 2) {
        CPoint p(x, rect.top + rect.Height() / 2);
        if (model.HitTestMyCardAt(p) == slot) at = p;
      }
      if (at.x < 0) continue;
      ::PostMessageA(m_table, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
      ::PostMessageA(m_table, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
      // Keeps the model in step with the click just posted, so the next hit tests see the raised
      // card.
      model.ToggleCard(slot);
      wanted.erase(it);
    }
  }
  return wanted.empty();
}

bool CClientDriver::LowerAll() const {
  if (m_table == NULL) return false;
  // The top left corner lies outside every hand.
  ::PostMessageA(m_table, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
  ::PostMessageA(m_table, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
  return true;
}

std::vector<DriverBox> CClientDriver::Boxes() const {
  std::vector<DriverBox> boxes;
  if (m_pid == 0) return boxes;
  FindBoxes find = {m_pid, &boxes};
  ::EnumWindows(FindBoxesProc, reinterpret_cast<LPARAM>(&find));
  return boxes;
}

bool CClientDriver::Press(const DriverBox& box, int button) {
  HWND control = ::GetDlgItem(box.Window, button);
  if (control == NULL) return false;
  return ::PostMessageA(box.Window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)control) != 0;
}

bool PlayGames(CPeerControl& ctl, CClientDriver& driver, const PlayOptions& options, PlayResult* result) {
  PlayResult local;
  PlayResult& r = result != nullptr ? *result : local;
  const std::string server = "\"server\":" + CPeerJson::Quote(options.Server);
  auto state = [&](CPeerJson* s) {
    // The log is not needed: only the entries from far beyond its end.
    return ctl.Ok("{\"cmd\":\"game\"," + server + ",\"since\":1000000000}", s);
  };
  CPeerJson s;
  if (!state(&s)) {
    r.Error = "the game server does not answer";
    return false;
  }
  const long long startGames = s["games"].AsInt();
  DWORD start = ::GetTickCount();
  HWND lastBox = NULL;
  int lastTurnSerial = -1;
  // What the last look waited for, for the report of a game that stands still.
  std::string waiting = "nothing yet";
  while (r.GamesOver < options.Games) {
    if ((int)(::GetTickCount() - start) > options.TimeoutMs) {
      // A window whose thread is stuck stands still with whatever it showed.
      r.Error = "the games did not end in time; the driver waited for " + waiting + "; the client's window " +
                (driver.WaitForHandlers(10000) ? "answers" : "does not answer");
      return false;
    }
    if (!driver.IsAlive()) {
      r.Error = "the client's window is gone";
      return false;
    }
    if (!state(&s)) {
      r.Error = "the game server does not answer";
      return false;
    }
    long long over = s["games"].AsInt() - startGames;
    // A box of the client: after a game's end it is the score sheet.
    std::vector<DriverBox> boxes = driver.Boxes();
    if (!boxes.empty() && boxes[0].Window != lastBox) {
      const DriverBox& box = boxes[0];
      std::string text = GbkToUtf8(box.Text);
      while (!text.empty() && (text[0] == '\n' || text[0] == '\r')) text.erase(0, 1);
      if (over > r.GamesOver) {
        r.Sheets.push_back(text);
        ++r.GamesOver;
        Note(options, "score sheet: " + text);
        if (options.HoldSheetMs > 0) ::Sleep((DWORD)options.HoldSheetMs);
      } else {
        Note(options, "box: " + text);
      }
      lastBox = box.Window;
      CClientDriver::Press(box, IDOK);
      ::Sleep(100);
      continue;
    }
    if (!boxes.empty()) {
      waiting = "the box it pressed to go";
      ::Sleep(50);
      continue;
    }
    const std::string phase = s["phase"].AsString();
    if (phase != "playing") {
      // Idle at the table: ready for the next game.
      waiting = "the phase \"" + phase + "\" to end";
      if (r.GamesOver + (over > r.GamesOver ? 1 : 0) < options.Games && driver.IsEnabled(IDC_TABLE_START)) {
        Note(options, "start");
        driver.Click(IDC_TABLE_START);
        E2eWaitFor([&] { return !driver.IsShown(IDC_TABLE_START); }, 5000);
      }
      ::Sleep(50);
      continue;
    }
    // My turn, at the server and in the window.
    bool myTurn = s["turn"].AsInt(-1) == options.Chair;
    bool buttons = driver.IsShown(IDC_TABLE_PLAY) && driver.IsShown(IDC_TABLE_PASS);
    int serial = (int)(s["counts"][options.Chair].AsInt() * 1000 + s["log_size"].AsInt());
    if (!myTurn || !buttons || serial == lastTurnSerial) {
      if (!myTurn)
        waiting = "my turn at the server (chair " + s["turn"].Dump() + " is to play)";
      else if (!buttons)
        waiting = std::string("the buttons of my turn (play ") + (driver.IsShown(IDC_TABLE_PLAY) ? "shown" : "hidden") +
                  ", pass " + (driver.IsShown(IDC_TABLE_PASS) ? "shown" : "hidden") + ")";
      else
        waiting = "a new turn (the one of serial " + std::to_string(serial) + " is played)";
      ::Sleep(30);
      continue;
    }
    CPeerJson hint;
    if (!ctl.Ok("{\"cmd\":\"game_hint\"," + server + ",\"chair\":" + std::to_string(options.Chair) + "}", &hint)) {
      waiting = "the server's hint: " + ctl.LastError();
      ::Sleep(30);
      continue;
    }
    lastTurnSerial = serial;
    std::vector<int> hand = IntList(s["hands"][options.Chair]);
    if (!hint["ids"].IsNull()) {
      std::vector<int> ids = IntList(hint["ids"]);
      bool playable = driver.SelectCards(hand, ids, options.SortMode) &&
                      E2eWaitFor([&] { return driver.IsEnabled(IDC_TABLE_PLAY); }, 3000);
      if (playable) {
        Note(options, "play " + IdsText(ids));
        driver.Click(IDC_TABLE_PLAY);
        ++r.Plays;
      } else {
        Note(options, "the table did not take the play " + IdsText(ids));
        driver.LowerAll();
        lastTurnSerial = -1;
      }
    } else if (E2eWaitFor([&] { return driver.IsEnabled(IDC_TABLE_PASS); }, 3000)) {
      Note(options, "pass");
      driver.Click(IDC_TABLE_PASS);
      ++r.Passes;
    } else {
      // Not yet (or no longer) passable here: look again.
      waiting = "the pass button to be enabled";
      lastTurnSerial = -1;
      continue;
    }
    // The move reaches the server (or the turn passes on) before the next look.
    E2eWaitFor(
        [&] {
          CPeerJson t;
          return !state(&t) || t["turn"].AsInt(-1) != options.Chair || t["phase"].AsString() != "playing" ||
                 t["log_size"].AsInt() != s["log_size"].AsInt();
        },
        15000);
    // And the client is back from it. The server takes the move, and the next
    // players theirs, while the client still waits for its reply: until the client
    // is back, its buttons are still those of the move's turn, and a click made on
    // them for the next turn would come before the client knows that turn, which
    // then rightly ignores it (a pass so lost is never made up for by the client's
    // automatic pass when a bomb could beat the play).
    driver.WaitForHandlers(30000);
  }
  return true;
}
