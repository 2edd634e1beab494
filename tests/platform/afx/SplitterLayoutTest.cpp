// The splitter's sharing of room among rows or columns, without a window.
#include <gtest/gtest.h>

#include <afxext.h>

#include <vector>

namespace {

// The three vectors run in parallel, one element per row or column. The test takes the entry count
// from the ideal sizes, so the other two must be at least as long.
struct LayoutCase {
  const char* name;
  std::vector<int> ideal;
  std::vector<int> minimum;
  int size;
  std::vector<int> expected;
};

class SplitterLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SplitterLayoutTest, SharesRoomAsAsked) {
  const LayoutCase& c = GetParam();
  std::vector<CSplitterWnd::CRowColInfo> info(c.ideal.size());
  for (size_t i = 0; i < info.size(); ++i) {
    info[i].nIdealSize = c.ideal[i];
    info[i].nMinSize = c.minimum[i];
    // No case expects a negative size, so an entry that the layout leaves unset fails the
    // comparison.
    info[i].nCurSize = -1;
  }
  // The last argument is the gap between neighbours. With 800 to share and 300 taken, the last
  // entry gets 800 - 300 - 7 = 493; three rows in 400 lose two gaps, leaving 400 - 100 - 7 - 150 -
  // 7 = 136.
  CSplitterWnd::LayoutRowCol(info.data(), (int)info.size(), c.size, 7);
  for (size_t i = 0; i < info.size(); ++i) EXPECT_EQ(c.expected[i], info[i].nCurSize) << c.name << " entry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitterLayoutTest,
    ::testing::Values(
        LayoutCase{"last takes the rest", {300, 0}, {0, 0}, 800, {300, 493}},
        LayoutCase{"three rows", {100, 150, 0}, {0, 0, 0}, 400, {100, 150, 136}},
        LayoutCase{"first clipped to the room", {300, 0}, {0, 0}, 200, {200, 0}},
        LayoutCase{"last below its minimum is hidden", {300, 0}, {0, 100}, 350, {350, 0}},
        LayoutCase{"ideal below minimum asks for nothing", {50, 0}, {80, 0}, 300, {0, 293}},
        LayoutCase{"no room for the gap", {100, 0}, {0, 0}, 104, {104, 0}},
        LayoutCase{"negative room", {100, 0}, {0, 0}, -5, {0, 0}},
        LayoutCase{"single entry takes all", {40}, {0}, 250, {250}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique, so labels must still differ after the replacement.
      std::string s = info.param.name;
      for (char& ch : s)
        if (!isalnum((unsigned char)ch)) ch = '_';
      return s;
    });

}  // namespace
