// The gradient drawn into device contexts: band colours at known points, the
// orientations, and displays of fewer than 8 bits filled with the first stop.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <vector>

#include "tests/ui/UiWinTestSupport.h"
#include "ui/Gradient.h"
#include "ui/HandleTrace.h"

namespace {

using uitest::DibCanvas;

// Draws gradients into memory bitmaps and reads single pixels back to see that the bands land
// where they should. DibCanvas serves the true-colour cases, and PaletteCanvas supplies bitmaps of
// 1 and 4 bits, where a single fill is expected. Pixels that keep the colour they had before
// drawing show that nothing was painted outside the rectangle or range. The last test follows the
// optional palette from its creation to its release by counting handles.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);

TEST(GradientDraw, SlideNoticeBandsAtKnownPoints) {
  CGradient g;
  g.SetOrientation(GRADIENT_TOP_TO_BOTTOM);
  g.SetColors(3, kWhite, kWhite, kBlack);
  // An untouched canvas holds RGB(1, 2, 3), which the checks outside the rectangle rely on.
  DibCanvas canvas(40, 130);
  g.Draw(&canvas.dc, 0, 5, 40, 125);
  EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(0, 4)) << "nothing above the rectangle";
  EXPECT_EQ(kWhite, canvas.Pixel(0, 5));
  EXPECT_EQ(kWhite, canvas.Pixel(39, 64));
  EXPECT_EQ(kWhite, canvas.Pixel(20, 65));
  // Row 65 starts the lower half and is still white; row 66 is one step on, at 255 - 4 = 251. Row
  // 124 is step 59, which gives 5.
  EXPECT_EQ(RGB(251, 251, 251), canvas.Pixel(20, 66));
  EXPECT_EQ(RGB(238, 238, 238), canvas.Pixel(20, 69));
  EXPECT_EQ(RGB(5, 5, 5), canvas.Pixel(39, 124));
  EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(0, 125)) << "nothing below it";
}

TEST(GradientDraw, TheFirstStopLiesWhereTheOrientationSays) {
  struct Case {
    int orientation;
    POINT first, last;
  } cases[] = {{0, {0, 5}, {99, 5}}, {1, {99, 5}, {0, 5}}, {2, {5, 0}, {5, 99}}, {3, {5, 99}, {5, 0}}};
  for (const Case& c : cases) {
    CGradient g;
    g.SetOrientation(c.orientation);
    g.SetColors(2, kRed, RGB(0, 0, 255));
    DibCanvas canvas(100, 100);
    g.Draw(&canvas.dc, 0, 0, 100, 100);
    EXPECT_EQ(kRed, canvas.Pixel(c.first.x, c.first.y)) << c.orientation;
    // The last band stops short of the second stop: after 99 of 100 steps red is 3 and blue 252,
    // hence limits instead of exact values.
    COLORREF last = canvas.Pixel(c.last.x, c.last.y);
    EXPECT_LT(GetRValue(last), 5) << c.orientation;
    EXPECT_GT(GetBValue(last), 250) << c.orientation;
  }
}

TEST(GradientDraw, NothingWithoutStopsOrForAnInvertedRectangle) {
  DibCanvas canvas(50, 50);
  CGradient none;
  none.Draw(&canvas.dc, 0, 0, 50, 50);
  CGradient g;
  g.SetColors(2, kRed, kBlack);
  // Left lies beyond right here, and in the second call top equals bottom. The extreme phases must
  // do no harm when there is no length to divide by.
  g.Draw(&canvas.dc, 40, 0, 10, 50, 0, -1, INT_MIN);
  g.SetOrientation(GRADIENT_BOTTOM_TO_TOP);
  g.Draw(&canvas.dc, 0, 40, 50, 40, 0, -1, INT_MAX);
  EXPECT_EQ(2500, canvas.Count(CRect(0, 0, 50, 50), RGB(1, 2, 3)));
}

