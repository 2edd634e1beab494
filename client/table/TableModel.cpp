/*
 * Keeps the state of the card table and answers questions about it: hands, played cards, deal
 * pile, seat plates, the turn and the user's selection. Cards live in fixed slots whose X and Y
 * are relative to their area, and a slot is drawn and counted while its Present flag is set. The
 * reset methods lay the slots out from the metrics, the setters fill them with ids, the sorts move
 * ids between slots, and the list methods turn the result into rectangles and pictures. SetViewer
 * has to come before FillPlates and ResetHands, which read the viewer's chair and the watcher
 * flag.
 */
#include "client/table/TableModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/TextUtil.h"

// Drawn in this order, the clock lands over the played cards, whose areas it overlaps: with a
// plate of 28 the left played area starts at x = 106 and the left clock at 108. GetElementBounds
// does not read the seat of the entries that carry kNoSeat.
const TableElement kTableElementOrder[kTableElementCount] = {
    {kElementBackground, kNoSeat},
    {kElementPile, kNoSeat},
    {kElementPlate, kSeatLeft},
    {kElementPlate, kSeatTop},
    {kElementPlate, kSeatRight},
    {kElementPlate, kSeatMine},
    {kElementHand, kSeatLeft},
    {kElementHand, kSeatTop},
    {kElementHand, kSeatRight},
    {kElementHand, kSeatMine},
    {kElementPlayed, kSeatLeft},
    {kElementPlayed, kSeatTop},
    {kElementPlayed, kSeatRight},
    {kElementPlayed, kSeatMine},
    {kElementClock, kNoSeat},
    {kElementTicketsTip, kNoSeat},
};

namespace {

bool IsJoker(CardId id) { return GetCardSuit(id) == 4; }
// Two decks hold two jokers of a kind, hence two ids here and two for the big joker.
bool IsSmallJoker(CardId id) { return id == 104 || id == 106; }
bool IsBigJoker(CardId id) { return id == 105 || id == 107; }
bool IsValidSlot(int slot) { return slot >= 0 && slot < kHandSlots; }

CRect CardRectAt(const CRect& area, const CardSlot& slot, CSize size) {
  return CRect(CPoint(area.left + slot.X, area.top + slot.Y), size);
}

}  // namespace

CTableModel::CTableModel() : m_myChair(-1), m_watcher(FALSE) {
  memset(&Game, 0, sizeof Game);
  memset(&Turn, 0, sizeof Turn);
  memset(m_played, 0, sizeof m_played);
  memset(m_hands, 0, sizeof m_hands);
  memset(m_pile, 0, sizeof m_pile);
  memset(m_plates, 0, sizeof m_plates);
  // Zero is a real chair, so a plate left at 0 would be found by ChairToSeat before FillPlates has
  // run.
  for (SeatPlate& plate : m_plates) plate.Chair = -1;
  Game.PileSplitIndex = kPileColumnSlots;
  Game.TicketsFrame = -1;
  Game.ExchangeActivityId = -1;
  for (int i = 0; i < kPileSlots; ++i) m_pile[i].Id = kNoCard;
  SetMetrics(MakeTableMetrics(FALSE));
}

// ---- layout ----

void CTableModel::SetMetrics(const TableMetrics& metrics) {
  m_metrics = metrics;
  m_geometry = CTableGeometry(metrics, m_geometry.Width(), m_geometry.Height());
  // The slots' places derive from the steps in the metrics, so they are laid out again. This also
  // empties the hands and the played areas and clears the turn, so cards have to be put in
  // afterwards.
  ResetCardAreas();
}

// TRUE means that the layout really changed. An empty size keeps the last geometry, and the cards
// need no new layout because their slots are relative to the areas.
BOOL CTableModel::SetClientSize(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return FALSE;
  if (cx == m_geometry.Width() && cy == m_geometry.Height()) return FALSE;
  m_geometry = CTableGeometry(m_metrics, cx, cy);
  return TRUE;
}

// ---- seats ----

void CTableModel::SetViewer(int32_t myChair, BOOL watcher) {
  // A chair out of range becomes -1, with which FillPlates leaves the plates without a chair.
  // Plates filled earlier are not changed here.
  m_myChair = IsValidChair(myChair) ? myChair : -1;
  m_watcher = watcher ? TRUE : FALSE;
}

// Adding 3 puts my own chair at seat 3. With myChair 2, chair 2 gives 7 % 4 = 3, chair 3 gives 8 %
// 4 = 0, chair 0 gives 5 % 4 = 1 and chair 1 gives 6 % 4 = 2.
int CTableModel::SeatOfChair(int32_t chair, int32_t myChair) {
  if (!IsValidChair(chair) || !IsValidChair(myChair)) return kNoSeat;
  return (chair - myChair + 3 + kSeatCount) % kSeatCount;
}

