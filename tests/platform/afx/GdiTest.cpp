// Drawing through CDC into memory bitmaps, read back by pixels.
#include <gtest/gtest.h>

#include <afx.h>

#include "DC.h"
#include "GdiObjects.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// A 24-bit memory canvas filled white.
class Canvas {
public:
  Canvas(int w, int h) {
    CClientDC screen(NULL);
    EXPECT_TRUE(dc.CreateCompatibleDC(&screen));
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, w, h));
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, kWhite);
  }
  ~Canvas() { dc.SelectObject(old); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old;
};

int CountPixels(CDC& dc, const CRect& r, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (dc.GetPixel(x, y) == c) ++n;
  return n;
}

// Pixels in the red text colour or a smoothed shade of it over white: text drawn with
// anti-aliasing has few pixels of exactly its colour.
int CountReddish(CDC& dc, const CRect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF p = dc.GetPixel(x, y);
      if (GetRValue(p) > 200 && GetGValue(p) < 160 && GetBValue(p) < 160) ++n;
    }
  return n;
}

TEST(GdiTest, FillSolidRectAndDraw3dRectPaintTheirPixelsOnly) {
  Canvas c(40, 40);
  c.dc.SetBkColor(kBlue);
  c.dc.FillSolidRect(CRect(2, 2, 6, 5), kRed);
  EXPECT_EQ(12, CountPixels(c.dc, CRect(0, 0, 40, 40), kRed));
  EXPECT_EQ(kRed, c.dc.GetPixel(5, 4));
  EXPECT_EQ(kWhite, c.dc.GetPixel(6, 4));
  // Filling borrows the background colour and gives it back.
  EXPECT_EQ(kBlue, c.dc.GetBkColor());

  // Frame of 10 x 8 at (10, 10): top and left edges green, bottom and right edges red.
  c.dc.Draw3dRect(10, 10, 10, 8, kGreen, kRed);
  EXPECT_EQ(kGreen, c.dc.GetPixel(10, 10));
  EXPECT_EQ(kGreen, c.dc.GetPixel(18, 10));
  EXPECT_EQ(kGreen, c.dc.GetPixel(10, 16));
  EXPECT_EQ(kRed, c.dc.GetPixel(19, 10));
  EXPECT_EQ(kRed, c.dc.GetPixel(10, 17));
  EXPECT_EQ(kRed, c.dc.GetPixel(19, 17));
  EXPECT_EQ(kWhite, c.dc.GetPixel(11, 11));
  EXPECT_EQ(kWhite, c.dc.GetPixel(20, 10));
  EXPECT_EQ(kWhite, c.dc.GetPixel(10, 18));
  // 9 + 7 - 1 pixels top and left, 10 + 8 - 1 bottom and right: the corners that
  // both edges reach belong to the bottom-right colour.
  EXPECT_EQ(15, CountPixels(c.dc, CRect(10, 10, 20, 18), kGreen));
  EXPECT_EQ(17, CountPixels(c.dc, CRect(10, 10, 20, 18), kRed));
}

TEST(GdiTest, SelectObjectHandsBackTheOwnerOfThePreviousObject) {
  Canvas c(8, 8);
  CBrush red(kRed), green(kGreen);
  CBrush* first = c.dc.SelectObject(&red);
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_EQ(&red, c.dc.SelectObject(&green));
  EXPECT_EQ(&green, c.dc.GetCurrentBrush());
  c.dc.PatBlt(0, 0, 8, 8, PATCOPY);
  EXPECT_EQ(kGreen, c.dc.GetPixel(3, 3));
  EXPECT_EQ(&green, c.dc.SelectObject(first));

  CPen pen(PS_SOLID, 1, kBlue);
  CPen* oldPen = c.dc.SelectObject(&pen);
  c.dc.MoveTo(0, 7);
  c.dc.LineTo(8, 7);
  EXPECT_EQ(8, CountPixels(c.dc, CRect(0, 7, 8, 8), kBlue));
  EXPECT_TRUE(c.dc.GetCurrentPosition() == CPoint(8, 7));
  c.dc.SelectObject(oldPen);
}

