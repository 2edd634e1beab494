// The card table's model without a window: seats and chairs, the card areas and their
// bounds, the layout at both screen sizes, the hit test, sorting, the select buttons,
// what each element draws and which rectangle a change repaints.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/table/TableModel.h"
#include "tests/client/table/CardSetMaker.h"

namespace {

using cardtest::ParseCards;

// Ids on the heap, exactly 27 of them, so that a read past the end is caught.
std::unique_ptr<CardId[]> Ids(const std::vector<CardId>& cards) {
  // The caller owns the array, and in `Ids(v).get()` it lives only until the end of the full
  // statement. The pointer may go straight into a call but must not be kept in a variable for
  // later.
  std::unique_ptr<CardId[]> ids(new CardId[kHandSlots]);
  // A short list is filled up with kNoCard and a long one is cut at 27, so the callee can read
  // every slot whatever the test passes.
  for (int i = 0; i < kHandSlots; ++i) ids[i] = i < (int)cards.size() ? cards[i] : kNoCard;
  return ids;
}

// Consecutive ids: Range(40, 3) gives 40, 41, 42, and an n of 0 gives an empty list, which Ids
// turns into 27 entries of kNoCard.
std::vector<CardId> Range(CardId first, int n) {
  std::vector<CardId> v;
  for (int i = 0; i < n; ++i) v.push_back(first + i);
  return v;
}

// The present slots of an area, as slot numbers.
std::vector<int> PresentSlots(const CardSlot* slots) {
  std::vector<int> v;
  for (int i = 0; i < kHandSlots; ++i)
    if (slots[i].Present) v.push_back(i);
  return v;
}

// Both ends are included. A last below first gives an empty list, which is how the cases write an
// empty hand (0, -1).
std::vector<int> SlotRange(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// My hand's ids from the left, and which of them are raised.
std::vector<CardId> HandIds(const CTableModel& m, int seat = kSeatMine) {
  std::vector<CardId> v;
  for (int i = 0; i < kHandSlots; ++i)
    if (m.HandSlots(seat)[i].Present) v.push_back(m.HandSlots(seat)[i].Id);
  return v;
}

// Besides collecting ids from the left, this checks on each call that a card's height agrees with
// its selection: a selected card lies at Y 0, an unselected one kRaiseOffset lower. EXPECT is used
// because ASSERT cannot return from a function with a result.
std::vector<CardId> RaisedIds(const CTableModel& m) {
  std::vector<CardId> v;
  for (int i = 0; i < kHandSlots; ++i) {
    const CardSlot& s = m.HandSlots(kSeatMine)[i];
    if (!s.Present) continue;
    EXPECT_EQ(s.Selected ? 0 : kRaiseOffset, s.Y) << "slot " << i;
    if (s.Selected) v.push_back(s.Id);
  }
  return v;
}

::testing::AssertionResult RectIs(const CRect& r, int l, int t, int rt, int b) {
  // Returning an AssertionResult rather than a bool lets a failing EXPECT_TRUE print the rectangle
  // that was actually found.
  if (r.left == l && r.top == t && r.right == rt && r.bottom == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// A seated table at a client size, my hand dealt face up.
struct Table {
  CTableModel m;
  explicit Table(BOOL small = FALSE, int w = 960, int h = 900, int chair = 0) {
    // Metrics and viewer are set before the card areas are reset, since the reset slots take their
    // places from the metrics' steps and my row's facing depends on whether the viewer watches.
    m.SetMetrics(MakeTableMetrics(small));
    m.SetClientSize(w, h);
    m.SetViewer(chair, FALSE);
    m.ResetCardAreas();
  }
  void Hand(const std::string& cards, int seat = kSeatMine) {
    // The count passed is the number of cards parsed, so the hand comes out centred. Its first
    // slot is (27 - n) / 2 rounded down: 2 cards lie in 12 and 13, 5 cards in 11..15, 12 cards in
    // 7..18. The slot numbers in the tests below rest on this.
    std::vector<CardId> v = ParseCards(cards);
    m.SetHandCards(seat, (int)v.size(), Ids(v).get());
  }
};

// Shared by the seat tests and changed by one of them, so each test that reads it calls
// NamePlayers first.
PlayerInfo g_players[kSeatCount];

void NamePlayers() {
  // Clearing the whole array first wipes what an earlier test left, such as a name without a
  // terminator. User ids are 100 plus the chair, so a plate's id tells which chair filled it.
  memset(g_players, 0, sizeof g_players);
  for (int c = 0; c < kSeatCount; ++c) {
    g_players[c].UserId = 100 + c;
    snprintf(g_players[c].UserName, sizeof g_players[c].UserName, "player%d", c);
  }
}

// ---- seats and chairs ----

TEST(TableSeats, EveryOwnChairPutsMeAtTheBottomAndMyPartnerOpposite) {
  NamePlayers();
  for (int mine = 0; mine < kSeatCount; ++mine) {
    CTableModel m;
    m.SetViewer(mine, FALSE);
    m.FillPlates(g_players);
    for (int chair = 0; chair < kSeatCount; ++chair) {
      // The 3 puts my own chair at seat 3, and adding 4 leaves the remainder as it is. With my
      // chair 2, chair 0 gives (0 - 2 + 7) % 4 = 1, the top seat, where my partner sits.
      int seat = (chair - mine + 3 + 4) % 4;
      EXPECT_EQ(seat, m.ChairToSeat(chair)) << "mine " << mine << " chair " << chair;
      // Two ways to the same seat must agree: ChairToSeat depends on the filled plates, while the
      // static SeatOfChair works from the two chair numbers alone.
      EXPECT_EQ(seat, CTableModel::SeatOfChair(chair, mine));
      EXPECT_EQ(chair, m.SeatToChair(seat));
      EXPECT_EQ(100 + chair, m.GetPlate(seat)->UserId);
      EXPECT_STREQ(g_players[chair].UserName, m.GetPlate(seat)->Name);
    }
    EXPECT_EQ(kSeatMine, m.ChairToSeat(mine));
    EXPECT_EQ(kSeatTop, m.ChairToSeat((mine + 2) % 4));
  }
  // My chair 2: chairs 3, 0, 1, 2 sit at seats 0, 1, 2, 3.
  CTableModel m;
  m.SetViewer(2, FALSE);
  m.FillPlates(g_players);
  EXPECT_EQ(0, m.ChairToSeat(3));
  EXPECT_EQ(1, m.ChairToSeat(0));
  EXPECT_EQ(2, m.ChairToSeat(1));
  EXPECT_EQ(3, m.ChairToSeat(2));
}

TEST(TableSeats, AChairOutsideTheTableFillsNoPlateAndMapsNothing) {
  NamePlayers();
  // The extreme values matter because adding to INT_MAX or subtracting from INT_MIN would overflow
  // a signed int. The range has to be checked before any arithmetic on the chair.
  for (int32_t bad : {-1, 4, 7, INT_MIN, INT_MAX}) {
    CTableModel m;
    m.SetViewer(bad, TRUE);
    EXPECT_EQ(-1, m.MyChair());
    m.FillPlates(g_players);
    for (int seat = 0; seat < kSeatCount; ++seat) {
      EXPECT_EQ(-1, m.GetPlate(seat)->Chair);
      EXPECT_EQ(0, m.GetPlate(seat)->UserId);
      EXPECT_STREQ("", m.GetPlate(seat)->Name);
    }
    // Unfilled plates carry chair -1, so a search for chair -1 must be refused up front; a plain
    // comparison would match an empty plate and return its seat.
    for (int chair : {-1, 0, 1, 2, 3, 4, bad}) EXPECT_EQ(kNoSeat, m.ChairToSeat(chair)) << bad << " " << chair;
    // Here the chair asked for is a real one and only the viewer's own chair is bad; that alone
    // leaves no seat to name.
    EXPECT_EQ(kNoSeat, CTableModel::SeatOfChair(1, bad));
  }
  // Before any plate is filled no chair is at the table, chair 0 included.
  CTableModel fresh;
  EXPECT_EQ(kNoSeat, fresh.ChairToSeat(0));
  // Seats and chairs out of range reach nothing.
  CTableModel m;
  m.SetViewer(1, FALSE);
  m.FillPlates(g_players);
  for (int bad : {-1, 4, INT_MAX}) {
    EXPECT_EQ(kNoSeat, m.ChairToSeat(bad));
    EXPECT_EQ(-1, m.SeatToChair(bad));
    EXPECT_EQ(nullptr, m.GetPlate(bad));
    EXPECT_EQ(nullptr, m.HandSlots(bad));
    EXPECT_STREQ("", m.BuildPlateText(bad));
    // Nothing is expected of this call except that it returns without touching a plate outside the
    // four.
    m.SetPlateReady(bad, TRUE);
    EXPECT_EQ(0, m.CountHandCards(bad));
  }
}

TEST(TableSeats, APlateNameIsTerminatedAndCutAtACharacter) {
  NamePlayers();
  // A name that fills its field without a terminator, a GBK character at its end.
  memset(g_players[1].UserName, 'a', sizeof g_players[1].UserName);
  g_players[1].UserName[30] = (char)0xCB;
  g_players[1].UserName[31] = (char)0xAB;
  CTableModel m;
  m.SetViewer(0, FALSE);
  m.FillPlates(g_players);
  // With my chair 0, chair 1 sits at seat (1 - 0 + 7) % 4 = 0. The source name has no zero byte,
  // so its copy must be bounded by the field and not by a string length.
  const SeatPlate* plate = m.GetPlate(m.ChairToSeat(1));
  EXPECT_EQ(30u, strlen(plate->Name));  // 31 bytes would halve the character
  EXPECT_EQ(std::string(30, 'a'), plate->Name);
}

TEST(TableSeats, ThePlateTextCountsTheHand) {
  NamePlayers();
  Table t;
  // The plates are filled after Table has set the viewer, because the viewer's chair decides which
  // player lands on which seat. The viewer is chair 0, hence player0 at my seat.
  t.m.FillPlates(g_players);
  EXPECT_STREQ("player0", t.m.BuildPlateText(kSeatMine));
  t.m.SetHandCards(kSeatMine, 27, Ids(Range(0, 27)).get());
  EXPECT_STREQ("player0 (27)", t.m.BuildPlateText(kSeatMine));
  // The returned text is also kept in the plate, so both must read the same after a build.
  EXPECT_STREQ("player0 (27)", t.m.GetPlate(kSeatMine)->Text);
}

// ---- card areas ----

TEST(TableCards, SetHandCardsCentresTheHandAndStaysInsideIt) {
  // n is the count passed to the call and ids the number of real ids in the list; they differ on
  // purpose. The count only chooses the first slot, and the ids then fill on from there. With n 9
  // and 27 ids the start is slot 9, so 18 ids fit and the rest are dropped at slot 26.
  struct Case {
    const char* what;
    int n;
    int ids;
    int first, last;
  } cases[] = {
      {"9 cards fill 9..17", 9, 9, 9, 17},
      {"27 cards fill every slot", 27, 27, 0, 26},
      {"one card sits in the middle", 1, 1, 13, 13},
      {"a count of -1 counts as 0: ids start in the middle, stop at 26", -1, 27, 13, 26},
      {"a count of 40 counts as 27", 40, 27, 0, 26},
      {"more ids than the count stop at slot 26", 9, 27, 9, 26},
      {"a count of 0 with no ids leaves the hand empty", 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    for (int seat = 0; seat < kSeatCount; ++seat) {
      Table t;
      CardSlot pileBefore[kPileSlots];
      // A copy of the whole pile, compared byte for byte afterwards, catches a write that runs out
      // of the hand into the pile. The loop over the other seats does the same for their hands.
      memcpy(pileBefore, t.m.PileSlots(), sizeof pileBefore);
      t.m.SetHandCards(seat, c.n, Ids(Range(40, c.ids)).get());
      EXPECT_EQ(SlotRange(c.first, c.last), PresentSlots(t.m.HandSlots(seat))) << c.what << ", seat " << seat;
      // The empty case has last -1 and so no first card whose id could be looked at.
      if (c.last >= c.first) {
        EXPECT_EQ(40, t.m.HandSlots(seat)[c.first].Id) << c.what;
      }
      EXPECT_EQ(0, memcmp(pileBefore, t.m.PileSlots(), sizeof pileBefore)) << c.what;
      for (int other = 0; other < kSeatCount; ++other) {
        if (other != seat) {
          EXPECT_EQ(0, t.m.CountHandCards(other)) << c.what;
        }
      }
    }
  }
  // -1 ids are skipped, not counted as cards.
  Table t;
  // The three real ids move together into slots 12, 13 and 14. The gaps in the list leave no gaps
  // in the hand.
  t.m.SetHandCards(kSeatMine, 3, Ids({5, -1, 6, -1, 7}).get());
  EXPECT_EQ(SlotRange(12, 14), PresentSlots(t.m.HandSlots(kSeatMine)));
  // A hand put afresh is unraised and unselected at my offset; the top hand at 0.
  t.m.ToggleCard(12);
  t.m.SetHandCards(kSeatMine, 3, Ids({1, 2, 3}).get());
  EXPECT_TRUE(RaisedIds(t.m).empty());
  t.m.SetHandCards(kSeatTop, 2, Ids({1, 2}).get());
  for (int i = 0; i < kHandSlots; ++i) EXPECT_EQ(0, t.m.HandSlots(kSeatTop)[i].Y);
  // Bad seats and a null id list change nothing.
  t.m.SetHandCards(-1, 27, Ids(Range(0, 27)).get());
  t.m.SetHandCards(4, 27, Ids(Range(0, 27)).get());
  t.m.SetHandCards(kSeatMine, 5, nullptr);
  EXPECT_EQ(0, t.m.CountHandCards(kSeatMine));
}

TEST(TableCards, PutPlayedCardsCentresTopAndBottomAndStartsTheSidesAtSlot0) {
  // The count moves the start only for the top and bottom seats. For the sides it has no effect:
  // with 27 ids a count of -1 and one of 40 both fill 0..26, while for my seat -1 starts at 13 and
  // 3 starts at 12.
  struct Case {
    int seat, n, ids, first, last;
  } cases[] = {
      {kSeatTop, 9, 9, 9, 17},   {kSeatMine, 9, 9, 9, 17},  {kSeatLeft, 9, 9, 0, 8},   {kSeatRight, 9, 9, 0, 8},
      {kSeatMine, -1, 27, 13, 26}, {kSeatLeft, -1, 27, 0, 26}, {kSeatTop, 40, 27, 0, 26}, {kSeatRight, 40, 27, 0, 26},
      {kSeatMine, 3, 27, 12, 26},
  };
  for (const Case& c : cases) {
    Table t;
    t.m.PutPlayedCards(c.seat, c.n, Ids(Range(60, c.ids)).get());
    EXPECT_EQ(SlotRange(c.first, c.last), PresentSlots(t.m.PlayedSlots(c.seat)))
        << "seat " << c.seat << " n " << c.n << " ids " << c.ids;
    EXPECT_EQ(c.last - c.first + 1, t.m.CountPlayedCards(c.seat));
    // Played cards and hand are separate areas of the same seat; putting down a play does not add
    // to the hand.
    EXPECT_EQ(0, t.m.CountHandCards(c.seat));
  }
  Table t;
  // Both calls must be dropped, not redirected to a neighbouring seat, so all four areas still
  // count 0.
  t.m.PutPlayedCards(-1, 5, Ids(Range(0, 5)).get());
  t.m.PutPlayedCards(9, 5, Ids(Range(0, 5)).get());
  for (int seat = 0; seat < kSeatCount; ++seat) EXPECT_EQ(0, t.m.CountPlayedCards(seat));
}

TEST(TableCards, SetHandIdsStartsAtTheFirstPresentSlotAndSorts) {
  Table t;
  // One card at slot 13; 27 ids go into 13..26 only, sorted high to low.
  t.m.SetHandCards(kSeatTop, 1, Ids({0}).get());
  ASSERT_EQ(SlotRange(13, 13), PresentSlots(t.m.HandSlots(kSeatTop)));
  // Unlike SetHandCards this writes ids only and takes no count. From slot 13 to slot 26 there is
  // room for 14 of the 27 ids; they are written first and then sorted among themselves.
  t.m.SetHandIds(kSeatTop, Ids(Range(0, 27)).get());
  EXPECT_EQ(SlotRange(13, 13), PresentSlots(t.m.HandSlots(kSeatTop)));  // presence unchanged
  std::vector<CardId> written;
  for (int i = 13; i < kHandSlots; ++i) written.push_back(t.m.HandSlots(kSeatTop)[i].Id);
  // The 14 ids 0..13 (3 to 2 of clubs and the 3 of the second pack), high to low.
  EXPECT_EQ((std::vector<CardId>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 13}), written);
  // The slots left of the first present one stay outside both the writing and the sort and keep
  // the id 0 they had.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(0, t.m.HandSlots(kSeatTop)[i].Id);

  // With no present slot nothing is written.
  Table empty;
  CardSlot before[kHandSlots];
  memcpy(before, empty.m.HandSlots(kSeatLeft), sizeof before);
  // With no present slot there is no place to start from, so the whole area must stay equal to the
  // copy taken before.
  empty.m.SetHandIds(kSeatLeft, Ids(Range(0, 27)).get());
  EXPECT_EQ(0, memcmp(before, empty.m.HandSlots(kSeatLeft), sizeof before));
  // A bad seat and a null list have nothing to compare; the two calls only have to return without
  // an invalid access.
  empty.m.SetHandIds(5, Ids(Range(0, 27)).get());
  empty.m.SetHandIds(kSeatMine, nullptr);
}

TEST(TableCards, GetHandCardsGivesIdsPerSlot) {
  Table t;
  t.m.SetHandCards(kSeatMine, 2, Ids({7, 8}).get());
  CardId ids[kHandSlots];
  EXPECT_EQ(2, t.m.GetHandCards(kSeatMine, ids));
  // The result is indexed by slot and not packed: two cards lie at 12 and 13 and the other 25
  // entries read -1. The return value is the number of cards.
  for (int i = 0; i < kHandSlots; ++i) EXPECT_EQ(i == 12 ? 7 : i == 13 ? 8 : -1, ids[i]);
  // A bad seat still overwrites the caller's array, so ids from an earlier call cannot be taken
  // for this seat's cards.
  EXPECT_EQ(0, t.m.GetHandCards(-3, ids));
  for (int i = 0; i < kHandSlots; ++i) EXPECT_EQ(-1, ids[i]);
}

TEST(TableCards, FaceIndexAndPictures) {
  struct Case {
    CardId id;
    int face;
  } cases[] = {{0, 0},     {12, 12},  {13, 0},   {25, 12},       {26, 13},      {103, 51},
               {104, 52},  {105, 53}, {106, 52}, {107, 53},      {-1, kNoFace}, {108, kNoFace},
               {1000, kNoFace}, {-2, kNoFace}, {INT_MAX, kNoFace}, {INT_MIN, kNoFace}};
  // Below 104 the face is id / 26 * 13 + id % 13, as both copies of a card share one face: 13
  // gives 0, 26 gives 13, 103 gives 39 + 12 = 51. From 104 on the jokers alternate between 52 and
  // 53. Anything outside 0..107 has no face.
  for (const Case& c : cases) EXPECT_EQ(c.face, GetFaceIndex(c.id)) << c.id;
  // A card that is no card draws its back, whatever area it lies in.
  EXPECT_EQ(kBmpBackMine, HandCardPicture(kSeatMine, 500, 1));
  EXPECT_EQ(kBmpBackTop, PlayedCardPicture(-7));
  EXPECT_EQ(kBmpBackPile, PileCardPicture(108, 1));
  EXPECT_EQ(kBmpFaceLarge + 52, HandCardPicture(kSeatMine, 104, 1));
  EXPECT_EQ(kBmpBackMine, HandCardPicture(kSeatMine, 104, 0));
  // The side seats share their face pictures except for the jokers, of which the right seat has
  // its own. Here 107 is joker face 53.
  EXPECT_EQ(kBmpFaceSide + 53, HandCardPicture(kSeatLeft, 107, 1));
  EXPECT_EQ(kBmpBigJokerRight, HandCardPicture(kSeatRight, 107, 1));
  EXPECT_EQ(kBmpSmallJokerRight, HandCardPicture(kSeatRight, 106, 1));
  EXPECT_EQ(kBmpFaceSide + 51, HandCardPicture(kSeatRight, 103, 1));
  EXPECT_EQ(kBmpFacePile + 7, PileCardPicture(7, 1));
  // A bad seat has no picture at all, not even a back, and gives 0.
  EXPECT_EQ(0, HandCardPicture(4, 3, 1));
  EXPECT_EQ(kCardSizeSide, CardSizeOfPicture(kBmpBigJokerRight));
  EXPECT_EQ(kCardSizeLarge, CardSizeOfPicture(kBmpBackMine));
  // The five spare entries let a list that grew longer than kCardPictureCount show up as a wrong
  // count instead of running past the array.
  int ids[kCardPictureCount + 5];
  EXPECT_EQ(kCardPictureCount, ListCardPictureIds(ids, kCardPictureCount + 5));
}

// ---- layout ----

TEST(TableLayout, TheScreenWidthChoosesTheMetrics) {
  EXPECT_TRUE(IsSmallScreenWidth(800));
  EXPECT_FALSE(IsSmallScreenWidth(801));
  TableMetrics small = MakeTableMetrics(IsSmallScreenWidth(800));
  TableMetrics normal = MakeTableMetrics(IsSmallScreenWidth(801));
  // Comparing whole vectors checks the row in one go and prints both on failure. The order is the
  // four hand steps by seat, then played step, plate length and plate thickness.
  EXPECT_EQ((std::vector<int>{11, 14, 11, 14, 14, 240, 24}),
            (std::vector<int>{small.HandStep[0], small.HandStep[1], small.HandStep[2], small.HandStep[3],
                              small.PlayedStep, small.PlateLength, small.PlateThickness}));
  EXPECT_EQ((std::vector<int>{12, 15, 12, 15, 15, 240, 28}),
            (std::vector<int>{normal.HandStep[0], normal.HandStep[1], normal.HandStep[2], normal.HandStep[3],
                              normal.PlayedStep, normal.PlateLength, normal.PlateThickness}));
}

TEST(TableLayout, RectanglesAtBothSizes) {
  // The table of an 800-pixel screen (600 x 540) and of an 801-pixel one (600 x 540
  // too, so that only the metrics differ).
  CTableGeometry s(MakeTableMetrics(TRUE), 600, 540);
  CTableGeometry n(MakeTableMetrics(FALSE), 600, 540);
  // Two small cases traced: my hand is 435 wide and centred at 300, so it starts at 300 - 217 = 83
  // and ends at 518. It stands on the plate at 540 - 24 = 516 and is 96 + 14 = 110 high, room for
  // a raised card. Side hands centre on y 250, which is 20 above the middle: 250 - 168 = 82 to
  // 418.
  struct Case {
    const char* what;
    CRect got;
    int l, t, r, b;
  } cases[] = {
      // small: E side = 50 + 26 * 11 = 336, E across = 71 + 26 * 14 = 435, P = 435, t = 24
      {"small left hand", s.GetHandRect(0), 24, 82, 92, 418},
      {"small top hand", s.GetHandRect(1), 83, 24, 518, 134},
      {"small right hand", s.GetHandRect(2), 508, 82, 576, 418},
      {"small my hand", s.GetHandRect(3), 83, 406, 518, 516},
      {"small left plate", s.GetPlateRect(0), 0, 130, 24, 370},
      {"small top plate", s.GetPlateRect(1), 180, 0, 420, 24},
      {"small right plate", s.GetPlateRect(2), 576, 130, 600, 370},
      {"small my plate", s.GetPlateRect(3), 180, 516, 420, 540},
      {"small left played", s.GetPlayedRect(0), 102, 202, 537, 298},
      {"small top played", s.GetPlayedRect(1), 83, 134, 518, 230},
      {"small right played", s.GetPlayedRect(2), 63, 202, 498, 298},
      {"small my played", s.GetPlayedRect(3), 83, 298, 518, 394},
      {"small left clock", s.GetClockRect(0), 108, 238, 138, 262},
      {"small top clock", s.GetClockRect(1), 285, 138, 315, 162},
      {"small right clock", s.GetClockRect(2), 462, 238, 492, 262},
      {"small my clock", s.GetClockRect(3), 178, 360, 208, 384},
      {"pile", s.GetPileRect(), 245, 180, 355, 320},
      // normal: E side = 362, E across = 461, P = 461, t = 28
      {"normal left hand", n.GetHandRect(0), 28, 69, 96, 431},
      {"normal top hand", n.GetHandRect(1), 70, 28, 531, 138},
      {"normal right hand", n.GetHandRect(2), 504, 69, 572, 431},
      {"normal my hand", n.GetHandRect(3), 70, 402, 531, 512},
      {"normal left plate", n.GetPlateRect(0), 0, 130, 28, 370},
      {"normal my plate", n.GetPlateRect(3), 180, 512, 420, 540},
      {"normal top played", n.GetPlayedRect(1), 70, 138, 531, 234},
      {"normal right played", n.GetPlayedRect(2), 33, 202, 494, 298},
      {"normal my played", n.GetPlayedRect(3), 70, 294, 531, 390},
      {"normal top clock", n.GetClockRect(1), 285, 142, 315, 166},
      {"no seat", n.GetHandRect(4), 0, 0, 0, 0},
      {"no seat", n.GetPlateRect(-1), 0, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_TRUE(RectIs(c.got, c.l, c.t, c.r, c.b)) << c.what;
  // The top clock sits 114 pixels below the top plate's inner edge.
  EXPECT_EQ(s.GetPlateRect(1).bottom + 114, s.GetClockRect(1).top);
  // The 114 is the top hand's height of 110 plus a gap of 4. Plate thickness drops out, so the
  // same distance holds for both metrics.
  EXPECT_EQ(n.GetPlateRect(1).bottom + 114, n.GetClockRect(1).top);
}

TEST(TableLayout, ControlPlaces) {
  CTableGeometry g(MakeTableMetrics(FALSE), 960, 900);
  // The tool buttons are squares as wide as the plate is thick, packed leftwards from the bottom
  // right corner: 932, 904, 876 and so on at 28 each. The two value sorts share one place. Pass
  // and Play are 80 wide with 20 between them, centred on 480. An unknown id gives an empty
  // rectangle.
  struct Case {
    unsigned id;
    int l, t, r, b;
  } cases[] = {
      {kIdPass, 390, 716, 470, 746},        {kIdPlay, 490, 716, 570, 746},
      {kIdStart, 440, 716, 520, 746},       {kIdAskToSee, 0, 872, 60, 900},
      {kIdSortValueDown, 792, 872, 820, 900}, {kIdSortValueUp, 792, 872, 820, 900},
      {kIdSortByCount, 820, 872, 848, 900}, {kIdSelectSingles, 848, 872, 876, 900},
      {kIdSelectPairs, 876, 872, 904, 900}, {kIdSelectTriples, 904, 872, 932, 900},
      {kIdSelectBombs, 932, 872, 960, 900}, {kIdExchange, 880, 30, 943, 82},
      {4242, 0, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_TRUE(RectIs(g.GetControlRect(c.id), c.l, c.t, c.r, c.b)) << c.id;
  // The tip's right edge meets the exchange button's left edge at 880, and its size is taken off
  // to the left: 880 - 150 = 730. The top is 35, so the bottom is 95.
  EXPECT_TRUE(RectIs(g.GetTicketsTipRect(CSize(150, 60)), 730, 35, 880, 95));
  // The tool buttons are 24 x 24 on a small screen.
  CTableGeometry s(MakeTableMetrics(TRUE), 600, 540);
  EXPECT_TRUE(RectIs(s.GetControlRect(kIdSelectBombs), 576, 516, 600, 540));
}

TEST(TableLayout, PlateTextIsCentredInItsPlate) {
  CTableGeometry g(MakeTableMetrics(FALSE), 960, 900);
  // The text is 16 high in a 28 thick plate, which leaves 6 on each side. On the side plates it is
  // turned, so its length runs along y, centred on 430: 430 - 50 = 380 going down, 430 + 50 = 480
  // going up. The left origin is 28 - 6 = 22, as the turned text extends to the left of it.
  const CSize text(100, 16);
  EXPECT_TRUE(CPoint(22, 380) == g.PlateTextOrigin(kSeatLeft, text));   // runs down from y 380
  EXPECT_TRUE(CPoint(430, 6) == g.PlateTextOrigin(kSeatTop, text));
  EXPECT_TRUE(CPoint(938, 480) == g.PlateTextOrigin(kSeatRight, text));  // runs up from y 480
  EXPECT_TRUE(CPoint(430, 878) == g.PlateTextOrigin(kSeatMine, text));
}

TEST(TableLayout, SizeChangesAreTakenOnlyWhenTheyAreSizes) {
  CTableModel m;
  EXPECT_TRUE(m.SetClientSize(960, 900));
  // TRUE means that the size changed, so repeating a size gives FALSE. Zero and negative sizes are
  // refused and the last good size stays in force; a minimised window, for one, reports a size of
  // zero.
  EXPECT_FALSE(m.SetClientSize(960, 900));
  EXPECT_FALSE(m.SetClientSize(0, 500));
  EXPECT_FALSE(m.SetClientSize(500, 0));
  EXPECT_FALSE(m.SetClientSize(-5, 500));
  EXPECT_EQ(960, m.Geometry().Width());
  EXPECT_TRUE(m.SetClientSize(600, 540));
  EXPECT_EQ(540, m.Geometry().Height());
}

TEST(TableLayout, ResetPlacesEverySlot) {
  CTableModel m;
  m.SetMetrics(MakeTableMetrics(FALSE));
  m.SetViewer(0, FALSE);
  m.ResetCardAreas();
  // Slot places are relative to their area, so no client size is needed here. Slot 0 is the left
  // or top end for the left seat's hand and mine, but the far end for the top and right seats.
  // With 27 slots, slot 5 of the top hand lies at (26 - 5) * 15 = 315.
  EXPECT_EQ(0, m.PlayedSlots(0)[0].X);
  EXPECT_EQ(15 * 3, m.PlayedSlots(1)[3].X);
  EXPECT_EQ(26 * 15, m.PlayedSlots(2)[0].X);  // the right seat's first card at the right end
  EXPECT_EQ(0, m.PlayedSlots(2)[26].X);
  EXPECT_TRUE(CPoint(0, 5 * 12) == CPoint(m.HandSlots(0)[5].X, m.HandSlots(0)[5].Y));
  EXPECT_TRUE(CPoint(21 * 15, 0) == CPoint(m.HandSlots(1)[5].X, m.HandSlots(1)[5].Y));
  EXPECT_TRUE(CPoint(0, 21 * 12) == CPoint(m.HandSlots(2)[5].X, m.HandSlots(2)[5].Y));
  EXPECT_TRUE(CPoint(5 * 15, 14) == CPoint(m.HandSlots(3)[5].X, m.HandSlots(3)[5].Y));
  EXPECT_EQ(1, m.HandSlots(3)[5].Selectable);
  EXPECT_EQ(1, m.HandSlots(3)[5].FaceUp);
  EXPECT_EQ(0, m.HandSlots(1)[5].FaceUp);
  // No last play is stored as -1, since 0 is a real card.
  EXPECT_EQ(-1, m.Turn.LastPlay[0]);
  // A watcher's own row starts face down.
  m.SetViewer(0, TRUE);
  m.ResetHands();
  EXPECT_EQ(0, m.HandSlots(3)[5].FaceUp);
}

// ---- the hit test, selection and sorting ----

TEST(TableSelection, TheHitTestTakesTheRightmostVisibleCard) {
  Table t;
  t.Hand("3 4 5 6 7");  // slots 11..15 at x = 165, 180, ... 225
  t.m.ToggleCard(13);   // the 5 raised to y 0
  // The points are relative to the hand area. A card is 71 wide and 96 high, so slot 15 covers x
  // 225..295 and 296 is already outside. Raised, slot 13 covers y 0..95; unraised cards cover
  // 14..109. At (199, 105) the raised card no longer reaches down, and slot 12, from x 180, is
  // found beneath it.
  struct Case {
    const char* what;
    int x, y;
    int slot;
  } cases[] = {
      {"the overlap of two cards goes to the later one", 181, 50, 12},
      {"the strip of a card left of the next one", 179, 50, 11},
      {"the last card shows whole", 290, 50, 15},
      {"past the last card", 296, 50, -1},
      {"above the unraised cards, the raised one", 200, 5, 13},
      {"above an unraised card", 185, 5, -1},
      {"below a raised card, the card it covers", 199, 105, 12},
      {"the raised card's bottom edge", 199, 95, 13},
      {"before the first card", 164, 50, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.slot, t.m.HitTestMyCard(CPoint(c.x, c.y))) << c.what;
  // HitTestMyCardAt and TrackPointer take client coordinates, so the hand's corner is added to
  // reach the same card as above.
  CRect hand = t.m.Geometry().GetHandRect(kSeatMine);
  EXPECT_EQ(12, t.m.HitTestMyCardAt(CPoint(hand.left + 181, hand.top + 50)));
  EXPECT_EQ(-1, t.m.HitTestMyCardAt(CPoint(hand.left - 1, hand.top + 50)));
  EXPECT_EQ(1, t.m.TrackPointer(CPoint(hand.left + 181, hand.top + 50)));
  EXPECT_EQ(0, t.m.TrackPointer(CPoint(5, 5)));
  // A face-down hand keeps the arrow.
  t.m.SetHandFaceDown(kSeatMine);
  EXPECT_EQ(0, t.m.TrackPointer(CPoint(hand.left + 181, hand.top + 50)));
}

TEST(TableSelection, ToggleRaisesAndLowers) {
  Table t;
  t.Hand("3 4");
  EXPECT_TRUE(t.m.ToggleCard(13));
  EXPECT_EQ(std::vector<CardId>{1}, RaisedIds(t.m));
  EXPECT_TRUE(t.m.ToggleCard(13));
  EXPECT_TRUE(RaisedIds(t.m).empty());
  // Slot 0 is a valid index, but with two cards in 12 and 13 it holds none, so it is refused just
  // like an index out of range.
  for (int bad : {-1, 0, 27, 100}) EXPECT_FALSE(t.m.ToggleCard(bad));
  t.m.ToggleCard(12);
  // The result says whether anything was lowered; a second call finds nothing raised and gives
  // FALSE.
  EXPECT_TRUE(t.m.DeselectAll());
  EXPECT_FALSE(t.m.DeselectAll());
}

TEST(TableSelection, SortModesWithTheirExamples) {
  // By count, larger groups come first and equal groups go by value: the pair of small jokers
  // stands before the kings, and the singles run BJ, 4, 3. Mode 7 puts the pair of 3s before the
  // ace, which sorting by value from high to low would not do.
  struct Case {
    const char* what;
    const char* hand;
    int mode;
    const char* expected;
  } cases[] = {
      {"mode 1: A, 2, small joker from the left", "2 A SJ", kSortValueUp, "A 2 SJ"},
      {"mode 0: high to low", "2 A SJ 3 BJ", kSortValueDown, "BJ SJ 2 A 3"},
      {"mode 2: bombs, triples, pairs, singles", "3 K K 5 5 5 5 9 9 9 SJ SJ BJ 4", kSortByCount,
       "5 5 5 5 9 9 9 SJ SJ K K BJ 4 3"},
      {"any other mode sorts by counts", "3 3 A", 7, "3 3 A"},
  };
  for (const Case& c : cases) {
    Table t;
    t.Hand(c.hand);
    t.m.SortHand(kSeatMine, c.mode);
    std::vector<CardId> got = HandIds(t.m);
    std::vector<int> values, expected;
    // Values are compared instead of ids, so a case does not depend on which suit or pack the
    // parser picked for a card.
    for (CardId id : got) values.push_back(CTableModel::GetCardValue(id));
    for (CardId id : ParseCards(c.expected)) expected.push_back(CTableModel::GetCardValue(id));
    EXPECT_EQ(expected, values) << c.what;
  }
  // On equal values the higher suit comes first (spades, hearts, diamonds, clubs).
  Table t;
  t.m.SetHandCards(kSeatMine, 4, Ids({0, 26, 52, 78}).get());  // the four 3s
  t.m.SortHand(kSeatMine, kSortValueDown);
  EXPECT_EQ((std::vector<CardId>{78, 52, 26, 0}), HandIds(t.m));
  // Sorting upwards reverses the suits as well as the values, so here clubs lead and spades come
  // last.
  t.m.SortHand(kSeatMine, kSortValueUp);
  EXPECT_EQ((std::vector<CardId>{0, 26, 52, 78}), HandIds(t.m));
}

TEST(TableSelection, ASortKeepsTheSelectionById) {
  // Two copies of the 5 of clubs (2 and 15); the second one raised.
  for (int mode : {kSortValueDown, kSortValueUp, kSortByCount}) {
    Table t;
    t.m.SetHandCards(kSeatMine, 5, Ids({15, 40, 2, 104, 7}).get());
    // The slot is looked up by id so that the right one of the two equal cards is raised.
    for (int i = 0; i < kHandSlots; ++i)
      if (t.m.HandSlots(kSeatMine)[i].Id == 15) t.m.ToggleCard(i);
    for (int round = 0; round < 3; ++round) {
      // From each starting mode the three rounds pass through all three sorts, each working on the
      // order the last one left. Ids 2 and 15 agree in value and suit, so a selection matched on
      // those alone could move to the wrong copy.
      t.m.SortHand(kSeatMine, (mode + round) % 3);
      EXPECT_EQ(std::vector<CardId>{15}, RaisedIds(t.m)) << "mode " << mode << " round " << round;
    }
  }
}

TEST(TableSelection, SortByCountLeavesAHandOfMoreThanEightAlone) {
  Table t;
  // Nine cards of one value cannot come from two packs; such a hand is not sorted.
  std::vector<CardId> nine = {1, 14, 27, 40, 53, 66, 79, 92, 1, 0};
  t.m.SetHandCards(kSeatMine, 10, Ids(nine).get());
  t.m.SortHand(kSeatMine, kSortByCount);
  EXPECT_EQ(nine, HandIds(t.m));
  t.m.SortHand(kSeatMine, kSortValueDown);
  EXPECT_EQ(0, HandIds(t.m).back());
  // An empty hand and a bad seat are left alone.
  Table empty;
  empty.m.SortHand(kSeatMine, 0);
  empty.m.SortHand(-1, 0);
  EXPECT_EQ(0, empty.m.CountHandCards(kSeatMine));
}

TEST(TableSelection, SortSlotsSortsOnlyItsRange) {
  CardSlot slots[5];
  memset(slots, 0, sizeof slots);
  CardId ids[] = {0, 1, 2, 3, 4};
  for (int i = 0; i < 5; ++i) slots[i].Id = ids[i], slots[i].X = i;
  // The bounds are slot numbers and both are included: slots 1..3 turn from 1, 2, 3 into 3, 2, 1,
  // while slots 0 and 4 stay as they were.
  CTableModel::SortSlots(slots, 5, 1, 3);
  EXPECT_EQ((std::vector<CardId>{0, 3, 2, 1, 4}), (std::vector<CardId>{slots[0].Id, slots[1].Id, slots[2].Id,
                                                                        slots[3].Id, slots[4].Id}));
  EXPECT_EQ(1, slots[1].X);  // the other fields stay
  CTableModel::SortSlots(slots, 5, -10, 100);  // bounded to the array
  EXPECT_EQ(4, slots[0].Id);
  // A range of one slot and a null array both have to return without doing anything.
  CTableModel::SortSlots(slots, 5, 2, 2);
  CTableModel::SortSlots(nullptr, 5, 0, 4);
}

TEST(TableSelection, SelectButtons) {
  // Pairs on 8 fives, 2 sevens and 2 small jokers: the sevens and the jokers rise.
  Table t;
  t.Hand("5*8 7 7 SJ SJ");
  // The buttons go by exact group size, so eight 5s do not count as four pairs.
  t.m.PressSelectButton(kSelectPairs);
  std::vector<int> raised;
  for (CardId id : RaisedIds(t.m)) raised.push_back(CTableModel::GetCardValue(id));
  // These are card values, not the ranks printed on the cards: a seven has value 5 and a small
  // joker 15.
  EXPECT_EQ((std::vector<int>{5, 5, 15, 15}), raised);
  EXPECT_EQ(1, t.m.Game.SelectToggles[kSelectPairs]);

  // Pairs, a click, Pairs: the second press leaves the whole hand lowered.
  ASSERT_TRUE(t.m.ToggleCard(8));
  // The toggle decides what a press does, not the cards that happen to be up. Slot 8 is a 5 raised
  // by hand, and the second press lowers it together with the pairs.
  t.m.PressSelectButton(kSelectPairs);
  EXPECT_TRUE(RaisedIds(t.m).empty());
  EXPECT_EQ(0, t.m.Game.SelectToggles[kSelectPairs]);

  // Another button clears the other toggles.
  t.m.PressSelectButton(kSelectSingles);
  t.m.PressSelectButton(kSelectBombs);
  EXPECT_EQ(0, t.m.Game.SelectToggles[kSelectSingles]);
  EXPECT_EQ(1, t.m.Game.SelectToggles[kSelectBombs]);
  EXPECT_EQ(8u, RaisedIds(t.m).size());
  // Kinds just outside the range are ignored. DeselectAll then clears the toggles along with the
  // raised cards, so the next press of any button selects again.
  t.m.PressSelectButton(-1);
  t.m.PressSelectButton(kSelectKinds);
  t.m.DeselectAll();
  for (int kind = 0; kind < kSelectKinds; ++kind) EXPECT_EQ(0, t.m.Game.SelectToggles[kind]);

  // A joker bomb needs all four jokers, two small and two big. One small and one big joker have
  // different values and so count as two singles.
  struct Case {
    const char* hand;
    int kind;
    const char* raised;
  } cases[] = {
      {"3 4 4 5 5 5 6", kSelectSingles, "3 6"},
      {"3 4 4 5 5 5 6", kSelectTriples, "5 5 5"},
      {"SJ SJ BJ 9 9 9 9", kSelectBombs, "9 9 9 9"},  // three jokers make no bomb
      {"SJ SJ BJ BJ 9 9 9", kSelectBombs, "SJ SJ BJ BJ"},
      {"SJ BJ", kSelectSingles, "SJ BJ"},
  };
  for (const auto& c : cases) {
    Table h;
    h.Hand(c.hand);
    h.m.PressSelectButton(c.kind);
    std::vector<int> got, want;
    for (CardId id : RaisedIds(h.m)) got.push_back(CTableModel::GetCardValue(id));
    for (CardId id : ParseCards(c.raised)) want.push_back(CTableModel::GetCardValue(id));
    // Only which cards rise matters here, so both lists are sorted to take the hand's order out of
    // the comparison.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, got) << c.hand << " kind " << c.kind;
  }
}

TEST(TableSelection, ResetHandRaisePutsEachHandAtItsRest) {
  Table t;
  t.Hand("3 4 5");
  t.Hand("3 4 5", kSeatTop);
  t.m.ToggleCard(12);
  // The resting place depends on the seat: my unselected cards lie kRaiseOffset down, the top hand
  // at Y 0 and the left hand at X 0.
  t.m.ResetHandRaise(kSeatMine);
  EXPECT_TRUE(RaisedIds(t.m).empty());
  t.m.ResetHandRaise(kSeatTop);
  for (int i = 0; i < kHandSlots; ++i) EXPECT_EQ(0, t.m.HandSlots(kSeatTop)[i].Y);
  t.m.ResetHandRaise(kSeatLeft);
  for (int i = 0; i < kHandSlots; ++i) EXPECT_EQ(0, t.m.HandSlots(kSeatLeft)[i].X);
  t.m.SelectFirstCard();
  EXPECT_EQ(std::vector<CardId>{HandIds(t.m)[0]}, RaisedIds(t.m));
}

TEST(TableSelection, CanPlayTheSelection) {
  Table t;
  t.Hand("3 3 7 9 K");
  CardId ids[kHandSlots];
  // Every selection starts from a lowered hand, because ToggleCard flips: a slot still raised from
  // the previous step would otherwise be put down. The five cards lie in slots 11..15.
  auto select = [&](std::vector<int> slots) {
    t.m.ResetHandRaise(kSeatMine);
    for (int s : slots) t.m.ToggleCard(s);
  };
  t.m.Turn.SeatToPlay = kSeatMine;
  t.m.Turn.MustLead = 1;
  EXPECT_FALSE(t.m.CanPlaySelection());  // nothing selected
  select({11, 12});                      // the two 3s
  EXPECT_TRUE(t.m.CanPlaySelection());
  select({11, 13});  // 3 and 7: no hand
  EXPECT_FALSE(t.m.CanPlaySelection());
  // Not leading: the pair must beat the last play, a pair of 5s here.
  std::vector<CardId> fives = ParseCards("5 5");
  memcpy(t.m.Turn.LastPlay, Ids(fives).get(), sizeof t.m.Turn.LastPlay);
  // The last play is given by its ids and its type together; both are changed again below when the
  // pair becomes a single.
  t.m.Turn.LastPlayType = CT_PAIR;
  t.m.Turn.MustLead = 0;
  select({11, 12});
  EXPECT_FALSE(t.m.CanPlaySelection());
  select({15});  // a single on a pair
  EXPECT_FALSE(t.m.CanPlaySelection());
  t.m.Turn.LastPlayType = CT_SINGLE;
  memcpy(t.m.Turn.LastPlay, Ids(ParseCards("Q")).get(), sizeof t.m.Turn.LastPlay);
  // Slot 15 is still selected from the step before, so only the last play has changed and the same
  // king is now allowed.
  EXPECT_TRUE(t.m.CanPlaySelection());  // the K beats the Q
  t.m.Turn.SeatToPlay = kSeatTop;
  EXPECT_FALSE(t.m.CanPlaySelection());
  t.m.Turn.SeatToPlay = kSeatMine;
  t.m.SetViewer(0, TRUE);
  // It is my seat's turn and the king would win, but a watcher may not play.
  EXPECT_FALSE(t.m.CanPlaySelection());
  // The refusals above left the selection alone: one card is up and the other four are not.
  EXPECT_EQ(1, t.m.GetSelectedCards(ids));
  EXPECT_EQ(4, t.m.GetUnselectedCards(ids));
}

// ---- drawing lists ----

std::vector<int> DrawnPictures(const CardDraw* d, int n) {
  // List order is painting order, so a later picture covers an earlier one where they overlap.
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(d[i].Picture);
  return v;
}

TEST(TableDrawing, HandsAndPlaysAreListedInDrawingOrder) {
  Table t;
  CardDraw d[kPileSlots];
  // My hand: left to right, the later on top, faces through the large mask.
  t.m.SetHandCards(kSeatMine, 3, Ids({0, 1, 2}).get());
  ASSERT_EQ(3, t.m.ListHandDraws(kSeatMine, d));
  // 28600 is the large picture of face 0, so these are the faces of ids 0, 1 and 2 in slots 12, 13
  // and 14.
  EXPECT_EQ((std::vector<int>{28600, 28601, 28602}), DrawnPictures(d, 3));
  EXPECT_EQ(kBmpMaskLarge, MaskOfPicture(d[0].Picture));
  EXPECT_LT(d[0].Rect.left, d[2].Rect.left);
  EXPECT_TRUE(d[0].Rect == t.m.GetHandCardRect(kSeatMine, 12));
  EXPECT_EQ(kCardWidth, d[0].Rect.Width());

  // The top hand, closed: slot 0 at the right, the left card on top.
  t.m.SetHandCards(kSeatTop, 3, Ids({0, 1, 2}).get());
  ASSERT_EQ(3, t.m.ListHandDraws(kSeatTop, d));
  EXPECT_EQ((std::vector<int>{kBmpBackTop, kBmpBackTop, kBmpBackTop}), DrawnPictures(d, 3));
  EXPECT_GT(d[0].Rect.left, d[2].Rect.left);
  // Open, the rightmost card lies on top.
  t.m.SetHandFaceUp(kSeatTop);
  // The test sets both the slots' facing and this flag of the turn before it expects the open
  // hand's order, which runs from slot 14 back to slot 12.
  t.m.Turn.PartnerHandFaceUpShown = 1;
  t.m.ListHandDraws(kSeatTop, d);
  EXPECT_EQ((std::vector<int>{28602, 28601, 28600}), DrawnPictures(d, 3));
  EXPECT_LT(d[0].Rect.left, d[2].Rect.left);

  // The side hands lie sideways; the right one takes its own jokers.
  t.m.SetHandCards(kSeatRight, 2, Ids({104, 3}).get());
  t.m.SetHandFaceUp(kSeatRight);
  ASSERT_EQ(2, t.m.ListHandDraws(kSeatRight, d));
  EXPECT_EQ((std::vector<int>{kBmpSmallJokerRight, kBmpFaceSide + 3}), DrawnPictures(d, 2));
  EXPECT_EQ(kBmpMaskSide, MaskOfPicture(d[0].Picture));
  EXPECT_EQ(kSideCardWidth, d[0].Rect.Width());
  EXPECT_GT(d[0].Rect.top, d[1].Rect.top);  // slot 0 at the bottom

  // The right seat's play starts at the right end and lies on top.
  t.m.PutPlayedCards(kSeatRight, 3, Ids({5, 6, 7}).get());
  ASSERT_EQ(3, t.m.ListPlayedDraws(kSeatRight, d));
  // The cards lie in slots 0..2, and slot 0 is painted last. Its right edge must meet the area's
  // right edge, so the play grows to the left.
  EXPECT_EQ((std::vector<int>{28607, 28606, 28605}), DrawnPictures(d, 3));
  EXPECT_EQ(t.m.Geometry().GetPlayedRect(kSeatRight).right, d[2].Rect.right);
  t.m.PutPlayedCards(kSeatLeft, 2, Ids({5, 6}).get());
  t.m.ListPlayedDraws(kSeatLeft, d);
  EXPECT_EQ((std::vector<int>{28605, 28606}), DrawnPictures(d, 2));
  EXPECT_EQ(t.m.Geometry().GetPlayedRect(kSeatLeft).left, d[0].Rect.left);
}

TEST(TableDrawing, ThePileIsDrawnFromSlot107DownToSlot0) {
  Table t;
  // The turned card is set before the pile is built, because the build places it in slot 54.
  t.m.Game.TurnedCard = 77;
  t.m.BuildDealPile(TRUE);
  CardDraw d[kPileSlots];
  ASSERT_EQ(kPileSlots, t.m.ListPileDraws(d));
  CRect pile = t.m.Geometry().GetPileRect();
  // Slot 0 last and on top; slots 0 and 1 share one place.
  EXPECT_TRUE(d[kPileSlots - 1].Rect == CRect(CPoint(pile.left + 1, pile.top + 18), CSize(50, 68)));
  EXPECT_TRUE(d[kPileSlots - 2].Rect == d[kPileSlots - 1].Rect);
  // Cards lie in twos, each two 2 pixels lower: the top is 18 + 2 * (slot / 2) within a column.
  // Slot 2 gives 20 and slot 53 gives 70. Slot 54 starts the second column, 58 pixels further
  // right.
  EXPECT_TRUE(t.m.GetPileCardRect(2) == CRect(CPoint(pile.left + 1, pile.top + 20), CSize(50, 68)));
  EXPECT_EQ(pile.top + 70, t.m.GetPileCardRect(53).top);
  EXPECT_EQ(pile.left + 59, t.m.GetPileCardRect(54).left);
  // The turned card is slot 54, face up.
  EXPECT_EQ(kBmpFacePile + GetFaceIndex(77), d[kPileSlots - 1 - 54].Picture);
  EXPECT_EQ(kBmpBackPile, d[0].Picture);
  EXPECT_EQ(kBmpMaskPile, MaskOfPicture(d[0].Picture));
  EXPECT_EQ(0, MaskOfPicture(kBmpTableTile));
  EXPECT_EQ(-1, CardSizeOfPicture(kBmpMaskSide));
  // Taking the first card shows the second at the top of the first column.
  t.m.SetPileSlotPresent(0, FALSE);
  ASSERT_EQ(kPileSlots - 1, t.m.ListPileDraws(d));
  // With 107 cards listed, slot 1 is now last, at index 106. It shared slot 0's place, so the top
  // of the column does not move.
  EXPECT_EQ(pile.top + 18, d[kPileSlots - 2].Rect.top);
  t.m.SetPileSlotPresent(-1, FALSE);
  t.m.SetPileSlotPresent(108, FALSE);
}

TEST(TableDrawing, ClockAndTicketsDigits) {
  Table t;
  CRect r;
  int digits[2];
  EXPECT_FALSE(t.m.GetClockDigits(&r, digits));  // not shown
  t.m.Turn.ClockShown = 1;
  t.m.Turn.SeatToPlay = kSeatTop;
  struct Case {
    int countdown, tens, ones;
  } clocks[] = {{7, 0, 7}, {0, 0, 0}, {30, 3, 0}, {99, 9, 9}, {100, 9, 9}, {-5, 0, 0}, {INT_MIN, 0, 0}};
  // The countdown is held within 0..99 before it is split into two digits: 100 shows 99 and -5
  // shows 00. INT_MIN must not be negated on the way, as its positive value does not fit an int.
  for (const auto& c : clocks) {
    t.m.Turn.Countdown = c.countdown;
    ASSERT_TRUE(t.m.GetClockDigits(&r, digits));
    EXPECT_EQ(c.tens, digits[0]) << c.countdown;
    EXPECT_EQ(c.ones, digits[1]) << c.countdown;
  }
  EXPECT_TRUE(r == t.m.Geometry().GetClockRect(kSeatTop));
  // A shown clock still needs a real seat; without one there are no digits and its rectangle is
  // empty.
  for (int bad : {-1, 4}) {
    t.m.Turn.SeatToPlay = bad;
    EXPECT_FALSE(t.m.GetClockDigits(&r, digits));
    EXPECT_TRUE(t.m.GetShownClockRect().IsRectEmpty());
  }

  // 120 at digit width 10: the digits start at tip left + 109, 119 and 129.
  const CRect tip(500, 35, 650, 95);
  int values[10];
  CRect rects[10];
  t.m.Game.TicketsAmount = 120;
  for (int frame : {-1, 0, 1, 7, 8}) {
    t.m.Game.TicketsFrame = frame;
    EXPECT_EQ(0, t.m.ListTicketsDigits(tip, CSize(10, 14), values, rects)) << frame;
  }
  t.m.Game.TicketsFrame = 2;
  ASSERT_EQ(3, t.m.ListTicketsDigits(tip, CSize(10, 14), values, rects));
  EXPECT_EQ((std::vector<int>{1, 2, 0}), (std::vector<int>{values[0], values[1], values[2]}));
  // The digits are 18 below the tip's top: 35 + 18 = 53, and 53 + 14 = 67. Each following digit
  // starts one digit width, 10 pixels, further right.
  EXPECT_TRUE(RectIs(rects[0], 609, 53, 619, 67));
  EXPECT_EQ(619, rects[1].left);
  EXPECT_EQ(629, rects[2].left);
  t.m.Game.TicketsAmount = -5;  // a negative amount draws nothing
  EXPECT_EQ(0, t.m.ListTicketsDigits(tip, CSize(10, 14), values, rects));
  t.m.Game.TicketsAmount = INT_MAX;
  // INT_MAX has ten digits, which exactly fills the two arrays of ten.
  ASSERT_EQ(10, t.m.ListTicketsDigits(tip, CSize(10, 14), values, rects));
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(values[k] >= 0 && values[k] <= 9);
}

// ---- repaint rectangles ----

TEST(TableRepaints, EachChangeNamesItsRectangle) {
  Table t(TRUE, 600, 540);
  const CTableGeometry& g = t.m.Geometry();
  // Played cards: their bounds, nothing when the area is empty.
  EXPECT_TRUE(t.m.GetPlayedBounds(kSeatMine).IsRectEmpty());
  t.m.PutPlayedCards(kSeatMine, 3, Ids({1, 2, 3}).get());
  CRect played = g.GetPlayedRect(kSeatMine);
  // The bounds enclose all three cards: slots 12..14 start at 12 * 14 = 168 and the last ends at
  // 14 * 14 + 71 = 267, with the card height of 96.
  EXPECT_TRUE(RectIs(t.m.GetPlayedBounds(kSeatMine), played.left + 12 * 14, played.top, played.left + 14 * 14 + 71,
                     played.top + 96));
  EXPECT_TRUE(t.m.GetElementBounds({kElementPlayed, kSeatMine}) == t.m.GetPlayedBounds(kSeatMine));
  // Clearing returns where the cards lay.
  CRect covered = t.m.ClearPlayedCards(kSeatMine);
  EXPECT_TRUE(RectIs(covered, played.left + 12 * 14, played.top, played.left + 14 * 14 + 71, played.top + 96));
  EXPECT_EQ(0, t.m.CountPlayedCards(kSeatMine));
  // The rectangle has to be taken before the slots are emptied, since an empty area has no bounds.
  // A second clearing therefore gives an empty rectangle and nothing to repaint.
  EXPECT_TRUE(t.m.ClearPlayedCards(kSeatMine).IsRectEmpty());
  EXPECT_TRUE(t.m.ClearPlayedCards(9).IsRectEmpty());

  // A dealt card: its own rectangle.
  t.m.SetHandSlotPresent(kSeatLeft, 3, TRUE);
  CRect left = g.GetHandRect(kSeatLeft);
  // The small left hand steps 11 pixels down per slot, so slot 3 starts at 33; a side card is 68
  // wide and 50 high.
  EXPECT_TRUE(RectIs(t.m.GetHandCardRect(kSeatLeft, 3), left.left, left.top + 33, left.left + 68, left.top + 83));
  EXPECT_TRUE(t.m.GetHandCardRect(kSeatLeft, 27).IsRectEmpty());
  EXPECT_TRUE(t.m.GetHandCardRect(-1, 0).IsRectEmpty());

  // The clock: the seat to play's while shown.
  EXPECT_TRUE(t.m.GetElementBounds({kElementClock, kNoSeat}).IsRectEmpty());
  t.m.Turn.ClockShown = 1;
  t.m.Turn.SeatToPlay = kSeatRight;
  EXPECT_TRUE(t.m.GetElementBounds({kElementClock, kNoSeat}) == g.GetClockRect(kSeatRight));

  // Plates, the tickets tip and the background.
  EXPECT_TRUE(t.m.GetElementBounds({kElementPlate, kSeatTop}) == g.GetPlateRect(kSeatTop));
  EXPECT_TRUE(t.m.GetElementBounds({kElementTicketsTip, kNoSeat}).IsRectEmpty());
  t.m.SetTicketsTipSize(CSize(150, 60));
  t.m.Game.TicketsFrame = 0;
  // The tip has bounds once its size is set and its frame is 0. In a client 600 wide its right
  // edge is at 520, so 150 less gives 370.
  EXPECT_TRUE(RectIs(t.m.GetElementBounds({kElementTicketsTip, kNoSeat}), 370, 35, 520, 95));
  EXPECT_TRUE(t.m.GetElementBounds({kElementBackground, kNoSeat}) == CRect(0, 0, 600, 540));
  // No pile has been built in this table, so the element covers nothing.
  EXPECT_TRUE(t.m.GetElementBounds({kElementPile, kNoSeat}).IsRectEmpty());
}

TEST(TableRepaints, TakingAPileCardRepaintsItsColumn) {
  Table t(FALSE, 960, 900);
  t.m.BuildDealPile(FALSE);
  const CRect r = t.m.Geometry().GetPileRect();
  // The index is the first card still in the pile, so the card just taken is index - 1. At 11 the
  // rectangle ends at 18 + 10 + 68 = 96, which covers the taken slot 10 as well. At 54 the taken
  // card was the last of its column, and the full height of 140 is repainted.
  struct Case {
    const char* what;
    int index;
    int l, t, rt, b;
  } cases[] = {
      {"after the first card", 1, r.left + 1, r.top, r.left + 53, r.top + 18 + 68},
      {"in the first column", 11, r.left + 1, r.top, r.left + 53, r.top + 28 + 68},
      {"the first column emptied", 54, r.left, r.top, r.left + 52, r.top + 140},
      {"in the second column", 60, r.left + 59, r.top, r.left + 111, r.top + 24 + 68},
      {"the last card taken", 108, r.left + 59, r.top, r.left + 111, r.top + 70 + 68},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(RectIs(t.m.GetPileTakenRect(c.index), c.l, c.t, c.rt, c.b)) << c.what;
  // A split other than 54 still covers the card that was taken.
  t.m.Game.PileSplitIndex = 40;
  CRect taken = t.m.GetPileCardRect(53);
  // Intersecting with the card and getting the card back means that the repainted area contains
  // all of it. The split moves cards between the columns, so the card's place is read after the
  // split is changed.
  EXPECT_TRUE((t.m.GetPileTakenRect(54) & taken) == taken);
  EXPECT_TRUE((t.m.GetPileTakenRect(40) & t.m.GetPileCardRect(39)) == t.m.GetPileCardRect(39));
  // Indexes far outside the pile only have to return; their rectangles are not looked at.
  t.m.GetPileTakenRect(-5);
  t.m.GetPileTakenRect(500);
}

}  // namespace
