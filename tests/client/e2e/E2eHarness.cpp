/*
 * Drives end-to-end rows over one control connection: a single shared harness loads the peers and
 * the installation and starts a test lobby, and game servers and clients are then created through
 * it. A client is launched by the lobby with its game server's port. From then on the server's log
 * tells what the client sent, the lobby's events tell how it started and ended, and the window
 * driver operates its frame. Failures come back as false with the reason kept in m_error, so a row
 * must check each step before the next: ready, game made, launched, entered, then started.
 */
#include "tests/client/e2e/E2eHarness.h"

#include <memory>

#include "client/table/TableResources.h"

// Both the lobby and the default game server get this text, so they agree on who sits where. User
// ids run on from chair 0: UserOf in ClientRun.h computes kE2eMe + chair, so chair 2 must stay
// 1003, and the enum of users has to change together with the ids here.
const char kE2eRoster[] = u8R"({"game_id": 1, "lobby_value": 0, "table": 3,
 "room": {"id": 7, "name": "测试房间", "table_name": "三号桌", "notice_period": 600},
 "players": [
  {"chair": 0, "user_id": 1001, "name": "zhang", "nickname": "张三", "portrait": 1, "silver": 10000, "score": 0},
  {"chair": 1, "user_id": 1002, "name": "lisi", "nickname": "李四", "portrait": 5, "silver": 8000, "score": 0, "bot": true},
  {"chair": 2, "user_id": 1003, "name": "wangwu", "nickname": "王五", "portrait": 9, "silver": 12000, "score": 12, "bot": true},
  {"chair": 3, "user_id": 1004, "name": "zhaoliu", "nickname": "赵六", "portrait": 13, "silver": 9500, "score": 3, "bot": true}],
 "watchers": [{"user_id": 2001, "name": "kanke", "nickname": "看客", "chair": 0, "portrait": 7}]})";

namespace {

// Supplies the comma itself, so callers pass bare members: "user":2001 becomes ,"user":2001, while
// an empty string adds nothing and leaves the JSON object well formed.
std::string Members(const std::string& members) { return members.empty() ? std::string() : "," + members; }

}  // namespace

std::string ToString(const std::vector<E2eLeave>& leaves) {
  std::string s;
  for (const E2eLeave& l : leaves)
    s += "{kind " + std::to_string(l.Kind) + ", chair " + std::to_string(l.Chair) + ", user " + std::to_string(l.User) +
         "} ";
  return s.empty() ? "none" : s;
}

// ---- the harness ----

CE2eHarness& CE2eHarness::Get() {
  // Built on the first call and kept until the program exits. A failed opening is not tried again
  // here: later calls return the same harness with Ready() false.
  static CE2eHarness harness;
  return harness;
}

CE2eHarness::CE2eHarness() { m_ready = Open(); }

// The order matters: the control channel is opened from the loaded peer info, and the lobby needs
// both that channel and the client's path from the installation.
bool CE2eHarness::Open() {
  if (!m_info.Load()) {
    m_error = "the peers: " + m_info.Error();
    return false;
  }
  if (!m_ctl.Open(m_info)) {
    m_error = "the control channel: " + m_ctl.LastError();
    return false;
  }
  if (!m_install.Load() || m_install.ClientExe.empty()) {
    m_error = "the lobby installation: " + m_install.Error;
    return false;
  }
  return StartLobby();
}

bool CE2eHarness::StartLobby() {
  m_lobby.reset(new CTestLobby(m_ctl));
  std::string members = "\"roster\":" + OneLine(kE2eRoster) + ",\"client\":" + CPeerJson::Quote(m_install.ClientExe);
  if (!m_lobby->Create(m_install, members) || !m_lobby->Start()) {
    m_error = "the test lobby: " + m_lobby->Error();
    return false;
  }
  return true;
}

bool CE2eHarness::RestartLobby() {
  // The old lobby is destroyed before its successor is built; the reset in StartLobby alone would
  // construct the new one first, so two would exist for a moment. References obtained from Lobby()
  // earlier are invalid after this.
  m_lobby.reset();
  m_ready = StartLobby();
  return m_ready;
}