void CTableModel::FillPlates(const PlayerInfo players[kSeatCount]) {
  for (int seat = 0; seat < kSeatCount; ++seat) {
    SeatPlate& plate = m_plates[seat];
    plate.UserId = 0;
    memset(plate.Name, 0, sizeof plate.Name);
    plate.Chair = -1;
    // The plate was cleared above, so without a viewer or records it ends up with chair -1 and no
    // name. The Ready flag is left as it was.
    if (m_myChair < 0 || !players) continue;
    // Seat 3 shows my chair, seat 0 the one after it, and so on round the table.
    int32_t chair = (m_myChair + seat + 1) % kSeatCount;
    const PlayerInfo& player = players[chair];
    plate.Chair = chair;
    plate.UserId = player.UserId;
    // The record's name may fill its field without a terminator.
    char name[sizeof player.UserName + 1] = {0};
    memcpy(name, player.UserName, sizeof player.UserName);
    CopyGbkText(plate.Name, sizeof plate.Name, name, sizeof plate.Name - 1);
  }
}

// Searches the plates instead of computing the seat as SeatOfChair does, so a valid chair also
// gives kNoSeat while no plate has been filled for it.
int CTableModel::ChairToSeat(int32_t chair) const {
  if (!IsValidChair(chair)) return kNoSeat;
  for (int seat = 0; seat < kSeatCount; ++seat)
    if (m_plates[seat].Chair == chair) return seat;
  return kNoSeat;
}

int32_t CTableModel::SeatToChair(int seat) const { return IsValidSeat(seat) ? m_plates[seat].Chair : -1; }

const SeatPlate* CTableModel::GetPlate(int seat) const { return IsValidSeat(seat) ? &m_plates[seat] : nullptr; }

void CTableModel::SetPlateReady(int seat, BOOL ready) {
  if (IsValidSeat(seat)) m_plates[seat].Ready = ready ? 1 : 0;
}

void CTableModel::SetAllPlatesReady(BOOL ready) {
  for (int seat = 0; seat < kSeatCount; ++seat) SetPlateReady(seat, ready);
}

// The returned text lies in the plate itself and is overwritten by the next call for the same
// seat. An empty hand shows the name without a count.
const char* CTableModel::BuildPlateText(int seat) {
  if (!IsValidSeat(seat)) return "";
  SeatPlate& plate = m_plates[seat];
  plate.Name[sizeof plate.Name - 1] = 0;
  int count = CountHandCards(seat);
  if (count != 0)
    snprintf(plate.Text, sizeof plate.Text, "%s (%d)", plate.Name, count);
  else
    snprintf(plate.Text, sizeof plate.Text, "%s", plate.Name);
  return plate.Text;
}

void CTableModel::SetPlateTextOrigin(int seat, CPoint origin) {
  if (!IsValidSeat(seat)) return;
  m_plates[seat].TextX = origin.x;
  m_plates[seat].TextY = origin.y;
}

// ---- card areas ----

const CardSlot* CTableModel::HandSlots(int seat) const { return IsValidSeat(seat) ? m_hands[seat] : nullptr; }

const CardSlot* CTableModel::PlayedSlots(int seat) const { return IsValidSeat(seat) ? m_played[seat] : nullptr; }

// Counts by Present and not by Id, because an emptied slot can keep its old id.
int CTableModel::CountHandCards(int seat) const {
  const CardSlot* hand = HandSlots(seat);
  if (!hand) return 0;
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i) n += hand[i].Present ? 1 : 0;
  return n;
}

int CTableModel::CountPlayedCards(int seat) const {
  const CardSlot* played = PlayedSlots(seat);
  if (!played) return 0;
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i) n += played[i].Present ? 1 : 0;
  return n;
}

// My cards rest at 14 and rise to 0, towards the middle of the table; the top hand rests at 0 and
// moves out to 14. For the side seats Y is the place along the hand, so no raise applies to it.
int CTableModel::UnraisedY(int seat) const { return seat == kSeatMine ? kRaiseOffset : 0; }

// Writes the ids that are not -1, in order, into consecutive slots from `first`;
// nothing goes past the last slot, whatever the ids are.
static void WriteIdsFrom(CardSlot* slots, int first, const CardId ids[kHandSlots]) {
  if (!ids) return;
  int slot = first;
  for (int i = 0; i < kHandSlots && slot < kHandSlots; ++i) {
    if (ids[i] == kNoCard) continue;
    slots[slot].Id = ids[i];
    slots[slot].Present = 1;
    ++slot;
  }
}

// n decides where the cards start, and the ids decide how many are written: n = 5 gives slot (27 -
// 5) / 2 = 11, so five ids fill slots 11 to 15. A null list just empties the hand. FaceUp is kept,
// so the cards take the face last set for their slots.
void CTableModel::SetHandCards(int seat, int n, const CardId ids[kHandSlots]) {
  CardSlot* hand = MutableHand(seat);
  if (!hand) return;
  n = ClampValue(n, 0, kHandSlots);
  for (int i = 0; i < kHandSlots; ++i) {
    hand[i].Selected = 0;
    hand[i].Present = 0;
    // The side seats are left out because their Y is the card's place along the hand, set by
    // ResetHands.
    if (seat == kSeatMine || seat == kSeatTop) hand[i].Y = UnraisedY(seat);
  }
  WriteIdsFrom(hand, (kHandSlots - n) / 2, ids);
}

