// CWinThread: starting threads (their queue exists before AfxBeginThread returns),
// the message loop with its PreTranslateMessage walk and idle work, thread messages.
#include "afxwin.h"

#include <process.h>

#include "AfxState.h"

// Starts threads through a two-event handshake and runs each as either one function or a message
// loop. AfxBeginThread makes the object, and CreateThread launches ThreadEntry, which records the
// object in the thread's state and then waits until the creator has stored the handle and id.
// Without a thread function, control passes through InitInstance, Run and ExitInstance, with Run
// switching between OnIdle and PumpMessage. Both kinds finish in AfxEndThread, which may delete
// the object, so the creator must not rely on the pointer while m_bAutoDelete is set.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Lives on the creator's stack in CreateThread. The new thread copies pThread and hGo out of it
// before setting hStarted, because the record goes away when CreateThread returns.
struct ThreadStartup {
  CWinThread* pThread;
  HANDLE hStarted;  // set by the new thread once its queue exists
  HANDLE hGo;       // set by the creator once the object is complete
};

unsigned __stdcall ThreadEntry(void* pv) {
  ThreadStartup* pStartup = static_cast<ThreadStartup*>(pv);
  CWinThread* pThread = pStartup->pThread;
  HANDLE hGo = pStartup->hGo;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  s->pThread = pThread;
  // Any call of the window manager gives the thread its message queue: from here on
  // PostThreadMessage to it succeeds and the message waits.
  MSG msg;
  ::PeekMessage(&msg, NULL, WM_USER, WM_USER, PM_NOREMOVE);
  if (pThread->m_pfnThreadProc == nullptr) AfxInstallMsgFilter();
  ::SetEvent(pStartup->hStarted);  // pStartup is the creator's from here on
  ::WaitForSingleObject(hGo, INFINITE);
  ::CloseHandle(hGo);

  UINT nResult = 0;
  try {
    if (pThread->m_pfnThreadProc != nullptr) {
      nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    } else if (!pThread->InitInstance()) {
      nResult = (UINT)pThread->ExitInstance();
    } else {
      nResult = (UINT)pThread->Run();
    }
  } catch (...) {
    // An exception leaving a thread's entry function would terminate the process, so it ends here
    // and the exit code becomes 0xFFFFFFFF.
    AfxDiscardCaughtException();
    nResult = (UINT)-1;
  }
  AfxEndThread(nResult);
}

}  // namespace

CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(NULL), m_nThreadID(0),
      m_msgCur(), m_pfnThreadProc(nullptr), m_pThreadParams(nullptr) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
  m_pfnThreadProc = pfnThreadProc;
  m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
  if (m_hThread != NULL) ::CloseHandle(m_hThread);
  AFX_THREAD_STATE* s = AfxGetThreadState();
  // The state belongs to the calling thread, so this clears the pointer only when the object dies
  // on its own thread.
  if (s->pThread == this) s->pThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  ThreadStartup startup = {this, ::CreateEvent(NULL, TRUE, FALSE, NULL), ::CreateEvent(NULL, TRUE, FALSE, NULL)};
  if (startup.hStarted == NULL || startup.hGo == NULL) {
    if (startup.hStarted != NULL) ::CloseHandle(startup.hStarted);
    if (startup.hGo != NULL) ::CloseHandle(startup.hGo);
    return FALSE;
  }
  unsigned nThreadID = 0;
  // The thread starts running even for CREATE_SUSPENDED: suspended from birth, it could not make
  // its queue and set hStarted, and the wait below would not end.
  HANDLE hThread = (HANDLE)_beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, &startup, 0, &nThreadID);
  if (hThread == NULL) {
    ::CloseHandle(startup.hStarted);
    ::CloseHandle(startup.hGo);
    return FALSE;
  }
  // Both are stored before hGo is set, so the thread's own code already finds its handle and id.
  m_hThread = hThread;
  m_nThreadID = nThreadID;
  ::WaitForSingleObject(startup.hStarted, INFINITE);
  ::CloseHandle(startup.hStarted);
  // The thread waits for hGo; a suspended start holds it there until ResumeThread.
  if (dwCreateFlags & CREATE_SUSPENDED) ::SuspendThread(hThread);
  ::SetEvent(startup.hGo);
  return TRUE;
}

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance() { return FALSE; }

// Run comes here after WM_QUIT, whose wParam carries the code of PostQuitMessage:
// PostQuitMessage(3) makes the result 3. m_msgCur starts zeroed, so a failed InitInstance that
// pumped no message gives 0.
int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

CWnd* CWinThread::GetMainWnd() {
  if (m_pActiveWnd != nullptr) return m_pActiveWnd;
  return m_pMainWnd;
}

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) { return AfxIsIdleMessage(pMsg); }

// While the queue stays empty, Run calls this with 0 (controls updated, TRUE), then with 1
// (temporary objects freed, FALSE), and then blocks in GetMessage.
BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* pMainWnd = m_pMainWnd;
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible()) {
      AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    return TRUE;
  }
  AfxDeleteTempObjects();
  return FALSE;
}

// Once an entry is found the message counts as taken, even when its handler throws.
BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(GetMessageMap(), pMsg->message, 0, 0);
  if (pEntry == nullptr) return FALSE;
  LRESULT lResult = 0;
  AFX_MSGCALL call = {pMsg->message, pMsg->wParam, pMsg->lParam, 0, nullptr, &lResult};
  try {
    CallEntry(pEntry, call);
  } catch (...) {
    AfxDiscardCaughtException();
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  // A thread message without an entry goes on to the walk, which ends at once for a null window
  // and returns FALSE.
  if (pMsg->hwnd == NULL && DispatchThreadMessageEx(pMsg)) return TRUE;
  return CWnd::WalkPreTranslateTree(m_pMainWnd->GetSafeHwnd(), pMsg);
}

BOOL CWinThread::PumpMessage() {
  BOOL bGot = ::GetMessage(&m_msgCur, NULL, 0, 0);
  if (bGot == 0) return FALSE;  // WM_QUIT
  if (bGot == -1) return TRUE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  MSG msg;
  for (;;) {
    while (bIdle && !::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      BOOL bMore = FALSE;
      try {
        bMore = OnIdle(lIdleCount++);
      } catch (...) {
        AfxDiscardCaughtException();
      }
      if (!bMore) bIdle = FALSE;
    }
    // Empties the queue before idle work is considered again; only a message accepted by
    // IsIdleMessage restarts the idle count at 0.
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE));
  }
}

// ---------------------------------------------------------------------------

CWinThread* AFXAPI AfxGetThread() { return AfxGetThreadState()->pThread; }

static CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                               LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // Forces a suspended start, so that the priority is in place before the thread function or
  // InitInstance runs.
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (pfnThreadProc == nullptr) return nullptr;
  CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
  return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
  CObject* pObject = pThreadClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  CWinThread* pThread = static_cast<CWinThread*>(pObject);
  return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  CWinThread* pThread = s->pThread;
  if (pThread != nullptr) {
    // Cleared first, so that AfxGetThread no longer returns the object while it is being deleted.
    s->pThread = nullptr;
    if (bDelete) pThread->Delete();
  }
  AfxDeleteTempObjects();
  AfxFreeThreadState();
  // _endthreadex does not unwind the stack: destructors of locals in the calling functions do not
  // run.
  _endthreadex(nExitCode);
  for (;;) {
  }
}
