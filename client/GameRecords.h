// The fixed-size records that cross process and wire boundaries unchanged: the
// lobby's player, room and table records (net/LobbyRecords.h) and the server's
// table snapshot. All
// integers are 32-bit little-endian; texts are GBK inside their fields and may
// fill a field without a terminator (read them with FieldText).
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/LobbyRecords.h"
#include "platform/afx/WinTypes.h"

const int kSeatCount = 4;
const int kLookOnSlots = 32;
const int kHandSlots = 27;     // card slots of one hand
const int kCardCount = 108;    // card ids 0..107; -1 is no card
const int32_t kNoCard = -1;

inline bool IsValidChair(int32_t chair) { return chair >= 0 && chair < kSeatCount; }
inline bool IsValidCardId(int32_t id) { return id >= 0 && id < kCardCount; }

// Layout of the lobby's deciphered table data.
const size_t kTableDataRoom = 0;
const size_t kTableDataBlock = 444;
const size_t kTableDataPlayers = 620;
const size_t kTableDataLookOns = 1900;
// The room's texts after the watcher records, when RoomInfo says there are some.
const size_t kTableDataTextBlock = kLobbyRoomTextBlock;

// The state of a running game, the body of the enter and table replies. Chairs are
// absolute; ids are card ids, -1 for none.
struct TableSnapshot {
  int32_t Round;
  int32_t Dealer;
  int32_t FirstPlayer;
  int32_t BaseSilver;
  int32_t BaseScore;
  int32_t Flags;  // kSnapshotHasLastPlay
  int32_t ChairToPlay;
  int32_t MustLead;
  int32_t Reserved8[2];
  int32_t SecondsPerTurn;
  int32_t AutoPlayLimit;
  int32_t PartnerOpen;
  int32_t LastChair;
  int32_t LastType;
  int32_t LastCards[kHandSlots];
  int32_t OwnCards[kHandSlots];
  int32_t PartnerCards[kHandSlots];
  int32_t CardsLeft[kSeatCount];
  int32_t Reserved100[2];
};

const int32_t kSnapshotHasLastPlay = 4;

static_assert(kTableDataBlock == sizeof(RoomInfo), "table data");
static_assert(kTableDataPlayers == kLobbyTableHead, "table data");
static_assert(kTableDataLookOns == kTableDataPlayers + kSeatCount * sizeof(PlayerInfo), "table data");

static_assert(sizeof(TableSnapshot) == 408, "TableSnapshot");
static_assert(offsetof(TableSnapshot, Flags) == 5 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, ChairToPlay) == 6 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, SecondsPerTurn) == 10 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, PartnerOpen) == 12 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, LastChair) == 13 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, LastType) == 14 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, LastCards) == 15 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, OwnCards) == 42 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, PartnerCards) == 69 * 4, "TableSnapshot");
static_assert(offsetof(TableSnapshot, CardsLeft) == 96 * 4, "TableSnapshot");

// Replaces every id outside 0..107 by -1.
void SanitizeCardIds(int32_t* ids, int count);
// The number of cards in a list where -1 marks an empty place, or -1 when the list
// is no hand: an entry that is neither -1 nor a card, or one card twice (every card
// of the two packs has its own id).
int CountHandIds(const int32_t* ids, int count);
// A chair outside 0..3 becomes -1.
int32_t SanitizeChair(int32_t chair);
// value bounded to lo..hi.
int32_t ClampValue(int32_t value, int32_t lo, int32_t hi);

// Takes a snapshot reply body: at least 408 bytes, or nothing changes (0).
// Chairs outside 0..3 become -1, ids outside 0..107 become -1, card counts are
// bounded to 0..27.
BOOL ReadTableSnapshot(const void* data, DWORD size, TableSnapshot* snapshot);
void SanitizeTableSnapshot(TableSnapshot* snapshot);
