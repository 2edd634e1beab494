// The application's tables of the four seated players (by chair) and the 32
// watcher slots (in no order; user id 0 is a free slot), and the lookups over them.
// User id 0 never matches: a free slot is nobody.
#pragma once

#include <cstdint>

#include "client/GameRecords.h"
#include "platform/afx/CString.h"

typedef PlayerInfo SeatTable[kSeatCount];
typedef PlayerInfo LookOnTable[kLookOnSlots];

// The chair (+144) of the first seated record of this user, -1 when none.
int32_t FindPlayerChair(const SeatTable& players, int32_t userId);

// The slot of the first watcher record of this user, -1 when none: an unlisted
// user never borrows another watcher's record.
int32_t FindLookOnIndex(const LookOnTable& lookOns, int32_t userId);

// 0 when a seated record has this user; else 1 when a watcher slot has him.
BOOL IsLookOnUser(const SeatTable& players, const LookOnTable& lookOns, int32_t userId);

// The unwelcome mark of the first record of this user, seated records first; 0
// when none.
int32_t IsUnwelcomeUser(const SeatTable& players, const LookOnTable& lookOns, int32_t userId);

// MakeDisplayName (a record's "name[nickname]"): net/LobbyRecords.h.
// The display name of the seated record of chair; empty outside 0..3.
CString GetChairDisplayName(const SeatTable& players, int32_t chair);
// The display name of the first record of this user, seated first; empty when none.
CString GetUserDisplayName(const SeatTable& players, const LookOnTable& lookOns, int32_t userId);

// Bit 14 of the room options / bit 6 of the table options, as 0 or 1.
BOOL IsLeaveRefused(const RoomInfo& room);
BOOL SkipsSeatCheck(const RoomInfo& room);

// The user's own record: for a seated user the record of his chair, for a watcher
// his slot; null when the chair is outside 0..3 or the record is not his.
const PlayerInfo* FindOwnRecord(const SeatTable& players, const LookOnTable& lookOns, int32_t userId,
                                int32_t chair, BOOL lookOn);

// Whether every seated record sits in its own place (+144 equal to its index).
BOOL SeatsMatchChairs(const SeatTable& players);

enum TableDataResult {
  TABLE_DATA_OK = 0,
  TABLE_DATA_SHORT = 1,  // fewer bytes than the room, block and four players
};

// Copies the lobby's table data: room, block, the four players and the first
// count watcher slots, count being the block's watcher count bounded to 0..32 and
// to the whole records present. The other slots keep what they held. Short data
// changes nothing. *lookOnsCopied (if given) gets the number copied.
TableDataResult ApplyLobbyTableData(const void* data, DWORD size, RoomInfo* room, TableBlock* block,
                                    SeatTable& players, LookOnTable& lookOns, int* lookOnsCopied);

// A joining watcher goes into the first free slot, or replaces his own record when
// he is listed already: its index, or -1 when all are taken (or the record has
// user id 0).
int32_t AddLookOn(LookOnTable& lookOns, const PlayerInfo& record);
// Zeroes the slot of the watcher who left: its index, or -1 when he is not listed.
int32_t RemoveLookOn(LookOnTable& lookOns, int32_t userId);
