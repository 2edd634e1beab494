// Where everything lies on the card table: the four seats, the layout metrics of the
// two screen sizes, the rectangles of the hands, plates, played areas, clocks and the
// deal pile, the card sizes, the pile's slot places and the places of the table's
// buttons. Portable: the view, the painter and the model's tests share it.
#pragma once

#include <cstdint>

#include "client/GameRecords.h"
#include "client/table/TableResources.h"
#include "platform/afx/Geometry.h"

// Seats as the table draws them. Seat 3 is my chair (or the chair I watch), seat 0 the
// chair after mine, seat 1 my partner opposite, seat 2 the chair before mine.
const int kSeatLeft = 0;
const int kSeatTop = 1;
const int kSeatRight = 2;
const int kSeatMine = 3;
const int kNoSeat = -1;

inline bool IsValidSeat(int seat) { return seat >= 0 && seat < kSeatCount; }

const int kPileSlots = kCardCount;  // the deal pile, two columns of 54
const int kPileColumnSlots = 54;

// Card pictures: upright (the top and bottom hands, the played cards), turned sideways
// (the side hands) and small (the deal pile).
const int kCardWidth = 71;
const int kCardHeight = 96;
const int kSideCardWidth = 68;
const int kSideCardHeight = 50;
const int kPileCardWidth = 50;
const int kPileCardHeight = 68;
// A raised card of my hand lies this much higher than the others.
const int kRaiseOffset = 14;

// Screens this wide or narrower take the small metrics.
const int kSmallScreenMaxWidth = 800;
inline BOOL IsSmallScreenWidth(int screenWidth) { return screenWidth <= kSmallScreenMaxWidth; }

struct TableMetrics {
  int32_t HandStep[kSeatCount];  // distance between the cards of each hand
  int32_t PlayedStep;            // distance between played cards
  int32_t PlateLength;           // long side of a seat plate
  int32_t PlateThickness;        // short side of a plate; also the side of a tool button
};

TableMetrics MakeTableMetrics(BOOL smallScreen);

// Control ids of the table's form (the dialog template's controls).
const unsigned kIdStart = IDC_TABLE_START;
const unsigned kIdPass = IDC_TABLE_PASS;
const unsigned kIdPlay = IDC_TABLE_PLAY;
const unsigned kIdAskToSee = IDC_TABLE_ASK_TO_SEE;
const unsigned kIdSortValueDown = IDC_TABLE_SORT_VALUE_DOWN;  // shown while the sort mode is 1
const unsigned kIdSortValueUp = IDC_TABLE_SORT_VALUE_UP;      // shown while the sort mode is 0 or 2
const unsigned kIdSortByCount = IDC_TABLE_SORT_BY_COUNT;
const unsigned kIdSelectSingles = IDC_TABLE_SELECT_SINGLES;
const unsigned kIdSelectPairs = IDC_TABLE_SELECT_PAIRS;
const unsigned kIdSelectTriples = IDC_TABLE_SELECT_TRIPLES;
const unsigned kIdSelectBombs = IDC_TABLE_SELECT_BOMBS;
const unsigned kIdExchange = IDC_TABLE_EXCHANGE;

// The table's rectangles for one client size. Every halving is an integer division;
// a seat outside 0..3 gives an empty rectangle.
class CTableGeometry {
public:
  CTableGeometry() : m_width(0), m_height(0) { m_metrics = MakeTableMetrics(FALSE); }
  CTableGeometry(const TableMetrics& metrics, int width, int height)
      : m_metrics(metrics), m_width(width), m_height(height) {}

  const TableMetrics& Metrics() const { return m_metrics; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  CRect ClientRect() const { return CRect(0, 0, m_width, m_height); }

  // The extent of a hand along its long side: 50 or 71 plus 26 steps.
  int HandExtent(int seat) const;
  // The long side of a played area: 71 plus 26 played steps.
  int PlayedExtent() const;

  CRect GetHandRect(int seat) const;
  CRect GetPlateRect(int seat) const;
  CRect GetPlayedRect(int seat) const;
  CRect GetClockRect(int seat) const;
  CRect GetPileRect() const;

  // The size of one card of a seat's hand: sideways for seats 0 and 2.
  static CSize HandCardSize(int seat);
  // Where pile slot k lies inside the pile rectangle (its top-left corner).
  static CPoint PileSlotPosition(int slot);

  // Where a plate's text starts so that a text of the given extent (measured in the
  // seat's font: running down the left plate, up the right one) is centred in it.
  CPoint PlateTextOrigin(int seat, CSize extent) const;

  // Where a control of the form goes, (0, 0, 0, 0) for an id the table does not place.
  CRect GetControlRect(unsigned id) const;
  // The tickets tip: of the given size, its right edge at the exchange button's left,
  // its top 5 pixels below the button's top.
  CRect GetTicketsTipRect(CSize tipSize) const;

private:
  TableMetrics m_metrics;
  int m_width;
  int m_height;
};
