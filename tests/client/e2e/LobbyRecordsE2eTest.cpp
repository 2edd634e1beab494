// The lobby's records end to end: real WM_COPYDATA from the test lobby's program to
// the real client under Wine, in the lobby's own encoding and in broken ones. Every
// client first enters with the lobby's own table data; the row's record follows,
// and the row checks what the client made of it (its player list, its enter
// requests), then the leave requests, the exit notice and the process's end.
#include "tests/client/e2e/ClientRun.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "client/AppMessages.h"
#include "client/panes/ChatBarResources.h"
#include "client/panes/ChatMessages.h"
#include "client/table/TableResources.h"
#include "net/MsgConnection.h"
#include "tests/ui/AllowListFixture.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const size_t kPlayerInfo = 320;
const size_t kWatcherCountAt = 444 + 12;
const size_t kWatchersAt = 1900;

void PutInt(Bytes* b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = (unsigned char)((uint32_t)v >> (8 * i));
}

// The lobby's table data with n watcher records (copies of its first watcher under
// new user ids) in place of its own, and the count that says so.
Bytes WithWatchers(const Bytes& table, int listed, int n) {
  Bytes out(table.begin(), table.begin() + kWatchersAt);
  Bytes first(table.begin() + kWatchersAt, table.begin() + kWatchersAt + kPlayerInfo);
  for (int i = 0; i < n; ++i) {
    Bytes record = first;
    PutInt(&record, 0, 3001 + i);
    out.insert(out.end(), record.begin(), record.end());
  }
  out.insert(out.end(), table.begin() + kWatchersAt + listed * kPlayerInfo, table.end());
  PutInt(&out, kWatcherCountAt, n);
  return out;
}

struct FindList {
  HWND found;
};

BOOL CALLBACK FindListProc(HWND hWnd, LPARAM lParam) {
  char name[64] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  if (lstrcmpiA(name, "SysListView32") != 0) return TRUE;
  reinterpret_cast<FindList*>(lParam)->found = hWnd;
  return FALSE;
}

// The rows of the player list (players and watchers).
int ListRows(HWND frame) {
  FindList find = {NULL};
  ::EnumChildWindows(frame, FindListProc, reinterpret_cast<LPARAM>(&find));
  return find.found != NULL ? (int)::SendMessageA(find.found, LVM_GETITEMCOUNT, 0, 0) : -1;
}

bool IsDialog(HWND hWnd) {
  char name[64] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  return lstrcmpA(name, "#32770") == 0;
}

// The notice dialog: the process's one top-level dialog while no box is open.
HWND NoticeWindow(DWORD pid, HWND frame) {
  return E2eFindWindow(pid, [frame](HWND w) { return w != frame && IsDialog(w); });
}

enum Ending {
  END_EXIT,    // the exit button: a leave request of kind 1 and an exit notice
  END_LEFT,    // another player left: the leave request for him, the client ends by itself
};

struct RowContext {
  int Chair;
  int Other;  // another chair of the table
  const Bytes* Table;
  uint32_t Notice;  // the notice dialog's window
};

struct RecordRow {
  const char* Name;
  // lobby_send's members (type, payload, mode), or empty for no record.
  std::function<std::string(const RowContext&)> Send;
  bool ToNotice;  // to the notice dialog instead of the frame
  int ListRows;   // the player list's rows afterwards, or -1
  int Enters;
  Ending End;
  const char* Shows = nullptr;  // a text (GBK) that a window of the client shows afterwards
  int Sends = 1;                // how many times the record is sent
};

// The room's text block after the watchers, as the lobby sends it when RoomInfo +320
// says so; its texts run past a record's name field: read as a watcher they would show.
std::string RoomTexts() {
  Bytes block(360, 0);
  const char texts[] = "本房间每晚八点举行比赛，欢迎各位玩家报名参加|欢迎光临";
  memcpy(block.data(), texts, sizeof texts - 1);
  return "\"patch\":[[320,\"01000000\"]],\"extra\":\"" + PeerHex(block.data(), block.size()) + "\"";
}

std::string HexPayload(const Bytes& b) { return "\"hex\":\"" + PeerHex(b.data(), b.size()) + "\""; }

class LobbyRecordsE2eTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    m_suite = CE2eSuite::Get(&error);
    ASSERT_NE(nullptr, m_suite) << error;
  }
  void RunRow(const RecordRow& row, RowReport* report);
  CE2eSuite* m_suite = nullptr;
};

