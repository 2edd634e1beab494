/*
 * Works out, in client coordinates, where the parts of the card table lie for one window size and
 * one set of metrics. MakeTableMetrics supplies the card steps and plate sizes, HandExtent and
 * PlayedExtent turn the steps into lengths, and the rectangle methods centre those lengths on the
 * window or set them against its edges. The hands and plates of the side seats sit 20 pixels above
 * the middle.
 */
#include "client/table/TableGeometry.h"

TableMetrics MakeTableMetrics(BOOL smallScreen) {
  TableMetrics m;
  // The small screen packs the cards one pixel closer and thins the plates, so
  // that a hand of 27 still fits a 600-pixel-wide table.
  int side = smallScreen ? 11 : 12;
  int across = smallScreen ? 14 : 15;
  m.HandStep[kSeatLeft] = side;
  m.HandStep[kSeatTop] = across;
  m.HandStep[kSeatRight] = side;
  m.HandStep[kSeatMine] = across;
  m.PlayedStep = across;
  m.PlateLength = 240;
  m.PlateThickness = smallScreen ? 24 : 28;
  return m;
}

// The last card shows in full and the 26 before it add one step apiece: with the larger metrics a
// side hand is 50 + 26 * 12 = 362 long and an upright one 71 + 26 * 15 = 461. The seat is tested
// first because it indexes HandStep.
int CTableGeometry::HandExtent(int seat) const {
  if (!IsValidSeat(seat)) return 0;
  int base = (seat == kSeatLeft || seat == kSeatRight) ? kSideCardHeight : kCardWidth;
  return base + (kHandSlots - 1) * m_metrics.HandStep[seat];
}

int CTableGeometry::PlayedExtent() const { return kCardWidth + (kHandSlots - 1) * m_metrics.PlayedStep; }

CRect CTableGeometry::GetHandRect(int seat) const {
  const int w = m_width, h = m_height, t = m_metrics.PlateThickness;
  const int e = HandExtent(seat);
  switch (seat) {
    case kSeatLeft:
      return CRect(t, h / 2 - e / 2 - 20, t + kSideCardWidth, h / 2 - e / 2 - 20 + e);
    case kSeatTop:
      // The depth of 110 is a card's 96 plus the 14 of kRaiseOffset, so a card moved out of the
      // row stays inside the rectangle. My hand has the same depth.
      return CRect(w / 2 - e / 2, t, w / 2 - e / 2 + e, t + 110);
    case kSeatRight:
      return CRect(w - t - kSideCardWidth, h / 2 - e / 2 - 20, w - t, h / 2 - e / 2 - 20 + e);
    case kSeatMine:
      return CRect(w / 2 - e / 2, h - t - 110, w / 2 - e / 2 + e, h - t);
    default:
      return CRect();
  }
}

CRect CTableGeometry::GetPlateRect(int seat) const {
  const int w = m_width, h = m_height, t = m_metrics.PlateThickness, l = m_metrics.PlateLength;
  switch (seat) {
    case kSeatLeft:
      return CRect(0, h / 2 - l / 2 - 20, t, h / 2 - l / 2 - 20 + l);
    case kSeatTop:
      return CRect(w / 2 - l / 2, 0, w / 2 - l / 2 + l, t);
    case kSeatRight:
      return CRect(w - t, h / 2 - l / 2 - 20, w, h / 2 - l / 2 - 20 + l);
    case kSeatMine:
      return CRect(w / 2 - l / 2, h - t, w / 2 - l / 2 + l, h);
    default:
      return CRect();
  }
}

CRect CTableGeometry::GetPlayedRect(int seat) const {
  const int w = m_width, h = m_height, t = m_metrics.PlateThickness;
  const int p = PlayedExtent();
  switch (seat) {
    case kSeatLeft:
      // The side hand is 68 deep, so 78 leaves a gap of 10 before the played cards; from -68 to
      // +28 is the 96 of one upright card.
      return CRect(t + 78, h / 2 - 68, t + 78 + p, h / 2 + 28);
    case kSeatTop:
      return CRect(w / 2 - p / 2, t + 110, w / 2 - p / 2 + p, t + 206);
    case kSeatRight:
      return CRect(w - t - 78 - p, h / 2 - 68, w - t - 78, h / 2 + 28);
    case kSeatMine:
      return CRect(w / 2 - p / 2, h - t - 218, w / 2 - p / 2 + p, h - t - 122);
    default:
      return CRect();
  }
}

