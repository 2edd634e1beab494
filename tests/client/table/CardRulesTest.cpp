// Card ids, counting, classification and comparison of plays.
#include "client/table/CardRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "tests/client/table/CardSetMaker.h"

using cardtest::CardSet;
using cardtest::Describe;
using cardtest::ParseCards;

namespace {

// Two sets written as text, dealt from the packs one after the other so that a repeated
// card in the second takes other copies than the first.
std::pair<std::vector<CardId>, std::vector<CardId>> ParseTwo(const std::string& a,
                                                             const std::string& b) {
  // Parsing the first text alone gives the split point in cards, not in words: "7*4" is one word
  // but four cards. The joined text is then parsed in a single call, so the copy counters run on:
  // for "7*4" against "7*4" the first set gets ids 4, 30, 56, 82 and the second 17, 43, 69, 95.
  const size_t na = ParseCards(a).size();
  std::vector<CardId> all = ParseCards(a + " " + b);
  return {std::vector<CardId>(all.begin(), all.begin() + na),
          std::vector<CardId>(all.begin() + na, all.end())};
}

// Number of cards a text asks for: "3*3 J" gives 3 + 1 = 4. The tests compare it with the size of
// the parsed set, because ParseCards drops unknown words and copies beyond the packs without
// reporting them.
int CountWords(const std::string& text) {
  int n = 0;
  std::string word;
  // The index runs one past the end so that the last word, which no blank follows, is closed too.
  // Doubled blanks leave an empty word, which counts nothing.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      if (!word.empty()) {
        const size_t star = word.find('*');
        n += star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
      }
      word.clear();
    } else {
      word += text[i];
    }
  }
  return n;
}

// Ids are counted per suit, the suit counts are folded into one count per value, and the lowest
// value present is returned. "10 J Q K A" gives 8, since values start at 1 for the 3.
int LowestValueOf(const std::vector<CardId>& cards) {
  CardSet set(cards);
  // Both arrays must start at zero, because counting and folding add to what is already there.
  int suits[SUIT_COUNT_SLOTS] = {0};
  int values[VALUE_COUNT_SLOTS] = {0};
  CountCardsBySuit(set.ids, suits);
  FoldCountsByValue(suits, values);
  return GetLowestValue(values);
}

TEST(CardRulesCards, SuitAndFaceOfIds) {
  struct Row {
    CardId id;
    int suit, face;
  } rows[] = {
      {0, 0, 1},     {11, 0, 12},  {12, 0, 13},   {13, 0, 1},    {25, 0, 13},
      {26, 1, 1},    {51, 1, 13},  {52, 2, 1},    {78, 3, 1},    {103, 3, 13},
      {104, 4, 1},   {105, 4, 2},  {106, 4, 1},   {107, 4, 2},   {-1, -1, 0},
      {108, -1, 0},  {-2, -1, 0},  {INT_MIN, -1, 0}, {INT_MAX, -1, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.suit, GetCardSuit(r.id)) << r.id;
    EXPECT_EQ(r.face, GetCardFace(r.id)) << r.id;
  }
}

