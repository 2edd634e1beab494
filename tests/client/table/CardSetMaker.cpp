/*
 * Turns card names such as "Q*3" into card ids and deals random plays for the rules tests. Both
 * directions rest on one numbering: NthId maps a value and a copy number to an id, and ValueOf
 * maps an id back to its value. For a random play, MakeShape first picks only values and counts,
 * and MakePlay then checks them against a Pool and draws the actual cards from it. The pool
 * shrinks with each play, so plays dealt from one pool share no card. The random engine belongs to
 * the caller, who can repeat a run by seeding it alike.
 */
#include "tests/client/table/CardSetMaker.h"

#include <algorithm>
#include <sstream>

namespace cardtest {

CardSet::CardSet() { std::fill(ids, ids + CARD_SET_SLOTS, -1); }

// The delegated constructor fills all slots with -1 first, so the places behind the last card read
// as empty. Cards past the 27th are dropped.
CardSet::CardSet(const std::vector<CardId>& cards) : CardSet() {
  for (size_t i = 0; i < cards.size() && i < CARD_SET_SLOTS; ++i) ids[i] = cards[i];
}

std::vector<CardId> CardSet::Cards() const {
  std::vector<CardId> out;
  for (CardId id : ids)
    if (id >= 0 && id <= 107) out.push_back(id);
  return out;
}

namespace {

const char* const kFaceNames[] = {"3", "4", "5", "6", "7", "8", "9",
                                  "10", "J", "Q", "K", "A", "2"};

// Card value of a face name, 0 when it is none.
int ValueOfName(const std::string& name) {
  for (int i = 0; i < 13; ++i)
    if (name == kFaceNames[i]) return i + 1;
  if (name == "SJ") return CARD_VALUE_SMALL_JOKER;
  if (name == "BJ") return CARD_VALUE_BIG_JOKER;
  return 0;
}

// The copy'th id (0-based) of a card value in a fixed order.
CardId NthId(int value, int copy) {
  // Small and big jokers alternate in the numbering, 104 and 106 against 105 and 107. There are
  // two of each, so a third copy gives -1.
  if (value == CARD_VALUE_SMALL_JOKER) return copy < 2 ? 104 + 2 * copy : -1;
  if (value == CARD_VALUE_BIG_JOKER) return copy < 2 ? 105 + 2 * copy : -1;
  if (copy >= 8) return -1;
  // Copies 0 to 3 are the four suits of the first pack, 4 to 7 those of the second. Copy 5 of the
  // 10 (value 8) is 1 * 26 + 1 * 13 + 7 = 46.
  return (copy % 4) * 26 + (copy / 4) * 13 + (value - 1);
}

}  // namespace

std::vector<CardId> ParseCards(const std::string& text) {
  std::vector<CardId> out;
  // The copy counters last for one call. Two calls with the same face return the same ids, which
  // lets a test pick cards of a hand by name; sets that must not share a card have to come from
  // one text.
  int used[VALUE_COUNT_SLOTS] = {0};
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    int times = 1;
    const size_t star = token.find('*');
    if (star != std::string::npos) {
      times = std::stoi(token.substr(star + 1));
      token = token.substr(0, star);
    }
    const int value = ValueOfName(token);
    if (value == 0) continue;
    for (int i = 0; i < times; ++i) {
      const CardId id = NthId(value, used[value]++);
      if (id >= 0) out.push_back(id);
    }
  }
  return out;
}

// Undoes NthId for ids 0..107: 46 % 13 + 1 = 8. Other ids are not caught here, so callers pass
// real cards only.
int ValueOf(CardId id) {
  if (id >= 104 && id <= 107) return id % 2 == 0 ? CARD_VALUE_SMALL_JOKER : CARD_VALUE_BIG_JOKER;
  return id % 13 + 1;
}

Pool::Pool() {
  // Values 1 to 13 get eight ids each and the jokers two each; places 0 and 14 stay empty.
  for (CardId id = 0; id <= 107; ++id) byValue_[ValueOf(id)].push_back(id);
}

void Pool::Remove(const std::vector<CardId>& cards) {
  for (CardId id : cards) {
    auto& v = byValue_[ValueOf(id)];
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
  }
}

bool Pool::Take(int value, int count, std::mt19937& rng, std::vector<CardId>* out) {
  auto& v = byValue_[value];
  // Tested before anything moves, so on false both the pool and the output are as they were.
  if (static_cast<int>(v.size()) < count) return false;
  std::shuffle(v.begin(), v.end(), rng);
  for (int i = 0; i < count; ++i) {
    out->push_back(v.back());
    v.pop_back();
  }
  return true;
}

