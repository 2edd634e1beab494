/*
 * Sends queued records one at a time as WM_COPYDATA from a single worker thread and reports each
 * outcome through the callback on that thread. The lock covers only the queue and the stop flag,
 * so Queue doesn't wait for a slow receiver, while Stop waits for the job in hand.
 */
#include "tests/peers/lobby/CopyDataSender.h"

CCopyDataSender::CCopyDataSender(std::function<void(const CopyDataResult&)> done)
    : m_done(std::move(done)), m_thread(&CCopyDataSender::Run, this)
{
}

CCopyDataSender::~CCopyDataSender() { Stop(); }

void CCopyDataSender::Queue(CopyDataJob job)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
}

void CCopyDataSender::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
        m_wake.notify_one();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void CCopyDataSender::Run()
{
    for (;;)
    {
        CopyDataJob job;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return m_stopping || !m_jobs.empty(); });
            // Tested before the queue is read, so jobs still waiting at a stop are dropped without
            // a result.
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        COPYDATASTRUCT cds;
        cds.dwData = job.type;
        cds.cbData = (DWORD)job.data.size();
        cds.lpData = job.data.empty() ? nullptr : job.data.data();
        CopyDataResult r = {job.id, FALSE, 0, 0, 0};
        DWORD began = GetTickCount();
        // Cleared so that a failure which sets no code reports 0, not an older error.
        SetLastError(0);
        r.result = SendMessageTimeoutA(job.to, WM_COPYDATA, job.wparam, (LPARAM)&cds, SMTO_NORMAL,
                                       job.timeoutMs, &r.answer) != 0;
        r.error = r.result ? 0 : GetLastError();
        r.ms = GetTickCount() - began;
        m_done(r);
    }
}
