// The owner-drawn menu's arithmetic, apart from any menu or device context: the
// platform's shell code, the alignment of accelerator texts with an injected text
// measure, item sizes, the parts of an item's rectangle, the tints of the flat look,
// the check glyph, the split of a text at its tabs and the image index of a command
// in a toolbar resource. Portable, so that it is tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/UiTypes.h"

// The platform a process runs on, as the menu's measuring and drawing see it.
enum MenuShellCode {
  MENU_SHELL_WIN32S = 0,  // 16-bit Windows with the 32-bit subset
  MENU_SHELL_WIN95 = 1,   // the Windows 95 family
  MENU_SHELL_OLD_NT = 2,  // Windows NT before 4.0
  MENU_SHELL_NT = 3,      // Windows NT 4.0 or later
};
// From GetVersion's answer and, on the NT family, GetVersionEx's major version
// (haveVersionEx FALSE when that could not be read: code 2).
int MenuShellCodeFrom(DWORD getVersion, BOOL haveVersionEx, DWORD majorVersion);
// Codes 1 and 3: a system with the newer shell.
inline BOOL MenuUsesNewShellLook(int code) { return code == MENU_SHELL_WIN95 || code == MENU_SHELL_NT; }

// The width of an ANSI text in the font that menus are measured in.
typedef std::function<int(const std::string&)> MenuTextMeasure;
// Pads the part before the first tab of every text that holds a tab with blanks
// until it is at least as wide as the widest left part of all texts (the whole text
// where there is no tab) with one blank appended. At most kMenuTabPadLimit blanks
// are added to one text, and none once a blank no longer widens it.
void AlignMenuTabs(std::vector<std::string>* texts, const MenuTextMeasure& measure);
const int kMenuTabPadLimit = 256;

struct MenuItemSize {
  int width;
  int height;
};
// A separator: no width and half the menu height (rounded down); an item: its text
// width plus two icon cells and one pixel, at least the menu height and the icon
// cell's height plus 4.
MenuItemSize MeasureMenuItem(BOOL separator, int textWidth, int iconWidth, int iconHeight, int menuHeight);
// The text width on 16-bit Windows: the drawn width u (calculated width + 3) plus
// 3 pixels for every character's share of it, u + 3 * (u / length).
int MenuWin32sTextWidth(int calculatedWidth, int length);

// The parts of an item rectangle R = (L, T, Rt, B) for an icon cell W x H.
struct MenuItemGeometry {
  int dy;          // (B - T - H - 4) / 2, at least 0
  UiRect inner;    // (L + 1, T + dy + 1, L + W + 3, T + dy + H + 3)
  UiRect cell;     // (L, T + dy, L + W + 4, T + dy + H + 4)
  UiRect column;   // (L, T, L + W + 5, B)
  UiRect text;     // (L + W + 9, T + 1, Rt, B - 1), right edge Rt - W with a tab
};
MenuItemGeometry MenuItemLayoutFor(const UiRect& item, int iconWidth, int iconHeight, BOOL hasTab);

// For 0 < f <= 1 each channel v becomes (255 - v) * f + v, truncated; any other f
// leaves the colour as it is.
COLORREF TintTowardWhite(COLORREF colour, double f);

// The check mark: stroke k (column x + k) runs three pixels down from row y + a[k].
const int kCheckGlyphStrokes = 7;
extern const int kCheckGlyphRows[kCheckGlyphStrokes];

// The left part of a text (before its first tab, or all of it) and the right part
// (after its last tab, empty without a tab).
void SplitMenuText(const std::u16string& text, std::u16string* left, std::u16string* right);
bool MenuTextHasTab(const std::u16string& text);

// The image index of command in a toolbar resource (RT_TOOLBAR: version 1, image
// width and height, the count and the command ids, 0 for separators): the number
// of buttons before it. False when the resource is malformed or lacks the command.
bool FindToolbarButtonImage(const uint8_t* bytes, size_t size, unsigned command, int* index);

// The colours of a DIB's colour table: the header's count when it is not 0, else 2,
// 16 or 256 for 1, 4 and 8 bits per pixel and 0 for more.
int DibColorTableSize(DWORD colorsUsed, int bitsPerPixel);
