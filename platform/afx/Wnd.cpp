// CWnd: binding objects to windows, the layer's window procedure with its two safety
// rules, message-map dispatch, reflection to child controls, and the wrappers.
#include "afxwin.h"

#include <vector>

#include "AfxState.h"

// Binds C++ objects to windows through per-thread maps and routes window messages to them.
// AfxWndProc finds the object in the permanent map, AfxCallWndProc records the message in the
// thread state and calls WindowProc, and OnWndMsg tries the message map and the child controls
// before DefWindowProc gets the rest. Default repeats the recorded message, so it has meaning only
// inside a handler. m_nMsgDepth counts the handlers running on an object, and PostNcDestroy, which
// may delete it, waits for zero. Objects that FromHandle makes for unbound windows last until
// DeleteTempMap.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

const CWnd CWnd::wndTop(HWND_TOP);
// Like wndTop, these three hold marker values instead of real windows; SetWindowPos passes their
// m_hWnd on as the insert-after handle.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// CWnd's own map is empty: everything it does by default happens in OnWndMsg.
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // The map has just the all-zero end marker, so a search through a derived class's maps finds
  // nothing here and moves on to the map of CCmdTarget.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
  return &map;
}

namespace {

// Compares addresses, not handles, so an ordinary object whose m_hWnd is NULL is not mistaken for
// wndTop.
bool IsInsertAfterHandle(const CWnd* p) {
  return p == &CWnd::wndTop || p == &CWnd::wndBottom || p == &CWnd::wndTopMost || p == &CWnd::wndNoTopMost;
}

// Hands a message to the child control it concerns (OnChildNotify), counting it as a
// message of the child, so that the child is not deleted under its own handler.
BOOL ReflectTo(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // A null handle means that no control is involved, as with a scroll message from the window's
  // own scroll bar.
  if (hWndChild == NULL) return FALSE;
  CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
  if (pChild == nullptr) return FALSE;
  LRESULT lResult = 0;
  ++pChild->m_nMsgDepth;
  BOOL bHandled = FALSE;
  try {
    bHandled = pChild->OnChildNotify(message, wParam, lParam, &lResult);
  } catch (...) {
    // A throwing child counts as one that did not handle the message, so the parent's own handling
    // still follows.
    AfxDiscardCaughtException();
    bHandled = FALSE;
  }
  // Balances the increment above and may run the child's PostNcDestroy, so pChild must not be used
  // after this line.
  CWnd::AfterMessage(pChild);
  // The caller's result stays unchanged unless the child took the message.
  if (bHandled && pResult != nullptr) *pResult = lResult;
  return bHandled;
}

// The seven control colour messages have consecutive numbers, 0x0132 to 0x0138, which makes the
// range test and the subtraction of WM_CTLCOLORMSGBOX elsewhere possible.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The default handling of messages that concern a child control or an owner-drawn
// menu item: the control's own object (or the menu's) gets them first.
BOOL ReflectDefault(CWnd* pParent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  HWND hWndChild = NULL;
  if (IsCtlColor(message)) {
    // In the control colour messages wParam is the device context and lParam the control's window.
    hWndChild = (HWND)lParam;
  } else {
    switch (message) {
      case WM_DRAWITEM: {
        LPDRAWITEMSTRUCT p = (LPDRAWITEMSTRUCT)lParam;
        if (p == nullptr) return FALSE;
        if (p->CtlType == ODT_MENU) {
          // For a menu item, hwndItem holds the menu's handle and not a window's. Only a menu with
          // a permanent object can draw; otherwise the message is left unhandled.
          CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)p->hwndItem);
          if (pMenu == nullptr) return FALSE;
          pMenu->DrawItem(p);
          *pResult = TRUE;
          return TRUE;
        }
        hWndChild = p->hwndItem;
        break;
      }
      case WM_MEASUREITEM: {
        LPMEASUREITEMSTRUCT p = (LPMEASUREITEMSTRUCT)lParam;
        if (p == nullptr) return FALSE;
        if (p->CtlType == ODT_MENU) {
          // MEASUREITEMSTRUCT names neither menu nor window, so the menu has to be searched for
          // from the item data.
          CMenu* pMenu = CMenu::FindMenuForMeasure(p);
          if (pMenu == nullptr) return FALSE;
          pMenu->MeasureItem(p);
          *pResult = TRUE;
          return TRUE;
        }
        // The record carries only the control's id, so the window is looked up among the parent's
        // children. An unknown id gives NULL, which ReflectTo turns down.
        hWndChild = ::GetDlgItem(pParent->m_hWnd, p->CtlID);
        break;
      }
      case WM_COMPAREITEM:
        if (lParam == 0) return FALSE;
        hWndChild = ((LPCOMPAREITEMSTRUCT)lParam)->hwndItem;
        break;
      case WM_DELETEITEM:
        if (lParam == 0) return FALSE;
        hWndChild = ((LPDELETEITEMSTRUCT)lParam)->hwndItem;
        break;
      case WM_HSCROLL:
      case WM_VSCROLL:
        // This is NULL when the window's own scroll bar sent the message; ReflectTo then returns
        // FALSE and the default handling follows.
        hWndChild = (HWND)lParam;
        break;
      default:
        return FALSE;
    }
  }
  return ReflectTo(hWndChild, message, wParam, lParam, pResult);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and the handle maps

