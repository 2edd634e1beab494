// The layer's per-thread state, the window-creation hook, message pumping and the
// global services (instance and resource handles, message boxes, window classes,
// one-time initialisations).
#include "afxwin.h"

#include <mutex>
#include <vector>

#include <ole2.h>

#include "AfxState.h"

namespace {

// Held as a pointer so that AfxFreeThreadState can drop it at the end of a thread; a later
// AfxGetThreadState on the same thread would make a fresh, empty state.
thread_local AFX_THREAD_STATE* t_pState = nullptr;

std::mutex g_cleanupLock;
// The list is built on the first call, so a static constructor in another source can register a
// cleanup whatever the initialisation order.
std::vector<AFX_TEMP_CLEANUP>& Cleanups() {
  static std::vector<AFX_TEMP_CLEANUP> list;
  return list;
}

// The system may create input-method windows while ours is being made; binding one of those would
// use up pWndInit on the wrong window. The comparison ignores case, and a failed GetClassNameA
// leaves the name empty, which matches neither class.
bool IsImeClass(HWND hWnd) {
  char name[32] = "";
  ::GetClassNameA(hWnd, name, sizeof name);
  return lstrcmpiA(name, "IME") == 0 || lstrcmpiA(name, "MSCTFIME UI") == 0;
}

// Binds the first window created after AfxHookWindowCreate to its object and routes
// it through the layer, before its first message (WM_GETMINMAXINFO, WM_NCCREATE).
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  if (code == HCBT_CREATEWND && s->pWndInit != nullptr) {
    HWND hWnd = (HWND)wParam;
    if (!IsImeClass(hWnd)) {
      CWnd* pWnd = s->pWndInit;
      // Cleared before BindWindow runs, so a window created from inside it is not bound to the
      // same object. Null is also what AfxUnhookWindowCreate reads as "bound".
      s->pWndInit = nullptr;
      try {
        pWnd->BindWindow(hWnd);  // runs PreSubclassWindow: nothing may unwind into the system
      } catch (...) {
        AfxDiscardCaughtException();
      }
    }
  }
  return ::CallNextHookEx(s->hHookCbt, code, wParam, lParam);
}

// System modal loops (message boxes, menus) dispatch no thread messages; this filter
// hands them to the thread's map, so that none is lost while such a loop runs.
LRESULT CALLBACK MsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  MSG* pMsg = (MSG*)lParam;
  // A null hwnd marks a message posted to the thread rather than to a window. A negative code must
  // go straight to the next hook.
  if (code >= 0 && pMsg != nullptr && pMsg->hwnd == NULL && s->pThread != nullptr &&
      (code == MSGF_DIALOGBOX || code == MSGF_MENU || code == MSGF_MESSAGEBOX)) {
    // TRUE tells the modal loop that the message has been dealt with.
    if (s->pThread->DispatchThreadMessageEx(pMsg)) return TRUE;
  }
  return ::CallNextHookEx(s->hHookMsgFilter, code, wParam, lParam);
}

}  // namespace

AFX_THREAD_STATE* AfxGetThreadState() {
  if (t_pState == nullptr) t_pState = new AFX_THREAD_STATE;
  return t_pState;
}

void AfxFreeThreadState() {
  AFX_THREAD_STATE* s = t_pState;
  if (s == nullptr) return;
  // The hooks come off while the state still exists: both hook procedures call AfxGetThreadState,
  // which would allocate a new state if they ran after the delete.
  if (s->hHookCbt != NULL) ::UnhookWindowsHookEx(s->hHookCbt);
  if (s->hHookMsgFilter != NULL) ::UnhookWindowsHookEx(s->hHookMsgFilter);
  t_pState = nullptr;
  delete s;
}

void AFXAPI AfxRegisterTempCleanup(AFX_TEMP_CLEANUP pfnCleanup) {
  if (pfnCleanup == nullptr) return;
  std::lock_guard<std::mutex> lock(g_cleanupLock);
  // A second registration of the same function is ignored, so a wrapper family may register
  // repeatedly and still be run once per pass.
  for (AFX_TEMP_CLEANUP p : Cleanups())
    if (p == pfnCleanup) return;
  Cleanups().push_back(pfnCleanup);
}

void AfxDeleteTempObjects() {
  CWnd::DeleteTempMap();
  CMenu::DeleteTempMap();
#if __has_include("DC.h")
  CDC::DeleteTempMap();
#endif
#if __has_include("GdiObjects.h")
  CGdiObject::DeleteTempMap();
#endif
  // The functions run from a copy, outside the lock. The mutex is not recursive, so a cleanup that
  // registered another one under the lock would deadlock; one added meanwhile waits for the next
  // pass.
  std::vector<AFX_TEMP_CLEANUP> list;
  {
    std::lock_guard<std::mutex> lock(g_cleanupLock);
    list = Cleanups();
  }
  for (AFX_TEMP_CLEANUP p : list) p();
}

void AfxInstallMsgFilter() {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  if (s->hHookMsgFilter == NULL)
    s->hHookMsgFilter = ::SetWindowsHookEx(WH_MSGFILTER, MsgFilterHook, NULL, ::GetCurrentThreadId());
}

