/*
 * Runs one client process from its launch to its exit and collects what the lobby and the server
 * recorded about it. CClientRun goes through the run: Launch notes how long the logs are and who
 * the client is, and the later waits and Finish read the logs from there, so it has to come first
 * and Finish last. Its questions go out as JSON through CRowLink, while its clicks and window
 * checks go through CClientDriver. CE2eSuite keeps one game server for the rows to share and lends
 * out its chairs, and RunRowsInParallel runs rows on several threads.
 */
#include "tests/client/e2e/ClientRun.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

namespace {

const int kPollMs = 25;

// Reads a little-endian int: the bytes 2C 01 00 00 give 300. With fewer than four bytes left the
// result is INT32_MIN, so a short body shows up as an odd value instead of a read past its end.
// Each byte is widened to unsigned first, because shifting one of 0x80 or more by 24 would not fit
// a signed int.
int IntAt(const std::vector<unsigned char>& b, size_t at) {
  if (at + 4 > b.size()) return INT32_MIN;
  return (int)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}

// Passed through EnumWindows as its LPARAM. It can live on the stack of VisibleTexts because the
// enumeration ends before that function returns.
struct TextsOf {
  DWORD pid;
  std::string* all;
};

void AddText(HWND hWnd, std::string* all) {
  // Longer texts are cut to 1023 bytes. For another process's window GetWindowText sends no
  // message, so a client whose thread hangs cannot block the caller.
  char text[1024] = "";
  ::GetWindowTextA(hWnd, text, sizeof text);
  if (text[0] == 0) return;
  if (!all->empty()) *all += "\n";
  *all += text;
}

BOOL CALLBACK AddChildTexts(HWND hWnd, LPARAM lParam) {
  if (::IsWindowVisible(hWnd)) AddText(hWnd, reinterpret_cast<std::string*>(lParam));
  return TRUE;
}

BOOL CALLBACK AddWindowTexts(HWND hWnd, LPARAM lParam) {
  TextsOf* find = reinterpret_cast<TextsOf*>(lParam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  // EnumWindows brings the windows of every process. A hidden top-level window is passed over
  // together with its children; TRUE keeps the enumeration going.
  if (pid != find->pid || !::IsWindowVisible(hWnd)) return TRUE;
  AddText(hWnd, find->all);
  ::EnumChildWindows(hWnd, AddChildTexts, reinterpret_cast<LPARAM>(find->all));
  return TRUE;
}

}  // namespace

// The texts stay in the client's own encoding, one per line. Searches compare these raw bytes, and
// error messages convert them with GbkToUtf8.
std::string VisibleTexts(DWORD pid) {
  std::string all;
  TextsOf find = {pid, &all};
  ::EnumWindows(AddWindowTexts, reinterpret_cast<LPARAM>(&find));
  return all;
}

namespace {

// The value of name in "Name=Value;Name=Value", or fallback.
std::string Setting(const std::string& list, const std::string& name, const std::string& fallback) {
  // The '=' belongs to the tag so that a name which merely begins another one does not match.
  std::string tag = name + "=";
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find(';', at);
    if (end == std::string::npos) end = list.size();
    // In "ServerKey=a;LobbyKey=-" the search for LobbyKey fails at 0, moves past the ';' at 11 and
    // matches at 12, giving "-". The first match wins, and "Name=" gives an empty value, not the
    // fallback.
    if (list.compare(at, tag.size(), tag) == 0) return list.substr(at + tag.size(), end - at - tag.size());
    at = end + 1;
  }
  return fallback;
}

}  // namespace

