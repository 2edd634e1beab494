// Per-thread bookkeeping of the layer (handle maps, the message being handled, the
// window being created). Internal to the layer's sources.
#pragma once

#include <unordered_map>

#include "WinTypes.h"

class CWnd;
class CMenu;
class CWinThread;

struct AFX_THREAD_STATE {
  std::unordered_map<HWND, CWnd*> permanentWnds;
  std::unordered_map<HWND, CWnd*> temporaryWnds;
  std::unordered_map<HMENU, CMenu*> permanentMenus;
  std::unordered_map<HMENU, CMenu*> temporaryMenus;
  CWinThread* pThread = nullptr;
  CWnd* pWndInit = nullptr;     // the object whose window is being created
  HHOOK hHookCbt = nullptr;
  HHOOK hHookMsgFilter = nullptr;
  MSG lastSentMsg = {};         // the message being handled now
  HMENU hLastInitPopup = nullptr; // the popup most recently opened (WM_INITMENUPOPUP)
  int nQuitCode = 0;            // of the last WM_QUIT that AfxPumpMessage met
  POINT ptLastMouse = {-1, -1};
  UINT nLastMouseMsg = 0;
};

// The calling thread's state, made on first use.
AFX_THREAD_STATE* AfxGetThreadState();
// Frees the calling thread's state (at the end of a thread of the layer).
void AfxFreeThreadState();
// Runs the temporary-object cleanups of the calling thread.
void AfxDeleteTempObjects();
// Installs the message filter that keeps thread messages flowing in system modal loops.
void AfxInstallMsgFilter();
// Hooks the creation of the next window of this thread to pWnd; the unhook says
// whether the window was bound.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();
