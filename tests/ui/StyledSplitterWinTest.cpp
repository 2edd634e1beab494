// The styled splitter's bars and borders in each style, and where it puts panes.
#include <gtest/gtest.h>

#include <afxext.h>

#include "tests/ui/UiWinTestSupport.h"
#include "ui/HandleTrace.h"
#include "ui/StyledSplitterWnd.h"

namespace {

using uitest::DibCanvas;
using uitest::Rgb;

// Lays out and paints a splitter of one row and two columns, the first column 150 wide in a 400 by
// 300 window. The bars and borders are drawn straight into a memory canvas filled with a known
// colour, so a probed pixel tells whether anything was painted there and from which colour or
// bitmap. Other tests check the pane positions, the invalidation after a style change and the
// release of the drawing contexts. The tile bitmaps belong to the tests, which delete them once
// the splitter's window is gone.
const COLORREF kFill = RGB(1, 2, 3);
const COLORREF kColour = RGB(200, 40, 90);

// A bitmap whose pixel (x, y) is RGB(base + x, y, 77): a tile copy shows where it
// came from.
HBITMAP MakeGridBitmap(int w, int h, int base) {
  DibCanvas canvas(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ::SetPixelV(canvas.dc.m_hDC, x, y, RGB(base + x, y, 77));
  HDC screen = ::GetDC(NULL);
  // Made from the screen's context, because a new memory context holds a monochrome bitmap and
  // would yield another one.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(NULL, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::BitBlt(dc, 0, 0, w, h, canvas.dc.m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // No longer selected into any context, as the caller must be able to select and delete it.
  return bitmap;
}

class StyledSplitterWin : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateHost(0, 0, 400, 300));
    ASSERT_TRUE(splitter.CreateStatic(&host, 1, 2));
    // Set before the move, whose resizing lays the columns out with this width.
    splitter.SetColumnInfo(0, 150, 0);
    splitter.MoveWindow(0, 0, 400, 300);
  }
  void TearDown() override { host.DestroyWindow(); }
  void PaintAll(DibCanvas& canvas) {
    CRect inside;
    splitter.GetInsideRect(inside);
    splitter.DrawAllSplitBars(&canvas.dc, inside.right, inside.bottom);
  }
  uitest::HostWindow host;
  CStyledSplitterWnd splitter;
};

TEST_F(StyledSplitterWin, SlimMetrics) {
  EXPECT_EQ(5, splitter.m_cxSplitter);
  EXPECT_EQ(5, splitter.m_cySplitterGap);
  EXPECT_EQ(0, splitter.m_cxBorderShare);
  EXPECT_EQ(1, splitter.m_cyBorder);
  int cur = 0, min = 0;
  splitter.GetColumnInfo(0, cur, min);
  EXPECT_EQ(150, cur);
  splitter.GetColumnInfo(1, cur, min);
  EXPECT_EQ(245, cur) << "400 - 150 - the gap";
}