// Gives a run its own folder with a copy of the client and a fresh ini beside it, and returns the
// copy's path. On failure the path is empty and *error says why, so error must not be null. Only
// the last folder level is created here; "games" must already exist.
std::string ClientCopy(const CTestInstall& install, const std::string& name, const std::string& keys,
                       const std::string& web, std::string* error) {
  std::string folder = install.LobbyFolder + "games\\" + name + "\\";
  ::CreateDirectoryA(folder.c_str(), nullptr);
  std::string exe = folder + "dorq.exe";
  // FALSE lets the copy replace one left in the folder by an earlier run.
  if (!::CopyFileA(install.ClientExe.c_str(), exe.c_str(), FALSE)) {
    *error = "cannot copy the client to " + exe;
    return std::string();
  }
  // Deleted first, since the writes below merge into an existing ini and old entries would
  // survive.
  std::string ini = folder + "dorq.ini";
  ::DeleteFileA(ini.c_str());
  for (const char* key : {"ServerKey", "LobbyKey", "DomainKey"}) {
    std::string value = Setting(keys, key, install.Key(key));
    // A key given as "-" is left out of the ini; one that is not mentioned gets the install's
    // value.
    if (value != "-") ::WritePrivateProfileStringA("KEYS", key, value.c_str(), ini.c_str());
  }
  for (size_t at = 0; at < web.size();) {
    size_t end = web.find(';', at);
    if (end == std::string::npos) end = web.size();
    std::string item = web.substr(at, end - at);
    // Split at the first '=', so a value may hold more of them: "A=b=c" writes b=c under A. An
    // item without '=' is skipped.
    size_t eq = item.find('=');
    if (eq != std::string::npos)
      ::WritePrivateProfileStringA("WEB", item.substr(0, eq).c_str(), item.substr(eq + 1).c_str(), ini.c_str());
    at = end + 1;
  }
  return exe;
}

// ---- CRowLink ----

bool CRowLink::Open(std::string* error) {
  CPeerInfo info;
  if (!info.Load()) {
    if (error) *error = info.Error();
    return false;
  }
  if (!m_ctl.Open(info)) {
    if (error) *error = m_ctl.LastError();
    return false;
  }
  return true;
}

// members is raw JSON, appended as it stands, so the caller quotes its strings and gives no
// leading comma. With "\"timeout_ms\":0" the text ends in ,"timeout_ms":0}.
CPeerJson CRowLink::Lobby(const std::string& lobby, const char* cmd, const std::string& members) {
  std::string text = "{\"cmd\":" + CPeerJson::Quote(cmd) + ",\"lobby\":" + CPeerJson::Quote(lobby);
  if (!members.empty()) text += "," + members;
  return m_ctl.Command(OneLine(text + "}"));
}

CPeerJson CRowLink::Server(const std::string& server, const char* cmd, const std::string& members) {
  std::string text = "{\"cmd\":" + CPeerJson::Quote(cmd) + ",\"server\":" + CPeerJson::Quote(server);
  if (!members.empty()) text += "," + members;
  return m_ctl.Command(OneLine(text + "}"));
}

// ---- CClientRun ----

int CClientRun::LogSize() {
  // Only the size: the entries from far beyond the log's end.
  return (int)m_link.Server(m_setup.Server, "game", "\"since\":1000000000")["log_size"].AsInt();
}

bool CClientRun::Launch() {
  // Both log positions are taken before the launch; taken after it, they could already lie beyond
  // the client's first entries. This wait of 0 ms is made for the events_size in its answer.
  CPeerJson probe = m_link.Lobby(m_setup.Lobby, "lobby_wait", "\"event\":\"-\",\"timeout_ms\":0");
  m_lobbyEvents = (int)probe["events_size"].AsInt();
  if (m_setup.GameServer) m_logSize = LogSize();
  CPeerJson answer = m_link.Lobby(m_setup.Lobby, "lobby_launch", m_setup.Launch);
  m_pid = (DWORD)answer["pid"].AsInt();
  m_launch = answer["launch_token"].AsString();
  m_user = (uint32_t)answer["values"]["user"].AsInt();
  if (m_pid == 0) {
    m_error = "lobby_launch: " + answer.Dump();
    return false;
  }
  // Boxes() finds nothing while the pid is 0, so this lets PressBox answer a box that comes up
  // before the frame.
  m_driver.Attach(m_pid);
  return true;
}

bool CClientRun::WaitForFrame(int timeoutMs) {
  if (m_driver.WaitForFrame(m_pid, timeoutMs)) return true;
  // The visible texts go into the error, so a message box that stopped the start can be read
  // there.
  m_error = "the client's frame did not come up; its windows say: " + GbkToUtf8(VisibleTexts(m_pid));
  return false;
}

