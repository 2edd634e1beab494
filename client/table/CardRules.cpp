#include "client/table/CardRules.h"

#include <climits>

namespace {

const int kFirstJokerId = 104;
const int kLastCardId = 107;
const int kSmallJokerSlot = 4 * 14 + 1;  // 57
const int kBigJokerSlot = 4 * 14 + 2;    // 58

bool IsCardId(CardId id) { return id >= 0 && id <= kLastCardId; }

int Clamp(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Sums count slots first..last. The arrays may come from a caller that filled them
// by hand, so sums are clamped rather than allowed to overflow.
int SumRange(const int* counts, int first, int last) {
  long long sum = 0;
  for (int i = first; i <= last; ++i) sum += counts[i];
  return Clamp(sum);
}

// Adds into a count slot, saturating for the same reason.
void AddCount(int* slot, int add) { *slot = Clamp(static_cast<long long>(*slot) + add); }

bool IsBombKind(CardType type) {
  return type == CT_BOMB || type == CT_FOUR_JOKERS || type == CT_BOMB_RUN;
}

bool IsOrdinaryType(CardType type) {
  switch (type) {
    case CT_SINGLE:
    case CT_PAIR:
    case CT_PAIR_RUN:
    case CT_TRIPLE:
    case CT_TRIPLE_RUN:
    case CT_STRAIGHT:
    case CT_TRIPLES_WITH_PAIRS:
      return true;
    default:
      return false;
  }
}

// A run of `width` consecutive values, each held exactly `width` times, that takes all
// `sum` cards: start at the lowest value held exactly `width` times and walk up.
// Value 13 (the 2) may not take part; value 14 is never held, so a run stops there.
int IsRunOfCounts(const int valueCounts[VALUE_COUNT_SLOTS], int width) {
  int sum = SumValueCounts(valueCounts);
  if (sum < 3 * width || sum % width != 0 || valueCounts[CARD_VALUE_TWO] != 0) return 0;
  int low = 0;
  for (int v = 1; v < VALUE_COUNT_SLOTS; ++v) {
    if (valueCounts[v] == width) {
      low = v;
      break;
    }
  }
  if (low == 0) return 0;
  const int length = sum / width;
  for (int k = 0; k < length; ++k) {
    const int v = low + k;
    if (v >= VALUE_COUNT_SLOTS || valueCounts[v] != width) return 0;
  }
  return 1;
}

// The tests proper, over the number of cards n and their value counts, so that the
// classification folds the counts once for all ten tests.
int TestSingle(int n) { return n == 1; }

int HoldsValueTimes(const int v[VALUE_COUNT_SLOTS], int times) {
  for (int i = 1; i < VALUE_COUNT_SLOTS; ++i)
    if (v[i] == times) return 1;
  return 0;
}

int TestPair(int n, const int v[VALUE_COUNT_SLOTS]) { return n == 2 && HoldsValueTimes(v, 2); }

int TestPairRun(int n, const int v[VALUE_COUNT_SLOTS]) {
  return n >= 6 && n % 2 == 0 && IsPairRunCounts(v);
}

int TestTriple(int n, const int v[VALUE_COUNT_SLOTS]) { return n == 3 && HoldsValueTimes(v, 3); }

int TestTripleRun(int n, const int v[VALUE_COUNT_SLOTS]) {
  return n >= 9 && n % 3 == 0 && IsTripleRunCounts(v);
}

int TestStraight(int n, const int v[VALUE_COUNT_SLOTS]) {
  if (n < 5 || v[CARD_VALUE_TWO] != 0) return 0;
  int low = 0;
  for (int i = 1; i < VALUE_COUNT_SLOTS; ++i) {
    if (v[i] == 1) {
      low = i;
      break;
    }
  }
  if (low == 0) return 0;
  for (int k = 0; k < n; ++k) {
    const int value = low + k;
    if (value >= VALUE_COUNT_SLOTS || v[value] != 1) return 0;
  }
  return 1;
}

int TestBomb(int n, const int v[VALUE_COUNT_SLOTS]) {
  if (n < 4) return 0;
  // Only the faces: there are two jokers of each kind, never enough for a bomb.
  for (int i = 1; i <= CARD_VALUE_TWO; ++i)
    if (v[i] == n) return 1;
  return 0;
}

int TestFourJokers(int n, const int suitCounts[SUIT_COUNT_SLOTS]) {
  return n == 4 && suitCounts[kSmallJokerSlot] == 2 && suitCounts[kBigJokerSlot] == 2;
}

int TestTriplesWithPairs(int n, const int v[VALUE_COUNT_SLOTS]) {
  if (n < 15) return 0;
  int triples[VALUE_COUNT_SLOTS] = {0};
  int pairs[VALUE_COUNT_SLOTS] = {0};
  int tripleCards = 0, pairCards = 0;
  for (int i = 1; i < VALUE_COUNT_SLOTS; ++i) {
    if (v[i] == 0) continue;
    if (v[i] == 3) {
      triples[i] = 3;
      tripleCards += 3;
    } else if (v[i] == 2) {
      pairs[i] = 2;
      pairCards += 2;
    } else {
      return 0;
    }
  }
  if (pairCards / 2 != tripleCards / 3) return 0;
  return IsTripleRunCounts(triples) && IsPairRunCounts(pairs);
}

int TestBombRun(int n, const int v[VALUE_COUNT_SLOTS]) {
  if (n < 12) return 0;
  int each = 0;
  int asPairs[VALUE_COUNT_SLOTS] = {0};
  for (int i = 1; i < VALUE_COUNT_SLOTS; ++i) {
    if (v[i] == 0) continue;
    if (v[i] < 4) return 0;
    if (each == 0) each = v[i];
    if (v[i] != each) return 0;
    asPairs[i] = 2;
  }
  return each != 0 && IsPairRunCounts(asPairs);
}

// n and the value counts of counted cards, for the public tests.
int FoldFresh(const int suitCounts[SUIT_COUNT_SLOTS], int valueCounts[VALUE_COUNT_SLOTS]) {
  for (int i = 0; i < VALUE_COUNT_SLOTS; ++i) valueCounts[i] = 0;
  FoldCountsByValue(suitCounts, valueCounts);
  return SumSuitCounts(suitCounts);
}

struct CountedSet {
  int suits[SUIT_COUNT_SLOTS];
  int values[VALUE_COUNT_SLOTS];
  int size;
  int lowest;
};

void CountSet(const CardId cards[CARD_SET_SLOTS], CountedSet* out) {
  for (int i = 0; i < SUIT_COUNT_SLOTS; ++i) out->suits[i] = 0;
  for (int i = 0; i < VALUE_COUNT_SLOTS; ++i) out->values[i] = 0;
  CountCardsBySuit(cards, out->suits);
  out->size = FoldCountsByValue(out->suits, out->values);
  out->lowest = GetLowestValue(out->values);
}

// More cards win; on equal size the higher lowest value wins.
int CompareSizeThenHeight(const CountedSet& a, const CountedSet& b) {
  if (a.size != b.size) return a.size > b.size ? 1 : -1;
  if (a.lowest != b.lowest) return a.lowest > b.lowest ? 1 : -1;
  return 0;
}

}  // namespace

int GetCardSuit(CardId id) {
  if (!IsCardId(id)) return -1;
  return id < kFirstJokerId ? id / 26 : 4;
}

int GetCardFace(CardId id) {
  if (!IsCardId(id)) return 0;
  if (id < kFirstJokerId) return id % 13 + 1;
  return (id - kFirstJokerId) % 2 + 1;  // 104, 106 small; 105, 107 big
}

int CountCardsBySuit(const CardId cards[CARD_SET_SLOTS], int suitCounts[SUIT_COUNT_SLOTS]) {
  if (!suitCounts) return 0;
  if (!cards) return 1;
  for (int i = 0; i < CARD_SET_SLOTS; ++i) {
    const CardId id = cards[i];
    if (!IsCardId(id)) continue;
    ++suitCounts[GetCardSuit(id) * 14 + GetCardFace(id)];
  }
  return 1;
}

int FoldCountsByValue(const int suitCounts[SUIT_COUNT_SLOTS], int valueCounts[VALUE_COUNT_SLOTS]) {
  if (!suitCounts || !valueCounts) return 0;
  long long added = 0;
  for (int suit = 0; suit < 4; ++suit) {
    for (int face = 1; face <= 13; ++face) {
      AddCount(&valueCounts[face], suitCounts[suit * 14 + face]);
      added += suitCounts[suit * 14 + face];
    }
  }
  AddCount(&valueCounts[CARD_VALUE_SMALL_JOKER], suitCounts[kSmallJokerSlot]);
  AddCount(&valueCounts[CARD_VALUE_BIG_JOKER], suitCounts[kBigJokerSlot]);
  added += suitCounts[kSmallJokerSlot];
  added += suitCounts[kBigJokerSlot];
  return Clamp(added);
}

int SumSuitCounts(const int suitCounts[SUIT_COUNT_SLOTS]) {
  return suitCounts ? SumRange(suitCounts, 1, SUIT_COUNT_SLOTS - 1) : 0;
}

int SumValueCounts(const int valueCounts[VALUE_COUNT_SLOTS]) {
  return valueCounts ? SumRange(valueCounts, 1, VALUE_COUNT_SLOTS - 1) : 0;
}

int GetLowestValue(const int valueCounts[VALUE_COUNT_SLOTS]) {
  if (!valueCounts) return 0;
  for (int v = 1; v < VALUE_COUNT_SLOTS; ++v)
    if (valueCounts[v] != 0) return v;
  return 0;
}

int IsPairRunCounts(const int valueCounts[VALUE_COUNT_SLOTS]) {
  return valueCounts ? IsRunOfCounts(valueCounts, 2) : 0;
}

int IsTripleRunCounts(const int valueCounts[VALUE_COUNT_SLOTS]) {
  return valueCounts ? IsRunOfCounts(valueCounts, 3) : 0;
}

int IsSingle(const int suitCounts[SUIT_COUNT_SLOTS]) {
  return suitCounts ? TestSingle(SumSuitCounts(suitCounts)) : 0;
}

#define DORQ_VALUE_TEST(Name, Test)                      \
  int Name(const int suitCounts[SUIT_COUNT_SLOTS]) {     \
    if (!suitCounts) return 0;                           \
    int values[VALUE_COUNT_SLOTS];                       \
    const int n = FoldFresh(suitCounts, values);         \
    return Test(n, values);                              \
  }

DORQ_VALUE_TEST(IsPair, TestPair)
DORQ_VALUE_TEST(IsPairRun, TestPairRun)
DORQ_VALUE_TEST(IsTriple, TestTriple)
DORQ_VALUE_TEST(IsTripleRun, TestTripleRun)
DORQ_VALUE_TEST(IsStraight, TestStraight)
DORQ_VALUE_TEST(IsBomb, TestBomb)
DORQ_VALUE_TEST(IsTriplesWithPairs, TestTriplesWithPairs)
DORQ_VALUE_TEST(IsBombRun, TestBombRun)
#undef DORQ_VALUE_TEST

int IsFourJokers(const int suitCounts[SUIT_COUNT_SLOTS]) {
  return suitCounts ? TestFourJokers(SumSuitCounts(suitCounts), suitCounts) : 0;
}

CardType GetCardType(const int suitCounts[SUIT_COUNT_SLOTS]) {
  if (!suitCounts) return CT_INVALID;
  int v[VALUE_COUNT_SLOTS];
  const int n = FoldFresh(suitCounts, v);
  // The order matters only where two tests could both hold; first match wins.
  if (TestSingle(n)) return CT_SINGLE;
  if (TestPair(n, v)) return CT_PAIR;
  if (TestPairRun(n, v)) return CT_PAIR_RUN;
  if (TestTriple(n, v)) return CT_TRIPLE;
  if (TestTripleRun(n, v)) return CT_TRIPLE_RUN;
  if (TestStraight(n, v)) return CT_STRAIGHT;
  if (TestBomb(n, v)) return CT_BOMB;
  if (TestFourJokers(n, suitCounts)) return CT_FOUR_JOKERS;
  if (TestTriplesWithPairs(n, v)) return CT_TRIPLES_WITH_PAIRS;
  if (TestBombRun(n, v)) return CT_BOMB_RUN;
  return CT_INVALID;
}

CardType GetHandType(const CardId cards[CARD_SET_SLOTS]) {
  int suits[SUIT_COUNT_SLOTS] = {0};
  CountCardsBySuit(cards, suits);
  return GetCardType(suits);
}

int CompareCardSets(CardType type1, const CardId set1[CARD_SET_SLOTS], CardType type2,
                    const CardId set2[CARD_SET_SLOTS]) {
  if (!IsBombKind(type1) && !IsBombKind(type2) && type1 != type2) return -2;
  CountedSet a, b;
  CountSet(set1, &a);
  CountSet(set2, &b);
  switch (type1) {
    case CT_BOMB:
      if (type2 == CT_BOMB) return CompareSizeThenHeight(a, b);
      if (type2 == CT_FOUR_JOKERS || type2 == CT_BOMB_RUN) return -1;
      return 1;
    case CT_BOMB_RUN:
      if (type2 == CT_BOMB_RUN) return CompareSizeThenHeight(a, b);
      if (type2 == CT_FOUR_JOKERS) return -1;
      return 1;
    case CT_FOUR_JOKERS:
      // There is only one set of four jokers in the two packs: against itself it is
      // equal, and equal plays do not beat.
      return type2 == CT_FOUR_JOKERS ? 0 : 1;
    default:
      break;
  }
  // An invalid type compares with nothing.
  if (!IsOrdinaryType(type1)) return -2;
  if (IsBombKind(type2)) return -1;
  // Within an ordinary type only plays of the same size compare, by their lowest card.
  if (a.size != b.size) return -2;
  if (a.lowest != b.lowest) return a.lowest > b.lowest ? 1 : -1;
  return 0;
}

int MayBeatLastPlay(CardType lastType, const CardId last[CARD_SET_SLOTS],
                    const CardId mine[CARD_SET_SLOTS]) {
  if (lastType == CT_FOUR_JOKERS) return 0;
  int lastSuits[SUIT_COUNT_SLOTS] = {0};
  int mineSuits[SUIT_COUNT_SLOTS] = {0};
  CountCardsBySuit(last, lastSuits);
  CountCardsBySuit(mine, mineSuits);
  const int nLast = SumSuitCounts(lastSuits);
  const int nMine = SumSuitCounts(mineSuits);
  const bool holdsFourJokers = mineSuits[kSmallJokerSlot] >= 2 && mineSuits[kBigJokerSlot] >= 2;
  // A bigger bomb or bomb run needs at least as many cards; only the four jokers are
  // fewer and still beat it.
  if ((lastType == CT_BOMB || lastType == CT_BOMB_RUN) && nMine < nLast && !holdsFourJokers)
    return 0;
  // Fewer cards can only beat as a bomb, and a bomb needs four.
  if (nMine < nLast && nMine <= 3) return 0;
  // Nothing but a bomb beats the big joker alone or the two big jokers.
  if (nLast == 1 && lastSuits[kBigJokerSlot] == 1 && nMine <= 3) return 0;
  if (nLast == 2 && lastSuits[kBigJokerSlot] == 2 && nMine <= 3) return 0;
  return 1;
}
