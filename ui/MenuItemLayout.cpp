/*
 * Works out how owner-drawn menu items are measured, divided and coloured, and reads a toolbar
 * resource to find a command's image. Texts are padded before they are measured; the item's size
 * then leaves room for the icon cell and the text that the geometry places later. No function
 * keeps state between calls, so results depend on the arguments alone.
 */
#include "ui/MenuItemLayout.h"

#include <algorithm>

// The rows go down for three columns and then climb to the right, which gives the short and the
// long arm of the mark.
const int kCheckGlyphRows[kCheckGlyphStrokes] = {2, 3, 4, 3, 2, 1, 0};

int MenuShellCodeFrom(DWORD getVersion, BOOL haveVersionEx, DWORD majorVersion) {
  // The top bit is set outside the NT family, and the low byte holds the major version: 3 on
  // Win32s, 4 on Windows 95.
  if (getVersion & 0x80000000u) return (getVersion & 0xFF) < 4 ? MENU_SHELL_WIN32S : MENU_SHELL_WIN95;
  if (!haveVersionEx) return MENU_SHELL_OLD_NT;
  return majorVersion < 4 ? MENU_SHELL_OLD_NT : MENU_SHELL_NT;
}

void AlignMenuTabs(std::vector<std::string>* texts, const MenuTextMeasure& measure) {
  int widest = -1;
  for (const std::string& text : *texts) {
    // With 8-pixel characters, "Save as" and its blank measure 64, so "Open" before a tab (32)
    // receives four blanks.
    std::string left = text.substr(0, text.find('\t')) + " ";
    widest = std::max(widest, measure(left));
  }
  for (std::string& text : *texts) {
    size_t tab = text.find('\t');
    if (tab == std::string::npos) continue;
    std::string left = text.substr(0, tab);
    int width = measure(left);
    for (int added = 0; width < widest && added < kMenuTabPadLimit; ++added) {
      left += ' ';
      int wider = measure(left);
      if (wider <= width) break;  // a font whose blank has no width
      width = wider;
    }
    text = left + text.substr(tab);
  }
}

MenuItemSize MeasureMenuItem(BOOL separator, int textWidth, int iconWidth, int iconHeight, int menuHeight) {
  MenuItemSize size;
  if (separator) {
    size.width = 0;
    size.height = menuHeight >> 1;
    return size;
  }
  size.width = textWidth + 2 * iconWidth + 1;
  size.height = std::max(menuHeight, iconHeight + 4);
  return size;
}

int MenuWin32sTextWidth(int calculatedWidth, int length) {
  int u = calculatedWidth + 3;
  // A calculated width of 37 for 4 characters gives u = 40 and 40 + 3 * 10 = 70; an empty text
  // must not reach the division.
  return length > 0 ? u + 3 * (u / length) : u;
}

MenuItemGeometry MenuItemLayoutFor(const UiRect& r, int w, int h, BOOL hasTab) {
  MenuItemGeometry g;
  int dy = (int)(r.bottom - r.top - h - 4) / 2;
  // An item 24 high with a 16-pixel icon gives 2; one too low for its icon gets 0, so the cell
  // never starts above the item.
  g.dy = dy < 0 ? 0 : dy;
  const int l = (int)r.left, t = (int)r.top;
  g.inner = UiMakeRect(l + 1, t + g.dy + 1, l + w + 3, t + g.dy + h + 3);
  g.cell = UiMakeRect(l, t + g.dy, l + w + 4, t + g.dy + h + 4);
  g.column = UiMakeRect(l, t, l + w + 5, (int)r.bottom);
  g.text = UiMakeRect(l + w + 9, t + 1, hasTab ? (int)r.right - w : (int)r.right, (int)r.bottom - 1);
  return g;
}

COLORREF TintTowardWhite(COLORREF colour, double f) {
  // Written as a negation so that a NaN is turned away too.
  if (!(f > 0.0 && f <= 1.0)) return colour;
  int c[3] = {UiRed(colour), UiGreen(colour), UiBlue(colour)};
  for (int& v : c) v = (int)((255 - v) * f + v);
  return UiRgb(c[0], c[1], c[2]);
}

// Text between the first and the last tab goes to neither part: "A\tB\tC" gives "A" and "C".
void SplitMenuText(const std::u16string& text, std::u16string* left, std::u16string* right) {
  size_t first = text.find(u'\t');
  if (first == std::u16string::npos) {
    *left = text;
    right->clear();
    return;
  }
  *left = text.substr(0, first);
  *right = text.substr(text.rfind(u'\t') + 1);
}

bool MenuTextHasTab(const std::u16string& text) { return text.find(u'\t') != std::u16string::npos; }

bool FindToolbarButtonImage(const uint8_t* bytes, size_t size, unsigned command, int* index) {
  auto word = [bytes](size_t at) { return (unsigned)(bytes[at] | (bytes[at + 1] << 8)); };
  if (bytes == nullptr || size < 8 || word(0) != 1) return false;
  const size_t count = word(6);
  // Subtracting cannot wrap, since size is at least 8 here; three ids need 14 bytes in all.
  if (size - 8 < count * 2) return false;
  int buttons = 0;
  for (size_t i = 0; i < count; ++i) {
    unsigned id = word(8 + 2 * i);
    // Separators have no image and are not counted: in 100, 0, 200 the command 200 has index 1.
    if (id == 0) continue;
    if (id == command) {
      *index = buttons;
      return true;
    }
    ++buttons;
  }
  return false;
}

int DibColorTableSize(DWORD colorsUsed, int bitsPerPixel) {
  if (colorsUsed != 0) return (int)colorsUsed;
  switch (bitsPerPixel) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}
