// The test lobby: a Windows program of the tests' own in the lobby's place. It
// owns one window of class "RoomdeckFrame", starts the client as the lobby does,
// answers the client's window messages and takes its WM_COPYDATA records, and
// reports all of it on its line to the test peers' hub (tests/peers/peerlib/
// lobby.py), which prepares every record it sends from the shared roster and
// enciphers it. The program itself stays thin: window, line, processes,
// WM_COPYDATA, dialog boxes and its log.
//
//   Roomdeck.exe [--control HOST:PORT] [--name NAME] [--log FILE]
//
// Without --control it takes Control, Name and Log from section TestLobby of the
// Roomdeck.ini beside it; without any, it only opens its window and logs. The
// log (Roomdeck.log beside it by default) gets every event as one JSON line.
#include "platform/afx/WinTypes.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/WinUtil.h"
#include "tests/peers/lobby/AgentJson.h"
#include "tests/peers/lobby/AgentLink.h"
#include "tests/peers/lobby/CopyDataSender.h"
#include "tests/peers/lobby/DialogBoxes.h"
#include "tests/peers/lobby/EventBoard.h"
#include "tests/peers/lobby/ProcessInfo.h"
#include "tests/peers/lobby/ProcessWatch.h"

namespace {

// These numbers are an agreement with the client's side of the link: FakeClient.cpp defines the
// first four with the same values, and a change here has to be made there too.
const UINT WM_LOBBY_GAMEWND = WM_APP + 4357;
const UINT WM_LOBBY_FORWARD = WM_APP + 4359;
const UINT WM_LOBBY_SHOWUSER = WM_APP + 4360;
const UINT WM_LOBBY_GETSIGN = WM_APP + 4364;
const UINT WM_LOBBY_CHANGECLOTHING = WM_APP + 1775;
const UINT WM_LOBBY_BECOMEMEMBER = WM_APP + 1776;
const UINT WM_AGENT_LINE = WM_APP + 1;   // to the control window: a line from the hub

// The token of one start of a program, handed to it in its environment.
const char kLaunchTokenVariable[] = "DORQ_LAUNCH_TOKEN";
// The client's side can find the lobby by this class name with FindWindowA, so the name is part of
// the link and not a private choice.
const wchar_t kFrameClass[] = L"RoomdeckFrame";
const wchar_t kControlClass[] = L"RoomdeckControl";
const size_t kRecentLines = 14;

struct Settings
{
    std::string control;   // host:port of the hub, or empty
    std::string name;
    std::string log;
};

// Commands and window messages are handled on the window's thread, while the end of a process is
// reported from a thread of CProcessWatch. Report therefore has to work from any thread: the log
// has its own lock, and the link and the board take calls from several threads.
class CLobby
{
public:
    CLobby();
    bool Start(HINSTANCE instance, const Settings& settings);
    void Finish();

    LRESULT FrameMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT ControlMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // An event: to the log, to the hub, and its summary to the window.
    void Report(const std::string& json, const std::string& summary);
    // A line for the window only.
    void Note(const std::string& summary);
    void Reply(long long id, CJsonOut fields);
    void Refuse(long long id, const std::string& error);
    void Command(const std::string& line);
    void Paint(HWND window);
    void AnswerGameWindow(WPARAM wParam, LPARAM lParam);
    void ReportMessage(const char* kind, WPARAM wParam, LPARAM lParam);
    void WatchProcess(DWORD pid);
    // The launch token of a process the lobby watches, or empty.
    std::string TokenOf(DWORD pid) { return m_watch->TokenOf(pid); }
    // Returns the line as UTF-8 and puts its ANSI bytes in *hex; both are empty when the line
    // can't be read.
    std::string LineOf(DWORD pid, std::string* hex);

    void DoLaunch(long long id, const CPeerJson& cmd);
    void DoSend(long long id, const CPeerJson& cmd);
    void DoPost(long long id, const CPeerJson& cmd);
    void DoWindows(long long id, const CPeerJson& cmd);

