// The owner-drawn menu's arithmetic: shell codes, tab alignment with a measure of
// the tests' own, sizes, the item's parts, tints, text parts and toolbar images.
#include <gtest/gtest.h>

#include "tests/net/HexBytes.h"
#include "ui/MenuItemLayout.h"

namespace {

TEST(MenuShell, CodesFromTheVersion) {
  // The top bit of the version value marks the systems that are not NT, and the low byte is the
  // major version: 3 or 4 here. In 0xC0000A04 the 0A is the minor version and must not affect the
  // result.
  EXPECT_EQ(MENU_SHELL_WIN32S, MenuShellCodeFrom(0x80000003, FALSE, 0));
  EXPECT_EQ(MENU_SHELL_WIN95, MenuShellCodeFrom(0x80000004, FALSE, 0));
  EXPECT_EQ(MENU_SHELL_WIN95, MenuShellCodeFrom(0xC0000A04, FALSE, 0));
  EXPECT_EQ(MENU_SHELL_OLD_NT, MenuShellCodeFrom(0x00000003, TRUE, 3));
  // The major version in the low byte is 5, as in the next case, but without a version record it
  // is not enough: the code falls back to the old NT.
  EXPECT_EQ(MENU_SHELL_OLD_NT, MenuShellCodeFrom(0x00000005, FALSE, 0)) << "no version record";
  EXPECT_EQ(MENU_SHELL_NT, MenuShellCodeFrom(0x0A280105, TRUE, 5));
  EXPECT_FALSE(MenuUsesNewShellLook(MENU_SHELL_WIN32S));
  EXPECT_TRUE(MenuUsesNewShellLook(MENU_SHELL_WIN95));
  EXPECT_FALSE(MenuUsesNewShellLook(MENU_SHELL_OLD_NT));
  EXPECT_TRUE(MenuUsesNewShellLook(MENU_SHELL_NT));
}

// Every byte is 3 pixels wide, a blank 2.
int Measure(const std::string& text) {
  int w = 0;
  for (char c : text) w += c == ' ' ? 2 : 3;
  return w;
}

TEST(MenuTabs, TheLeftPartIsPaddedToTheWidestPlusABlank) {
  // "Open\tCtrl+O" (12 wide before the tab) and "Save As" (7 bytes, 20 wide):
  // the widest left part with a blank is 22, so "Open" gets 5 blanks (22 wide).
  std::vector<std::string> texts = {"Open\tCtrl+O", "Save As"};
  // The texts are changed in place. The measure is passed in, so the padding can be checked
  // without a font or a device context.
  AlignMenuTabs(&texts, Measure);
  EXPECT_EQ("Open     \tCtrl+O", texts[0]);
  EXPECT_EQ("Save As", texts[1]) << "a text without a tab stays";
  // Already the widest: padded only to itself plus a blank.
  texts = {"Properties\tAlt+Enter", "Cut\tCtrl+X"};
  AlignMenuTabs(&texts, Measure);
  EXPECT_EQ("Properties \tAlt+Enter", texts[0]);
  // "Properties " measures 32. "Cut" starts at 9 and needs 12 blanks to get there: 9 + 24 = 33. It
  // may overshoot, but by less than one blank.
  const int cut = Measure(texts[1].substr(0, texts[1].find('\t')));
  EXPECT_GE(cut, Measure("Properties "));
  EXPECT_LT(cut, Measure("Properties ") + Measure(" ")) << "blanks only until it is wide enough";
  // Two tabs: padded before the first, the rest kept.
  texts = {"A\tB\tC", "Long long"};
  // The left part is "A" alone, 3 wide. It has to reach 28, the width of "Long long" with a blank,
  // while the second tab and its text stay untouched.
  AlignMenuTabs(&texts, Measure);
  EXPECT_EQ(0u, texts[0].find("A ")) << texts[0];
  EXPECT_NE(std::string::npos, texts[0].find("\tB\tC"));
  std::vector<std::string> none;
  // An empty list of texts has no widest entry and must simply return.
  AlignMenuTabs(&none, Measure);
}

TEST(MenuTabs, TheLoopEndsWhateverTheMeasure) {
  // A font whose blank has no width could never widen a text.
  std::vector<std::string> texts = {"a\tb", "wide text here"};
  AlignMenuTabs(&texts, [](const std::string& t) {
    int w = 0;
    for (char c : t) w += c == ' ' ? 0 : 5;
    return w;
  });
  // One blank is added, and as it makes the text no wider the loop gives up instead of running on.
  EXPECT_EQ("a \tb", texts[0]);
  // A measure that grows without end stops at the limit.
  texts = {"x\ty", "z"};
  // "z" with its blank is the two-byte text that measures 2^30, and that becomes the target. "x"
  // grows by only 1 for each blank, so the limit is what ends the loop: one byte of text, the
  // blanks, then the tab and "y".
  AlignMenuTabs(&texts, [](const std::string& t) { return t.size() == 2 && t[0] == 'z' ? 1 << 30 : (int)t.size(); });
  EXPECT_EQ(1u + kMenuTabPadLimit + 2, texts[0].size());
}

TEST(MenuMeasure, SizesOfItemsAndSeparators) {
  // A separator ignores the text width, even 999, and takes half the menu height in whole pixels:
  // 19 / 2 = 9.
  MenuItemSize s = MeasureMenuItem(TRUE, 999, 16, 15, 19);
  EXPECT_EQ(0, s.width);
  EXPECT_EQ(9, s.height);
  s = MeasureMenuItem(FALSE, 60, 16, 15, 19);
  EXPECT_EQ(93, s.width) << "text + 33 with the 16 x 15 cell";
  EXPECT_EQ(19, s.height);
  // The height is the larger of the icon cell, 15 + 4 = 19, and the menu height, so 18 gives 19
  // and 20 gives 20.
  EXPECT_EQ(19, MeasureMenuItem(FALSE, 60, 16, 15, 18).height) << "the icon cell + 4";
  EXPECT_EQ(20, MeasureMenuItem(FALSE, 60, 16, 15, 20).height);
  EXPECT_EQ(10, MeasureMenuItem(TRUE, 0, 16, 15, 20).height);
  // 16-bit Windows: u = 40 + 3, 4 characters: 43 + 3 * 10.
  EXPECT_EQ(73, MenuWin32sTextWidth(40, 4));
  // With no characters the division by their number has to be left out, and only the added 3
  // remains.
  EXPECT_EQ(3, MenuWin32sTextWidth(0, 0));
}

TEST(MenuGeometry, PartsOfTheItemRectangle) {
  // The offset centres the 19 pixel cell in the item, rounded down and never negative: 24 gives 5
  // / 2 = 2, 21 gives 1, 20 gives 0, and 15, lower than the cell, gives 0 too.
  struct Case {
    int height;
    int dy;
  } cases[] = {{19, 0}, {24, 2}, {15, 0}, {20, 0}, {21, 1}};
  for (const Case& c : cases) {
    MenuItemGeometry g = MenuItemLayoutFor(UiMakeRect(0, 100, 150, 100 + c.height), 16, 15, FALSE);
    EXPECT_EQ(c.dy, g.dy) << c.height;
  }
  MenuItemGeometry g = MenuItemLayoutFor(UiMakeRect(3, 10, 150, 34), 16, 15, FALSE);
  // The item is 24 high, so the cell starts 2 below its top and measures 20 x 19, the icon plus 4
  // each way. The inner part lies one pixel inside the cell. The column is one pixel wider than
  // the cell and takes the full height, and the text starts 4 pixels after it.
  EXPECT_TRUE(UiRectEqual(UiMakeRect(4, 13, 22, 30), g.inner));
  EXPECT_TRUE(UiRectEqual(UiMakeRect(3, 12, 23, 31), g.cell));
  EXPECT_TRUE(UiRectEqual(UiMakeRect(3, 10, 24, 34), g.column));
  EXPECT_TRUE(UiRectEqual(UiMakeRect(28, 11, 150, 33), g.text));
  g = MenuItemLayoutFor(UiMakeRect(3, 10, 150, 34), 16, 15, TRUE);
  EXPECT_EQ(134, g.text.right) << "with a tab the text ends an icon width early";
}

TEST(MenuTint, TowardWhite) {
  // Each channel moves by the given share of its distance to 255 and is cut, not rounded: 255 *
  // 0.7 = 178.5 gives 178.
  EXPECT_EQ(UiRgb(178, 178, 178), TintTowardWhite(0, 0.7));
  EXPECT_EQ(UiRgb(216, 216, 216), TintTowardWhite(0, 0.85));
  EXPECT_EQ(UiRgb(255, 255, 255), TintTowardWhite(UiRgb(10, 200, 30), 1.0));
  EXPECT_EQ(UiRgb(10, 200, 30), TintTowardWhite(UiRgb(10, 200, 30), 0.0));
  // A share outside 0 to 1 leaves the colour as it is; it is not clamped, or 1.5 would give white.
  EXPECT_EQ(UiRgb(10, 200, 30), TintTowardWhite(UiRgb(10, 200, 30), 1.5));
  EXPECT_EQ(UiRgb(10, 200, 30), TintTowardWhite(UiRgb(10, 200, 30), -0.5));
  // The system highlight (0, 84, 227) tinted for the selection: truncated.
  EXPECT_EQ(UiRgb(178, 203, 246), TintTowardWhite(UiRgb(0, 84, 227), 0.7));
}

TEST(MenuText, PartsAtTheTabs) {
  std::u16string left, right;
  SplitMenuText(u"Open\tCtrl+O", &left, &right);
  EXPECT_EQ(u"Open", left);
  EXPECT_EQ(u"Ctrl+O", right);
  // The left part ends at the first tab and the right part starts after the last, so the "B"
  // between them appears in neither.
  SplitMenuText(u"A\tB\tC", &left, &right);
  EXPECT_EQ(u"A", left);
  EXPECT_EQ(u"C", right) << "the part after the last tab";
  SplitMenuText(u"Plain", &left, &right);
  EXPECT_EQ(u"Plain", left);
  EXPECT_TRUE(right.empty());
  EXPECT_TRUE(MenuTextHasTab(u"a\t"));
  EXPECT_FALSE(MenuTextHasTab(u"a"));
  // One row number per column, counted downward: the mark starts at row 2, is lowest at row 4 and
  // ends at row 0 in column 6.
  EXPECT_EQ(2, kCheckGlyphRows[0]);
  EXPECT_EQ(4, kCheckGlyphRows[2]) << "the point at column x + 2";
  EXPECT_EQ(0, kCheckGlyphRows[6]);
}

TEST(MenuToolbar, ImageIndexSkipsSeparators) {
  // Version 1, 16 x 15, five entries: 100, separator, 101, 102, separator.
  std::vector<uint8_t> bar = nettest::Hex("0100 1000 0f00 0500 6400 0000 6500 6600 0000");
  // A value no lookup can give, so that the later check shows a failed search leaves the caller's
  // index alone.
  int index = -7;
  EXPECT_TRUE(FindToolbarButtonImage(bar.data(), bar.size(), 100, &index));
  EXPECT_EQ(0, index);
  EXPECT_TRUE(FindToolbarButtonImage(bar.data(), bar.size(), 102, &index));
  // 102 is the fourth entry, at position 3. The separator before it has no image, which leaves 2.
  EXPECT_EQ(2, index);
  index = -7;
  EXPECT_FALSE(FindToolbarButtonImage(bar.data(), bar.size(), 103, &index));
  EXPECT_FALSE(FindToolbarButtonImage(bar.data(), bar.size(), 0, &index)) << "a separator is no button";
  EXPECT_EQ(-7, index);
  // Five entries need 8 + 5 * 2 = 18 bytes and only 15 are left, so the count must be checked
  // against the size before the entries are read.
  std::vector<uint8_t> shortBar(bar.begin(), bar.end() - 3);
  EXPECT_FALSE(FindToolbarButtonImage(shortBar.data(), shortBar.size(), 102, &index)) << "count beyond the end";
  // Only version 1 is accepted: with 2 even the first button, found above, is refused.
  bar[0] = 2;
  EXPECT_FALSE(FindToolbarButtonImage(bar.data(), bar.size(), 100, &index));
  EXPECT_FALSE(FindToolbarButtonImage(nullptr, 0, 100, &index));
}

TEST(MenuToolbar, ColourTableSizes) {
  // A used count of 0 means the full table for the depth, 2 to the power of the bits, and none at
  // 24 bits. Any other count is taken as it is, so 12 wins over 256.
  EXPECT_EQ(16, DibColorTableSize(0, 4));
  EXPECT_EQ(2, DibColorTableSize(0, 1));
  EXPECT_EQ(256, DibColorTableSize(0, 8));
  EXPECT_EQ(0, DibColorTableSize(0, 24));
  EXPECT_EQ(12, DibColorTableSize(12, 8));
}

}  // namespace
