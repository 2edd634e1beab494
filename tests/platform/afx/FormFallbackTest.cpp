// A form view whose template cannot be made fails without touching the object it has
// deleted, and leaves its splitter cell free for a fallback view.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxext.h>

namespace {

#define IDD_TEST_BROKEN_FORM 620
#define IDD_TEST_GOOD_FORM 621

int g_nBrokenDeleted = 0;

class CBrokenForm : public CFormView {
  DECLARE_DYNCREATE(CBrokenForm)

public:
  CBrokenForm() : CFormView(IDD_TEST_BROKEN_FORM) {}
  ~CBrokenForm() override { ++g_nBrokenDeleted; }
};
IMPLEMENT_DYNCREATE(CBrokenForm, CFormView)

class CGoodForm : public CFormView {
  DECLARE_DYNCREATE(CGoodForm)

public:
  CGoodForm() : CFormView(IDD_TEST_GOOD_FORM) {}
};
IMPLEMENT_DYNCREATE(CGoodForm, CFormView)

TEST(FormFallbackTest, RefusedTemplateDeletesTheViewAndTheCellTakesAnother) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "forms", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL));
  CSplitterWnd* pSplitter = new CSplitterWnd;
  ASSERT_TRUE(pSplitter->CreateStatic(&parent, 1, 1));
  EXPECT_FALSE(pSplitter->CreateView(0, 0, RUNTIME_CLASS(CBrokenForm), CSize(100, 100), NULL));
  EXPECT_EQ(1, g_nBrokenDeleted);
  EXPECT_EQ(nullptr, pSplitter->GetPane(0, 0));
  ASSERT_TRUE(pSplitter->CreateView(0, 0, RUNTIME_CLASS(CGoodForm), CSize(100, 100), NULL));
  CWnd* pPane = pSplitter->GetPane(0, 0);
  ASSERT_NE(nullptr, pPane);
  EXPECT_TRUE(pPane->IsKindOf(RUNTIME_CLASS(CGoodForm)));
  parent.DestroyWindow();
  delete pSplitter;
}

}  // namespace
