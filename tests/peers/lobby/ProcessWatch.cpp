/*
 * Reports the end of processes through a callback that runs on the waiting thread, not the
 * caller's. One manual-reset event wakes all waiting threads at once when watching stops.
 */
#include "tests/peers/lobby/ProcessWatch.h"

CProcessWatch::CProcessWatch(std::function<void(DWORD, DWORD)> ended)
    : m_ended(std::move(ended)), m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

CProcessWatch::~CProcessWatch()
{
    Stop();
    CloseHandle(m_stop);
}

bool CProcessWatch::IsWatched(DWORD pid)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pids.count(pid) != 0;
}

void CProcessWatch::Watch(DWORD pid, HANDLE process)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pids.insert(pid).second)
    {
        CloseHandle(process);
        return;
    }
    m_threads.emplace_back([this, pid, process] {
        HANDLE both[2] = {process, m_stop};
        if (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0)
        {
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            m_ended(pid, code);
        }
        CloseHandle(process);
    });
}

void CProcessWatch::Stop()
{
    SetEvent(m_stop);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        threads.swap(m_threads);
    }
    // Joined outside the lock, because a callback still running may call IsWatched, which takes
    // it. A second Stop finds no threads left.
    for (std::thread& t : threads)
        t.join();
}