void AfxHookWindowCreate(CWnd* pWnd) {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  // The hook is installed once per thread and then stays; pWndInit alone decides whether the next
  // creation is bound.
  if (s->hHookCbt == NULL) s->hHookCbt = ::SetWindowsHookEx(WH_CBT, CbtFilterHook, NULL, ::GetCurrentThreadId());
  s->pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  // If creation failed before the hook saw a window, pWndInit is still set and the result is
  // FALSE. Clearing it keeps the thread's next, unrelated window from being bound to this object.
  BOOL bBound = s->pWndInit == nullptr;
  s->pWndInit = nullptr;
  return bBound;
}

// ---------------------------------------------------------------------------

CWnd* AFXAPI AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr && pThread->m_pMainWnd != nullptr) return pThread->m_pMainWnd;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_hInstance != NULL) return pApp->m_hInstance;
  return ::GetModuleHandle(NULL);
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
  HINSTANCE hRes = AfxGetResourceHandle();
  if (hRes != NULL && ::FindResource(hRes, lpszName, lpszType) != NULL) return hRes;
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (::FindResource(hInst, lpszName, lpszType) != NULL) return hInst;
  // Neither module has the resource; a handle is returned all the same, and it is the caller's own
  // load that then fails.
  return hRes != NULL ? hRes : hInst;
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBox(NULL, lpszText, NULL, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  // The default help id of -1 stands for the prompt's own id, so a prompt with id 100 also gets
  // help id 100.
  if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
  return AfxMessageBox((LPCTSTR)text, nType, nIDHelp);
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  thread_local char name[96];
  HINSTANCE hInst = AfxGetInstanceHandle();
  // The name spells out every attribute, so equal requests produce equal names and GetClassInfo
  // finds the class registered earlier. A style of 3 with null handles differs from a style of 0
  // only in the ":3:" part.
  wsprintfA(name, "DorqWnd:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
            (void*)hIcon);
  WNDCLASS wc = {};
  if (::GetClassInfo(hInst, name, &wc)) return name;
  wc.style = nClassStyle;
  wc.lpfnWndProc = ::DefWindowProc;  // the layer reroutes its windows when they are made
  wc.hInstance = hInst;
  wc.hIcon = hIcon;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = name;
  // Another thread may register the same name between the lookup and this call, which counts as
  // success. Any other failure returns an empty string, not NULL.
  if (!::RegisterClass(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) name[0] = 0;
  return name;
}

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass) {
  WNDCLASS wc;
  if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &wc)) return TRUE;
  return ::RegisterClass(lpWndClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

BOOL AFXAPI AfxInitRichEdit() {
  // The static initialiser runs LoadLibraryA once for the process; a failed load is remembered and
  // not tried again.
  static HMODULE hMod = ::LoadLibraryA("RICHED32.DLL");
  return hMod != NULL;
}

BOOL AFXAPI AfxInitRichEdit2() {
  static HMODULE hMod = ::LoadLibraryA("RICHED20.DLL");
  return hMod != NULL;
}

BOOL AFXAPI AfxOleInit() {
  // OLE is initialised per thread, hence thread-local flags. A failure is remembered too, so later
  // calls on the thread repeat the first answer. S_FALSE, meaning already initialised, counts as
  // success.
  thread_local bool bDone = false;
  thread_local bool bOk = false;
  if (!bDone) {
    bDone = true;
    HRESULT hr = ::OleInitialize(NULL);
    bOk = SUCCEEDED(hr);
  }
  return bOk;
}

void AFXAPI AfxEnableControlContainer() { AfxOleInit(); }

// ---------------------------------------------------------------------------

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg) {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A mouse move that did not move is no reason to run the idle work again.
    if (s->nLastMouseMsg == pMsg->message && s->ptLastMouse.x == pMsg->pt.x && s->ptLastMouse.y == pMsg->pt.y)
      return FALSE;
    s->ptLastMouse = pMsg->pt;
    s->nLastMouseMsg = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;  // WM_SYSTIMER (caret blink)
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg) {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) return pThread->PreTranslateMessage(pMsg);
  return CWnd::WalkPreTranslateTree(NULL, pMsg);
}

BOOL AFXAPI AfxPumpMessage() {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) {
    BOOL bResult = pThread->PumpMessage();
    // The wParam of WM_QUIT carries the exit code; it is kept here because the caller gets only
    // FALSE.
    if (!bResult) AfxGetThreadState()->nQuitCode = (int)pThread->m_msgCur.wParam;
    return bResult;
  }
  MSG msg;
  BOOL bGot = ::GetMessage(&msg, NULL, 0, 0);
  if (bGot == 0) {
    AfxGetThreadState()->nQuitCode = (int)msg.wParam;
    return FALSE;
  }
  // -1 is an error, not WM_QUIT. There is no message to dispatch, and FALSE is reserved for
  // quitting.
  if (bGot == -1) return TRUE;
  // A message consumed by the pre-translation must not reach its window a second time through
  // DispatchMessage.
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return TRUE;
}
