// The test lobby's sending thread: every record goes to its window by
// SendMessageTimeout from here, in order, so that a receiver that blocks (the
// client's main thread can wait up to 30 s in a request) never stops the
// lobby's own window from answering.
#pragma once

#include "platform/afx/WinTypes.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct CopyDataJob
{
    long long id;        // the command's id, echoed in its answer
    HWND to;
    ULONG_PTR type;      // dwData
    std::vector<BYTE> data;
    WPARAM wparam;       // the sender's window
    UINT timeoutMs;
};

// What came of one job: SendMessageTimeout's result, the receiver's answer,
// the error when it failed (ERROR_TIMEOUT after the time-out) and the time taken.
struct CopyDataResult
{
    long long id;
    BOOL result;
    DWORD_PTR answer;
    DWORD error;
    DWORD ms;
};

class CCopyDataSender
{
public:
    explicit CCopyDataSender(std::function<void(const CopyDataResult&)> done);
    ~CCopyDataSender();
    void Queue(CopyDataJob job);
    void Stop();

private:
    void Run();

    std::function<void(const CopyDataResult&)> m_done;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<CopyDataJob> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};
