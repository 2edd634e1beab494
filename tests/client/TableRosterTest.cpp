// The seated players and watcher slots, their lookups and the lobby's table data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/TableRoster.h"

namespace {

PlayerInfo Player(int32_t userId, int32_t chair, const char* name, const char* nick) {
  PlayerInfo p;
  memset(&p, 0, sizeof p);
  p.UserId = userId;
  p.Chair = chair;
  strncpy(p.UserName, name, sizeof p.UserName);
  strncpy(p.NickName, nick, sizeof p.NickName);
  return p;
}

struct Roster : ::testing::Test {
  SeatTable players;
  LookOnTable lookOns;
  void SetUp() override {
    memset(players, 0, sizeof players);
    memset(lookOns, 0, sizeof lookOns);
    for (int i = 0; i < kSeatCount; ++i) players[i] = Player(100 + i, i, "p", "");
    lookOns[0] = Player(500, 1, "w0", "");
    lookOns[7] = Player(507, 2, "w7", "n7");
    lookOns[7].UnwelcomeMark = 1;
  }
};

TEST_F(Roster, FindsPlayersAndWatchers) {
  EXPECT_EQ(2, FindPlayerChair(players, 102));
  EXPECT_EQ(-1, FindPlayerChair(players, 999));
  EXPECT_EQ(0, FindLookOnIndex(lookOns, 500));
  EXPECT_EQ(7, FindLookOnIndex(lookOns, 507));
  // An unlisted user gets no slot at all, never slot 0's record.
  EXPECT_EQ(-1, FindLookOnIndex(lookOns, 999));
  EXPECT_TRUE(IsLookOnUser(players, lookOns, 507));
  EXPECT_FALSE(IsLookOnUser(players, lookOns, 101));
  EXPECT_FALSE(IsLookOnUser(players, lookOns, 999));
  // Seated and listed as a watcher: he counts as seated, and his seated record
  // is the one that answers.
  lookOns[3] = Player(101, 1, "w3", "");
  lookOns[3].UnwelcomeMark = 1;
  EXPECT_FALSE(IsLookOnUser(players, lookOns, 101));
  EXPECT_EQ(0, IsUnwelcomeUser(players, lookOns, 101));
  EXPECT_STREQ("p", GetUserDisplayName(players, lookOns, 101));
  EXPECT_EQ(1, IsUnwelcomeUser(players, lookOns, 507));
  EXPECT_EQ(0, IsUnwelcomeUser(players, lookOns, 999));
}

TEST_F(Roster, FreeSlotsAreNobody) {
  players[3].UserId = 0;  // an empty chair
  EXPECT_EQ(-1, FindPlayerChair(players, 0));
  EXPECT_EQ(-1, FindLookOnIndex(lookOns, 0));
  EXPECT_FALSE(IsLookOnUser(players, lookOns, 0));
  EXPECT_STREQ("", GetUserDisplayName(players, lookOns, 0));
}

TEST_F(Roster, DisplayNamesStayInsideTheirFields) {
  players[1] = Player(101, 1, "name", "");
  EXPECT_STREQ("name", GetChairDisplayName(players, 1));
  EXPECT_STREQ("w7[n7]", GetUserDisplayName(players, lookOns, 507));
  // Both texts fill their fields without a terminator; the name runs straight into
  // the nickname's field and the nickname into the next int.
  memset(players[2].UserName, 'N', sizeof players[2].UserName);
  memset(players[2].NickName, 'k', sizeof players[2].NickName);
  players[2].LobbyValue68 = 0x41414141;
  EXPECT_EQ(std::string(32, 'N') + "[" + std::string(16, 'k') + "]",
            std::string(GetChairDisplayName(players, 2)));
  EXPECT_STREQ("", GetChairDisplayName(players, -1));
  EXPECT_STREQ("", GetChairDisplayName(players, 4));
  EXPECT_STREQ("", GetUserDisplayName(players, lookOns, 999));
}

TEST_F(Roster, OwnRecordIsNeverAnotherUsers) {
  EXPECT_EQ(&players[2], FindOwnRecord(players, lookOns, 102, 2, FALSE));
  EXPECT_EQ(nullptr, FindOwnRecord(players, lookOns, 102, 3, FALSE));  // someone else's chair
  EXPECT_EQ(nullptr, FindOwnRecord(players, lookOns, 102, 4, FALSE));
  EXPECT_EQ(nullptr, FindOwnRecord(players, lookOns, 102, -1, FALSE));
  EXPECT_EQ(&lookOns[7], FindOwnRecord(players, lookOns, 507, 2, TRUE));
  EXPECT_EQ(nullptr, FindOwnRecord(players, lookOns, 999, 2, TRUE));
}

TEST_F(Roster, RoomAndTableFlags) {
  RoomInfo room;
  memset(&room, 0, sizeof room);
  EXPECT_EQ(0, IsLeaveRefused(room));
  EXPECT_EQ(0, SkipsSeatCheck(room));
  room.RoomOptions = 0xFFFFBFFF;
  room.TableOptions = 0xFFFFFFBF;
  EXPECT_EQ(0, IsLeaveRefused(room));
  EXPECT_EQ(0, SkipsSeatCheck(room));
  room.RoomOptions = 0x4000;
  room.TableOptions = 0x40;
  EXPECT_EQ(1, IsLeaveRefused(room));
  EXPECT_EQ(1, SkipsSeatCheck(room));
  EXPECT_TRUE(SeatsMatchChairs(players));
  players[1].Chair = 3;
  EXPECT_FALSE(SeatsMatchChairs(players));
}

TEST_F(Roster, WatchersJoinAndLeave) {
  EXPECT_EQ(1, AddLookOn(lookOns, Player(600, 0, "x", "")));
  EXPECT_EQ(-1, AddLookOn(lookOns, Player(0, 0, "x", "")));
  // Announced again: his own slot, with the newer record.
  EXPECT_EQ(1, AddLookOn(lookOns, Player(600, 2, "y", "")));
  EXPECT_EQ(2, lookOns[1].Chair);
  EXPECT_EQ(1, FindLookOnIndex(lookOns, 600));
  for (int i = 2; i < kLookOnSlots; ++i) EXPECT_NE(600, lookOns[i].UserId);
  EXPECT_EQ(7, RemoveLookOn(lookOns, 507));
  EXPECT_EQ(0, lookOns[7].UserId);
  EXPECT_EQ(0, lookOns[7].UserName[0]);
  EXPECT_EQ(-1, RemoveLookOn(lookOns, 507));
  for (int i = 0; i < kLookOnSlots; ++i) lookOns[i].UserId = 1000 + i;
  EXPECT_EQ(-1, AddLookOn(lookOns, Player(700, 0, "x", "")));
}

// extraBytes follow the watchers: the room's text block when texts is set
// (filled with text, as a lobby's is), else zeros (padding or junk).
std::vector<BYTE> TableData(int32_t watcherCount, int recordsPresent, int extraBytes, bool texts = false) {
  std::vector<BYTE> data(kTableDataLookOns + recordsPresent * sizeof(PlayerInfo) + extraBytes, 0);
  RoomInfo room;
  memset(&room, 0, sizeof room);
  room.NoticePeriod = 60;
  room.HasTextBlock = texts ? 1 : 0;
  if (texts)
    for (int i = 0; i < extraBytes; ++i) data[kTableDataLookOns + recordsPresent * sizeof(PlayerInfo) + i] = 'T';
  memcpy(&data[kTableDataRoom], &room, sizeof room);
  TableBlock block;
  memset(&block, 0, sizeof block);
  block.PlayerCount = 4;
  block.LookOnCount = watcherCount;
  memcpy(&data[kTableDataBlock], &block, sizeof block);
  for (int i = 0; i < kSeatCount; ++i) {
    PlayerInfo p = Player(200 + i, i, "s", "");
    memcpy(&data[kTableDataPlayers + i * sizeof p], &p, sizeof p);
  }
  for (int i = 0; i < recordsPresent; ++i) {
    PlayerInfo p = Player(800 + i, 0, "w", "");
    memcpy(&data[kTableDataLookOns + i * sizeof p], &p, sizeof p);
  }
  return data;
}

TEST_F(Roster, TableDataCopiesOnlyWholeListedWatchers) {
  const struct {
    int32_t count;
    int present;
    int extra;
    int copied;
    bool texts;
  } cases[] = {
      {2, 2, 0, 2, false},     // slots 0 and 1; the rest keep their contents
      {2, 5, 0, 2, false},
      {5, 2, 100, 2, false},   // a count beyond the data is cut to the whole records
      {-3, 2, 0, 0, false},    // a negative count is 0
      {40, 40, 0, 32, false},  // never more than the 32 slots
      {0, 0, 0, 0, false},
      // The room's text block is no watcher record, padded to whole cipher blocks or not.
      {5, 2, 360, 2, true},
      {3, 2, 360 + 12, 2, true},
      {1, 0, 360, 0, true},
      {2, 2, 360, 2, true},
  };
  for (const auto& c : cases) {
    SetUp();
    std::vector<BYTE> data = TableData(c.count, c.present, c.extra, c.texts);
    RoomInfo room;
    TableBlock block;
    int copied = -1;
    ASSERT_EQ(TABLE_DATA_OK, ApplyLobbyTableData(data.data(), static_cast<DWORD>(data.size()), &room, &block,
                                                 players, lookOns, &copied));
    EXPECT_EQ(c.copied, copied) << c.count << " of " << c.present << (c.texts ? " with texts" : "");
    EXPECT_EQ(60, room.NoticePeriod);
    EXPECT_EQ(203, players[3].UserId);
    for (int i = 0; i < c.copied; ++i) EXPECT_EQ(800 + i, lookOns[i].UserId);
    if (c.copied <= 7) {
      EXPECT_EQ(507, lookOns[7].UserId);
    }
  }
  std::vector<BYTE> shortData = TableData(0, 0, 0);
  RoomInfo room;
  TableBlock block;
  EXPECT_EQ(TABLE_DATA_SHORT, ApplyLobbyTableData(shortData.data(), static_cast<DWORD>(shortData.size() - 1), &room,
                                                  &block, players, lookOns, nullptr));
  EXPECT_EQ(202, players[2].UserId);  // as the last whole data left it
}

TEST(TableSnapshot, ReadBoundsEveryIndex) {
  TableSnapshot wire;
  memset(&wire, 0, sizeof wire);
  wire.Dealer = 9;
  wire.ChairToPlay = 3;
  wire.LastChair = -7;
  wire.OwnCards[0] = 107;
  wire.OwnCards[1] = 108;
  wire.PartnerCards[26] = -2;
  wire.CardsLeft[0] = 40;
  wire.CardsLeft[1] = -1;
  wire.CardsLeft[2] = 27;
  TableSnapshot s;
  memset(&s, 0x11, sizeof s);
  EXPECT_FALSE(ReadTableSnapshot(&wire, sizeof wire - 1, &s));
  EXPECT_EQ(0x11111111, s.Round);  // a short body changes nothing
  ASSERT_TRUE(ReadTableSnapshot(&wire, sizeof wire + 8, &s));
  EXPECT_EQ(-1, s.Dealer);
  EXPECT_EQ(3, s.ChairToPlay);
  EXPECT_EQ(-1, s.LastChair);
  EXPECT_EQ(107, s.OwnCards[0]);
  EXPECT_EQ(-1, s.OwnCards[1]);
  EXPECT_EQ(-1, s.PartnerCards[26]);
  EXPECT_EQ(27, s.CardsLeft[0]);
  EXPECT_EQ(0, s.CardsLeft[1]);
  EXPECT_EQ(27, s.CardsLeft[2]);
}

// Word by word: the chairs [1], [2], [6], [13] and the ids [15..95] are bounded,
// the counts [96..99] kept to 0..27, negative turn seconds [10] and limits [11]
// read as 0, and every other word passes unchanged.
TEST(TableSnapshot, EveryIndexIsBoundedAndNothingElse) {
  const int words = sizeof(TableSnapshot) / 4;
  auto isChair = [](int w) { return w == 1 || w == 2 || w == 6 || w == 13; };
  auto isCard = [](int w) { return w >= 15 && w <= 95; };
  auto isCount = [](int w) { return w >= 96 && w <= 99; };
  for (int pass = 0; pass < 3; ++pass) {
    int32_t in[words];
    for (int w = 0; w < words; ++w) {
      if (pass == 0) in[w] = 0x7F000000 | w;
      if (pass == 1) in[w] = -2 - w;
      if (pass == 2) in[w] = isChair(w) ? w % 4 : (isCard(w) ? w : (isCount(w) ? w - 80 : 0x7F000000 | w));
    }
    TableSnapshot s;
    ASSERT_TRUE(ReadTableSnapshot(in, sizeof in, &s));
    int32_t out[words];
    memcpy(out, &s, sizeof out);
    for (int w = 0; w < words; ++w) {
      int32_t expected = in[w];
      if (pass < 2 && (isChair(w) || isCard(w))) expected = -1;
      if (pass == 0 && isCount(w)) expected = 27;
      if (pass == 1 && (isCount(w) || w == 10 || w == 11)) expected = 0;
      EXPECT_EQ(expected, out[w]) << "word " << w << " pass " << pass;
    }
  }
}

}  // namespace