    // Null again once the window has been destroyed; the lobby can go on without it as long as the
    // hub drives it.
    HWND m_frame = nullptr;
    HWND m_control = nullptr;
    Settings m_settings;
    CAgentLink m_link;
    // Tells whether a link was ever made, and stays true after the line has ended. Paint uses it
    // to tell a lost link from none, and WM_DESTROY to decide whether the program ends with its
    // window.
    bool m_linked = false;
    DWORD m_gamewndDelay = 0;
    DWORD m_seen = 0;   // processes watched that the lobby did not start
    std::mutex m_logLock;
    HANDLE m_logFile = INVALID_HANDLE_VALUE;
    CEventBoard m_board{kRecentLines};
    // The sender and the watch come last so that they are destroyed first: their callbacks use the
    // link, the log and the board above.
    std::unique_ptr<CCopyDataSender> m_sender;
    std::unique_ptr<CProcessWatch> m_watch;
};

CLobby* g_lobby = nullptr;

LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // g_lobby is set before Start, so the messages of window creation arrive here already, at a
    // time when m_frame is still null.
    if (g_lobby != nullptr)
        return g_lobby->FrameMessage(window, msg, wParam, lParam);
    return DefWindowProcW(window, msg, wParam, lParam);
}

LRESULT CALLBACK ControlProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (g_lobby != nullptr)
        return g_lobby->ControlMessage(window, msg, wParam, lParam);
    return DefWindowProcW(window, msg, wParam, lParam);
}

std::string ModuleFolder()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    size_t slash = s.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