// Window handles carry 32 significant bits even in a 64-bit process, so the cut loses nothing.
uint32_t CClientRun::FrameToken() const { return (uint32_t)(uintptr_t)m_driver.Frame(); }

// Waits for the frame first if there is none yet. Each of the two waits gets the full timeoutMs,
// so the call can take twice that.
bool CClientRun::WaitForTableData(int timeoutMs) {
  if (m_driver.Frame() == NULL && !WaitForFrame(timeoutMs)) return false;
  CPeerJson got = m_link.Lobby(m_setup.Lobby, "lobby_wait",
                               "\"event\":\"sent\",\"where\":{\"type\":1,\"to\":" + std::to_string(FrameToken()) +
                                   "},\"since\":" + std::to_string(m_lobbyEvents) +
                                   ",\"timeout_ms\":" + std::to_string(timeoutMs));
  if (!got["done"].AsBool() || got["entries"][0]["result"].AsInt() != 1) {
    m_error = "the table data did not reach the frame: " + got.Dump();
    return false;
  }
  m_tableData = got["entries"][0]["plain"].AsHex();
  return true;
}

bool CClientRun::WaitForEnters(int count, int timeoutMs) {
  int seen = 0;
  bool ok = E2eWaitFor(
      [&] {
        CPeerJson s = m_link.Server(m_setup.Server, "game", "\"since\":" + std::to_string(m_logSize));
        const CPeerJson& log = s["log"];
        // Each look counts again from the launch's log position, so the count starts over. Rows in
        // other chairs log to the same server, hence the test for the user.
        seen = 0;
        for (size_t i = 0; i < log.Size(); ++i)
          if (log[i]["kind"].AsString() == "enter" && (uint32_t)log[i]["user"].AsInt() == m_user) ++seen;
        return seen >= count;
      },
      timeoutMs);
  if (!ok) m_error = "the server took " + std::to_string(seen) + " enter requests, not " + std::to_string(count);
  return ok;
}

// The same exchange as CClientDriver::WaitForHandlers, but a failure leaves its reason in m_error.
// Without a frame it fails at once.
bool CClientRun::Sync(int timeoutMs) {
  DWORD_PTR result = 0;
  if (m_driver.Frame() != NULL &&
      ::SendMessageTimeoutA(m_driver.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, (UINT)timeoutMs, &result))
    return true;
  m_error = "the frame does not answer";
  return false;
}

// part is compared with the box's static texts, not its title, in the client's encoding. The press
// is posted, so the box may still be up when this returns TRUE.
bool CClientRun::PressBox(const std::string& part, int button, int timeoutMs) {
  DriverBox found = {};
  bool ok = E2eWaitFor(
      [&] {
        for (const DriverBox& box : m_driver.Boxes())
          if (box.Text.find(part) != std::string::npos) {
            // Copied, because the list returned by Boxes() is gone after this look.
            found = box;
            return true;
          }
        return false;
      },
      timeoutMs);
  if (!ok) {
    m_error = "no box says \"" + GbkToUtf8(part) + "\"; the windows say: " + GbkToUtf8(VisibleTexts(m_pid));
    return false;
  }
  return CClientDriver::Press(found, button);
}

bool CClientRun::WaitForText(const std::string& part, int timeoutMs, std::string* all) {
  std::string texts;
  bool ok = E2eWaitFor(
      [&] {
        texts = VisibleTexts(m_pid);
        return texts.find(part) != std::string::npos;
      },
      timeoutMs);
  // The caller gets the texts of the last look whether or not part was found.
  if (all) *all = texts;
  if (!ok) m_error = "no window says \"" + GbkToUtf8(part) + "\"; they say: " + GbkToUtf8(texts);
  return ok;
}

