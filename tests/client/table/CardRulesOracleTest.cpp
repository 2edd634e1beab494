// The quick screen against brute force: whenever it says that a hand cannot beat the
// last play, no subset of the hand may be a play that beats it. A wrong 0 would pass a
// turn that could have been played.
#include "client/table/CardRules.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/client/table/CardSetMaker.h"

using cardtest::CardSet;
using cardtest::Describe;
using cardtest::ParseCards;

namespace {

// The first subset of the hand that classifies and beats the last play, or an empty
// vector when none does.
std::vector<CardId> FindBeatingSubset(CardType lastType, const CardSet& last,
                                      const std::vector<CardId>& hand) {
  const unsigned n = static_cast<unsigned>(hand.size());
  for (unsigned mask = 1; mask < (1u << n); ++mask) {
    CardSet subset;
    int slot = 0;
    for (unsigned i = 0; i < n; ++i)
      if (mask & (1u << i)) subset.ids[slot++] = hand[i];
    const CardType type = GetHandType(subset.ids);
    if (type != 0 && CompareCardSets(type, subset.ids, lastType, last.ids) == 1)
      return subset.Cards();
  }
  return {};
}

struct Tally {
  int screenedOut = 0;  // hands that the screen said cannot beat
  int beatable = 0;     // hands with a beating subset (the screen must say 1)
};

void CheckHand(CardType lastType, const std::vector<CardId>& lastCards,
               const std::vector<CardId>& hand, Tally* tally) {
  ASSERT_LE(hand.size(), 10u);
  CardSet last(lastCards), mine(hand);
  const int screen = MayBeatLastPlay(lastType, last.ids, mine.ids);
  const std::vector<CardId> beating = FindBeatingSubset(lastType, last, hand);
  if (!beating.empty()) ++tally->beatable;
  if (screen != 0) return;
  ++tally->screenedOut;
  EXPECT_TRUE(beating.empty()) << "last play " << Describe(lastCards) << " (type " << lastType
                               << "), hand " << Describe(hand) << ": screened out, yet "
                               << Describe(beating) << " beats it";
}

// Hands that sit at the edges of the screen's rules: just too few cards, the four
// jokers, the other big joker, bombs of the smallest size.
const char* const kPickedHands[] = {
    "BJ", "SJ", "2", "BJ 2 2", "BJ BJ", "BJ BJ 3", "SJ SJ BJ", "SJ BJ BJ", "2 2 2", "A A A",
    "3*4", "2*4", "A*5", "K*8", "2*4 BJ SJ", "SJ SJ BJ BJ", "SJ SJ BJ BJ 3",
    "SJ SJ BJ BJ 2*4", "SJ SJ BJ BJ 7 8 9 10 J Q", "3 4 5 6 7 8 9 10 J Q",
    "3*2 4*2 5*2 6*2 7*2", "3*3 4*3 5*3", "9*3 10*3 J*3 A", "3*4 4*4", "10 J Q K A 2 2",
};

// Last plays that sit at those edges too.
const char* const kPickedLastPlays[] = {
    "BJ", "SJ", "2", "3", "BJ BJ", "SJ SJ", "2 2", "3 3", "2 2 2", "3 3 3",
    "3*4", "2*4", "2*5", "A*8", "3*4 4*4 5*4", "Q*4 K*4 A*4", "3*8 4*8 5*8",
    "3 4 5 6 7", "10 J Q K A", "3*2 4*2 5*2", "3*3 4*3 5*3",
    "SJ SJ BJ BJ", "3*3 4*3 5*3 7*2 8*2 9*2",
};

void CheckAgainst(CardType lastType, const std::vector<CardId>& lastCards, std::mt19937& rng,
                  int randomHands, Tally* tally) {
  // Hands come from what is left of the packs after the last play.
  for (const char* text : kPickedHands) {
    std::vector<CardId> all = ParseCards(std::string(text));
    cardtest::Pool check;
    check.Remove(lastCards);
    // Skip the picked hands that would need cards already on the table.
    bool fits = true;
    for (CardId id : all)
      for (CardId used : lastCards) fits = fits && id != used;
    if (!fits) {
      // Deal the same faces from what is left instead.
      std::vector<CardId> again;
      for (CardId id : all) {
        if (!check.Take(cardtest::ValueOf(id), 1, rng, &again)) break;
      }
      if (again.size() != all.size()) continue;
      all = again;
    }
    CheckHand(lastType, lastCards, all, tally);
  }
  for (int i = 0; i < randomHands; ++i) {
    cardtest::Pool pool;
    pool.Remove(lastCards);
    std::uniform_int_distribution<int> size(1, 10);
    std::vector<CardId> hand;
    if (i % 4 == 0) {
      // A hand built around a play, so that bombs and four jokers turn up often.
      hand = cardtest::MakePlay(cardtest::kAllTypes[rng() % 10], rng, pool);
      if (hand.size() > 10) hand.resize(rng() % 10 + 1);
      std::vector<CardId> more = pool.Deal(rng() % (11 - hand.size()), rng);
      hand.insert(hand.end(), more.begin(), more.end());
    } else {
      hand = pool.Deal(size(rng), rng);
    }
    if (hand.empty()) continue;
    CheckHand(lastType, lastCards, hand, tally);
  }
}

TEST(CardRulesOracle, ScreenNeverHidesABeatingPlay) {
  std::mt19937 rng(1357);
  for (CardType type : cardtest::kAllTypes) {
    Tally tally;
    for (int i = 0; i < 40; ++i) {
      cardtest::Pool pool;
      const std::vector<CardId> last = cardtest::MakePlay(type, rng, pool);
      ASSERT_FALSE(last.empty());
      ASSERT_EQ(type, GetHandType(CardSet(last).ids)) << Describe(last);
      CheckAgainst(type, last, rng, 12, &tally);
    }
    // The check saw both kinds of hand (except where nothing beats the last play).
    EXPECT_GT(tally.screenedOut, 0) << "type " << type;
    if (type != CT_FOUR_JOKERS) {
      EXPECT_GT(tally.beatable, 0) << "type " << type;
    }
  }
}

TEST(CardRulesOracle, PickedLastPlays) {
  std::mt19937 rng(2468);
  Tally tally;
  for (const char* text : kPickedLastPlays) {
    const std::vector<CardId> last = ParseCards(text);
    const CardType type = GetHandType(CardSet(last).ids);
    ASSERT_NE(0, type) << text;
    CheckAgainst(type, last, rng, 60, &tally);
  }
  EXPECT_GT(tally.screenedOut, 0);
  EXPECT_GT(tally.beatable, 0);
}

// A last play whose type the table does not know (0): the screen still may only say 0
// where nothing can beat it.
TEST(CardRulesOracle, LastPlayOfUnknownType) {
  std::mt19937 rng(97531);
  Tally tally;
  for (int i = 0; i < 60; ++i) {
    cardtest::Pool pool;
    const std::vector<CardId> last = pool.Deal(rng() % 6 + 1, rng);
    CheckAgainst(0, last, rng, 8, &tally);
  }
  EXPECT_GT(tally.screenedOut, 0);
}

}  // namespace
