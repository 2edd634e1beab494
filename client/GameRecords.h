// The fixed-size records that cross process and wire boundaries unchanged: the
// lobby's player, room and table records and the server's table snapshot. All
// integers are 32-bit little-endian; texts are GBK inside their fields and may
// fill a field without a terminator (read them with FieldText).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/WinTypes.h"

const int kSeatCount = 4;
const int kLookOnSlots = 32;
const int kHandSlots = 27;     // card slots of one hand
const int kCardCount = 108;    // card ids 0..107; -1 is no card
const int32_t kNoCard = -1;

inline bool IsValidChair(int32_t chair) { return chair >= 0 && chair < kSeatCount; }
inline bool IsValidCardId(int32_t id) { return id >= 0 && id < kCardCount; }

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
  int32_t Chair;   // 0..3; for a watcher the watched chair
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

// Layout of the lobby's deciphered table data.
const size_t kTableDataRoom = 0;
const size_t kTableDataBlock = 444;
const size_t kTableDataPlayers = 620;
const size_t kTableDataLookOns = 1900;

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
static_assert(kTableDataBlock == sizeof(RoomInfo), "table data");
static_assert(kTableDataPlayers == kTableDataBlock + sizeof(TableBlock), "table data");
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
// A chair outside 0..3 becomes -1.
int32_t SanitizeChair(int32_t chair);
// value bounded to lo..hi.
int32_t ClampValue(int32_t value, int32_t lo, int32_t hi);

// Takes a snapshot reply body: at least 408 bytes, or nothing changes (0).
// Chairs outside 0..3 become -1, ids outside 0..107 become -1, card counts are
// bounded to 0..27.
BOOL ReadTableSnapshot(const void* data, DWORD size, TableSnapshot* snapshot);
void SanitizeTableSnapshot(TableSnapshot* snapshot);
