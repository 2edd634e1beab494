// The run command's player of the bottom seat: attaches to the client that the test
// lobby started, plays through its window until the games are over (ClientDriver),
// prints each score sheet and closes the client with its exit button.
//
//   PlayDriver.exe --control HOST:PORT --pid PID [--server main] [--chair 0]
//                  [--games 1] [--sort 0] [--timeout SECONDS] [--hold-sheet MS]
#include "tests/client/e2e/ClientDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Print(const std::string& utf8) {
  // The bytes as they are: the terminal on the other side of Wine reads UTF-8.
  std::string line = utf8 + "\n";
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), (DWORD)line.size(), &written, NULL);
}

}  // namespace

int main(int argc, char** argv) {
  std::string control, server = "main";
  DWORD pid = 0;
  PlayOptions options;
  int timeoutSeconds = 300;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i], value = argv[i + 1];
    if (key == "--control") control = value;
    else if (key == "--pid") pid = (DWORD)strtoul(value.c_str(), nullptr, 10);
    else if (key == "--server") server = value;
    else if (key == "--chair") options.Chair = atoi(value.c_str());
    else if (key == "--games") options.Games = atoi(value.c_str());
    else if (key == "--sort") options.SortMode = atoi(value.c_str());
    else if (key == "--timeout") timeoutSeconds = atoi(value.c_str());
    else if (key == "--hold-sheet") options.HoldSheetMs = atoi(value.c_str());
  }
  size_t colon = control.rfind(':');
  if (colon == std::string::npos) {
    Print("driver: --control HOST:PORT is needed");
    return 2;
  }
  CPeerControl ctl;
  if (!ctl.Open(control.substr(0, colon).c_str(), atoi(control.c_str() + colon + 1))) {
    Print("driver: cannot reach the game server's control channel: " + ctl.LastError());
    return 2;
  }
  CClientDriver driver;
  if (!driver.WaitForFrame(pid, 60000)) {
    Print("driver: the client's window did not come up");
    return 1;
  }
  options.Server = server;
  options.TimeoutMs = timeoutSeconds * 1000;
  options.Log = [](const std::string& text) { Print("driver: " + text); };
  PlayResult result;
  bool played = PlayGames(ctl, driver, options, &result);
  for (size_t i = 0; i < result.Sheets.size(); ++i) {
    Print("== game " + std::to_string(i + 1) + " is over; the score sheet says:");
    Print(result.Sheets[i]);
  }
  if (!played) {
    Print("driver: " + result.Error);
    return 1;
  }
  // The exit button; no game runs, so the client closes at once.
  driver.Command(1002);
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, driver.Pid());
  if (process != NULL) {
    ::WaitForSingleObject(process, 20000);
    ::CloseHandle(process);
  }
  return 0;
}
