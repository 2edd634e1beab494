// The test lobby's watch on processes: each end is reported once with the token
// the process was watched under, and a process id that comes back once its
// process has ended is watched afresh (Wine gives ids to new processes soon).
#include "tests/peers/lobby/ProcessWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Ended
{
    DWORD pid;
    DWORD code;
    std::string token;
};

class Reports
{
public:
    void Add(DWORD pid, DWORD code, const std::string& token)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ended.push_back({pid, code, token});
        m_changed.notify_all();
    }
    // Waits until count ends have been reported; generous, for a loaded machine.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] { return m_ended.size() >= count; });
    }
    std::vector<Ended> Get()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_ended;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Ended> m_ended;
};

// A process that ends with code once resumed; its handle, and its id in *pid.
HANDLE StartSuspended(int code, DWORD* pid)
{
    std::string line = "cmd.exe /c exit " + std::to_string(code);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi))
        return nullptr;
    *pid = pi.dwProcessId;
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

}  // namespace

TEST(ProcessWatchTest, AnIdWatchedAgainAfterItsProcessEndedIsReportedUnderItsNewToken)
{
    Reports reports;
    CProcessWatch watch([&](DWORD pid, DWORD code, const std::string& token) { reports.Add(pid, code, token); });
    DWORD first = 0, second = 0;
    HANDLE a = StartSuspended(3, &first);
    ASSERT_NE(nullptr, a);
    watch.Watch(first, a, "run1");
    EXPECT_EQ("run1", watch.TokenOf(first));
    ASSERT_TRUE(reports.WaitFor(1));
    // The same id for the next process, as Wine may hand it out.
    HANDLE b = StartSuspended(4, &second);
    ASSERT_NE(nullptr, b);
    EXPECT_FALSE(watch.IsWatched(first)) << "forgotten once its end was reported";
    EXPECT_EQ("", watch.TokenOf(first));
    watch.Watch(first, b, "run2");
    ASSERT_TRUE(reports.WaitFor(2)) << "the second process's end was not reported";
    watch.Stop();
    std::vector<Ended> got = reports.Get();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(first, got[0].pid);
    EXPECT_EQ(3u, got[0].code);
    EXPECT_EQ("run1", got[0].token);
    EXPECT_EQ(first, got[1].pid);
    EXPECT_EQ(4u, got[1].code);
    EXPECT_EQ("run2", got[1].token);
}
