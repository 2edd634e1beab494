/*
 * Turns card and table data received as raw bytes into values that can serve as indexes.
 * ReadTableSnapshot checks the size, copies the bytes and has SanitizeTableSnapshot repair the
 * copy in place. Bad chairs, cards and counts are corrected rather than reported, so a reply is
 * refused only when its body is missing or short.
 */
#include "client/GameRecords.h"

#include <cstring>

void SanitizeCardIds(int32_t* ids, int count) {
  for (int i = 0; i < count; ++i)
    if (!IsValidCardId(ids[i])) ids[i] = kNoCard;
}

int CountHandIds(const int32_t* ids, int count) {
  bool seen[kCardCount] = {};
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (ids[i] == kNoCard) continue;
    // The range test comes first because the id then indexes seen. {5, -1, 7} counts 2; {5, -1, 5}
    // gives -1 at the second 5.
    if (!IsValidCardId(ids[i]) || seen[ids[i]]) return -1;
    seen[ids[i]] = true;
    ++n;
  }
  return n;
}

int32_t SanitizeChair(int32_t chair) { return IsValidChair(chair) ? chair : -1; }

int32_t ClampValue(int32_t value, int32_t lo, int32_t hi) { return value < lo ? lo : (value > hi ? hi : value); }

void SanitizeTableSnapshot(TableSnapshot* s) {
  s->Dealer = SanitizeChair(s->Dealer);
  s->FirstPlayer = SanitizeChair(s->FirstPlayer);
  s->ChairToPlay = SanitizeChair(s->ChairToPlay);
  s->LastChair = SanitizeChair(s->LastChair);
  SanitizeCardIds(s->LastCards, kHandSlots);
  SanitizeCardIds(s->OwnCards, kHandSlots);
  SanitizeCardIds(s->PartnerCards, kHandSlots);
  for (int32_t& left : s->CardsLeft) left = ClampValue(left, 0, kHandSlots);
  if (s->SecondsPerTurn < 0) s->SecondsPerTurn = 0;
  if (s->AutoPlayLimit < 0) s->AutoPlayLimit = 0;
}

BOOL ReadTableSnapshot(const void* data, DWORD size, TableSnapshot* snapshot) {
  if (!data || size < sizeof(TableSnapshot)) return FALSE;
  memcpy(snapshot, data, sizeof *snapshot);
  SanitizeTableSnapshot(snapshot);
  return TRUE;
}