void LobbyRecordsE2eTest::RunRow(const RecordRow& row, RowReport* report) {
  CRowLink link;
  std::string error;
  if (!link.Open(&error)) {
    report->Failures.push_back(error);
    return;
  }
  CChairLease lease(*m_suite);
  const int chair = lease.Chair();
  CClientRun run(link, m_suite->GameSetup(chair));
  if (!run.Launch()) {
    report->Failures.push_back(run.Error());
    return;
  }
  const int players = 4, listed = CE2eSuite::kWatchers;
  bool entered = run.WaitForTableData() && run.WaitForEnters(1);
  ROW_CHECK(entered, run.Error());
  if (entered) {
    HWND frame = run.Driver().Frame();
    ROW_CHECK(E2eWaitFor([&] { return ListRows(frame) == players + listed; }, 10000),
              "the lobby's own table data lists " + std::to_string(ListRows(frame)) + " rows");
    RowContext context = {chair, (chair + 1) % 4, &run.TableData(),
                          (uint32_t)(uintptr_t)NoticeWindow(run.Pid(), frame)};
    for (int i = 0; row.Send && i < row.Sends; ++i) {
      uint32_t to = row.ToNotice ? context.Notice : run.FrameToken();
      CPeerJson sent = link.Lobby(m_suite->Lobby(), "lobby_send",
                                  row.Send(context) + ",\"to\":" + std::to_string(to));
      ROW_CHECK(sent["ok"].AsBool() && sent["sent"]["result"].AsInt() == 1, "the record: " + sent.Dump().substr(0, 300));
    }
    if (row.Enters > 1) ROW_CHECK(run.WaitForEnters(row.Enters), run.Error());
    // The list is filled once the enter's reply is in: after the frame's handler.
    ROW_CHECK(run.Sync(), run.Error());
    if (row.ListRows >= 0)
      ROW_CHECK(ListRows(frame) == row.ListRows, "the player list has " + std::to_string(ListRows(frame)) +
                                                     " rows, not " + std::to_string(row.ListRows));
    if (row.Shows != nullptr) ROW_CHECK(run.WaitForText(row.Shows), run.Error());
    if (row.End == END_EXIT) ROW_CHECK(run.PressExit(), "the exit button");
  }
  RunOutcome out = run.Finish();
  ROW_CHECK(out.Ended, run.Error());
  ROW_CHECK(out.ExitCode == 0, "exit code " + std::to_string(out.ExitCode));
  ROW_CHECK(out.Enters == row.Enters, std::to_string(out.Enters) + " enter requests");
  const int user = CE2eSuite::UserOf(chair);
  const int other = (chair + 1) % 4;
  std::string leaves;
  for (const SeenLeave& l : out.Leaves)
    leaves += " [kind " + std::to_string(l.Kind) + " chair " + std::to_string(l.Chair) + " user " +
              std::to_string(l.User) + "]";
  if (row.End == END_EXIT) {
    ROW_CHECK(out.Leaves.size() == 1 && out.Leaves[0].Kind == 1 && out.Leaves[0].Chair == chair &&
                  out.Leaves[0].User == user,
              "leave requests:" + leaves);
    ROW_CHECK(out.ExitNotices.size() == 1 && out.ExitNotices[0]["type"].AsInt() == 2 &&
                  out.ExitNotices[0]["user"].AsInt() == user && out.ExitNotices[0]["chair"].AsInt() == chair,
              std::to_string(out.ExitNotices.size()) + " exit notices" +
                  (out.ExitNotices.empty() ? "" : ": " + out.ExitNotices[0].Dump()));
  } else {
    // The report about the player who left, and nothing for the client's own end.
    ROW_CHECK(out.Leaves.size() == 1 && out.Leaves[0].Kind == 0 && out.Leaves[0].Chair == other &&
                  out.Leaves[0].User == CE2eSuite::UserOf(other),
              "leave requests:" + leaves);
    ROW_CHECK(out.ExitNotices.empty(), "an exit notice came");
  }
}