CWnd::CWnd()
    : m_hWnd(NULL), m_pfnSuper(NULL), m_nMsgDepth(0), m_bPostNcDestroyPending(FALSE), m_nModalResult(-1),
      m_bInModalLoop(FALSE) {}

// Wraps a handle without entering it in a map. Such an object receives no messages, and its
// destructor leaves the window alone because the permanent map does not name it.
CWnd::CWnd(HWND hWnd)
    : m_hWnd(hWnd), m_pfnSuper(NULL), m_nMsgDepth(0), m_bPostNcDestroyPending(FALSE), m_nModalResult(-1),
      m_bInModalLoop(FALSE) {}

// Destroys the window only when this object is the one bound to it. The messages sent meanwhile
// reach CWnd's own virtual methods, since the derived part is already gone; an override of
// PostNcDestroy that deletes the object therefore does not run a second time.
CWnd::~CWnd() {
  // The four insert-after constants leave before the thread state is asked for, as their handles
  // name no window.
  if (IsInsertAfterHandle(this) || m_hWnd == NULL) return;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  auto it = s->permanentWnds.find(m_hWnd);
  // A temporary or stack wrapper fails this test even when its handle is bound to another object.
  if (it != s->permanentWnds.end() && it->second == this) {
    // The window must not outlive its object: its messages would reach freed memory.
    if (::IsWindow(m_hWnd) && ::GetWindowThreadProcessId(m_hWnd, NULL) == ::GetCurrentThreadId()) {
      ::DestroyWindow(m_hWnd);
    }
    // Still bound (destroyed elsewhere, or an Attach without rerouting): forget it.
    it = s->permanentWnds.find(m_hWnd);
    // Looked up again because DestroyWindow normally unbinds the object on WM_NCDESTROY, which
    // makes the earlier iterator invalid.
    if (it != s->permanentWnds.end() && it->second == this) s->permanentWnds.erase(it);
  }
  m_hWnd = NULL;
}

// Searches the calling thread's map, so an object bound on another thread is not found.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (hWnd == NULL) return nullptr;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  auto it = s->permanentWnds.find(hWnd);
  return it == s->permanentWnds.end() ? nullptr : it->second;
}

// Looks for the bound object first, then for a temporary one, and makes a temporary if neither
// exists. The result is null only for a null handle. Don't keep the pointer: a temporary object is
// deleted by DeleteTempMap.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == NULL) return nullptr;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  auto it = s->permanentWnds.find(hWnd);
  if (it != s->permanentWnds.end()) return it->second;
  auto tt = s->temporaryWnds.find(hWnd);
  if (tt != s->temporaryWnds.end()) return tt->second;
  // The object goes into the temporary map only, so messages of the window do not reach it.
  CWnd* pWnd = new CWnd;
  pWnd->m_hWnd = hWnd;
  s->temporaryWnds[hWnd] = pWnd;
  return pWnd;
}

void CWnd::DeleteTempMap() {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  std::unordered_map<HWND, CWnd*> temps;
  // The map is emptied before the deletions, so that no lookup can return an object that is about
  // to be freed.
  temps.swap(s->temporaryWnds);
  for (auto& kv : temps) {
    kv.second->m_hWnd = NULL;  // a temporary object never destroys its window
    delete kv.second;
  }
}

// Enters the pair in the permanent map but leaves the window procedure alone; BindWindow also
// reroutes the messages. Fails for a null handle, for an object that already has a window and for
// a window that already has an object, which keeps the relation one to one.
BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == NULL || m_hWnd != NULL) return FALSE;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  if (s->permanentWnds.count(hWndNew) != 0) return FALSE;
  s->permanentWnds[hWndNew] = this;
  m_hWnd = hWndNew;
  return TRUE;
}

