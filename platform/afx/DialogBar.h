// CDialogBar: a control bar made from a dialog template; its controls exist once
// Create returns, and its size is the template's (stretched along the frame's edge).
#pragma once

#include "ControlBar.h"

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)

public:
  CDialogBar();
  ~CDialogBar() override;

  // nStyle: CBRS_ alignment and flags, plus window styles (WS_VISIBLE is implied).
  virtual BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
  virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

  CSize m_sizeDefault;  // the template's size in pixels
};