TEST(CardRulesCards, CountingAddsAndSkipsNonCards) {
  CardSet set(ParseCards("3 3 2 SJ BJ BJ"));
  // The six cards fill slots 0 to 5, so these three values lie in slots that were empty and have
  // to be skipped without ending the count.
  set.ids[10] = 108;
  set.ids[11] = -7;
  set.ids[12] = INT_MAX;
  int suits[SUIT_COUNT_SLOTS] = {0};
  EXPECT_EQ(1, CountCardsBySuit(set.ids, suits));
  EXPECT_EQ(1, CountCardsBySuit(set.ids, suits));  // adds, does not clear
  // Two passes over six cards make 12; the three non-cards add nothing.
  EXPECT_EQ(12, SumSuitCounts(suits));
  EXPECT_EQ(2, suits[0 * 14 + 1]);  // the first 3 is a club
  EXPECT_EQ(2, suits[1 * 14 + 1]);  // the second 3 a diamond
  EXPECT_EQ(2, suits[57]);
  EXPECT_EQ(4, suits[58]);
  // Place 0 of each group of 14 belongs to no face and stays zero, so a face sits at suit * 14 +
  // face and the two jokers at 56 + 1 and 56 + 2.
  for (int empty : {0, 14, 28, 42, 56}) EXPECT_EQ(0, suits[empty]);

  int values[VALUE_COUNT_SLOTS] = {0};
  // The two 3s, counted twice, fold to 4 on top of this 5, hence the 9 below. The fold returns the
  // 12 cards it folded, while the sum over the whole array is 12 + 5 = 17.
  values[1] = 5;  // folding adds too
  EXPECT_EQ(12, FoldCountsByValue(suits, values));
  EXPECT_EQ(9, values[1]);
  EXPECT_EQ(2, values[13]);
  EXPECT_EQ(0, values[14]);
  EXPECT_EQ(2, values[15]);
  EXPECT_EQ(4, values[16]);
  EXPECT_EQ(17, SumValueCounts(values));
  EXPECT_EQ(1, GetLowestValue(values));

  int none[VALUE_COUNT_SLOTS] = {0};
  EXPECT_EQ(0, GetLowestValue(none));
  // Only the big joker is present, so the search has to reach the last value, 16. The empty array
  // before it gives 0, which is no card value.
  none[16] = 1;
  EXPECT_EQ(16, GetLowestValue(none));
}

// Count arrays that a caller filled by hand may hold any numbers: folding and summing
// them saturates instead of overflowing (the sanitizer build traps an overflow), and
// the tests over such counts read nothing outside the arrays.
TEST(CardRulesCards, HandFilledCountsNeverOverflow) {
  int suits[SUIT_COUNT_SLOTS] = {0};
  // All four suits fold into value 1, so the second addition already passes the limit. Value 16
  // starts at 1, so there a single addition onto earlier content does.
  for (int suit = 0; suit < 4; ++suit) suits[suit * 14 + 1] = INT_MAX;
  suits[57] = INT_MAX;
  suits[58] = INT_MAX;
  int values[VALUE_COUNT_SLOTS] = {0};
  values[16] = 1;
  EXPECT_EQ(INT_MAX, FoldCountsByValue(suits, values));
  EXPECT_EQ(INT_MAX, values[1]);
  EXPECT_EQ(INT_MAX, values[15]);
  EXPECT_EQ(INT_MAX, values[16]);
  EXPECT_EQ(INT_MAX, SumValueCounts(values));
  EXPECT_EQ(INT_MAX, SumSuitCounts(suits));
  // The result is not checked; the call is there to run the classification over counts that no
  // real hand has.
  GetCardType(suits);

  // The same at the lower end: value 1 starts at -1 and gets INT_MIN four times, which has to stop
  // at INT_MIN.
  for (int suit = 0; suit < 4; ++suit) suits[suit * 14 + 1] = INT_MIN;
  suits[57] = suits[58] = 0;
  int low[VALUE_COUNT_SLOTS] = {0};
  low[1] = -1;
  EXPECT_EQ(INT_MIN, FoldCountsByValue(suits, low));
  EXPECT_EQ(INT_MIN, low[1]);
  EXPECT_EQ(CT_INVALID, GetCardType(suits));
}

// One text and what it must be classified as, with type 0 for no valid play. Card values start at
// 1, so a lowest of 0 can mean "not checked" without hiding a real value.
struct TypeCase {
  const char* cards;
  CardType type;
  int lowest;  // the lowest value, checked where it is not 0
};

