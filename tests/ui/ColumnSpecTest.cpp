// The list's column list, width texts and lock flags, and the arrow header's
// text rectangle and triangle.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "ui/ColumnSpec.h"

namespace {

// Checks the plain functions behind the list control without creating a window. A "title|width|"
// text goes through SplitColumnList into an array of COLUMNSPEC, and each width text is then
// turned into a number by ColumnWidthValue. The lock flags and the header geometry are tested
// separately, with rectangles and points worked out by hand. The tests share no state, so they can
// run in any order.
TEST(ColumnList, ThePlayerListsSixColumns) {
  // " 用户名|100|昵称|50|级别|50|积分|70|银子|80|旁观对象|100|" in GBK, as the program
  // holds it (so that the trail-byte rule of the split is the program's too).
  char text[] =
      " \xd3\xc3\xbb\xa7\xc3\xfb|100|\xea\xc7\xb3\xc6|50|\xbc\xb6\xb1\xf0|50|\xbb\xfd\xb7\xd6|70|"
      "\xd2\xf8\xd7\xd3|80|\xc5\xd4\xb9\xdb\xb6\xd4\xcf\xf3|100|";
  COLUMNSPEC columns[6];
  ASSERT_EQ(6, SplitColumnList(text, columns, 6));
  const char* titles[6] = {" \xd3\xc3\xbb\xa7\xc3\xfb", "\xea\xc7\xb3\xc6", "\xbc\xb6\xb1\xf0",
                           "\xbb\xfd\xb7\xd6", "\xd2\xf8\xd7\xd3", "\xc5\xd4\xb9\xdb\xb6\xd4\xcf\xf3"};
  const int widths[6] = {100, 50, 50, 70, 80, 100};
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(titles[i], columns[i].title) << i;
    EXPECT_EQ(widths[i], ColumnWidthValue(columns[i].width)) << i;
  }
  EXPECT_EQ(' ', columns[0].title[0]) << "the first caption keeps its blank";
}

TEST(ColumnList, OnlyWholeColumnsCount) {
  // The trailing "b" has no width after it, so one column is counted and "b" is dropped.
  char odd[] = "a|1|b";
  COLUMNSPEC columns[4];
  EXPECT_EQ(1, SplitColumnList(odd, columns, 4)) << "a title without a width is no column";
  char more[] = "a|1|b|2|c|3|";
  EXPECT_EQ(2, SplitColumnList(more, columns, 2)) << "at most the columns asked for";
  EXPECT_STREQ("b", columns[1].title);
  EXPECT_STREQ("2", columns[1].width);
  EXPECT_EQ(0, SplitColumnList(nullptr, columns, 2));
  char none[] = "";
  EXPECT_EQ(0, SplitColumnList(none, columns, 2));
}