TEST_F(LobbyRecordsE2eTest, EveryRecordThroughRealCopyData) {
  const int players = 4, listed = CE2eSuite::kWatchers;
  auto table = [](const std::string& members) {
    return [members](const RowContext&) { return "\"type\":1," + members; };
  };
  auto left = [](const std::string& members) {
    return [members](const RowContext& c) {
      return "\"type\":6,\"chair\":" + std::to_string(c.Other) + (members.empty() ? "" : "," + members);
    };
  };
  const std::vector<RecordRow> rows = {
      {"the lobby's own padded table data alone", nullptr, false, players + listed, 1, END_EXIT},
      {"table data again, padded: entered again", table("\"mode\":\"padded\""), false, players + listed, 2, END_EXIT},
      {"table data unpadded: its last partial block is noise in the texts", table("\"mode\":\"unpadded\""), false,
       players + listed, 2, END_EXIT},
      {"table data cut one byte short of its players", table("\"cut\":1899"), false, players + listed, 1, END_EXIT},
      {"a watcher count of 40 with 40 records: 32 slots",
       [listed](const RowContext& c) { return "\"type\":1," + HexPayload(WithWatchers(*c.Table, listed, 40)); },
       false, players + 32, 2, END_EXIT},
      {"a watcher count of -1: no watcher copied", table("\"watchers\":-1"), false, players + listed, 2, END_EXIT},
      {"a watcher count beyond the records: the room's texts are no watcher",
       [](const RowContext&) { return "\"type\":1,\"watchers\":9," + RoomTexts(); }, false, players + listed, 2,
       END_EXIT},
      {"a player left: his leave request, then the end", left(""), false, -1, 1, END_LEFT},
      {"a player left, another table", left("\"table\":4"), false, -1, 1, END_EXIT},
      {"a player left, another lobby window", left("\"window\":12345"), false, -1, 1, END_EXIT},
      {"a player left, chair 4", [](const RowContext&) { return std::string("\"type\":6,\"chair\":4"); }, false, -1,
       1, END_EXIT},
      {"a player left, chair -1", [](const RowContext&) { return std::string("\"type\":6,\"chair\":-1"); }, false,
       -1, 1, END_EXIT},
      {"a sign answer of another user, no request pending",
       [](const RowContext&) { return std::string("\"type\":14,\"user\":4242,\"token\":1,\"text\":\"x\""); }, true,
       -1, 1, END_EXIT},
      {"a sign answer with a token never asked for",
       [](const RowContext& c) {
         return "\"type\":14,\"user\":" + std::to_string(CE2eSuite::UserOf(c.Chair)) +
                ",\"token\":77777,\"text\":\"x\"";
       },
       true, -1, 1, END_EXIT},
      {"a sign answer sent to the frame", [](const RowContext&) { return std::string("\"type\":14,\"token\":1"); },
       false, -1, 1, END_EXIT},
      // The details window is the frame's own popup: it goes before the frame does.
      {"a player's details: the window shows, then the exit closes it with the frame",
       [](const RowContext& c) { return "\"type\":7,\"user\":" + std::to_string(CE2eSuite::UserOf(c.Other)); },
       false, players + listed, 1, END_EXIT, "详细信息"},
      {"a watcher's details twice: one window, refilled, closed with the frame",
       [](const RowContext&) { return "\"type\":7,\"user\":" + std::to_string(kE2eWatcher); }, false,
       players + listed, 1, END_EXIT, "详细信息", 2},
  };
  std::vector<std::string> names;
  for (const RecordRow& r : rows) names.push_back(r.Name);
  std::vector<RowReport> reports =
      RunRowsInParallel(names, [&](size_t i, RowReport* report) { RunRow(rows[i], report); }, 4);
  for (const RowReport& r : reports)
    for (const std::string& f : r.Failures) ADD_FAILURE() << r.Name << ": " << f;
}

// ---- sign answers, through the exchange page ----