// A DIB section of few colours (its colour table given) in a memory DC.
class PaletteCanvas {
public:
  PaletteCanvas(int bits, const std::vector<RGBQUAD>& table, int cx, int cy) {
    // BITMAPINFO has room for just one colour entry, so the header and the full table are laid out
    // in a byte buffer.
    std::vector<BYTE> storage(sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD));
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = cx;
    info->bmiHeader.biHeight = cy;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = (WORD)bits;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = (DWORD)table.size();
    memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    void* pixels = nullptr;
    bitmap = ::CreateDIBSection(NULL, info, DIB_RGB_COLORS, &pixels, NULL, 0);
    dc.CreateCompatibleDC(NULL);
    old = ::SelectObject(dc.m_hDC, bitmap);
  }
  // The bitmap has to leave the DC before it is deleted, because GDI does not delete a bitmap that
  // is still selected.
  ~PaletteCanvas() {
    ::SelectObject(dc.m_hDC, old);
    dc.DeleteDC();
    ::DeleteObject(bitmap);
  }
  CDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

TEST(GradientDraw, FewerThanEightBitsAreFilledWithTheFirstStop) {
  std::vector<RGBQUAD> mono = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::vector<RGBQUAD> sixteen;
  for (int i = 0; i < 16; ++i) {
    // Steps of 17 spread 16 greys evenly from 0 to 255.
    BYTE v = (BYTE)(i * 17);
    sixteen.push_back({v, v, v, 0});
  }
  // RGBQUAD stores blue first, so the third value is red. The entry gives the red stop an exact
  // match in the table.
  sixteen[3] = {0, 0, 255, 0};  // red
  struct Case {
    int bits;
    const std::vector<RGBQUAD>* table;
    COLORREF first, second;
  } cases[] = {{1, &mono, kWhite, kBlack}, {4, &sixteen, kRed, kBlack}};
  for (const Case& c : cases) {
    PaletteCanvas canvas(c.bits, *c.table, 64, 8);
    canvas.dc.FillSolidRect(0, 0, 64, 8, kBlack);
    CGradient g;
    g.SetColors(2, c.first, c.second);
    // The range ends at 60 of 64 pixels, so the last four columns must keep the black fill.
    g.Draw(&canvas.dc, 0, 0, 64, 8, 0, 60);
    EXPECT_EQ(c.first, ::GetPixel(canvas.dc.m_hDC, 0, 0) & 0xFFFFFF) << c.bits;
    EXPECT_EQ(c.first, ::GetPixel(canvas.dc.m_hDC, 59, 7) & 0xFFFFFF) << c.bits << ": no gradient at the end";
    EXPECT_EQ(kBlack, ::GetPixel(canvas.dc.m_hDC, 60, 0) & 0xFFFFFF) << c.bits << ": only [from, to)";
  }
}

TEST(GradientDraw, ThePaletteHoldsTheBandsOfA236PixelGradientAndGoesWithTheStops) {
  // Tracing starts before the gradient exists, and the inner block ends its life before the counts
  // are read, so the destructor's release is counted too.
  CUiHandleTrace::Start();
  {
    CGradient g;
    g.SetColors(2, kBlack, kWhite);
    g.EnsurePalette();
    EXPECT_EQ(nullptr, g.GetPalette()) << "not asked for";
    g.SetUsePalette(TRUE);
    g.EnsurePalette();
    ASSERT_NE(nullptr, g.GetPalette());
    EXPECT_EQ(236, g.GetPalette()->GetEntryCount());
    PALETTEENTRY last;
    g.GetPalette()->GetPaletteEntries(235, 1, &last);
    EXPECT_EQ(253, last.peRed) << "235 steps of 255 / 236";
    // The raw handle is kept because the palette object is gone after SetColors; GetObjectType
    // returns 0 for a handle that no longer exists.
    HGDIOBJ first = g.GetPalette()->m_hObject;
    g.SetColors(3, kBlack, kRed, kWhite);
    EXPECT_EQ(nullptr, g.GetPalette());
    EXPECT_EQ(0u, (UINT)::GetObjectType(first));
    g.EnsurePalette();
    EXPECT_EQ(236, g.GetPalette()->GetEntryCount()) << "two segments of 118";
  }
  CUiHandleTrace::Stop();
  // One palette for each set of stops; the first EnsurePalette, made before palettes were switched
  // on, adds none.
  EXPECT_EQ(2, CUiHandleTrace::CountNoted());
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
}

}  // namespace
