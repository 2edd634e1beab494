// Loading bitmaps with the standard button colours mapped to the system's.
#include "SysColorBitmap.h"

#include <cstring>
#include <vector>

namespace {

struct ColorMap {
  COLORREF from;
  int sysColor;
};

// Only exact matches are mapped; a near grey such as (191, 191, 191) keeps its colour.
const ColorMap kButtonColors[] = {
    {RGB(0, 0, 0), COLOR_BTNTEXT},
    {RGB(128, 128, 128), COLOR_BTNSHADOW},
    {RGB(192, 192, 192), COLOR_BTNFACE},
    {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT},
};

}  // namespace

HBITMAP AFXAPI AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc) {
  if (hRsrc == NULL) return NULL;
  HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
  DWORD cbResource = ::SizeofResource(hInst, hRsrc);
  const BYTE* pResource = hGlobal == NULL ? nullptr : static_cast<const BYTE*>(::LockResource(hGlobal));
  if (pResource == nullptr || cbResource < sizeof(BITMAPINFOHEADER)) return NULL;
  BITMAPINFOHEADER header;
  std::memcpy(&header, pResource, sizeof(header));
  // A header size larger than the resource is refused here, which keeps the subtraction in the
  // colour table check from wrapping below zero.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > cbResource || header.biWidth <= 0 ||
      header.biHeight == 0)
    return NULL;

  DWORD nColors = header.biClrUsed;
  // A count of 0 means a full table: 4 bits per pixel give 1 << 4 = 16 entries.
  if (nColors == 0 && header.biBitCount <= 8) nColors = 1u << header.biBitCount;
  DWORD cbTable = nColors * sizeof(RGBQUAD);
  // Bit-field bitmaps carry three masks before the bits.
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) cbTable += 3 * sizeof(DWORD);
  if (cbTable > cbResource - header.biSize) return NULL;

  // A copy of the header and the colour table that can be changed.
  std::vector<BYTE> info(header.biSize + cbTable + sizeof(RGBQUAD));
  // Resource memory is read-only, so the colours are changed in this copy while the bits are still
  // read from the resource.
  std::memcpy(info.data(), pResource, header.biSize + cbTable);
  if (header.biBitCount <= 8) {
    RGBQUAD* pTable = reinterpret_cast<RGBQUAD*>(info.data() + header.biSize);
    for (DWORD i = 0; i < nColors; ++i) {
      COLORREF cr = RGB(pTable[i].rgbRed, pTable[i].rgbGreen, pTable[i].rgbBlue);
      for (const ColorMap& map : kButtonColors) {
        if (cr != map.from) continue;
        COLORREF sys = ::GetSysColor(map.sysColor);
        pTable[i].rgbRed = GetRValue(sys);
        pTable[i].rgbGreen = GetGValue(sys);
        pTable[i].rgbBlue = GetBValue(sys);
        // Each entry is mapped once, from its original colour, so a system colour that equals
        // another table entry is not mapped again.
        break;
      }
    }
  }

  // The bits must lie wholly inside the resource.
  LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // Rows are padded to 4 bytes: 17 pixels at 4 bits are 68 bits, (68 + 31) / 32 = 3 words, so 12
  // bytes.
  DWORD stride = ((DWORD)header.biWidth * header.biBitCount + 31) / 32 * 4;
  const BYTE* pBits = pResource + header.biSize + cbTable;
  if (header.biCompression == BI_RGB && (DWORD)(pBits - pResource) + stride * (DWORD)height > cbResource) return NULL;

  HDC hdcScreen = ::GetDC(NULL);
  // The screen DC sets the bitmap's colour format. The pixel indexes are translated through the
  // changed table, so no pixel has to be rewritten.
  HBITMAP hBitmap = ::CreateDIBitmap(hdcScreen, &header, CBM_INIT, pBits,
                                     reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  ::ReleaseDC(NULL, hdcScreen);
  // The caller owns the bitmap and frees it with DeleteObject; NULL if creation failed. The system
  // colours are fixed at load time, so a scheme change needs a reload.
  return hBitmap;
}
