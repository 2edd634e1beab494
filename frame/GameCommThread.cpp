#include "frame/GameCommThread.h"

#include "frame/FrameMessages.h"
#include "net/MsgConnection.h"
#include "net/NetMessage.h"
#include "net/NetMessageRelay.h"
#include "net/NoticeFile.h"

IMPLEMENT_DYNCREATE(CGameCommThread, CWinThread)

BEGIN_MESSAGE_MAP(CGameCommThread, CWinThread)
  ON_THREAD_MESSAGE(WM_FRAME_NOTICE_FORWARD, OnForward)
  ON_THREAD_MESSAGE(WM_FRAME_NOTICE_QUIT, OnQuit)
  ON_THREAD_MESSAGE(WM_FRAME_NOTICE_SHOW, OnShow)
  ON_THREAD_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
END_MESSAGE_MAP()

namespace {

const DWORD kStartWaitMs = 10000;

// The running thread: its object (the process's to delete once the thread has
// ended: it never deletes itself) and its id. Only the main thread starts and
// stops it.
CGameCommThread* g_thread = nullptr;
volatile LONG g_threadId = 0;

}  // namespace

CGameCommThread::CGameCommThread() : m_hDialog(NULL), m_hReady(NULL) {}

CGameCommThread::~CGameCommThread() {}

BOOL CGameCommThread::InitInstance() {
  BOOL made = m_wndHidden.CreateEx(0, AfxRegisterWndClass(0), "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, NULL, NULL);
  if (made) {
    m_pMainWnd = &m_wndHidden;
    if (m_dlg.Create(&m_wndHidden)) m_hDialog = m_dlg.m_hWnd;
  }
  if (m_hReady != NULL) ::SetEvent(m_hReady);
  // Without its windows the thread still relays (or frees) server messages.
  return TRUE;
}

int CGameCommThread::ExitInstance() { return CWinThread::ExitInstance(); }

BOOL CGameCommThread::Start() {
  if (g_thread != nullptr) return TRUE;
  HANDLE ready = ::CreateEventA(NULL, TRUE, FALSE, NULL);
  if (ready == NULL) return FALSE;
  CGameCommThread* thread = static_cast<CGameCommThread*>(
      AfxBeginThread(RUNTIME_CLASS(CGameCommThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
  if (thread == nullptr) {
    ::CloseHandle(ready);
    return FALSE;
  }
  // The process deletes the object after the thread ended, so its handle stays
  // valid for every wait.
  thread->m_bAutoDelete = FALSE;
  thread->m_hReady = ready;
  g_thread = thread;
  ::InterlockedExchange(&g_threadId, (LONG)thread->m_nThreadID);
  thread->ResumeThread();
  HANDLE waits[2] = {ready, thread->m_hThread};
  DWORD got = ::WaitForMultipleObjects(2, waits, FALSE, kStartWaitMs);
  // A thread that has not signalled yet may still do so: its event stays open.
  if (got == WAIT_OBJECT_0 || got == WAIT_OBJECT_0 + 1) ::CloseHandle(ready);
  if (got == WAIT_OBJECT_0 + 1) {
    delete thread;
    g_thread = nullptr;
    ::InterlockedExchange(&g_threadId, 0);
    return FALSE;
  }
  return TRUE;
}

void CGameCommThread::Stop(DWORD waitMs) {
  CGameCommThread* thread = g_thread;
  if (thread == nullptr) return;
  g_thread = nullptr;
  DWORD id = (DWORD)::InterlockedExchange(&g_threadId, 0);
  ::PostThreadMessageA(id, WM_FRAME_NOTICE_QUIT, 0, 0);
  if (::WaitForSingleObject(thread->m_hThread, waitMs) == WAIT_OBJECT_0) {
    delete thread;
  } else {
    // A thread stopped by force may have held any lock, the heap's among them:
    // its object is left as it is rather than freed under it.
    ::TerminateThread(thread->m_hThread, 0);
  }
}

CGameCommThread* CGameCommThread::GetRunning() { return g_thread; }

DWORD CGameCommThread::GetRunningId() { return (DWORD)::InterlockedCompareExchange(&g_threadId, 0, 0); }

void CGameCommThread::SetForwardWindow(HWND hWnd) { SetNetMessageTarget(hWnd); }

void CGameCommThread::ClearForwardWindow(HWND hWnd) { ClearNetMessageTarget(hWnd); }

HWND CGameCommThread::GetForwardWindow() { return GetNetMessageTarget(); }

void CGameCommThread::OnForward(WPARAM wParam, LPARAM) {
  HWND hWnd = reinterpret_cast<HWND>(wParam);
  // A window that is already gone is no target.
  SetForwardWindow(hWnd != NULL && ::IsWindow(hWnd) ? hWnd : NULL);
}

void CGameCommThread::OnQuit(WPARAM, LPARAM) {
  if (m_dlg.m_hWnd != NULL) m_dlg.DestroyWindow();
  m_hDialog = NULL;
  m_pMainWnd = nullptr;
  if (m_wndHidden.m_hWnd != NULL) m_wndHidden.DestroyWindow();
  AfxEndThread(0);
}

void CGameCommThread::OnShow(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) {
    if (m_dlg.m_hWnd != NULL) m_dlg.ShowWindow(SW_HIDE);
    return;
  }
  // Only a text that the application posted is read and freed; a value of any
  // other sender names nothing.
  char* block = TakeNoticeText(wParam);
  if (block == nullptr) return;
  CString text(block);
  delete[] block;
  if (m_dlg.m_hWnd != NULL) m_dlg.ShowText(text, (int)lParam);
}

void CGameCommThread::OnNetMessage(WPARAM wParam, LPARAM lParam) { RelayNetMessage(wParam, lParam); }
