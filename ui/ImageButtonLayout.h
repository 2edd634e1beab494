// The image button's arithmetic, apart from its window: which button styles are
// check boxes, which of the two images shows, where the image and the caption go,
// which colour slot paints, the colour adjustment and the grey of a greyed icon.
// Portable, so that it is tested natively.
#pragma once

#include "ui/UiTypes.h"

// Status codes of the image button's setters.
enum ImageButtonStatus {
  IMAGEBUTTON_OK = 0,
  IMAGEBUTTON_BAD_IMAGE = 1,     // an icon or bitmap handle is not valid
  IMAGEBUTTON_MASK_FAILED = 2,   // a bitmap's mask could not be made
  IMAGEBUTTON_BAD_INDEX = 3,     // a colour index outside 0..5
  IMAGEBUTTON_TOO_LONG = 4,      // a sound name or click target that does not fit
  IMAGEBUTTON_BAD_OFFSET = 5,    // a colour offset outside -255..255, or a capture refused
  IMAGEBUTTON_BAD_PRESS_STYLE = 6,
};

// The six colour slots: background and text, for "in" (hovered or pressed), "out"
// and focused.
enum ImageButtonColor {
  IMAGEBUTTON_BK_IN = 0,
  IMAGEBUTTON_FG_IN = 1,
  IMAGEBUTTON_BK_OUT = 2,
  IMAGEBUTTON_FG_OUT = 3,
  IMAGEBUTTON_BK_FOCUS = 4,
  IMAGEBUTTON_FG_FOCUS = 5,
  IMAGEBUTTON_COLORS = 6,
};

// Layout constants: the image's margin with a caption, the focus rectangle's inset.
const int kImageButtonMargin = 3;
const int kImageButtonFocusInset = 3;
// The button type: the low five bits of the style.
const unsigned kImageButtonTypeMask = 0x1F;

// Only the check-box types (BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE)
// act as check boxes; a push, radio, group or owner-draw button does not.
BOOL ImageButtonIsCheckBoxStyle(DWORD style);
// The style with its type replaced by BS_OWNERDRAW.
DWORD ImageButtonOwnerDrawStyle(DWORD style);

// Record 0 (the active look) when pressed, or hovered and no check box; otherwise
// record 1 when it exists, else record 0.
int ImageButtonChooseImage(BOOL pressed, BOOL hovered, BOOL checkBox, BOOL hasResting);

// The colour slot that paints the background (text FALSE) or the caption (TRUE):
// "in" when hovered or pressed, else focus when focused, else "out".
int ImageButtonColorSlot(BOOL in, BOOL focused, BOOL text);

// The image's rectangle in the item rectangle: with a caption 3 pixels from the
// left edge (and *caption's left edge moves past the image), else centred
// horizontally; always centred vertically (halves toward zero); moved by offset
// when shifted (pressed and no check box).
UiRect ImageButtonLayoutImage(BOOL hasCaption, const UiRect& item, UiRect* caption, BOOL shifted,
                              const UiPoint& offset, int width, int height);

// The measured text rectangle centred in the caption rectangle (halves toward zero).
UiRect ImageButtonCenterText(const UiRect& caption, const UiRect& measured);

// The pressed offset of a style: 0 gives (1, 1), 1 gives (0, 2); anything else
// is refused with IMAGEBUTTON_BAD_PRESS_STYLE and leaves *offset alone.
int ImageButtonPressedOffset(int style, UiPoint* offset);

// Adds one amount to all three channels, so that their differences stay and the
// channel nearest its limit reaches it: for a positive offset the smallest of the
// offset and each channel's room to 255, for a negative one the largest of the
// offset and each channel's negated value. An offset outside -255..255 is refused
// with IMAGEBUTTON_BAD_OFFSET and *out is left alone.
int ImageButtonAdjustColor(COLORREF colour, int offset, COLORREF* out);

// A greyed icon's pixel: pure black stays black, every other colour becomes grey of
// the level trunc(0.299 R + 0.587 G + 0.114 B).
COLORREF ImageButtonGreyPixel(COLORREF colour);
