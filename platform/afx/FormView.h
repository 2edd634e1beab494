// CFormView: a view made from a dialog template. Its controls come from the template,
// DoDataExchange binds them (OnInitialUpdate runs UpdateData(FALSE)), and keyboard
// input inside it goes through IsDialogMessage, so that Enter reaches the form's
// default command (IDOK) and Tab moves between its controls.
#pragma once

#include "ScrollView.h"

class CFormView : public CScrollView {
  DECLARE_DYNAMIC(CFormView)

public:
  explicit CFormView(LPCTSTR lpszTemplateName);
  explicit CFormView(UINT nIDTemplate);

  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, void* pContext = NULL) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

  LPCTSTR m_lpszTemplateName;

protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);

  HWND m_hWndFocus;  // the control that had the focus when the view lost it
  CSize m_sizeTemplate;

  DECLARE_MESSAGE_MAP()
};
