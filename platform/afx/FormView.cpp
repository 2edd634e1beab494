// CFormView: creation from a template, data exchange, dialog keyboard handling.
#include "FormView.h"

#include "ChildDialog.h"
#include "Document.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName), m_hWndFocus(NULL) {}
CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_hWndFocus(NULL) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       void* pContext) {
  m_pCreateContext = static_cast<CCreateContext*>(pContext);
  if (!AfxCreateDlgChild(this, m_lpszTemplateName, pParentWnd, nID, &m_sizeTemplate)) {
    // Nothing of the object is touched: a template whose controls cannot be made (a
    // class that is not registered) is destroyed again at once, and the view deletes
    // itself on the way (PostNcDestroy).
    return FALSE;
  }
  // A dialog's window gets no WM_CREATE that names the context: join the document here.
  CCreateContext* pCtx = static_cast<CCreateContext*>(pContext);
  m_pCreateContext = nullptr;
  if (pCtx != nullptr && pCtx->m_pCurrentDoc != nullptr) pCtx->m_pCurrentDoc->AddView(this);

  SetScrollSizes(MM_TEXT, m_sizeTemplate);
  // The caller's border becomes a client edge, as for every view.
  DWORD dwExAdd = (dwStyle & WS_BORDER) ? WS_EX_CLIENTEDGE : 0;
  dwStyle &= ~WS_BORDER;
  ModifyStyle(0, dwStyle & (WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP));
  if (dwExAdd != 0) ModifyStyleEx(0, dwExAdd);
  ::SetWindowPos(m_hWnd, NULL, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CScrollView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
  if (CScrollView::PreTranslateMessage(pMsg)) return TRUE;
  if (m_hWnd == NULL || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessage(m_hWnd, pMsg);
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (!bActivate) {
    HWND hFocus = ::GetFocus();
    if (hFocus != NULL && ::IsChild(m_hWnd, hFocus)) m_hWndFocus = hFocus;
  }
  CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnSetFocus(CWnd*) {
  // The focus goes on to the control that had it last, or the first tab stop.
  if (m_hWndFocus == NULL || !::IsWindow(m_hWndFocus) || !::IsChild(m_hWnd, m_hWndFocus))
    m_hWndFocus = ::GetNextDlgTabItem(m_hWnd, NULL, FALSE);
  if (m_hWndFocus != NULL) ::SetFocus(m_hWndFocus);
}