bool CE2eHarness::NewGame(const std::string& members, CE2eGame* game) {
  std::string cmd = "{\"cmd\":\"new_game\",\"key\":" + CPeerJson::Quote(m_install.Key("ServerKey"));
  // A plain text search: the word "roster" in quotes anywhere in members, even nested, keeps the
  // default roster out.
  if (members.find("\"roster\"") == std::string::npos) cmd += ",\"roster\":" + OneLine(kE2eRoster);
  CPeerJson answer;
  if (!m_ctl.Ok(OneLine(cmd + Members(members) + "}"), &answer)) {
    m_error = "new_game: " + answer.Dump();
    return false;
  }
  game->Server = answer["server"].AsString();
  game->Port = (int)answer["port"].AsInt();
  return true;
}

// ---- one client ----

CE2eClient::CE2eClient(CE2eHarness& harness, const CE2eGame& game) : m_h(harness), m_game(game) {}

CE2eClient::~CE2eClient() {
  if (m_process != NULL) {
    // A row that failed half-way leaves no client behind for the next one.
    if (::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(m_process, 9);
      ::WaitForSingleObject(m_process, 10000);
    }
    ::CloseHandle(m_process);
  }
}

bool CE2eClient::Launch(const std::string& members) {
  // Counted before the launch, so that events raised while the client starts already belong to
  // this run.
  m_since = m_h.Lobby().EventCount();
  std::string cmd = "\"fields\":{\"port\":" + std::to_string(m_game.Port) + "}" + Members(members);
  CPeerJson answer;
  m_pid = m_h.Lobby().Launch(cmd, &answer);
  if (m_pid == 0) {
    m_error = "lobby_launch: " + m_h.Lobby().Error();
    return false;
  }
  m_line = answer["line"].AsString();
  m_launch = answer["launch_token"].AsString();
  // The open handle keeps referring to this process even after it ends, whereas the bare process
  // id can be given to another one.
  m_process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, m_pid);
  return true;
}

bool CE2eClient::Adopt(DWORD pid, const std::string& launchToken, int since) {
  // Only the handle of the earlier process is released; that process is not ended. From here on
  // the destructor looks after the adopted one.
  if (m_process != NULL) ::CloseHandle(m_process);
  m_pid = pid;
  m_launch = launchToken;
  m_since = since;
  m_process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, m_pid);
  return m_process != NULL;
}

// timeoutMs bounds the server's wait and the window's wait separately, so with 60000 the call can
// take about two minutes.
bool CE2eClient::WaitEntered(int timeoutMs, int count) {
  CPeerJson got;
  if (!Game("game_wait", "\"log\":\"enter\",\"count\":" + std::to_string(count) + ",\"timeout_ms\":" +
                             std::to_string(timeoutMs),
            &got) ||
      !got["done"].AsBool()) {
    m_error = "the server saw no entry: " + got.Dump();
    return false;
  }
  const CPeerJson& entries = got["entries"];
  // The newest entry decides: with count 2, a client that comes back is judged by its second
  // entry, not by the first.
  if (entries[entries.Size() - 1]["code"].AsInt() != 10) {
    m_error = "the entry was refused: " + entries.Dump();
    return false;
  }
  if (!m_driver.WaitForFrame(m_pid, timeoutMs)) {
    m_error = "the client's window did not come up";
    return false;
  }
  return true;
}

bool CE2eClient::StartGame(int timeoutMs) {
  // The button must be enabled before the click. This wait and the server's wait below each get
  // the full timeoutMs.
  if (!E2eWaitFor([this] { return m_driver.IsEnabled(IDC_TABLE_START); }, timeoutMs)) {
    m_error = "no Start button";
    return false;
  }
  m_driver.Click(IDC_TABLE_START);
  CPeerJson got;
  // The turns are timed once the client's deal has finished (102002).
  if (!Game("game_wait", "\"phase\":\"playing\",\"log\":\"deal_finished\",\"timeout_ms\":" + std::to_string(timeoutMs),
            &got) ||
      !got["done"].AsBool()) {
    m_error = "the game did not start: " + got.Dump();
    return false;
  }
  return true;
}

