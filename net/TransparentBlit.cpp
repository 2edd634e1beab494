#include "net/TransparentBlit.h"

void DrawTransparentBitmap(HDC target, int x, int y, int width, int height, HDC source, int sx,
                           int sy, COLORREF transparent) {
  if (!target || !source || width <= 0 || height <= 0) return;
  HDC colourDc = CreateCompatibleDC(target);
  HDC maskDc = CreateCompatibleDC(target);
  HBITMAP colour = CreateCompatibleBitmap(target, width, height);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  if (colourDc && maskDc && colour && mask) {
    HGDIOBJ oldColour = SelectObject(colourDc, colour);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    BitBlt(colourDc, 0, 0, width, height, source, sx, sy, SRCCOPY);
    // Colour to monochrome: pixels of the background colour become 1.
    SetBkColor(colourDc, transparent);
    BitBlt(maskDc, 0, 0, width, height, colourDc, 0, 0, SRCCOPY);
    // The transparent pixels of the picture turn black.
    SetBkColor(colourDc, RGB(0, 0, 0));
    SetTextColor(colourDc, RGB(255, 255, 255));
    BitBlt(colourDc, 0, 0, width, height, maskDc, 0, 0, SRCAND);
    // The target turns black where the picture is opaque, then takes the picture.
    SetBkColor(target, RGB(255, 255, 255));
    SetTextColor(target, RGB(0, 0, 0));
    BitBlt(target, x, y, width, height, maskDc, 0, 0, SRCAND);
    BitBlt(target, x, y, width, height, colourDc, 0, 0, SRCPAINT);
    SelectObject(colourDc, oldColour);
    SelectObject(maskDc, oldMask);
  }
  if (mask) DeleteObject(mask);
  if (colour) DeleteObject(colour);
  if (maskDc) DeleteDC(maskDc);
  if (colourDc) DeleteDC(colourDc);
}
