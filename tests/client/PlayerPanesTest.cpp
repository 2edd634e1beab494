// The player list's rows and menu, the look permissions and the details dialog's
// texts, apart from the windows: natively under the sanitizers and under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/panes/LookNoticeList.h"
#include "client/panes/LookPermissions.h"
#include "client/panes/PlayerDialogIds.h"
#include "client/panes/PlayerMenuState.h"
#include "client/panes/PlayerRows.h"
#include "client/panes/UserInfoFields.h"
#include "res/MenuIds.h"

namespace {

// A player record with everything else zero, so a test states just what it needs. The names used
// are shorter than the field, so strncpy leaves them terminated; tests for full fields overwrite
// them with memset.
PlayerInfo Record(int32_t userId, int32_t chair, const char* name, BOOL lookOn = FALSE) {
  PlayerInfo p;
  memset(&p, 0, sizeof p);
  p.UserId = userId;
  p.Chair = chair;
  p.LookOn = lookOn;
  strncpy(p.UserName, name, sizeof p.UserName);
  return p;
}

// ---- rows ----

struct Rows : ::testing::Test {
  // In this table the index is the chair. In the look-on table it is just a slot: the watcher in
  // slot 4 watches chair 2, as its Chair says.
  SeatTable players;
  LookOnTable lookOns;
  void SetUp() override {
    memset(players, 0, sizeof players);
    memset(lookOns, 0, sizeof lookOns);
    players[0] = Record(100, 0, "east");
    players[1] = Record(101, 1, "");  // an empty slot: no row
    players[2] = Record(102, 2, "west");
    players[3] = Record(103, 3, "north");
    lookOns[4] = Record(504, 2, "eye", TRUE);
    lookOns[9] = Record(509, 7, "lost", TRUE);  // watches no chair there is
  }
};

// Seats come first, in order of chair, then the watchers. Of 4 seats one has no name, so 3 and the
// 2 watchers make 5 rows.
TEST_F(Rows, RefillSkipsEmptyNamesAndKeepsTheChairsPortraits) {
  std::vector<PlayerRow> rows = BuildPlayerRows(players, lookOns);
  ASSERT_EQ(5u, rows.size());
  // The image is the chair and not the row's place: "west" is the second row but keeps image 2. A
  // watcher has no portrait, and one whose chair does not exist still gets a row, with the watched
  // column empty.
  const struct {
    int32_t user;
    int image;
    const char* name;
    const char* watched;
  } expected[] = {{100, 0, "east", ""},  {102, 2, "west", ""},   {103, 3, "north", ""},
                  {504, kNoPortraitImage, "eye", "west"}, {509, kNoPortraitImage, "lost", ""}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(expected[i].user, rows[i].UserId) << i;
    EXPECT_EQ(expected[i].image, rows[i].Image) << i;
    EXPECT_STREQ(expected[i].name, rows[i].Columns[PLAYER_COL_NAME]) << i;
    EXPECT_STREQ(expected[i].watched, rows[i].Columns[PLAYER_COL_WATCHED]) << i;
  }
}

// Text fields may be filled to the last byte without a terminator, so each column has to be read
// by the size of its field: 32 bytes for the user name, 16 for nickname and level. Reading on
// would run into the next field.
TEST_F(Rows, ColumnsAreReadInsideTheirFields) {
  PlayerInfo r = Record(7, 0, "");
  memset(r.UserName, 'u', sizeof r.UserName);    // no terminator
  memset(r.NickName, 'n', sizeof r.NickName);
  memset(r.LevelText, 'l', sizeof r.LevelText);
  r.Score = -12;
  r.Silver = 2147483647;
  PlayerRow row;
  ASSERT_TRUE(MakePlayerRow(r, 0, players, &row));
  EXPECT_EQ(std::string(32, 'u'), (const char*)row.Columns[PLAYER_COL_NAME]);
  EXPECT_EQ(std::string(16, 'n'), (const char*)row.Columns[PLAYER_COL_NICK]);
  EXPECT_EQ(std::string(16, 'l'), (const char*)row.Columns[PLAYER_COL_LEVEL]);
  EXPECT_STREQ("-12", row.Columns[PLAYER_COL_SCORE]);
  EXPECT_STREQ("2147483647", row.Columns[PLAYER_COL_SILVER]);
  // A watcher of a chair whose player's name fills its field.
  memset(players[1].UserName, 'p', sizeof players[1].UserName);
  // Watches chair 1, whose name was just filled to the end. The watched column comes from another
  // record and needs the same limit.
  PlayerInfo w = Record(8, 1, "w", TRUE);
  ASSERT_TRUE(MakePlayerRow(w, kNoPortraitImage, players, &row));
  EXPECT_EQ(std::string(32, 'p'), (const char*)row.Columns[PLAYER_COL_WATCHED]);
  // An empty name makes no row and is reported as FALSE, which is how the refill leaves out free
  // seats.
  EXPECT_FALSE(MakePlayerRow(Record(9, 0, ""), 0, players, &row));
}

// The deltas are added seat by seat with no look at the name: chair 1 is empty here and still goes
// from 0 to -7 and -3.
TEST_F(Rows, GameResultAddsEveryChairsDeltas) {
  GameOverMsg result;
  memset(&result, 0, sizeof result);
  players[0].Score = 10;
  players[0].Silver = 2147483600;
  const int32_t score[4] = {5, -7, 0, 100};
  const int32_t silver[4] = {100, -3, 1, 0};
  memcpy(result.ScoreDelta, score, sizeof score);
  memcpy(result.SilverDelta, silver, sizeof silver);
  ApplyGameResultToPlayers(result, players);
  EXPECT_EQ(15, players[0].Score);
  // 2147483600 + 100 is 2147483700, which is 52 past 2^31 - 1 plus one, hence 0x80000034. A plain
  // signed addition would be undefined there.
  EXPECT_EQ((int32_t)0x80000034, players[0].Silver);  // wraps, never traps
  EXPECT_EQ(-7, players[1].Score);
  EXPECT_EQ(-3, players[1].Silver);
  EXPECT_EQ(100, players[3].Score);
}

// One text holds all the columns, each title followed by its width and both closed by a bar. The
// order has to agree with the PLAYER_COL_ indexes used for the rows.
TEST(PlayerColumns, TheListsTitlesAndWidths) {
  EXPECT_STREQ(" 用户名|100|昵称|50|级别|50|积分|70|银子|80|旁观对象|100|", kPlayerColumnList);
}

// ---- the row menu over the roles ----

enum Role { SEATED_ME, SEATED_OTHER, WATCHER_OF_MINE, WATCHER_ELSEWHERE, PLAYER_I_WATCH, PLAYER_NOT_WATCHED };

PlayerMenuContext Context(Role role, BOOL iAmWatcher, int handCards) {
  PlayerMenuContext c;
  c.RowIsMe = role == SEATED_ME;
  c.RowIsWatcher = role == WATCHER_OF_MINE || role == WATCHER_ELSEWHERE;
  c.RowChair = role == WATCHER_ELSEWHERE || role == PLAYER_NOT_WATCHED ? 0 : 2;
  c.DisplayName = "eye[nick]";
  c.UserName = "eye";
  c.Level = "lvl";
  c.Score = "12";
  c.Silver = "340";
  // Placeholder values for this and MayAsk; the table test replaces both from its row.
  c.RowAllowed = FALSE;
  c.IAmWatcher = iAmWatcher;
  c.MyChair = 2;
  c.HandCards = handCards;
  c.MayAsk = TRUE;
  return c;
}

// The input of one menu and the states of the three items that depend on it. The items that are
// the same for everybody are checked in the test itself.
struct MenuCase {
  const char* what;
  Role role;
  BOOL iAmWatcher;
  int cards;
  BOOL allowed;
  BOOL mayAsk;
  BOOL allowEnabled;
  const char* allowText;  // null: the resource's text stays
  BOOL callEnabled;
  BOOL askEnabled;
};

// Allowing needs me seated with cards and a watcher of my own chair; for another chair's watcher
// the text is set but the item stays grey. The text names what a click would do, so it changes
// once the watcher is allowed. Asking needs me watching, that player's row, cards dealt and no ask
// pending.
const MenuCase kMenuCases[] = {
    {"seated, my own row", SEATED_ME, FALSE, 27, FALSE, TRUE, FALSE, nullptr, FALSE, FALSE},
    {"seated, another player", SEATED_OTHER, FALSE, 27, FALSE, TRUE, FALSE, nullptr, TRUE, FALSE},
    {"seated, a watcher of mine", WATCHER_OF_MINE, FALSE, 27, FALSE, TRUE, TRUE, "允许eye看牌", FALSE, FALSE},
    {"seated, an allowed watcher", WATCHER_OF_MINE, FALSE, 27, TRUE, TRUE, TRUE, "禁止eye看牌", FALSE, FALSE},
    {"seated, another chair's watcher", WATCHER_ELSEWHERE, FALSE, 27, FALSE, TRUE, FALSE, "允许eye看牌", FALSE,
     FALSE},
    {"seated without cards, a watcher", WATCHER_OF_MINE, FALSE, 0, TRUE, TRUE, FALSE, nullptr, FALSE, FALSE},
    {"watching, the player I watch", PLAYER_I_WATCH, TRUE, 27, FALSE, TRUE, FALSE, nullptr, FALSE, TRUE},
    {"watching, just asked", PLAYER_I_WATCH, TRUE, 27, FALSE, FALSE, FALSE, nullptr, FALSE, FALSE},
    {"watching, no cards dealt", PLAYER_I_WATCH, TRUE, 0, FALSE, TRUE, FALSE, nullptr, FALSE, FALSE},
    {"watching, another player", PLAYER_NOT_WATCHED, TRUE, 27, FALSE, TRUE, FALSE, nullptr, FALSE, FALSE},
    {"watching, another watcher", WATCHER_OF_MINE, TRUE, 27, FALSE, TRUE, FALSE, nullptr, FALSE, FALSE},
};

TEST(PlayerMenu, TextsAndStatesOverTheRoles) {
  for (const MenuCase& m : kMenuCases) {
    PlayerMenuContext c = Context(m.role, m.iAmWatcher, m.cards);
    c.RowAllowed = m.allowed;
    c.MayAsk = m.mayAsk;
    PlayerMenuState state;
    BuildPlayerMenu(c, &state);
    const PlayerMenuItem* allow = state.Find(ID_PLAYER_ALLOW_LOOK);
    // Ends the test if the item is missing, since the lines below read through the pointer.
    ASSERT_NE(nullptr, allow);
    EXPECT_EQ(m.allowEnabled, allow->Enabled) << m.what;
    EXPECT_EQ(m.allowText != nullptr, allow->HasText) << m.what;
    if (m.allowText) {
      EXPECT_STREQ(m.allowText, allow->Text) << m.what;
    }
    EXPECT_EQ(m.callEnabled, state.Find(ID_PLAYER_CALL)->Enabled) << m.what;
    EXPECT_EQ(m.askEnabled, state.Find(ID_PLAYER_ASK_LOOK)->Enabled) << m.what;
    // The rest is the same for everybody.
    EXPECT_STREQ("eye[nick]", state.Find(ID_PLAYER_NAME)->Text) << m.what;
    EXPECT_STREQ("级别：lvl", state.Find(ID_PLAYER_LEVEL)->Text) << m.what;
    EXPECT_STREQ("积分：12分", state.Find(ID_PLAYER_SCORE)->Text) << m.what;
    EXPECT_STREQ("银子：340两", state.Find(ID_PLAYER_SILVER)->Text) << m.what;
    // No text of its own: the menu resource's text is to stay.
    EXPECT_FALSE(state.Find(ID_PLAYER_DETAILS)->HasText) << m.what;
    for (UINT always : {ID_PLAYER_NAME, ID_PLAYER_DETAILS, ID_PLAYER_LEVEL, ID_PLAYER_SCORE, ID_PLAYER_SILVER})
      EXPECT_TRUE(state.Find(always)->Enabled) << m.what << " " << always;
  }
}

// Each menu is first set up as one that would be enabled, then the chair is put outside the table,
// so only the check of the chair can turn the item off.
TEST(PlayerMenu, AChairOutsideTheTableIsNeverCalledOrAsked) {
  PlayerMenuState state;
  PlayerMenuContext c = Context(SEATED_OTHER, FALSE, 27);
  c.RowChair = -1;
  BuildPlayerMenu(c, &state);
  EXPECT_FALSE(state.Find(ID_PLAYER_CALL)->Enabled);
  c = Context(PLAYER_I_WATCH, TRUE, 27);
  // Both are -1 and therefore equal. Comparing the two chairs is not enough; the range has to be
  // checked too.
  c.RowChair = c.MyChair = -1;
  BuildPlayerMenu(c, &state);
  EXPECT_FALSE(state.Find(ID_PLAYER_ASK_LOOK)->Enabled);
  c = Context(WATCHER_OF_MINE, FALSE, 27);
  c.RowChair = c.MyChair = -1;
  BuildPlayerMenu(c, &state);
  EXPECT_FALSE(state.Find(ID_PLAYER_ALLOW_LOOK)->Enabled);
}

// A request is shown only when both values are 0. Any other value counts as set, negative ones
// included, as -5 shows.
TEST(PlayerMenu, WhichRequestsAreShown) {
  const struct {
    int32_t reject, unwelcome;
    BOOL shown;
  } cases[] = {{0, 0, TRUE}, {1, 0, FALSE}, {0, 1, FALSE}, {1, 1, FALSE}, {0, -5, FALSE}};
  for (const auto& c : cases)
    EXPECT_EQ(c.shown, ShowsLookRequest(c.reject, c.unwelcome)) << c.reject << " " << c.unwelcome;
}

// ---- permissions ----

TEST(LookPermissions, AllowedWatchers) {
  CAllowedWatchers allowed;
  allowed.Add(5);
  allowed.Add(5);
  allowed.Add(-9);
  // 5 was added twice but counts once, so a single Remove is enough to withdraw the permission.
  // Removing 77, which was never added, changes nothing.
  EXPECT_EQ(2, allowed.Count());
  EXPECT_TRUE(allowed.Contains(-9));
  allowed.Remove(5);
  allowed.Remove(77);
  EXPECT_FALSE(allowed.Contains(5));
  allowed.Clear();
  EXPECT_EQ(0, allowed.Count());
}

TEST(LookPermissions, AnAskLocksItsChairUntilItsTimer) {
  CLookAskLocks locks;
  for (int chair = 0; chair < 4; ++chair) EXPECT_TRUE(locks.MayAsk(chair));
  // The timer's id is 10 plus the chair, so chair 2 gives 12. The caller starts a timer with this
  // id, and OnTimer finds the chair from it again.
  EXPECT_EQ(12u, locks.Lock(2));
  EXPECT_FALSE(locks.MayAsk(2));
  EXPECT_TRUE(locks.MayAsk(1));
  EXPECT_FALSE(locks.OnTimer(114));  // not one of the locks'
  EXPECT_TRUE(locks.OnTimer(13));                      // chair 3 was never locked: stays free
  EXPECT_FALSE(locks.MayAsk(2));
  EXPECT_TRUE(locks.OnTimer(12));
  EXPECT_TRUE(locks.MayAsk(2));
  // Chairs outside the table index nothing.
  for (int32_t chair : {-1, 4, 36, -2147483647 - 1}) {
    // 0 stands for no timer, since ids of the locks begin at 10. Such a chair may not be asked
    // either, so a caller needs no check of its own.
    EXPECT_EQ(0u, locks.Lock(chair)) << chair;
    EXPECT_FALSE(locks.MayAsk(chair)) << chair;
  }
  // 9 and 14 lie just outside the ids 10 to 13 of the four chairs. FALSE tells the caller that the
  // timer belongs to something else.
  EXPECT_FALSE(locks.OnTimer(9));
  EXPECT_FALSE(locks.OnTimer(14));
}

// ---- the open look-request notices ----

TEST(LookNotices, OneAskerOneNoticeAndAFewInAll) {
  CLookNoticeList open;
  int notices[CLookNoticeList::kMaxOpen + 1];
  // A free list shows each new asker, up to the cap.
  for (int i = 0; i < CLookNoticeList::kMaxOpen; ++i) {
    void* previous = &open;
    EXPECT_EQ(CLookNoticeList::LOOK_NOTICE_SHOW, open.Decide(500 + i, &previous)) << i;
    EXPECT_EQ(&open, previous) << "left alone";
    open.Add(&notices[i], 500 + i);
  }
  EXPECT_EQ(CLookNoticeList::kMaxOpen, open.GetCount());
  const struct {
    const char* what;
    int32_t asker;
    CLookNoticeList::Verdict verdict;
    void* previous;
  } cases[] = {
      {"a full list shows no new asker", 999, CLookNoticeList::LOOK_NOTICE_DROP, nullptr},
      {"an asker asking again replaces his own, full or not", 501, CLookNoticeList::LOOK_NOTICE_REPLACE,
       &notices[1]},
      {"the first asker likewise", 500, CLookNoticeList::LOOK_NOTICE_REPLACE, &notices[0]},
  };
  for (const auto& c : cases) {
    void* previous = nullptr;
    EXPECT_EQ(c.verdict, open.Decide(c.asker, &previous)) << c.what;
    EXPECT_EQ(c.previous, previous) << c.what;
  }
  // His replacement: the old one goes, the new one stands under him.
  open.Remove(&notices[1]);
  open.Add(&notices[CLookNoticeList::kMaxOpen], 501);
  EXPECT_EQ(&notices[CLookNoticeList::kMaxOpen], open.Find(501));
  EXPECT_EQ(CLookNoticeList::kMaxOpen, open.GetCount());
  // Once one has gone there is room for another asker; a notice gone twice is gone.
  open.Remove(&notices[2]);
  open.Remove(&notices[2]);
  EXPECT_EQ(nullptr, open.Find(502));
  EXPECT_EQ(CLookNoticeList::LOOK_NOTICE_SHOW, open.Decide(999, nullptr));
  EXPECT_GE(CLookNoticeList::kMaxOpen, 2) << "several askers at once";
  EXPECT_LE(CLookNoticeList::kMaxOpen, 8) << "a small cap";
}

// ---- the details dialog ----

std::string FieldOf(const UserInfoField* fields, int id) {
  for (int i = 0; i < kUserInfoFieldCount; ++i)
    if (fields[i].ControlId == id) return (const char*)fields[i].Text;
  // Differs from an empty text, so a control missing from the list is not taken for one that is
  // rightly blank, such as the unwelcome mark below.
  return "<none>";
}

// Both rates are shares of wins, losses and draws together: with 3, 1 and 0 there are 4 games, so
// 1 drop is 25.00% and 3 wins are 75.00%. Without games nothing is divided: the drop rate is 0.00%
// even with 5 drops, and the win rate is "100%" without decimals.
TEST(UserInfo, Rates) {
  const struct {
    int32_t wins, losses, draws, drops;
    const char* dropRate;
    const char* winRate;
  } cases[] = {
      {0, 0, 0, 0, "0.00%", "100%"},
      {0, 0, 0, 5, "0.00%", "100%"},
      {3, 1, 0, 1, "25.00%", "75.00%"},
      {1, 1, 1, 0, "0.00%", "33.33%"},
      {0, 7, 0, 7, "100.00%", "0.00%"},
      // Counts whose sum passes 32 bits are added in 64.
      {2147483647, 2147483647, 2, 1, "0.00%", "50.00%"},
  };
  // The last row's sum is exactly 2^32. In 32 bits that would be 0 and look like a player without
  // games; in 64 it gives 49.99999998, shown as 50.00%.
  for (const auto& c : cases) {
    PlayerInfo r = Record(1, 0, "x");
    r.Wins = c.wins;
    r.Losses = c.losses;
    r.Draws = c.draws;
    r.Disconnects = c.drops;
    EXPECT_STREQ(c.dropRate, DisconnectRateText(r)) << c.wins << "/" << c.losses << "/" << c.draws;
    EXPECT_STREQ(c.winRate, WinRateText(r)) << c.wins << "/" << c.losses << "/" << c.draws;
  }
}

// Sets some of the members and leaves the others at the zeros from Record, so the expected texts
// also show what a zero looks like: "0" for a number, blank for a mark.
TEST(UserInfo, TheSixteenFields) {
  PlayerInfo r = Record(42, 1, "alice");
  strcpy(r.NickName, "al");
  r.Silver = 250;
  strcpy(r.LevelText, "高手");
  r.Score = -3;
  r.Experience = 77;
  r.NetSpeed = 9;
  r.Wins = 3;
  r.Losses = 1;
  r.Disconnects = 1;
  r.FriendMark = 1;
  memset(r.WatchedName, 'w', sizeof r.WatchedName);  // no terminator
  // The caller provides the room for all kUserInfoFieldCount entries, and the builder fills each
  // one.
  UserInfoField fields[kUserInfoFieldCount];
  BuildUserInfoFields(r, fields);
  // The order is part of what is checked, and it does not follow the ids: 1047 and 1049 come
  // before 1045. The later checks look fields up by id and would not notice a change.
  const int order[kUserInfoFieldCount] = {1040, 1042, 1043, 1044, 1047, 1049, 1045, 1048,
                                          1046, 1050, 1051, 1052, 1053, 1054, 1055, 1056};
  for (int i = 0; i < kUserInfoFieldCount; ++i) EXPECT_EQ(order[i], fields[i].ControlId) << i;
  EXPECT_EQ("alice", FieldOf(fields, IDC_INFO_USER_NAME));
  EXPECT_EQ("al", FieldOf(fields, IDC_INFO_NICK_NAME));
  // Only asked to be there; its wording is not fixed by this test.
  EXPECT_FALSE(FieldOf(fields, IDC_INFO_WEALTH).empty());
  EXPECT_EQ("250两", FieldOf(fields, IDC_INFO_SILVER));
  EXPECT_EQ("高手", FieldOf(fields, IDC_INFO_LEVEL));
  EXPECT_EQ("-3", FieldOf(fields, IDC_INFO_SCORE));
  EXPECT_EQ("77", FieldOf(fields, IDC_INFO_EXPERIENCE));
  EXPECT_EQ("25.00%", FieldOf(fields, IDC_INFO_DROP_RATE));
  EXPECT_EQ("9", FieldOf(fields, IDC_INFO_NET_SPEED));
  EXPECT_EQ("3", FieldOf(fields, IDC_INFO_WINS));
  EXPECT_EQ("1", FieldOf(fields, IDC_INFO_LOSSES));
  // Draws was never set, so this is the plain text of a zero count.
  EXPECT_EQ("0", FieldOf(fields, IDC_INFO_DRAWS));
  EXPECT_EQ("75.00%", FieldOf(fields, IDC_INFO_WIN_RATE));
  // FriendMark is 1 here. The unwelcome mark is 0 and gives an empty text, not a word for no.
  EXPECT_EQ("是", FieldOf(fields, IDC_INFO_FRIEND));
  EXPECT_EQ("", FieldOf(fields, IDC_INFO_UNWELCOME));
  EXPECT_EQ(std::string(32, 'w'), FieldOf(fields, IDC_INFO_WATCHING));
}

}  // namespace
