// CGameView: the view class of the client's single-document template. The main
// frame fills its client area with its own panes, so no CGameView is ever made; if
// one were, it would draw nothing.
#pragma once

#include <afxext.h>

class CGameView : public CView {
  DECLARE_DYNCREATE(CGameView)

public:
  CGameView();
  ~CGameView() override;

protected:
  void OnDraw(CDC* pDC) override {}
};