// Many rows sit on the two sides of a limit. A straight needs five values, runs of pairs, triples
// or bombs need three, and no run takes in the 2 (value 13): 10 J Q K A holds, J Q K A 2 does not.
// Mixed jokers form nothing until all four are there, and triples with pairs need as many pairs as
// triples.
const TypeCase kTypeCases[] = {
    {"", 0, 0},
    {"SJ", CT_SINGLE, 15},
    {"BJ", CT_SINGLE, 16},
    {"2", CT_SINGLE, 13},
    {"SJ BJ", 0, 0},
    {"SJ SJ", CT_PAIR, 15},
    {"BJ BJ", CT_PAIR, 16},
    {"2 2", CT_PAIR, 13},
    {"3 4", 0, 0},
    {"10 J Q K A", CT_STRAIGHT, 8},
    {"J Q K A 2", 0, 0},
    {"3 4 5 6 7 3", 0, 0},
    {"3 4 5 6 7 8 9 10 J Q K A", CT_STRAIGHT, 1},
    {"3 4 5 6", 0, 0},
    {"Q K A 2 SJ", 0, 0},
    {"3 4 5 6 8", 0, 0},
    {"3*2 4*2 5*2", CT_PAIR_RUN, 1},
    {"3*2 4*2", 0, 0},
    {"K*2 A*2 2*2", 0, 0},
    {"3*2 4*2 6*2", 0, 0},
    {"Q*2 K*2 A*2 SJ*2", 0, 0},
    {"3*2 4*2 5*2 6*2 7*2 8*2 9*2 10*2 J*2 Q*2 K*2 A*2", CT_PAIR_RUN, 1},
    {"3*3", CT_TRIPLE, 1},
    {"3*3 4*3 5*3", CT_TRIPLE_RUN, 1},
    {"3*3 4*3", 0, 0},
    {"K*3 A*3 2*3", 0, 0},
    {"3*4", CT_BOMB, 1},
    {"3*5", CT_BOMB, 1},
    {"9*6", CT_BOMB, 7},
    {"A*7", CT_BOMB, 12},
    {"2*8", CT_BOMB, 13},
    {"SJ SJ BJ", 0, 0},
    {"SJ BJ BJ", 0, 0},
    {"SJ SJ BJ BJ", CT_FOUR_JOKERS, 15},
    {"3*3 4*3 5*3 7*2 8*2 9*2", CT_TRIPLES_WITH_PAIRS, 1},
    {"7*3 8*3 9*3 3*2 4*2 5*2", CT_TRIPLES_WITH_PAIRS, 1},
    {"3*3 4*3 5*3 7*2 8*2", 0, 0},
    {"3*3 4*3 5*3 6*3 7*2 8*2 9*2", 0, 0},
    {"3*3 4*3 5*3 7*2 8*2 9*2 10*2", 0, 0},  // more pairs than triples
    {"3*3 4*3 5*3 7*2 8*2 9*2 J", 0, 0},
    {"3*3 4*3 5*3 7*2 8*2 9*4", 0, 0},
    {"3*4 4*3 5*3 7*2 8*2 9*2", 0, 0},
    {"3*3 4*3 5*3 K*2 A*2 2*2", 0, 0},
    {"3*4 4*4 5*4", CT_BOMB_RUN, 1},
    {"3*4 4*4 5*5", 0, 0},
    {"3*6 4*6 5*6", CT_BOMB_RUN, 1},
    {"3*6 4*6 5*6 9*4", 0, 0},
    {"K*4 A*4 2*4", 0, 0},
    {"3*4 4*4 6*4", 0, 0},
    {"8*4 9*4 10*4 J*4 Q*4 K*4", CT_BOMB_RUN, 6},
};

TEST(CardRulesTypes, EdgeCases) {
  for (const TypeCase& c : kTypeCases) {
    const std::vector<CardId> cards = ParseCards(c.cards);
    // A shortfall would mean that the row tests another set than the one it names, for example
    // when it asks for more copies than the packs hold.
    ASSERT_EQ(CountWords(c.cards), static_cast<int>(cards.size())) << c.cards;
    CardSet set(cards);
    EXPECT_EQ(c.type, GetHandType(set.ids)) << c.cards;
    if (c.lowest) {
      EXPECT_EQ(c.lowest, LowestValueOf(cards)) << c.cards;
    }

    // The single tests agree with the classification: the one that it found holds,
    // and no test ahead of it in the order does.
    int suits[SUIT_COUNT_SLOTS] = {0};
    CountCardsBySuit(set.ids, suits);
    EXPECT_EQ(c.type, GetCardType(suits)) << c.cards;
    // The order has to be that of kAllTypes, because the index below picks the test and its type
    // together.
    int (*const tests[])(const int*) = {IsSingle,  IsPair,      IsPairRun,    IsTriple,
                                        IsTripleRun, IsStraight, IsBomb,      IsFourJokers,
                                        IsTriplesWithPairs, IsBombRun};
    for (int i = 0; i < 10; ++i) {
      const CardType t = cardtest::kAllTypes[i];
      // Tests behind the matching one are not checked. For a row of type 0 nothing matches, so all
      // ten run and each has to return 0.
      if (t == c.type) {
        EXPECT_EQ(1, tests[i](suits)) << c.cards << " test " << t;
        break;
      }
      EXPECT_EQ(0, tests[i](suits)) << c.cards << " test " << t;
    }
  }
}

