// The busy bar's colours and band spans.
#include <gtest/gtest.h>

#include "ui/WaitBarBands.h"

namespace {

// Checks the colour and geometry rules of CWaitBarBands without a window. Colours go in through
// SetColors as peak and base, come back band by band from GetBand, and shift by one place with
// Rotate. BandSpan is static and needs no colours, only the bar's edges and a band index.
COLORREF Rgb(int r, int g, int b) { return (COLORREF)(r | (g << 8) | (b << 16)); }

struct BandCase {
  const char* name;
  COLORREF peak, base;
  COLORREF bands[6];
};

// Band 3 holds the peak, and colours fall by one step per band away from it, so band 0 is three
// steps off. Rounding shows there: blue 66 to 26 has step 13, and 66 - 39 gives 27, not 26.
const BandCase kCases[] = {
    {"notice colours", Rgb(115, 148, 66), Rgb(46, 70, 26),
     {Rgb(46, 70, 27), Rgb(69, 96, 40), Rgb(92, 122, 53), Rgb(115, 148, 66), Rgb(92, 122, 53), Rgb(69, 96, 40)}},
    {"black on white", Rgb(0, 0, 0), Rgb(255, 255, 255),
     {Rgb(255, 255, 255), Rgb(170, 170, 170), Rgb(85, 85, 85), Rgb(0, 0, 0), Rgb(85, 85, 85), Rgb(170, 170, 170)}},
    {"peak is base", Rgb(10, 20, 30), Rgb(10, 20, 30),
     {Rgb(10, 20, 30), Rgb(10, 20, 30), Rgb(10, 20, 30), Rgb(10, 20, 30), Rgb(10, 20, 30), Rgb(10, 20, 30)}},
    // Channels move in both directions at once; each stops on the base.
    {"mixed directions", Rgb(200, 10, 5), Rgb(100, 250, 0),
     {Rgb(101, 250, 0), Rgb(134, 170, 1), Rgb(167, 90, 3), Rgb(200, 10, 5), Rgb(167, 90, 3), Rgb(134, 170, 1)}},
};

TEST(WaitBarBands, ColoursFadeFromThePeakTowardsTheBase) {
  for (const BandCase& c : kCases) {
    CWaitBarBands bands;
    bands.SetColors(c.peak, c.base);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.bands[i], bands.GetBand(i)) << c.name << " band " << i;
  }
}

TEST(WaitBarBands, StepsRoundHalfAwayFromZero) {
  CWaitBarBands bands;
  // 40 / 3 -> 13, 5 / 3 -> 2, -5 / 3 -> -2
  bands.SetColors(Rgb(40, 5, 0), Rgb(0, 0, 5));
  // Truncating division would give 1 and -1 for the second and third steps.
  EXPECT_EQ(13, bands.GetStep(0));
  EXPECT_EQ(2, bands.GetStep(1));
  EXPECT_EQ(-2, bands.GetStep(2));
}

TEST(WaitBarBands, ATickMovesTheBrightBandRight) {
  CWaitBarBands bands;
  bands.SetColors(Rgb(115, 148, 66), Rgb(46, 70, 26));
  bands.Rotate();
  EXPECT_EQ(Rgb(69, 96, 40), bands.GetBand(0));
  EXPECT_EQ(Rgb(46, 70, 27), bands.GetBand(1));
  EXPECT_EQ(Rgb(115, 148, 66), bands.GetBand(4));
  // Five more ticks after the first make six, a full turn, so the peak is back in band 3.
  for (int i = 0; i < 5; ++i) bands.Rotate();
  EXPECT_EQ(Rgb(115, 148, 66), bands.GetBand(3)) << "six ticks come back round";
}

TEST(WaitBarBands, BeforeColoursTheBarIsPlainWhite) {
  CWaitBarBands bands;
  EXPECT_FALSE(bands.HasBands());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Rgb(255, 255, 255), bands.GetBand(i));
  // Rotating before SetColors must leave the white unchanged.
  bands.Rotate();
  EXPECT_EQ(Rgb(255, 255, 255), bands.GetBand(0));
}

// Each band is a sixth of the width, rounded down: 5 to 70 gives 65 / 6 = 10, and band 5 takes 10
// plus the 5 left over.
TEST(WaitBarBands, SpansCoverTheWidthWithTheRestInTheLastBand) {
  struct {
    int left, right;
    int spans[6][2];
  } cases[] = {
      {0, 60, {{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 50}, {50, 60}}},
      {5, 70, {{5, 15}, {15, 25}, {25, 35}, {35, 45}, {45, 55}, {55, 70}}},
      // Narrower than six pixels: band 5 alone fills it.
      {0, 5, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 5}}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 6; ++i) {
      int x0, x1;
      CWaitBarBands::BandSpan(c.left, c.right, i, &x0, &x1);
      EXPECT_EQ(c.spans[i][0], x0) << c.right << " band " << i;
      EXPECT_EQ(c.spans[i][1], x1) << c.right << " band " << i;
    }
  }
}

}  // namespace
