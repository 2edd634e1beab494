// CDialogBar: creation from a template.
#include "DialogBar.h"

#include "ChildDialog.h"
#include "FrameWnd.h"

// Makes a control bar out of a dialog template. The template's pixel size, filled in while the
// dialog is created, then sizes the window and answers later layout queries, so creation has to
// come first. A parent that is a frame is told to lay itself out again at the end.
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() : m_sizeDefault(0, 0) {}
CDialogBar::~CDialogBar() {}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
  if (pParentWnd == nullptr || m_hWnd != NULL) return FALSE;
  m_dwStyle = nStyle & CBRS_ALL;
  if (!AfxCreateDlgChild(this, lpszTemplateName, pParentWnd, nID, &m_sizeDefault)) return FALSE;
  // The bar's commands go to the frame (its owner) as well as to its parent.
  DWORD dwWndStyle = nStyle & ~CBRS_ALL & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_BORDER | WS_DISABLED);
  if (dwWndStyle != 0) ModifyStyle(0, dwWndStyle);
  ::SetWindowPos(m_hWnd, NULL, 0, 0, m_sizeDefault.cx, m_sizeDefault.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pParentWnd);
  if (pFrame != nullptr) pFrame->RecalcLayout();
  return TRUE;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
  return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // 32767 stands for unlimited length along the stretched side: a 200 by 30 template yields 32767
  // by 30 when horizontal.
  if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
  return m_sizeDefault;
}
