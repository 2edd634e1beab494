// The processes the test lobby keeps an eye on (those it started, and those
// whose frames announced themselves): each is waited on by a thread of its
// own, which reports the process's end once. Each carries a launch token, which
// names this one start of a program: Wine gives a process id to another process
// soon after its own has ended, and while the watch holds the process's handle its
// id cannot be given again, so an id watched maps to exactly one token.
#pragma once

#include "platform/afx/WinTypes.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CProcessWatch
{
public:
    explicit CProcessWatch(std::function<void(DWORD pid, DWORD code, const std::string& token)> ended);
    ~CProcessWatch();
    // Takes the handle (it needs SYNCHRONIZE and PROCESS_QUERY_INFORMATION);
    // a process watched already is not watched twice. Once its end has been
    // reported the id is no longer watched, and a process that gets it later is
    // watched afresh.
    void Watch(DWORD pid, HANDLE process, const std::string& token);
    bool IsWatched(DWORD pid);
    // The token of a process being watched; empty for one that is not.
    std::string TokenOf(DWORD pid);
    void Stop();

private:
    std::function<void(DWORD, DWORD, const std::string&)> m_ended;
    HANDLE m_stop;
    std::mutex m_lock;
    std::map<DWORD, std::string> m_tokens;
    std::vector<std::thread> m_threads;
};
