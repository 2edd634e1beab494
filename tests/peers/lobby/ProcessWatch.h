// The processes the test lobby keeps an eye on (those it started, and those
// whose frames announced themselves): each is waited on by a thread of its
// own, which reports the process's end once.
#pragma once

#include "platform/afx/WinTypes.h"

#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class CProcessWatch
{
public:
    explicit CProcessWatch(std::function<void(DWORD pid, DWORD code)> ended);
    ~CProcessWatch();
    // Takes the handle (it needs SYNCHRONIZE and PROCESS_QUERY_INFORMATION);
    // a process watched already is not watched twice.
    void Watch(DWORD pid, HANDLE process);
    bool IsWatched(DWORD pid);
    void Stop();

private:
    std::function<void(DWORD, DWORD)> m_ended;
    HANDLE m_stop;
    std::mutex m_lock;
    std::set<DWORD> m_pids;
    std::vector<std::thread> m_threads;
};