TEST(GdiTest, TemporaryWrappersHaveTheHandlesKindAndLeaveTheHandle) {
  HBRUSH raw = ::CreateSolidBrush(kRed);
  CGdiObject* any = CGdiObject::FromHandle(raw);
  EXPECT_TRUE(any->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_EQ(any, CBrush::FromHandle(raw));  // one wrapper per handle
  EXPECT_TRUE(CPen::FromHandle((HPEN)::GetStockObject(BLACK_PEN))->IsKindOf(RUNTIME_CLASS(CPen)));
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(OBJ_BRUSH, ::GetObjectType(raw));
  ::DeleteObject(raw);

  // An owned object deletes its handle; a detached one gives it up intact.
  HGDIOBJ owned;
  {
    CPen p(PS_SOLID, 2, kRed);
    owned = p.m_hObject;
    EXPECT_EQ(&p, CGdiObject::FromHandle(owned));
  }
  EXPECT_EQ(0u, (UINT)::GetObjectType(owned));
  HGDIOBJ kept;
  {
    CBrush b(kBlue);
    kept = b.Detach();
  }
  EXPECT_EQ(OBJ_BRUSH, ::GetObjectType(kept));
  ::DeleteObject(kept);

  // The same for device contexts.
  HDC rawDC = ::CreateCompatibleDC(NULL);
  CDC* tmp = CDC::FromHandle(rawDC);
  EXPECT_EQ(rawDC, tmp->m_hDC);
  EXPECT_EQ(rawDC, tmp->m_hAttribDC);
  CDC::DeleteTempMap();
  EXPECT_EQ(OBJ_MEMDC, ::GetObjectType(rawDC));
  {
    CDC owner;
    owner.Attach(rawDC);
    EXPECT_EQ(&owner, CDC::FromHandle(rawDC));
  }
  EXPECT_EQ(0u, (UINT)::GetObjectType(rawDC));
}

TEST(GdiTest, MaskedCardBlitShowsTheTableThroughTheMask) {
  // The table's card drawing: the card ANDed with the mask mapped 1 -> black, the
  // target ANDed with it mapped 1 -> white, then the card ORed on.
  const int w = 4, h = 2;
  Canvas target(w, h), card(w, h);
  target.dc.FillSolidRect(0, 0, w, h, kGreen);
  card.dc.FillSolidRect(0, 0, w, h, kRed);
  // Mask rows (1 = transparent): 1000 / 0001, each row padded to 16 bits.
  const WORD bits[2] = {0x0080, 0x0010};
  CBitmap mask;
  ASSERT_TRUE(mask.CreateBitmap(w, h, 1, 1, bits));
  BITMAP bm;
  ASSERT_TRUE(mask.GetBitmap(&bm));
  EXPECT_EQ(1, bm.bmBitsPixel);
  CDC maskDC;
  ASSERT_TRUE(maskDC.CreateCompatibleDC(&target.dc));
  CBitmap* oldMask = maskDC.SelectObject(&mask);

  card.dc.SetBkColor(kBlack);
  card.dc.SetTextColor(kWhite);
  ASSERT_TRUE(card.dc.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND));
  target.dc.SetBkColor(kWhite);
  target.dc.SetTextColor(kBlack);
  ASSERT_TRUE(target.dc.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND));
  ASSERT_TRUE(target.dc.BitBlt(0, 0, w, h, &card.dc, 0, 0, SRCPAINT));
  maskDC.SelectObject(oldMask);

  EXPECT_EQ(kGreen, target.dc.GetPixel(0, 0));
  EXPECT_EQ(kRed, target.dc.GetPixel(1, 0));
  EXPECT_EQ(kRed, target.dc.GetPixel(3, 0));
  EXPECT_EQ(kRed, target.dc.GetPixel(0, 1));
  EXPECT_EQ(kGreen, target.dc.GetPixel(3, 1));
}

