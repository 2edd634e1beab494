// CTableArt: the pictures and fonts the card table owns for its life: the card
// library's bitmaps (the background tile, backs, masks and faces), the clock digits
// of the program, the tickets tip's frames and digits of the skin folder, and the
// four fonts. Windows only.
//
// The card library is read as a data file from the lobby's folder, never from a
// relative path or the current folder, and freed again at once (the bitmaps stay).
// Whatever is missing stays empty: the painter then leaves those cards blank and
// fills the background with a plain colour.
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
  // not absolute loads nothing. Card pictures get their masks' transparent pixels
  // blackened once here, so that a card is drawn with two copies. Returns how many
  // pictures were found.
  int LoadCardPictures(const CString& lobbyFolder);
  // Program bitmap 171.
  BOOL LoadClockDigits();
  // "<exeFolder>skins\skin1\GetTicketsTip\GetTicketsTip%d.png" and "Digit%d.png".
  void LoadTicketsPictures(const CString& exeFolder);
  void CreateFonts();
  // Everything above is released (also by the destructor).
  void Release();

  // A bitmap of the card library by its id; NULL when it is missing.
  HBITMAP Picture(int id) const;
  // The background tile, repeated into a bitmap of at least kMinTileSide pixels a
  // side (a whole number of tiles, so the tiles' grid stays), so that a small tile
  // costs no more copies than a large one. NULL and (0, 0) without a usable tile:
  // a missing one, or one whose picture has no pixels.
  HBITMAP Tile() const { return m_tile; }
  CSize TileSize() const { return m_tileSize; }
  static const int kMinTileSide = 128;
  HBITMAP ClockDigits() const { return (HBITMAP)m_clockDigits.GetSafeHandle(); }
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
  static const int kFirstId = kBmpMaskLarge;  // 28597
  static const int kLastId = kBmpBackPile;    // 28792
  HBITMAP m_pictures[kLastId - kFirstId + 1];
  HBITMAP m_tile;
  CSize m_tileSize;
  CBitmap m_clockDigits;
  CxImage m_tipFrames[kTipFrames];
  CxImage m_tipDigits[kTipDigits];
  CFont m_buttonFont;
  CFont m_uprightFont;
  CFont m_downFont;
  CFont m_upFont;

  void ReleasePictures();
  void PremaskPictures();
  void BuildTile(HBITMAP tile, CSize size);

  CTableArt(const CTableArt&) = delete;
  CTableArt& operator=(const CTableArt&) = delete;
};
