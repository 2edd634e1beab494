// CTableArt: the pictures and fonts the card table owns for its life: the card
// library's bitmaps (the background tile, backs, masks and faces), the clock digits
// of the program, the tickets tip's frames and digits of the skin folder, and the
// four fonts. Windows only.
//
// The card library is read as a data file from the lobby's folder, never from a
// relative path or the current folder, and freed again at once. Its pictures are
// copied into one strip per card size, each kept selected in a memory DC of its own
// with its mask beside it, so that drawing a card is two copies and no selection
// (selecting a bitmap into a DC costs more than copying a card). Whatever is missing
// stays empty: the painter then leaves those cards blank and fills the background
// with a plain colour.
#pragma once

#include <afxwin.h>

#include "client/table/CardPictures.h"
#include "platform/imagekit/CxImage.h"

const int kTipFrames = 9;
const int kTipDigits = 10;

class CTableArt {
public:
  CTableArt();
  ~CTableArt();

  // "<lobbyFolder>qdcardres.dll", loaded as a data file. A folder that is empty or
  // not absolute loads nothing. Each card picture's transparent pixels (its mask's
  // set bits) are blackened once here, so that a card is drawn with two copies and
  // no conversion.
  // Returns how many pictures were found.
  int LoadCardPictures(const CString& lobbyFolder);
  // Program bitmap 171.
  BOOL LoadClockDigits();
  // "<exeFolder>skins\skin1\GetTicketsTip\GetTicketsTip%d.png" and "Digit%d.png".
  void LoadTicketsPictures(const CString& exeFolder);
  void CreateFonts();
  // Everything above is released (also by the destructor).
  void Release();

  // Where a card picture lies: the DC of its size's strip and its left edge there.
  // FALSE for a picture the library did not have.
  BOOL FindPicture(int id, HDC* strip, int* x) const;
  BOOL HasPicture(int id) const { return FindPicture(id, nullptr, nullptr); }
  // The DC that holds the mask of a card size, in colour: white where the card is
  // transparent (the library's bit 1), black where it is opaque; NULL without one.
  HDC MaskDc(int cardSize) const;
  // The background tile, repeated into a bitmap of at least kMinTileSide pixels a
  // side (a whole number of tiles, so the tiles' grid stays), so that a small tile
  // costs no more copies than a large one; held in TileDc. NULL and (0, 0) without
  // a usable tile: a missing one, or one whose picture has no pixels.
  HDC TileDc() const { return m_tileSize.cx > 0 ? m_tile.dc : NULL; }
  CSize TileSize() const { return m_tileSize; }
  static const int kMinTileSide = 128;
  // The clock digits, NULL when the program has none.
  HDC DigitsDc() const { return m_digits.dc; }
  const CxImage& TipFrame(int frame) const { return m_tipFrames[frame]; }
  const CxImage& TipDigit(int digit) const { return m_tipDigits[digit]; }
  // The first frame's size, which every frame is drawn at.
  CSize TipSize() const;

  CFont* ButtonFont() { return &m_buttonFont; }
  // The plates' fonts: upright (the top and bottom plates and the base label),
  // running down (the left plate) and up (the right plate).
  CFont* PlateFont(int seat) const;
  CFont* UprightFont() const { return const_cast<CFont*>(&m_uprightFont); }

private:
  // A bitmap kept selected in a memory DC for the art's life.
  struct HeldBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
  };
  static const int kFirstId = kBmpMaskLarge;  // 28597
  static const int kLastId = kBmpBackPile;    // 28792

  BOOL Hold(HeldBitmap* held, HBITMAP bitmap);
  void Drop(HeldBitmap* held);
  void ReleasePictures();
  void BuildStrips(HMODULE library, int* found);
  HBITMAP BuildTile(HBITMAP tile, CSize size);

  // Per picture id: its left edge in its size's strip, -1 when missing.
  int m_pictureX[kLastId - kFirstId + 1];
  HeldBitmap m_strips[kCardSizes];
  HeldBitmap m_masks[kCardSizes];
  HeldBitmap m_tile;
  HeldBitmap m_digits;
  CSize m_tileSize;
  CxImage m_tipFrames[kTipFrames];
  CxImage m_tipDigits[kTipDigits];
  CFont m_buttonFont;
  CFont m_uprightFont;
  CFont m_downFont;
  CFont m_upFont;

  CTableArt(const CTableArt&) = delete;
  CTableArt& operator=(const CTableArt&) = delete;
};