// The list matches the slots one for one, with kNoCard for the gaps, and a seat out of range gives
// 27 gaps. SetHandCards skips such gaps, so the list can go back in as it is.
int CTableModel::GetHandCards(int seat, CardId ids[kHandSlots]) const {
  const CardSlot* hand = HandSlots(seat);
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i) {
    bool present = hand && hand[i].Present;
    ids[i] = present ? hand[i].Id : kNoCard;
    n += present ? 1 : 0;
  }
  return n;
}

void CTableModel::PutPlayedCards(int seat, int n, const CardId ids[kHandSlots]) {
  if (!IsValidSeat(seat)) return;
  CardSlot* played = m_played[seat];
  n = ClampValue(n, 0, kHandSlots);
  for (int i = 0; i < kHandSlots; ++i) played[i].Present = 0;
  // The top and bottom plays are centred; a side play starts at its inner end.
  int first = (seat == kSeatTop || seat == kSeatMine) ? (kHandSlots - n) / 2 : 0;
  WriteIdsFrom(played, first, ids);
}

CRect CTableModel::ClearPlayedCards(int seat) {
  // The bounds have to be measured before the slots are emptied, since GetPlayedBounds covers
  // present cards. The caller gets the rectangle that the cards leave behind.
  CRect covered = GetPlayedBounds(seat);
  if (!IsValidSeat(seat)) return covered;
  for (CardSlot& slot : m_played[seat]) {
    slot.Id = kNoCard;
    slot.Present = 0;
  }
  return covered;
}

// Empty slots get the face too, so that cards put into them later by SetHandCards appear the same
// way.
void CTableModel::SetHandFace(int seat, int faceUp) {
  CardSlot* hand = MutableHand(seat);
  if (!hand) return;
  for (int i = 0; i < kHandSlots; ++i) hand[i].FaceUp = faceUp;
}

int CTableModel::FirstPresentSlot(int seat) const {
  const CardSlot* hand = HandSlots(seat);
  if (!hand) return -1;
  for (int i = 0; i < kHandSlots; ++i)
    if (hand[i].Present) return i;
  return -1;
}

int CTableModel::LastPresentSlot(int seat) const {
  const CardSlot* hand = HandSlots(seat);
  if (!hand) return -1;
  for (int i = kHandSlots - 1; i >= 0; --i)
    if (hand[i].Present) return i;
  return -1;
}

// Gives new ids to a hand that is already on the table, starting at its first present slot, and
// then sorts them high to low. The Present flags stay, so the number of cards shown does not
// change whatever the list's length. An empty hand takes nothing.
void CTableModel::SetHandIds(int seat, const CardId ids[kHandSlots]) {
  CardSlot* hand = MutableHand(seat);
  int first = FirstPresentSlot(seat);
  if (!hand || first < 0 || !ids) return;
  int slot = first;
  for (int i = 0; i < kHandSlots && slot < kHandSlots; ++i) {
    if (ids[i] == kNoCard) continue;
    hand[slot++].Id = ids[i];
  }
  SortSlots(hand, kHandSlots, first, slot - 1);
}

// The first present card speaks for the whole hand, as SetHandFace sets the slots together. The
// test of first also keeps a seat out of range from being used as an index.
BOOL CTableModel::IsHandFaceUp(int seat) const {
  int first = FirstPresentSlot(seat);
  return first >= 0 && m_hands[seat][first].FaceUp ? TRUE : FALSE;
}

void CTableModel::ResetPlayedAreas() {
  const int step = m_metrics.PlayedStep;
  for (int seat = 0; seat < kSeatCount; ++seat) {
    for (int i = 0; i < kHandSlots; ++i) {
      CardSlot& slot = m_played[seat][i];
      memset(&slot, 0, sizeof slot);
      // After the memset the id would be 0, which is a valid card.
      slot.Id = kNoCard;
      slot.FaceUp = 1;
      // The right seat's first card lies at its area's right end.
      slot.X = (seat == kSeatRight ? (kHandSlots - 1 - i) : i) * step;
    }
  }
}

// Slot 0 lies at the left hand of the player who sits there: the left seat runs downwards, the top
// one from right to left, the right one upwards and mine from left to right. The other hands stay
// face down and cannot be picked, because the memset leaves their flags at 0.
void CTableModel::ResetHands() {
  for (int seat = 0; seat < kSeatCount; ++seat) {
    const int step = m_metrics.HandStep[seat];
    for (int i = 0; i < kHandSlots; ++i) {
      CardSlot& slot = m_hands[seat][i];
      memset(&slot, 0, sizeof slot);
      switch (seat) {
        case kSeatLeft:
          slot.Y = i * step;
          break;
        case kSeatTop:
          slot.X = (kHandSlots - 1 - i) * step;
          break;
        case kSeatRight:
          slot.Y = (kHandSlots - 1 - i) * step;
          break;
        default:
          slot.X = i * step;
          slot.Y = kRaiseOffset;
          slot.Selectable = 1;
          // A watcher sees the watched hand face down until SetHandFace turns it.
          slot.FaceUp = m_watcher ? 0 : 1;
          break;
      }
    }
  }
}

