// CTableModel: the card table without its window. It holds the card areas (hands,
// played cards, the deal pile), the seat plates and the game state, maps the server's
// chairs to the table's seats, lays the table out for its client size, tests clicks
// against my hand, sorts hands, selects cards, and says what each element draws and
// which rectangle a change repaints. The view binds it to the window, the device
// context and the timers; the game's handlers drive the table through it.
//
// Every seat, chair, slot, count and card id that reaches it from the server or the
// launch line is bounded here: nothing outside 0..3, 0..26 or 0..107 indexes an array
// or a rectangle, and a card that is no card draws its back.
#pragma once

#include <cstdint>

#include "client/GameRecords.h"
#include "client/table/CardPictures.h"
#include "client/table/CardRules.h"
#include "client/table/TableGeometry.h"
#include "platform/afx/Geometry.h"

// One card position. Every field is a 32-bit integer.
struct CardSlot {
  int32_t Id;          // the card; 0 for a face-down card of another player; -1 none
  int32_t X;           // top-left corner relative to the area's rectangle
  int32_t Y;
  int32_t FaceUp;      // draw the face, else the back
  int32_t Selectable;  // the mouse can hit it (my hand)
  int32_t Selected;    // raised
  int32_t Present;     // a card lies here
};
static_assert(sizeof(CardSlot) == 28, "CardSlot");

// One seat's name plate.
struct SeatPlate {
  int32_t TextX;  // where the text was last drawn
  int32_t TextY;
  int32_t UserId;
  int32_t Chair;  // the server chair shown here; -1 while the plate shows none
  char Name[32];  // always terminated
  char Text[324];
  int32_t Ready;  // drawn yellow: the player pressed Start, or the game is played
};
static_assert(sizeof(SeatPlate) == 376, "SeatPlate");

// The select buttons, in the order of their toggles.
const int kSelectSingles = 0;
const int kSelectPairs = 1;
const int kSelectTriples = 2;
const int kSelectBombs = 3;
const int kSelectKinds = 4;

// Sort modes (the SortFlag setting): 0 high to low, 1 low to high, anything else by
// how many of a value the hand holds.
const int kSortValueDown = 0;
const int kSortValueUp = 1;
const int kSortByCount = 2;

// The game's state outside the turn block. All start at 0 unless said.
struct TableGameState {
  int32_t PileIndex;    // next pile slot to deal, 0..108
  int32_t DealingSeat;  // seat of the next dealt card
  int32_t HandIndex;    // hand slot of the next dealt card, 0..27
  int32_t Round;
  int32_t BaseScore;
  int32_t BaseLabelShown;
  int32_t DealerChair;
  int32_t DealerSeat;
  int32_t FirstChair;
  int32_t FirstSeat;
  int32_t PileSplitIndex;  // 54
  int32_t TurnedCard;
  int32_t ShowTurnedCard;
  int32_t PartnerHandOpen;  // the server shows me my partner's hand
  int32_t SecondsPerTurn;
  int32_t AutoPlayCounter;
  int32_t AutoPlayLimit;  // 0: no limit
  int32_t TimeoutReportPending;
  int32_t AutoPassPending;
  int32_t SelectToggles[kSelectKinds];
  int32_t CursorState;       // 0 arrow, 1 hand
  int32_t TicketsFrame;      // -1: no tip; 0..8 drawn
  int32_t TicketsAmount;     // drawn over frames 2..6; a negative amount draws nothing
  int32_t ExchangeActivityId;  // -1 until announced
};

// The turn block: cleared as one at game start, on entering a running game and by a
// reset of the table.
struct TableTurn {
  int32_t Countdown;  // seconds left; drawn clamped to 0..99
  int32_t SeatToPlay;
  int32_t MustLead;
  int32_t ClockShown;
  int32_t TenSecondSoundsArmed;
  CardId LastPlay[kHandSlots];  // -1 where none
  CardType LastPlayType;
  int32_t PartnerHandFaceUpShown;  // the top hand is drawn open, rightmost card on top
};

// What the painter draws, in the full paint's order.
enum TableElementKind {
  kElementBackground = 0,  // the tiles (or a solid fill) and the base label
  kElementPile,
  kElementPlate,  // with a seat
  kElementHand,
  kElementPlayed,
  kElementClock,
  kElementTicketsTip,
};
struct TableElement {
  int Kind;
  int Seat;  // for plates, hands and played areas
};
const int kTableElementCount = 1 + 1 + 4 + 4 + 4 + 1 + 1;
extern const TableElement kTableElementOrder[kTableElementCount];

// One card to draw: its rectangle in client coordinates and its picture (an id of the
// card library; the picture's size names its mask).
struct CardDraw {
  CRect Rect;
  int32_t Picture;
};

class CTableModel {
public:
  CTableModel();

