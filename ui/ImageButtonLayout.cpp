/*
 * Holds the button's rules as plain functions over numbers and rectangles: style bits, image
 * choice, colour slots, placement and colour arithmetic. They keep no state and touch no window;
 * CImageButton passes in its own state while it is set up and painted.
 */
#include "ui/ImageButtonLayout.h"

namespace {

// The button types by value (the system's BS_ constants).
const DWORD kCheckBox = 0x2;
const DWORD kAutoCheckBox = 0x3;
const DWORD k3State = 0x5;
const DWORD kAuto3State = 0x6;
const DWORD kOwnerDraw = 0xB;

int Width(const UiRect& r) { return (int)(r.right - r.left); }
int Height(const UiRect& r) { return (int)(r.bottom - r.top); }

}  // namespace

BOOL ImageButtonIsCheckBoxStyle(DWORD style) {
  DWORD type = style & kImageButtonTypeMask;
  return type == kCheckBox || type == kAutoCheckBox || type == k3State || type == kAuto3State;
}

DWORD ImageButtonOwnerDrawStyle(DWORD style) { return (style & ~(DWORD)kImageButtonTypeMask) | kOwnerDraw; }

int ImageButtonChooseImage(BOOL pressed, BOOL hovered, BOOL checkBox, BOOL hasResting) {
  // Hover does not count for a check box, so with a resting image its active one shows only when
  // pressed.
  if (pressed || (hovered && !checkBox)) return 0;
  return hasResting ? 1 : 0;
}

int ImageButtonColorSlot(BOOL in, BOOL focused, BOOL text) {
  int slot = in ? IMAGEBUTTON_BK_IN : focused ? IMAGEBUTTON_BK_FOCUS : IMAGEBUTTON_BK_OUT;
  return text ? slot + 1 : slot;
}

UiRect ImageButtonLayoutImage(BOOL hasCaption, const UiRect& item, UiRect* caption, BOOL shifted,
                              const UiPoint& offset, int width, int height) {
  UiRect image = item;
  if (hasCaption) {
    image.left = item.left + kImageButtonMargin;
    if (caption != nullptr) caption->left += kImageButtonMargin + width;
  } else {
    // A 32 wide image in a 100 wide item starts at 34.
    image.left = item.left + (Width(item) - width) / 2;
  }
  image.top = item.top + (Height(item) - height) / 2;
  image.right = image.left + width;
  image.bottom = image.top + height;
  if (shifted) {
    image.left += offset.x;
    image.right += offset.x;
    image.top += offset.y;
    image.bottom += offset.y;
  }
  return image;
}

UiRect ImageButtonCenterText(const UiRect& caption, const UiRect& measured) {
  int w = Width(measured);
  int h = Height(measured);
  // Text larger than the area overhangs both sides equally: 80 in 60 starts 10 to the left.
  int left = (int)caption.left + (Width(caption) - w) / 2;
  int top = (int)caption.top + (Height(caption) - h) / 2;
  return UiMakeRect(left, top, left + w, top + h);
}

int ImageButtonPressedOffset(int style, UiPoint* offset) {
  if (style == 0) {
    offset->x = 1;
    offset->y = 1;
  } else if (style == 1) {
    offset->x = 0;
    offset->y = 2;
  } else {
    return IMAGEBUTTON_BAD_PRESS_STYLE;
  }
  return IMAGEBUTTON_OK;
}

int ImageButtonAdjustColor(COLORREF colour, int offset, COLORREF* out) {
  if (offset < -255 || offset > 255) return IMAGEBUTTON_BAD_OFFSET;
  int channels[3] = {UiRed(colour), UiGreen(colour), UiBlue(colour)};
  // One shift serves all three channels, cut so that none leaves 0 to 255, which keeps their
  // differences. (200, 100, 50) with offset 100 is limited to 55 and gives (255, 155, 105).
  int amount = offset;
  for (int i = 0; i < 3; ++i) {
    if (offset > 0 && 255 - channels[i] < amount) amount = 255 - channels[i];
    if (offset < 0 && -channels[i] > amount) amount = -channels[i];
  }
  *out = UiRgb(channels[0] + amount, channels[1] + amount, channels[2] + amount);
  return IMAGEBUTTON_OK;
}

COLORREF ImageButtonGreyPixel(COLORREF colour) {
  // Drops the top byte, so a failed GetPixel (0xFFFFFFFF) counts as white. Pure red gives 76245 /
  // 1000 = 76.
  colour &= 0xFFFFFF;
  if (colour == 0) return 0;
  // In thousandths, so that the truncation is that of the exact sum.
  int level = (299 * UiRed(colour) + 587 * UiGreen(colour) + 114 * UiBlue(colour)) / 1000;
  return UiRgb(level, level, level);
}
