// The lobby's records that every game of the platform reads: a player or watcher,
// the room and its table, the block behind them in the table data, and the two
// records of a game's end (the exit notice a game sends and the player-left data
// it receives). All integers are 32-bit little-endian on every width; texts are
// GBK inside their fields and may fill a field without a terminator. A window
// handle inside a record is a token to compare, never a handle to use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

// One seated player or one watcher.
struct PlayerInfo {
  int32_t UserId;  // 0 marks a free slot
  int32_t LobbyValue4;  // passed on in the enter request +4
  int32_t RecordKind;
  BYTE Reserved12[8];
  char UserName[32];
  char NickName[16];
  int32_t LobbyValue68;
  int32_t Portrait;  // picture "%s%d_0.bmp" in the portrait folder
  int32_t Reserved76;
  int32_t Silver;
  int32_t LobbyValue84;  // passed on in the enter request +28
  char LevelText[16];
  int32_t Score;
  int32_t Experience;
  int32_t Disconnects;
  int32_t NetSpeed;
  int32_t Wins;
  int32_t Losses;
  int32_t Draws;
  BYTE Reserved132[12];
  int32_t Chair;   // the seat; for a watcher the watched seat
  int32_t LookOn;  // nonzero: a watcher
  BYTE Reserved152[8];
  int32_t FriendMark;
  int32_t UnwelcomeMark;
  BYTE Reserved168[24];
  char WatchedName[32];  // filled by the client before a watcher's details show
  BYTE Reserved224[96];
};

// The room and the table: the first block of the lobby's table data.
struct RoomInfo {
  BYTE Reserved0[12];
  int32_t NoticeFileNo;  // in the local names of downloaded notice files
  uint32_t RoomOptions;  // kRoomRefusesLeave; passed on in the enter request +48
  char RoomName[64];
  char AdvertHost[64];
  char NoticeHost[64];
  char TableName[64];
  int32_t Reserved276;
  int32_t NoticePeriod;  // seconds between notice downloads
  BYTE Reserved284[8];
  uint32_t TableOptions;  // kTableSkipsSeatCheck; passed on in the enter request +100
  int32_t EnterValue92;   // passed on in the enter request +92
  int32_t Reserved300;
  int32_t EnterValue96;   // +96
  int32_t EnterValue104;  // +104
  BYTE Reserved312[8];
  int32_t HasTextBlock;  // a 360-byte text block follows the watcher records
  BYTE Reserved324[120];
};

const uint32_t kRoomRefusesLeave = 0x4000;
const uint32_t kTableSkipsSeatCheck = 0x40;

// The second block of the lobby's table data.
struct TableBlock {
  BYTE Reserved0[8];
  int32_t PlayerCount;
  int32_t LookOnCount;  // watcher records after the player records
  BYTE Reserved16[160];
};

// A game's end, to the lobby (WM_COPYDATA type 2, or 5 after a connection lost
// while seated), in the clear.
struct ExitNotice {
  uint32_t GameWindow;  // the game's frame window as a 32-bit token
  int32_t UserId;
  int32_t TableNo;
  int32_t Chair;
  int32_t ProgramTooOld;
  int32_t LookOn;
  int32_t LostWhileSeated;
  int32_t GameId;
  int32_t UpdateVersion;
  BYTE Reserved36[152];
};

// A seated player left the table (the lobby's WM_COPYDATA type 6).
struct PlayerLeftData {
  uint32_t LobbyWindow;  // the lobby window that sends it, as a 32-bit token
  int32_t UserId;
  int32_t TableNo;
  int32_t Chair;
};

// The lobby's answer to a sign request (WM_COPYDATA type 14, enciphered).
struct SignAnswer {
  int32_t UserId;
  int32_t Reserved4;
  char Sign[256];
  int32_t Reserved264;
  int32_t Token;  // the token of the request it answers
  BYTE Reserved272[8];
};

// The exit notice's WM_COPYDATA types (to the lobby, in the clear).
enum : uint32_t {
  GAMEDATA_EXIT = 2,
  GAMEDATA_EXIT_DROPPED = 5,  // the connection was lost while seated
};
inline uint32_t ExitNoticeType(int32_t lostWhileSeated) {
  return lostWhileSeated != 0 ? GAMEDATA_EXIT_DROPPED : GAMEDATA_EXIT;
}

// The exit notice's values, in the record's order.
struct ExitNoticeValues {
  uint32_t GameWindow;
  int32_t UserId, TableNo, Chair, ProgramTooOld, LookOn, LostWhileSeated, GameId, UpdateVersion;
};
// The exit notice, zeroed and filled.
ExitNotice MakeExitNotice(const ExitNoticeValues& values);