void CTableModel::ResetTurnBlock() {
  memset(&Turn, 0, sizeof Turn);
  // Card id 0 is valid, so zeroed entries would read as a play of 27 cards.
  for (CardId& id : Turn.LastPlay) id = kNoCard;
}

// The pile, the plates and the Game block are not touched here.
void CTableModel::ResetCardAreas() {
  ResetPlayedAreas();
  ResetHands();
  ResetTurnBlock();
}

// Lays out the 108 slots as present and face down, with id 0 as a filler. Game.TurnedCard has to
// be set before the call when the turned card is to show.
void CTableModel::BuildDealPile(BOOL showTurnedCard) {
  for (int i = 0; i < kPileSlots; ++i) {
    CardSlot& slot = m_pile[i];
    memset(&slot, 0, sizeof slot);
    CPoint at = CTableGeometry::PileSlotPosition(i);
    slot.X = at.x;
    slot.Y = at.y;
    slot.Present = 1;
  }
  if (showTurnedCard) {
    // The first card of the second column lies face up.
    m_pile[kPileColumnSlots].Id = Game.TurnedCard;
    m_pile[kPileColumnSlots].FaceUp = 1;
  }
}

void CTableModel::SetPileSlotPresent(int slot, BOOL present) {
  if (slot >= 0 && slot < kPileSlots) m_pile[slot].Present = present ? 1 : 0;
}

// SetDealtIds writes ids without showing them, so a dealt card can appear by this flag alone, with
// its id already in place.
void CTableModel::SetHandSlotPresent(int seat, int slot, BOOL present) {
  CardSlot* hand = MutableHand(seat);
  if (hand && IsValidSlot(slot)) hand[slot].Present = present ? 1 : 0;
}

void CTableModel::SetDealtIds(int seat, const int32_t ids[kHandSlots]) {
  CardSlot* hand = MutableHand(seat);
  if (!hand || !ids) return;
  // An id out of range becomes 0, a valid card, so that later lookups by id stay in range. Present
  // is not changed.
  for (int i = 0; i < kHandSlots; ++i) hand[i].Id = IsValidCardId(ids[i]) ? ids[i] : 0;
}

static bool ListHolds(const CardId ids[kHandSlots], CardId id) {
  for (int i = 0; i < kHandSlots; ++i)
    if (ids[i] == id) return true;
  return false;
}

// The played cards are shifted towards the middle of the table but stay present in the hand;
// GetHandCardsWithout then gives the ids that remain. The side seats' cards are counted without
// being moved.
int CTableModel::MovePlayedOutOfHand(int seat, const CardId ids[kHandSlots]) {
  CardSlot* hand = MutableHand(seat);
  if (!hand || !ids) return 0;
  int moved = 0;
  for (int i = 0; i < kHandSlots; ++i) {
    // The list is padded with kNoCard, so a hand slot holding kNoCard would match the padding
    // without its own test.
    if (!hand[i].Present || hand[i].Id == kNoCard || !ListHolds(ids, hand[i].Id)) continue;
    if (seat == kSeatMine) hand[i].Y = 0;
    if (seat == kSeatTop) hand[i].Y = kRaiseOffset;
    ++moved;
  }
  return moved;
}

// Packs the remaining ids at the front of out and fills the rest with kNoCard: a hand of 5, 9 and
// 20 without 9 gives 5, 20 and returns 2. Matching is by id, so slots that share a listed id drop
// out together. The limit caps the result.
int CTableModel::GetHandCardsWithout(int seat, const CardId ids[kHandSlots], int limit,
                                     CardId out[kHandSlots]) const {
  const CardSlot* hand = HandSlots(seat);
  for (int i = 0; i < kHandSlots; ++i) out[i] = kNoCard;
  if (!hand || !ids) return 0;
  int n = 0;
  for (int i = 0; i < kHandSlots && n < limit; ++i)
    if (hand[i].Present && !ListHolds(ids, hand[i].Id)) out[n++] = hand[i].Id;
  return n;
}

void CTableModel::SortPlayedCards(int seat) {
  if (!IsValidSeat(seat)) return;
  CardSlot* played = m_played[seat];
  int first = -1, last = -1;
  for (int i = 0; i < kHandSlots; ++i)
    if (played[i].Present) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return;
  // High to low, then turned round.
  SortSlots(played, kHandSlots, first, last);
  // The ids are swapped from both ends while the slots keep their places, so the play reads low to
  // high in slot order.
  for (int a = first, b = last; a < b; ++a, --b) {
    CardId t = played[a].Id;
    played[a].Id = played[b].Id;
    played[b].Id = t;
  }
}

