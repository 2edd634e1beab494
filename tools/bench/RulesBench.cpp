// Figures of the rules engine on the calls the table makes on every selection change
// and every play: classifying a full hand, comparing two bombs, screening a hand.
#include "Bench.h"

#include "client/table/CardRules.h"

namespace {

// A fixed 27-card share: every fourth card of the packs and a big joker, so that it is
// no play and every hand-type test runs to its end.
struct FullHand {
  CardId ids[CARD_SET_SLOTS];
  FullHand() {
    for (int i = 0; i < CARD_SET_SLOTS; ++i) ids[i] = (i * 4 + 1) % 108;
    ids[CARD_SET_SLOTS - 1] = 105;
  }
};

struct Bombs {
  CardId six[CARD_SET_SLOTS];   // six 9s
  CardId five[CARD_SET_SLOTS];  // five As
  Bombs() {
    for (int i = 0; i < CARD_SET_SLOTS; ++i) six[i] = five[i] = -1;
    for (int i = 0; i < 6; ++i) six[i] = (i % 4) * 26 + (i / 4) * 13 + 6;
    for (int i = 0; i < 5; ++i) five[i] = (i % 4) * 26 + (i / 4) * 13 + 11;
  }
};

DORQ_BENCH("rules: GetHandType, 27-card hand", "ns/call", [](uint64_t n) {
  FullHand hand;
  for (uint64_t i = 0; i < n; ++i) {
    CardType t = GetHandType(hand.ids);
    bench::KeepAlive(t);
  }
  return uint64_t(0);
});

DORQ_BENCH("rules: CompareCardSets, two bombs", "ns/call", [](uint64_t n) {
  Bombs b;
  for (uint64_t i = 0; i < n; ++i) {
    int r = CompareCardSets(CT_BOMB, b.six, CT_BOMB, b.five);
    bench::KeepAlive(r);
  }
  return uint64_t(0);
});

DORQ_BENCH("rules: MayBeatLastPlay, 27-card hand", "ns/call", [](uint64_t n) {
  FullHand hand;
  Bombs b;
  for (uint64_t i = 0; i < n; ++i) {
    int r = MayBeatLastPlay(CT_BOMB, b.six, hand.ids);
    bench::KeepAlive(r);
  }
  return uint64_t(0);
});

}  // namespace