// Checks the forms that take value counts directly. Values 10 to 12 (Q K A) make a run while 11 to
// 13 do not, since 13 is the 2, and a stray count elsewhere, such as the single card at value 5,
// spoils an otherwise good run.
TEST(CardRulesTypes, RunCountsOnValueArrays) {
  struct Row {
    std::vector<std::pair<int, int>> counts;  // value, count
    int pairRun, tripleRun;
  } rows[] = {
      {{{1, 2}, {2, 2}, {3, 2}}, 1, 0},
      {{{10, 2}, {11, 2}, {12, 2}}, 1, 0},
      {{{11, 2}, {12, 2}, {13, 2}}, 0, 0},
      {{{15, 2}, {16, 2}}, 0, 0},
      {{{1, 2}, {2, 2}, {3, 2}, {5, 1}}, 0, 0},
      {{{1, 1}, {2, 1}, {4, 2}, {5, 2}}, 0, 0},
      {{{1, 3}, {2, 3}, {3, 3}}, 0, 1},
      {{{10, 3}, {11, 3}, {12, 3}}, 0, 1},
      {{{11, 3}, {12, 3}, {13, 3}}, 0, 0},
      {{{1, 3}, {2, 3}, {3, 3}, {4, 2}}, 0, 0},
      {{}, 0, 0},
  };
  for (const Row& r : rows) {
    int values[VALUE_COUNT_SLOTS] = {0};
    for (auto& vc : r.counts) values[vc.first] = vc.second;
    EXPECT_EQ(r.pairRun, IsPairRunCounts(values)) << r.counts.size();
    EXPECT_EQ(r.tripleRun, IsTripleRunCounts(values)) << r.counts.size();
  }
}

// The result is seen from the first play: 1 when it wins, -1 when it loses, 0 when equal and -2
// when the two do not compare.
struct CompareCase {
  const char* first;
  const char* second;
  int result;
};

// Among bombs, more cards of one value beat fewer (3*5 over A*4), a run of bombs beats even 2*8, a
// wider run beats a higher one, and four jokers beat them all. Other plays compare only within one
// type and length, so straights of five and six cards give -2. For triples with pairs the lowest
// value of the whole play counts: triples from 6 with pairs from 3 lose to triples from 4 with
// pairs from J, 1 against 2.
const CompareCase kCompareCases[] = {
    {"SJ SJ", "2 2", 1},
    {"SJ SJ", "BJ BJ", -1},
    {"3*5", "A*4", 1},
    {"5*4", "4*4", 1},
    {"4*4", "5*4", -1},
    {"7*4", "7*4", 0},
    {"3*4 4*4 5*4", "2*8", 1},
    {"2*8", "3*4 4*4 5*4", -1},
    {"3*4 4*4 5*4", "4*4 5*4 6*4", -1},
    {"3*5 4*5 5*5", "9*4 10*4 J*4", 1},
    {"SJ SJ BJ BJ", "3*4 4*4 5*4", 1},
    {"SJ SJ BJ BJ", "3*4 4*4 5*4 6*4 7*4 8*4", 1},
    {"SJ SJ BJ BJ", "2*8", 1},
    {"3*4 4*4 5*4 6*4 7*4 8*4", "SJ SJ BJ BJ", -1},
    {"3*4", "SJ SJ BJ BJ", -1},
    {"3 4 5 6 7", "3 4 5 6 7 8", -2},
    {"4 5 6 7 8", "3 4 5 6 7", 1},
    {"3*2", "BJ", -2},
    {"BJ", "3*4", -1},
    {"3*4", "BJ", 1},
    {"3*4", "3*2 4*2 5*2", 1},
    {"BJ", "SJ", 1},
    {"BJ", "BJ", 0},
    {"2*3", "A*3", 1},
    {"3*3 4*3 5*3 7*2 8*2 9*2", "4*3 5*3 6*3 J*2 Q*2 K*2", -1},
    {"6*3 7*3 8*3 3*2 4*2 5*2", "4*3 5*3 6*3 J*2 Q*2 K*2", -1},
    {"3*2 4*2 5*2", "4*2 5*2 6*2 7*2", -2},
};

