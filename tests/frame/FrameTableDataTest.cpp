// The lobby's table data as the game-frame library reads it: counts clamped to
// the payload, the skip rule of rooms that seat only the user's chair, chairs
// outside the table, the user's own record, and the room's text block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/FrameTableData.h"

namespace {

// Builds one record as it lies in the payload. Zeroing it first gives fields the caller doesn't
// set, such as the nickname and score, a fixed value, since the record is later copied out byte by
// byte.
PlayerInfo Player(int32_t userId, int32_t chair, int32_t kind = 0, int32_t lookOn = 0, const char* name = "p") {
  PlayerInfo p;
  memset(&p, 0, sizeof p);
  p.UserId = userId;
  p.Chair = chair;
  p.RecordKind = kind;
  p.LookOn = lookOn;
  // Fills the rest of the field with zeros; a name as long as the field would be stored without a
  // terminator.
  strncpy(p.UserName, name, sizeof p.UserName);
  return p;
}

// A payload: room, block with the counts, the records, and an optional text block.
struct Payload {
  RoomInfo room;
  // The counts here are set by each test and not derived from records, so a payload can claim more
  // or fewer records than it carries.
  TableBlock block;
  // Players come first and watchers directly behind them; the block's counts decide where one
  // group ends and the other begins.
  std::vector<PlayerInfo> records;
  std::string text;
  bool withText = false;