// The union starts from an empty rectangle, which adds nothing, so a seat without played cards
// returns an empty one.
CRect CTableModel::GetPlayedBounds(int seat) const {
  CRect bounds;
  const CardSlot* played = PlayedSlots(seat);
  if (!played) return bounds;
  const CRect area = m_geometry.GetPlayedRect(seat);
  for (int i = 0; i < kHandSlots; ++i)
    if (played[i].Present) bounds |= CardRectAt(area, played[i], CSize(kCardWidth, kCardHeight));
  return bounds;
}

// A raised card's rectangle moves with it, because the raise is kept in the slot's Y. The slot
// need not be present.
CRect CTableModel::GetHandCardRect(int seat, int slot) const {
  const CardSlot* hand = HandSlots(seat);
  if (!hand || !IsValidSlot(slot)) return CRect();
  return CardRectAt(m_geometry.GetHandRect(seat), hand[slot], CTableGeometry::HandCardSize(seat));
}

CRect CTableModel::GetPileCardRect(int slot) const {
  if (slot < 0 || slot >= kPileSlots) return CRect();
  return CardRectAt(m_geometry.GetPileRect(), m_pile[slot], CSize(kPileCardWidth, kPileCardHeight));
}

// Covers what changes when the deal has advanced to pileIndex: the column down to the card now on
// top, joined with the card just taken. For index 10 that is slot 10 at y = 28, so the strip ends
// at 28 + 68 = 96, and slot 9 at y = 26 is added.
CRect CTableModel::GetPileTakenRect(int pileIndex) const {
  const CRect r = m_geometry.GetPileRect();
  pileIndex = ClampValue(pileIndex, 0, kPileSlots);
  CRect rect;
  if (pileIndex == Game.PileSplitIndex) {
    // At the split the next card lies in the other column, so the strip takes the whole first
    // column, 140 deep, where the last card was taken.
    rect = CRect(r.left, r.top, r.left + 52, r.top + 140);
  } else {
    // Index 108 means that the pile is used up and has no slot of its own, so the last slot stands
    // in for it.
    int top = pileIndex == kPileSlots ? kPileSlots - 1 : pileIndex;
    CPoint at = CTableGeometry::PileSlotPosition(top);
    rect = CRect(r.left + at.x, r.top, r.left + at.x + 52, r.top + at.y + kPileCardHeight);
  }
  if (pileIndex > 0) {
    CPoint taken = CTableGeometry::PileSlotPosition(pileIndex - 1);
    rect |= CRect(CPoint(r.left + taken.x, r.top + taken.y), CSize(kPileCardWidth, kPileCardHeight));
  }
  return rect;
}

CRect CTableModel::GetShownClockRect() const {
  // ClockShown has to be tested as well, because a cleared turn has SeatToPlay 0, which is a valid
  // seat.
  if (!Turn.ClockShown || !IsValidSeat(Turn.SeatToPlay)) return CRect();
  return m_geometry.GetClockRect(Turn.SeatToPlay);
}

// ---- card order ----

int CTableModel::GetCardValue(CardId id) {
  int face = GetCardFace(id);
  if (face == 0) return 0;
  // The added 14 lifts a joker above its plain face, so a face of 1 would count as 15.
  return IsJoker(id) ? face + 14 : face;
}

// Negative means that a goes first: values 12 and 9 give 9 - 12 = -3, so the higher value leads.
// Equal values go by the higher suit, and the two copies of a card compare equal.
int CTableModel::SortCompare(CardId a, CardId b) {
  int va = GetCardValue(a), vb = GetCardValue(b);
  if (va != vb) return vb - va;
  return GetCardSuit(b) - GetCardSuit(a);
}

static void SortIds(CardId* ids, int n) {
  std::sort(ids, ids + n, [](CardId a, CardId b) { return CTableModel::SortCompare(a, b) < 0; });
}

// Sorts the ids and leaves the flags and places with their slots. The range must have no gaps,
// since the id of an empty slot would be sorted in among the cards; SortHand handles hands with
// gaps. Ends outside the array are clamped, and fewer than two slots need no work.
void CTableModel::SortSlots(CardSlot* slots, int count, int first, int last) {
  if (!slots) return;
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  if (last - first < 1) return;
  CardId ids[kPileSlots];
  int n = std::min(last - first + 1, kPileSlots);
  for (int i = 0; i < n; ++i) ids[i] = slots[first + i].Id;
  SortIds(ids, n);
  for (int i = 0; i < n; ++i) slots[first + i].Id = ids[i];
}

