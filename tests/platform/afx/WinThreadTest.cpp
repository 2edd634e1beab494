// CWinThread: user-interface threads made from their run-time class, thread messages
// posted as soon as AfxBeginThread returns, the end of the loop with the thread's main
// window, and worker threads.
#include <gtest/gtest.h>

#include <atomic>

#include "WndTestApp.h"

namespace {

#define WM_THREAD_PING (WM_APP + 50)
#define WM_THREAD_CLOSE_MAIN (WM_APP + 51)

// The test creates both events before any thread object exists, because the handler and the
// destructor signal them without checking the handles.
HANDLE g_hPinged = NULL;
HANDLE g_hDeleted = NULL;
// Atomic because the new thread writes these while the test's thread reads them.
std::atomic<int> g_nPings{0};
std::atomic<int> g_nExitCalls{0};
std::atomic<bool> g_bOwnMainWnd{false};

class CPingThread : public CWinThread {
  DECLARE_DYNCREATE(CPingThread)

public:
  CPingThread() = default;
  // Signalling from the destructor lets the test observe that the thread object deleted itself.
  ~CPingThread() override { ::SetEvent(g_hDeleted); }

  BOOL InitInstance() override {
    // A slow start: messages posted meanwhile must wait in the queue.
    ::Sleep(200);
    // The window has to be created here, on the new thread, since a window belongs to the thread
    // that creates it and can be destroyed only from there.
    if (!m_wndHidden.CreateEx(0, AfxRegisterWndClass(0), "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, NULL, NULL))
      return FALSE;
    m_pMainWnd = &m_wndHidden;
    // Evaluated on the new thread, where AfxGetMainWnd should answer with this thread's window
    // rather than the application's.
    g_bOwnMainWnd = AfxGetMainWnd() == &m_wndHidden;
    return TRUE;
  }
  int ExitInstance() override {
    ++g_nExitCalls;
    return CWinThread::ExitInstance();
  }

protected:
  afx_msg void OnPing(WPARAM wParam, LPARAM) {
    // Adding the parameter rather than counting calls shows that the values arrive too: pings of 3
    // and 4 make 7.
    g_nPings += (int)wParam;
    ::SetEvent(g_hPinged);
  }
  // Destroying the thread's main window ends its message loop.
  afx_msg void OnCloseMain(WPARAM, LPARAM) { m_wndHidden.DestroyWindow(); }

  CWnd m_wndHidden;
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CPingThread, CWinThread)

BEGIN_MESSAGE_MAP(CPingThread, CWinThread)
  ON_THREAD_MESSAGE(WM_THREAD_PING, OnPing)
  ON_THREAD_MESSAGE(WM_THREAD_CLOSE_MAIN, OnCloseMain)
END_MESSAGE_MAP()

UINT WorkerProc(LPVOID pParam) {
  *static_cast<int*>(pParam) += 1;
  return 9;
}

}  // namespace

TEST(WinThreadTest, UserInterfaceThreadGetsMessagesPostedRightAfterItStarts) {
  // This event resets itself after one wait, while the deletion event stays signalled once set, so
  // it can be checked after the fact.
  g_hPinged = ::CreateEvent(NULL, FALSE, FALSE, NULL);
  g_hDeleted = ::CreateEvent(NULL, TRUE, FALSE, NULL);
  g_nPings = 0;
  g_nExitCalls = 0;

  CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CPingThread));
  ASSERT_NE(pThread, nullptr);
  EXPECT_TRUE(pThread->IsKindOf(RUNTIME_CLASS(CPingThread)));
  // Copied while the object is known to exist; it deletes itself when the thread ends.
  DWORD nThreadID = pThread->m_nThreadID;
  // Posting to a thread that has no message queue yet fails, so success here means the queue
  // exists by the time AfxBeginThread returns, even though InitInstance is still sleeping.
  EXPECT_TRUE(::PostThreadMessage(nThreadID, WM_THREAD_PING, 3, 0));
  EXPECT_TRUE(::PostThreadMessage(nThreadID, WM_THREAD_PING, 4, 0));
  HANDLE hThread = NULL;
  // The thread object closes its own handle when it is deleted. The duplicate stays valid for
  // waiting on the thread and reading its exit code.
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &hThread, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));

  // One signal proves only that the first ping was handled, hence the polling for the sum
  // afterwards, for about a second at most.
  ASSERT_EQ(::WaitForSingleObject(g_hPinged, 5000), WAIT_OBJECT_0);
  // Both pings are in before the loop ends.
  for (int i = 0; i < 100 && g_nPings < 7; i++) ::Sleep(10);
  EXPECT_EQ(g_nPings, 7);
  EXPECT_TRUE(g_bOwnMainWnd);

  EXPECT_TRUE(::PostThreadMessage(nThreadID, WM_THREAD_CLOSE_MAIN, 0, 0));
  EXPECT_EQ(::WaitForSingleObject(hThread, 5000), WAIT_OBJECT_0);
  // A timeout of 0 only checks the state: the object must already be gone when the thread has
  // ended.
  EXPECT_EQ(::WaitForSingleObject(g_hDeleted, 0), WAIT_OBJECT_0);  // m_bAutoDelete
  EXPECT_EQ(g_nExitCalls, 1);
  // Starts at a value the thread does not return, so a failed query cannot pass for exit code 0.
  DWORD dwExit = 1234;
  ::GetExitCodeThread(hThread, &dwExit);
  EXPECT_EQ(dwExit, 0u);
  ::CloseHandle(hThread);
  ::CloseHandle(g_hPinged);
  ::CloseHandle(g_hDeleted);
}

TEST(WinThreadTest, WorkerThreadRunsItsFunction) {
  int nCalls = 0;
  // Started suspended so that automatic deletion can be switched off before the thread runs.
  // Otherwise the object could vanish before its handle is used below.
  CWinThread* pThread = AfxBeginThread(WorkerProc, &nCalls, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;
  EXPECT_EQ(nCalls, 0);  // still suspended
  pThread->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, 5000), WAIT_OBJECT_0);
  DWORD dwExit = 0;
  ::GetExitCodeThread(pThread->m_hThread, &dwExit);
  EXPECT_EQ(dwExit, 9u);
  EXPECT_EQ(nCalls, 1);
  // With automatic deletion off, the test owns the object and must delete it after the thread has
  // finished.
  delete pThread;
}

TEST(WinThreadTest, RunTimeClassesCreateAndTestKinds) {
  // This only constructs the object; no thread is started, so the test deletes it itself.
  CObject* pObject = RUNTIME_CLASS(CPingThread)->CreateObject();
  ASSERT_NE(pObject, nullptr);
  EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CWinThread)));
  EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(pObject->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_STREQ(pObject->GetRuntimeClass()->m_lpszClassName, "CPingThread");
  // CWinThread itself is not dynamically creatable; AfxBeginThread refuses it.
  EXPECT_EQ(RUNTIME_CLASS(CWinThread)->CreateObject(), nullptr);
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);
  ::SetEvent(g_hDeleted = ::CreateEvent(NULL, TRUE, FALSE, NULL));
  // The destructor signals the deletion event, so a fresh one was created just above and may be
  // closed only after this delete.
  delete pObject;
  ::CloseHandle(g_hDeleted);
}