  Payload() {
    memset(&room, 0, sizeof room);
    memset(&block, 0, sizeof block);
  }
  // Lays the parts end to end in the order room, block, records, text. Neither the counts nor the
  // text length is checked or padded, so tests can produce inconsistent and cut payloads.
  std::vector<BYTE> Bytes() const {
    std::vector<BYTE> out(sizeof room + sizeof block);
    // The text flag is set on a copy, so building the bytes leaves the payload's own room
    // unchanged.
    RoomInfo r = room;
    if (withText) r.HasTextBlock = 1;
    memcpy(out.data(), &r, sizeof r);
    memcpy(out.data() + sizeof r, &block, sizeof block);
    for (const PlayerInfo& p : records) {
      const BYTE* b = reinterpret_cast<const BYTE*>(&p);
      out.insert(out.end(), b, b + sizeof p);
    }
    if (withText) out.insert(out.end(), text.begin(), text.end());
    return out;
  }
};

// Players are clamped first, and watchers get only what is left. With 2 players, a watcher count
// of 0x7fffffff and 5 records, the result is 2 players and 3 watchers; with 6 and 6 over 4
// records, the players take all 4. Negative counts act as 0.
TEST(FrameTableData, CountsAreClampedToTheRecordsThePayloadHolds) {
  struct Case {
    int32_t players, watchers;
    int recordsInPayload;
    int expectPlayers, expectWatchers;
  };
  const Case cases[] = {
      {0, 0, 2, 0, 0},           {4, 0, 4, 4, 0},          {4, 2, 6, 4, 2},          {9, 0, 9, 9, 0},
      {-1, -1, 3, 0, 0},         {0x7fffffff, 0, 3, 3, 0}, {2, 0x7fffffff, 5, 2, 3}, {6, 6, 4, 4, 0},
      {0, 70, 70, 0, 70},
  };
  for (const Case& c : cases) {
    Payload payload;
    payload.block.PlayerCount = c.players;
    payload.block.LookOnCount = c.watchers;
    // Chairs wrap at 8 so that each one is valid; in the case of nine players, the ninth shares
    // chair 0 with the first. The ids start at 100 because id 0 would read as a free slot.
    for (int i = 0; i < c.recordsInPayload; ++i) payload.records.push_back(Player(100 + i, i % 8));
    std::vector<BYTE> bytes = payload.Bytes();
    CFrameTableData data;
    data.Apply(bytes.data(), bytes.size(), 1, 0, 0);
    EXPECT_EQ(c.expectPlayers, data.LastPlayerRecords) << c.players << "/" << c.watchers;
    EXPECT_EQ(c.expectWatchers, data.LastWatcherRecords) << c.players << "/" << c.watchers;
    int watchersStored = 0;
    for (const PlayerInfo& w : data.Watchers) watchersStored += w.UserId != 0;
    // The record count may exceed the slots: it reports the watchers read from the payload, while
    // the list keeps no more than kFrameWatchers of them.
    EXPECT_EQ(std::min(c.expectWatchers, kFrameWatchers), watchersStored);
  }
}

TEST(FrameTableData, ChairsOutsideTheTableAreSkippedAndTheBlockCountsTheSeated) {
  Payload payload;
  payload.block.PlayerCount = 4;
  // Chairs 0 and 7 are the ends of the valid range, 8 and -1 the first values outside it.
  payload.records = {Player(1, 0), Player(2, 8), Player(3, -1), Player(4, 7)};
  std::vector<BYTE> bytes = payload.Bytes();
  CFrameTableData data;
  EXPECT_EQ(1, data.Apply(bytes.data(), bytes.size(), 1, 0, 0));
  EXPECT_EQ(1, data.Seats[0].UserId);
  EXPECT_EQ(4, data.Seats[7].UserId);
  // The count of 4 that was sent is replaced by the number of players seated, here users 1 and 4.
  EXPECT_EQ(2, data.Block.PlayerCount);
  EXPECT_EQ(nullptr, data.FindPlayer(2));
  EXPECT_EQ(nullptr, data.FindPlayer(0)) << "user id 0 marks free slots";
}

TEST(FrameTableData, RoomsThatSeatOnlyTheOwnChairSkipOtherMarkedRecords) {
  struct Case {
    uint32_t options;
    bool otherSeated;
  };
  // Bit 0x40 alone turns the skip rule on; with 0x02 also set, as in 0x42, everybody is seated
  // again.
  const Case cases[] = {{0, true}, {0x40, false}, {0x42, true}, {0x02, true}};
  for (const Case& c : cases) {
    Payload payload;
    payload.room.TableOptions = c.options;
    payload.block.PlayerCount = 3;
    // The user of the launch line is user 1 on chair 0. That record has kind 12 too, yet it is
    // kept under 0x40, where user 2 with the same kind is dropped.
    payload.records = {Player(1, 0, 12), Player(2, 1, 12), Player(3, 2, 0)};
    std::vector<BYTE> bytes = payload.Bytes();
    CFrameTableData data;
    EXPECT_EQ(1, data.Apply(bytes.data(), bytes.size(), 1, 0, 0)) << c.options;
    EXPECT_EQ(c.otherSeated ? 2 : 0, data.Seats[1].UserId) << c.options;
    EXPECT_EQ(3, data.Seats[2].UserId) << "a record of another kind is seated";
    EXPECT_EQ(c.otherSeated ? 3 : 2, data.Block.PlayerCount) << c.options;
  }
}

TEST(FrameTableData, TheOwnRecordMustMatchTheLaunchLine) {
  struct Case {
    int32_t chair, lookOn;
    int32_t recordChair, recordLookOn;
    bool present;
    int expect;
  };
  // Each failing case breaks one condition: another chair, another look-on state, or no record
  // with the user's id. All three values must agree for Apply to return 1.
  const Case cases[] = {
      {2, 0, 2, 0, true, 1}, {2, 0, 1, 0, true, 0}, {2, 1, 2, 0, true, 0},
      {2, 1, 2, 1, true, 1}, {2, 0, 2, 0, false, 0},
  };
  for (const Case& c : cases) {
    Payload payload;
    payload.block.PlayerCount = 1;
    // User 8 stands in the record when the user's own is meant to be absent, so the payload still
    // holds a record on the matching chair.
    payload.records = {Player(c.present ? 7 : 8, c.recordChair, 0, c.recordLookOn)};
    std::vector<BYTE> bytes = payload.Bytes();
    CFrameTableData data;
    EXPECT_EQ(c.expect, data.Apply(bytes.data(), bytes.size(), 7, c.chair, c.lookOn))
        << c.chair << c.lookOn << c.recordChair << c.recordLookOn << c.present;
  }
  // A watcher's own record is found among the watchers.
  Payload payload;
  payload.block.LookOnCount = 1;
  payload.records = {Player(9, 3, 0, 1)};
  std::vector<BYTE> bytes = payload.Bytes();
  CFrameTableData data;
  EXPECT_EQ(1, data.Apply(bytes.data(), bytes.size(), 9, 3, 1));
}

TEST(FrameTableData, TheTextBlockIsSplitUntilTheFirstEmptyPart) {
  struct Case {
    const char* text;
    size_t cut;  // bytes of the block in the payload; npos: all
    std::vector<std::string> expect;
  };
  // The 13 characters are filled with zeros to the block's full 360 bytes. The empty part after
  // "two" ends the list, so "four" is not reported.
  const std::string full = std::string("one|two||four") + std::string(360 - 13, '\0');
  std::string unterminated(360, 'x');
  // Leaves "xxx" before the separator and 360 - 4 = 356 characters behind it, with no zero byte
  // anywhere in the block.
  unterminated[3] = '|';
  const Case cases[] = {
      {full.c_str(), std::string::npos, {"one", "two"}},
      {"", 0, {}},
      {full.c_str(), 5, {"one", "t"}},
      {"|a", std::string::npos, {}},
  };
  for (const Case& c : cases) {
    Payload payload;
    payload.withText = true;
    // Compares pointers, not contents: a case that points into full gets the whole padded string,
    // because building one from the bare pointer would stop at the first zero and lose the
    // padding.
    std::string block = c.text == full.c_str() ? full : std::string(c.text);
    // A cut of 5 leaves "one|t", so the last part ends where the payload does and comes out as
    // "t".
    payload.text = c.cut == std::string::npos ? block : block.substr(0, c.cut);
    std::vector<BYTE> bytes = payload.Bytes();
    CFrameTableData data;
    data.Apply(bytes.data(), bytes.size(), 1, 0, 0);
    // Stops the test on a wrong count, since the loop below indexes the texts by the expected
    // number.
    ASSERT_EQ((int)c.expect.size(), data.RoomTexts.GetCount()) << c.text;
    for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_STREQ(c.expect[i].c_str(), data.GetRoomText((int)i));
  }
  // A block of 360 bytes without a terminator stays within them.
  Payload payload;
  payload.withText = true;
  // The bytes past 360 are more plain characters; reading on into them would make the second part
  // longer than 356.
  payload.text = unterminated + "tail beyond the block";
  std::vector<BYTE> bytes = payload.Bytes();
  CFrameTableData data;
  data.Apply(bytes.data(), bytes.size(), 1, 0, 0);
  EXPECT_STREQ("xxx", data.GetRoomText(0));
  EXPECT_EQ(356, data.GetRoomText(1).GetLength());
}

TEST(FrameTableData, TheTextBlockIsNeverReadAsAWatcher) {
  struct Case {
    int32_t watcherCount;
    int watcherRecords;
    int expectWatchers;
  };
  // The block's 360 bytes hold more than one record's worth: a count above the records
  // present must not turn them into a watcher.
  const Case cases[] = {{1, 1, 1}, {2, 1, 1}, {5, 0, 0}, {0x7fffffff, 2, 2}};
  for (const Case& c : cases) {
    Payload payload;
    payload.withText = true;
    // The two names with their separator take 17 bytes; zeros fill the rest of the 360.
    payload.text = std::string("room one|room two") + std::string(360 - 17, '\0');
    payload.block.LookOnCount = c.watcherCount;
    for (int i = 0; i < c.watcherRecords; ++i) payload.records.push_back(Player(200 + i, 0, 1));
    std::vector<BYTE> bytes = payload.Bytes();
    CFrameTableData data;
    data.Apply(bytes.data(), bytes.size(), 1, 0, 0);
    EXPECT_EQ(c.expectWatchers, data.LastWatcherRecords) << c.watcherCount << "/" << c.watcherRecords;
    EXPECT_STREQ("room one", data.GetRoomText(0)) << c.watcherCount << "/" << c.watcherRecords;
    EXPECT_STREQ("room two", data.GetRoomText(1));
  }
}

TEST(FrameTableData, TheTextBlockIsNeverReadAsAPlayer) {
  struct Case {
    int32_t playerCount;
    int playerRecords;
    int32_t watcherCount;
    int watcherRecords;
    int32_t textChair;  // what the text holds where a record keeps its chair
  };
  // A count above the records sent must not seat the text's first 320 bytes: with a
  // short text their chair is 0 and would take the user's seat.
  const Case cases[] = {{5, 4, 0, 0, 0}, {0x7fffffff, 4, 0, 0, 0}, {6, 2, 0, 0, 0},
                        {5, 4, 0, 0, 3}, {4, 4, 1, 1, 0},          {4, 4, 0, 0, 0}};
  for (const Case& c : cases) {
    Payload payload;
    payload.withText = true;
    payload.text = std::string("room one|room two") + std::string(360 - 17, '\0');
    // Offset 144 lies in the zero padding well behind the names, so planting a chair there leaves
    // both texts intact. If the text were read as a player, chair 0 would displace user 100 and
    // chair 3 user 103.
    memcpy(&payload.text[144], &c.textChair, sizeof c.textChair);
    payload.block.PlayerCount = c.playerCount;
    payload.block.LookOnCount = c.watcherCount;
    for (int i = 0; i < c.playerRecords; ++i) payload.records.push_back(Player(100 + i, i));
    for (int i = 0; i < c.watcherRecords; ++i) payload.records.push_back(Player(200 + i, 0, 0, 1));
    std::vector<BYTE> bytes = payload.Bytes();
    // The lobby's cipher fills the payload to whole blocks.
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    CFrameTableData data;
    // User 100 sits on chair 0, so a return of 1 also shows that the text did not take over the
    // user's own seat.
    EXPECT_EQ(1, data.Apply(bytes.data(), bytes.size(), 100, 0, 0)) << c.playerCount << "/" << c.textChair;
    EXPECT_EQ(c.playerRecords, data.LastPlayerRecords) << c.playerCount << "/" << c.textChair;
    EXPECT_EQ(c.playerRecords, data.Block.PlayerCount) << c.playerCount << "/" << c.textChair;
    for (int chair = 0; chair < c.playerRecords; ++chair) EXPECT_EQ(100 + chair, data.Seats[chair].UserId) << chair;
    // Chairs without a record must stay empty, which catches a text read as a player on a chair
    // nobody holds.
    for (int chair = c.playerRecords; chair < kFrameSeats; ++chair) EXPECT_EQ(0, data.Seats[chair].UserId) << chair;
    EXPECT_EQ(c.watcherRecords, data.LastWatcherRecords) << c.playerCount << "/" << c.textChair;
    // The watcher record starts right behind the last player, so finding user 200 in slot 0 shows
    // that the boundary between the groups is right.
    EXPECT_EQ(c.watcherRecords != 0 ? 200 : 0, data.Watchers[0].UserId);
    EXPECT_STREQ("room one", data.GetRoomText(0)) << c.playerCount << "/" << c.textChair;
    EXPECT_STREQ("room two", data.GetRoomText(1)) << c.playerCount << "/" << c.textChair;
  }
}

TEST(FrameTableData, AShortPayloadChangesNothingAndLaterDataKeepsWhatItDoesNotCarry) {
  CFrameTableData data;
  // The 0xFF bytes would show up as a nonzero RoomOptions if any of the short payload were copied.
  std::vector<BYTE> tiny(619, 0xFF);
  EXPECT_EQ(0, data.Apply(tiny.data(), tiny.size(), 1, 0, 0));
  EXPECT_EQ(0, data.Room.RoomOptions);
  EXPECT_EQ(0, data.Apply(nullptr, 0, 1, 0, 0));

  Payload first;
  first.block.PlayerCount = 2;
  first.records = {Player(1, 0), Player(2, 1)};
  std::vector<BYTE> a = first.Bytes();
  data.Apply(a.data(), a.size(), 1, 0, 0);
  Payload second;
  second.block.PlayerCount = 1;
  second.records = {Player(3, 0)};
  std::vector<BYTE> b = second.Bytes();
  // The same object takes both payloads. The second puts user 3 on chair 0, so user 1 has no
  // matching record left, while chair 1 is not mentioned and keeps user 2.
  EXPECT_EQ(0, data.Apply(b.data(), b.size(), 1, 0, 0)) << "user 1's seat was taken over";
  EXPECT_EQ(3, data.Seats[0].UserId);
  EXPECT_EQ(2, data.Seats[1].UserId) << "a seat the data does not carry keeps its record";
}

TEST(FrameTableData, WatchersJoinTheFirstFreeSlotAndNamesShowTheNickname) {
  CFrameTableData data;
  // Fills every slot in order with distinct ids, so the next new watcher finds no room and gets
  // -1.
  for (int i = 0; i < kFrameWatchers; ++i) EXPECT_EQ(i, data.AddWatcher(Player(500 + i, 0)));
  EXPECT_EQ(-1, data.AddWatcher(Player(999, 0)));
  // An id of 0 frees a slot; nothing is moved up, so the next watcher goes into the gap.
  data.Watchers[5].UserId = 0;
  EXPECT_EQ(5, data.AddWatcher(Player(999, 0)));
  // The lobby announcing a listed watcher again, or a record of nobody, takes no
  // second slot.
  data.Watchers[9].UserId = 0;
  PlayerInfo again = Player(999, 0);
  again.Score = 42;
  EXPECT_EQ(5, data.AddWatcher(again));
  // The slot's record is replaced by the newer one, so a repeated announcement still brings its
  // changed data.
  EXPECT_EQ(42, data.Watchers[5].Score);
  // Slot 9 is free at this point, so -1 here means the record was refused, not that the list was
  // full.
  EXPECT_EQ(-1, data.AddWatcher(Player(0, 0)));
  EXPECT_EQ(0, data.Watchers[9].UserId) << "the free slot stays free";

  data.Seats[2] = Player(1, 2, 0, 0, "zhang");
  EXPECT_STREQ("zhang", data.GetChairDisplayName(2));
  strcpy(data.Seats[2].NickName, "张三");
  EXPECT_STREQ("zhang[张三]", data.GetChairDisplayName(2));
  // Overwrites the terminator as well, so the name must be limited by the field's 32 bytes; the
  // brackets add 2 to the expected length.
  memset(data.Seats[2].UserName, 'a', sizeof data.Seats[2].UserName);
  EXPECT_EQ((int)(32 + 2 + strlen("张三")), data.GetChairDisplayName(2).GetLength()) << "a full field has no terminator";
  // Chairs just outside 0 to 7 give an empty name instead of an access beyond the seats.
  EXPECT_STREQ("", data.GetChairDisplayName(8));
  EXPECT_STREQ("", data.GetChairDisplayName(-1));
}

}  // namespace