// Unbinds without destroying the window and hands its handle back. The window procedure stays as
// it is; UnsubclassWindow restores it first.
HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != NULL) {
    AFX_THREAD_STATE* s = AfxGetThreadState();
    auto it = s->permanentWnds.find(hWnd);
    // The entry is removed only if it names this object, so detaching a mere wrapper does not
    // unbind the real owner.
    if (it != s->permanentWnds.end() && it->second == this) s->permanentWnds.erase(it);
  }
  m_hWnd = NULL;
  return hWnd;
}

WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

// The object is attached before the procedure is replaced, so AfxWndProc finds it from the first
// rerouted message on. PreSubclassWindow runs in between: m_hWnd is valid there, but messages
// still go to the old procedure.
BOOL CWnd::BindWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC oldProc = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
  // A window whose procedure is AfxWndProc already has nothing to chain to. Storing it would make
  // DefWindowProc call back into AfxWndProc without end.
  if (oldProc != AfxWndProc) *GetSuperWndProcAddr() = oldProc;
  return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (hWnd == NULL || !::IsWindow(hWnd)) return FALSE;
  return BindWindow(hWnd);
}

// The control must exist already, so a dialog can call this only after its controls were created.
// An id that matches no child gives FALSE.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr || pParent->m_hWnd == NULL) return FALSE;
  HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, nID);
  return hWndControl != NULL && SubclassWindow(hWndControl);
}

// Puts the saved procedure back before Detach clears m_hWnd. With no saved procedure only the
// binding is undone, and AfxWndProc then passes the window's messages to the system default.
HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == NULL) return NULL;
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  if (*lplpfn != NULL) {
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*lplpfn);
    *lplpfn = NULL;
  }
  return Detach();
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// Creation

LPCTSTR CWnd::DefaultClassName() {
  // The static initializer registers the class on the first call; later calls return the stored
  // copy.
  static LPCTSTR name = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
  static char copy[96];
  if (copy[0] == 0) lstrcpynA(copy, name, sizeof copy);
  return copy;
}

// Fills in a class when the caller gave none. An override may change any field of cs before the
// window is made, or return FALSE to cancel the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == NULL) cs.lpszClass = DefaultClassName();
  return TRUE;
}

// Adds WS_CHILD and turns the corners into a size: a rect of (10, 20, 110, 70) becomes position
// 10, 20, width 100 and height 50. For a child window the menu parameter carries the control id.
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                  (HMENU)(UINT_PTR)nID, NULL);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                  (HMENU)(UINT_PTR)nID, lpParam);
}

// The other creation methods end here. The arguments are gathered in cs first, and the window is
// made from cs, so that changes by PreCreateWindow take effect. An object that already has a
// window is refused.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != NULL) return FALSE;
  CREATESTRUCT cs = {};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    // PostNcDestroy runs although no window was made, so that an object which deletes itself there
    // is released on this path too. No member may be touched afterwards.
    PostNcDestroy();
    return FALSE;
  }
  // The hook surrounds just the one system call and names the object for the window being created.
  // PreCreateWindow has to finish before it, or a window created there would fall under the hook.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  AfxUnhookWindowCreate();
  // On failure the object may be gone already (PostNcDestroy of a window refused in
  // WM_CREATE); nothing of it is touched.
  return hWnd != NULL;
}

// Returns FALSE when there is no window. The system destroys a window only on the thread that
// created it.
BOOL CWnd::DestroyWindow() {
  HWND hWnd = m_hWnd;
  if (hWnd == NULL) return FALSE;
  // The handle and the pointer are kept in locals because m_hWnd, and possibly the object, are
  // gone once the call below returns.
  CWnd* pSelf = this;
  BOOL bResult = ::DestroyWindow(hWnd);
  // The object may have been deleted by its PostNcDestroy: only the map is asked.
  // Still bound means the window's messages never came through the layer (Attach).
  if (!::IsWindow(hWnd) && FromHandlePermanent(hWnd) == pSelf) pSelf->Detach();
  return bResult;
}

// ---------------------------------------------------------------------------
// The window procedure

const MSG* AFXAPI AfxGetCurrentMessage() { return &AfxGetThreadState()->lastSentMsg; }

// A window without a bound object on this thread, for example after Detach, gets the system's
// default handling.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == nullptr) return ::DefWindowProc(hWnd, message, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

// Called once for each increment of m_nMsgDepth. If WM_NCDESTROY arrives while an outer handler
// runs, the depth goes from 2 to 1 and nothing happens; the outer call takes it to 0 and
// PostNcDestroy follows.
void AFXAPI CWnd::AfterMessage(CWnd* pWnd) {
  if (--pWnd->m_nMsgDepth == 0 && pWnd->m_bPostNcDestroyPending) {
    // Cleared before the call, since the object may not exist after it.
    pWnd->m_bPostNcDestroyPending = FALSE;
    try {
      pWnd->PostNcDestroy();  // may delete the object
    } catch (...) {
      AfxDiscardCaughtException();
    }
  }
}