TEST(CardRulesCompare, EdgeCases) {
  for (const CompareCase& c : kCompareCases) {
    auto sets = ParseTwo(c.first, c.second);
    ASSERT_EQ(CountWords(c.first), static_cast<int>(sets.first.size())) << c.first;
    ASSERT_EQ(CountWords(c.second), static_cast<int>(sets.second.size())) << c.second;
    CardSet a(sets.first), b(sets.second);
    const CardType ta = GetHandType(a.ids), tb = GetHandType(b.ids);
    // A text that forms no play would test the path for invalid types instead of the ranking, so
    // such a row stops here.
    ASSERT_NE(0, ta) << c.first;
    ASSERT_NE(0, tb) << c.second;
    EXPECT_EQ(c.result, CompareCardSets(ta, a.ids, tb, b.ids)) << c.first << " vs " << c.second;
  }
}

// With an invalid type the order of the arguments matters: type 0 against a bomb gives -2, a bomb
// against type 0 gives 1. The two-way rule tested further down is run over valid plays only.
TEST(CardRulesCompare, InvalidTypesCompareWithNothing) {
  auto sets = ParseTwo("3*4", "5");
  CardSet bomb(sets.first), single(sets.second), empty;
  EXPECT_EQ(-2, CompareCardSets(0, empty.ids, 0, empty.ids));
  EXPECT_EQ(-2, CompareCardSets(0, single.ids, 0, single.ids));
  EXPECT_EQ(-2, CompareCardSets(3, single.ids, 3, single.ids));
  EXPECT_EQ(-2, CompareCardSets(0, single.ids, CT_BOMB, bomb.ids));
  EXPECT_EQ(-2, CompareCardSets(CT_SINGLE, single.ids, 0, empty.ids));
  // A bomb beats anything that is not a bomb kind.
  EXPECT_EQ(1, CompareCardSets(CT_BOMB, bomb.ids, 0, empty.ids));
}

TEST(CardRulesCompare, FourJokersAgainstThemselvesAreEqual) {
  // The same set goes in on both sides, because the packs hold just these four jokers and cannot
  // deal a second set.
  CardSet jokers(ParseCards("SJ SJ BJ BJ"));
  EXPECT_EQ(0, CompareCardSets(CT_FOUR_JOKERS, jokers.ids, CT_FOUR_JOKERS, jokers.ids));
}

struct ScreenCase {
  const char* last;
  const char* mine;
  int result;
};

// A result of 1 is no promise: 4 5 against 3*2 gives 1 without holding a pair, and 3 4 5 6 against
// BJ BJ gives 1 without holding a bomb. A 0 rules the hand out: three cards such as 8 9 10 make
// neither a straight of five nor a bomb. With no last play any card may go.
const ScreenCase kScreenCases[] = {
    {"SJ SJ BJ BJ", "3*8 4*8 5*8", 0},
    {"3*6", "SJ SJ BJ BJ 3", 1},
    {"3*6", "4 5 7 8 9", 0},
    {"3*6", "BJ BJ 4 5 6", 0},  // both big jokers without the small ones are no bomb
    {"3*6", "SJ SJ BJ 4 5", 0},
    {"3*6", "4*6", 1},
    {"3*4 4*4 5*4", "SJ SJ BJ BJ", 1},
    {"3*4 4*4 5*4", "9*8 10*3", 0},
    {"BJ", "BJ 2 2", 0},
    {"BJ", "3*4", 1},
    {"SJ", "BJ", 1},
    {"BJ BJ", "SJ SJ 2", 0},
    {"BJ BJ", "3 4 5 6", 1},
    {"3*2", "BJ", 0},
    {"3*2", "4 5", 1},
    {"3 4 5 6 7", "8 9 10", 0},
    {"3 4 5 6 7", "2*4", 1},
    {"", "3", 1},
};

