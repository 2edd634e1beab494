// One client's life under the test lobby, for the end-to-end rows: started by the
// suite's lobby, watched through its windows, ended, and then what the lobby and
// the game server saw of it (the exit notices, the leave requests, the entries,
// the exit code). Each row runs on a thread of its own with a control connection
// of its own (CRowLink), so rows that share nothing but the lobby and one game
// server run side by side; waits are on conditions, never on fixed times.
#pragma once

// The peers' header first: it brings Winsock in before windows.h.
#include "tests/client/e2e/ClientDriver.h"
#include "tests/client/e2e/E2eHarness.h"
#include "tests/support/TestLobby.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A control connection of one thread to the hub; the suite's lobby and servers are
// named in every command.
class CRowLink {
public:
  bool Open(std::string* error);
  CPeerControl& Ctl() { return m_ctl; }
  // A lobby command to the lobby of that name.
  CPeerJson Lobby(const std::string& lobby, const char* cmd, const std::string& members = std::string());
  // A server command ({"cmd":...,"server":server,members}).
  CPeerJson Server(const std::string& server, const char* cmd, const std::string& members = std::string());

private:
  CPeerControl m_ctl;
};

// A leave request as the server read it.
struct SeenLeave {
  int Kind;
  int Chair;
  int User;
};

// Where the client connects and whom it plays.
struct RunSetup {
  std::string Lobby;        // the lobby's name
  std::string Server;       // the server's name (a game server or a scripted one)
  bool GameServer = false;  // the server is a game server (its table's log is read)
  int Port = 0;             // the launch line's port (0: the lobby's server's)
  std::string Launch;       // more members of lobby_launch ("user", "fields", "count", "form", "exe")
  int Chair = -1;           // the launched user's chair on a game server
};

// What happened, read once the process has ended.
struct RunOutcome {
  bool Ended = false;
  DWORD ExitCode = 0;
  std::vector<CPeerJson> ExitNotices;  // the lobby's exit_notice events of this run
  std::vector<SeenLeave> Leaves;
  int Enters = 0;                      // enter requests the server took or refused
  int Connections = 0;                 // connections the row's own server accepted
};

class CClientRun {
public:
  CClientRun(CRowLink& link, const RunSetup& setup) : m_link(link), m_setup(setup) {}

  // lobby_launch; FALSE with Error() when the lobby did not start it.
  bool Launch();
  DWORD Pid() const { return m_pid; }
  // The lobby's token of this start: the lobby's events of the run carry it, as
  // they carry its process id, which Wine soon gives to another process.
  const std::string& LaunchToken() const { return m_launch; }
  const std::string& Error() const { return m_error; }
  CClientDriver& Driver() { return m_driver; }

  // The frame with its table pane.
  bool WaitForFrame(int timeoutMs = 30000);
  // The frame announced itself and the lobby's table data has reached it.
  bool WaitForTableData(int timeoutMs = 30000);
  // The table data the lobby sent, as it was before enciphering.
  const std::vector<unsigned char>& TableData() const { return m_tableData; }
  // The server has taken this many enter requests of the run (a game server).
  bool WaitForEnters(int count, int timeoutMs = 20000);
  // A box of the process whose text holds part (GBK), pressed with button.
  bool PressBox(const std::string& part, int button, int timeoutMs = 20000);
  // Some visible window of the process shows a text that holds part (GBK).
  bool WaitForText(const std::string& part, int timeoutMs = 20000, std::string* all = nullptr);
  // Returns once the frame has done all it was doing (a request it waits on
  // included): a message sent to it is taken only between its handlers.
  bool Sync(int timeoutMs = 30000);
  // The control bar's exit button.
  bool PressExit() { return m_driver.Command(1002); }
  // The frame's window as the lobby knows it.
  uint32_t FrameToken() const;

  // Waits for the process's end, then for the server to have read all it sent,
  // and collects the outcome.
  RunOutcome Finish(int timeoutMs = 40000);

private:
  int LogSize();
  CRowLink& m_link;
  RunSetup m_setup;
  DWORD m_pid = 0;
  std::string m_launch;
  int m_lobbyEvents = 0;
  int m_logSize = 0;
  uint32_t m_user = 0;
  std::string m_error;
  std::vector<unsigned char> m_tableData;
  CClientDriver m_driver;
};

// The texts of the visible top-level windows of a process and of their children,
// joined by '\n' (GBK).
std::string VisibleTexts(DWORD pid);

// A copy of the installation's client in a folder of its own (games\NAME), beside
// a dorq.ini with the installation's keys: keys ("Name=Value;...") replaces some of
// them ("-" leaves one out), web ("Key=Value;...") fills section WEB. The exe's path,
// or empty with *error.
std::string ClientCopy(const CTestInstall& install, const std::string& name, const std::string& keys,
                       const std::string& web, std::string* error);

// Rows run side by side, at most width at a time; each row's failures are
// collected and reported by the caller's thread.
struct RowReport {
  std::string Name;
  std::vector<std::string> Failures;
};
// Inside a row's function: a failed check is noted in the row's report (*report).
#define ROW_CHECK(cond, what)                                   \
  do {                                                          \
    if (!(cond)) report->Failures.push_back(std::string(what)); \
  } while (0)

std::vector<RowReport> RunRowsInParallel(const std::vector<std::string>& names,
                                         const std::function<void(size_t, RowReport*)>& run, int width);

// What the rows of one executable share: the end-to-end harness (the peers, the
// installation and the lobby program), one game server whose table has a client in
// every chair, and the chairs, lent to one row at a time.
class CE2eSuite {
public:
  static CE2eSuite* Get(std::string* error);
  const CTestInstall& Install() const { return m_harness.Install(); }
  const std::string& Lobby() const { return m_harness.Lobby().Name(); }
  const std::string& GameServer() const { return m_game.Server; }
  int GamePort() const { return m_game.Port; }
  // The users of the chairs (as in the lobby's roster).
  static int UserOf(int chair) { return kE2eMe + chair; }
  // The watchers the lobby's table data lists.
  static const int kWatchers = 1;
  // A free chair of the table for one row (waits for one), and its return.
  int TakeChair();
  void GiveChair(int chair);
  // A run on the game server in a chair of its own (setup.Chair, the launch's user).
  RunSetup GameSetup(int chair, const std::string& moreLaunch = std::string()) const;

private:
  explicit CE2eSuite(CE2eHarness& harness) : m_harness(harness) {}
  bool Make(std::string* error);
  CE2eHarness& m_harness;
  CE2eGame m_game;
  std::mutex m_lock;
  bool m_free[4] = {true, true, true, true};
};

// A chair of the suite's table, held for one row.
class CChairLease {
public:
  explicit CChairLease(CE2eSuite& suite) : m_suite(suite), m_chair(suite.TakeChair()) {}
  ~CChairLease() { m_suite.GiveChair(m_chair); }
  int Chair() const { return m_chair; }

private:
  CE2eSuite& m_suite;
  int m_chair;
};
