/*
 * Waits for processes to end, a thread for each, and hands the end to a callback on that thread.
 * Watch stores the token under the id before the thread starts, and the thread erases it after the
 * report. One manual-reset event wakes all the threads for Stop, and processes still running then
 * go unreported.
 */
#include "tests/peers/lobby/ProcessWatch.h"

CProcessWatch::CProcessWatch(std::function<void(DWORD, DWORD, const std::string&)> ended)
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
    return m_tokens.count(pid) != 0;
}

std::string CProcessWatch::TokenOf(DWORD pid)
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_tokens.find(pid);
    return it == m_tokens.end() ? std::string() : it->second;
}

void CProcessWatch::Watch(DWORD pid, HANDLE process, const std::string& token)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_tokens.emplace(pid, token).second)
    {
        CloseHandle(process);
        return;
    }
    m_threads.emplace_back([this, pid, process, token] {
        HANDLE both[2] = {process, m_stop};
        if (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0)
        {
            DWORD code = 0;
            GetExitCodeProcess(process, &code);
            m_ended(pid, code, token);
        }
        // Forgotten before the handle goes: only then can the id be given again.
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_tokens.erase(pid);
        }
        CloseHandle(process);
    });
}

void CProcessWatch::Stop()
{
    SetEvent(m_stop);
    // Threads are taken out under the lock but joined outside it: each needs m_lock to erase its
    // id, so joining inside would hang.
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
        t.join();
}
