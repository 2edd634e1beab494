// CView: a child window that shows a document inside a frame (or a splitter's cell).
// It is made from its run-time class with a CCreateContext, joins the context's
// document, paints through OnDraw and becomes the frame's active view on a click.
#pragma once

#include "AfxFrameIds.h"
#include "CreateContext.h"
#include "Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // pContext (a CCreateContext*) names the document the view joins.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, void* pContext = NULL) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnPrepareDC(CDC* pDC, void* pInfo = NULL) {}
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}
  // The view first, then its document.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  CDocument* m_pDocument;

protected:
  // The context of the creation under way (set by Create, read by WM_CREATE).
  CCreateContext* m_pCreateContext;

  // Views live on the heap and go with their window.
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()
};

// The frame window that holds pWnd: the nearest parent that is a CFrameWnd.
CFrameWnd* AFXAPI AfxGetParentFrame(const CWnd* pWnd);
