// Helpers of the rules tests: card sets written the way players name them, and random
// plays of a given type dealt out of what is left of the two packs.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "client/table/CardRules.h"

namespace cardtest {

// A card set as the engine takes it: 27 slots, -1 where empty.
struct CardSet {
  CardId ids[CARD_SET_SLOTS];
  CardSet();
  explicit CardSet(const std::vector<CardId>& cards);
  std::vector<CardId> Cards() const;  // the slots that hold a card id
};

// "3 4 5 10 J Q K A 2 SJ BJ", with "Q*3" for three queens. Each repeat of a face takes
// the next copy of it (suits first, then the second pack); more than the packs hold
// makes the result shorter than asked, which the callers check.
std::vector<CardId> ParseCards(const std::string& text);

// The card value of an id: 1..13 for the faces 3..2, 15 and 16 for the jokers.
int ValueOf(CardId id);

// The cards that have not been dealt yet, by card value.
class Pool {
 public:
  Pool();  // both packs
  void Remove(const std::vector<CardId>& cards);
  int Left(int value) const { return static_cast<int>(byValue_[value].size()); }
  // Takes `count` random cards of one value; false (nothing taken) when too few are left.
  bool Take(int value, int count, std::mt19937& rng, std::vector<CardId>* out);
  // Takes `count` random cards of any values (fewer if the pool runs dry).
  std::vector<CardId> Deal(int count, std::mt19937& rng);

 private:
  std::vector<CardId> byValue_[VALUE_COUNT_SLOTS];
};

// A random play of the given type out of the pool (the cards are taken from it); empty
// when the pool cannot make one.
std::vector<CardId> MakePlay(CardType type, std::mt19937& rng, Pool& pool);

std::string Describe(const std::vector<CardId>& cards);

const CardType kAllTypes[] = {CT_SINGLE, CT_PAIR,  CT_PAIR_RUN,    CT_TRIPLE,
                              CT_TRIPLE_RUN, CT_STRAIGHT, CT_BOMB, CT_FOUR_JOKERS,
                              CT_TRIPLES_WITH_PAIRS, CT_BOMB_RUN};

}  // namespace cardtest