// The local web server of the fixture: its folder's .port and .log beside it.
class PageServer {
public:
  PageServer() {
    const char* dir = getenv("DORQ_HTTP_E2E");
    if (dir != nullptr) m_base = std::string("Z:") + dir;
    std::ifstream in(m_base + ".port");
    in >> m_port;
  }
  int Port() const { return m_port; }
  std::string Log() const {
    std::ifstream in(m_base + ".log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The request line that asked for the exchange page of the activity.
  std::string Request(int activity) const {
    std::string log = Log(), tag = "activityId=" + std::to_string(activity) + "&";
    size_t at = log.find(tag);
    if (at == std::string::npos) return std::string();
    size_t begin = log.rfind("GET ", at), end = log.find(" HTTP", at);
    return log.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  }

private:
  std::string m_base;
  int m_port = 0;
};

// The value of a query key in a request line ("" when it is empty; "(none)" when absent).
std::string QueryValue(const std::string& request, const std::string& key) {
  size_t at = request.find("&" + key + "=");
  if (at == std::string::npos) return "(none)";
  at += key.size() + 2;
  size_t end = request.find_first_of("& ", at);
  return request.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The exchange page: a visible dialog of the client of 580 x 460 pixels.
bool ExchangePageShown(DWORD pid) {
  return E2eFindWindow(pid, [](HWND w) {
           RECT r;
           return IsDialog(w) && ::IsWindowVisible(w) && ::GetWindowRect(w, &r) && r.right - r.left == 580 &&
                  r.bottom - r.top == 460;
         }) != NULL;
}

enum SignAnswer {
  SIGN_RIGHT,       // the user's answer to the request's token
  SIGN_OTHER_USER,  // the request's token, another user
  SIGN_OTHER_TOKEN, // another token: the request waits its time out
  SIGN_LATE,        // the right answer, after the request has given up
};

struct SignRow {
  const char* Name;
  SignAnswer Answer;
  std::string Text;  // the sign the lobby sends (JSON, UTF-8)
  std::string Sign;  // what the page address must carry
};

// The lobby's program and the domain list are every client's: the sign rows run
// on their own, side by side among themselves, with the lobby's own answers off.
TEST_F(LobbyRecordsE2eTest, SignAnswersReachTheExchangePage) {
  PageServer web;
  ASSERT_GT(web.Port(), 0) << "no web server of the fixture";
  const CTestInstall& install = m_suite->Install();
  const std::string host = "127.0.0.1:" + std::to_string(web.Port());
  // The page's host on the lobby's allow list, for as long as the rows run.
  const std::string domainDat = install.LobbyFolder + "Share\\advert\\domain.dat";
  std::string original;
  {
    std::ifstream in(domainDat, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    original = ss.str();
  }
  ASSERT_FALSE(original.empty()) << domainDat;
  std::vector<unsigned char> domainKey;
  {
    std::string hex = install.Key("DomainKey");
    for (size_t i = 0; i + 1 < hex.size(); i += 2) domainKey.push_back((unsigned char)strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
  }
  ASSERT_EQ(16u, domainKey.size());
  std::vector<uint8_t> record = htmltest::Record(host, domainKey.data());
  {
    std::ofstream out(domainDat, std::ios::binary);
    out << original;
    out.write(reinterpret_cast<const char*>(record.data()), (std::streamsize)record.size());
  }
  CRowLink main;
  std::string error;
  ASSERT_TRUE(main.Open(&error)) << error;
  ASSERT_TRUE(main.Lobby(m_suite->Lobby(), "lobby_config", "\"sign\":{\"send\":false}")["ok"].AsBool());

  const std::vector<SignRow> rows = {
      {"the right answer", SIGN_RIGHT, "\"abc123\"", "abc123"},
      {"the right answer, its reserved characters encoded", SIGN_RIGHT, "\"a b&c=d/e\"", "a%20b%26c%3Dd%2Fe"},
      {"another user's answer ends the wait with no sign", SIGN_OTHER_USER, "\"stolen\"", ""},
      {"an answer to another token is not taken", SIGN_OTHER_TOKEN, "\"other\"", ""},
      {"an answer after the wait changes nothing", SIGN_LATE, "\"late\"", ""},
  };
  std::vector<std::string> names;
  for (const SignRow& r : rows) names.push_back(r.Name);
  std::vector<RowReport> reports = RunRowsInParallel(
      names,
      [&](size_t i, RowReport* report) {
        const SignRow& row = rows[i];
        CRowLink link;
        std::string why;
        if (!link.Open(&why)) {
          report->Failures.push_back(why);
          return;
        }
        std::string exe = ClientCopy(install, "dorq-sign" + std::to_string(i), "", "ExchangeHost=" + host, &why);
        if (exe.empty()) {
          report->Failures.push_back(why);
          return;
        }
        CChairLease lease(*m_suite);
        const int chair = lease.Chair(), user = CE2eSuite::UserOf(chair), activity = 700 + (int)i;
        CClientRun run(link, m_suite->GameSetup(chair, "\"exe\":" + CPeerJson::Quote(exe)));
        if (!run.Launch() || !run.WaitForTableData() || !run.WaitForEnters(1)) {
          report->Failures.push_back(run.Error());
          run.Finish();
          return;
        }
        CPeerJson pushed = link.Server(m_suite->GameServer(), "game_push",
                                       "\"id\":102000,\"activity\":" + std::to_string(activity) +
                                           ",\"to\":{\"user\":" + std::to_string(user) + "}");
        ROW_CHECK(pushed["ok"].AsBool(), "102000: " + pushed.Dump());
        ROW_CHECK(E2eWaitFor([&] { return run.Driver().IsEnabled(IDC_TABLE_EXCHANGE); }, 20000),
                  "the exchange button did not show");
        ROW_CHECK(run.Driver().Click(IDC_TABLE_EXCHANGE), "the exchange button");
        CPeerJson asked = link.Lobby(m_suite->Lobby(), "lobby_wait",
                                     "\"event\":\"getsign\",\"where\":{\"launch_token\":" +
                                         CPeerJson::Quote(run.LaunchToken()) + "},\"timeout_ms\":20000");
        const CPeerJson& request = asked["entries"][0];
        if (!asked["done"].AsBool()) {
          report->Failures.push_back("no sign request: " + asked.Dump());
        } else {
          // The client waits for the answer now: its page shows already.
          ROW_CHECK(ExchangePageShown(run.Pid()), "no exchange page while the sign was awaited");
          uint32_t token = (uint32_t)request["lparam"].AsInt();
          uint32_t notice = (uint32_t)request["wparam"].AsInt();
          int answerUser = row.Answer == SIGN_OTHER_USER ? 4242 : user;
          uint32_t answerToken = row.Answer == SIGN_OTHER_TOKEN ? token + 1000 : token;
          auto answer = [&] {
            CPeerJson sent = link.Lobby(m_suite->Lobby(), "lobby_send",
                                        "\"type\":14,\"to\":" + std::to_string(notice) +
                                            ",\"user\":" + std::to_string(answerUser) +
                                            ",\"token\":" + std::to_string(answerToken) + ",\"text\":" + row.Text);
            ROW_CHECK(sent["sent"]["result"].AsInt() == 1, "the sign answer: " + sent.Dump());
          };
          // A late answer comes once the page has asked without it.
          if (row.Answer != SIGN_LATE) answer();
          std::string page;
          ROW_CHECK(E2eWaitFor([&] { return !(page = web.Request(activity)).empty(); }, 30000),
                    "the exchange page was not asked for: " + web.Log());
          if (row.Answer == SIGN_LATE) answer();
          ROW_CHECK(QueryValue(page, "uid") == std::to_string(user), "the page's user: " + page);
          ROW_CHECK(QueryValue(page, "sign") == row.Sign, "the page's sign: " + page);
          ROW_CHECK(run.Sync(), run.Error());
        }
        ROW_CHECK(run.PressExit(), "the exit button");
        RunOutcome out = run.Finish();
        ROW_CHECK(out.Ended && out.ExitCode == 0, "the end: " + run.Error());
        ROW_CHECK(out.Leaves.size() == 1 && out.Leaves[0].Kind == 1, std::to_string(out.Leaves.size()) + " leave requests");
        ROW_CHECK(out.ExitNotices.size() == 1 && out.ExitNotices[0]["type"].AsInt() == 2,
                  std::to_string(out.ExitNotices.size()) + " exit notices");
      },
      4);
  main.Lobby(m_suite->Lobby(), "lobby_config", "\"sign\":{\"send\":true}");
  {
    std::ofstream out(domainDat, std::ios::binary);
    out << original;
  }
  for (const RowReport& r : reports)
    for (const std::string& f : r.Failures) ADD_FAILURE() << r.Name << ": " << f;
}

// ---- messages of another process ----

struct FindChat {
  HWND found;
};

BOOL CALLBACK FindChatProc(HWND hWnd, LPARAM lParam) {
  if (::GetDlgItem(hWnd, IDC_CHAT_HISTORY) == NULL || ::GetDlgItem(hWnd, IDC_CHAT_INPUT) == NULL) return TRUE;
  reinterpret_cast<FindChat*>(lParam)->found = hWnd;
  return FALSE;
}

std::string TextOf(HWND hWnd) {
  char text[4096] = "";
  DWORD_PTR got = 0;
  ::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, 10000, &got);
  return text;
}

// This test program is another process on the client's desktop: its messages to the
// client's windows and threads name addresses that mean nothing there. The client
// takes none of them for a record of its own: it neither frees, writes, reads nor
// calls what they name, and goes on as before to its ordinary end.
TEST_F(LobbyRecordsE2eTest, MessagesOfAnotherProcessThatNameRecordsChangeNothing) {
  std::vector<RowReport> reports = RunRowsInParallel(
      {"pointers from another process"},
      [&](size_t, RowReport* report) {
        CRowLink link;
        std::string error;
        if (!link.Open(&error)) {
          report->Failures.push_back(error);
          return;
        }
        CChairLease lease(*m_suite);
        CClientRun run(link, m_suite->GameSetup(lease.Chair()));
        if (!run.Launch()) {
          report->Failures.push_back(run.Error());
          return;
        }
        bool entered = run.WaitForTableData() && run.WaitForEnters(1) && run.Sync();
        ROW_CHECK(entered, run.Error());
        if (entered) {
          HWND frame = run.Driver().Frame(), table = run.Driver().Table();
          FindChat chat = {NULL};
          ::EnumChildWindows(frame, FindChatProc, reinterpret_cast<LPARAM>(&chat));
          HWND notice = NoticeWindow(run.Pid(), frame);
          DWORD noticeThread = notice != NULL ? ::GetWindowThreadProcessId(notice, NULL) : 0;
          ROW_CHECK(table != NULL && chat.found != NULL && noticeThread != 0, "the client's windows");
          HWND history = chat.found != NULL ? ::GetDlgItem(chat.found, IDC_CHAT_HISTORY) : NULL;
          HWND input = chat.found != NULL ? ::GetDlgItem(chat.found, IDC_CHAT_INPUT) : NULL;
          const std::string historyBefore = TextOf(history), inputBefore = TextOf(input);
          // Made-up addresses, and one of this process's own memory (which may well
          // be readable in the client, at another content).
          static char mine[64] = "<c=255>a record of another process";
          const WPARAM values[] = {(WPARAM)0x12345678, (WPARAM)0x0BADF00D, (WPARAM)mine};
          const struct {
            HWND to;
            UINT message;
            bool inLParam;
          } windows[] = {
              {frame, WM_NET_MESSAGE, false},
              {table, WM_TABLE_RUN_HANDLER, true},
              {chat.found, WM_CHAT_APPEND, false},
              {chat.found, WM_CHAT_SETINPUT, false},
          };
          for (const auto& w : windows) {
            for (WPARAM v : values) {
              WPARAM wParam = w.inLParam ? 0 : v;
              LPARAM lParam = w.inLParam ? (LPARAM)v : (LPARAM)values[1];
              ::PostMessageA(w.to, w.message, wParam, lParam);
              DWORD_PTR result = 0;
              ::SendMessageTimeoutA(w.to, w.message, wParam, lParam, SMTO_NORMAL, 10000, &result);
            }
          }
          for (UINT message : {(UINT)WM_NET_MESSAGE, (UINT)WM_NOTICE_SHOW, (UINT)WM_NOTICE_TEXT})
            for (WPARAM v : values) ::PostThreadMessageA(noticeThread, message, v, (LPARAM)values[0]);
          // A client that used any of them would have died or shown them; it must
          // still answer, unchanged, and end as it always does (below).
          ROW_CHECK(run.Sync(), run.Error());
          ROW_CHECK(run.Driver().IsAlive(), "the client's frame is gone");
          ROW_CHECK(notice != NULL && !::IsWindowVisible(notice), "a foreign text showed the notice");
          ROW_CHECK(TextOf(history) == historyBefore, "the chat history changed: " + GbkToUtf8(TextOf(history)));
          ROW_CHECK(TextOf(input) == inputBefore, "the chat input changed: " + GbkToUtf8(TextOf(input)));
        }
        ROW_CHECK(run.PressExit(), "the exit button");
        RunOutcome out = run.Finish();
        ROW_CHECK(out.Ended && out.ExitCode == 0,
                  "the end: exit code " + std::to_string(out.ExitCode) + " " + run.Error());
        ROW_CHECK(out.Leaves.size() == 1 && out.Leaves[0].Kind == 1,
                  std::to_string(out.Leaves.size()) + " leave requests");
        ROW_CHECK(out.ExitNotices.size() == 1 && out.ExitNotices[0]["type"].AsInt() == 2,
                  std::to_string(out.ExitNotices.size()) + " exit notices");
      },
      1);
  for (const RowReport& r : reports)
    for (const std::string& f : r.Failures) ADD_FAILURE() << r.Name << ": " << f;
}

}  // namespace
