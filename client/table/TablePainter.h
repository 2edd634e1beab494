// CTablePainter: draws the card table that a CTableModel describes with the pictures
// and fonts of a CTableArt. Windows only.
//
// There is one way to draw: Compose draws every element of the full paint that meets
// an area, in the full paint's order (background and base label, pile, plates, hands,
// played cards, clock, tickets tip), clipped to that area. The full paint composes the
// whole client area; a partial repaint composes only the changed element's rectangle.
// Since both run the same steps over the same pixels, a partial repaint equals the
// full paint pixel for pixel, also where elements overlap (the played areas over the
// side seats, the tickets tip over the top hand on a small screen).
#pragma once

#include <afxwin.h>

#include "client/table/TableArt.h"
#include "client/table/TableModel.h"

// The table's colour where there is no tile to draw.
const COLORREF kTableFeltColour = RGB(18, 98, 44);
const COLORREF kPlateColour = RGB(0, 0x40, 0);
const COLORREF kReadyTextColour = RGB(255, 255, 0);
const COLORREF kPlateTextColour = RGB(255, 255, 255);
const COLORREF kClockKeyColour = RGB(0, 255, 0);
const int kClockDigitWidth = 13;
const int kClockDigitHeight = 23;

class CTablePainter {
public:
  // Plates' texts and their places are written back into the model as they are drawn.
  CTablePainter(CTableModel& model, const CTableArt& art);

  // pDC's logical coordinates are the table's client coordinates.
  void Compose(CDC* pDC, const CRect& area);
  // Composes the area in an off-screen bitmap of its size and copies it to pTarget
  // once. FALSE (nothing drawn) when the system refuses the bitmap.
  BOOL PaintArea(CDC* pTarget, const CRect& area);

  // The element painters, each into pDC within the area being composed.
  void DrawBackgroundRect(CDC* pDC, const CRect& rect);
  void DrawBaseLabel(CDC* pDC);
  void DrawPile(CDC* pDC);
  void DrawPlate(CDC* pDC, int seat);
  void DrawHand(CDC* pDC, int seat);
  void DrawPlayed(CDC* pDC, int seat);
  void DrawClock(CDC* pDC);
  void DrawTicketsTip(CDC* pDC);
  // A card picture where its mask's bits are 0; where they are 1 what lies beneath
  // stays (the rounded corners show the table). No mask: the whole picture; a
  // picture the library did not have: nothing.
  void DrawMaskedCard(CDC* pDC, const CRect& rect, int pictureId);

private:
  void DrawCards(CDC* pDC, const CardDraw* cards, int count);

  CTableModel& m_model;
  const CTableArt& m_art;
  CRect m_area;  // what the running composition covers
};
