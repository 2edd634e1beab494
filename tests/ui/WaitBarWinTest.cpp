// The busy bar's painting into a memory bitmap, and its tick on a real window.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "ui/WaitBar.h"

namespace {

// Paints the wait bar into an off-screen bitmap and reads single pixels back, then drives its
// timer handler on a real child window. The drawing tests need no window for the bar, since
// DrawBar takes the device context and rectangle.
COLORREF PixelAt(CDC& dc, int x, int y) { return ::GetPixel(dc.m_hDC, x, y) & 0xFFFFFF; }

class MemoryCanvas {
public:
  MemoryCanvas(int cx, int cy) {
    CClientDC screen(NULL);
    dc.CreateCompatibleDC(&screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, which
    // would lose the colours.
    bitmap.CreateCompatibleBitmap(&screen, cx, cy);
    old = dc.SelectObject(&bitmap);
  }
  // GDI cannot delete a bitmap that is still selected, so the old one goes back before the members
  // are destroyed.
  ~MemoryCanvas() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old;
};

TEST(WaitBarDraw, BandsArePaintedSideBySide) {
  CWaitBar bar;
  bar.SetColors(RGB(115, 148, 66), RGB(46, 70, 26));
  MemoryCanvas canvas(65, 8);
  bar.DrawBar(&canvas.dc, CRect(0, 0, 65, 8));
  EXPECT_EQ(RGB(46, 70, 27), PixelAt(canvas.dc, 0, 0));
  EXPECT_EQ(RGB(115, 148, 66), PixelAt(canvas.dc, 35, 4));
  EXPECT_EQ(RGB(69, 96, 40), PixelAt(canvas.dc, 64, 7)) << "band 5 reaches the right edge";
}

TEST(WaitBarDraw, WithoutColoursTheBarIsWhite) {
  CWaitBar bar;
  MemoryCanvas canvas(30, 4);
  // A near-black fill first, so white pixels can only come from DrawBar.
  canvas.dc.FillSolidRect(0, 0, 30, 4, RGB(1, 2, 3));
  bar.DrawBar(&canvas.dc, CRect(0, 0, 30, 4));
  EXPECT_EQ(RGB(255, 255, 255), PixelAt(canvas.dc, 0, 0));
  EXPECT_EQ(RGB(255, 255, 255), PixelAt(canvas.dc, 29, 3));
}

TEST(WaitBarDraw, ATimerTickOnTheControlTurnsTheBands) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "bar host", WS_POPUP, 0, 0, 100, 30, NULL, NULL));
  CWaitBar bar;
  ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 10), &parent, 1008));
  bar.SetColors(RGB(115, 148, 66), RGB(46, 70, 26));
  bar.Start(200);
  // Sent directly, so the handler runs before the call returns and the test need not wait 200 ms.
  bar.SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(RGB(115, 148, 66), bar.GetBands().GetBand(4));
  bar.Stop();
  parent.DestroyWindow();
}

}  // namespace
