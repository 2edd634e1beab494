// The gradient's band lists: the shapes of the slide notice and the edges of
// phases, ranges and stops.
#include <gtest/gtest.h>

#include <climits>

#include "ui/GradientBase.h"

namespace {

// Tests how a gradient is cut into bands of one colour, using numbers alone and no device context.
// Each test sets stops on a CGradientBase, asks for the bands of a given length, phase and range,
// and compares counts, widths and colours. Since a band list stores widths and not positions, the
// helpers add widths up to find the total or the colour at a pixel. Many checks compare one list
// with another, so they hold whatever the exact colours are.
const COLORREF kWhite = UiRgb(255, 255, 255);
const COLORREF kBlack = UiRgb(0, 0, 0);

// By default the range runs from 0 to -1, where -1 stands for the full length, and the number of
// steps is not limited.
GradientBandList Bands(CGradientBase& g, int phase, int length, int from = 0, int to = -1,
                       unsigned steps = kGradientNoLimit) {
  GradientBandList bands;
  g.BuildBands(bands, phase, length, from, to, steps);
  return bands;
}

int TotalWidth(const GradientBandList& bands) {
  int total = 0;
  for (const GradientBand& b : bands) total += b.width;
  return total;
}

// The colour at pixel p of a band list.
COLORREF ColourAt(const GradientBandList& bands, int p) {
  int start = 0;
  for (const GradientBand& b : bands) {
    if (p < start + b.width) return b.colour;
    start += b.width;
  }
  // Past the last band. The top byte of a colour is zero, so this value cannot be mistaken for
  // one.
  return 0xFFFFFFFF;
}

TEST(GradientBands, TheSlideNoticeShapeWhiteWhiteBlackOver120) {
  CGradientBase g;
  g.SetOrientation(GRADIENT_TOP_TO_BOTTOM);
  ASSERT_EQ(3, g.SetColors(3, kWhite, kWhite, kBlack));
  ASSERT_EQ(2u, g.GetSegmentWidths().size());
  EXPECT_EQ(50.0, g.GetSegmentWidths()[0]);
  GradientBandList bands = Bands(g, 0, 120);
  // The first segment runs from white to white and becomes one band of 60; the second gives 60
  // bands of one pixel each.
  ASSERT_EQ(61u, bands.size());
  EXPECT_EQ(kWhite, bands[0].colour);
  EXPECT_EQ(60, bands[0].width) << "the upper half is one band";
  for (int u = 0; u < 60; ++u) {
    const GradientBand& b = bands[1 + u];
    EXPECT_EQ(1, b.width);
    // 255 + trunc(u * -255 / 60): 255, 251, 247, 243, 238, ...
    int grey = 255 + (int)(u * -4.25);
    EXPECT_EQ(UiRgb(grey, grey, grey), b.colour) << u;
  }
  EXPECT_EQ(UiRgb(251, 251, 251), bands[2].colour);
  EXPECT_EQ(UiRgb(247, 247, 247), bands[3].colour);
  EXPECT_EQ(UiRgb(5, 5, 5), bands.back().colour) << "never black itself";
}

TEST(GradientBands, StopsAndStepsTable) {
  struct Case {
    const char* what;
    int count;
    COLORREF a, b;
    int length;
    unsigned steps;
    size_t bands;
    int firstWidth;
  } cases[] = {
      {"equal stops: one band", 2, UiRgb(9, 9, 9), UiRgb(9, 9, 9), 77, kGradientNoLimit, 1, 77},
      {"single stop: one band", 1, UiRgb(9, 8, 7), 0, 50, kGradientNoLimit, 1, 50},
      {"red 40 over 10 pixels", 2, UiRgb(0, 0, 0), UiRgb(40, 0, 0), 10, kGradientNoLimit, 10, 1},
      {"red 40 over 400 pixels", 2, UiRgb(0, 0, 0), UiRgb(40, 0, 0), 400, kGradientNoLimit, 40, 10},
      {"a palette display: at most 236", 2, kBlack, kWhite, 500, 236, 236, 2},
      {"the largest channel counts", 2, UiRgb(0, 200, 0), UiRgb(30, 0, 100), 1000, kGradientNoLimit, 200, 5},
      {"only the colour bytes count", 2, 0xFF000000, 0x00000000, 30, kGradientNoLimit, 1, 30},
  };
  // The number of bands is the smallest of the length, the largest channel difference and the step
  // limit, but at least 1. A difference of 40 over 400 pixels gives 40 bands of 10; black to white
  // over 500 with a limit of 236 gives 236 bands, the first 2 wide.
  for (const Case& c : cases) {
    CGradientBase g;
    COLORREF stops[2] = {c.a, c.b};
    g.SetColorList(c.count, stops);
    GradientBandList bands = Bands(g, 0, c.length, 0, -1, c.steps);
    ASSERT_EQ(c.bands, bands.size()) << c.what;
    EXPECT_EQ(c.firstWidth, bands[0].width) << c.what;
    EXPECT_EQ(c.length, TotalWidth(bands)) << c.what;
    EXPECT_EQ(c.a & 0xFFFFFF, bands[0].colour) << c.what;
  }
}

TEST(GradientBands, NothingWithoutStopsOrLength) {
  CGradientBase g;
  EXPECT_TRUE(Bands(g, 0, 100).empty()) << "no stops";
  EXPECT_EQ(0, g.SetColors(0));
  EXPECT_EQ(0, g.SetColors(-4));
  EXPECT_TRUE(g.GetSegmentWidths().empty());
  EXPECT_TRUE(Bands(g, 5, 100).empty());
  g.SetColors(1, kWhite);
  EXPECT_TRUE(g.GetSegmentWidths().empty()) << "one stop has no segments";
  g.SetColors(2, kWhite, kBlack);
  // The extreme values make sure that no arithmetic on length or phase overflows into a non-empty
  // list.
  for (int length : {0, -1, -120, INT_MIN})
    for (int phase : {0, 7, -7, INT_MIN, INT_MAX}) EXPECT_TRUE(Bands(g, phase, length).empty()) << length;
  EXPECT_TRUE(Bands(g, 0, 100, 60, 40).empty()) << "an inverted range";
  EXPECT_TRUE(Bands(g, 0, 100, 30, 30).empty());
}

TEST(GradientBands, PhaseShowsTheLastPixelsFirstForAnyPhase) {
  CGradientBase g;
  g.SetColors(3, UiRgb(255, 0, 0), UiRgb(0, 0, 255), UiRgb(0, 255, 0));
  GradientBandList plain = Bands(g, 0, 100);
  ASSERT_EQ(100, TotalWidth(plain));
  // The phase is brought into 0 to 99 first: -70 becomes 30, INT_MAX becomes 47 and INT_MIN
  // becomes 52.
  struct Case {
    int phase;
    int normalised;
  } cases[] = {{30, 30}, {-70, 30}, {130, 30}, {100, 0}, {INT_MAX, INT_MAX % 100}, {INT_MIN, 100 + INT_MIN % 100},
               {1, 1},   {99, 99}};
  for (const Case& c : cases) {
    GradientBandList rotated = Bands(g, c.phase, 100);
    ASSERT_EQ(100, TotalWidth(rotated)) << c.phase;
    // With a phase of 30, pixel 0 shows plain pixel 70 and pixel 30 shows plain pixel 0.
    for (int p = 0; p < 100; ++p)
      ASSERT_EQ(ColourAt(plain, (p + 100 - c.normalised) % 100), ColourAt(rotated, p)) << c.phase << " at " << p;
  }
}

TEST(GradientBands, ARangeIsThatStretchOfTheWholeGradient) {
  CGradientBase g;
  g.SetColors(4, UiRgb(255, 0, 0), UiRgb(0, 0, 255), UiRgb(0, 255, 0), UiRgb(30, 30, 30));
  for (int phase : {0, 17, -3}) {
    GradientBandList whole = Bands(g, phase, 150);
    // Four stops over 150 pixels put the inner ones at 50 and 100, so these values cut just
    // before, at and after a stop.
    for (int from : {0, 1, 49, 50, 51, 120}) {
      for (int to : {-1, 51, 99, 100, 150}) {
        GradientBandList part = Bands(g, phase, 150, from, to);
        int end = to == -1 ? 150 : to;
        if (end <= from) {
          EXPECT_TRUE(part.empty());
          continue;
        }
        ASSERT_EQ(end - from, TotalWidth(part)) << phase << " " << from << " " << to;
        for (int p = from; p < end; ++p) ASSERT_EQ(ColourAt(whole, p), ColourAt(part, p - from)) << p;
      }
    }
  }
}

TEST(GradientBands, FewerThanTwoBandsWithAPhaseGiveTheFirstStop) {
  CGradientBase g;
  g.SetColors(2, UiRgb(1, 2, 3), UiRgb(1, 2, 3));
  // The range is half open, so 5 to 25 covers 20 pixels; with -1 it runs to 40 and covers 35.
  GradientBandList bands = Bands(g, 10, 40, 5, 25);
  ASSERT_EQ(1u, bands.size());
  EXPECT_EQ(UiRgb(1, 2, 3), bands[0].colour);
  EXPECT_EQ(20, bands[0].width);
  EXPECT_EQ(35, TotalWidth(Bands(g, 10, 40, 5, -1)));
}

TEST(GradientBands, BandRectanglesFollowTheOrientation) {
  // The rectangle is 100 wide and 50 high. Reversed orientations measure from the far edge: for 1,
  // the band from 5 to 30 spans 110 - 30 = 80 to 110 - 5 = 105. An unknown orientation such as 9
  // acts like 0.
  const UiRect r = UiMakeRect(10, 20, 110, 70);
  struct Case {
    int orientation;
    UiRect band;
    UiRect whole;
  } cases[] = {
      {0, UiMakeRect(15, 20, 40, 70), UiMakeRect(15, 20, 110, 70)},
      {1, UiMakeRect(80, 20, 105, 70), UiMakeRect(10, 20, 105, 70)},
      {2, UiMakeRect(10, 25, 110, 50), UiMakeRect(10, 25, 110, 70)},
      {3, UiMakeRect(10, 40, 110, 65), UiMakeRect(10, 20, 110, 65)},
      {9, UiMakeRect(15, 20, 40, 70), UiMakeRect(15, 20, 110, 70)},
  };
  for (const Case& c : cases) {
    CGradientBase g;
    g.SetOrientation(c.orientation);
    EXPECT_TRUE(UiRectEqual(c.band, g.GetBandRect(r, 5, 30))) << c.orientation;
    EXPECT_TRUE(UiRectEqual(c.whole, g.GetBandRect(r, 5, -1))) << c.orientation;
  }
  CGradientBase g;
  EXPECT_EQ(100, g.LengthOf(r));
  g.SetOrientation(3);
  EXPECT_EQ(50, g.LengthOf(r));
}

}  // namespace
