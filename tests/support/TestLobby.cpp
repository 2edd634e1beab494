/*
 * Finds a lobby installation through its ini files, has the hub make a lobby, starts the
 * installation's program for it and drives it with JSON commands. CTestInstall::Load has to
 * succeed first: Create takes the lobby key from the install and keeps a pointer to it, so the
 * install must outlive the lobby's starts. Create yields the name that later lobby commands carry;
 * Start or StartBare launches the program, and WaitConnected fills in its window and process id.
 * Command builds the text of a lobby command, and Ok adds the check of the answer and leaves a
 * failure's text in m_error.
 */
#include "tests/support/TestLobby.h"

#include <vector>

#include "net/IniFileLock.h"

namespace {

// The clients of the installation read and write these files as the test does.
std::string Profile(const char* section, const char* key, const std::string& file)
{
    char value[MAX_PATH] = {};
    // The lock object lives until the function returns, so it spans the whole read. A missing
    // file, section or key reads as an empty string, which Load tests for.
    CIniFileLock lock(file.c_str());
    GetPrivateProfileStringA(section, key, "", value, MAX_PATH, file.c_str());
    return value;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string OneLine(std::string json)
{
    // Both characters become a space, so a CR LF pair turns into two; JSON allows raw line breaks
    // only between tokens, where a space means the same.
    for (char& c : json)
        if (c == '\r' || c == '\n')
            c = ' ';
    return json;
}

bool CTestInstall::Load()
{
    char system[MAX_PATH] = {};
    if (GetSystemDirectoryA(system, MAX_PATH) == 0)
    {
        Error = "no system folder";
        return false;
    }
    // Each value leads to the next: ExePath gives the lobby's folder, that the place of
    // Roomdeck.ini, that the client's folder and so dorq.ini.
    LobbyExe = Profile("SYSTEM", "ExePath", std::string(system) + "\\mefa.ini");
    LobbyFolder = FolderOf(LobbyExe);
    if (LobbyFolder.empty())
    {
        Error = "mefa.ini names no lobby: is the installation laid out (tests/peers/lobby/install.py)?";
        return false;
    }
    RoomdeckIni = LobbyFolder + "Roomdeck.ini";
    ClientFolder = Profile("TestLobby", "ClientFolder", RoomdeckIni);
    ClientExe = Profile("TestLobby", "ClientExe", RoomdeckIni);
    DorqIni = ClientFolder + "dorq.ini";
    // The empty test comes first because a plain dorq.ini would be sought in the current
    // directory. ClientExe may be empty without failing the load.
    if (ClientFolder.empty() || GetFileAttributesA(DorqIni.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        Error = "the installation has no client folder with dorq.ini";
        return false;
    }
    return true;
}

std::string CTestInstall::Key(const char* name) const { return Profile("KEYS", name, DorqIni); }

bool CTestInstall::SetLobbySetting(const char* name, const std::string& value) const
{
    CIniFileLock lock(RoomdeckIni.c_str());
    return WritePrivateProfileStringA("TestLobby", name, value.c_str(), RoomdeckIni.c_str()) != 0;
}

bool CTestLobby::Create(const CTestInstall& install, const std::string& members)
{
    m_install = &install;
    std::string cmd = "{\"cmd\":\"new_lobby\",\"key\":" + CPeerJson::Quote(install.Key("LobbyKey"));
    if (!members.empty())
        cmd += "," + members;
    CPeerJson answer;
    if (!m_ctl.Ok(cmd + "}", &answer))
    {
        m_error = "new_lobby: " + answer["error"].AsString();
        return false;
    }
    m_name = answer["lobby"].AsString();
    return true;
}

bool CTestLobby::WaitConnected(int timeoutMs)
{
    CPeerJson answer;
    if (!Ok("lobby_wait", "\"event\":\"connected\",\"timeout_ms\":" + std::to_string(timeoutMs), &answer) ||
        !answer["done"].AsBool())
    {
        m_error = "the lobby program did not connect: " + answer.Dump();
        return false;
    }
    m_hwnd = (uint32_t)answer["lobby"]["hwnd"].AsInt();
    m_pid = (DWORD)answer["lobby"]["pid"].AsInt();
    return true;
}

bool CTestLobby::Start(int timeoutMs)
{
    CPeerJson info = m_ctl.Command("{\"cmd\":\"info\"}");
    std::string line = "Roomdeck.exe --control 127.0.0.1:" + std::to_string(info["control_port"].AsInt()) +
                       " --name " + m_name;
    // CreateProcessA takes a non-const command line, hence the writable copy; the range holds no
    // terminator, so one is appended.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(m_install->LobbyExe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        m_install->LobbyFolder.c_str(), &si, &pi))
    {
        m_error = "cannot start " + m_install->LobbyExe;
        return false;
    }
    CloseHandle(pi.hThread);
    m_process = pi.hProcess;
    return WaitConnected(timeoutMs);
}

bool CTestLobby::Prepare()
{
    CPeerJson info = m_ctl.Command("{\"cmd\":\"info\"}");
    return m_install->SetLobbySetting("Control", "127.0.0.1:" + std::to_string(info["control_port"].AsInt())) &&
           m_install->SetLobbySetting("Name", m_name);
}

void CTestLobby::Unprepare()
{
    m_install->SetLobbySetting("Control", "");
    m_install->SetLobbySetting("Name", "");
}

bool CTestLobby::StartBare(int timeoutMs)
{
    if (!Prepare())
    {
        m_error = "cannot write " + m_install->RoomdeckIni;
        return false;
    }
    char empty[1] = {0};
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    bool started = CreateProcessA(m_install->LobbyExe.c_str(), empty, nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &si, &pi) != 0;
    if (started)
    {
        CloseHandle(pi.hThread);
        m_process = pi.hProcess;
    }
    else
        m_error = "cannot start " + m_install->LobbyExe;
    // A failed start skips the wait and keeps its own error. The settings are cleared only after
    // the wait, since the program may still have to read them until it has connected.
    bool ok = started && WaitConnected(timeoutMs);
    Unprepare();
    return ok;
}

void CTestLobby::Quit()
{
    if (!m_name.empty())
        Ok("lobby_quit");
    // Set only by Start and StartBare, and null again after a Quit, so the destructor's call does
    // not close the handle twice.
    if (m_process != nullptr)
    {
        if (WaitForSingleObject(m_process, 10000) != WAIT_OBJECT_0)
            TerminateProcess(m_process, 9);   // ours, and it would not go
        CloseHandle(m_process);
        m_process = nullptr;
    }
}

CPeerJson CTestLobby::Command(const char* cmd, const std::string& members)
{
    std::string text = "{\"cmd\":" + CPeerJson::Quote(cmd) + ",\"lobby\":" + CPeerJson::Quote(m_name);
    if (!members.empty())
        text += "," + members;
    // OneLine runs over the finished text, so members may span several lines.
    return m_ctl.Command(OneLine(text + "}"));
}

bool CTestLobby::Ok(const char* cmd, const std::string& members, CPeerJson* answer)
{
    CPeerJson got = Command(cmd, members);
    bool ok = got["ok"].AsBool();
    if (!ok)
        m_error = std::string(cmd) + ": " + got["error"].AsString();
    if (answer != nullptr)
        *answer = got;
    return ok;
}

DWORD CTestLobby::Launch(const std::string& members, CPeerJson* answer)
{
    CPeerJson got;
    // A refused launch is replaced by an empty value, so the caller gets no half answer and the
    // pid reads as 0.
    if (!Ok("lobby_launch", members, &got))
        got = CPeerJson();
    if (answer != nullptr)
        *answer = got;
    return (DWORD)got["pid"].AsInt();
}

CPeerJson CTestLobby::Wait(const char* event, const std::string& where, int count, int timeoutMs, int since)
{
    CPeerJson got;
    std::string members = "\"event\":" + CPeerJson::Quote(event) + ",\"where\":" + where +
                          ",\"count\":" + std::to_string(count) + ",\"timeout_ms\":" + std::to_string(timeoutMs) +
                          ",\"since\":" + std::to_string(since);
    if (!Ok("lobby_wait", members, &got) || !got["done"].AsBool())
    {
        m_error = std::string("no ") + event + " event: " + got.Dump();
        return CPeerJson();
    }
    return got["entries"];
}

bool CTestLobby::Press(const std::string& text, int button, int timeoutMs)
{
    return Ok("lobby_press", "\"text\":" + CPeerJson::Quote(text) + ",\"button\":" + std::to_string(button) +
                                 ",\"timeout_ms\":" + std::to_string(timeoutMs));
}

int CTestLobby::EventCount()
{
    // Take the count before an action and pass it as since, so that Wait passes over older events.
    CPeerJson got = Command("lobby_events");
    return (int)got["events"].Size();
}
