// Request bodies byte for byte, the request table, and the bounded reading of
// notification records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/GameMessages.h"
#include "client/RequestTable.h"
#include "client/TableRoster.h"
#include "tests/net/HexBytes.h"

namespace {

using nettest::Hex;
using nettest::ToHex;

// Dumps the struct exactly as it lies in memory, padding included, so the expected strings below
// pin field order, sizes and little-endian words all at once.
template <class T>
std::string BodyHex(const T& body) {
  return ToHex(reinterpret_cast<const uint8_t*>(&body), sizeof body);
}

// The terminating zero is not part of the result, so expected bodies add the "00" themselves.
std::string TextHex(const std::string& s) { return ToHex(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// Every 32-bit word of a record holds tag | its own offset, so that any field
// taken from the wrong place shows in the bytes.
template <class T>
void FillSentinels(T* record, uint32_t tag) {
  // With tag 0xA0000000 the word at offset 0x50 becomes 0xA0000050, which a hex dump shows as
  // 500000a0. Bytes after the last whole word would stay unfilled.
  uint32_t* words = reinterpret_cast<uint32_t*>(record);
  for (size_t i = 0; i < sizeof(T) / 4; ++i) words[i] = tag | static_cast<uint32_t>(i * 4);
}

// Both lines differ only in the ninth field, the look-on flag. The values that return in the
// bodies are user 1001 (e9030000), 21 (15000000), 3 and chair 2.
LaunchParams Launch(int32_t lookOn) {
  LaunchParams p;
  EXPECT_EQ(LAUNCH_OK, ParseLaunchLine(lookOn ? "\"7|h|21|1|99|1001|3|2|1|0|T|1\"" : "\"7|h|21|1|99|1001|3|2|0|0|T|1\"", &p));
  return p;
}

// With its terminator this text fills the 32-byte field of the enter body exactly.
const char kMachineId[] = "001a2b3c4d5e0000000000000000000";

// The enter body's fixed part around the four fields taken from the own record.
std::string EnterHex(const char* watcherMark, const std::string& ownFields4, const std::string& ownFields24) {
  // The words ending in b0 are copied from the room record, and their low part is the offset they
  // came from: 280100b0 is the word at 0x128. Those offsets do not ascend (0x128, 0x130, 0x124,
  // 0x134), so a builder that copied them as one block would fail here.
  return "e9030000" + ownFields4 + watcherMark + "07000000" "63000000" "15000000" + ownFields24 +
         "03000000" "02000000" "00000000"
         "100000b0" "0000000000000000" +
         TextHex(kMachineId) + "00" +
         "280100b0" "300100b0" "240100b0" "340100b0" "0000000000000000";
}

// Each source has its own tag: a0 for seats, c0 for watchers and b0 for the room. A value taken
// from the wrong table is therefore visible in the dump.
struct Bodies : ::testing::Test {
  SeatTable players;
  LookOnTable lookOns;
  RoomInfo room;
  void SetUp() override {
    for (PlayerInfo& p : players) FillSentinels(&p, 0xA0000000);
    for (PlayerInfo& p : lookOns) FillSentinels(&p, 0xC0000000);
    FillSentinels(&room, 0xB0000000);
    // User 1001 is both in seat 2 and in watcher slot 5, so only the look-on flag decides which
    // record is used. The ids must be set after the fill, which would overwrite them.
    players[2].UserId = 1001;
    lookOns[5].UserId = 1001;
  }
};

TEST_F(Bodies, EnterRequestOfASeatedUser) {
  LaunchParams launch = Launch(0);
  EnterGameRequest body;
  // Filling with 0xEE first proves that the builder writes the whole body, the words expected as
  // zero included.
  memset(&body, 0xEE, sizeof body);
  BuildEnterGameRequest(launch, room, FindOwnRecord(players, lookOns, launch.UserId, launch.ChairNo, launch.LookOn),
                        kMachineId, &body);
  EXPECT_EQ(EnterHex("00000000", "040000a0", "500000a0" "540000a0" "680000a0"), BodyHex(body));
}

// The same user with the flag set must take his four values from the watcher table, at the same
// record offsets 4, 0x50, 0x54 and 0x68. Once he is not listed, those four become zero while the
// rest of the body stays the same.
TEST_F(Bodies, EnterRequestOfAWatcherUsesHisSlot) {
  LaunchParams launch = Launch(1);
  EnterGameRequest body;
  BuildEnterGameRequest(launch, room, FindOwnRecord(players, lookOns, launch.UserId, launch.ChairNo, launch.LookOn),
                        kMachineId, &body);
  EXPECT_EQ(EnterHex("0f000000", "040000c0", "500000c0" "540000c0" "680000c0"), BodyHex(body));
  // An unlisted watcher takes nobody's silver or score.
  lookOns[5].UserId = 77;
  BuildEnterGameRequest(launch, room, FindOwnRecord(players, lookOns, launch.UserId, launch.ChairNo, launch.LookOn),
                        kMachineId, &body);
  EXPECT_EQ(EnterHex("0f000000", "00000000", "00000000" "00000000" "00000000"), BodyHex(body));
}

// Chair 4 is past the last seat, so no own record supplies values and they are zero. The chair
// itself is still sent as given, and the 40-character machine id is cut to 31 to leave room for
// the terminator.
TEST_F(Bodies, EnterRequestWithAChairOutsideTheTable) {
  LaunchParams launch = Launch(0);
  launch.ChairNo = 4;
  EnterGameRequest body;
  BuildEnterGameRequest(launch, room, FindOwnRecord(players, lookOns, launch.UserId, launch.ChairNo, launch.LookOn),
                        std::string(40, 'f').c_str(), &body);
  EXPECT_EQ(0, body.Silver);
  EXPECT_EQ(0, body.LobbyValue4);
  EXPECT_EQ(4, body.Chair);
  EXPECT_EQ(std::string(31, 'f'), body.MachineId);
}

// The head shared by the table requests: user 1001, then 21, 3 and chair 2, as little-endian
// words.
const char kHead[] = "e9030000" "15000000" "03000000" "02000000";

std::string Words(int n, const char* word) {
  std::string s;
  for (int i = 0; i < n; ++i) s += word;
  return s;
}

// The expected strings fix every byte of these bodies. A hand has 27 card slots, so three cards
// are followed by 24 slots of -1.
TEST_F(Bodies, TableRequestsByteForByte) {
  LaunchParams launch = Launch(0);
  const int32_t three[] = {5, 60, 107};
  PlayCardsRequest play;
  BuildPlayCards(launch, three, 3, 2, 1, &play);
  EXPECT_EQ(std::string(kHead) + "05000000" "3c000000" "6b000000" + Words(24, "ffffffff") + "02000000" "01000000" +
                Words(2, "00000000"),
            BodyHex(play));
  int32_t thirty[30];
  for (int32_t& id : thirty) id = 9;
  BuildPlayCards(launch, thirty, 30, 2, 1, &play);  // a count beyond the hand is bounded
  // Slot 26 is the last one. An overrun would put 9 into the card type behind it, so the type
  // staying 2 shows that the copy stopped in time.
  EXPECT_EQ(9, play.Cards[26]);
  EXPECT_EQ(2, play.CardType);
  // A null card list counts as no cards, whatever count comes with it.
  BuildPlayCards(launch, nullptr, 5, 0, 0, &play);
  EXPECT_EQ(kNoCard, play.Cards[0]);

  PlayCardsRequest timedOut;
  memset(&timedOut, 0xEE, sizeof timedOut);
  // A timed-out play names the chair after the own one, 3 instead of 2. Its card slots hold zero
  // rather than -1: the 28 zero words are the 27 cards and the card type.
  BuildPlayTimedOut(launch, &timedOut);
  EXPECT_EQ("e9030000" "15000000" "03000000" "03000000" + Words(28, "00000000") + "01000000" + Words(2, "00000000"),
            BodyHex(timedOut));

  TableRequest table;
  // Pass, look and running requests have identical bodies, so the body alone cannot tell them
  // apart.
  BuildPass(launch, &table);
  EXPECT_EQ(std::string(kHead) + Words(2, "00000000"), BodyHex(table));
  BuildAskLook(launch, &table);
  EXPECT_EQ(std::string(kHead) + Words(2, "00000000"), BodyHex(table));
  BuildGameRunning(launch, &table);
  EXPECT_EQ(std::string(kHead) + Words(2, "00000000"), BodyHex(table));
  // Chair 3 tests the wrap: the next chair is 0, not 4. The chair is set back to 2 afterwards
  // because the later bodies expect kHead.
  launch.ChairNo = 3;
  BuildPassTimedOut(launch, &table);
  EXPECT_EQ("e9030000" "15000000" "03000000" "00000000" + Words(2, "00000000"), BodyHex(table));
  launch.ChairNo = 2;

  AllowLookRequest allow;
  // The answer is sent as a strict 0 or 1, so the 5 passed in goes out as 1, while 507 goes out
  // unchanged as fb010000.
  BuildAllowLook(launch, 507, 5, &allow);
  EXPECT_EQ(std::string(kHead) + "fb010000" "01000000" + Words(2, "00000000"), BodyHex(allow));

  LeaveTableRequest leave;
  // The first word after the head is the look-on flag from the launch parameters, 0 here and 1 for
  // the watcher below. The three arguments follow in order.
  BuildLeaveTable(launch, 1, 2, 1001, &leave);
  EXPECT_EQ(std::string(kHead) + "00000000" "01000000" "02000000" "e9030000" + Words(2, "00000000"), BodyHex(leave));

  GetTableRequest get;
  LaunchParams watcher = Launch(1);
  BuildGetTable(watcher, &get);
  EXPECT_EQ(std::string(kHead) + "01000000" + Words(2, "00000000"), BodyHex(get));
  // A watcher reports that the player of chair 1 has gone.
  BuildLeaveTable(watcher, 0, 1, 77, &leave);
  EXPECT_EQ(std::string(kHead) + "01000000" "00000000" "01000000" "4d000000" + Words(2, "00000000"), BodyHex(leave));

  CallPlayerRequest call;
  // Nobody at the table has id 4242, so the lookup gives -1, and the builder sends it as ffffffff
  // instead of replacing it with a real chair.
  BuildCallPlayer(launch, FindPlayerChair(players, 4242), &call);
  EXPECT_EQ(std::string(kHead) + "ffffffff" + Words(2, "00000000"), BodyHex(call));
}

// The deal text has 32 bytes and the chat text 72, each with one byte kept for the terminator.
// Whatever follows the text must be zero, so no old memory is sent.
TEST_F(Bodies, TextsAreCutAtCharacterBoundaries) {
  LaunchParams launch = Launch(0);
  DealFinishedRequest deal;
  BuildDealFinished(launch, std::string(40, 'n').c_str(), &deal);
  EXPECT_EQ(std::string(kHead) + TextHex(std::string(31, 'n')) + "00", BodyHex(deal));
  // 30 bytes and then a two-byte character: 31 would halve it, so 30 are kept.
  BuildDealFinished(launch, (std::string(30, 'n') + "\xCB\xAB").c_str(), &deal);
  EXPECT_EQ(std::string(kHead) + TextHex(std::string(30, 'n')) + "0000", BodyHex(deal));

  ChatRequest chat;
  // The two-byte character would need bytes 71 and 72, but only 71 are usable, so it is dropped
  // whole. With 69 letters in front, as below, it ends exactly at 71 and stays, and only the xyz
  // is lost.
  BuildChat(launch, (std::string(70, 'c') + "\xCB\xAB" "xyz").c_str(), &chat);
  EXPECT_EQ(std::string(kHead) + TextHex(std::string(70, 'c')) + "0000", BodyHex(chat));
  BuildChat(launch, (std::string(69, 'c') + "\xCB\xAB" "xyz").c_str(), &chat);
  EXPECT_EQ(std::string(kHead) + TextHex(std::string(69, 'c')) + "cbab" + "00", BodyHex(chat));
  BuildChat(launch, "hi", &chat);
  // Two letters leave 70 bytes of the field, which is 140 hex digits of zero.
  EXPECT_EQ(std::string(kHead) + TextHex("hi") + std::string(140, '0'), BodyHex(chat));
  BuildChat(launch, nullptr, &chat);
  EXPECT_EQ(0, chat.Text[0]);
}

// The body size, the waiting flag and the time-out are all fixed by request id. Comparing the
// counts makes the test fail when a request is added to the table but not here.
TEST(RequestTable, EveryRequest) {
  const struct {
    int32_t id;
    int32_t size;
    BOOL wait;
    DWORD timeout;
  } expected[] = {
      {20001, 0, TRUE, 10000},    {100099, 116, TRUE, 30000}, {100100, 116, FALSE, 10000},
      {100102, 140, TRUE, 10000}, {100103, 24, TRUE, 10000},  {100105, 32, FALSE, 10000},
      {100106, 24, FALSE, 10000}, {100120, 40, FALSE, 10000}, {100150, 24, TRUE, 5000},
      {100151, 28, TRUE, 10000},  {100160, 24, FALSE, 10000}, {100161, 140, FALSE, 10000},
      {100200, 28, FALSE, 10000}, {100201, 88, FALSE, 10000}, {102002, 48, FALSE, 10000},
  };
  int count = 0;
  RequestSpecs(&count);
  EXPECT_EQ(static_cast<int>(sizeof expected / sizeof expected[0]), count);
  for (const auto& e : expected) {
    const RequestSpec* spec = FindRequestSpec(e.id);
    ASSERT_NE(nullptr, spec) << e.id;
    EXPECT_EQ(e.size, spec->BodySize) << e.id;
    EXPECT_EQ(e.wait, spec->Wait) << e.id;
    EXPECT_EQ(e.timeout, spec->TimeoutMs) << e.id;
    EXPECT_EQ(e.timeout, GetReplyTimeout(e.id)) << e.id;
  }
  // 101002 is a notification id and must not be found among the requests. An id without an entry
  // still gets a time-out of ten seconds.
  EXPECT_EQ(nullptr, FindRequestSpec(101002));
  EXPECT_EQ(10000u, GetReplyTimeout(12345));
}

TEST(Notifications, CatalogueLengths) {
  const struct {
    int32_t id;
    DWORD length;
  } expected[] = {
      {1, 0},       {2, 0},        {100106, 4},  {100998, 4},   {101000, 44}, {101002, 140}, {101003, 12},
      {101004, 360}, {101010, 112}, {101013, 4}, {101014, 4},   {101016, 4},  {101021, 112}, {101022, 16},
      {101023, 8},  {101030, 272}, {101031, 124}, {102000, 20}, {102001, 20},
  };
  int count = 0;
  NotificationSpecs(&count);
  EXPECT_EQ(static_cast<int>(sizeof expected / sizeof expected[0]), count);
  for (const auto& e : expected) {
    const NotificationSpec* spec = FindNotificationSpec(e.id);
    ASSERT_NE(nullptr, spec) << e.id;
    EXPECT_EQ(e.length, spec->Length) << e.id;
    // Each catalogued record must fit into NotificationRecord, since ReadNotification stores its
    // result there.
    EXPECT_LE(spec->Length, sizeof(NotificationRecord));
  }
}

// An unknown id is reported even when data is present. A notice that needs data is empty if the
// pointer is null or the length is zero, but the connection-closed notice is complete without any.
TEST(Notifications, ReadIsBoundedAndZeroFilled) {
  NotificationRecord r;
  EXPECT_EQ(NOTE_UNKNOWN, ReadNotification(4711, "x", 1, &r));
  EXPECT_EQ(NOTE_EMPTY, ReadNotification(GM_PASSED, nullptr, 0, &r));
  EXPECT_EQ(NOTE_EMPTY, ReadNotification(GM_PASSED, "x", 0, &r));
  EXPECT_EQ(NOTE_OK, ReadNotification(GM_CONNECTION_CLOSED, nullptr, 0, &r));

  // A passed notice of 5 bytes: chair 1, the rest read as zero.
  const std::vector<uint8_t> passed = Hex("01000000 03");
  ASSERT_EQ(NOTE_OK, ReadNotification(GM_PASSED, passed.data(), static_cast<DWORD>(passed.size()), &r));
  EXPECT_EQ(1, r.Passed.Chair);
  EXPECT_EQ(3, r.Passed.NextChair);
  EXPECT_EQ(0, r.Passed.NextMustLead);

  // Chairs and card ids from the server are bounded before anyone indexes with them.
  CardsPlayedMsg played;
  // The fields not set below keep huge sentinel values, so they also act as bad input: Cards[2]
  // must come out as -1.
  FillSentinels(&played, 0x7F000000);
  played.Chair = 4;
  played.Cards[0] = 12;
  played.Cards[1] = -1;
  played.NextChair = 2;
  played.CardsLeft = 1000;
  std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&played), reinterpret_cast<uint8_t*>(&played) + sizeof played);
  bytes.resize(bytes.size() + 64, 0xAB);  // more than the record: ignored
  ASSERT_EQ(NOTE_OK, ReadNotification(GM_CARDS_PLAYED, bytes.data(), static_cast<DWORD>(bytes.size()), &r));
  EXPECT_EQ(-1, r.CardsPlayed.Chair);
  EXPECT_EQ(12, r.CardsPlayed.Cards[0]);
  EXPECT_EQ(-1, r.CardsPlayed.Cards[1]);
  EXPECT_EQ(-1, r.CardsPlayed.Cards[2]);
  EXPECT_EQ(2, r.CardsPlayed.NextChair);
  // Counts are handled differently from ids: a bad chair or card becomes -1, but a count is moved
  // to the nearest limit, here from 1000 to the 27 cards of a full hand.
  EXPECT_EQ(27, r.CardsPlayed.CardsLeft);
  // The byte just behind this record must be zero. It would be AB if the surplus input had been
  // copied too.
  EXPECT_EQ(0, r.Raw[sizeof(CardsPlayedMsg)]);

  GameStartMsg start;
  FillSentinels(&start, 0x7F000000);
  start.OwnCards[3] = 50;
  start.SecondsPerTurn = -5;
  ASSERT_EQ(NOTE_OK, ReadNotification(GM_GAME_START, &start, sizeof start, &r));
  EXPECT_EQ(-1, r.GameStart.Dealer);
  EXPECT_EQ(-1, r.GameStart.TurnedCard);
  // The split index is also clamped, to the last card, and the negative seconds below become 0.
  // The dealer and the turned card, being ids, become -1.
  EXPECT_EQ(kCardCount - 1, r.GameStart.SplitIndex);
  EXPECT_EQ(50, r.GameStart.OwnCards[3]);
  EXPECT_EQ(-1, r.GameStart.PartnerCards[0]);
  EXPECT_EQ(0, r.GameStart.SecondsPerTurn);

  ChairMsg chair = {-3};
  ASSERT_EQ(NOTE_OK, ReadNotification(GM_SILVER_SHORT, &chair, sizeof chair, &r));
  EXPECT_EQ(-1, r.Chair.Chair);
}

// Every chair and card id that a handler may index with, at the word positions of
// the catalogue, is bounded; every other word passes unchanged.
TEST(Notifications, EveryIndexIsBoundedAndNothingElse) {
  struct Range {
    int first, last;
  };
  // Positions are counted in 32-bit words from the start of the record, and ranges include both
  // ends. In GM_CARDS_PLAYED, words 0 and 30 are chairs, 1 to 27 are cards, and word 34 is clamped
  // to 0 through 27. A word listed only under negative, such as word 56 of GM_GAME_OVER, must let
  // a huge value through unchanged.
  const struct {
    int32_t id;
    std::vector<int> chairs;
    std::vector<Range> cards;
    std::vector<std::pair<int, int32_t>> huge;      // other words bounded: value for a huge one
    std::vector<std::pair<int, int32_t>> negative;  // and for a negative one
  } cases[] = {
      {GM_ASK_LOOK, {}, {}, {}, {}},
      {GM_LOBBY_NOTE, {}, {}, {}, {}},
      {GM_PLAYER_READY, {10}, {}, {}, {}},
      {GM_CARDS_PLAYED, {0, 30}, {{1, 27}}, {{34, 27}}, {{34, 0}}},
      {GM_PASSED, {0, 1}, {}, {}, {}},
      {GM_GAME_OVER, {0, 1}, {{2, 28}, {29, 55}}, {}, {{56, 0}}},
      {GM_PARTNER_CARDS, {0}, {{1, 27}}, {}, {}},
      {GM_SILVER_SHORT, {0}, {}, {}, {}},
      {GM_SCORE_SHORT, {0}, {}, {}, {}},
      {GM_SCORE_OVER, {0}, {}, {}, {}},
      {GM_GAME_DRAWN, {0}, {{1, 27}}, {}, {}},
      {GM_PLAYER_QUIT, {0}, {}, {}, {}},
      {GM_LOOKON_LEFT, {}, {}, {}, {}},
      {GM_GAME_START, {3, 4}, {{6, 6}, {8, 34}, {39, 65}}, {{5, kCardCount - 1}}, {{5, 0}, {66, 0}, {67, 0}}},
      {GM_LOOK_ANSWER, {1}, {{4, 30}}, {}, {}},
      {GM_EXCHANGE_ACTIVITY, {}, {}, {}, {}},
      {GM_TICKETS_WON, {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const NotificationSpec* spec = FindNotificationSpec(c.id);
    ASSERT_NE(nullptr, spec);
    const int words = static_cast<int>(spec->Length / 4);
    std::vector<int> kind(words, 0);  // 0 other, 1 chair, 2 card
    for (int w : c.chairs) kind[w] = 1;
    for (const Range& r : c.cards)
      for (int w = r.first; w <= r.last; ++w) kind[w] = 2;
    // Looks up the clamped value for a word. The output is written only on a match, so callers may
    // read it only after true.
    auto bounded = [](const std::vector<std::pair<int, int32_t>>& list, int w, int32_t* to) {
      for (const auto& e : list) {
        if (e.first == w) {
          *to = e.second;
          return true;
        }
      }
      return false;
    };
    // Three passes: huge values, negative values, and values inside their ranges.
    for (int pass = 0; pass < 3; ++pass) {
      std::vector<int32_t> in(words);
      for (int w = 0; w < words; ++w) {
        // The word number is part of each value, so a word copied to the wrong place shows up as
        // well.
        if (pass == 0) in[w] = 0x7F000000 | w;
        // Starting at -2 avoids -1, which is the result for a bad id and would hide a missing
        // check.
        if (pass == 1) in[w] = -2 - w;
        // Chairs and cards are reduced to valid ids in this pass, while other words stay huge
        // because they have no limit to respect.
        if (pass == 2) in[w] = kind[w] == 1 ? w % kSeatCount : (kind[w] == 2 ? (w * 7) % kCardCount : 0x7F000000 | w);
        int32_t to;
        // Clamped words cannot stay huge if they are to pass unchanged. The value 5 lies within
        // each of the limits listed above.
        if (pass == 2 && (bounded(c.huge, w, &to) || bounded(c.negative, w, &to))) in[w] = 5;  // in range
      }
      NotificationRecord r;
      ASSERT_EQ(NOTE_OK, ReadNotification(c.id, in.data(), spec->Length, &r));
      int32_t out[sizeof(NotificationRecord) / 4];
      memcpy(out, r.Raw, sizeof out);
      for (int w = 0; w < words; ++w) {
        // Unchanged is the default expectation. The lines below replace it only for ids, or for
        // clamped words in the pass that exceeds their limit.
        int32_t expected = in[w], to;
        if (pass < 2 && kind[w] != 0) expected = -1;
        if (pass == 0 && bounded(c.huge, w, &to)) expected = to;
        if (pass == 1 && bounded(c.negative, w, &to)) expected = to;
        EXPECT_EQ(expected, out[w]) << "word " << w << " pass " << pass;
      }
    }
  }
}

// Only the two lowest bits count. Bit 1 selects the single kind and wins over bit 2, while bit 2
// alone decides whether both hands are shown. So 3 is single with both hands, 4 reads like 0, and
// -1, with all bits set, reads like 3.
TEST(GameOver, KindsAndHands) {
  const struct {
    int32_t bits;
    GameOverKind kind;
    BOOL both;
    const char* text;
  } cases[] = {
      {0, KOU_SELF, FALSE, "自扣"},  {1, KOU_SINGLE, FALSE, "单扣"}, {2, KOU_DOUBLE, TRUE, "双扣"},
      {3, KOU_SINGLE, TRUE, "单扣"}, {4, KOU_SELF, FALSE, "自扣"},   {-1, KOU_SINGLE, TRUE, "单扣"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.kind, GetGameOverKind(c.bits)) << c.bits;
    EXPECT_EQ(c.both, GameOverShowsBothHands(c.bits)) << c.bits;
    EXPECT_STREQ(c.text, GameOverKindText(GetGameOverKind(c.bits))) << c.bits;
  }
  GameOverMsg msg;
  memset(&msg, 0, sizeof msg);
  // With all 16 bytes used there is no terminator, so the reader must stop at the field's size.
  // Index 4 lies past the last text and gives an empty string.
  memset(msg.LevelText[3], 'L', 16);  // fills its field, the record's end follows
  strcpy(msg.LevelText[0], "lv");
  EXPECT_STREQ("lv", GameOverLevelText(msg, 0));
  EXPECT_EQ(std::string(16, 'L'), std::string(GameOverLevelText(msg, 3)));
  EXPECT_STREQ("", GameOverLevelText(msg, 4));
}

}  // namespace
