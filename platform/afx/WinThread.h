// CWinThread: a thread of the layer. A user-interface thread runs a message loop
// (InitInstance, Run, ExitInstance) whose thread messages reach its map through
// ON_THREAD_MESSAGE; a worker thread runs one function.
#pragma once

#include "CmdTarget.h"
#include "WinTypes.h"

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  // Starts the thread. It owns its message queue when this returns, so that messages
  // posted to it at once are kept. CREATE_SUSPENDED leaves it waiting for ResumeThread.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

  CWnd* m_pMainWnd;   // the thread's main window: its destruction ends the loop
  CWnd* m_pActiveWnd;
  BOOL m_bAutoDelete; // the object is deleted when the thread ends
  HANDLE m_hThread;
  DWORD m_nThreadID;
  operator HANDLE() const { return m_hThread; }

  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  DWORD SuspendThread();
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

  virtual BOOL InitInstance();
  virtual int Run();
  // Thread messages go to the map; others walk from their window up to the main
  // window (PreTranslateMessage of each object on the way).
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  // lCount 0: idle update of the main window's controls; 1: temporary objects are
  // freed. TRUE asks for more idle calls.
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual int ExitInstance();
  virtual CWnd* GetMainWnd();
  // Deletes the object when m_bAutoDelete is set.
  virtual void Delete();

  BOOL DispatchThreadMessageEx(MSG* pMsg);

  MSG m_msgCur;
  AFX_THREADPROC m_pfnThreadProc;
  LPVOID m_pThreadParams;

  DECLARE_MESSAGE_MAP()
};

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// A user-interface thread whose object is made from its run-time class (which must
// derive from CWinThread and be dynamically creatable); NULL when that fails.
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// Ends the calling thread at once (deleting its object when bDelete and m_bAutoDelete).
[[noreturn]] void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
CWinThread* AFXAPI AfxGetThread();
