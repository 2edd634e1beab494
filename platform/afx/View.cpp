// CView: creation with a context, painting, activation, command routing.
#include "View.h"

#include "AfxGlobals.h"
#include "DC.h"
#include "Document.h"
#include "FrameWnd.h"

// Runs a view's life from window creation to deletion. Create parks the context pointer, OnCreate
// takes it and joins the document, OnDestroy clears the frame's active view, and PostNcDestroy
// deletes the object, whose destructor leaves the document. Painting goes through OnPrepareDC and
// then OnDraw, and updates turn into invalidation. A mouse click makes the view active in its
// frame.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CFrameWnd* AFXAPI AfxGetParentFrame(const CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->m_hWnd == NULL) return nullptr;
  // The search starts at the parent, so a frame passed in does not find itself.
  for (HWND hWnd = ::GetParent(pWnd->m_hWnd); hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    CWnd* p = CWnd::FromHandlePermanent(hWnd);
    if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
    // For a window that is not a child GetParent returns the owner, so stopping here keeps the
    // search from crossing into another top-level window's frame.
    if (!(::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

CView::CView() : m_pDocument(nullptr), m_pCreateContext(nullptr) {}

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

// Every window finds its frame the same way: through the splitters and bars between.
CFrameWnd* CWnd::GetParentFrame() const { return AfxGetParentFrame(this); }

BOOL CView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                   CWnd* pParentWnd, UINT nID, void* pContext) {
  m_pCreateContext = static_cast<CCreateContext*>(pContext);
  CView* pSelf = this;  // a refused creation may delete the object (PostNcDestroy)
  BOOL bOk = CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                      (HMENU)(UINT_PTR)nID, NULL);
  if (bOk) pSelf->m_pCreateContext = nullptr;
  return bOk;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == NULL) {
    // The class name has to outlive this call, because cs.lpszClass points to it; the static
    // buffer also lets later views skip the registration.
    static char className[96];
    if (className[0] == 0) {
      lstrcpynA(className,
                AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(NULL, IDC_ARROW),
                                    (HBRUSH)(COLOR_WINDOW + 1)),
                sizeof className);
    }
    cs.lpszClass = className;
  }
  // A view's border is drawn as a sunken client edge.
  if (cs.style & WS_BORDER) {
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
  }
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  // A -1 stops the creation before the view has joined a document.
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CCreateContext* pContext = m_pCreateContext;
  // Cleared before AddView, so the creator's context is not kept beyond its use.
  m_pCreateContext = nullptr;
  if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* pFrame = GetParentFrame();
  // The frame would otherwise keep a pointer to a view about to be deleted. It is done before the
  // base handler, while the parent chain can still be walked.
  if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  // The paint DC calls BeginPaint and EndPaint, which validate the window; without them WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
  // The sender must have shown its own change already; a null sender, as in the initial update,
  // repaints the view.
  if (pSender != this) Invalidate(TRUE);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this) {
    // Keep the focus inside the view when one of its children has it.
    HWND hFocus = ::GetFocus();
    if (hFocus != m_hWnd && !::IsChild(m_hWnd, hFocus)) ::SetFocus(m_hWnd);
  }
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // When the base handler refuses activation, the frame's active view stays as it is.
  if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame != nullptr && pFrame->GetActiveView() != this) pFrame->SetActiveView(this);
  return nResult;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The document is asked only when the view has not handled the command.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