// Waits for the exit, then gathers the exit notices and what the server took from this client. A
// client that outstays timeoutMs is killed, and the gathering still goes on.
RunOutcome CClientRun::Finish(int timeoutMs) {
  RunOutcome out;
  CPeerJson ended = m_link.Lobby(m_setup.Lobby, "lobby_wait",
                                 "\"event\":\"exited\",\"where\":{\"launch_token\":" +
                                     CPeerJson::Quote(m_launch) + "},\"since\":" + std::to_string(m_lobbyEvents) +
                                     ",\"timeout_ms\":" + std::to_string(timeoutMs));
  out.Ended = ended["done"].AsBool();
  out.ExitCode = (DWORD)ended["entries"][0]["code"].AsInt();
  if (!out.Ended) {
    // Read before the kill, which takes the windows with it. ExitCode was also read earlier, so
    // the 9 below does not appear in the outcome.
    m_error = "the client did not end; its windows say: " + GbkToUtf8(VisibleTexts(m_pid));
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, m_pid);
    if (process != NULL) {
      ::TerminateProcess(process, 9);  // ours, and it would not go
      ::CloseHandle(process);
    }
  }
  // The exit notices went out before the process ended; those of this run name
  // its start (its frame's process, while it lived), or, sent before there was a
  // frame, its user.
  CPeerJson notices = m_link.Lobby(m_setup.Lobby, "lobby_events",
                                   "\"event\":\"exit_notice\",\"since\":" + std::to_string(m_lobbyEvents));
  for (size_t i = 0; i < notices["events"].Size(); ++i) {
    const CPeerJson& n = notices["events"][i];
    bool mine = (!m_launch.empty() && n["launch_token"].AsString() == m_launch) ||
                (n["window"].AsInt() == 0 && (uint32_t)n["user"].AsInt() == m_user);
    if (mine) out.ExitNotices.push_back(n);
  }
  if (m_setup.GameServer) {
    // The connections of this run's entries; each one's close comes after all
    // that the client sent on it.
    CPeerJson s;
    E2eWaitFor(
        [&] {
          s = m_link.Server(m_setup.Server, "game", "\"since\":" + std::to_string(m_logSize));
          const CPeerJson& log = s["log"];
          // Rebuilt from the log in order on each look: after enter on A, enter on B and closed on
          // A, B is left and the wait goes on. A close of another run's connection erases nothing.
          std::set<std::string> open;
          for (size_t i = 0; i < log.Size(); ++i) {
            const std::string kind = log[i]["kind"].AsString();
            if (kind == "enter" && (uint32_t)log[i]["user"].AsInt() == m_user) open.insert(log[i]["conn"].AsString());
            if (kind == "closed") open.erase(log[i]["conn"].AsString());
          }
          return open.empty();
        },
        10000);
    // If the 10 seconds ran out, the counts come from the last look.
    const CPeerJson& log = s["log"];
    for (size_t i = 0; i < log.Size(); ++i) {
      const CPeerJson& e = log[i];
      const std::string kind = e["kind"].AsString();
      if (kind == "enter" && (uint32_t)e["user"].AsInt() == m_user) ++out.Enters;
      if (kind == "leave" && e["by"].AsInt(-1) == m_setup.Chair)
        out.Leaves.push_back({(int)e["leave_kind"].AsInt(), (int)e["chair"].AsInt(), (int)e["user"].AsInt()});
    }
  } else if (!m_setup.Server.empty()) {
    CPeerJson conns = m_link.Server(m_setup.Server, "connections");
    out.Connections = (int)conns["connections"].Size();
    if (out.Connections > 0)
      m_link.Server(m_setup.Server, "wait", "\"closed\":true,\"timeout_ms\":10000");
    // Nothing here is filtered by user or chair, so the numbers belong to this run only if the
    // server serves no other.
    CPeerJson got = m_link.Server(m_setup.Server, "received", "\"conn\":\"all\"");
    for (size_t i = 0; i < got["messages"].Size(); ++i) {
      const CPeerJson& m = got["messages"][i];
      std::vector<unsigned char> body = m["body"].AsHex();
      if (m["id"].AsInt() == 100099) ++out.Enters;
      // Kind, chair and user, in the order used for the game log above; a body shorter than 32
      // bytes gives INT32_MIN for what it lacks.
      if (m["id"].AsInt() == 100120) out.Leaves.push_back({IntAt(body, 20), IntAt(body, 24), IntAt(body, 28)});
    }
  }
  return out;
}

// ---- rows side by side ----

