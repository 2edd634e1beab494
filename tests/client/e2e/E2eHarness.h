// The end-to-end tests' common ground: the real client (dorq.exe of the lobby
// installation) started by the test lobby against a game server of the test peers,
// in a Wine prefix and on a display of the executable's own (e2e_prefix.sh), so
// that the rows of one executable run one after another while the executables run
// beside the other tests.
//
//   CE2eHarness& h = CE2eHarness::Get();     // one per executable: peers, lobby program
//   ASSERT_TRUE(h.Ready()) << h.Error();
//   CE2eGame game;                           // a game server of the row's own
//   ASSERT_TRUE(h.NewGame(R"("config":{"think_ms":null})", &game)) << h.Error();
//   CE2eClient client(h, game);
//   ASSERT_TRUE(client.Launch()) << client.Error();      // seated user 1001, or "user"
//   ASSERT_TRUE(client.WaitEntered()) << client.Error(); // entered, window up
//   ...
//   EXPECT_TRUE(client.WaitExited());
//   EXPECT_EQ(1u, client.Leaves().size());               // what the server received
//   EXPECT_EQ(1u, client.ExitNotices().Size());          // what the lobby received
//
// Everything waits on conditions with generous bounds; nothing sleeps for a fixed
// time except where a test shows that something does NOT happen within a period.
#pragma once

#include "tests/client/e2e/ClientDriver.h"
#include "tests/support/TestLobby.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The roster every row's game server and the lobby share unless a row gives its
// own: the client in chair 0 (user 1001), bots in chairs 1 to 3 (1002..1004), a
// watcher 2001 of chair 0; room 7 "测试房间", table 3 "三号桌".
extern const char kE2eRoster[];
// Users of that roster.
enum { kE2eMe = 1001, kE2eRight = 1002, kE2ePartner = 1003, kE2eLeft = 1004, kE2eWatcher = 2001 };

// A leave request (100120) as the game server recorded it.
struct E2eLeave {
  int Kind;
  int Chair;
  int User;
  bool operator==(const E2eLeave& o) const { return Kind == o.Kind && Chair == o.Chair && User == o.User; }
};
std::string ToString(const std::vector<E2eLeave>& leaves);

struct CE2eGame {
  std::string Server;  // its name on the control channel
  int Port = 0;
};

class CE2eHarness {
public:
  // The executable's one harness: opened on first use.
  static CE2eHarness& Get();

  bool Ready() const { return m_ready; }
  const std::string& Error() const { return m_error; }
  CPeerControl& Ctl() { return m_ctl; }
  CTestLobby& Lobby() { return *m_lobby; }
  const CTestInstall& Install() const { return m_install; }

  // A game server with the installation's server key; members are more members of
  // new_game ("config", "script", "deal"; "roster" defaults to kE2eRoster).
  bool NewGame(const std::string& members, CE2eGame* game);
  // A new lobby program (after a row destroyed the lobby's window).
  bool RestartLobby();

private:
  CE2eHarness();
  bool Open();
  bool StartLobby();

  bool m_ready = false;
  std::string m_error;
  CPeerInfo m_info;
  CPeerControl m_ctl;
  CTestInstall m_install;
  std::unique_ptr<CTestLobby> m_lobby;
};

// One client that the lobby started for one row; the destructor ends it when the
// row left it running (so that the next row starts clean).
class CE2eClient {
public:
  CE2eClient(CE2eHarness& harness, const CE2eGame& game);
  ~CE2eClient();
  CE2eClient(const CE2eClient&) = delete;
  CE2eClient& operator=(const CE2eClient&) = delete;

  // lobby_launch for the row's game server; members are more members of the
  // command (e.g. "\"user\":2001" for the watcher). Marks where the row's lobby
  // events and the server's log begin.
  bool Launch(const std::string& members = std::string());
  // Takes over a client that another one started (a relaunched copy): its process,
  // the token the lobby's events know it by (its announcement's) and the lobby's
  // events from since (the first one's Since()) on.
  bool Adopt(DWORD pid, const std::string& launchToken, int since);
  // The server saw the count-th entry (code 10) and the table's window is up.
  bool WaitEntered(int timeoutMs = 60000, int count = 1);
  // Presses Start and waits until the deal is over and the turns are timed (the
  // clock runs); the bots must get ready by themselves (ready_ms 0, the default).
  bool StartGame(int timeoutMs = 60000);

  DWORD Pid() const { return m_pid; }
  // The launch line as the lobby wrote it (UTF-8).
  const std::string& Line() const { return m_line; }
  int Since() const { return m_since; }
  CClientDriver& Driver() { return m_driver; }
  const std::string& Error() const { return m_error; }

  // ---- the game server ----
  // A game server command with the row's server ({"cmd":cmd,"server":...,members}).
  bool Game(const char* cmd, const std::string& members = std::string(), CPeerJson* answer = nullptr);
  // game_push of a notification (members: "id" and its fields).
  bool Push(const std::string& members);
  // Closes the client's connection from the server's side ("fin" or "rst").
  bool CloseConnection(const char* how = "fin");
  // The leave requests the server has received from this row's clients.
  std::vector<E2eLeave> Leaves();
  // Waits until the server has count leave requests.
  bool WaitLeaves(size_t count, int timeoutMs = 15000);

  // ---- the lobby ----
  // The exit notices the lobby got since the launch (kind exit_notice).
  CPeerJson ExitNotices();
  // lobby events of a kind since the launch, waited for (null when none came).
  CPeerJson WaitLobby(const char* event, const std::string& where = "{}", int timeoutMs = 15000);
  // Presses the client's box whose text holds text (UTF-8).
  bool Press(const std::string& text, int button, int timeoutMs = 15000);
  // Posts a window message to the client's frame from the lobby's program.
  bool PostToFrame(unsigned msg, unsigned long long wParam = 0, long long lParam = 0);

  // ---- the process ----
  // The process's end as the lobby saw it; *code its exit code.
  bool WaitExited(int timeoutMs = 30000, long long* code = nullptr);
  bool IsRunning() const;
  // The visible boxes of the client (texts UTF-8), for what is open at a time.
  std::vector<std::string> BoxTexts() const;

private:
  CE2eHarness& m_h;
  CE2eGame m_game;
  CClientDriver m_driver;
  DWORD m_pid = 0;
  std::string m_launch;  // the lobby's token of this start of the client
  HANDLE m_process = NULL;
  int m_since = 0;
  std::string m_line;
  std::string m_error;
};
