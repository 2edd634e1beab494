// CChatView2: the empty white pane that the main frame puts where the chat pane
// belongs when that pane cannot be created. The client then has no chat at all.
#pragma once

#include <afxwin.h>
#include <afxext.h>

class CChatView2 : public CFormView {
  DECLARE_DYNCREATE(CChatView2)

public:
  CChatView2();
  ~CChatView2() override;

protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};