CRect CTableGeometry::GetClockRect(int seat) const {
  const int w = m_width, h = m_height, t = m_metrics.PlateThickness;
  switch (seat) {
    case kSeatLeft:
      return CRect(108, h / 2 - 32, 138, h / 2 - 8);
    case kSeatTop:
      return CRect(w / 2 - 15, t + 114, w / 2 + 15, t + 138);
    case kSeatRight:
      return CRect(w - 138, h / 2 - 32, w - 108, h / 2 - 8);
    case kSeatMine:
      return CRect(w / 2 - 122, h - 180, w / 2 - 92, h - 156);
    default:
      return CRect();
  }
}

CRect CTableGeometry::GetPileRect() const {
  return CRect(m_width / 2 - 55, m_height / 2 - 90, m_width / 2 + 55, m_height / 2 + 50);
}

CSize CTableGeometry::HandCardSize(int seat) {
  if (seat == kSeatLeft || seat == kSeatRight) return CSize(kSideCardWidth, kSideCardHeight);
  return CSize(kCardWidth, kCardHeight);
}

// Slots 0 and 1 lie at (1, 18), slot 53 at (1, 70), and slot 54 opens the second column at (59,
// 18). The deepest card ends at 70 + 68 = 138, within the pile rectangle's height of 140.
CPoint CTableGeometry::PileSlotPosition(int slot) {
  if (slot < 0 || slot >= kPileSlots) return CPoint(0, 0);
  int column = slot / kPileColumnSlots;
  int k = slot % kPileColumnSlots;
  // Two cards share each step down a column, so a column of 54 is 26 steps deep.
  return CPoint(column == 0 ? 1 : 59, 18 + 2 * (k / 2));
}

CPoint CTableGeometry::PlateTextOrigin(int seat, CSize extent) const {
  const int w = m_width, h = m_height, t = m_metrics.PlateThickness, l = m_metrics.PlateLength;
  const CRect r = GetPlateRect(seat);
  switch (seat) {
    case kSeatLeft:
      // Text running down has its glyphs to the left of the origin: with t = 28 and a text height
      // of 12 the origin is x = 20, the text covers 8 to 20, and 8 pixels stay free on both sides.
      // The right plate mirrors this.
      return CPoint((t + extent.cy) / 2, r.bottom - l / 2 - extent.cx / 2);
    case kSeatTop:
      return CPoint((w - extent.cx) / 2, (t - extent.cy) / 2);
    case kSeatRight:
      return CPoint(w - (t + extent.cy) / 2, r.bottom - l / 2 + extent.cx / 2);
    case kSeatMine:
      return CPoint((w - extent.cx) / 2, h - (t + extent.cy) / 2);
    default:
      return CPoint(0, 0);
  }
}

CRect CTableGeometry::GetControlRect(unsigned id) const {
  const int cx = m_width, cy = m_height, t = m_metrics.PlateThickness;
  switch (id) {
    case kIdPass:
      return CRect(CPoint(cx / 2 - 90, cy - 184), CSize(80, 30));
    case kIdPlay:
      return CRect(CPoint(cx / 2 + 10, cy - 184), CSize(80, 30));
    case kIdStart:
      // Start overlaps both Pass and Play in the same row, so showing it together with them would
      // cover them.
      return CRect(CPoint(cx / 2 - 40, cy - 184), CSize(80, 30));
    case kIdAskToSee:
      return CRect(CPoint(0, cy - t), CSize(60, t));
    case kIdSortValueDown:
    case kIdSortValueUp:
      // The two value sorts share one place because the sort mode shows one of them at a time.
      return CRect(CPoint(cx - 6 * t, cy - t), CSize(t, t));
    case kIdSortByCount:
      return CRect(CPoint(cx - 5 * t, cy - t), CSize(t, t));
    case kIdSelectSingles:
      return CRect(CPoint(cx - 4 * t, cy - t), CSize(t, t));
    case kIdSelectPairs:
      return CRect(CPoint(cx - 3 * t, cy - t), CSize(t, t));
    case kIdSelectTriples:
      return CRect(CPoint(cx - 2 * t, cy - t), CSize(t, t));
    case kIdSelectBombs:
      return CRect(CPoint(cx - t, cy - t), CSize(t, t));
    case kIdExchange:
      return CRect(CPoint(cx - 80, 30), CSize(63, 52));
    default:
      return CRect();
  }
}

CRect CTableGeometry::GetTicketsTipRect(CSize tipSize) const {
  CRect button = GetControlRect(kIdExchange);
  return CRect(button.left - tipSize.cx, button.top + 5, button.left, button.top + 5 + tipSize.cy);
}