std::vector<CardId> Pool::Deal(int count, std::mt19937& rng) {
  std::vector<CardId> all;
  for (auto& v : byValue_) all.insert(all.end(), v.begin(), v.end());
  std::shuffle(all.begin(), all.end(), rng);
  if (static_cast<int>(all.size()) > count) all.resize(count);
  Remove(all);
  return all;
}

namespace {

int Uniform(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Values of a play as (value, count) pairs; the caller takes them from the pool.
typedef std::vector<std::pair<int, int>> Shape;

// `length` consecutive values within 3..A, each `count` times.
Shape Run(std::mt19937& rng, int length, int count) {
  Shape s;
  // A run ends at value 12 (A) at the latest: length 5 can start at 1 to 8, length 12 only at 1. A
  // longer run would give the distribution an empty range.
  const int start = Uniform(rng, 1, 12 - length + 1);
  for (int k = 0; k < length; ++k) s.push_back({start + k, count});
  return s;
}

int AnyValue(std::mt19937& rng) {
  const int pick = Uniform(rng, 1, 15);
  return pick <= 13 ? pick : pick + 1;  // 14 stands for the small joker, 15 the big one
}

Shape MakeShape(CardType type, std::mt19937& rng) {
  switch (type) {
    case CT_SINGLE:
      return {{AnyValue(rng), 1}};
    case CT_PAIR:
      return {{AnyValue(rng), 2}};
    case CT_PAIR_RUN:
      return Run(rng, Uniform(rng, 3, 12), 2);
    case CT_TRIPLE:
      return {{Uniform(rng, 1, 13), 3}};
    case CT_TRIPLE_RUN:
      return Run(rng, Uniform(rng, 3, 9), 3);
    case CT_STRAIGHT:
      return Run(rng, Uniform(rng, 5, 12), 1);
    case CT_BOMB:
      return {{Uniform(rng, 1, 13), Uniform(rng, 4, 8)}};
    case CT_FOUR_JOKERS:
      return {{CARD_VALUE_SMALL_JOKER, 2}, {CARD_VALUE_BIG_JOKER, 2}};
    case CT_TRIPLES_WITH_PAIRS: {
      // k triples and k pairs (5k <= 27 cards) on two runs that do not overlap.
      const int k = Uniform(rng, 3, 5);
      // Draws again until the two runs lie apart. They need at most 10 of the 12 values, so
      // fitting starts exist and the loop ends.
      for (;;) {
        const int t = Uniform(rng, 1, 12 - k + 1);
        const int p = Uniform(rng, 1, 12 - k + 1);
        if (t + k <= p || p + k <= t) {
          Shape s;
          for (int i = 0; i < k; ++i) s.push_back({t + i, 3});
          for (int i = 0; i < k; ++i) s.push_back({p + i, 2});
          return s;
        }
      }
    }
    case CT_BOMB_RUN: {
      const int length = Uniform(rng, 3, 6);
      // The 27 slots cap the width: six values leave 27 / 6 = 4 cards each, three values allow all
      // 8.
      const int count = Uniform(rng, 4, std::min(8, CARD_SET_SLOTS / length));
      return Run(rng, length, count);
    }
    default:
      return {};
  }
}

}  // namespace

std::vector<CardId> MakePlay(CardType type, std::mt19937& rng, Pool& pool) {
  // Another shape of the same type may still fit where one did not, hence the repeated draws. A
  // type without a shape uses up all fifty and ends empty.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const Shape shape = MakeShape(type, rng);
    bool fits = !shape.empty();
    // The values within a shape all differ, so each can be checked by itself. All are checked
    // before the first Take, so a failed attempt leaves the pool whole.
    for (auto& vc : shape) fits = fits && pool.Left(vc.first) >= vc.second;
    if (!fits) continue;
    std::vector<CardId> out;
    for (auto& vc : shape) pool.Take(vc.first, vc.second, rng, &out);
    std::shuffle(out.begin(), out.end(), rng);
    return out;
  }
  return {};
}

std::string Describe(const std::vector<CardId>& cards) {
  std::vector<CardId> sorted = cards;
  std::sort(sorted.begin(), sorted.end(),
            [](CardId a, CardId b) { return ValueOf(a) < ValueOf(b); });
  std::string out;
  for (CardId id : sorted) {
    if (!out.empty()) out += ' ';
    const int v = ValueOf(id);
    out += v == CARD_VALUE_SMALL_JOKER ? "SJ" : v == CARD_VALUE_BIG_JOKER ? "BJ" : kFaceNames[v - 1];
  }
  return out.empty() ? "(none)" : out;
}

}  // namespace cardtest
