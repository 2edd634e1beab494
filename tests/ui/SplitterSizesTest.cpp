// The styled splitter's sharing of room and its tile plan.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ui/SplitterSizes.h"

namespace {

std::vector<int> Share(std::vector<SplitterTrack> tracks, int size, int gap = 5) {
  SizeSplitterTracks(tracks.data(), (int)tracks.size(), size, gap);
  std::vector<int> sizes;
  for (const SplitterTrack& t : tracks) sizes.push_back(t.curSize);
  return sizes;
}

// The main frame's panes: the table three quarters of the screen wide, the right
// column's rows a sixth of the screen high, then the player list (120 on a small
// screen, else 200), then the chat with the rest.
TEST(SplitterSizes, TheMainFramesPanesAt800And1280) {
  struct Case {
    int cx, cy;
    BOOL small;
    int width;   // the outer splitter's inside width
    int height;  // the right splitter's inside height
    std::vector<int> columns, rows;
  } cases[] = {
      {800, 600, TRUE, 800, 540, {600, 195}, {100, 120, 310}},
      {1280, 1024, FALSE, 1280, 960, {960, 315}, {170, 200, 580}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.columns, Share({{0, c.cx * 3 / 4, 0}, {0, 0, 0}}, c.width)) << c.cx;
    EXPECT_EQ(c.rows, Share({{0, c.cy / 6, 0}, {0, c.small ? 120 : 200, 0}, {0, 0, 0}}, c.height)) << c.cx;
  }
}

TEST(SplitterSizes, RulesOfTheSharing) {
  struct Case {
    const char* what;
    std::vector<SplitterTrack> tracks;
    int size;
    std::vector<int> expected;
  } cases[] = {
      {"the last takes what remains", {{0, 100, 0}, {0, 50, 0}}, 300, {100, 195}},
      {"an ideal below its minimum counts as 0", {{40, 30, 0}, {0, 0, 0}}, 300, {0, 295}},
      {"a track short of its minimum is hidden, its room and 2 to the one before",
       {{0, 200, 0}, {120, 0, 0}},
       300,
       {297, 0}},
      {"the first track is never hidden; filling the room it loses the gap's far part", {{500, 800, 0}, {0, 0, 0}}, 300, {297, 0}},
      {"no room left for the gap: the track takes it, less the gap's far part",
       {{0, 296, 0}, {0, 0, 0}},
       300,
       {297, 0}},
      {"room exactly the gap", {{0, 295, 0}, {0, 0, 0}}, 300, {297, 0}},
      {"a negative room counts as 0", {{0, 10, 0}, {0, 0, 0}}, -50, {0, 0}},
      {"a negative ideal counts as 0", {{0, -10, 0}, {0, 0, 0}}, 100, {0, 95}},
      {"one track", {{0, 10, 0}}, 77, {77}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Share(c.tracks, c.size)) << c.what;
  SizeSplitterTracks(nullptr, 3, 100, 5);  // nothing to do, and no crash
}

// Every pixel of the rectangle is copied exactly once from the bitmap point of the
// grid anchored at the origin.
void ExpectGridCover(const UiRect& rect, int bw, int bh) {
  std::vector<TileBlit> plan = PlanSplitterTiles(rect, bw, bh);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  std::vector<int> hits((size_t)(w * h), 0);
  for (const TileBlit& b : plan) {
    for (int y = b.dest.top; y < b.dest.bottom; ++y)
      for (int x = b.dest.left; x < b.dest.right; ++x) {
        ASSERT_GE(x, rect.left);
        ASSERT_LT(x, rect.right);
        ASSERT_GE(y, rect.top);
        ASSERT_LT(y, rect.bottom);
        ++hits[(size_t)((y - rect.top) * w + (x - rect.left))];
        int sx = b.srcX + (x - b.dest.left), sy = b.srcY + (y - b.dest.top);
        ASSERT_LT(sx, bw);
        ASSERT_LT(sy, bh);
        ASSERT_EQ(x % bw, sx);
        ASSERT_EQ(y % bh, sy);
      }
  }
  for (int n : hits) ASSERT_EQ(1, n);
}

TEST(SplitterTiles, NeighbouringBarsContinueOnePattern) {
  std::vector<TileBlit> first = PlanSplitterTiles(UiMakeRect(37, 0, 42, 600), 10, 10);
  std::vector<TileBlit> second = PlanSplitterTiles(UiMakeRect(112, 0, 117, 600), 10, 10);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(7, first[0].srcX);
  EXPECT_EQ(2, second[0].srcX);
  EXPECT_EQ(120u, first.size()) << "tile columns 3 and 4, 60 rows";
  ExpectGridCover(UiMakeRect(37, 0, 42, 600), 10, 10);
  ExpectGridCover(UiMakeRect(0, 203, 800, 208), 16, 7);
  ExpectGridCover(UiMakeRect(13, 29, 61, 77), 8, 12);
  ExpectGridCover(UiMakeRect(3, 4, 5, 6), 10, 10);
}

TEST(SplitterTiles, NothingForAnEmptyBitmapOrRectangle) {
  EXPECT_TRUE(PlanSplitterTiles(UiMakeRect(0, 0, 10, 10), 0, 10).empty());
  EXPECT_TRUE(PlanSplitterTiles(UiMakeRect(0, 0, 10, 10), 10, 0).empty());
  EXPECT_TRUE(PlanSplitterTiles(UiMakeRect(5, 0, 5, 10), 10, 10).empty());
  EXPECT_TRUE(PlanSplitterTiles(UiMakeRect(9, 0, 5, 10), 10, 10).empty());
}

}  // namespace
