// startup_bench: how long the client takes under Wine from CreateProcess to the
// shown, entered table, beside Wine's own start of an empty window program in the
// same run. The client is the installation's, started with the lobby's launch line
// (the test lobby answers its window and sends the table data; the game server
// takes the enter). Not a test: run it with tools/bench/client_bench.sh and read
// what it prints.
//
// The end of a start is seen from outside the program, the same way for both: its
// window is up, its thread has finished what it was doing (a message sent to it is
// answered) and nothing of it is left to paint. For the client also the table must
// be entered: the player list is filled only once the enter's reply is in.
#include "tests/support/TestLobby.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kRuns = 5;
const int kTimeoutMs = 60000;

const char kRoster[] = u8R"({"game_id": 1, "lobby_value": 0, "table": 1,
  "room": {"id": 1, "name": "测试房间", "table_name": "一号桌"},
  "players": [
    {"chair": 0, "user_id": 1001, "name": "east", "nickname": "东家", "silver": 10000},
    {"chair": 1, "user_id": 1002, "name": "south", "bot": true},
    {"chair": 2, "user_id": 1003, "name": "west", "bot": true},
    {"chair": 3, "user_id": 1004, "name": "north", "bot": true}]})";

double Now() {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return (double)count.QuadPart / (double)frequency.QuadPart;
}

struct FindTop {
  DWORD pid;
  const char* cls;
  HWND found;
};

BOOL CALLBACK FindTopProc(HWND hWnd, LPARAM lParam) {
  FindTop* find = reinterpret_cast<FindTop*>(lParam);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  char name[64] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  if (pid != find->pid || lstrcmpA(name, find->cls) != 0 || !::IsWindowVisible(hWnd)) return TRUE;
  find->found = hWnd;
  return FALSE;
}

HWND VisibleWindow(DWORD pid, const char* cls) {
  FindTop find = {pid, cls, NULL};
  ::EnumWindows(FindTopProc, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

BOOL CALLBACK AnyDirty(HWND hWnd, LPARAM lParam) {
  if (::IsWindowVisible(hWnd) && ::GetUpdateRect(hWnd, NULL, FALSE)) {
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
  }
  return TRUE;
}

// The window and every child of it have nothing left to paint, once its thread
// has taken a message sent to it.
bool Painted(HWND hWnd) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutA(hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) return false;
  bool dirty = ::GetUpdateRect(hWnd, NULL, FALSE) != FALSE;
  if (!dirty) ::EnumChildWindows(hWnd, AnyDirty, reinterpret_cast<LPARAM>(&dirty));
  return !dirty;
}

BOOL CALLBACK FindListProc(HWND hWnd, LPARAM lParam) {
  char name[64] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  if (lstrcmpiA(name, "SysListView32") != 0) return TRUE;
  *reinterpret_cast<HWND*>(lParam) = hWnd;
  return FALSE;
}

bool Entered(HWND frame) {
  HWND list = NULL;
  ::EnumChildWindows(frame, FindListProc, reinterpret_cast<LPARAM>(&list));
  return list != NULL && ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0;
}

// Seconds from CreateProcess until ready(pid) holds, then the program is ended by
// end(window) and waited for; a negative value when it did not come up.
double TimeStart(const std::string& exe, const std::string& line, const char* cls,
                 const std::function<bool(HWND)>& ready, const std::function<void(HWND)>& end) {
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back(0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi = {};
  double t0 = Now();
  if (!::CreateProcessA(exe.c_str(), buffer.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return -1;
  ::CloseHandle(pi.hThread);
  double took = -1;
  HWND window = NULL;
  while (Now() - t0 < kTimeoutMs / 1000.0) {
    window = VisibleWindow(pi.dwProcessId, cls);
    if (window != NULL && ready(window) && Painted(window)) {
      took = Now() - t0;
      break;
    }
    ::Sleep(1);
  }
  if (window != NULL) end(window);
  if (::WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 9);
  ::CloseHandle(pi.hProcess);
  return took;
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {0};
  ::GetModuleFileNameA(NULL, path, MAX_PATH);
  char* slash = strrchr(path, '\\');
  if (slash) slash[1] = 0;
  return path;
}

double Best(const std::vector<double>& v) {
  double best = -1;
  for (double x : v)
    if (x >= 0 && (best < 0 || x < best)) best = x;
  return best;
}

double Median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  CPeerInfo info;
  CPeerControl ctl;
  CTestInstall install;
  if (!info.Load() || !ctl.Open(info)) {
    std::printf("startup_bench: no test peers (%s%s)\n", info.Error().c_str(), ctl.LastError().c_str());
    return 2;
  }
  if (!install.Load() || install.ClientExe.empty()) {
    std::printf("startup_bench: no installation with the client (%s): run tools/install.sh\n", install.Error.c_str());
    return 2;
  }
  CPeerJson game;
  if (!ctl.Ok("{\"cmd\":\"new_game\",\"key\":" + CPeerJson::Quote(install.Key("ServerKey")) +
                  ",\"roster\":" + OneLine(kRoster) + "}",
              &game)) {
    std::printf("startup_bench: new_game: %s\n", game.Dump().c_str());
    return 2;
  }
  CTestLobby lobby(ctl);
  if (!lobby.Create(install, "\"server\":" + CPeerJson::Quote(game["server"].AsString())) || !lobby.Start()) {
    std::printf("startup_bench: the test lobby: %s\n", lobby.Error().c_str());
    return 2;
  }
  // The lobby's own launch line for chair 0.
  char line[256];
  snprintf(line, sizeof line, "\"1|127.0.0.1|1|%u|0|1001|1|0|0|0|%s|%d\"", (unsigned)lobby.Window(), "双扣",
           (int)game["port"].AsInt());
  const std::string empty = ProgramFolder() + "bench_empty_window.exe";

  std::vector<double> floor, client;
  for (int run = 0; run < kRuns; ++run) {
    floor.push_back(TimeStart(empty, "\"" + empty + "\"", "DorqBenchEmpty", [](HWND) { return true; },
                              [](HWND w) { ::PostMessageA(w, WM_CLOSE, 0, 0); }));
    client.push_back(TimeStart(install.ClientExe, line, "GameFrame", Entered,
                               // The exit button: no game runs, the client closes at once.
                               [](HWND w) { ::PostMessageA(w, WM_COMMAND, MAKEWPARAM(1002, 0), 0); }));
  }
  double f = Best(floor), c = Best(client);
  std::printf("start-up under Wine, %d runs each (best, median)\n", kRuns);
  std::printf("  %-52s %8.1f ms %8.1f ms\n", "floor: an empty window program shown and painted", f * 1e3,
              Median(floor) * 1e3);
  std::printf("  %-52s %8.1f ms %8.1f ms  %6.1f x floor\n", "client: CreateProcess to the entered table painted",
              c * 1e3, Median(client) * 1e3, f > 0 ? c / f : 0.0);
  return f > 0 && c > 0 ? 0 : 1;
}
