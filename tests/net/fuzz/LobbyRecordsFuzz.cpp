// Fuzz target: what the lobby hands a game, read as production reads it. The
// first byte picks the road, the rest is the input: the launch line (and the
// relaunch line made from it), the table data into the client's tables and into
// the game-frame library's, a joining watcher, a departed player, and a sign
// answer, deciphered as it arrives or read as plain. Every bound the readers
// promise is checked.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/LaunchParams.h"
#include "client/LobbyLink.h"
#include "client/LobbySign.h"
#include "client/TableRoster.h"
#include "frame/FrameRules.h"
#include "frame/FrameTableData.h"

namespace {

// A trap stops the process in every build, unlike an assert, which NDEBUG removes, and the fuzzer
// records the input that led to it.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// strnlen looks at no more than size bytes and returns size when it finds no zero, so a field
// filled to its last byte without a terminator fails.
bool Terminated(const char* field, size_t size) { return strnlen(field, size) < size; }

void FuzzLaunchLine(const uint8_t* data, size_t size) {
  // The input has no closing zero, so it is copied and given one. A zero inside the data ends the
  // line early.
  std::vector<char> line(data, data + size);
  line.push_back('\0');
  LaunchParams launch;
  // A refused line is a valid outcome. The promises below hold just for accepted ones.
  if (ParseLaunchLine(line.data(), &launch) != LAUNCH_OK) return;
  Check(Terminated(launch.ServerAddress, sizeof launch.ServerAddress));
  Check(Terminated(launch.WindowTitle, sizeof launch.WindowTitle));
  Check(launch.ServerPort >= 1 && launch.ServerPort <= 65535);
  // The copy the client starts itself reads the same seat and server.
  CString relaunch = FormatRelaunchLine(launch);
  LaunchParams again;
  // A line made from accepted parameters must be accepted again. Seat and server stay the same,
  // but the copy is marked as relaunched and is not a watcher, even if the first one was.
  Check(ParseLaunchLine(relaunch, &again) == LAUNCH_OK);
  Check(again.UserId == launch.UserId && again.TableNo == launch.TableNo && again.ChairNo == launch.ChairNo);
  Check(again.ServerPort == launch.ServerPort && again.Relaunched == 1 && again.LookOn == 0);
  ExitNotice notice;
  BuildExitNotice(launch, 0, 0, 0, 0, &notice);
  Check(notice.Chair == launch.ChairNo);
}

void FuzzClientTables(const uint8_t* data, size_t size) {
  // Static, so the tables keep what earlier inputs left in them, and the checks must hold on top
  // of any such content.
  static RoomInfo room;
  static TableBlock block;
  static SeatTable players;
  static LookOnTable lookOns;
  // Starts at -1, so a call that does not set the count fails the range check.
  int copied = -1;
  TableDataResult result = ApplyLobbyTableData(data, (DWORD)size, &room, &block, players, lookOns, &copied);
  // The limit is where the watcher records begin: a payload of exactly that length is complete,
  // with no watchers in it.
  Check(result == (size < kTableDataLookOns ? TABLE_DATA_SHORT : TABLE_DATA_OK));
  Check(copied >= 0 && copied <= kLookOnSlots);
  if (result == TABLE_DATA_OK) Check(kTableDataLookOns + (size_t)copied * sizeof(PlayerInfo) <= size);
  // Runs from one below the first chair to one past the last, so both kinds of bad index are
  // tried.
  for (int chair = -1; chair <= kSeatCount; ++chair) {
    CString name = GetChairDisplayName(players, chair);
    Check(name.GetLength() <= 32 + 2 + 16);
    // Although the watchers are passed in too, a record found with FALSE must lie in the array of
    // players.
    const PlayerInfo* own = FindOwnRecord(players, lookOns, players[0].UserId, chair, FALSE);
    Check(own == nullptr || (own >= players && own < players + kSeatCount));
  }
  SeatsMatchChairs(players);
  IsLookOnUser(players, lookOns, players[1].UserId);
  // The payload as a joining watcher too.
  if (size >= sizeof(PlayerInfo)) {
    PlayerInfo record;
    // Copied rather than cast, since the payload starts one byte into the input and may not be
    // aligned for the record.
    memcpy(&record, data, sizeof record);
    int32_t slot = AddLookOn(lookOns, record);
    Check(slot >= -1 && slot < kLookOnSlots);
    // A watcher who was given a slot must be found again under that slot; user id 0 never gets
    // one.
    if (slot >= 0) Check(FindLookOnIndex(lookOns, record.UserId) == slot);
    if (record.UserId == 0) Check(slot == -1);
  }
}

void FuzzFrameTables(const uint8_t* data, size_t size) {
  static CFrameTableData table;
  int32_t userId = 0, chair = 0;
  // The last 8 bytes also serve as user id and chair, so the fuzzer can make them match a record
  // in the payload. Shorter inputs use 0 for both.
  if (size >= 8) {
    memcpy(&userId, data + size - 8, 4);
    memcpy(&chair, data + size - 4, 4);
  }
  int own = table.Apply(data, size, userId, chair, 0);
  Check(own == 0 || own == 1);
  Check(table.LastPlayerRecords >= 0 && table.LastWatcherRecords >= 0);
  if (size >= kFrameTableHead) {
    // Only records the payload holds were read, and the count is of those seated.
    Check(kFrameTableHead + (size_t)(table.LastPlayerRecords + table.LastWatcherRecords) * sizeof(PlayerInfo) <= size);
    Check(table.Block.PlayerCount >= 0 && table.Block.PlayerCount <= table.LastPlayerRecords);
  } else {
    // The table outlives the call, so a payload that is too short must also reset the counts of
    // the previous one.
    Check(own == 0 && table.LastPlayerRecords == 0 && table.LastWatcherRecords == 0);
  }
  for (int position = 0; position < kFrameRoomTextParts; ++position)
    Check(table.GetRoomText(position).GetLength() <= (int)kFrameRoomTextBlock);
  for (int seat = -1; seat <= kFrameSeats; ++seat) Check(table.GetChairDisplayName(seat).GetLength() <= 32 + 2 + 16);
  if (size >= sizeof(PlayerInfo)) {
    PlayerInfo record;
    memcpy(&record, data, sizeof record);
    int slot = table.AddWatcher(record);
    Check(slot >= -1 && slot < kFrameWatchers);
    if (record.UserId == 0) Check(slot == -1);
  }
}

void FuzzPlayerLeft(const uint8_t* data, size_t size) {
  LaunchParams launch;
  ResetLaunchParams(&launch);
  // Fixed table and window values. The fuzzer has to hit them for a departure to count as ours,
  // and the same two are passed to IsOwnPlayerLeft below.
  launch.TableNo = 3;
  launch.LobbyWindow = 0x1234;
  // AcceptPlayerLeft takes a complete record, so the length is checked here; IsOwnPlayerLeft is
  // given the raw bytes with their size.
  if (size >= sizeof(PlayerLeftData)) {
    PlayerLeftData left;
    memcpy(&left, data, sizeof left);
    if (AcceptPlayerLeft(left, launch, TRUE)) Check(IsValidChair(left.Chair));
  }
  PlayerLeftData out;
  if (IsOwnPlayerLeft(data, size, 3, 0x1234, &out)) Check(out.Chair >= 0 && out.Chair < kFrameSeats);
}

void FuzzSignAnswer(const uint8_t* data, size_t size, bool enciphered) {
  static const BYTE kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::vector<BYTE> plain = enciphered ? DecipherLobbyPayload(kKey, data, size) : std::vector<BYTE>(data, data + size);
  // Deciphering works in 16-byte blocks and rounds up: 17 bytes give 32, 16 give 16, and 0 give 0.
  if (enciphered) Check(plain.size() % 16 == 0 && plain.size() >= size && plain.size() < size + 16);
  SignAnswer answer;
  CString sign;
  // The received size goes along with the plain bytes, because after deciphering these can be up
  // to 15 bytes longer.
  if (!ReadSignAnswer(plain, size, &answer, &sign)) return;
  Check(sign.GetLength() <= (int)kSignTextLimit);
  CString value = EncodeSignValue(sign);
  // Any of these characters in the value would end the parameter or the query of the address
  // early.
  for (int i = 0; i < value.GetLength(); ++i) Check(value[i] != '&' && value[i] != '#' && value[i] != ' ');
  CString url = AppendSignQuery("http://host/page?a=1#top", answer.UserId, sign);
  // "#top" has 4 characters, and Find returns the first '#'. The check thus shows that the query
  // went in before the fragment and that the sign brought no '#' of its own.
  Check(url.Find('#') == url.GetLength() - 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t road = data[0];
  ++data;
  --size;
  // The remainder puts every byte value to use: 6 leads to case 0 and 255 to case 3. With the
  // first byte gone the rest may be empty, so each road must cope with size 0.
  switch (road % 6) {
    case 0: FuzzLaunchLine(data, size); break;
    case 1: FuzzClientTables(data, size); break;
    case 2: FuzzFrameTables(data, size); break;
    case 3: FuzzPlayerLeft(data, size); break;
    case 4: FuzzSignAnswer(data, size, false); break;
    default: FuzzSignAnswer(data, size, true); break;
  }
  return 0;
}
