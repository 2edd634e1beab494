// A stand-in for the client on the lobby's side of the link, to prove the test
// lobby on its own: it reads the command line the lobby started it with, and on
// the hub's word sends WM_APP+4357 to the lobby's window, posts 4359, 4360, 4364
// and any other message, sends exit notices, shows a message box for the lobby
// to press, starts a relaunched copy of itself or the lobby (as the client
// would), and reports every WM_COPYDATA record it receives, deciphered with the
// lobby key of the dorq.ini beside it. It finds the hub through the test peers'
// settings (the environment variable DORQ_PEERS), as the tests do, and says in its
// hello the launch token that its starter put in its environment
// (DORQ_LAUNCH_TOKEN): the one name of this start of it, as a process id is not.
#include "platform/afx/WinTypes.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "net/AesCodec.h"
#include "net/PacketCodec.h"
#include "net/WinUtil.h"
#include "tests/peers/lobby/AgentJson.h"
#include "tests/peers/lobby/AgentLink.h"
#include "tests/peers/lobby/EventBoard.h"

namespace {

const UINT WM_LOBBY_GAMEWND = WM_APP + 4357;
const UINT WM_LOBBY_FORWARD = WM_APP + 4359;
const UINT WM_LOBBY_SHOWUSER = WM_APP + 4360;
const UINT WM_LOBBY_GETSIGN = WM_APP + 4364;
// The first of two messages private to this program: its lParam is a std::string on the heap that
// the window procedure must delete, or 0 once the line to the hub has ended.
const UINT WM_AGENT_LINE = WM_APP + 1;
const UINT WM_FAKE_BOX = WM_APP + 2;
const UINT_PTR kLobbyTimer = 1;
const char kLaunchTokenVariable[] = "DORQ_LAUNCH_TOKEN";

// The client's exit notice, in the clear.
struct ExitNoticeRecord
{
    // Sent as raw memory, so the order and width of these members are the record's layout: nine
    // 4-byte numbers make 36 bytes, and the 152 after them bring it to 188.
    int32_t window;
    int32_t user;
    int32_t table;
    int32_t chair;
    int32_t tooOld;
    int32_t lookOn;
    int32_t lost;
    int32_t gameId;
    int32_t updateVersion;
    uint8_t reserved[152];
};
static_assert(sizeof(ExitNoticeRecord) == 188, "the exit notice is 188 bytes");

// Kept on the heap between the hub's command and WM_FAKE_BOX, so that the command can be answered
// before the box opens; the handler of that message deletes it.
struct PendingBox
{
    std::wstring text;
    std::wstring title;
    UINT type;
};

// The methods run on the window's thread: CAgentLink only posts the hub's lines to m_frame, and
// Message passes them to Command, so the members need no lock of their own. Calls can still nest,
// because a record the lobby sends is handled while this thread waits in SendMessageTimeoutA or
// sits in a message box.
class CFakeClient
{
public:
    bool Start(HINSTANCE instance);
    void Finish() { m_link.Close(); }
    LRESULT Message(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void Event(CJsonOut json, const std::string& summary);
    void Reply(long long id, CJsonOut fields);
    void Refuse(long long id, const std::string& error);
    void Command(const std::string& line);
    void Received(const char* which, WPARAM wParam, const COPYDATASTRUCT* cds);
    // A part that is missing or doesn't begin with a number counts as 0, so the places that read a
    // short launch line need no check of their own.
    int32_t Field(size_t i) const { return i < m_parts.size() ? atoi(m_parts[i].c_str()) : 0; }
    std::string Part(size_t i) const { return i < m_parts.size() ? m_parts[i] : std::string(); }
    HWND Target(const CPeerJson& to) const;
    void DoExit(long long id, const CPeerJson& cmd);
    void DoRelaunch(long long id, const CPeerJson& cmd);
    void DoStartLobby(long long id);

    HWND m_frame = nullptr;
    HWND m_notice = nullptr;
    HWND m_lobby = nullptr;
    std::string m_line;
    std::string m_token;     // the launch token it was started with, or empty
    DWORD m_relaunches = 0;
    std::vector<std::string> m_parts;
    BYTE m_key[16] = {};
    bool m_hasKey = false;
    DWORD m_signSent = 0;
    CAgentLink m_link;
    CEventBoard m_board{12};
};

CFakeClient* g_fake = nullptr;

LRESULT CALLBACK FakeProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Windows calls this during CreateWindowW, before Start has stored the handle, so Message can
    // run while m_frame is still null and must leave the creation messages to DefWindowProcW.
    if (g_fake != nullptr)
        return g_fake->Message(window, msg, wParam, lParam);
    return DefWindowProcW(window, msg, wParam, lParam);
}

std::string ModulePath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string FolderOf(const std::string& path)
{
    // The separator stays on the result, so a file name can be added straight to it:
    // "C:\game\a.exe" gives "C:\game\". A path without a separator gives an empty folder.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ReadLobbyKey(BYTE* key)
{
    std::string ini = FolderOf(ModulePath()) + "dorq.ini";
    // Larger than 32 digits and a terminator, so that a longer value is seen as longer and turned
    // down instead of being cut to a fitting length.
    char text[80] = {};
    GetPrivateProfileStringA("KEYS", "LobbyKey", "", text, sizeof text, ini.c_str());
    if (strlen(text) != 32)
        return false;
    for (int i = 0; i < 16; i++)
    {
        char pair[3] = {text[2 * i], text[2 * i + 1], 0};
        char* end = nullptr;
        key[i] = (BYTE)strtoul(pair, &end, 16);
        // strtoul stops at the first character that is no hex digit: "1F" ends at pair + 2 and
        // gives 31, while "1G" ends one short and the key is refused. Earlier bytes have been
        // written by then, so key counts only when the result is true.
        if (end != pair + 2)
            return false;
    }
    return true;
}

// The line as the client takes it: without a leading quote and the last
// character when it begins with one, split at '|' into at most 30 parts.
std::vector<std::string> SplitLaunchLine(std::string line)
{
    if (!line.empty() && line[0] == '"')
        line = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;)
    {
        size_t bar = line.find('|', at);
        // Once 29 parts are stored, the last place takes whatever is left, bars included.
        // Neighbouring bars give an empty part, so "7||3" makes three, and an empty line still
        // makes one.
        if (bar == std::string::npos || parts.size() + 1 == 30)
        {
            parts.push_back(line.substr(at));
            return parts;
        }
        parts.push_back(line.substr(at, bar - at));
        at = bar + 1;
    }
}

bool CFakeClient::Start(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FakeProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = L"FakeGameFrame";
    WNDCLASSW nc = {};
    nc.lpfnWndProc = FakeProc;
    nc.hInstance = instance;
    nc.lpszClassName = L"FakeNotice";
    if (!RegisterClassW(&wc) || !RegisterClassW(&nc))
        return false;
    m_line = GetCommandLineA();
    m_parts = SplitLaunchLine(m_line);
    char token[128] = {};
    DWORD n = GetEnvironmentVariableA(kLaunchTokenVariable, token, sizeof token);
    // GetEnvironmentVariableA returns the length without the terminator when the value fits, the
    // size it needs when it doesn't, and 0 when there is none. A token too long for the buffer is
    // therefore treated as absent.
    m_token = n < sizeof token ? std::string(token, n) : std::string();
    // The programs it starts inherit no token of its start.
    SetEnvironmentVariableA(kLaunchTokenVariable, nullptr);
    m_hasKey = ReadLobbyKey(m_key);
    m_frame = CreateWindowW(L"FakeGameFrame", L"假客户端", WS_OVERLAPPEDWINDOW, 600, 24, 520, 340, nullptr,
                            nullptr, instance, nullptr);
    // Stays hidden. It shares FakeProc with the frame, so the window handle alone tells a record
    // sent here from one sent to the frame.
    m_notice = CreateWindowW(L"FakeNotice", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (m_frame == nullptr || m_notice == nullptr)
        return false;
    ShowWindow(m_frame, SW_SHOWNOACTIVATE);
    // The fourth part is the lobby's window as a decimal number; with fewer parts there is no
    // lobby, and the timer below stays off.
    m_lobby = m_parts.size() > 3 ? HwndFromWire((uint32_t)strtoul(m_parts[3].c_str(), nullptr, 10)) : nullptr;
    // As the client's one-second timer: no lobby window, no client.
    if (m_parts.size() >= 9 && IsWindow(m_lobby))
        SetTimer(m_frame, kLobbyTimer, 1000, nullptr);

    // The opening bracket is one character, so a longer string means that an element stands there
    // already and a comma is due.
    std::string parts = "[";
    for (const std::string& p : m_parts)
        parts += (parts.size() > 1 ? "," : "") + CPeerJson::Quote(AnsiToUtf8(p.c_str()));
    parts += "]";
    // Built only now because it reports both window handles and the parsed line. The line goes
    // twice: as UTF-8 to be read, and as hex so that its exact bytes can be compared.
    std::string hello = CJsonOut()
                            .Str("cmd", "agent_hello")
                            .Str("kind", "fake_client")
                            .Int("pid", GetCurrentProcessId())
                            .Str("launch_token", m_token)
                            .Int("hwnd", WindowValue(m_frame))
                            .Int("notice", WindowValue(m_notice))
                            .Str("line", AnsiToUtf8(m_line.c_str()))
                            .Hex("line_hex", m_line.data(), m_line.size())
                            .Raw("parts", parts)
                            .Int("lobby_window", WindowValue(m_lobby))
                            .Bool("key", m_hasKey)
                            .Done();
    m_board.Add(std::string(u8"命令行: ") + AnsiToUtf8(m_line.c_str()), m_frame);
    // The link opens last, since the hub's lines are posted to m_frame from then on; they wait in
    // the queue until WinMain's loop runs. Without the hub's settings or a connection the program
    // ends.
    CPeerInfo info;
    if (!info.Load() || !m_link.Open("127.0.0.1", info.GetInt("control_port"), hello, m_frame, WM_AGENT_LINE))
        return false;
    return true;
}

void CFakeClient::Event(CJsonOut json, const std::string& summary)
{
    // The result is not looked at: when the line has ended, the event still shows on the board.
    m_link.Send(json.Done());
    m_board.Add(summary, m_frame);
}

void CFakeClient::Reply(long long id, CJsonOut fields)
{
    m_link.Send(fields.Int("re", id).Bool("ok", true).Done());
}

void CFakeClient::Refuse(long long id, const std::string& error)
{
    m_link.Send(CJsonOut().Int("re", id).Bool("ok", false).Str("error", error).Done());
}

HWND CFakeClient::Target(const CPeerJson& to) const
{
    // No target, or "lobby", means the window from the launch line. "class" is looked up afresh on
    // each call, so it also finds a lobby started later, and gives null when there is none. Other
    // values are taken as a window number.
    if (to.IsNull() || to.AsString() == "lobby")
        return m_lobby;
    if (to.AsString() == "class")   // as the game-frame library finds its lobby
        return FindWindowA("RoomdeckFrame", nullptr);
    return HwndFromWire((uint32_t)to.AsInt());
}

void CFakeClient::Received(const char* which, WPARAM wParam, const COPYDATASTRUCT* cds)
{
    // A record without a data pointer counts as empty here, while the event's "size" still gives
    // the cbData that the sender stated.
    DWORD size = cds->lpData != nullptr ? cds->cbData : 0;
    CJsonOut ev;
    ev.Str("event", "copydata").Str("window", which).Int("type", (uint32_t)cds->dwData).Int("size", cds->cbData)
        .Int("wparam", (uint32_t)wParam).Hex("hex", cds->lpData, size);
    if (m_hasKey && size > 0)
    {
        // Deciphered as the client does: whole blocks, a partial last one
        // filled with zeros, and the first cbData bytes read.
        CAesCodec codec;
        // The first call has no output buffer and only fills in n, the room needed; the second
        // writes the bytes. A 188-byte record takes 12 blocks of 16, so 192 bytes, of which 188
        // are reported.
        int n = 0;
        std::vector<BYTE> plain;
        if (codec.Transform(m_key, 128, (const BYTE*)cds->lpData, (int)size, nullptr, &n, CODEC_AES | CODEC_DECODE))
        {
            plain.resize((size_t)n);
            codec.Transform(m_key, 128, (const BYTE*)cds->lpData, (int)size, plain.data(), &n,
                            CODEC_AES | CODEC_DECODE);
            ev.Hex("plain", plain.data(), size);
        }
    }
    // The unsigned difference stays right when the tick count wraps. m_signSent is not cleared, so
    // later records to the notice window are timed from the latest request as well.
    if (strcmp(which, "notice") == 0 && m_signSent != 0)
        ev.Int("ms_since_sign", GetTickCount() - m_signSent);
    char summary[96];
    snprintf(summary, sizeof summary, "%s 收到记录 %lu (%lu 字节)", which, (unsigned long)cds->dwData,
             (unsigned long)size);
    Event(ev, AnsiToUtf8(summary));
}

LRESULT CFakeClient::Message(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_AGENT_LINE:
    {
        // The posted string belongs to this window now and is deleted when the case ends, after
        // Command has used it.
        std::unique_ptr<std::string> line((std::string*)lParam);
        if (!line)
            PostQuitMessage(0);   // the hub has gone
        else
            Command(*line);
        return 0;
    }
    case WM_COPYDATA:
        if (lParam != 0)
            Received(window == m_notice ? "notice" : "frame", wParam, (const COPYDATASTRUCT*)lParam);
        return TRUE;
    case WM_TIMER:
        // The window is polled, once a second. The timer is stopped before the event goes out, so
        // the loss is reported once.
        if (wParam == kLobbyTimer && !IsWindow(m_lobby))
        {
            KillTimer(window, kLobbyTimer);
            Event(CJsonOut().Str("event", "lobby_gone"), u8"大厅窗口不在了");
            PostQuitMessage(0);
        }
        return 0;
    case WM_FAKE_BOX:
    {
        std::unique_ptr<PendingBox> box((PendingBox*)lParam);
        // Blocks until the box is closed, but the box runs a message loop of its own, so the hub's
        // commands and the lobby's records are still handled meanwhile.
        int result = MessageBoxW(m_frame, box->text.c_str(), box->title.c_str(), box->type);
        Event(CJsonOut().Str("event", "box_closed").Int("result", result), std::string(u8"对话框关闭: ") + std::to_string(result));
        return 0;
    }
    case WM_PAINT:
        if (window == m_frame)
        {
            m_board.Paint(window, L"假客户端 FakeClient",
                          m_link.IsOpen() ? L"进程 " + std::to_wstring(GetCurrentProcessId()) : L"未连接",
                          RGB(150, 72, 36));
            return 0;
        }
        break;
    case WM_CLOSE:
        if (window == m_frame)
        {
            Event(CJsonOut().Str("event", "close"), "WM_CLOSE");
            DestroyWindow(m_frame);
            PostQuitMessage(0);
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

void CFakeClient::Command(const std::string& line)
{
    CPeerJson cmd;
    // A line that can't be parsed has no id to answer under, so it is dropped. A command that
    // parses gets one answer, from here or from its Do method.
    if (!CPeerJson::Parse(line, cmd))
        return;
    long long id = cmd["id"].AsInt();
    const std::string& what = cmd["do"].AsString();
    if (what == "gamewnd")
    {
        HWND to = Target(cmd["to"]);
        LPARAM table = cmd.Has("lparam") ? (LPARAM)(int32_t)cmd["lparam"].AsInt() : (LPARAM)Field(6);
        DWORD_PTR answer = 0;
        DWORD began = GetTickCount();
        // A failed send may leave the last error as it was; cleared first, a 0 afterwards means
        // that no error was given.
        SetLastError(0);
        BOOL ok = SendMessageTimeoutA(to, WM_LOBBY_GAMEWND, (WPARAM)m_frame, table, SMTO_NORMAL,
                                      (UINT)(cmd.Has("timeout_ms") ? cmd["timeout_ms"].AsInt() : 5000), &answer);
        DWORD error = ok ? 0 : GetLastError();
        Reply(id, CJsonOut().Int("result", ok).Int("answer", (long long)answer).Int("error", error)
                      .Int("ms", GetTickCount() - began));
        m_board.Add(ok ? u8"报到 (WM_APP+4357) 已应答" : u8"报到 (WM_APP+4357) 超时", m_frame);
    }
    else if (what == "exit")
        DoExit(id, cmd);
    else if (what == "sign" || what == "showuser" || what == "forward" || what == "post")
    {
        UINT msg = what == "sign" ? WM_LOBBY_GETSIGN : what == "showuser" ? WM_LOBBY_SHOWUSER
                 : what == "forward" ? WM_LOBBY_FORWARD : (UINT)cmd["msg"].AsInt();
        // A sign request names the notice window, where Received times the answer. The others name
        // the frame unless the hub gives a wparam.
        WPARAM wParam = what == "sign" ? (WPARAM)m_notice
                      : cmd.Has("wparam") ? (WPARAM)HwndFromWire((uint32_t)cmd["wparam"].AsInt()) : (WPARAM)m_frame;
        // The value goes through int32_t so that a negative number keeps its sign in a wider
        // LPARAM: 4294967295 and -1 both arrive as -1.
        LPARAM lParam = (LPARAM)(int32_t)cmd[what == "sign" ? "token" : what == "showuser" ? "user"
                                             : what == "forward" ? "value" : "lparam"].AsInt();
        if (what == "sign")
            m_signSent = GetTickCount();
        BOOL ok = PostMessageA(Target(cmd["to"]), msg, wParam, lParam);
        Reply(id, CJsonOut().Int("result", ok).Int("error", ok ? 0 : GetLastError()));
    }
    else if (what == "messagebox")
    {
        PendingBox* box = new PendingBox{Utf8ToWide(cmd["text"].AsString()), Utf8ToWide(cmd["title"].AsString()),
                                         (UINT)cmd["type"].AsInt()};
        // Once posted, the box belongs to the WM_FAKE_BOX case. If the post fails no message will
        // carry it there, so it is deleted here.
        if (!PostMessageA(m_frame, WM_FAKE_BOX, 0, (LPARAM)box))
        {
            delete box;
            Refuse(id, "cannot post");
        }
        else
            Reply(id, CJsonOut());
    }
    else if (what == "relaunch")
        DoRelaunch(id, cmd);
    else if (what == "start_lobby")
        DoStartLobby(id);
    else if (what == "quit")
    {
        // Answered before the quit, while the line is still open; the code then becomes the
        // process's exit code through WinMain.
        Reply(id, CJsonOut());
        PostQuitMessage((int)cmd["code"].AsInt());
    }
    else
        Refuse(id, "unknown command " + what);
}

void CFakeClient::DoExit(long long id, const CPeerJson& cmd)
{
    ExitNoticeRecord r = {};
    // Lets the hub override single fields; the rest come from the launch line, the frame or a
    // fixed 0.
    auto pick = [&cmd](const char* key, int32_t fallback) {
        return cmd.Has(key) ? (int32_t)cmd[key].AsInt() : fallback;
    };
    r.window = pick("window", (int32_t)WindowValue(m_frame));
    r.user = pick("user", Field(5));
    r.table = pick("table", Field(6));
    r.chair = pick("chair", Field(7));
    r.tooOld = pick("too_old", 0);
    r.lookOn = pick("lookon", Field(8));
    r.lost = pick("lost", 0);
    r.gameId = pick("game_id", Field(0));
    r.updateVersion = pick("update_version", 0);
    COPYDATASTRUCT cds;
    cds.dwData = (ULONG_PTR)pick("type", r.lost ? 5 : 2);
    // The hub may ask for a shorter record, such as the first 100 bytes. A larger size, or -1,
    // which becomes 4294967295, is cut to 188 because lpData points at r and nothing beyond it may
    // be read.
    cds.cbData = (DWORD)pick("size", (int32_t)sizeof r);
    if (cds.cbData > sizeof r)
        cds.cbData = sizeof r;
    cds.lpData = &r;
    DWORD_PTR answer = 0;
    BOOL ok = SendMessageTimeoutA(Target(cmd["to"]), WM_COPYDATA, (WPARAM)HwndFromWire((uint32_t)r.window),
                                  (LPARAM)&cds, SMTO_NORMAL, 5000, &answer);
    Reply(id, CJsonOut().Int("result", ok).Int("answer", (long long)answer).Int("error", ok ? 0 : GetLastError()));
    m_board.Add(u8"退出通知已发送", m_frame);
}

void CFakeClient::DoRelaunch(long long id, const CPeerJson& cmd)
{
    // The client's relaunch: the same fields, watcher flag 0, relaunched 1.
    char line[512];
    // The quotes are the ones SplitLaunchLine strips again in the copy. Only the ninth and tenth
    // parts change: 5|a|0|900|1|77|3|2|1|0|x|9 becomes 5|a|0|900|1|77|3|2|0|1|x|9.
    snprintf(line, sizeof line, "\"%d|%s|%d|%lu|%d|%d|%d|%d|%d|%d|%s|%d\"", Field(0), Part(1).c_str(), Field(2),
             strtoul(Part(3).c_str(), nullptr, 10), Field(4), Field(5), Field(6), Field(7), 0, 1, Part(10).c_str(),
             Field(11));
    std::string exe = ModulePath();
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_MAXIMIZE;
    PROCESS_INFORMATION pi = {};
    // The copy's own token, made from this start's (unique to it) and the count of
    // copies it started.
    std::string base = m_token.empty() ? "fake" + std::to_string(GetCurrentProcessId()) : m_token;
    char token[200];
    // A start under token "run1" names its first copy, made at tick 5000, "run1.copy1.5000";
    // without a token, process 300 gives "fake300.copy1.5000".
    snprintf(token, sizeof token, "%s.copy%lu.%lu", base.c_str(), (unsigned long)++m_relaunches,
             (unsigned long)GetTickCount());
    // The new process inherits this environment, so the token is set just for the call and removed
    // after it. The error is read in between, before another call can change it.
    SetEnvironmentVariableA(kLaunchTokenVariable, token);
    BOOL started = CreateProcessA(exe.c_str(), line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    DWORD error = started ? 0 : GetLastError();
    SetEnvironmentVariableA(kLaunchTokenVariable, nullptr);
    if (!started)
    {
        Refuse(id, "CreateProcess failed with error " + std::to_string(error));
        return;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Reply(id, CJsonOut().Int("pid", pi.dwProcessId).Str("launch_token", token).Hex("line_hex", line, strlen(line)));
    // Quitting is the default; the hub has to say "exit": false to keep this process beside its
    // copy.
    if (!cmd.Has("exit") || cmd["exit"].AsBool())
        PostQuitMessage(0);
}

void CFakeClient::DoStartLobby(long long id)
{
    // The client's offer to start the lobby: its program from mefa.ini, with an
    // empty command line.
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::string mefa = std::string(system) + "\\mefa.ini";
    char exePath[MAX_PATH] = {};
    GetPrivateProfileStringA("SYSTEM", "ExePath", "", exePath, MAX_PATH, mefa.c_str());
    // Only the folder of ExePath is used: "D:\hall\a.exe" leads to "D:\hall\Roomdeck.exe". An
    // empty ExePath is refused below, before anything is started.
    std::string exe = FolderOf(exePath) + "Roomdeck.exe";
    char empty[1] = {0};
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    if (!*exePath || !CreateProcessA(exe.c_str(), empty, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    {
        Refuse(id, "cannot start " + exe);
        return;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Reply(id, CJsonOut().Int("pid", pi.dwProcessId).Str("exe", AnsiToUtf8(exe.c_str())));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    CFakeClient fake;
    // Set before Start, because creating the windows already calls FakeProc.
    g_fake = &fake;
    if (!fake.Start(instance))
        return 3;
    MSG m;
    int code = 0;
    BOOL got;
    while ((got = GetMessageW(&m, nullptr, 0, 0)) > 0)
    {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; only the first carries an exit code in
    // wParam.
    if (got == 0)
        code = (int)m.wParam;
    fake.Finish();
    g_fake = nullptr;
    return code;
}