// Runs one message on an object: records it, calls WindowProc, handles the end of the window and
// then lets a delayed PostNcDestroy run. SendMessageToDescendants and the idle update call it
// directly, without passing through the system.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  // Messages nest: a handler may cause another message before it calls Default. The outer one is
  // saved here and put back at the end, so that Default repeats the right message.
  MSG oldMsg = s->lastSentMsg;
  s->lastSentMsg.hwnd = hWnd;
  s->lastSentMsg.message = message;
  s->lastSentMsg.wParam = wParam;
  s->lastSentMsg.lParam = lParam;
  // For this message wParam is the handle of the popup about to open.
  if (message == WM_INITMENUPOPUP) s->hLastInitPopup = (HMENU)wParam;

  ++pWnd->m_nMsgDepth;
  LRESULT lResult = 0;
  try {
    lResult = pWnd->WindowProc(message, wParam, lParam);
  } catch (...) {
    // Nothing unwinds into the system: the message gets its default handling.
    AfxDiscardCaughtException();
    // The object can still be read here because its count is above zero, which holds PostNcDestroy
    // back.
    WNDPROC pfnSuper = pWnd->m_pfnSuper;
    // The handler may have destroyed the window before it threw; the message then has no target
    // and the result is 0.
    if (::IsWindow(hWnd)) {
      lResult = pfnSuper != NULL ? ::CallWindowProc(pfnSuper, hWnd, message, wParam, lParam)
                                 : ::DefWindowProc(hWnd, message, wParam, lParam);
    } else {
      lResult = 0;
    }
  }

  if (message == WM_NCDESTROY) {
    // The window is gone: unbind the object; PostNcDestroy runs once no handler of
    // this object is running any more (here, or when the outermost one returns).
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr) {
      // Losing the thread's main window posts WM_QUIT, which ends Run. The pointer is cleared
      // first, so that the thread does not keep an object that may soon be deleted.
      if (pThread->m_pMainWnd == pWnd) {
        pThread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
      }
      if (pThread->m_pActiveWnd == pWnd) pThread->m_pActiveWnd = nullptr;
    }
    // If a handler has already detached the object, the handles differ and PostNcDestroy is not
    // scheduled.
    if (pWnd->m_hWnd == hWnd) {
      // The old procedure returns only if AfxWndProc is still installed; otherwise someone
      // subclassed the window later, and writing here would cut that procedure out.
      if (pWnd->m_pfnSuper != NULL &&
          (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == AfxWndProc) {
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
      }
      pWnd->Detach();
      // AfterMessage, called at the end, acts on this mark as soon as the depth reaches zero.
      pWnd->m_bPostNcDestroyPending = TRUE;
    }
  }
  s->lastSentMsg = oldMsg;
  // This is the last use of pWnd, because the call may delete it; the result is already in a
  // local.
  CWnd::AfterMessage(pWnd);
  return lResult;
}

// The map and the reflection come first, and the default handling runs only when OnWndMsg returns
// FALSE.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

// A subclassed window falls back to the procedure it had before, so that a system control keeps
// its built-in behaviour.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != NULL) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Takes the message from the thread state, not from the handler's arguments. A handler that wants
// the default to see other values has to call DefWindowProc itself.
LRESULT CWnd::Default() {
  const MSG* pMsg = AfxGetCurrentMessage();
  return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

// Returns TRUE when the message was handled, and writes the result only then. Commands and
// notifications take their own virtual methods; other messages are looked up in the map, and the
// child control gets its turn if no entry exists.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    // OnNotify reads the header without checking it, so a null header or sender is turned away
    // here.
    if (pNMHDR == nullptr || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult)) return FALSE;
  } else {
    UINT nLookup = message;
    UINT nCtlColor = 0;
    if (IsCtlColor(message)) {
      // One map entry serves the seven messages, and the kind of control travels as a number:
      // WM_CTLCOLORSTATIC, 0x0138, less 0x0132 gives 6, which is CTLCOLOR_STATIC.
      nLookup = WM_CTLCOLOR;
      nCtlColor = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(GetMessageMap(), nLookup, 0, 0);
    if (pEntry != nullptr) {
      AFX_MSGCALL call = {message, wParam, lParam, nCtlColor, nullptr, &lResult};
      // Finding an entry settles the matter: the child is not asked after it. The base handlers
      // for colour, drawing and scrolling reflect on their own when a handler calls them.
      CallEntry(pEntry, call);
    } else if (!ReflectDefault(this, message, wParam, lParam, &lResult)) {
      return FALSE;
    }
  }
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

// A control's message is offered to the control's own object first and then goes to the command
// route. Unlike OnWndMsg, which asks the map before the child, this order lets the control win
// over its parent.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  if (hWndCtrl == NULL) {
    // A menu sends 0 in the high word and an accelerator 1; replacing both lets one command entry
    // serve either.
    nCode = CN_COMMAND;  // menu or accelerator
  } else {
    LRESULT lResult = 0;
    if (ReflectTo(hWndCtrl, WM_COMMAND, wParam, lParam, &lResult)) return TRUE;
  }
  return OnCmdMsg(nID, nCode, NULL, NULL);
}

