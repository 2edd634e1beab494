// CFrameWnd: creation from resources, layout of bars and panes, activation, command
// routing and closing.
#include "FrameWnd.h"

#include "ControlBar.h"
#include "DocManager.h"
#include "Document.h"
#include "View.h"
#include "afxwin.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd()
    : m_nIDHelp(0), m_hMenuDefault(NULL), m_hAccelTable(NULL), m_bAutoMenuEnable(TRUE), m_dwDockStyle(0),
      m_pViewActive(nullptr) {}

CFrameWnd::~CFrameWnd() {}

// The frame frees itself once its window is gone, so it must be created with new, and callers must
// not use the pointer after the window is destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == NULL) {
    HICON hIcon = NULL;
    // The icon has the frame's resource ID, so m_nIDHelp must be set before the window is created,
    // as LoadFrame does. Without such an icon the system's application icon is used.
    if (m_nIDHelp != 0) {
      LPCTSTR lpszIcon = MAKEINTRESOURCE(m_nIDHelp);
      hIcon = ::LoadIcon(AfxFindResourceHandle(lpszIcon, RT_GROUP_ICON), lpszIcon);
    }
    if (hIcon == NULL) hIcon = ::LoadIcon(NULL, IDI_APPLICATION);
    // In a window class a system colour is given as its index plus one, cast to a brush.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), hIcon);
  }
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  // The frame starts with a client edge; CreateView takes it off again when the view brings its
  // own.
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = NULL;
  if (lpszMenuName != NULL) {
    // The menu is optional: a frame without one simply has no menu bar.
    hMenu = ::LoadMenu(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
    m_hMenuDefault = hMenu;
  }
  // A title already set is kept, so the window name serves as title only when none was set before.
  if (lpszWindowName != NULL && m_strTitle.IsEmpty()) m_strTitle = lpszWindowName;
  CFrameWnd* pSelf = this;
  BOOL bOk = CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenu, pContext);
  if (!bOk && hMenu != NULL) {
    // The object may be gone (PostNcDestroy); only the handle is ours to free.
    ::DestroyMenu(hMenu);
  }
  (void)pSelf;
  return bOk;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  // String resources are stored in blocks of 16, numbered from 1, and the module is looked up by
  // block: ID 128 lies in block (128 >> 4) + 1 = 9. If loading fails, the title stays empty.
  char szTitle[256] = "";
  ::LoadStringA(AfxFindResourceHandle(MAKEINTRESOURCE((nIDResource >> 4) + 1), RT_STRING), nIDResource, szTitle,
                sizeof szTitle);
  CString strFull = szTitle;
  // Only the part before the first line feed is the frame's title: "App\nDoc" gives "App".
  int nNewLine = strFull.Find('\n');
  m_strTitle = nNewLine >= 0 ? strFull.Left(nNewLine) : strFull;

  LPCTSTR lpszRes = MAKEINTRESOURCE(nIDResource);
  HINSTANCE hInst = AfxFindResourceHandle(lpszRes, RT_MENU);
  // The menu is named only if the resource exists, so that Create does not try to load a missing
  // one.
  LPCTSTR lpszMenu = ::FindResource(hInst, lpszRes, RT_MENU) != NULL ? lpszRes : NULL;
  CFrameWnd* pSelf = this;
  // After a failure no member is touched, because the frame may already have deleted itself.
  if (!Create(NULL, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0L, pContext)) return FALSE;
  pSelf->m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(lpszRes, RT_ACCELERATOR), lpszRes);
  // Without a context the views get their first update here. With one it is left to
  // InitialUpdateFrame, which sends the same message when it makes the frame visible.
  if (pContext == NULL) pSelf->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CCreateContext* pContext = lpcs != nullptr ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
  // The view is made before the layout, so the first RecalcLayout can already place it. Returning
  // -1 makes the window's creation fail.
  if (!OnCreateClient(lpcs, pContext)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
    if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return nullptr;
  CObject* pObject = pContext->m_pNewViewClass->CreateObject();
  CWnd* pView = pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(pObject) : nullptr;
  if (pView == nullptr) {
    // An object that is no window is freed here, as nobody else holds it; deleting null is
    // harmless.
    delete pObject;
    return nullptr;
  }
  // The view starts with an empty rectangle and gets its size from RecalcLayout. After a failure
  // it is not touched, since it may have deleted itself.
  if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
  // The view's own edge replaces the frame's.
  if (pView->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return pView;
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_hWnd == NULL) return;
  // The range 0 to 0xFFFF takes in every child ID, so each bar can claim its strip before the pane
  // gets what is left.
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault);
}

