// CGameFormView: the form view that a game's panes derive from. Its border lies
// just outside its parent's client area, it paints its whole area itself (no
// erasing), and it records its client size, changing only for real changes.
#pragma once

#include <afxext.h>

class CGameFormView : public CFormView {
  DECLARE_DYNAMIC(CGameFormView)

public:
  explicit CGameFormView(UINT nIDTemplate);
  ~CGameFormView() override;

  int GetClientWidth() const { return m_nClientWidth; }
  int GetClientHeight() const { return m_nClientHeight; }

protected:
  // 1 when the size was recorded (a real change, neither side 0), else 0.
  virtual int HandleSize(UINT nType, int cx, int cy);

  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  int m_nClientWidth;
  int m_nClientHeight;
};
