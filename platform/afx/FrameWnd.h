// CFrameWnd: a top-level window that holds control bars along its edges and a view
// (or a splitter of views) in the rest of its client area. It routes commands on to
// the active view and its document and to the application, and closing the main
// frame closes every document and so ends the application.
#pragma once

#include "AfxFrameIds.h"
#include "CString.h"
#include "CreateContext.h"
#include "Wnd.h"

class CControlBar;
class CDocument;
class CView;

// RepositionBars modes.
#define reposDefault 0
#define reposQuery 1
#define reposExtra 2

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;  // the system's default place and size

  // Makes the frame from the resources of nIDResource: the title (the text before the
  // first '\n' of that string), the menu and the icon (both optional), accelerators.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL,
              DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // The client area: the default makes one view of pContext's view class.
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // Bars first (each takes its strip), the pane AFX_IDW_PANE_FIRST gets the rest.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags = reposDefault,
                      LPRECT lpRectParam = NULL, LPCRECT lpRectClient = NULL, BOOL bStretch = TRUE);
  // Shows the frame (nCmdShow -1: shown normally unless visible already).
  virtual void ActivateFrame(int nCmdShow = -1);
  // Sends WM_INITIALUPDATE to the views, picks the first pane as the active view and
  // shows the frame.
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();

  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle != NULL ? lpszTitle : ""; }
  CString GetTitle() const { return m_strTitle; }

  // Control bars: shown or hidden and laid out again; docking keeps them where
  // their style puts them.
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = NULL);
  CControlBar* GetControlBar(UINT nID);
  void SetMessageText(LPCTSTR) {}
  void SetMessageText(UINT) {}

  // The frame, then the active view (which asks its document), then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  UINT m_nIDHelp;          // the resource id of LoadFrame
  HMENU m_hMenuDefault;    // the menu of LoadFrame (destroyed with the frame)
  HACCEL m_hAccelTable;
  BOOL m_bAutoMenuEnable;
  DWORD m_dwDockStyle;

protected:
  void PostNcDestroy() override;  // frames live on the heap

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  CView* m_pViewActive;
  CString m_strTitle;

  DECLARE_MESSAGE_MAP()
};
