/*
 * Paints a given rectangle of the card table from what the model reports. PaintArea composes the
 * rectangle in an off-screen bitmap and copies it to the target in one step; Compose walks the
 * model's element order, skips what misses the rectangle and hands the rest to the drawing
 * methods. These take rectangles, card lists and digits from the model, and bitmaps and fonts from
 * the art object. Client coordinates hold throughout, off screen too. m_area, set by Compose,
 * tells DrawCards which cards to leave out.
 */
#include "client/table/TablePainter.h"

#include <cstdio>
#include <cstring>

#include "net/TransparentBlit.h"
#include "ui/HandleTrace.h"

namespace {

// The first grid line at or before v, for a grid of the given step from 0.
int GridStart(int v, int step) {
  // The remainder takes the sign of v, so a negative v needs one step added: with step 64, v = -10
  // gives r = -10, then 54, and the result is -64.
  int r = v % step;
  if (r < 0) r += step;
  return v - r;
}

// Rectangles that only share an edge do not meet, and an empty one meets nothing, which is how
// Compose passes over elements that draw nothing.
bool Meets(const CRect& a, const CRect& b) { return !(a & b).IsRectEmpty(); }

}  // namespace

CTablePainter::CTablePainter(CTableModel& model, const CTableArt& art) : m_model(model), m_art(art) {}

void CTablePainter::Compose(CDC* pDC, const CRect& area) {
  HDC hdc = pDC->GetSafeHdc();
  if (!hdc || area.IsRectEmpty()) return;
  const CRect saved = m_area;
  m_area = area;
  // The saved state brings back the caller's clip region at the end. Until then the clip trims
  // tiles and cards that reach beyond the area.
  int state = ::SaveDC(hdc);
  ::IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  for (const TableElement& element : kTableElementOrder) {
    // The background is exempt from the test: it must cover the whole area before anything is laid
    // over it.
    if (element.Kind != kElementBackground && !Meets(m_model.GetElementBounds(element), area)) continue;
    switch (element.Kind) {
      case kElementBackground:
        DrawBackgroundRect(pDC, area);
        break;
      case kElementPile:
        DrawPile(pDC);
        break;
      case kElementPlate:
        DrawPlate(pDC, element.Seat);
        break;
      case kElementHand:
        DrawHand(pDC, element.Seat);
        break;
      case kElementPlayed:
        DrawPlayed(pDC, element.Seat);
        break;
      case kElementClock:
        DrawClock(pDC);
        break;
      case kElementTicketsTip:
        DrawTicketsTip(pDC);
        break;
    }
  }
  ::RestoreDC(hdc, state);
  m_area = saved;
}

// Returns FALSE when there is nothing to paint or the off-screen DC or bitmap cannot be made, else
// the result of the final copy.
BOOL CTablePainter::PaintArea(CDC* pTarget, const CRect& area) {
  HDC target = pTarget->GetSafeHdc();
  if (!target || area.IsRectEmpty()) return FALSE;
  HDC mem = ::CreateCompatibleDC(target);
  HBITMAP bitmap = mem ? ::CreateCompatibleBitmap(target, area.Width(), area.Height()) : NULL;
  CUiHandleTrace::NoteGdi((HGDIOBJ)mem);
  CUiHandleTrace::NoteGdi(bitmap);
  BOOL done = FALSE;
  if (mem && bitmap) {
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    // The bitmap's first pixel is the area's top-left corner.
    ::SetViewportOrgEx(mem, -area.left, -area.top, NULL);
    // The wrapper only lends the DC to Compose. Without the Detach its destructor would delete
    // mem, which the copy below still reads.
    CDC memDC;
    memDC.Attach(mem);
    Compose(&memDC, area);
    memDC.Detach();
    // The source corner is also given in client coordinates; the shifted origin maps it to the
    // bitmap's pixel (0, 0).
    done = ::BitBlt(target, area.left, area.top, area.Width(), area.Height(), mem, area.left, area.top, SRCCOPY);
    ::SelectObject(mem, old);
  }
  if (bitmap) ::DeleteObject(bitmap);
  if (mem) ::DeleteDC(mem);
  return done;
}

void CTablePainter::DrawBackgroundRect(CDC* pDC, const CRect& rect) {
  HDC hdc = pDC->GetSafeHdc();
  const CSize tile = m_art.TileSize();
  HDC source = m_art.TileDc();
  if (!source) {
    // No tile (no library, no bitmap, or one of no size): a plain felt.
    pDC->FillSolidRect(&rect, kTableFeltColour);
  } else {
    // The tiles lie on one grid from (0, 0), whatever part is drawn, so that a
    // repaint of a part matches the whole.
    for (int y = GridStart(rect.top, tile.cy); y < rect.bottom; y += tile.cy)
      for (int x = GridStart(rect.left, tile.cx); x < rect.right; x += tile.cx)
        ::BitBlt(hdc, x, y, tile.cx, tile.cy, source, 0, 0, SRCCOPY);
  }
  // The label belongs to the background element, so it is redrawn over fresh tiles and lies under
  // the cards.
  DrawBaseLabel(pDC);
}

void CTablePainter::DrawBaseLabel(CDC* pDC) {
  if (!m_model.Game.BaseLabelShown) return;
  HDC hdc = pDC->GetSafeHdc();
  char text[64];
  snprintf(text, sizeof text, "基:%d分", (int)m_model.Game.BaseScore);
  HGDIOBJ oldFont = ::SelectObject(hdc, m_art.UprightFont()->GetSafeHandle());
  int oldMode = ::SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColour = ::SetTextColor(hdc, kReadyTextColour);
  ::TextOutA(hdc, 2, 6, text, (int)strlen(text));
  ::SetTextColor(hdc, oldColour);
  ::SetBkMode(hdc, oldMode);
  if (oldFont) ::SelectObject(hdc, oldFont);
}