// "name[nickname]", or "name" when the nickname is empty; both read only inside
// their fields.
CString MakeDisplayName(const PlayerInfo& record);

// Watcher slots (user id 0 is a free slot and never names a watcher). The slot
// of the first record of this user among count slots, -1 when none.
int FindWatcherSlot(const PlayerInfo* slots, int count, int32_t userId);
// A joining watcher goes into the first free slot, or replaces his own record when
// he is listed already (a watcher the lobby announces again keeps one slot): its
// index, or -1 when all are taken or the record has user id 0.
int AddWatcherRecord(PlayerInfo* slots, int count, const PlayerInfo& record);

// The layout of the lobby's table data: the room, the block, the player records,
// then the watcher records and, when the room has one, its text block.
const size_t kLobbyTableHead = sizeof(RoomInfo) + sizeof(TableBlock);  // 620
const size_t kLobbyRoomTextBlock = 360;

// A window handle as the 32-bit token that records carry (handles fit 32 bits on
// both widths of Windows).
inline uint32_t WindowToken(const void* hWnd) { return (uint32_t)(uintptr_t)hWnd; }

static_assert(sizeof(PlayerInfo) == 320, "PlayerInfo");
static_assert(offsetof(PlayerInfo, LobbyValue4) == 4, "PlayerInfo");
static_assert(offsetof(PlayerInfo, RecordKind) == 8, "PlayerInfo");
static_assert(offsetof(PlayerInfo, UserName) == 20, "PlayerInfo");
static_assert(offsetof(PlayerInfo, NickName) == 52, "PlayerInfo");
static_assert(offsetof(PlayerInfo, LobbyValue68) == 68, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Portrait) == 72, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Silver) == 80, "PlayerInfo");
static_assert(offsetof(PlayerInfo, LobbyValue84) == 84, "PlayerInfo");
static_assert(offsetof(PlayerInfo, LevelText) == 88, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Score) == 104, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Experience) == 108, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Disconnects) == 112, "PlayerInfo");
static_assert(offsetof(PlayerInfo, NetSpeed) == 116, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Wins) == 120, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Losses) == 124, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Draws) == 128, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Chair) == 144, "PlayerInfo");
static_assert(offsetof(PlayerInfo, LookOn) == 148, "PlayerInfo");
static_assert(offsetof(PlayerInfo, FriendMark) == 160, "PlayerInfo");
static_assert(offsetof(PlayerInfo, UnwelcomeMark) == 164, "PlayerInfo");
static_assert(offsetof(PlayerInfo, WatchedName) == 192, "PlayerInfo");
static_assert(offsetof(PlayerInfo, Reserved224) == 224, "PlayerInfo");

static_assert(sizeof(RoomInfo) == 444, "RoomInfo");
static_assert(offsetof(RoomInfo, NoticeFileNo) == 12, "RoomInfo");
static_assert(offsetof(RoomInfo, RoomOptions) == 16, "RoomInfo");
static_assert(offsetof(RoomInfo, RoomName) == 20, "RoomInfo");
static_assert(offsetof(RoomInfo, AdvertHost) == 84, "RoomInfo");
static_assert(offsetof(RoomInfo, NoticeHost) == 148, "RoomInfo");
static_assert(offsetof(RoomInfo, TableName) == 212, "RoomInfo");
static_assert(offsetof(RoomInfo, NoticePeriod) == 280, "RoomInfo");
static_assert(offsetof(RoomInfo, TableOptions) == 292, "RoomInfo");
static_assert(offsetof(RoomInfo, EnterValue92) == 296, "RoomInfo");
static_assert(offsetof(RoomInfo, EnterValue96) == 304, "RoomInfo");
static_assert(offsetof(RoomInfo, EnterValue104) == 308, "RoomInfo");
static_assert(offsetof(RoomInfo, HasTextBlock) == 320, "RoomInfo");

static_assert(sizeof(TableBlock) == 176, "TableBlock");
static_assert(offsetof(TableBlock, PlayerCount) == 8, "TableBlock");
static_assert(offsetof(TableBlock, LookOnCount) == 12, "TableBlock");
static_assert(sizeof(ExitNotice) == 188, "ExitNotice");
static_assert(offsetof(ExitNotice, UpdateVersion) == 32, "ExitNotice");
static_assert(sizeof(PlayerLeftData) == 16, "PlayerLeftData");
static_assert(sizeof(SignAnswer) == 280, "SignAnswer");
static_assert(offsetof(SignAnswer, Sign) == 8, "SignAnswer");
static_assert(offsetof(SignAnswer, Token) == 268, "SignAnswer");
