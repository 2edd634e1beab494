// The lobby installation and the test lobby, as a Windows test drives them
// (tests/peers/README.md, "Test lobby"): the installation is found the way the
// client finds it (mefa.ini in the system folder, then the lobby's folder), and
// the lobby is made in the hub, started from the installation and driven through
// the hub's lobby commands on the test's own control connection.
#pragma once

#include "platform/afx/WinTypes.h"

#include <cstdint>
#include <string>

#include "tests/support/PeerControl.h"

// JSON written over several lines in a test, as the one line a command must be.
std::string OneLine(std::string json);

class CTestInstall
{
public:
    // Reads mefa.ini's ExePath and the TestLobby section of Roomdeck.ini.
    bool Load();
    // A key of the client's dorq.ini ([KEYS] ServerKey, LobbyKey, DomainKey) as hex.
    std::string Key(const char* name) const;
    // Sets a key of section TestLobby of Roomdeck.ini (Control, Name, Log).
    bool SetLobbySetting(const char* name, const std::string& value) const;

    std::string LobbyExe;       // C:\...\Roomdeck.exe
    std::string LobbyFolder;    // with the trailing backslash
    std::string RoomdeckIni;
    std::string ClientFolder;   // the client's folder, with the trailing backslash
    std::string ClientExe;      // empty until the installation carries the client
    std::string DorqIni;
    std::string Error;
};

class CTestLobby
{
public:
    explicit CTestLobby(CPeerControl& control) : m_ctl(control) {}
    ~CTestLobby() { Quit(); }
    CTestLobby(const CTestLobby&) = delete;
    CTestLobby& operator=(const CTestLobby&) = delete;

    // new_lobby with the installation's lobby key; members are more members of
    // the command, e.g. "\"server\":\"g1\",\"client\":\"C:\\\\...\"".
    bool Create(const CTestInstall& install, const std::string& members = std::string());
    // Starts the installation's Roomdeck.exe (or exe) with --control and --name,
    // and waits until it has connected.
    bool Start(int timeoutMs = 30000);
    // Starts it with an empty command line, as the client's offer to start the
    // lobby does: the control address and the name go to Roomdeck.ini first.
    bool StartBare(int timeoutMs = 30000);
    // For a program that someone else starts with an empty line (the client's
    // offer to start the lobby): the control address and this lobby's name go to
    // Roomdeck.ini, where a bare start finds them; Unprepare clears them again.
    bool Prepare();
    void Unprepare();
    // Waits until the program has connected; its window and process id are known then.
    bool WaitConnected(int timeoutMs = 30000);
    // lobby_quit, and the program's end.
    void Quit();

    // A lobby command: {"cmd":cmd,"lobby":name,members}. Ok is true when it says ok.
    CPeerJson Command(const char* cmd, const std::string& members = std::string());
    bool Ok(const char* cmd, const std::string& members = std::string(), CPeerJson* answer = nullptr);
    // lobby_launch: the process id, 0 on failure (the answer in *answer). The
    // answer's launch_token names this one start of the program: the lobby's
    // events about it carry it (wait with where {"launch_token": ...}) and so does
    // a helper program's hello (agent_wait with "launch_token"). The process id
    // does not: Wine gives it to another process soon after this one has ended.
    DWORD Launch(const std::string& members = std::string(), CPeerJson* answer = nullptr);
    // lobby_wait for count events of a kind whose fields match where (a JSON
    // object); the entries, or a null value when they did not come.
    CPeerJson Wait(const char* event, const std::string& where = "{}", int count = 1, int timeoutMs = 15000,
                   int since = 0);
    // lobby_press: the box whose text holds text, button an id such as IDYES.
    bool Press(const std::string& text, int button, int timeoutMs = 10000);
    // The index the next event will get (for since).
    int EventCount();

    const std::string& Name() const { return m_name; }
    uint32_t Window() const { return m_hwnd; }
    DWORD Pid() const { return m_pid; }
    const std::string& Error() const { return m_error; }

private:
    CPeerControl& m_ctl;
    const CTestInstall* m_install = nullptr;
    std::string m_name;
    std::string m_error;
    uint32_t m_hwnd = 0;
    DWORD m_pid = 0;
    HANDLE m_process = nullptr;
};
