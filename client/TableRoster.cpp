/*
 * Looks up users in the seat and watcher tables and fills both from the lobby's data. Seats are
 * indexed by chair while watcher slots are searched by user id, and a lookup over both tries the
 * seats first. The functions keep no state of their own: the caller owns the tables, and a
 * returned record pointer refers into them, so its content changes when the table does.
 */
#include "client/TableRoster.h"

#include <cstring>

#include "net/TextUtil.h"

namespace {

const PlayerInfo* FindRecord(const SeatTable& players, const LookOnTable& lookOns, int32_t userId) {
  if (userId == 0) return nullptr;
  for (const PlayerInfo& p : players)
    if (p.UserId == userId) return &p;
  for (const PlayerInfo& p : lookOns)
    if (p.UserId == userId) return &p;
  return nullptr;
}

}  // namespace

int32_t FindPlayerChair(const SeatTable& players, int32_t userId) {
  if (userId == 0) return -1;
  for (const PlayerInfo& p : players)
    if (p.UserId == userId) return p.Chair;
  return -1;
}

int32_t FindLookOnIndex(const LookOnTable& lookOns, int32_t userId) {
  return FindWatcherSlot(lookOns, kLookOnSlots, userId);
}

BOOL IsLookOnUser(const SeatTable& players, const LookOnTable& lookOns, int32_t userId) {
  if (userId == 0) return FALSE;
  for (const PlayerInfo& p : players)
    if (p.UserId == userId) return FALSE;
  return FindLookOnIndex(lookOns, userId) >= 0;
}

int32_t IsUnwelcomeUser(const SeatTable& players, const LookOnTable& lookOns, int32_t userId) {
  const PlayerInfo* p = FindRecord(players, lookOns, userId);
  return p ? p->UnwelcomeMark : 0;
}

CString GetChairDisplayName(const SeatTable& players, int32_t chair) {
  if (!IsValidChair(chair)) return CString();
  return MakeDisplayName(players[chair]);
}

CString GetUserDisplayName(const SeatTable& players, const LookOnTable& lookOns, int32_t userId) {
  const PlayerInfo* p = FindRecord(players, lookOns, userId);
  return p ? MakeDisplayName(*p) : CString();
}

BOOL IsLeaveRefused(const RoomInfo& room) { return (room.RoomOptions & kRoomRefusesLeave) ? 1 : 0; }

BOOL SkipsSeatCheck(const RoomInfo& room) { return (room.TableOptions & kTableSkipsSeatCheck) ? 1 : 0; }

const PlayerInfo* FindOwnRecord(const SeatTable& players, const LookOnTable& lookOns, int32_t userId,
                                int32_t chair, BOOL lookOn) {
  if (userId == 0) return nullptr;
  if (lookOn) {
    int32_t slot = FindLookOnIndex(lookOns, userId);
    return slot >= 0 ? &lookOns[slot] : nullptr;
  }
  // The chair is tested before it indexes the table. The id comparison then rejects a chair whose
  // record belongs to another user.
  if (!IsValidChair(chair) || players[chair].UserId != userId) return nullptr;
  return &players[chair];
}

// FindPlayerChair returns the chair stored in a record, whereas GetChairDisplayName and
// FindOwnRecord use the chair as an index. The two ways agree only while this holds.
BOOL SeatsMatchChairs(const SeatTable& players) {
  for (int i = 0; i < kSeatCount; ++i)
    if (players[i].Chair != i) return FALSE;
  return TRUE;
}

TableDataResult ApplyLobbyTableData(const void* data, DWORD size, RoomInfo* room, TableBlock* block,
                                    SeatTable& players, LookOnTable& lookOns, int* lookOnsCopied) {
  if (lookOnsCopied) *lookOnsCopied = 0;
  if (!data || size < kTableDataLookOns) return TABLE_DATA_SHORT;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  memcpy(room, bytes + kTableDataRoom, sizeof *room);
  memcpy(block, bytes + kTableDataBlock, sizeof *block);
  memcpy(players, bytes + kTableDataPlayers, sizeof players);
  // The count comes from the received block, so it is bounded before it sizes a copy: a negative
  // one would turn into a huge size_t.
  int32_t count = ClampValue(block->LookOnCount, 0, kLookOnSlots);
  // The room's text block ends the data: its bytes are no watcher, whatever the
  // count says.
  size_t watcherBytes = size - kTableDataLookOns;
  // The sizes are unsigned, so a remainder smaller than the text block would wrap to a huge number
  // when subtracted. It becomes 0 instead, and no watcher is copied.
  if (room->HasTextBlock != 0) watcherBytes = watcherBytes > kTableDataTextBlock ? watcherBytes - kTableDataTextBlock : 0;
  // The division drops a partial record at the end. With a count of 5 and bytes for three and a
  // half records, present is 3 and three slots are copied.
  int32_t present = static_cast<int32_t>(watcherBytes / sizeof(PlayerInfo));
  if (count > present) count = present;
  memcpy(lookOns, bytes + kTableDataLookOns, static_cast<size_t>(count) * sizeof(PlayerInfo));
  if (lookOnsCopied) *lookOnsCopied = count;
  return TABLE_DATA_OK;
}

int32_t AddLookOn(LookOnTable& lookOns, const PlayerInfo& record) {
  return AddWatcherRecord(lookOns, kLookOnSlots, record);
}

int32_t RemoveLookOn(LookOnTable& lookOns, int32_t userId) {
  int32_t slot = FindLookOnIndex(lookOns, userId);
  // The slot is cleared in place and the others do not move, so the indexes of the remaining
  // watchers stay valid.
  if (slot >= 0) memset(&lookOns[slot], 0, sizeof lookOns[slot]);
  return slot;
}