  // ---- layout ----
  // Fixed when the table is made, from the application's small-screen flag.
  void SetMetrics(const TableMetrics& metrics);
  // FALSE (and nothing changes) for a zero width or height or the same size.
  BOOL SetClientSize(int cx, int cy);
  const CTableGeometry& Geometry() const { return m_geometry; }

  // ---- seats ----
  // My chair (the watched one for a watcher) from the launch line; outside 0..3 the
  // table shows no chair at any seat.
  void SetViewer(int32_t myChair, BOOL watcher);
  int32_t MyChair() const { return m_myChair; }
  BOOL IsWatcher() const { return m_watcher; }
  // (chair - my chair + 3) mod 4; -1 when either lies outside 0..3.
  static int SeatOfChair(int32_t chair, int32_t myChair);
  // Each plate takes the chair, user id and name of its chair's record; with no
  // valid chair of mine every plate is emptied.
  void FillPlates(const PlayerInfo players[kSeatCount]);
  // The seat whose plate holds the chair, or -1.
  int ChairToSeat(int32_t chair) const;
  // The chair shown at a seat, or -1.
  int32_t SeatToChair(int seat) const;
  const SeatPlate* GetPlate(int seat) const;
  void SetPlateReady(int seat, BOOL ready);
  void SetAllPlatesReady(BOOL ready);
  // The plate's text, built into the plate: the name, or "%s (%d)" with the number
  // of cards in the hand.
  const char* BuildPlateText(int seat);
  void SetPlateTextOrigin(int seat, CPoint origin);

  // ---- card areas ----
  // Null for a seat outside 0..3.
  const CardSlot* HandSlots(int seat) const;
  const CardSlot* PlayedSlots(int seat) const;
  const CardSlot* PileSlots() const { return m_pile; }
  int CountHandCards(int seat) const;
  int CountPlayedCards(int seat) const;
  // Clears the selected and present flags, puts every slot at its unraised offset,
  // then writes the ids that are not -1, in order, into consecutive slots from
  // (27 - n) / 2, so that the hand is centred. n is bounded to 0..27 and nothing is
  // written past slot 26.
  void SetHandCards(int seat, int n, const CardId ids[kHandSlots]);
  // ids[i] = the id of slot i when present, else -1; returns the number present.
  int GetHandCards(int seat, CardId ids[kHandSlots]) const;
  // The seat's played cards: from (27 - n) / 2 for the top and bottom seats, from
  // slot 0 for the side seats; bounded like SetHandCards.
  void PutPlayedCards(int seat, int n, const CardId ids[kHandSlots]);
  // Empties the seat's played slots; returns the rectangle they covered.
  CRect ClearPlayedCards(int seat);
  void SetHandFaceUp(int seat) { SetHandFace(seat, 1); }
  void SetHandFaceDown(int seat) { SetHandFace(seat, 0); }
  // Writes the ids that are not -1 into consecutive slots from the hand's first
  // present slot (present flags unchanged, nothing past slot 26) and sorts what was
  // written. A hand with no present slot takes nothing.
  void SetHandIds(int seat, const CardId ids[kHandSlots]);
  // The first present card is face up.
  BOOL IsHandFaceUp(int seat) const;

  void ResetPlayedAreas();
  void ResetHands();
  void ResetTurnBlock();
  // The three above.
  void ResetCardAreas();

  // Every pile slot present and face down at its place (ids 0); with show, slot 54
  // holds the turned card face up.
  void BuildDealPile(BOOL showTurnedCard);
  void SetPileSlotPresent(int slot, BOOL present);
  void SetHandSlotPresent(int seat, int slot, BOOL present);
  // The deal's ids of a hand: slot i takes ids[i] (anything that is no card becomes
  // a placeholder 0); no slot's presence changes.
  void SetDealtIds(int seat, const int32_t ids[kHandSlots]);
  // Shows the hand's cards whose ids are in the list moved out of the hand (my hand
  // raised to y 0, the top hand lowered to y 14); returns how many moved.
  int MovePlayedOutOfHand(int seat, const CardId ids[kHandSlots]);
  // The ids of the hand's present cards that are not in the list, in order, at most
  // limit of them; returns how many.
  int GetHandCardsWithout(int seat, const CardId ids[kHandSlots], int limit, CardId out[kHandSlots]) const;
  // Orders a played area low to high.
  void SortPlayedCards(int seat);

  // Rectangles in client coordinates. Empty for anything out of range.
  // The union of the seat's present played cards.
  CRect GetPlayedBounds(int seat) const;
  CRect GetHandCardRect(int seat, int slot) const;
  CRect GetPileCardRect(int slot) const;
  // What a dealt pile card's repaint covers once pile index i is the slot on top:
  // the taken card's column down to slot i, the whole first column at the split, and
  // always the taken card itself (so a split other than 54 leaves nothing behind).
  CRect GetPileTakenRect(int pileIndex) const;
  // The clock of the seat to play, or empty when none is shown.
  CRect GetShownClockRect() const;