// The first cell's border runs round (1, 1) .. (151, 301) grown by one; the bar
// between the columns covers x 151 to 155.
TEST_F(StyledSplitterWin, BordersAndBarsInEachStyle) {
  // The red values tell the bitmaps apart: 100 to 109 is the vertical tile, 200 to 209 the
  // horizontal one and 20 to 22 the grip.
  HBITMAP vertical = MakeGridBitmap(10, 10, 100);
  HBITMAP horizontal = MakeGridBitmap(10, 10, 200);
  HBITMAP grip = MakeGridBitmap(3, 3, 20);
  splitter.SetSplitterColor(kColour);
  splitter.SetSplitterBitmaps(vertical, horizontal, grip);
  const COLORREF shadow = Rgb(::GetSysColor(COLOR_BTNSHADOW));
  const COLORREF hilite = Rgb(::GetSysColor(COLOR_BTNHIGHLIGHT));
  const COLORREF grey = Rgb(::GetSysColor(COLOR_GRAYTEXT));
  const COLORREF face = Rgb(::GetSysColor(COLOR_BTNFACE));
  struct Case {
    int style;
    COLORREF left, top, bottomRight, bar;
  } cases[] = {
      {0, shadow, shadow, hilite, face},
      {1, grey, grey, hilite, kColour},
      {2, kFill, kFill, kFill, RGB(100 + 3, 0, 77)},  // bitmap point (153 mod 10, 50 mod 10)
      {3, kFill, kFill, kFill, RGB(100 + 3, 0, 77)},
      {4, kColour, kColour, kColour, kColour},
      {7, kFill, kFill, kFill, kFill},
  };
  for (const Case& c : cases) {
    splitter.SetSplitterStyle(c.style);
    // A fresh canvas for each style, so nothing painted by the previous one remains. It is larger
    // than the splitter because the last cell's border is probed at x 401 and y 301.
    DibCanvas canvas(410, 310, kFill);
    PaintAll(canvas);
    EXPECT_EQ(c.left, canvas.Pixel(0, 40)) << c.style;
    EXPECT_EQ(c.top, canvas.Pixel(40, 0)) << c.style;
    EXPECT_EQ(c.bottomRight, canvas.Pixel(401, 40)) << c.style << ": the last cell's right edge";
    EXPECT_EQ(c.bottomRight, canvas.Pixel(40, 301)) << c.style;
    EXPECT_EQ(c.bar, canvas.Pixel(153, 50)) << c.style;
    if (c.style == 3) {
      // The grip starts at the bar's own corner, x 151, so 152 shows its column 1. Tiled from the
      // client origin it would show column 152 mod 3 = 2.
      EXPECT_EQ(RGB(20 + 1, 2, 77), canvas.Pixel(152, 2)) << "the grip at the bar's corner";
    }
    if (c.style == 2) {
      EXPECT_EQ(RGB(100 + 1, 2, 77), canvas.Pixel(151, 2)) << "tiled from the client origin";
    }
  }
  // A square bar counts as vertical.
  splitter.SetSplitterStyle(2);
  DibCanvas canvas(40, 40, kFill);
  splitter.OnDrawSplitter(&canvas.dc, CSplitterWnd::splitBar, CRect(10, 10, 20, 20));
  EXPECT_EQ(RGB(100 + 2, 2, 77), canvas.Pixel(12, 12));
  // 11 wide by 5 high. The tile still counts from the origin, not from the bar: y 27 gives row 7,
  // where counting from the bar's top would give row 2.
  splitter.OnDrawSplitter(&canvas.dc, CSplitterWnd::splitBar, CRect(10, 25, 21, 30));
  EXPECT_EQ(RGB(200 + 2, 7, 77), canvas.Pixel(12, 27)) << "wider than high: the horizontal tile";
  // Style 2 without bitmaps: the base bars only.
  splitter.SetSplitterBitmaps(NULL, NULL, NULL);
  DibCanvas plain(410, 310, kFill);
  PaintAll(plain);
  // The bar falls back to the button face, as in style 0, but the border pixel keeps the fill.
  EXPECT_EQ(face, plain.Pixel(153, 50));
  EXPECT_EQ(kFill, plain.Pixel(0, 40));
  splitter.DestroyWindow();
  ::DeleteObject(vertical);
  ::DeleteObject(horizontal);
  ::DeleteObject(grip);
}

TEST_F(StyledSplitterWin, AStyleOutsideTheRangeDoesNotEvenInvalidate) {
  // Leaves no update region behind, so the checks below see only what the style changes cause.
  splitter.UpdateWindow();
  splitter.ValidateRect(NULL);
  RECT r;
  splitter.SetSplitterStyle(9);
  splitter.RecalcLayout();
  EXPECT_FALSE(::GetUpdateRect(splitter.m_hWnd, &r, FALSE));
  // The same calls with a valid style do invalidate, which shows that the check above can fail.
  splitter.SetSplitterStyle(0);
  splitter.RecalcLayout();
  EXPECT_TRUE(::GetUpdateRect(splitter.m_hWnd, &r, FALSE));
}

TEST_F(StyledSplitterWin, APaneWithAClientEdgeSitsOnePixelIntoItsBorder) {
  CWnd edged, plain;
  // The splitter finds a pane by its child id, so the id must come from the row and column. The 5
  // by 5 size is only a start; the layout replaces it.
  ASSERT_TRUE(edged.CreateEx(WS_EX_CLIENTEDGE, CWnd::DefaultClassName(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5),
                             &splitter, splitter.IdFromRowCol(0, 0)));
  ASSERT_TRUE(plain.CreateEx(0, CWnd::DefaultClassName(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &splitter,
                             splitter.IdFromRowCol(0, 1)));
  splitter.RecalcLayout();
  CRect a, b;
  edged.GetWindowRect(&a);
  plain.GetWindowRect(&b);
  splitter.ScreenToClient(&a);
  splitter.ScreenToClient(&b);
  // The first cell is (1, 1) to (151, 301); the client edge lets the pane grow by one pixel on
  // each side, over the border.
  EXPECT_EQ(CRect(0, 0, 152, 302), a);
  // The plain pane fills its cell exactly: it starts at 151 + 5 = 156 and ends at 156 + 245 = 401.
  EXPECT_EQ(CRect(156, 1, 401, 301), b);
}

TEST_F(StyledSplitterWin, TilingReleasesItsContexts) {
  HBITMAP tile = MakeGridBitmap(10, 10, 100);
  splitter.SetSplitterBitmaps(tile, tile, tile);
  // Started after the tile is made, so the test's own set-up is not counted.
  CUiHandleTrace::Start();
  for (int style : {2, 3}) {
    splitter.SetSplitterStyle(style);
    DibCanvas canvas(410, 310, kFill);
    PaintAll(canvas);
  }
  CUiHandleTrace::Stop();
  // Without this lower limit, a trace that noted nothing would also end with no live handles.
  EXPECT_GE(CUiHandleTrace::CountNoted(), 3);
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
  // The splitter still refers to the tile, so its window goes before the bitmap is deleted.
  splitter.DestroyWindow();
  ::DeleteObject(tile);
}

}  // namespace