// The header must not be null; OnWndMsg has checked that. The id comes from the header, and the
// message's wParam is ignored.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = (NMHDR*)lParam;
  if (ReflectTo(pNMHDR->hwndFrom, WM_NOTIFY, pNMHDR->idFrom, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, pNMHDR};
  // Packs the notification code into the low word and WM_NOTIFY into the high word, so that the
  // command route can tell it from a plain command code. NM_CLICK, which is -2, becomes
  // 0x004EFFFE.
  return OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks in the child's own map for a reflected message. Adding AFX_WM_REFLECT_BASE keeps these
// entries apart from messages sent to the control itself: a reflected WM_HSCROLL does not match an
// ordinary WM_HSCROLL entry.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  AFX_MSGCALL call = {message, wParam, lParam, 0, nullptr, &lResult};
  const AFX_MSGMAP_ENTRY* pEntry = nullptr;
  AFX_NOTIFY notify = {&lResult, nullptr};
  if (message == WM_COMMAND) {
    // The notification code in the high word selects the entry, so BN_CLICKED and BN_DOUBLECLICKED
    // can have separate handlers.
    pEntry = FindMessageEntry(GetMessageMap(), AFX_WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
  } else if (message == WM_NOTIFY) {
    notify.pNMHDR = (NMHDR*)lParam;
    // The handler receives the header and the result through this record, which points to the
    // local lResult; the value is passed on below only if the handler took the message.
    call.pExtra = &notify;
    call.nID = (UINT)notify.pNMHDR->idFrom;
    pEntry = FindMessageEntry(GetMessageMap(), AFX_WM_REFLECT_BASE + WM_NOTIFY, notify.pNMHDR->code, 0);
  } else if (IsCtlColor(message)) {
    call.nID = message - WM_CTLCOLORMSGBOX;
    pEntry = FindMessageEntry(GetMessageMap(), AFX_WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
  } else {
    switch (message) {
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
      case WM_COMPAREITEM:
      case WM_DELETEITEM:
      case WM_HSCROLL:
      case WM_VSCROLL:
        pEntry = FindMessageEntry(GetMessageMap(), AFX_WM_REFLECT_BASE + message, 0, 0);
        break;
      default:
        break;
    }
  }
  // A handler can decline: when CallEntry returns FALSE, the parent goes on as if there were no
  // entry.
  if (pEntry == nullptr || !CallEntry(pEntry, call)) return FALSE;
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

// For use inside a parent's handler, where the recorded message is still the one that concerns the
// child.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  const MSG* pMsg = AfxGetCurrentMessage();
  return ReflectTo(hWndChild, pMsg->message, pMsg->wParam, pMsg->lParam, pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG* pMsg = AfxGetCurrentMessage();
  return OnChildNotify(pMsg->message, pMsg->wParam, pMsg->lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers a posted message to the bound windows from its target upwards, until one takes it.
// Windows without an object are passed over. A throwing object counts as one that did not take it.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr) {
      BOOL bTaken = FALSE;
      try {
        bTaken = pWnd->PreTranslateMessage(pMsg);
      } catch (...) {
        AfxDiscardCaughtException();
      }
      if (bTaken) return TRUE;
    }
    // Tested after the call, so the stop window itself still gets its turn. With a null stop the
    // climb goes on until GetParent returns NULL.
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// Visits the direct children in Z order and, with bDeep, everything below each child after the
// child itself. With bOnlyPerm only bound objects get the message, called directly and not through
// the window's procedure.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      CWnd* pWnd = FromHandlePermanent(hChild);
      if (pWnd != nullptr) AfxCallWndProc(pWnd, hChild, message, wParam, lParam);
    } else {
      ::SendMessage(hChild, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(hChild) != NULL) {
      // The descent continues even below a window without an object, so a stack wrapper supplies
      // the handle for the recursion.
      CWnd child(hChild);
      child.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
      // With a null handle the wrapper's destructor returns at once.
      child.m_hWnd = NULL;
    }
  }
}

// ---------------------------------------------------------------------------
// Default handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// The handlers from here on ignore their parameters and repeat the recorded message. An override
// that passes changed values to its base does not alter what the window gets, although changes
// made through a pointer to the message's own data are seen.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnEnterMenuLoop(BOOL) { Default(); }
void CWnd::OnExitMenuLoop(BOOL) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }

// Lets the control's object choose the brush before the system does, so a parent that handles the
// message and then calls this base keeps reflection working.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return (HBRUSH)lResult;
  return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
  // Works from the recorded message, so the item drawn is that of the current message, whatever
  // arguments were passed in.
  const MSG* pMsg = AfxGetCurrentMessage();
  LRESULT lResult = 0;
  if (!ReflectDefault(this, WM_DRAWITEM, pMsg->wParam, pMsg->lParam, &lResult)) Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {
  const MSG* pMsg = AfxGetCurrentMessage();
  LRESULT lResult = 0;
  // Default runs only if neither a menu object nor a control object supplied the size.
  if (!ReflectDefault(this, WM_MEASUREITEM, pMsg->wParam, pMsg->lParam, &lResult)) Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // No scroll bar control means that the window's own bar was used, and there is no child to ask.
  if (pScrollBar == nullptr || !ReflectLastMsg(pScrollBar->m_hWnd)) Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar == nullptr || !ReflectLastMsg(pScrollBar->m_hWnd)) Default();
}