// Bars are asked in Z order through WM_SIZEPARENT, and each cuts its strip off layout.rect, so the
// order decides which lies further out. In an 800 by 600 client area, a 28-pixel bar at the top
// and a 20-pixel bar at the bottom leave the pane the rows from 28 to 580.
void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch) {
  AFX_SIZEPARENTPARAMS layout = {};
  layout.bStretch = bStretch;
  if (lpRectClient != NULL)
    layout.rect = *lpRectClient;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  // A NULL handle tells the bars to measure only, so a query moves nothing. Otherwise the moves
  // are gathered and carried out together at the end.
  layout.hDWP = nFlags == reposQuery ? NULL : ::BeginDeferWindowPos(8);
  HWND hWndLeftOver = NULL;
  for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    UINT nID = (UINT)::GetDlgCtrlID(hChild);
    // The pane's ID may lie inside the bar range, so it is tested first. The window is only noted
    // here, as its space is not known until all bars have answered.
    if (nID == nIDLeftOver) {
      hWndLeftOver = hChild;
    } else if (nID >= nIDFirst && nID <= nIDLast && CWnd::FromHandlePermanent(hChild) != nullptr) {
      ::SendMessage(hChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }
  }
  if (nFlags == reposQuery) {
    if (lpRectParam != NULL) {
      // With bStretch the caller gets the rectangle left over, otherwise the total size the bars
      // need, placed at 0,0.
      if (bStretch)
        ::CopyRect(lpRectParam, &layout.rect);
      else
        ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
    }
    return;
  }
  if (hWndLeftOver != NULL) {
    RECT rc = layout.rect;
    // With reposExtra the four values are margins, not corners: a left of 2 and a right of 3 make
    // the pane 5 pixels narrower.
    if (nFlags == reposExtra && lpRectParam != NULL) {
      rc.left += lpRectParam->left;
      rc.top += lpRectParam->top;
      rc.right -= lpRectParam->right;
      rc.bottom -= lpRectParam->bottom;
    }
    // When the bars need more room than there is, the pane shrinks to zero size instead of getting
    // a negative one.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    // DeferWindowPos may return a different handle, or NULL on failure, so the result replaces the
    // old one and is tested again before the end call.
    if (layout.hDWP != NULL)
      layout.hDWP = ::DeferWindowPos(layout.hDWP, hWndLeftOver, NULL, rc.left, rc.top, rc.right - rc.left,
                                     rc.bottom - rc.top, SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (layout.hDWP != NULL) ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 means choose by state: a hidden frame is shown, a minimized one restored. For a frame
  // already visible it stays -1, and the frame is neither shown nor raised.
  if (nCmdShow == -1) {
    if (!IsWindowVisible())
      nCmdShow = SW_SHOWNORMAL;
    else if (IsIconic())
      nCmdShow = SW_RESTORE;
  }
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD)) ::BringWindowToTop(m_hWnd);
  }
}