TEST(CardRulesScreen, EdgeCases) {
  for (const ScreenCase& c : kScreenCases) {
    auto sets = ParseTwo(c.last, c.mine);
    ASSERT_EQ(CountWords(c.last), static_cast<int>(sets.first.size())) << c.last;
    ASSERT_EQ(CountWords(c.mine), static_cast<int>(sets.second.size())) << c.mine;
    CardSet last(sets.first), mine(sets.second);
    EXPECT_EQ(c.result, MayBeatLastPlay(GetHandType(last.ids), last.ids, mine.ids))
        << c.last << " / " << c.mine;
  }
}

// Where the cards lie among the 27 slots, and what fills the empty ones, makes no
// difference to the type: empty slots are -1, and anything else that is not a card id
// is skipped the same way.
TEST(CardRulesProperties, TypeIgnoresOrderAndPadding) {
  std::mt19937 rng(20240611);
  const CardId junk[] = {-1, -2, 108, 109, 255, 1000, INT_MIN, INT_MAX};
  std::vector<std::vector<CardId>> sets;
  // Sixty plays of each of the ten types and 400 random deals make 1000 sets. Each play gets a new
  // pool, so the packs are full and MakePlay has to succeed.
  for (CardType t : cardtest::kAllTypes) {
    for (int i = 0; i < 60; ++i) {
      cardtest::Pool pool;
      std::vector<CardId> play = cardtest::MakePlay(t, rng, pool);
      ASSERT_FALSE(play.empty()) << t;
      ASSERT_EQ(t, GetHandType(CardSet(play).ids)) << Describe(play);
      sets.push_back(play);
    }
  }
  // Random deals mostly form no type, which the layout must not change either. The sizes include
  // 0, all padding, and 27, no padding at all.
  for (int i = 0; i < 400; ++i) {
    cardtest::Pool pool;
    sets.push_back(pool.Deal(std::uniform_int_distribution<int>(0, 27)(rng), rng));
  }
  for (const auto& cards : sets) {
    const CardType type = GetHandType(CardSet(cards).ids);
    // The reference type comes from the plain layout, cards first and -1 behind them. Even rounds
    // pad with -1 and odd rounds with random non-ids before the shuffle.
    for (int round = 0; round < 12; ++round) {
      CardId slots[CARD_SET_SLOTS];
      for (int i = 0; i < CARD_SET_SLOTS; ++i) {
        if (i < static_cast<int>(cards.size()))
          slots[i] = cards[i];
        else
          slots[i] = round % 2 ? junk[rng() % 8] : -1;
      }
      std::shuffle(slots, slots + CARD_SET_SLOTS, rng);
      ASSERT_EQ(type, GetHandType(slots)) << Describe(cards) << " round " << round;
    }
  }
}

// Over plays of every type dealt from the same packs, the comparison is consistent
// both ways: one beats the other exactly when it loses the other way round.
TEST(CardRulesProperties, ComparisonIsAntisymmetric) {
  std::mt19937 rng(77);
  for (int i = 0; i < 3000; ++i) {
    cardtest::Pool pool;
    const CardType ta = cardtest::kAllTypes[rng() % 10];
    // Ordinary plays of different types do not compare, so two draws in three reuse the first type
    // and the rest pick from all ten.
    const CardType tb = rng() % 3 ? ta : cardtest::kAllTypes[rng() % 10];
    std::vector<CardId> a = cardtest::MakePlay(ta, rng, pool);
    std::vector<CardId> b = cardtest::MakePlay(tb, rng, pool);
    if (a.empty() || b.empty()) continue;  // the packs could not hold both
    CardSet sa(a), sb(b);
    const int ab = CompareCardSets(ta, sa.ids, tb, sb.ids);
    const int ba = CompareCardSets(tb, sb.ids, ta, sa.ids);
    // -2 reads the same from both sides, while any other result changes its sign: 1 one way has to
    // be -1 the other way, and 0 stays 0.
    ASSERT_EQ(ab == -2 ? -2 : -ab, ba) << Describe(a) << " vs " << Describe(b);
  }
}

}  // namespace