bool CE2eClient::Game(const char* cmd, const std::string& members, CPeerJson* answer) {
  CPeerJson local;
  // Callers that pass no answer still need somewhere for the reply, as its text goes into m_error
  // on failure.
  CPeerJson& got = answer != nullptr ? *answer : local;
  std::string text = "{\"cmd\":" + CPeerJson::Quote(cmd) + ",\"server\":" + CPeerJson::Quote(m_game.Server) +
                     Members(members) + "}";
  if (!m_h.Ctl().Ok(OneLine(text), &got)) {
    m_error = std::string(cmd) + ": " + got.Dump();
    return false;
  }
  return true;
}

bool CE2eClient::Push(const std::string& members) { return Game("game_push", members); }

bool CE2eClient::CloseConnection(const char* how) {
  return Game("close", "\"how\":" + CPeerJson::Quote(how));
}

std::vector<E2eLeave> CE2eClient::Leaves() {
  std::vector<E2eLeave> leaves;
  CPeerJson state;
  // Reads the log from its beginning, so leaves of an earlier client on the same server are
  // included after Adopt. A failed command gives an empty list, with the reason in Error().
  if (!Game("game", "\"since\":0", &state)) return leaves;
  const CPeerJson& log = state["log"];
  for (size_t i = 0; i < log.Size(); ++i) {
    const CPeerJson& e = log[i];
    // "kind" names the sort of log entry; the request's own kind is in "leave_kind".
    if (e["kind"].AsString() != "leave") continue;
    leaves.push_back({(int)e["leave_kind"].AsInt(), (int)e["chair"].AsInt(), (int)e["user"].AsInt()});
  }
  return leaves;
}

bool CE2eClient::WaitLeaves(size_t count, int timeoutMs) {
  CPeerJson got;
  return Game("game_wait", "\"log\":\"leave\",\"count\":" + std::to_string(count) + ",\"timeout_ms\":" +
                               std::to_string(timeoutMs),
              &got) &&
         got["done"].AsBool();
}

CPeerJson CE2eClient::ExitNotices() {
  // Selected by position in the lobby's events and not by launch token, so notices from a
  // relaunched copy count too.
  CPeerJson got = m_h.Lobby().Command("lobby_events", "\"event\":\"exit_notice\",\"since\":" + std::to_string(m_since));
  return got["events"];
}

CPeerJson CE2eClient::WaitLobby(const char* event, const std::string& where, int timeoutMs) {
  return m_h.Lobby().Wait(event, where, 1, timeoutMs, m_since);
}

bool CE2eClient::Press(const std::string& text, int button, int timeoutMs) {
  if (!m_h.Lobby().Press(text, button, timeoutMs)) {
    m_error = m_h.Lobby().Error();
    return false;
  }
  return true;
}

bool CE2eClient::PostToFrame(unsigned msg, unsigned long long wParam, long long lParam) {
  if (m_driver.Frame() == NULL) return false;
  // Posting only queues the message: true does not mean that the frame has handled it.
  return ::PostMessageA(m_driver.Frame(), msg, (WPARAM)wParam, (LPARAM)lParam) != 0;
}

bool CE2eClient::WaitExited(int timeoutMs, long long* code) {
  // Matching on the launch token keeps the end of another start, such as a relaunched copy, from
  // being taken for this one's. After Adopt the token is the copy's.
  CPeerJson got = WaitLobby("exited", "{\"launch_token\":" + CPeerJson::Quote(m_launch) + "}", timeoutMs);
  if (got.IsNull() || got.Size() == 0) {
    m_error = "the client did not end: " + m_h.Lobby().Error();
    return false;
  }
  // An event without a code yields -1.
  if (code != nullptr) *code = got[0]["code"].AsInt(-1);
  return true;
}

bool CE2eClient::IsRunning() const {
  // A zero timeout only asks for the state: WAIT_TIMEOUT means the process has not ended. Without
  // a handle the answer is false.
  return m_process != NULL && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

std::vector<std::string> CE2eClient::BoxTexts() const {
  std::vector<std::string> texts;
  // The driver's texts are GBK; converted, they can be compared with the UTF-8 literals that rows
  // also pass to Press.
  for (const DriverBox& box : m_driver.Boxes()) texts.push_back(GbkToUtf8(box.Text));
  return texts;
}