void CTablePainter::DrawMaskedCard(CDC* pDC, const CRect& rect, int pictureId) {
  HDC hdc = pDC->GetSafeHdc();
  HDC strip = NULL;
  int x = 0;
  // The strip holds several pictures side by side; x is where this one starts. An id without a
  // picture draws nothing.
  if (!hdc || !m_art.FindPicture(pictureId, &strip, &x)) return;
  HDC mask = m_art.MaskDc(CardSizeOfPicture(pictureId));
  if (mask) {
    // The mask is white where it is transparent and keeps the target there, black
    // elsewhere and clears it. The picture's own transparent pixels were blackened
    // when it was loaded, so the second copy leaves the target there as it is.
    ::BitBlt(hdc, rect.left, rect.top, rect.Width(), rect.Height(), mask, 0, 0, SRCAND);
    ::BitBlt(hdc, rect.left, rect.top, rect.Width(), rect.Height(), strip, x, 0, SRCPAINT);
  } else {
    ::BitBlt(hdc, rect.left, rect.top, rect.Width(), rect.Height(), strip, x, 0, SRCCOPY);
  }
}

void CTablePainter::DrawCards(CDC* pDC, const CardDraw* cards, int count) {
  for (int i = 0; i < count; ++i) {
    // Only saves work, since the clip would cut such a card anyway. The array order is kept, so
    // later cards cover earlier ones.
    if (!Meets(cards[i].Rect, m_area)) continue;
    DrawMaskedCard(pDC, cards[i].Rect, cards[i].Picture);
  }
}

void CTablePainter::DrawPile(CDC* pDC) {
  CardDraw cards[kPileSlots];
  DrawCards(pDC, cards, m_model.ListPileDraws(cards));
}

void CTablePainter::DrawHand(CDC* pDC, int seat) {
  CardDraw cards[kHandSlots];
  DrawCards(pDC, cards, m_model.ListHandDraws(seat, cards));
}

void CTablePainter::DrawPlayed(CDC* pDC, int seat) {
  CardDraw cards[kHandSlots];
  DrawCards(pDC, cards, m_model.ListPlayedDraws(seat, cards));
}

void CTablePainter::DrawPlate(CDC* pDC, int seat) {
  const SeatPlate* plate = m_model.GetPlate(seat);
  if (!plate) return;
  HDC hdc = pDC->GetSafeHdc();
  const CRect r = m_model.Geometry().GetPlateRect(seat);
  pDC->FillSolidRect(&r, kPlateColour);
  ::FrameRect(hdc, &r, (HBRUSH)::GetStockObject(BLACK_BRUSH));

  const char* text = m_model.BuildPlateText(seat);
  const int length = (int)strlen(text);
  // The plate's font must be selected before the text is measured, because the text's origin is
  // worked out from that extent.
  HGDIOBJ oldFont = ::SelectObject(hdc, m_art.PlateFont(seat)->GetSafeHandle());
  SIZE extent = {0, 0};
  ::GetTextExtentPoint32A(hdc, text, length, &extent);
  const CPoint at = m_model.Geometry().PlateTextOrigin(seat, CSize(extent.cx, extent.cy));
  m_model.SetPlateTextOrigin(seat, at);
  int oldMode = ::SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColour = ::SetTextColor(hdc, plate->Ready ? kReadyTextColour : kPlateTextColour);
  // A name too long for its plate is cut at the plate's edge, so that the plate
  // alone is all a repaint of it has to cover.
  ::ExtTextOutA(hdc, at.x, at.y, ETO_CLIPPED, &r, text, (UINT)length, NULL);
  ::SetTextColor(hdc, oldColour);
  ::SetBkMode(hdc, oldMode);
  if (oldFont) ::SelectObject(hdc, oldFont);
}

void CTablePainter::DrawClock(CDC* pDC) {
  CRect r;
  int digits[2];
  HDC source = m_art.DigitsDc();
  if (!source || !m_model.GetClockDigits(&r, digits)) return;
  HDC hdc = pDC->GetSafeHdc();
  // The digits stand 14 pixels apart, and digit d is cut from the source at d times the digit
  // width, so 0 and 7 come from offsets 0 and 7 widths.
  for (int k = 0; k < 2; ++k)
    DrawTransparentBitmap(hdc, r.left + 14 * k, r.top, kClockDigitWidth, kClockDigitHeight, source,
                          kClockDigitWidth * digits[k], 0, kClockKeyColour);
}

void CTablePainter::DrawTicketsTip(CDC* pDC) {
  // This test also bounds TicketsFrame to 0..8 before it picks a frame below.
  if (!m_model.IsTicketsTipShown()) return;
  HDC hdc = pDC->GetSafeHdc();
  const CRect tip = m_model.GetTicketsTipRect();
  if (tip.IsRectEmpty()) return;
  m_art.TipFrame(m_model.Game.TicketsFrame).Draw(hdc, tip);
  // The size of digit 0 is used to lay out every digit.
  const CxImage& zero = m_art.TipDigit(0);
  int values[10];
  CRect rects[10];
  int n = m_model.ListTicketsDigits(tip, CSize((int)zero.GetWidth(), (int)zero.GetHeight()), values, rects);
  for (int k = 0; k < n; ++k) m_art.TipDigit(values[k]).Draw(hdc, rects[k]);
}
