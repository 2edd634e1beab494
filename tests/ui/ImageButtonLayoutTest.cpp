// The image button's arithmetic: styles, image choice, layout and colours.
#include <gtest/gtest.h>

#include "ui/ImageButtonLayout.h"

namespace {

// The type is one number in the low four bits, so it has to be compared as a whole and not tested
// bit by bit: 0xB holds the bits of 0x2 and 0x3 and is still owner-draw, while 0x50010003 counts
// because its low four bits are 3.
TEST(ImageButtonStyle, OnlyTheCheckBoxTypesAreCheckBoxes) {
  struct Case {
    DWORD style;
    BOOL checkBox;
  } cases[] = {
      {0x0, FALSE},            // push button
      {0x1, FALSE},            // default push button
      {0x2, TRUE},             // check box
      {0x3, TRUE},             // auto check box
      {0x4, FALSE},            // radio button
      {0x5, TRUE},             // 3-state
      {0x6, TRUE},             // auto 3-state
      {0x7, FALSE},            // group box
      {0x9, FALSE},            // auto radio button
      {0xA, FALSE},            // push box
      {0xB, FALSE},            // owner-draw: bit 1 set, still no check box
      {0x50010003, TRUE},      // window styles around an auto check box
      {0x50018000 | 0xB, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.checkBox, ImageButtonIsCheckBoxStyle(c.style)) << std::hex << c.style;
}

// Five low bits are replaced by 0xB and the rest is kept: 0x1F loses bit 4 as well and gives 0xB,
// while 0x23 keeps bit 5 and gives 0x2B.
TEST(ImageButtonStyle, TheTypeBecomesOwnerDraw) {
  EXPECT_EQ(0x5001800Bu, ImageButtonOwnerDrawStyle(0x50018001));
  EXPECT_EQ(0x0000000Bu, ImageButtonOwnerDrawStyle(0x1F));
  EXPECT_EQ(0x0000002Bu, ImageButtonOwnerDrawStyle(0x23)) << "BS_LEFTTEXT stays";
}

// Expected 0 is the active image and 1 the resting one. Without a resting image the answer falls
// back to 0. A check box ignores the hover, so the fifth row rests although hovered and the sixth
// is active because it is pressed.
TEST(ImageButtonImage, ActiveLookWhenPressedOrHoveredUnlessACheckBox) {
  struct Case {
    BOOL pressed, hovered, checkBox, hasResting;
    int expected;
  } cases[] = {
      {FALSE, FALSE, FALSE, TRUE, 1}, {FALSE, FALSE, FALSE, FALSE, 0}, {TRUE, FALSE, FALSE, TRUE, 0},
      {FALSE, TRUE, FALSE, TRUE, 0},  {FALSE, TRUE, TRUE, TRUE, 1},    {TRUE, FALSE, TRUE, TRUE, 0},
      {TRUE, TRUE, TRUE, FALSE, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ImageButtonChooseImage(c.pressed, c.hovered, c.checkBox, c.hasResting))
        << c.pressed << c.hovered << c.checkBox << c.hasResting;
}

// The slot is an even base, 0 for in, 2 for out and 4 for focus, plus one when the third argument
// is set. In wins over focus, as the first line shows.
TEST(ImageButtonColors, SlotsForInFocusAndOut) {
  EXPECT_EQ(0, ImageButtonColorSlot(TRUE, TRUE, FALSE));
  EXPECT_EQ(1, ImageButtonColorSlot(TRUE, FALSE, TRUE));
  EXPECT_EQ(4, ImageButtonColorSlot(FALSE, TRUE, FALSE));
  EXPECT_EQ(5, ImageButtonColorSlot(FALSE, TRUE, TRUE));
  EXPECT_EQ(2, ImageButtonColorSlot(FALSE, FALSE, FALSE));
  EXPECT_EQ(3, ImageButtonColorSlot(FALSE, FALSE, TRUE));
}

TEST(ImageButtonLayout, CentredWithoutCaptionMarginWithCaptionAndShiftedWhenPressed) {
  UiPoint offset = {1, 1};
  UiRect item = UiMakeRect(0, 0, 31, 20);
  UiRect caption = item;
  // (31 - 16) / 2 = 7 and (20 - 15) / 2 = 2, truncated.
  EXPECT_TRUE(UiRectEqual(UiMakeRect(7, 2, 23, 17), ImageButtonLayoutImage(FALSE, item, &caption, FALSE, offset, 16, 15)));
  EXPECT_TRUE(UiRectEqual(item, caption)) << "no caption: the caption rectangle stays";

  // With a caption the image starts at the margin of 3 instead of the centre, so the caption's
  // left edge is written back as 3 + 16 = 19. The vertical centring stays.
  EXPECT_TRUE(UiRectEqual(UiMakeRect(3, 2, 19, 17), ImageButtonLayoutImage(TRUE, item, &caption, FALSE, offset, 16, 15)));
  EXPECT_EQ(19, caption.left) << "the caption starts past the margin and the image";

  UiPoint down = {0, 2};
  // The caption pointer may be null when there is no caption. The offset (0, 2) is added after
  // centring, so the top goes from 2 to 4.
  UiRect shifted = ImageButtonLayoutImage(FALSE, item, nullptr, TRUE, down, 16, 15);
  EXPECT_TRUE(UiRectEqual(UiMakeRect(7, 4, 23, 19), shifted));

  // An image larger than the item: negative halves truncate toward zero.
  UiRect small = UiMakeRect(10, 10, 13, 13);
  // (3 - 4) / 2 gives 0 and keeps the corner at 10; (3 - 6) / 2 gives -1 and moves it to 9.
  // Rounding down instead would give 9 and 8.
  EXPECT_TRUE(UiRectEqual(UiMakeRect(10, 10, 14, 14), ImageButtonLayoutImage(FALSE, small, nullptr, FALSE, offset, 4, 4)));
  EXPECT_TRUE(UiRectEqual(UiMakeRect(9, 9, 15, 15), ImageButtonLayoutImage(FALSE, small, nullptr, FALSE, offset, 6, 6)));
}

// The second rectangle is the measured text, 21 by 12. It moves by half the spare room, (41 - 21)
// / 2 = 10 and (20 - 12) / 2 = 4, and keeps its size.
TEST(ImageButtonLayout, TextCentredInTheCaption) {
  UiRect caption = UiMakeRect(19, 0, 60, 20);
  EXPECT_TRUE(UiRectEqual(UiMakeRect(29, 4, 50, 16), ImageButtonCenterText(caption, UiMakeRect(19, 0, 40, 12))));
}

TEST(ImageButtonPressed, OffsetStyles) {
  // Starting from 9 makes an answer of OK without a written offset show up.
  UiPoint p = {9, 9};
  EXPECT_EQ(IMAGEBUTTON_OK, ImageButtonPressedOffset(0, &p));
  EXPECT_EQ(1, p.x);
  EXPECT_EQ(1, p.y);
  EXPECT_EQ(IMAGEBUTTON_OK, ImageButtonPressedOffset(1, &p));
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(2, p.y);
  EXPECT_EQ(IMAGEBUTTON_BAD_PRESS_STYLE, ImageButtonPressedOffset(2, &p));
  EXPECT_EQ(IMAGEBUTTON_BAD_PRESS_STYLE, ImageButtonPressedOffset(-1, &p));
  EXPECT_EQ(2, p.y) << "a refused style changes nothing";
}

// The offset is first cut to the room of the channel nearest its limit and then added to all
// three, which keeps the differences between channels. From (250, 100, 0) with 10, red has room
// for 5, so the result is (255, 105, 5).
TEST(ImageButtonAdjust, OneAmountForAllChannelsUpToTheNearestLimit) {
  struct Case {
    COLORREF in;
    int offset;
    COLORREF out;
  } cases[] = {
      {UiRgb(255, 255, 255), -255, UiRgb(0, 0, 0)},
      {UiRgb(255, 255, 255), 10, UiRgb(255, 255, 255)},
      {UiRgb(250, 100, 0), 10, UiRgb(255, 105, 5)},
      {UiRgb(10, 100, 200), -20, UiRgb(0, 90, 190)},
      {UiRgb(10, 100, 200), 0, UiRgb(10, 100, 200)},
      {UiRgb(0, 0, 0), 255, UiRgb(255, 255, 255)},
      {UiRgb(1, 2, 3), -255, UiRgb(0, 1, 2)},
  };
  for (const Case& c : cases) {
    COLORREF out = 0xDEAD;
    EXPECT_EQ(IMAGEBUTTON_OK, ImageButtonAdjustColor(c.in, c.offset, &out));
    EXPECT_EQ(c.out, out) << std::hex << c.in << " " << std::dec << c.offset;
  }
  // Offsets run from -255 to 255. One step past either end is refused before the output is
  // written.
  COLORREF untouched = 7;
  EXPECT_EQ(IMAGEBUTTON_BAD_OFFSET, ImageButtonAdjustColor(0, 256, &untouched));
  EXPECT_EQ(IMAGEBUTTON_BAD_OFFSET, ImageButtonAdjustColor(0, -256, &untouched));
  EXPECT_EQ(7u, untouched);
}

TEST(ImageButtonGrey, LuminanceTruncatedAndBlackKept) {
  EXPECT_EQ(UiRgb(0, 0, 0), ImageButtonGreyPixel(UiRgb(0, 0, 0)));
  // White needs one truncation after the sum: the three channel parts cut separately give 76 + 149
  // + 29 = 254.
  EXPECT_EQ(UiRgb(255, 255, 255), ImageButtonGreyPixel(UiRgb(255, 255, 255)));
  EXPECT_EQ(UiRgb(76, 76, 76), ImageButtonGreyPixel(UiRgb(255, 0, 0)));    // 76.245
  EXPECT_EQ(UiRgb(149, 149, 149), ImageButtonGreyPixel(UiRgb(0, 255, 0)));  // 149.685
  EXPECT_EQ(UiRgb(29, 29, 29), ImageButtonGreyPixel(UiRgb(0, 0, 255)));    // 29.07
  EXPECT_EQ(UiRgb(0, 0, 0), ImageButtonGreyPixel(UiRgb(1, 0, 0))) << "not black, but 0.299 truncates to 0";
  EXPECT_EQ(UiRgb(0, 0, 0), ImageButtonGreyPixel(0xFF000000)) << "only the colour bytes count";
}

// Seven characters and the terminator just fill the buffer. A longer text leaves it empty rather
// than cut short, and a null source counts as empty text and succeeds.
TEST(UiText, CopyRefusesWhatDoesNotFit) {
  char buffer[8];
  EXPECT_TRUE(UiCopyText(buffer, sizeof(buffer), "1234567"));
  EXPECT_STREQ("1234567", buffer);
  EXPECT_FALSE(UiCopyText(buffer, sizeof(buffer), "12345678"));
  EXPECT_STREQ("", buffer);
  EXPECT_TRUE(UiCopyText(buffer, sizeof(buffer), nullptr));
  EXPECT_STREQ("", buffer);
}

}  // namespace
