/*
 * Turns the lobby's table payload into seats, watchers and room texts. Apply copies the fixed head
 * first, then works out how many records really fit, since each section starts where the records
 * taken before it end. Lookups by user then search the stored arrays, where a zeroed slot counts
 * as free. Apply writes over what is there without clearing it, so a chair the payload doesn't
 * name keeps its record until Reset.
 */
#include "frame/FrameTableData.h"

#include <cstring>

#include "net/TextUtil.h"

namespace {

// How many whole records of recordSize the bytes from offset on hold.
size_t RecordsAvailable(size_t size, size_t offset, size_t recordSize) {
  // Guards the unsigned subtraction: recordsEnd may be 0 while the offset is at least the head's
  // size, and the difference would wrap to a huge count.
  if (offset >= size) return 0;
  return (size - offset) / recordSize;
}

// A count from the payload, clamped to 0..available.
size_t ClampCount(int32_t count, size_t available) {
  // A negative count must stop here, as the cast to size_t would make it enormous and let it pass
  // as "all available".
  if (count <= 0) return 0;
  return (size_t)count < available ? (size_t)count : available;
}

// Compares truth, not value: 1 and 2 are the same flag.
BOOL SameFlag(int32_t a, int32_t b) { return (a != 0) == (b != 0); }

}  // namespace

CFrameTableData::CFrameTableData() : LastPlayerRecords(0), LastWatcherRecords(0), LastTextBlock(FALSE) { Reset(); }

void CFrameTableData::Reset() {
  LastPlayerRecords = 0;
  LastWatcherRecords = 0;
  LastTextBlock = FALSE;
  RoomTexts.RemoveAll();
  memset(&Room, 0, sizeof(Room));
  memset(&Block, 0, sizeof(Block));
  memset(Seats, 0, sizeof(Seats));
  memset(Watchers, 0, sizeof(Watchers));
}

int CFrameTableData::Apply(const void* data, size_t size, int32_t userId, int32_t chair, int32_t lookOn) {
  LastPlayerRecords = 0;
  LastWatcherRecords = 0;
  LastTextBlock = FALSE;
  if (data == nullptr || size < kFrameTableHead) return 0;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  memcpy(&Room, bytes, sizeof(Room));
  memcpy(&Block, bytes + sizeof(Room), sizeof(Block));

  // Counts are the lobby's word; only what the payload holds is read. The room's
  // text block ends the data: its bytes are no player and no watcher, whatever
  // the counts say.
  size_t recordsEnd = size;
  if (Room.HasTextBlock != 0) recordsEnd = size > kFrameRoomTextBlock ? size - kFrameRoomTextBlock : 0;
  size_t players = ClampCount(Block.PlayerCount, RecordsAvailable(recordsEnd, kFrameTableHead, sizeof(PlayerInfo)));
  // Based on the players taken, not the count claimed, so both sections stay inside the payload.
  size_t watchersAt = kFrameTableHead + players * sizeof(PlayerInfo);
  size_t watchers = ClampCount(Block.LookOnCount, RecordsAvailable(recordsEnd, watchersAt, sizeof(PlayerInfo)));
  LastPlayerRecords = (int)players;
  LastWatcherRecords = (int)watchers;

  const BOOL ownChairOnly = (Room.TableOptions & kRoomOption2Bit6) != 0 && (Room.TableOptions & kRoomOption2Bit1) == 0;
  int seated = 0;
  for (size_t i = 0; i < players; ++i) {
    PlayerInfo record;
    memcpy(&record, bytes + kFrameTableHead + i * sizeof(PlayerInfo), sizeof(record));
    // In such rooms a record for another chair is dropped only when its kind says not seated; the
    // user's own chair is kept whatever its kind.
    if (ownChairOnly && record.Chair != chair && record.RecordKind == kRecordKindNotSeated) continue;
    if (record.Chair < 0 || record.Chair >= kFrameSeats) continue;
    Seats[record.Chair] = record;
    ++seated;
  }

  // Records past the 64 slots are not stored, yet they still count in finding where the text
  // starts.
  for (size_t i = 0; i < watchers && i < (size_t)kFrameWatchers; ++i)
    memcpy(&Watchers[i], bytes + watchersAt + i * sizeof(PlayerInfo), sizeof(PlayerInfo));

  if (Room.HasTextBlock != 0) {
    size_t textAt = watchersAt + watchers * sizeof(PlayerInfo);
    size_t length = textAt < size ? size - textAt : 0;
    if (length > kFrameRoomTextBlock) length = kFrameRoomTextBlock;
    if (length > 0) {
      LastTextBlock = TRUE;
      char copy[kFrameRoomTextBlock + 1];
      memcpy(copy, bytes + textAt, length);
      copy[length] = 0;
      char* parts[kFrameRoomTextParts];
      int count = SplitString(copy, parts, kFrameRoomTextParts, nullptr);
      // Stops at the first empty part, so texts after a gap are not stored.
      for (int i = 0; i < count && parts[i][0] != 0; ++i) RoomTexts.SetAt(i, CString(parts[i]));
    }
  }

  // Replaces the claimed count with the records stored: if 5 are claimed, 3 fit and one names
  // chair 9, LastPlayerRecords is 3 and PlayerCount 2.
  Block.PlayerCount = seated;

  const PlayerInfo* own = FindPlayer(userId);
  return own != nullptr && SameFlag(own->LookOn, lookOn) && own->Chair == chair ? 1 : 0;
}

PlayerInfo* CFrameTableData::FindPlayer(int32_t userId) {
  return const_cast<PlayerInfo*>(static_cast<const CFrameTableData*>(this)->FindPlayer(userId));
}

const PlayerInfo* CFrameTableData::FindPlayer(int32_t userId) const {
  if (userId == 0) return nullptr;
  for (const PlayerInfo& seat : Seats)
    if (seat.UserId == userId) return &seat;
  for (const PlayerInfo& watcher : Watchers)
    if (watcher.UserId == userId) return &watcher;
  return nullptr;
}

int CFrameTableData::AddWatcher(const PlayerInfo& watcher) { return AddWatcherRecord(Watchers, kFrameWatchers, watcher); }

const PlayerInfo* CFrameTableData::GetSeat(int chair) const {
  return chair >= 0 && chair < kFrameSeats ? &Seats[chair] : nullptr;
}

CString CFrameTableData::GetChairDisplayName(int chair) const {
  const PlayerInfo* seat = GetSeat(chair);
  if (seat == nullptr) return CString();
  return MakeDisplayName(*seat);
}

CString CFrameTableData::GetRoomText(int position) const {
  CString text;
  // A missing position leaves the text as constructed, which is empty.
  RoomTexts.Lookup(position, text);
  return text;
}
