// CRect, CPoint and CSize arithmetic as the layout code writes it. The same cases run
// natively and under Wine, so the native rectangle functions answer as the system's.
#include <gtest/gtest.h>

#include "Geometry.h"

#include <functional>

namespace {

::testing::AssertionResult RectIs(const CRect& r, int l, int t, int rt, int b) {
  // The failure message carries the four actual edges, so a failing table row shows what the
  // operation produced next to the label the caller streams in.
  if (r.left == l && r.top == t && r.right == rt && r.bottom == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// Each row holds a label, a deferred operation and the four edges expected from it. The operations
// run only in the loop at the end, and those that change a rectangle in place work on a copy, so
// every row starts from the same values.
TEST(GeometryTest, RectOperatorsTable) {
  // Kept const because the lambdas capture it by reference and are called later. It must stay
  // alive and unchanged until the last row has run.
  const CRect a(10, 20, 110, 70);  // 100 x 50
  // Two rows worked through. Adding the margins (1, 2, 3, 4) moves each edge outwards, giving
  // 10-1, 20-2, 110+3 and 70+4, that is (9, 18, 113, 74). MulDiv(3, 2) scales the edges themselves
  // and not just the size, so 10 becomes 15 and 110 becomes 165.
  struct Case {
    const char* what;
    std::function<CRect()> make;
    int l, t, r, b;
  } cases[] = {
      {"+ point offsets", [&] { return a + CPoint(5, -5); }, 15, 15, 115, 65},
      {"- point offsets back", [&] { return a - CPoint(5, -5); }, 5, 25, 105, 75},
      {"+ size offsets", [&] { return a + CSize(1, 2); }, 11, 22, 111, 72},
      {"- size offsets back", [&] { return a - CSize(1, 2); }, 9, 18, 109, 68},
      {"+ rect inflates each edge", [&] { CRect m(1, 2, 3, 4); return a + &m; }, 9, 18, 113, 74},
      {"- rect deflates each edge", [&] { CRect m(1, 2, 3, 4); return a - &m; }, 11, 22, 107, 66},
      {"& intersects", [&] { return a & CRect(50, 0, 200, 40); }, 50, 20, 110, 40},
      {"& of disjoint rects is empty", [&] { return a & CRect(200, 200, 300, 300); }, 0, 0, 0, 0},
      {"| unites", [&] { return a | CRect(0, 0, 20, 30); }, 0, 0, 110, 70},
      {"| with an empty rect ignores it", [&] { return a | CRect(500, 500, 500, 500); }, 10, 20, 110, 70},
      {"InflateRect(x, y)", [&] { CRect r = a; r.InflateRect(2, 3); return r; }, 8, 17, 112, 73},
      {"DeflateRect(l, t, r, b)", [&] { CRect r = a; r.DeflateRect(1, 2, 3, 4); return r; }, 11, 22, 107, 66},
      {"OffsetRect(point)", [&] { CRect r = a; r.OffsetRect(CPoint(-10, -20)); return r; }, 0, 0, 100, 50},
      {"+= point", [&] { CRect r = a; r += CPoint(1, 1); return r; }, 11, 21, 111, 71},
      {"-= size", [&] { CRect r = a; r -= CSize(10, 20); return r; }, 0, 0, 100, 50},
      {"&= intersects in place", [&] { CRect r = a; r &= CRect(0, 0, 60, 30); return r; }, 10, 20, 60, 30},
      {"|= unites in place", [&] { CRect r = a; r |= CRect(100, 60, 120, 80); return r; }, 10, 20, 120, 80},
      {"NormalizeRect swaps edges", [&] { CRect r(30, 40, 10, 20); r.NormalizeRect(); return r; }, 10, 20, 30, 40},
      {"point + size ctor", [&] { return CRect(CPoint(3, 4), CSize(10, 20)); }, 3, 4, 13, 24},
      {"MulDiv scales", [&] { return a.MulDiv(3, 2); }, 15, 30, 165, 105},
      {"point + rect offsets", [&] { return CPoint(1, 2) + (const RECT*)&a; }, 11, 22, 111, 72},
  };
  for (const Case& c : cases) EXPECT_TRUE(RectIs(c.make(), c.l, c.t, c.r, c.b)) << c.what;
}

TEST(GeometryTest, RectQueriesAndPoints) {
  CRect a(10, 20, 110, 70);
  EXPECT_EQ(100, a.Width());
  EXPECT_EQ(50, a.Height());
  EXPECT_TRUE(a.Size() == CSize(100, 50));
  // The centre is the mean of opposite edges: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
  EXPECT_TRUE(a.CenterPoint() == CPoint(60, 45));
  EXPECT_TRUE(a.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(a.PtInRect(CPoint(110, 70)));  // right and bottom edges are outside
  EXPECT_FALSE(a.IsRectEmpty());
  // Zero width is enough to be empty, even though this rectangle is 4 high. Being null is
  // stricter, since all four edges must be 0.
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(a == CRect(10, 20, 110, 70));
  // Only the bottom edge differs, so a comparison that skipped it would fail here.
  EXPECT_TRUE(a != CRect(10, 20, 110, 71));

  // TopLeft and BottomRight are the rectangle's own corners, writable in place.
  a.TopLeft() = CPoint(0, 0);
  // The bottom right corner is still (110, 70) after the other corner has moved, so adding 5 to
  // each coordinate gives (115, 75). Accessors that returned copies would leave the rectangle as
  // it was.
  a.BottomRight() += CSize(5, 5);
  EXPECT_TRUE(RectIs(a, 0, 0, 115, 75));

  // Disjoint operands make the call return false and also set the destination to all zeros, so a
  // caller that ignores the result still gets an empty rectangle.
  CRect i;
  EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(20, 20, 30, 30)));
  EXPECT_TRUE(i.IsRectNull());

  // The difference of two points is a size, while a point plus a size is again a point. These
  // lines pin down the result types as well as the numbers.
  EXPECT_TRUE(CPoint(5, 7) - CPoint(2, 3) == CSize(3, 4));
  EXPECT_TRUE(CPoint(5, 7) + CSize(1, 1) == CPoint(6, 8));
  EXPECT_TRUE(-CPoint(1, -2) == CPoint(-1, 2));
  EXPECT_TRUE(CSize(3, 4) + CSize(1, 1) == CSize(4, 5));
  // A mouse message's packed coordinates are signed.
  EXPECT_TRUE(CPoint((LPARAM)MAKELPARAM(-3, 40)) == CPoint(-3, 40));
  // The addresses are compared rather than the values, because the conversion to LPRECT has to
  // point at the object's own edges. A function that writes through the pointer would otherwise
  // change a temporary copy.
  const RECT& asRect = a;
  EXPECT_EQ(&asRect.left, &static_cast<LPRECT>(a)->left);
}

// The cut rows rely on SubtractRect shrinking the rectangle only when the cut spans its full width
// or height. The cut (-1, -1, 11, 4) covers x from 0 to 10, so the top edge moves down to 4. A
// hole in the middle would leave a shape that is no rectangle, so the source comes back whole. In
// the rounding row -3 / 2 = -1.5 becomes -2 and 5 / 2 = 2.5 becomes 3.
TEST(GeometryTest, EdgeCasesOfTheRectangleFunctions) {
  struct Case {
    const char* what;
    std::function<CRect()> make;
    int l, t, r, b;
  } cases[] = {
      {"rects that only touch do not meet", [] { return CRect(0, 0, 10, 10) & CRect(10, 0, 20, 10); }, 0, 0, 0, 0},
      {"an empty operand empties the intersection", [] { return CRect(0, 0, 10, 10) & CRect(2, 2, 2, 8); }, 0, 0, 0, 0},
      {"union of two empty rects is null", [] { return CRect(5, 5, 5, 5) | CRect(8, 8, 3, 3); }, 0, 0, 0, 0},
      {"union takes the other when one is empty", [] { return CRect(5, 5, 5, 9) | CRect(1, 2, 3, 4); }, 1, 2, 3, 4},
      {"subtract a cut across the top", [] { CRect r; r.SubtractRect(CRect(0, 0, 10, 10), CRect(-1, -1, 11, 4)); return r; }, 0, 4, 10, 10},
      {"subtract a cut across the right", [] { CRect r; r.SubtractRect(CRect(0, 0, 10, 10), CRect(6, -5, 20, 20)); return r; }, 0, 0, 6, 10},
      {"subtract a hole keeps the rect", [] { CRect r; r.SubtractRect(CRect(0, 0, 10, 10), CRect(2, 2, 4, 4)); return r; }, 0, 0, 10, 10},
      {"subtract everything is null", [] { CRect r(1, 1, 2, 2); r.SubtractRect(CRect(0, 0, 10, 10), CRect(-1, -1, 11, 11)); return r; }, 0, 0, 0, 0},
      {"MulDiv rounds halves away from zero", [] { return CRect(-3, 3, 5, -5).MulDiv(1, 2); }, -2, 2, 3, -3},
  };
  for (const Case& c : cases) EXPECT_TRUE(RectIs(c.make(), c.l, c.t, c.r, c.b)) << c.what;
  // A zero divisor is reported as -1 instead of raising a division fault.
  EXPECT_EQ(-1, ::MulDiv(5, 1, 0));
}

}  // namespace
