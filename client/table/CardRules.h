// The rules of the cards: suits and faces of card ids, counting sets of cards, the ten
// hand types, comparing two typed plays and a quick screen of whether a hand can beat
// the play on the table.
//
// Every function works on the caller's fixed arrays and on fixed arrays of its own on
// the stack. Nothing is allocated and nothing is kept between calls, so any thread may
// call any function at any time.
#pragma once

// One card of the two packs of 54: 0..107, -1 for an empty slot.
//   0..103: suit = id / 26 (0 clubs, 1 diamonds, 2 hearts, 3 spades), face = id % 13
//           (0 is the 3, ..., 11 the A, 12 the 2); s*26+f and s*26+13+f are the two
//           copies of one card.
//   104, 106: the small jokers; 105, 107: the big jokers.
typedef int CardId;

// A hand type, as one bit. These values travel in play requests, played-cards
// notifications and table snapshots, so they never change.
typedef int CardType;

const CardType CT_INVALID = 0;
const CardType CT_SINGLE = 1;
const CardType CT_PAIR = 2;
const CardType CT_PAIR_RUN = 4;
const CardType CT_TRIPLE = 8;
const CardType CT_TRIPLE_RUN = 16;
const CardType CT_STRAIGHT = 32;
const CardType CT_BOMB = 64;
const CardType CT_FOUR_JOKERS = 128;
const CardType CT_TRIPLES_WITH_PAIRS = 256;
const CardType CT_BOMB_RUN = 512;

// A card set: one player's share of the 108 cards, slots in any order, -1 where empty.
// Slots holding anything outside 0..107 are not cards and are skipped.
const int CARD_SET_SLOTS = 27;

// Suit counts: the number of cards at suit*14 + face value (face value 1..13); the
// jokers count as suit 4 with face value 1 (small, index 57) and 2 (big, index 58).
const int SUIT_COUNT_SLOTS = 59;

// Value counts: the number of cards of each card value 1..16 (1 = the 3 ... 12 = the A,
// 13 = the 2, 15 = small joker, 16 = big joker). Value 14 is never held, so no run can
// reach the jokers.
const int VALUE_COUNT_SLOTS = 17;

const int CARD_VALUE_TWO = 13;
const int CARD_VALUE_SMALL_JOKER = 15;
const int CARD_VALUE_BIG_JOKER = 16;

// 0..3 for ids 0..103, 4 for the jokers, -1 for anything that is not a card.
int GetCardSuit(CardId id);
// 1..13 for ids 0..103; 1 for a small joker, 2 for a big joker; 0 for a non-card.
int GetCardFace(CardId id);

// Adds every card of the set into the suit counts (does not clear them first).
// Returns 1.
int CountCardsBySuit(const CardId cards[CARD_SET_SLOTS], int suitCounts[SUIT_COUNT_SLOTS]);
// Adds the suit counts into the value counts (does not clear them first). Returns the
// number of cards added.
int FoldCountsByValue(const int suitCounts[SUIT_COUNT_SLOTS], int valueCounts[VALUE_COUNT_SLOTS]);
int SumSuitCounts(const int suitCounts[SUIT_COUNT_SLOTS]);
int SumValueCounts(const int valueCounts[VALUE_COUNT_SLOTS]);
// The lowest value held, 0 when none is.
int GetLowestValue(const int valueCounts[VALUE_COUNT_SLOTS]);

// The hand type of counted cards, CT_INVALID when the cards form no play.
CardType GetCardType(const int suitCounts[SUIT_COUNT_SLOTS]);
// The hand type of a card set.
CardType GetHandType(const CardId cards[CARD_SET_SLOTS]);

// One test per hand type over counted cards: 1 when the cards are of that type.
int IsSingle(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsPair(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsPairRun(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsTriple(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsTripleRun(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsStraight(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsBomb(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsFourJokers(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsTriplesWithPairs(const int suitCounts[SUIT_COUNT_SLOTS]);
int IsBombRun(const int suitCounts[SUIT_COUNT_SLOTS]);

// 1 when the value counts are exactly a run of three or more consecutive pairs
// (triples), nothing else held and no 2 among them.
int IsPairRunCounts(const int valueCounts[VALUE_COUNT_SLOTS]);
int IsTripleRunCounts(const int valueCounts[VALUE_COUNT_SLOTS]);

// Compares two plays whose types the caller gives: 1 when set 1 beats set 2, 0 when
// they are equal, -1 when set 2 beats set 1, -2 when they cannot be compared.
int CompareCardSets(CardType type1, const CardId set1[CARD_SET_SLOTS], CardType type2,
                    const CardId set2[CARD_SET_SLOTS]);

// 0 when certainly no play out of `mine` can beat the last play, else 1 (a beating
// play may exist).
int MayBeatLastPlay(CardType lastType, const CardId last[CARD_SET_SLOTS],
                    const CardId mine[CARD_SET_SLOTS]);