  // ---- card order ----
  // 1..13 for the 3 up to the 2, 15 for a small joker, 16 for a big one, 0 for a
  // face that is no card.
  static int GetCardValue(CardId id);
  // Negative when a comes first: the higher value first, on equal values the higher
  // suit; the two copies of one card compare equal.
  static int SortCompare(CardId a, CardId b);
  // Sorts the ids of slots first..last (bounded to the array) by the card order; the
  // slots' other fields stay.
  static void SortSlots(CardSlot* slots, int count, int first, int last);
  // Sorts a hand's range of present cards by a sort mode; my hand keeps its
  // selection by id. Mode 2 leaves a hand alone when a value is held more than 8 times.
  void SortHand(int seat, int mode);
  // How many cards of the hand share the card's value (jokers: of its kind).
  int CountSameValue(int seat, CardId id) const;
  // How many non-joker cards of the hand have the face (1..13).
  int CountFaceInHand(int seat, int face) const;

  // ---- my hand and the selection ----
  // The slot of my hand under a point relative to my hand's rectangle: the topmost
  // (highest) present, selectable slot whose card contains it; -1 for none.
  int HitTestMyCard(CPoint inHand) const;
  // The same for a point in client coordinates (-1 outside my hand's rectangle).
  int HitTestMyCardAt(CPoint client) const;
  // Raises or lowers a card of my hand; FALSE for a slot with no card.
  BOOL ToggleCard(int slot);
  // Every card unselected at the unraised offset (my hand: y 14; the top: y 0; the
  // sides: x 0).
  void ResetHandRaise(int seat);
  // Lowers my hand; TRUE when a card was raised. The select toggles are cleared.
  BOOL DeselectAll();
  void ClearSelectToggles();
  // Raises every card of my hand whose value the hand holds exactly n times.
  void SelectByCount(int n);
  // Raises the non-joker cards whose face my hand holds 4 or more times, and the
  // jokers when all four are in it.
  void SelectBombs();
  // A select button: lowers the hand, raises its kind unless its toggle is set
  // (clearing the other toggles), then flips its toggle.
  void PressSelectButton(int kind);
  // Lowers everything and raises the first card alone.
  void SelectFirstCard();
  // Per slot of my hand: the id where the slot holds a selected (or unselected)
  // card, -1 elsewhere; returns how many.
  int GetSelectedCards(CardId ids[kHandSlots]) const;
  int GetUnselectedCards(CardId ids[kHandSlots]) const;
  BOOL HasSelection() const;
  // I may play my selection now: it is my turn, I am seated, the selection is a
  // hand, and I lead or it beats the last play.
  BOOL CanPlaySelection() const;
  // The cursor state for a pointer in client coordinates (1 on a card of my face-up
  // hand, 0 elsewhere); a face-down hand keeps the state. Returns the state.
  int TrackPointer(CPoint client);

  // ---- drawing ----
  // The rectangle an element can draw in; empty when it draws nothing.
  CRect GetElementBounds(const TableElement& element) const;
  // The cards of a hand, a played area or the pile, in drawing order (the later on
  // top). Each returns how many it wrote (at most 27, 27 and 108).
  int ListHandDraws(int seat, CardDraw* out) const;
  int ListPlayedDraws(int seat, CardDraw* out) const;
  int ListPileDraws(CardDraw* out) const;
  // The clock's two digits (0..9) when it is shown at a valid seat.
  BOOL GetClockDigits(CRect* rect, int digits[2]) const;
  // The tickets amount's digits over frames 2..6: digit values and their rectangles
  // for a tip at tip with digit pictures of size digit. At most 10 digits.
  int ListTicketsDigits(const CRect& tip, CSize digit, int* digits, CRect* rects) const;
  BOOL IsTicketsTipShown() const { return Game.TicketsFrame >= 0 && Game.TicketsFrame <= 8; }
  // Every tip frame is drawn at the size of the first one.
  void SetTicketsTipSize(CSize size) { m_tipSize = size; }
  CRect GetTicketsTipRect() const { return m_geometry.GetTicketsTipRect(m_tipSize); }

  TableGameState Game;
  TableTurn Turn;

private:
  void SetHandFace(int seat, int faceUp);
  int FirstPresentSlot(int seat) const;
  int LastPresentSlot(int seat) const;
  int UnraisedY(int seat) const;
  CardSlot* MutableHand(int seat) { return IsValidSeat(seat) ? m_hands[seat] : nullptr; }

  CTableGeometry m_geometry;
  TableMetrics m_metrics;
  int32_t m_myChair;
  BOOL m_watcher;
  CardSlot m_played[kSeatCount][kHandSlots];
  CardSlot m_hands[kSeatCount][kHandSlots];
  CardSlot m_pile[kPileSlots];
  SeatPlate m_plates[kSeatCount];
  CSize m_tipSize;
};