std::vector<RowReport> RunRowsInParallel(const std::vector<std::string>& names,
                                         const std::function<void(size_t, RowReport*)>& run, int width) {
  // Sized before the threads start, so each worker writes to its own element without a lock and
  // the reports keep the order of names.
  std::vector<RowReport> reports(names.size());
  std::atomic<size_t> next(0);
  auto worker = [&] {
    // The atomic increment hands each index to one worker; a worker that finishes early takes the
    // next row.
    for (size_t i = next++; i < names.size(); i = next++) {
      reports[i].Name = names[i];
      try {
        run(i, &reports[i]);
      } catch (...) {
        // An exception leaving a thread's function would end the whole test process, so it becomes
        // a failure of this row.
        reports[i].Failures.push_back("the row threw");
      }
    }
  };
  std::vector<std::thread> threads;
  // At least one thread and no more than there are rows: a width of 8 with 3 names gives 3, a
  // width of 0 gives 1.
  int n = std::max(1, std::min(width, (int)names.size()));
  for (int i = 0; i < n; ++i) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  return reports;
}

// ---- the suite ----

namespace {

// The lobby's roster with every chair a client's: rows in different chairs play
// at one table side by side.
const char kRoster[] = u8R"({"game_id": 1, "lobby_value": 0, "table": 3,
  "room": {"id": 7, "name": "测试房间", "table_name": "三号桌", "notice_period": 600},
  "players": [
    {"chair": 0, "user_id": 1001, "name": "zhang", "silver": 10000},
    {"chair": 1, "user_id": 1002, "name": "lisi", "silver": 8000},
    {"chair": 2, "user_id": 1003, "name": "wangwu", "silver": 12000},
    {"chair": 3, "user_id": 1004, "name": "zhaoliu", "silver": 9500}],
  "watchers": [{"user_id": 2001, "name": "kanke", "chair": 0}]})";

std::mutex g_suiteLock;
std::unique_ptr<CE2eSuite> g_suite;
std::string g_suiteError;

}  // namespace

// Makes the suite on the first call and keeps it, so the pointer is not the caller's to delete. A
// failure is kept too: later calls return null with the same error and do not try again.
CE2eSuite* CE2eSuite::Get(std::string* error) {
  std::lock_guard<std::mutex> hold(g_suiteLock);
  if (!g_suite && g_suiteError.empty()) {
    std::unique_ptr<CE2eSuite> suite(new CE2eSuite(CE2eHarness::Get()));
    if (suite->Make(&g_suiteError)) g_suite = std::move(suite);
  }
  if (error) *error = g_suiteError;
  return g_suite.get();
}

bool CE2eSuite::Make(std::string* error) {
  if (!m_harness.Ready()) {
    *error = m_harness.Error();
    return false;
  }
  if (!m_harness.NewGame("\"roster\":" + OneLine(kRoster), &m_game)) {
    *error = m_harness.Error();
    return false;
  }
  return true;
}

// Lends the lowest free chair, waiting without a time limit while all four are taken. Each chair
// taken must go back through GiveChair, or later rows wait forever.
int CE2eSuite::TakeChair() {
  for (;;) {
    {
      // The lock ends with this block, before the sleep, so that GiveChair can get in.
      std::lock_guard<std::mutex> hold(m_lock);
      for (int c = 0; c < 4; ++c)
        if (m_free[c]) {
          m_free[c] = false;
          return c;
        }
    }
    ::Sleep(kPollMs);
  }
}

// To be called after Finish: Finish picks out entries by user and chair, and those of the chair's
// next row would be mixed in. A number outside 0 to 3 is ignored.
void CE2eSuite::GiveChair(int chair) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (chair >= 0 && chair < 4) m_free[chair] = true;
}

RunSetup CE2eSuite::GameSetup(int chair, const std::string& moreLaunch) const {
  RunSetup setup;
  setup.Lobby = Lobby();
  setup.Server = m_game.Server;
  // Makes Launch note the game log's size and Finish read that log instead of the raw messages.
  setup.GameServer = true;
  setup.Chair = chair;
  // The lobby's own server is none: the line names this one's port.
  setup.Launch = "\"user\":" + std::to_string(UserOf(chair)) + ",\"fields\":{\"port\":" + std::to_string(m_game.Port) + "}";
  if (!moreLaunch.empty()) setup.Launch += "," + moreLaunch;
  return setup;
}
