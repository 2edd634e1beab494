// The toolbar from a toolbar resource: buttons, separators and image numbers, clicks
// as commands of the owner, and the strip's button colours turned into the system's.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxext.h>

#include <vector>

namespace {

#define IDR_TEST_TOOLBAR 610
#define ID_TOOL_ONE 500
#define ID_TOOL_TWO 501
#define ID_TOOL_THREE 502

// A parent that records the commands of its toolbar.
class CToolParent : public CWnd {
public:
  std::vector<UINT> commands;

protected:
  afx_msg void OnTool(UINT nID) { commands.push_back(nID); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolParent, CWnd)
  ON_COMMAND_RANGE(ID_TOOL_ONE, ID_TOOL_THREE, OnTool)
END_MESSAGE_MAP()

class ToolBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "tools", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200,
                                NULL, NULL));
  }
  void TearDown() override { parent.DestroyWindow(); }
  CToolParent parent;
};

TEST_F(ToolBarTest, LoadsButtonsSeparatorsAndImageNumbersFromTheResource) {
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&parent));
  ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
  ASSERT_EQ(4, bar.GetCount());
  EXPECT_EQ(0, bar.CommandToIndex(ID_TOOL_ONE));
  EXPECT_EQ(2, bar.CommandToIndex(ID_TOOL_TWO));
  EXPECT_EQ(3, bar.CommandToIndex(ID_TOOL_THREE));
  EXPECT_EQ(-1, bar.CommandToIndex(999));
  EXPECT_EQ(0u, bar.GetItemID(1));
  EXPECT_EQ((UINT)TBBS_SEPARATOR, bar.GetButtonStyle(1) & 0xFFFF);

  // Images are numbered over the buttons only: the separator takes none.
  UINT nID = 0, nStyle = 0;
  int iImage = -1;
  bar.GetButtonInfo(2, nID, nStyle, iImage);
  EXPECT_EQ((UINT)ID_TOOL_TWO, nID);
  EXPECT_EQ(1, iImage);
  EXPECT_EQ(0u, nStyle & TBBS_DISABLED);
  bar.GetButtonInfo(3, nID, nStyle, iImage);
  EXPECT_EQ(2, iImage);

  // A disabled button shows as TBBS_DISABLED, and comes back enabled.
  bar.SetButtonStyle(0, TBBS_BUTTON | TBBS_DISABLED);
  EXPECT_NE(0u, bar.GetButtonStyle(0) & TBBS_DISABLED);
  EXPECT_FALSE(::SendMessage(bar.m_hWnd, TB_ISBUTTONENABLED, ID_TOOL_ONE, 0));
  bar.SetButtonStyle(0, TBBS_BUTTON);
  EXPECT_TRUE(::SendMessage(bar.m_hWnd, TB_ISBUTTONENABLED, ID_TOOL_ONE, 0));

  // A horizontal bar stretches along its edge and is one button high.
  CSize size = bar.CalcFixedLayout(TRUE, TRUE);
  EXPECT_EQ(32767, size.cx);
  EXPECT_EQ(15 + 7, size.cy);
}

TEST_F(ToolBarTest, MissingResourceIsRefused) {
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&parent));
  EXPECT_FALSE(bar.LoadToolBar(IDR_TEST_TOOLBAR + 1));
  CToolBar notCreated;
  EXPECT_FALSE(notCreated.LoadToolBar(IDR_TEST_TOOLBAR));
}

TEST_F(ToolBarTest, AClickOnAButtonIsACommandOfTheParent) {
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&parent));
  ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
  bar.MoveWindow(0, 0, 300, 30);
  CRect rc;
  bar.GetItemRect(bar.CommandToIndex(ID_TOOL_TWO), &rc);
  ASSERT_FALSE(rc.IsRectEmpty());
  LPARAM pt = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
  ::SendMessage(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, pt);
  ::SendMessage(bar.m_hWnd, WM_LBUTTONUP, 0, pt);
  ASSERT_EQ(1u, parent.commands.size());
  EXPECT_EQ((UINT)ID_TOOL_TWO, parent.commands[0]);
}

// The colour of pixel (x, y) of a bitmap.
COLORREF PixelOf(HBITMAP hBitmap, int x, int y) {
  CDC dc;
  dc.CreateCompatibleDC(NULL);
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
  COLORREF cr = dc.GetPixel(x, y);
  ::SelectObject(dc.m_hDC, hOld);
  return cr;
}

TEST(SysColorBitmapTest, ButtonGreysBecomeTheSystemColoursAndOtherColoursStay) {
  HINSTANCE hInst = ::GetModuleHandle(NULL);
  HRSRC hRsrc = ::FindResource(hInst, MAKEINTRESOURCE(IDR_TEST_TOOLBAR), RT_BITMAP);
  ASSERT_NE((HRSRC)NULL, hRsrc);
  HBITMAP hBitmap = AfxLoadSysColorBitmap(hInst, hRsrc);
  ASSERT_NE((HBITMAP)NULL, hBitmap);
  BITMAP bm;
  ASSERT_NE(0, ::GetObject(hBitmap, sizeof(bm), &bm));
  EXPECT_EQ(48, bm.bmWidth);
  EXPECT_EQ(15, bm.bmHeight);
  HDC hdcScreen = ::GetDC(NULL);
  COLORREF face = ::GetNearestColor(hdcScreen, ::GetSysColor(COLOR_BTNFACE));
  COLORREF shadow = ::GetNearestColor(hdcScreen, ::GetSysColor(COLOR_BTNSHADOW));
  ::ReleaseDC(NULL, hdcScreen);
  EXPECT_EQ(face, PixelOf(hBitmap, 3, 3));
  EXPECT_EQ(shadow, PixelOf(hBitmap, 20, 14));
  EXPECT_EQ(RGB(255, 0, 0), PixelOf(hBitmap, 40, 0));
  ::DeleteObject(hBitmap);

  // A resource that is no bitmap gives none.
  HRSRC hToolbar = ::FindResource(hInst, MAKEINTRESOURCE(IDR_TEST_TOOLBAR), RT_TOOLBAR);
  ASSERT_NE((HRSRC)NULL, hToolbar);
  EXPECT_EQ((HBITMAP)NULL, AfxLoadSysColorBitmap(hInst, hToolbar));
  EXPECT_EQ((HBITMAP)NULL, AfxLoadSysColorBitmap(hInst, NULL));
}

}  // namespace