void CTableModel::SortHand(int seat, int mode) {
  CardSlot* hand = MutableHand(seat);
  int first = FirstPresentSlot(seat), last = LastPresentSlot(seat);
  if (!hand || first < 0) return;

  // The present slots of the range and their ids.
  int at[kHandSlots];
  CardId ids[kHandSlots];
  int n = 0;
  for (int i = first; i <= last; ++i)
    if (hand[i].Present) {
      at[n] = i;
      ids[n++] = hand[i].Id;
    }
  // Selected belongs to the slot and not to the id, so the raised ids are noted before the sort
  // moves them.
  CardId raised[kHandSlots];
  int raisedCount = 0;
  if (seat == kSeatMine)
    for (int k = 0; k < n; ++k)
      if (hand[at[k]].Selected) raised[raisedCount++] = ids[k];

  if (mode == kSortValueDown || mode == kSortValueUp) {
    SortIds(ids, n);
    // Turning the list round reverses the suits within a value as well.
    if (mode == kSortValueUp) std::reverse(ids, ids + n);
  } else {
    // Bombs first, then triples, pairs and singles, each group high to low.
    int counts[kHandSlots];
    bool sortable = true;
    for (int k = 0; k < n; ++k) {
      counts[k] = CountSameValue(seat, ids[k]);
      // Two decks hold eight cards of a face, so a higher count means repeated placeholder ids.
      // The groups below stop at eight and would drop such cards, so the order is then left alone.
      if (counts[k] > 8) sortable = false;
    }
    if (sortable) {
      CardId grouped[kHandSlots];
      int g = 0;
      // A hand of K, 9, 9, 9, 5, 5 comes out as 9, 9, 9, 5, 5, K. The counts were taken before the
      // ids are written back, because CountSameValue reads the hand itself.
      for (int c = 8; c >= 1; --c) {
        int start = g;
        for (int k = 0; k < n; ++k)
          if (counts[k] == c) grouped[g++] = ids[k];
        SortIds(grouped + start, g - start);
      }
      std::copy(grouped, grouped + g, ids);
    }
  }
  for (int k = 0; k < n; ++k) hand[at[k]].Id = ids[k];

  if (seat == kSeatMine) {
    // A selection survives the sort: each remembered id raises one card again.
    for (int k = 0; k < n; ++k) {
      CardSlot& slot = hand[at[k]];
      CardId* hit = std::find(raised, raised + raisedCount, slot.Id);
      bool wasRaised = hit != raised + raisedCount;
      // The last remembered id takes the place of the used one and the list shrinks, so with
      // repeated ids no more cards are raised than before.
      if (wasRaised) *hit = *(raised + --raisedCount);
      slot.Selected = wasRaised ? 1 : 0;
      slot.Y = wasRaised ? 0 : kRaiseOffset;
    }
  }
}

// Small and big jokers are counted apart, and other cards by face whatever their suit. A card that
// is in the hand counts itself, so a single gives 1.
int CTableModel::CountSameValue(int seat, CardId id) const {
  const CardSlot* hand = HandSlots(seat);
  if (!hand) return 0;
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i) {
    if (!hand[i].Present) continue;
    CardId other = hand[i].Id;
    if (IsSmallJoker(id))
      n += IsSmallJoker(other) ? 1 : 0;
    else if (IsBigJoker(id))
      n += IsBigJoker(other) ? 1 : 0;
    else
      n += !IsJoker(other) && GetCardFace(other) == GetCardFace(id) ? 1 : 0;
  }
  return n;
}

int CTableModel::CountFaceInHand(int seat, int face) const {
  const CardSlot* hand = HandSlots(seat);
  if (!hand) return 0;
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i)
    if (hand[i].Present && !IsJoker(hand[i].Id) && GetCardSuit(hand[i].Id) >= 0 && GetCardFace(hand[i].Id) == face)
      ++n;
  return n;
}

// ---- my hand and the selection ----

int CTableModel::HitTestMyCard(CPoint inHand) const {
  const CardSlot* hand = m_hands[kSeatMine];
  // The later slot lies on top.
  for (int i = kHandSlots - 1; i >= 0; --i) {
    const CardSlot& slot = hand[i];
    if (!slot.Present || !slot.Selectable) continue;
    // The rectangle is the full card at its present height, so a raised card is hit where it is
    // drawn. With a step of 15 and slots 2 and 3 resting side by side, x = 40 gives slot 2,
    // because slot 3 starts at 45.
    if (CRect(CPoint(slot.X, slot.Y), CSize(kCardWidth, kCardHeight)).PtInRect(inHand)) return i;
  }
  return -1;
}

int CTableModel::HitTestMyCardAt(CPoint client) const {
  CRect area = m_geometry.GetHandRect(kSeatMine);
  if (!area.PtInRect(client)) return -1;
  return HitTestMyCard(CPoint(client.x - area.left, client.y - area.top));
}

BOOL CTableModel::ToggleCard(int slot) {
  if (!IsValidSlot(slot) || !m_hands[kSeatMine][slot].Present) return FALSE;
  CardSlot& card = m_hands[kSeatMine][slot];
  card.Selected = card.Selected ? 0 : 1;
  // Selected and Y change together; the other selection methods keep the same pairing, and drawing
  // and hit tests rely on Y.
  card.Y = card.Selected ? 0 : kRaiseOffset;
  return TRUE;
}

void CTableModel::ResetHandRaise(int seat) {
  CardSlot* hand = MutableHand(seat);
  if (!hand) return;
  for (int i = 0; i < kHandSlots; ++i) {
    hand[i].Selected = 0;
    if (seat == kSeatMine || seat == kSeatTop)
      hand[i].Y = UnraisedY(seat);
    else
      hand[i].X = 0;
  }
}