TEST(ColumnList, WidthsReadTheWayAtoiDoes) {
  // Leading blanks, tabs and newlines are skipped, one sign may follow, and reading stops at the
  // first non-digit. In " - 3" a blank separates the sign from the digit, so the result is 0.
  // Values outside the int range stop at INT_MIN or INT_MAX instead of wrapping.
  struct Case {
    const char* text;
    int width;
  } cases[] = {
      {"100", 100},        {"   42", 42},         {"\t\n 7", 7},           {"80px", 80},
      {"px", 0},           {"", 0},              {"-5", -5},              {"+12", 12},
      {" - 3", 0},         {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(c.width, ColumnWidthValue(c.text)) << c.text;
  EXPECT_EQ(0, ColumnWidthValue(nullptr));
}

TEST(ColumnLocks, OnlyAFlagOfExactlyOneLocks) {
  int32_t flags[kLockableColumns] = {};
  flags[0] = 1;
  flags[3] = 2;
  flags[255] = 1;
  EXPECT_TRUE(IsLockFlagSet(flags, 0));
  EXPECT_FALSE(IsLockFlagSet(flags, 3));
  EXPECT_TRUE(IsLockFlagSet(flags, 255));
  // An index outside the flags must answer FALSE, since -1 would otherwise read memory before the
  // array.
  EXPECT_FALSE(IsLockFlagSet(flags, 256));
  EXPECT_FALSE(IsLockFlagSet(flags, -1));
}

TEST(HeaderGeometry, TextRectangleMarginsPressAndSortColumn) {
  // With a blank of 4 the text keeps two blanks at each side: 100 + 8 and 200 - 8. Pressing shifts
  // it right by 1 and its top down by 2, while the bottom stays.
  const UiRect item = UiMakeRect(100, 0, 200, 20);
  EXPECT_TRUE(UiRectEqual(UiMakeRect(108, 0, 192, 20), HeaderTextRect(item, 4, FALSE, FALSE)));
  EXPECT_TRUE(UiRectEqual(UiMakeRect(109, 2, 193, 20), HeaderTextRect(item, 4, TRUE, FALSE)));
  EXPECT_TRUE(UiRectEqual(UiMakeRect(108, 0, 168, 20), HeaderTextRect(item, 4, FALSE, TRUE))) << "8 blanks short";
  // Narrower than 4 blanks + 1: no room left for text.
  UiRect narrow = HeaderTextRect(UiMakeRect(0, 0, 16, 20), 4, FALSE, FALSE);
  // At width 16 the margins meet at 8 and the rectangle is empty; at 17 one pixel is left, from 8
  // to 9.
  EXPECT_GE(narrow.left, narrow.right);
  UiRect just = HeaderTextRect(UiMakeRect(0, 0, 17, 20), 4, FALSE, FALSE);
  EXPECT_LT(just.left, just.right);
}

TEST(HeaderGeometry, TheTriangleLiesBetween5sPlus2And3sLeftOfTheEdge) {
  const UiRect item = UiMakeRect(0, 0, 100, 20);
  // With s = 3 and an item of 100 by 20, x must stay within 83 to 91 and y within 4 to 15.
  const int s = 3;
  HeaderArrowStroke up[2], down[2];
  HeaderArrowStrokes(item, s, TRUE, up);
  HeaderArrowStrokes(item, s, FALSE, down);
  for (HeaderArrowStroke* strokes : {up, down}) {
    EXPECT_TRUE(strokes[0].highlight);
    EXPECT_FALSE(strokes[1].highlight);
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < strokes[k].count; ++i) {
        EXPECT_GE(strokes[k].points[i].x, 100 - 5 * s - 2);
        EXPECT_LE(strokes[k].points[i].x, 100 - 3 * s);
        EXPECT_GE(strokes[k].points[i].y, 2 * s - 2);
        EXPECT_LE(strokes[k].points[i].y, 20 - 2 * s + 1);
      }
  }
  // Ascending: apex at the top of the highlight stroke, base at the bottom.
  EXPECT_EQ(3, up[0].count);
  EXPECT_EQ(88, up[0].points[0].x);
  EXPECT_EQ(5, up[0].points[0].y);
  EXPECT_EQ(14, up[0].points[1].y);
  EXPECT_EQ(14, up[0].points[2].y);
  EXPECT_EQ(83, up[0].points[2].x);
  EXPECT_EQ(84, up[1].points[0].x);
  EXPECT_EQ(13, up[1].points[0].y);
  EXPECT_EQ(4, up[1].points[1].y);
  // Descending: the base at the top in the shadow stroke.
  EXPECT_EQ(2, down[0].count);
  EXPECT_EQ(91, down[0].points[0].x);
  EXPECT_EQ(15, down[0].points[1].y);
  EXPECT_EQ(3, down[1].count);
  EXPECT_EQ(5, down[1].points[1].y);
  EXPECT_EQ(5, down[1].points[2].y);
  EXPECT_EQ(91, down[1].points[2].x);
}

}  // namespace
