// CHtmlCtrl: the filtered HTML view as a child control of a dialog or a bar. It
// takes the place and id of a placeholder static, belongs to its owner (it is not
// deleted with its window) and does not activate a frame when clicked.
#pragma once

#include "ui/FixHtmlView.h"

class CHtmlCtrl : public CFixHtmlView {
  DECLARE_DYNAMIC(CHtmlCtrl)

public:
  CHtmlCtrl() {}

  // Creates the control over the parent's item nID (a static), which it destroys,
  // with the same id, visible. FALSE when there is no such item or the browser
  // cannot be made.
  BOOL ReplaceStatic(UINT nID, CWnd* pParent);

protected:
  void PostNcDestroy() override {}
  afx_msg void OnDestroy();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};