// The selection has to be read before the reset clears it. The button toggles are cleared even
// when no card was raised.
BOOL CTableModel::DeselectAll() {
  BOOL any = HasSelection();
  if (any) ResetHandRaise(kSeatMine);
  ClearSelectToggles();
  return any;
}

void CTableModel::ClearSelectToggles() {
  for (int32_t& toggle : Game.SelectToggles) toggle = 0;
}

// Adds to the selection without clearing it first. The count must match exactly: with 7, 7, 7, 9,
// 9 and n = 2 the nines are raised and the sevens stay down.
void CTableModel::SelectByCount(int n) {
  CardSlot* hand = m_hands[kSeatMine];
  for (int i = 0; i < kHandSlots; ++i) {
    if (!hand[i].Present || CountSameValue(kSeatMine, hand[i].Id) != n) continue;
    hand[i].Selected = 1;
    hand[i].Y = 0;
  }
}

// Raises the cards whose face occurs four times or more, and the jokers when the four of them are
// in the hand. The ids 104 to 107 map to jokers[0] to jokers[3].
void CTableModel::SelectBombs() {
  CardSlot* hand = m_hands[kSeatMine];
  bool jokers[4] = {false, false, false, false};
  for (int i = 0; i < kHandSlots; ++i)
    if (hand[i].Present && IsJoker(hand[i].Id)) jokers[hand[i].Id - 104] = true;
  const bool allJokers = jokers[0] && jokers[1] && jokers[2] && jokers[3];
  for (int i = 0; i < kHandSlots; ++i) {
    if (!hand[i].Present) continue;
    CardId id = hand[i].Id;
    bool bomb = IsJoker(id) ? allJokers
                            : GetCardSuit(id) >= 0 && CountFaceInHand(kSeatMine, GetCardFace(id)) >= 4;
    if (!bomb) continue;
    hand[i].Selected = 1;
    hand[i].Y = 0;
  }
}

// A press first drops the whole selection, cards picked by hand included. If the button was off,
// its cards are raised and the other toggles cleared, so pressing kind 1 after kind 0 leaves kind
// 1 set. A second press on the same button just drops the cards.
void CTableModel::PressSelectButton(int kind) {
  if (kind < 0 || kind >= kSelectKinds) return;
  ResetHandRaise(kSeatMine);
  if (!Game.SelectToggles[kind]) {
    if (kind == kSelectBombs)
      SelectBombs();
    else
      SelectByCount(kind + 1);
    for (int other = 0; other < kSelectKinds; ++other)
      if (other != kind) Game.SelectToggles[other] = 0;
  }
  // The flip comes last because the branch above needs the state before the press.
  Game.SelectToggles[kind] = Game.SelectToggles[kind] ? 0 : 1;
}

void CTableModel::SelectFirstCard() {
  ResetHandRaise(kSeatMine);
  int first = FirstPresentSlot(kSeatMine);
  if (first < 0) return;
  m_hands[kSeatMine][first].Selected = 1;
  m_hands[kSeatMine][first].Y = 0;
}

// Unselected and empty slots give kNoCard in their own positions, so the ids are not packed.
// GetUnselectedCards is the counterpart: between them the two lists hold the present cards once.
int CTableModel::GetSelectedCards(CardId ids[kHandSlots]) const {
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i) {
    const CardSlot& slot = m_hands[kSeatMine][i];
    bool take = slot.Present && slot.Selected;
    ids[i] = take ? slot.Id : kNoCard;
    n += take ? 1 : 0;
  }
  return n;
}

int CTableModel::GetUnselectedCards(CardId ids[kHandSlots]) const {
  int n = 0;
  for (int i = 0; i < kHandSlots; ++i) {
    const CardSlot& slot = m_hands[kSeatMine][i];
    bool take = slot.Present && !slot.Selected;
    ids[i] = take ? slot.Id : kNoCard;
    n += take ? 1 : 0;
  }
  return n;
}

BOOL CTableModel::HasSelection() const {
  for (const CardSlot& slot : m_hands[kSeatMine])
    if (slot.Present && slot.Selected) return TRUE;
  return FALSE;
}

BOOL CTableModel::CanPlaySelection() const {
  if (Turn.SeatToPlay != kSeatMine || m_watcher) return FALSE;
  CardId selection[kHandSlots];
  if (GetSelectedCards(selection) == 0) return FALSE;
  CardType type = GetHandType(selection);
  if (type == CT_INVALID) return FALSE;
  // A player who leads has nothing to beat, so a valid type is enough and LastPlay is not looked
  // at. Otherwise the comparison must be above 0, and a selection that merely equals the last play
  // is refused.
  if (Turn.MustLead) return TRUE;
  return CompareCardSets(type, selection, Turn.LastPlayType, Turn.LastPlay) > 0 ? TRUE : FALSE;
}