// ---------------------------------------------------------------------------
// Wrappers

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendNotifyMessage(m_hWnd, message, wParam, lParam);
}
DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE); }

// Returns TRUE only when the value really changed. SetWindowPos is called just for nonzero nFlags;
// a change to the frame needs SWP_FRAMECHANGED there to become visible.
static BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD dwStyle = (DWORD)::GetWindowLong(hWnd, nIndex);
  // Bits are removed before others are added, so a bit in both masks ends up set. 0x50000000
  // without WS_VISIBLE (0x10000000) and with WS_DISABLED (0x08000000) gives 0x48000000.
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLong(hWnd, nIndex, (LONG)dwNewStyle);
  if (nFlags != 0) {
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Returns the previous id, as SetWindowLong does.
int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLong(m_hWnd, GWL_ID, nID); }
// A control without its own object yields a temporary one, so don't store the result in a member.
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  return (int)::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so that a missing control leaves an empty string and not the caller's old text.
  rString.Empty();
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  if (hWnd == NULL) return 0;
  // The unnamed wrapper is not in the permanent map, so its destructor at the end of this
  // statement does not destroy the control.
  CWnd(hWnd).GetWindowText(rString);
  return rString.GetLength();
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}
void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
// Copies the text through a zero-filled buffer, so the string ends properly even if the system
// writes nothing.
void CWnd::GetWindowText(CString& rString) const {
  int nLen = ::GetWindowTextLength(m_hWnd);
  // Leaves room for the terminator and one spare character: a length of 5 gives 7 bytes, and an
  // empty window gives 2.
  std::vector<char> buf((size_t)(nLen > 0 ? nLen : 0) + 2, '\0');
  ::GetWindowText(m_hWnd, buf.data(), (int)buf.size());
  rString = buf.data();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  // A null pointer passes NULL, which equals HWND_TOP, so it acts like wndTop unless SWP_NOZORDER
  // is given.
  return ::SetWindowPos(m_hWnd, pWndInsertAfter == nullptr ? NULL : pWndInsertAfter->m_hWnd, x, y, cx, cy, nFlags);
}
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::InvalidateRgn(HRGN hRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, hRgn, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// Turning redraw on again does not repaint what changed meanwhile; the caller has to invalidate
// the window.
void CWnd::SetRedraw(BOOL bRedraw) { ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
  ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}
BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
// The system lets one window be locked at a time, and a null handle releases it.
void CWnd::UnlockWindowUpdate() { ::LockWindowUpdate(NULL); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  // The system refuses the call unless the record's length is filled in.
  lpwndpl->length = sizeof(WINDOWPLACEMENT);
  return ::GetWindowPlacement(m_hWnd, lpwndpl);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  // Works on a copy, since the length must be set and the caller's record is const.
  WINDOWPLACEMENT wp = *lpwndpl;
  wp.length = sizeof(WINDOWPLACEMENT);
  return ::SetWindowPlacement(m_hWnd, &wp);
}
void CWnd::ShowOwnedPopups(BOOL bShow) { ::ShowOwnedPopups(m_hWnd, bShow); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const {
  return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}
// Returns the first window with the id, or nullptr if there is none below this window.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  // Children first, then their descendants, so the nearest window with the id wins.
  for (HWND h = ::GetTopWindow(m_hWnd); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(h) != nID) continue;
    // With bOnlyPerm a window that has the id but no bound object does not end the search.
    CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(h) : FromHandle(h);
    if (pWnd != nullptr) return pWnd;
  }
  for (HWND h = ::GetTopWindow(m_hWnd); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // FromHandle is used even with bOnlyPerm, because a bound window may lie below an unbound one.
    // The wrappers made on the way are temporary.
    CWnd* pChild = FromHandle(h);
    CWnd* pFound = pChild->GetDescendantWindow(nID, bOnlyPerm);
    if (pFound != nullptr) return pFound;
  }
  return nullptr;
}
int CWnd::GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }
const MSG* CWnd::GetCurrentMessage() { return AfxGetCurrentMessage(); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}
// Using an id that is already running on this window replaces that timer. With a null procedure
// the ticks arrive as WM_TIMER.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
// Treats the rectangle as two points, left/top and right/bottom. With the client origin at 100,
// 200 on the screen, (110, 220, 160, 260) becomes (10, 20, 60, 60).
void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
  ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
  ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), (LPPOINT)lpRect, 2);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount);
}
// For a popup window the system returns the owner here; only a child window has a real parent.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd())); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
// On a window that is not a child this index sets the owner, in spite of its name.
void CWnd::SetOwner(CWnd* pOwnerWnd) { ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)pOwnerWnd->GetSafeHwnd()); }
// Climbs only while the window has WS_CHILD. Without that test GetParent would step from a popup
// to its owner. A window that is not a child returns itself.
CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == NULL) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((::GetWindowLong(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != NULL)
    hWndParent = hWndT;
  return FromHandle(hWndParent);
}
CWnd* CWnd::GetParentOwner() const {
  if (m_hWnd == NULL) return nullptr;
  HWND hWndParent = m_hWnd;
  HWND hWndT;
  while ((::GetWindowLong(hWndParent, GWL_STYLE) & WS_CHILD) && (hWndT = ::GetParent(hWndParent)) != NULL)
    hWndParent = hWndT;
  return FromHandle(hWndParent);
}
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }

// Centres on the given window, else on the parent of a child or the owner of a popup, and then
// moves the result inside the permitted area. A child is computed in its parent's client
// coordinates and other windows in screen coordinates, as SetWindowPos expects.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD dwStyle = GetStyle();
  HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
  if (hWndCenter == NULL) hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  RECT rcDlg;
  ::GetWindowRect(m_hWnd, &rcDlg);
  RECT rcArea;
  RECT rcCenter;
  if (!(dwStyle & WS_CHILD)) {
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcArea, 0);
    // A hidden or minimized owner has no useful position on the screen, so the work area takes its
    // place.
    if (hWndCenter != NULL && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter))
      ::GetWindowRect(hWndCenter, &rcCenter);
    else
      rcCenter = rcArea;
  } else {
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    // The window to centre on may differ from the parent, so its client area is mapped into the
    // parent's coordinates.
    if (hWndCenter != NULL) {
      ::GetClientRect(hWndCenter, &rcCenter);
      ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
    } else {
      rcCenter = rcArea;
    }
  }
  int cx = rcDlg.right - rcDlg.left;
  int cy = rcDlg.bottom - rcDlg.top;
  // A window 200 wide over an area from 0 to 800 gets left edge 400 - 100 = 300.
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
  // Keep the window inside the work area (or the parent).
  if (xLeft + cx > rcArea.right) xLeft = rcArea.right - cx;
  // The left edge is checked after the right one, so a window that is too wide shows its left
  // part: 1000 wide in 0 to 800 starts at -100, moves to -200 and ends at 0. The vertical pair
  // works alike.
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + cy > rcArea.bottom) yTop = rcArea.bottom - cy;
  if (yTop < rcArea.top) yTop = rcArea.top;
  ::SetWindowPos(m_hWnd, NULL, xLeft, yTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  // With no caption and no application object the caption stays NULL, and the system uses its own
  // default title.
  if (lpszCaption == NULL && AfxGetApp() != nullptr) lpszCaption = AfxGetApp()->m_pszAppName;
  return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
// The system keeps capture, focus and active window per thread, so these queries return nullptr
// while another thread's window holds them.
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
CWnd* CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) {
  return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu()); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
BOOL CWnd::FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }
// Returns the icon used before. Neither icon is destroyed here, so the caller remains responsible
// for both.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return (HICON)::SendMessage(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const {
  return (HICON)::SendMessage(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0);
}
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, nBar, bShow); }
// Overwrites the size and the mask, so the caller chooses the fields through nMask and not through
// the record.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
// Here the caller must set fMask. The system call returns the scroll position, where 0 is a normal
// value, so that result is not passed on as success or failure.
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
  return TRUE;
}
void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }
BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }
// After a successful call the system owns the region, and the caller must neither use nor delete
// it.
int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }

#if __has_include("DC.h")
// The system copies into an existing region, so pRgn must already hold one.
int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase) { return ::GetUpdateRgn(m_hWnd, (HRGN)pRgn->GetSafeHandle(), bErase); }
void CWnd::ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, (HRGN)pRgn->GetSafeHandle()); }
// Belongs in a WM_PAINT handler and must be matched by EndPaint with the same record, which
// validates the window and releases the context.
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
#endif

#if __has_include("GdiObjects.h")
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)(pFont == nullptr ? NULL : pFont->GetSafeHandle()), bRedraw);
}
CFont* CWnd::GetFont() const {
  HFONT hFont = (HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0);
  // A control that uses the system font answers NULL, which becomes a null pointer.
  return hFont == NULL ? nullptr : CFont::FromHandle(hFont);
}
#endif

#if __has_include("DC.h")
// A null window (AfxGetMainWnd()->GetDC() before there is a main window) gives the
// screen's device context, as ::GetDC(NULL) does.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(GetSafeHwnd())); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(GetSafeHwnd())); }
// A context has to be released through the same window that supplied it, on the same thread.
int CWnd::ReleaseDC(CDC* pDC) { return pDC == nullptr ? 0 : ::ReleaseDC(GetSafeHwnd(), pDC->m_hDC); }
#endif

// ---------------------------------------------------------------------------
// Data exchange and modal loops

void CWnd::DoDataExchange(CDataExchange*) {}

// Runs DoDataExchange in one direction: TRUE reads the controls into the members, FALSE fills the
// controls. The first field that fails throws, which ends the exchange; fields already copied keep
// their new values. Other exceptions pass to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (AfxDataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

// Walks the direct children and lets pTarget update each one through a single reused CCmdUI.
// Deeper descendants are not visited.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  CWnd wndTemp;
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    state.m_nID = ::GetDlgCtrlID(hWndChild);
    // Ids 0 and -1 are shared by controls that stand for no command, such as static text.
    if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;
    CWnd* pChild = FromHandlePermanent(hWndChild);
    if (pChild == nullptr) {
      // One stack object stands in for each unbound child in turn, so the walk adds nothing to the
      // temporary map.
      wndTemp.m_hWnd = hWndChild;
      pChild = &wndTemp;
    }
    state.m_pOther = pChild;
    // A control is disabled for want of a handler only if it reports itself as a button; an edit
    // field without one stays usable. The question is sent only when bDisableIfNoHndler is set.
    state.DoUpdate(pTarget, bDisableIfNoHndler && (::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) &
                                                   DLGC_BUTTON) != 0);
    // Cleared after each child, so that the destructor at the end finds no window.
    wndTemp.m_hWnd = NULL;
  }
}

// Also turns FALSE when the window is destroyed, because Detach clears m_hWnd; the loop then ends
// without EndModalLoop.
BOOL CWnd::ContinueModal() { return m_bInModalLoop && m_hWnd != NULL; }

// Stores the result before the flag falls, since RunModalLoop returns it once it sees the flag
// down. Outside a loop only the result is stored and no message is posted.
void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_bInModalLoop) {
    m_bInModalLoop = FALSE;
    ::PostMessage(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
  }
}

// m_bInModalLoop must be set before the call; otherwise the loop body does not run and
// m_nModalResult is returned as it stands. Messages are pumped until EndModalLoop, the end of the
// window or WM_QUIT.
int CWnd::RunModalLoop(DWORD dwFlags) {
  // The delayed showing applies only to a window that is not visible yet.
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  BOOL bIdle = TRUE;
  MSG msg;
  while (ContinueModal()) {
    // The idle step runs once each time the queue runs dry: it shows the window if that is due,
    // then tells the parent.
    if (bIdle && !::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL)
        ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
      // With the flag down, the next pass skips the idle step and waits in AfxPumpMessage.
      bIdle = FALSE;
      continue;
    }
    if (!AfxPumpMessage()) {
      // WM_QUIT ends the modal loop and stays for the loop outside.
      ::PostQuitMessage(AfxGetThreadState()->nQuitCode);
      return -1;
    }
    // If messages keep coming the queue may not run dry, so the window is shown after the first
    // one at the latest. ContinueModal is asked again because that message may have ended the
    // loop.
    if (bShowIdle && ContinueModal()) {
      ShowWindow(SW_SHOWNORMAL);
      bShowIdle = FALSE;
    }
    // Each pumped message makes the idle step due again.
    bIdle = TRUE;
  }
  return m_nModalResult;
}
