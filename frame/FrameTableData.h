// CFrameTableData: what the lobby's table data tells a game built on the
// game-frame library (portable): the room record, the table block, eight seats by
// chair, 64 watcher slots and the room's optional texts. The payload is read
// within its length only: counts are clamped to the records it holds, and the
// text block is split from a terminated copy of what of it is there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/LobbyRecords.h"
#include "net/TextUtil.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

const int kFrameSeats = 8;
const int kFrameWatchers = 64;
// The payload: the room record, the table block, then the player records, the
// watcher records and, when the room says so, the text block.
const size_t kFrameTableHead = kLobbyTableHead;  // 620
const size_t kFrameRoomTextBlock = kLobbyRoomTextBlock;
const int kFrameRoomTextParts = 60;

// Room option bits.
const uint32_t kRoomOptionRefusesLeave = kRoomRefusesLeave;  // RoomOptions: leaving a running game is refused
const uint32_t kRoomOption2Bit1 = 0x2;            // TableOptions
const uint32_t kRoomOption2Bit3 = 0x8;            // the fixed panel height for players
const uint32_t kRoomOption2Bit6 = kTableSkipsSeatCheck;  // seat check waived; the server asked before leaving

// The lobby marks other players' records with this kind in rooms that seat only
// the user's own chair (bit 6 without bit 1).
const int32_t kRecordKindNotSeated = 12;

class CFrameTableData {
public:
  CFrameTableData();
  // Forgets everything (as after construction).
  void Reset();

  // Stores the lobby's (deciphered) table data. 1 when the user's own record is in
  // place afterwards: found, with the given look-on flag and chair; else 0. A
  // payload shorter than the room record and the table block changes nothing and
  // gives 0.
  int Apply(const void* data, size_t size, int32_t userId, int32_t chair, int32_t lookOn);

  // The first record of this user, the seats first; null for none (user id 0 never
  // names a record: it marks free slots).
  PlayerInfo* FindPlayer(int32_t userId);
  const PlayerInfo* FindPlayer(int32_t userId) const;
  // Copies a joining watcher into the first free slot, or over his own record when
  // he is listed already; its index, or -1 when all are taken or the record has
  // user id 0 (a free slot is nobody).
  int AddWatcher(const PlayerInfo& watcher);
  // The seat of a chair, or null outside 0..7.
  const PlayerInfo* GetSeat(int chair) const;
  // "name[nickname]", or the name alone when the nickname is empty; "" for a chair
  // outside 0..7.
  CString GetChairDisplayName(int chair) const;
  // The room's text at a position, "" when it has none.
  CString GetRoomText(int position) const;

  RoomInfo Room;
  TableBlock Block;
  PlayerInfo Seats[kFrameSeats];
  PlayerInfo Watchers[kFrameWatchers];
  CMap<int, int, CString, LPCTSTR> RoomTexts;

  // What the last Apply read (for the tests and the log): the player and watcher
  // records it took from the payload, and whether a text block was there.
  int LastPlayerRecords;
  int LastWatcherRecords;
  BOOL LastTextBlock;
};

// A field text: at most the field's size, whether or not it is terminated.
inline CString FrameFieldText(const char* field, size_t size) { return FieldText(field, size); }