int CTableModel::TrackPointer(CPoint client) {
  // While my hand is face down or empty the state is not updated, and the previous one is
  // returned.
  if (IsHandFaceUp(kSeatMine)) Game.CursorState = HitTestMyCardAt(client) >= 0 ? 1 : 0;
  return Game.CursorState;
}

// ---- drawing ----

CRect CTableModel::GetElementBounds(const TableElement& element) const {
  // A part that is not shown gives an empty rectangle. The hand's loop tests the seat in its
  // condition, before the seat is used as an index.
  switch (element.Kind) {
    case kElementBackground:
      return m_geometry.ClientRect();
    case kElementPile: {
      CRect bounds;
      for (int i = 0; i < kPileSlots; ++i)
        if (m_pile[i].Present) bounds |= GetPileCardRect(i);
      return bounds;
    }
    case kElementPlate:
      return m_geometry.GetPlateRect(element.Seat);
    case kElementHand: {
      CRect bounds;
      for (int i = 0; i < kHandSlots && IsValidSeat(element.Seat); ++i)
        if (m_hands[element.Seat][i].Present) bounds |= GetHandCardRect(element.Seat, i);
      return bounds;
    }
    case kElementPlayed:
      return GetPlayedBounds(element.Seat);
    case kElementClock:
      return GetShownClockRect();
    case kElementTicketsTip:
      return IsTicketsTipShown() ? m_geometry.GetTicketsTipRect(m_tipSize) : CRect();
    default:
      return CRect();
  }
}

// Writes the cards in drawing order, later ones over earlier ones, and returns how many. The array
// must have room for 27 entries.
int CTableModel::ListHandDraws(int seat, CardDraw* out) const {
  const CardSlot* hand = HandSlots(seat);
  if (!hand) return 0;
  // An open top hand lies right over left, so that each card's corner index shows.
  const bool reversed = seat == kSeatTop && Turn.PartnerHandFaceUpShown;
  int n = 0;
  for (int k = 0; k < kHandSlots; ++k) {
    int i = reversed ? kHandSlots - 1 - k : k;
    if (!hand[i].Present) continue;
    out[n].Rect = GetHandCardRect(seat, i);
    out[n].Picture = HandCardPicture(seat, hand[i].Id, hand[i].FaceUp);
    ++n;
  }
  return n;
}

// Like ListHandDraws, this needs room for 27 entries and gives them in drawing order.
int CTableModel::ListPlayedDraws(int seat, CardDraw* out) const {
  const CardSlot* played = PlayedSlots(seat);
  if (!played) return 0;
  const CRect area = m_geometry.GetPlayedRect(seat);
  // The right seat's first card lies at its right end, on top.
  const bool reversed = seat == kSeatRight;
  int n = 0;
  for (int k = 0; k < kHandSlots; ++k) {
    int i = reversed ? kHandSlots - 1 - k : k;
    if (!played[i].Present) continue;
    out[n].Rect = CardRectAt(area, played[i], CSize(kCardWidth, kCardHeight));
    out[n].Picture = PlayedCardPicture(played[i].Id);
    ++n;
  }
  return n;
}

// The array must have room for 108 entries. Deeper cards lie lower in their column, so drawing
// them first leaves their bottom edges showing.
int CTableModel::ListPileDraws(CardDraw* out) const {
  int n = 0;
  // Slot 0, the next to deal, lies on top.
  for (int i = kPileSlots - 1; i >= 0; --i) {
    if (!m_pile[i].Present) continue;
    out[n].Rect = GetPileCardRect(i);
    out[n].Picture = PileCardPicture(m_pile[i].Id, m_pile[i].FaceUp);
    ++n;
  }
  return n;
}

BOOL CTableModel::GetClockDigits(CRect* rect, int digits[2]) const {
  CRect r = GetShownClockRect();
  if (r.IsRectEmpty()) return FALSE;
  // Two digits can show no more than 99, and 7 seconds come out as 0 and 7. When no clock is
  // shown, the digits and the rectangle are left untouched.
  int seconds = ClampValue(Turn.Countdown, 0, 99);
  digits[0] = seconds / 10;
  digits[1] = seconds % 10;
  if (rect) *rect = r;
  return TRUE;
}

// The amount shows during frames 2 to 6. A negative one is refused because its sign is no digit.
// The arrays need room for 10 entries, the length of the largest 32-bit number.
int CTableModel::ListTicketsDigits(const CRect& tip, CSize digit, int* digits, CRect* rects) const {
  if (Game.TicketsFrame < 2 || Game.TicketsFrame > 6 || Game.TicketsAmount < 0) return 0;
  char text[16];
  int n = snprintf(text, sizeof text, "%d", Game.TicketsAmount);
  n = ClampValue(n, 0, 10);
  for (int k = 0; k < n; ++k) {
    digits[k] = text[k] - '0';
    // The row is centred on 114 plus one digit width: three digits 10 wide start at 114 - 15 + 10
    // = 109, then 119 and 129.
    int left = tip.left + 114 - (n * digit.cx) / 2 + (k + 1) * digit.cx;
    rects[k] = CRect(CPoint(left, tip.top + 18), digit);
  }
  return n;
}