static CView* FindFirstPane(HWND hParent) {
  for (HWND hChild = ::GetTopWindow(hParent); hChild != NULL; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
    // Only children with the first pane's ID are looked at or searched further, so bars and their
    // contents are skipped.
    if ((UINT)::GetDlgCtrlID(hChild) != AFX_IDW_PANE_FIRST) continue;
    CWnd* pWnd = CWnd::FromHandlePermanent(hChild);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) return static_cast<CView*>(pWnd);
    // A splitter in the pane's place: its own first cell.
    if (CView* pInner = FindFirstPane(hChild)) return pInner;
  }
  return nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* pView = GetActiveView();
  if (pView == nullptr) {
    pView = FindFirstPane(m_hWnd);
    // The view is made active without notice, because it has not had its initial update yet.
    // OnActivateView follows below, after the update and the showing.
    if (pView != nullptr) SetActiveView(pView, FALSE);
  }
  if (bMakeVisible) {
    // The views are filled before the frame is shown, so it does not appear with empty contents
    // first.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    int nCmdShow = -1;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
      nCmdShow = pApp->m_nCmdShow;
      pApp->m_nCmdShow = -1;  // only the first frame takes the start-up show command
    }
    ActivateFrame(nCmdShow);
    if (pView != nullptr && m_hWnd != NULL) pView->OnActivateView(TRUE, pView, pView);
  }
  (void)pDoc;
  if (m_hWnd != NULL) OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (m_hWnd == NULL || !(GetStyle() & FWS_ADDTOTITLE)) return;
  CString title = m_strTitle;
  CDocument* pDoc = GetActiveDocument();
  if (bAddToTitle && pDoc != nullptr && !pDoc->GetTitle().IsEmpty()) {
    // With title "App" and document "Doc", the prefix style gives "Doc - App", otherwise "App -
    // Doc".
    if (GetStyle() & FWS_PREFIXTITLE)
      title = pDoc->GetTitle() + " - " + m_strTitle;
    else
      title = m_strTitle + " - " + pDoc->GetTitle();
  }
  CString current;
  GetWindowText(current);
  // This also runs on idle updates, so the text is set only when it differs, which avoids needless
  // repainting of the caption.
  if (current != title) SetWindowText(title);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) return;
  // The new view is stored before either one is told, so a handler that asks for the active view
  // already gets the new one. The old view is told first.
  m_pViewActive = pViewNew;
  if (bNotify && pViewOld != nullptr && pViewOld->m_hWnd != NULL) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  if (bNotify && pViewNew != nullptr && pViewNew->m_hWnd != NULL) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
  return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == nullptr || pBar->m_hWnd == NULL) return;
  pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  // With bDelay the space is not shared out again here; the caller has to run RecalcLayout, for
  // instance once after changing several bars.
  if (!bDelay) RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar*, UINT, LPCRECT) { RecalcLayout(); }

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(pWnd) : nullptr;
}

// A command goes to the frame first, then to the active view, then to the application, and stops
// at the first one that handles it. A handler in the frame therefore hides one for the same
// command in the view.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CView* pView = GetActiveView();
  if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Accelerators are tried only after the base class has passed on the key, and their commands go
  // to this frame's window, from where OnCmdMsg can route them.
  if (m_hAccelTable != NULL && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
  return FALSE;
}

// The active document can refuse the close. The main frame closes all documents, while another
// frame closes its document only if no other frame shows it. With two windows on one document,
// closing the first destroys just that window, and closing the second closes the document too.
void CFrameWnd::OnClose() {
  CDocument* pDoc = GetActiveDocument();
  if (pDoc != nullptr && !pDoc->CanCloseFrame(this)) return;
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_pMainWnd == this) {
    // The main frame takes every document with it; its destruction ends the loop.
    AfxCloseAllDocuments(FALSE);
    if (m_hWnd != NULL) DestroyWindow();
    return;
  }
  if (pDoc != nullptr) {
    // The document goes with its last frame.
    BOOL bOtherFrame = FALSE;
    // GetNextView also moves pos on, so it is called once per round. A view without a parent frame
    // does not count as another frame.
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
      CFrameWnd* pFrame = pDoc->GetNextView(pos)->GetParentFrame();
      if (pFrame != nullptr && pFrame != this) bOtherFrame = TRUE;
    }
    if (!bOtherFrame) {
      pDoc->OnCloseDocument();
      if (m_hWnd == NULL) return;
    }
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // A menu taken off the frame (SetMenu(NULL)) is no longer destroyed with it.
  if (m_hMenuDefault != NULL && ::GetMenu(m_hWnd) != m_hMenuDefault) ::DestroyMenu(m_hMenuDefault);
  m_hMenuDefault = NULL;
  m_hAccelTable = NULL;  // a table loaded from resources is freed by the system
  // Child windows are destroyed after their parent's WM_DESTROY, so the pointer is dropped before
  // the view goes.
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame has no useful client area; skipping the layout keeps the bars and the pane
  // at their sizes.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  // The frame has no use for the keyboard itself and hands the focus to the active view; a form
  // view passes it on to one of its controls.
  if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != NULL)
    ::SetFocus(m_pViewActive->m_hWnd);
  else
    CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != NULL)
    m_pViewActive->OnActivateFrame(nState, this);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // Checking at idle time lets a changed document title reach the caption without the document
  // having to tell the frame.
  OnUpdateFrameTitle(TRUE);
  return 0;
}
