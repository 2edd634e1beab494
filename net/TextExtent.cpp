/*
 * Measures a text by lending the font to the DC; a null DC or text gives 0 by 0.
 */
#include "net/TextExtent.h"

#include <cstring>

SIZE GetTextSize(HDC dc, HFONT font, LPCTSTR text) {
  SIZE size = {0, 0};
  if (!dc) return size;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  if (text) GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
  if (old) SelectObject(dc, old);
  return size;
}