TEST(GdiTest, StretchBltAndClipping) {
  Canvas src(2, 2), dst(8, 8);
  src.dc.SetPixel(0, 0, kRed);
  src.dc.SetPixel(1, 1, kBlue);
  dst.dc.SetStretchBltMode(COLORONCOLOR);
  ASSERT_TRUE(dst.dc.StretchBlt(0, 0, 4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(4, CountPixels(dst.dc, CRect(0, 0, 2, 2), kRed));
  EXPECT_EQ(4, CountPixels(dst.dc, CRect(2, 2, 4, 4), kBlue));

  // A clip region limits painting; removing it paints everywhere again.
  CRgn left, right, both;
  left.CreateRectRgn(0, 0, 2, 8);
  right.CreateRectRgn(6, 0, 8, 8);
  both.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&left, &right, RGN_OR));
  EXPECT_TRUE(both.PtInRegion(7, 7));
  EXPECT_FALSE(both.PtInRegion(4, 4));
  dst.dc.SelectClipRgn(&both);
  dst.dc.FillSolidRect(0, 4, 8, 4, kGreen);
  EXPECT_EQ(16, CountPixels(dst.dc, CRect(0, 0, 8, 8), kGreen));
  dst.dc.SelectClipRgn(NULL);
  dst.dc.FillSolidRect(0, 4, 8, 4, kGreen);
  EXPECT_EQ(32, CountPixels(dst.dc, CRect(0, 0, 8, 8), kGreen));
}

TEST(GdiTest, TextIsMeasuredAndDrawnWithTheSelectedFont) {
  Canvas c(200, 40);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
  LOGFONT lf;
  ASSERT_TRUE(font.GetLogFont(&lf));
  EXPECT_LT(lf.lfHeight, 0);  // a character height
  CFont* oldFont = c.dc.SelectObject(&font);

  CSize one = c.dc.GetTextExtent("W", 1);
  CString two("WW");
  CSize pair = c.dc.GetTextExtent(two);
  EXPECT_GT(one.cx, 0);
  EXPECT_GT(pair.cx, one.cx);
  CRect calc(0, 0, 0, 0);
  c.dc.DrawText(two, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(pair.cx, calc.Width());
  EXPECT_EQ(kWhite, c.dc.GetPixel(0, 0));  // measuring draws nothing

  EXPECT_EQ(kBlack, c.dc.SetTextColor(kRed));
  c.dc.SetBkMode(TRANSPARENT);
  ASSERT_TRUE(c.dc.TextOut(2, 2, two));
  int red = CountPixels(c.dc, CRect(0, 0, 200, 40), kRed);
  EXPECT_GT(red, 10);
  EXPECT_EQ(red, CountPixels(c.dc, CRect(2, 2, 2 + pair.cx, 2 + pair.cy), kRed));  // inside its extent
  c.dc.SelectObject(oldFont);
}

TEST(GdiTest, WideTextIsMeasuredAndDrawnLikeTheSameAnsiText) {
  Canvas c(200, 40);
  CFont* oldFont = c.dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  const wchar_t wide[] = L"Menu\tCtrl";
  EXPECT_EQ(c.dc.GetTextExtent("Menu", 4), c.dc.GetTextExtentW(wide, 4));
  EXPECT_EQ(c.dc.GetTextExtentW(wide, -1), c.dc.GetTextExtentW(wide, (int)wcslen(wide)));
  EXPECT_EQ(CSize(0, 0), c.dc.GetTextExtentW(NULL, 3));
  CRect calc(0, 0, 0, 0);
  EXPECT_GT(c.dc.DrawTextW(L"&Wide", -1, &calc, DT_SINGLELINE | DT_CALCRECT), 0);
  EXPECT_EQ(c.dc.GetTextExtent("Wide", 4).cx, calc.Width()) << "the mnemonic's ampersand takes no room";
  EXPECT_EQ(0, c.dc.DrawTextW(NULL, 3, &calc, DT_SINGLELINE));
  c.dc.SetTextColor(kRed);
  c.dc.SetBkMode(TRANSPARENT);
  CRect box(0, 0, 200, 40);
  c.dc.DrawTextW(L"\x6C49\x5B57", -1, &box, DT_SINGLELINE);  // two CJK characters
  EXPECT_GT(CountReddish(c.dc, CRect(0, 0, 200, 40)), 10);
  c.dc.SelectObject(oldFont);
}

}  // namespace