// Runs this thread's messages for ms milliseconds (a late answer that keeps the
// window alive meanwhile).
void PumpFor(DWORD ms)
{
    // The sum may wrap, and the signed difference below still comes out right: at tick 4294967290
    // a wait of 10 ends at 4, and 4 minus 4294967290 is 10 in 32 bits.
    DWORD end = GetTickCount() + ms;
    for (;;)
    {
        int left = (int)(end - GetTickCount());
        if (left <= 0)
            return;
        // With no handles to wait for, this returns when a message comes in or the rest of the
        // time is over, so the thread sleeps in between.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, (DWORD)left, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        {
            // PeekMessageW has taken the quit message off the queue, so it is posted again for
            // WinMain's loop, which would otherwise never see it and go on running. The wait is
            // cut short.
            if (m.message == WM_QUIT)
            {
                PostQuitMessage((int)m.wParam);
                return;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
}

std::vector<BYTE> FromHex(const std::string& hex)
{
    std::vector<BYTE> out;
    // Two digits make a byte, so "0aff" gives 10 and 255. A single digit left at the end is
    // dropped, and an empty text gives no bytes.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back((BYTE)strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

// Numbers on the line are 32-bit values; window values are unsigned.
HWND WindowFrom(const CPeerJson& v) { return HwndFromWire((uint32_t)v.AsInt()); }

CLobby::CLobby()
{
    // The answer to a "send" command comes from here, under the id kept in the job, once the
    // result is known; Command itself only queues it.
    m_sender.reset(new CCopyDataSender([this](const CopyDataResult& r) {
        Reply(r.id, CJsonOut()
                        .Int("result", r.result)
                        .Int("answer", (long long)r.answer)
                        .Int("error", r.error)
                        .Int("ms", r.ms));
    }));
    // Runs on the watching thread while the process's handle is still held, so the id in the event
    // can't belong to a newer process yet.
    m_watch.reset(new CProcessWatch([this](DWORD pid, DWORD code, const std::string& token) {
        char summary[64];
        snprintf(summary, sizeof summary, "process %lu ended (%lu)", (unsigned long)pid, (unsigned long)code);
        Report(CJsonOut().Str("event", "exited").Int("pid", pid).Str("launch_token", token).Int("code", code).Done(),
               summary);
    }));
}

bool CLobby::Start(HINSTANCE instance, const Settings& settings)
{
    m_settings = settings;
    // Append access puts new lines after those of earlier runs, and the sharing flags let a test
    // read the log while the lobby writes. If the file can't be opened the handle stays invalid
    // and Report skips the log.
    if (!settings.log.empty())
        m_logFile = CreateFileA(settings.log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    WNDCLASSW cc = {};
    cc.lpfnWndProc = ControlProc;
    cc.hInstance = instance;
    cc.lpszClassName = kControlClass;
    if (!RegisterClassW(&wc) || !RegisterClassW(&cc))
        return false;
    // A message-only window, apart from the frame, so that hub lines still arrive after the frame
    // has been destroyed. EnumWindows doesn't list it, so it stays out of the answer to "windows".
    m_control = CreateWindowW(kControlClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    m_frame = CreateWindowW(kFrameClass, L"Roomdeck 测试大厅", WS_OVERLAPPEDWINDOW, 24, 24, 560, 380,
                            nullptr, nullptr, instance, nullptr);
    if (m_control == nullptr || m_frame == nullptr)
        return false;
    ShowWindow(m_frame, SW_SHOWNOACTIVATE);
    UpdateWindow(m_frame);

    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const char* line = GetCommandLineA();
    std::string hello = CJsonOut()
                            .Str("cmd", "agent_hello")
                            .Str("kind", "lobby")
                            .Str("name", settings.name)
                            .Int("pid", GetCurrentProcessId())
                            .Int("hwnd", WindowValue(m_frame))
                            .Str("exe", AnsiToUtf8(exe))
                            .Str("line", AnsiToUtf8(line))
                            .Hex("line_hex", line, strlen(line))
                            .Done();
    // The hello begins with "cmd" and not with "event", so Report only logs and shows it. Open
    // sends it to the hub, which expects it as the first line.
    Report(hello, "started: " + AnsiToUtf8(line));
    std::string host;
    int port = 0;
    // A missing or failed link is no reason to stop: Start still returns true, and the lobby goes
    // on with its window and log alone.
    if (!settings.control.empty())
    {
        if (!ParseHostPort(settings.control, &host, &port))
            Report(CJsonOut().Str("event", "link_failed").Str("error", "bad control address").Done(),
                   "bad control address " + settings.control);
        else if (!m_link.Open(host.c_str(), port, hello, m_control, WM_AGENT_LINE))
            Report(CJsonOut().Str("event", "link_failed").Str("error", m_link.Error()).Done(),
                   "no hub: " + m_link.Error());
        else
        {
            m_linked = true;
            InvalidateRect(m_frame, nullptr, TRUE);
        }
    }
    return true;
}

void CLobby::Finish()
{
    // The order matters: the sender and the watch stop first, because their callbacks write to the
    // link and the log, and the log file is closed last.
    m_sender->Stop();
    m_watch->Stop();
    m_link.Close();
    if (m_logFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_logFile);
    m_logFile = INVALID_HANDLE_VALUE;
}

void CLobby::Report(const std::string& json, const std::string& summary)
{
    {
        // Held for the whole write, so that lines from different threads don't mix in the file,
        // and let go before the link and the board are used.
        std::lock_guard<std::mutex> hold(m_logLock);
        if (m_logFile != INVALID_HANDLE_VALUE)
        {
            std::string line = json + "\r\n";
            DWORD written = 0;
            WriteFile(m_logFile, line.data(), (DWORD)line.size(), &written, nullptr);
        }
    }
    // The nine characters compared are the start of an object whose first key is "event", so a
    // caller has to add that key first or the hub won't get the line.
    if (json.compare(0, 9, "{\"event\":") == 0)
        m_link.Send(json);
    Note(summary);
}

void CLobby::Note(const std::string& summary) { m_board.Add(summary, m_frame); }

void CLobby::Reply(long long id, CJsonOut fields)
{
    // Answers go to the hub alone. They are not written to the log, and their first key is not
    // "event".
    m_link.Send(fields.Int("re", id).Bool("ok", true).Done());
}

void CLobby::Refuse(long long id, const std::string& error)
{
    m_link.Send(CJsonOut().Int("re", id).Bool("ok", false).Str("error", error).Done());
}

std::string CLobby::LineOf(DWORD pid, std::string* hex)
{
    std::wstring wide;
    std::string error;
    // Cleared first, so that a failure doesn't leave the caller with the bytes of an earlier line.
    hex->clear();
    if (pid == 0 || !ReadProcessCommandLine(pid, &wide, &error))
        return std::string();
    // The first call only measures and the second converts. The length is given, so no terminator
    // is counted and the hex holds the line's own bytes.
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string ansi(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), &ansi[0], n, nullptr, nullptr);
    *hex = BytesToHex(ansi.data(), ansi.size());
    // Made from the wide text and not from the ANSI copy, so characters that the code page lacks
    // are kept.
    return WideToUtf8(wide.c_str(), (int)wide.size());
}

void CLobby::WatchProcess(DWORD pid)
{
    // Leaves out a window without a process, the lobby itself, and a process watched already,
    // which keeps the token it was launched with.
    if (pid == 0 || pid == GetCurrentProcessId() || m_watch->IsWatched(pid))
        return;
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (process == nullptr)
        return;
    // A process it did not start (a relaunched copy) gets a token of the lobby's
    // own, so that its events still name this one life of it.
    char token[64];
    // For example "seen1.300.5000" for the first such process, seen by lobby process 300 at tick
    // 5000. The count alone would repeat in another run of the lobby.
    snprintf(token, sizeof token, "seen%lu.%lu.%lu", (unsigned long)++m_seen, (unsigned long)GetCurrentProcessId(),
             (unsigned long)GetTickCount());
    // The watch takes over the handle and closes it, also when the id turns out to be watched
    // already.
    m_watch->Watch(pid, process, token);
}

void CLobby::AnswerGameWindow(WPARAM wParam, LPARAM lParam)
{
    HWND frame = (HWND)wParam;
    // Looked up before the delay, since the window may be gone once PumpFor returns.
    DWORD pid = WindowProcessId(frame);
    DWORD began = GetTickCount();
    if (m_gamewndDelay > 0)
        PumpFor(m_gamewndDelay);
    // False when the message was posted, as then nobody waits for an answer and ReplyMessage has
    // nothing to release.
    bool sent = InSendMessage() != FALSE;
    if (sent)
        ReplyMessage(1);   // the answer; what follows takes the client no time
    // Taken before the work below, so it covers the set delay and not the reading of another
    // process's command line.
    DWORD answered = GetTickCount() - began;
    // Has to come before the event is built: a process seen for the first time gets its token
    // here, and TokenOf would otherwise return an empty one.
    WatchProcess(pid);
    std::string hex;
    std::string line = LineOf(pid, &hex);
    char summary[96];
    snprintf(summary, sizeof summary, "窗口 %lu 报到, 桌号 %ld", (unsigned long)WindowValue(frame), (long)lParam);
    Report(CJsonOut()
               .Str("event", "gamewnd")
               .Int("wparam", WindowValue(frame))
               .Int("lparam", (int32_t)lParam)
               .Int("pid", pid)
               .Str("launch_token", TokenOf(pid))
               .Bool("sent", sent)
               .Int("answered_ms", answered)
               .Str("line", line)
               .Str("line_hex", hex)
               .Done(),
           AnsiToUtf8(summary));
}

void CLobby::ReportMessage(const char* kind, WPARAM wParam, LPARAM lParam)
{
    char summary[96];
    snprintf(summary, sizeof summary, "%s %lu %ld", kind, (unsigned long)(uint32_t)wParam, (long)lParam);
    // wParam is taken as a window of the sender, to name its process. Unlike AnswerGameWindow,
    // this starts no watch, so the token is empty for a process not watched yet.
    DWORD pid = WindowProcessId((HWND)wParam);
    Report(CJsonOut()
               .Str("event", kind)
               .Int("wparam", (uint32_t)wParam)
               .Int("lparam", (int32_t)lParam)
               .Int("pid", pid)
               .Str("launch_token", TokenOf(pid))
               .Bool("sent", InSendMessage() != FALSE)
               .Done(),
           summary);
}

LRESULT CLobby::FrameMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_LOBBY_GAMEWND:
        AnswerGameWindow(wParam, lParam);
        // Answers a message that was posted or not yet replied to; for a sent one the client
        // already has the 1 from ReplyMessage.
        return 1;
    case WM_LOBBY_FORWARD:
        ReportMessage("forward", wParam, lParam);
        return 0;
    case WM_LOBBY_SHOWUSER:
        ReportMessage("showuser", wParam, lParam);
        return 0;
    case WM_LOBBY_GETSIGN:
        ReportMessage("getsign", wParam, lParam);
        return 0;
    case WM_LOBBY_CHANGECLOTHING:
        ReportMessage("changeclothing", wParam, lParam);
        return 0;
    case WM_LOBBY_BECOMEMEMBER:
        ReportMessage("becomemember", wParam, lParam);
        return 0;
    case WM_COPYDATA:
    {
        const COPYDATASTRUCT* cds = (const COPYDATASTRUCT*)lParam;
        if (cds == nullptr)
            return FALSE;
        // The data belongs to the sender and is valid only until this message returns, so it is
        // turned into hex here. Without a data pointer the size is taken as 0 and nothing is read.
        DWORD size = cds->lpData != nullptr ? cds->cbData : 0;
        char summary[96];
        snprintf(summary, sizeof summary, "收到记录 %lu, %lu 字节", (unsigned long)cds->dwData, (unsigned long)size);
        DWORD pid = WindowProcessId((HWND)wParam);
        Report(CJsonOut()
                   .Str("event", "copydata")
                   .Int("type", (uint32_t)cds->dwData)
                   .Int("size", cds->cbData)
                   .Int("wparam", (uint32_t)wParam)
                   .Int("pid", pid)
                   .Str("launch_token", TokenOf(pid))
                   .Hex("hex", cds->lpData, size)
                   .Done(),
               AnsiToUtf8(summary));
        return TRUE;
    }
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        Report(CJsonOut().Str("event", "destroyed").Done(), "window destroyed");
        // From here on the board gets no window to repaint, and a second "destroy" is refused.
        // Without a link nothing could drive the program any longer, so it ends; with one it stays
        // for the hub's next command.
        m_frame = nullptr;
        if (!m_linked)
            PostQuitMessage(0);
        return 0;
    default:
        // From WM_APP to 0xBFFF is the range for an application's own messages. One without a case
        // above is still reported, with its distance from WM_APP in the summary: 32773 is shown as
        // "message 5".
        if (msg >= WM_APP && msg <= 0xBFFF)
        {
            char kind[32];
            snprintf(kind, sizeof kind, "message");
            Report(CJsonOut()
                       .Str("event", kind)
                       .Int("msg", msg)
                       .Int("wparam", (uint32_t)wParam)
                       .Int("lparam", (int32_t)lParam)
                       .Done(),
                   "message " + std::to_string(msg - WM_APP) + " (WM_APP+)");
            return 0;
        }
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

void CLobby::Paint(HWND window)
{
    std::wstring title = L"测试大厅 Roomdeck";
    if (!m_settings.name.empty())
        title += L"  [" + Utf8ToWide(m_settings.name) + L"]";
    // Three states: connected, connected once but the line has ended, and never connected.
    std::wstring status = m_linked ? (m_link.IsOpen() ? L"已连接测试中心 " + Utf8ToWide(m_settings.control)
                                                      : L"与测试中心的连接已断开")
                                   : L"未连接测试中心";
    m_board.Paint(window, title, status, RGB(36, 92, 150));
}

LRESULT CLobby::ControlMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_AGENT_LINE)
        return DefWindowProcW(window, msg, wParam, lParam);
    std::string* line = (std::string*)lParam;
    if (line == nullptr)
    {
        // The hub has gone: a lobby it drove has nothing left to do.
        Report(CJsonOut().Str("event", "link_closed").Done(), "hub gone");
        PostQuitMessage(0);
        return 0;
    }
    // The posted string is owned here from now on, and is deleted after Command has returned.
    std::unique_ptr<std::string> hold(line);
    Command(*line);
    return 0;
}

void CLobby::Command(const std::string& line)
{
    CPeerJson cmd;
    std::string error;
    // Without a readable object there is no id to answer under, so the line is dropped. A command
    // that parses is answered once; only "send" gets its result later, from the sender's callback.
    if (!CPeerJson::Parse(line, cmd, &error))
        return;
    long long id = cmd["id"].AsInt();
    const std::string& what = cmd["do"].AsString();
    if (what == "launch")
        DoLaunch(id, cmd);
    else if (what == "send")
        DoSend(id, cmd);
    else if (what == "post")
        DoPost(id, cmd);
    else if (what == "config")
    {
        // Applies to the announcements that come after it; 0 turns the delay off again.
        m_gamewndDelay = (DWORD)cmd["gamewnd_delay_ms"].AsInt();
        Reply(id, CJsonOut().Int("gamewnd_delay_ms", m_gamewndDelay));
    }
    else if (what == "boxes")
        Reply(id, CJsonOut().Raw("boxes", OpenBoxesJson(ListOpenBoxes())));
    else if (what == "click")
    {
        if (ClickBoxButton(WindowFrom(cmd["hwnd"]), (int)cmd["button"].AsInt()))
            Reply(id, CJsonOut());
        else
            Refuse(id, "no such box or button");
    }
    else if (what == "destroy")
    {
        if (m_frame == nullptr)
            Refuse(id, "the window is gone already");
        else
        {
            // WM_DESTROY is handled inside this call, so the hub gets the "destroyed" event before
            // the answer to its command.
            DestroyWindow(m_frame);
            Reply(id, CJsonOut());
        }
    }
    else if (what == "cmdline")
    {
        std::string hex;
        std::wstring wide;
        std::string why;
        DWORD pid = (DWORD)cmd["pid"].AsInt();
        // Read here for the reason when it fails, and again by LineOf, which gives the line in
        // both forms but no reason.
        if (!ReadProcessCommandLine(pid, &wide, &why))
            Refuse(id, why);
        else
            Reply(id, CJsonOut().Str("line", LineOf(pid, &hex)).Str("line_hex", hex));
    }
    else if (what == "windows")
        DoWindows(id, cmd);
    else if (what == "quit")
    {
        // Answered before the loop ends, because Finish closes the link after it.
        Reply(id, CJsonOut());
        PostQuitMessage(0);
    }
    else
        Refuse(id, "unknown command " + what);
}

void CLobby::DoLaunch(long long id, const CPeerJson& cmd)
{
    std::string exe = Utf8ToAnsi(cmd["exe"].AsString());
    // The line comes as hex so that its bytes reach the new process unchanged, whatever their
    // encoding; only the terminator is added.
    std::vector<BYTE> line = FromHex(cmd["line_hex"].AsString());
    line.push_back(0);   // CreateProcess may write into the line: it is ours
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = (WORD)(cmd.Has("show") ? cmd["show"].AsInt() : SW_SHOWNORMAL);
    PROCESS_INFORMATION pi = {};
    // The hub's token for this start goes into the new process's environment
    // alone: this thread is the only one that starts processes.
    std::string token = cmd["launch_token"].AsString();
    // A null value removes the variable, so a start without a token passes none on. It is cleared
    // again after the call, once the error has been read, so that the next start can't inherit it.
    SetEnvironmentVariableA(kLaunchTokenVariable, token.empty() ? nullptr : token.c_str());
    // The lobby's way: the program as the application name, and the launch line
    // alone as the whole command line.
    BOOL started = CreateProcessA(exe.c_str(), (char*)line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &si, &pi);
    DWORD err = started ? 0 : GetLastError();
    SetEnvironmentVariableA(kLaunchTokenVariable, nullptr);
    if (!started)
    {
        Report(CJsonOut().Str("event", "start_failed").Str("exe", cmd["exe"].AsString()).Int("error", err).Done(),
               "cannot start " + cmd["exe"].AsString());
        Refuse(id, "CreateProcess failed with error " + std::to_string(err));
        return;
    }
    CloseHandle(pi.hThread);
    // The watch now owns the process handle. The id is entered on the window's thread, before that
    // thread handles any message from the new process, so the first one is reported with this
    // token and needs no "seen" token.
    m_watch->Watch(pi.dwProcessId, pi.hProcess, token);
    Report(CJsonOut()
               .Str("event", "started")
               .Int("pid", pi.dwProcessId)
               .Str("launch_token", token)
               .Str("exe", cmd["exe"].AsString())
               .Hex("line_hex", line.data(), line.size() - 1)
               .Done(),
           "started process " + std::to_string(pi.dwProcessId));
    Reply(id, CJsonOut().Int("pid", pi.dwProcessId).Str("launch_token", token));
}

void CLobby::DoSend(long long id, const CPeerJson& cmd)
{
    CopyDataJob job;
    job.id = id;
    job.to = WindowFrom(cmd["to"]);
    // Through uint32_t so that a value with the top bit set isn't widened with its sign: -1
    // becomes 4294967295 in a 64-bit field as well.
    job.type = (ULONG_PTR)(uint32_t)cmd["type"].AsInt();
    job.data = FromHex(cmd["hex"].AsString());
    job.wparam = cmd.Has("wparam") ? (WPARAM)WindowFrom(cmd["wparam"]) : (WPARAM)m_frame;
    job.timeoutMs = (UINT)(cmd.Has("timeout_ms") ? cmd["timeout_ms"].AsInt() : 5000);
    char summary[96];
    snprintf(summary, sizeof summary, "发送记录 %lu (%u 字节) 到 %lu", (unsigned long)job.type,
             (unsigned)job.data.size(), (unsigned long)WindowValue(job.to));
    Note(AnsiToUtf8(summary));
    // No answer is given yet: the window's thread must not wait for a receiver that may be busy
    // for the whole time-out.
    m_sender->Queue(std::move(job));
}

void CLobby::DoPost(long long id, const CPeerJson& cmd)
{
    HWND to = WindowFrom(cmd["to"]);
    UINT msg = (UINT)cmd["msg"].AsInt();
    // The two are widened differently: -1 becomes 4294967295 in wParam, as window values are
    // unsigned, and stays -1 in lParam.
    WPARAM wParam = (WPARAM)(uint32_t)cmd["wparam"].AsInt();
    LPARAM lParam = (LPARAM)(int32_t)cmd["lparam"].AsInt();
    // With "send" the window's thread waits for the receiver, 5000 ms unless the hub says
    // otherwise, and later hub lines wait with it. A plain post returns at once, and its result
    // only says that the message was queued.
    if (cmd["send"].AsBool())
    {
        DWORD_PTR answer = 0;
        BOOL ok = SendMessageTimeoutW(to, msg, wParam, lParam, SMTO_NORMAL,
                                      (UINT)(cmd.Has("timeout_ms") ? cmd["timeout_ms"].AsInt() : 5000), &answer);
        Reply(id, CJsonOut().Int("result", ok).Int("answer", (long long)answer).Int("error", ok ? 0 : GetLastError()));
    }
    else
    {
        BOOL ok = PostMessageW(to, msg, wParam, lParam);
        Reply(id, CJsonOut().Int("result", ok).Int("error", ok ? 0 : GetLastError()));
    }
}

// Filter and result in one, handed to AddWindow through its single parameter. An empty class or a
// pid of 0 matches anything.
struct WindowQuery
{
    std::wstring cls;
    DWORD pid;
    std::string json;
};

BOOL CALLBACK AddWindow(HWND window, LPARAM param)
{
    WindowQuery* q = (WindowQuery*)param;
    wchar_t cls[128] = {};
    GetClassNameW(window, cls, 128);
    DWORD pid = WindowProcessId(window);
    // TRUE for a window that doesn't match, too, since FALSE would end the enumeration and lose
    // the windows after it.
    if ((!q->cls.empty() && q->cls != cls) || (q->pid != 0 && q->pid != pid))
        return TRUE;
    wchar_t title[256] = {};
    // For a window of another process this reads the stored caption without sending it a message,
    // so a client that is blocked can't hold up the list.
    GetWindowTextW(window, title, 256);
    // The opening bracket is one character; anything longer already holds a window and needs a
    // comma before the next.
    if (q->json.size() > 1)
        q->json += ",";
    q->json += CJsonOut()
                   .Int("hwnd", WindowValue(window))
                   .Int("pid", pid)
                   .Str("class", WideToUtf8(cls))
                   .Str("title", WideToUtf8(title))
                   .Bool("visible", IsWindowVisible(window) != FALSE)
                   .Done();
    return TRUE;
}

void CLobby::DoWindows(long long id, const CPeerJson& cmd)
{
    WindowQuery q;
    q.cls = Utf8ToWide(cmd["class"].AsString());
    q.pid = (DWORD)cmd["pid"].AsInt();
    q.json = "[";
    // Calls AddWindow for the top-level windows before it returns, so the query can live on the
    // stack.
    EnumWindows(AddWindow, (LPARAM)&q);
    Reply(id, CJsonOut().Raw("windows", q.json + "]"));
}

// The program's own command line: words separated by blanks, a word in double
// quotes may hold blanks; a first word that is no option is the program's name.
Settings ReadSettings()
{
    Settings s;
    std::vector<std::string> words;
    std::string line = GetCommandLineA();
    for (size_t i = 0; i < line.size();)
    {
        while (i < line.size() && line[i] == ' ')
            i++;
        if (i >= line.size())
            break;
        std::string word;
        // In --log "D:\my logs\a.log" the quoted part becomes one word without its quotes. A quote
        // that is never closed takes the rest of the line.
        if (line[i] == '"')
        {
            size_t end = line.find('"', i + 1);
            word = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        }
        else
        {
            size_t end = line.find(' ', i);
            word = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? line.size() : end;
        }
        words.push_back(word);
    }
    // Set by --control alone: with --name or --log only, the ini file is still read.
    bool fromLine = false;
    s.log = ModuleFolder() + "Roomdeck.log";
    for (size_t i = 0; i < words.size(); i++)
    {
        const std::string& w = words[i];
        // An option that stands last has no value and is passed over, as is a word that is no
        // option, such as the program's name.
        bool more = i + 1 < words.size();
        if (w == "--control" && more)
            s.control = words[++i], fromLine = true;
        else if (w == "--name" && more)
            s.name = words[++i];
        else if (w == "--log" && more)
            s.log = words[++i];
    }
    if (!fromLine)
    {
        std::string ini = ModuleFolder() + "Roomdeck.ini";
        char value[MAX_PATH] = {};
        GetPrivateProfileStringA("TestLobby", "Control", "", value, MAX_PATH, ini.c_str());
        s.control = value;
        GetPrivateProfileStringA("TestLobby", "Name", "", value, MAX_PATH, ini.c_str());
        // A name given on the command line wins over the one in the file, while a Log entry that
        // isn't empty replaces the path set so far.
        if (s.name.empty())
            s.name = value;
        GetPrivateProfileStringA("TestLobby", "Log", "", value, MAX_PATH, ini.c_str());
        if (*value)
            s.log = value;
    }
    return s;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // A lobby that a client started inherits that client's token; the programs
    // it starts get tokens of their own, or none.
    SetEnvironmentVariableA(kLaunchTokenVariable, nullptr);
    CLobby lobby;
    // Has to be set before Start, whose window creation already calls the window procedures.
    g_lobby = &lobby;
    if (!lobby.Start(instance, ReadSettings()))
        return 2;
    MSG m;
    // Ends on WM_QUIT, which gives 0, and also on an error, which gives -1 and would otherwise
    // repeat without end.
    while (GetMessageW(&m, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // Stops the helper threads while the lobby object and g_lobby are still there for them and for
    // late window messages.
    lobby.Finish();
    g_lobby = nullptr;
    return 0;
}
