// The card table's game flow without a window: a fake window (timers fired by hand,
// sounds, pauses and repaints recorded, buttons remembered, boxes answered), a fake
// server (every request's bytes recorded, replies scripted) and a recording chat.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/GameMessages.h"
#include "client/table/TableGame.h"
#include "client/table/TableResources.h"
#include "res/resource.h"
#include "tests/client/table/CardSetMaker.h"

namespace {

using cardtest::ParseCards;

// Two digits per byte in memory order, so on little-endian Windows Int(7) is "07000000". Requests
// can then be compared as text and put together from pieces.
std::string Hex(const void* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}
// Covers each byte of the object, padding included, so an expected record has to be zeroed before
// its fields are set.
template <class T>
std::string HexOf(const T& r) {
  return Hex(&r, sizeof r);
}
std::string Int(int32_t v) { return Hex(&v, 4); }

// Nothing here happens by itself. A timer the game sets is only an entry in a map, and a test
// moves time on by calling OnTimer; a pause is noted and returns at once. Buttons that were never
// touched count as hidden and disabled. Every dialog goes through Box, which answers with
// aliveAfterBox; false plays a window that was destroyed while the dialog stood open.
class FakeHost : public ITableHost {
public:
  // Setting an id again replaces its period and killing it removes the entry, so a missing entry
  // means that the timer is not running. OnTimer can still be called for it, like a timer message
  // that was already queued.
  std::map<unsigned, unsigned> timers;  // id -> period
  std::vector<unsigned> sounds;
  std::vector<TableSoundMode> soundModes;
  int stops = 0;
  std::vector<unsigned> pauses;
  std::vector<CRect> repaints;
  int fullRepaints = 0;
  std::map<unsigned, bool> shown, enabled;
  bool tools = false;
  int sortFlag = 0;
  std::vector<std::string> boxes;  // "sheet:", "timed<s>,<icon>:", "message:" + text
  bool aliveAfterBox = true;
  // Runs once while the next dialog is open. This is where a test delivers messages that arrive
  // under a modal box.
  std::function<void()> duringBox;
  int closes = 0, relaunches = 0;
  bool mainWindow = true;

  void SetTableTimer(unsigned id, unsigned ms) override { timers[id] = ms; }
  void KillTableTimer(unsigned id) override { timers.erase(id); }
  void PlayTableSound(unsigned id, TableSoundMode mode) override {
    sounds.push_back(id);
    soundModes.push_back(mode);
  }
  void StopTableSound() override { ++stops; }
  void Pause(unsigned ms) override { pauses.push_back(ms); }
  void RepaintArea(const CRect& r) override { repaints.push_back(r); }
  void RepaintAll() override { ++fullRepaints; }
  void ShowButton(unsigned id, BOOL show) override { shown[id] = show != FALSE; }
  void EnableButton(unsigned id, BOOL enable) override { enabled[id] = enable != FALSE; }
  BOOL IsButtonShown(unsigned id) const override {
    auto it = shown.find(id);
    return it != shown.end() && it->second;
  }
  void ShowToolButtons(BOOL show) override { tools = show != FALSE; }
  int SortFlag() const override { return sortFlag; }
  std::vector<int32_t> asked;  // AskToSeeCards
  void AskToSeeCards(int32_t userId) override { asked.push_back(userId); }
  BOOL Box(const std::string& what) {
    boxes.push_back(what);
    if (duringBox) {
      // The callback is cleared before it runs, so a dialog opened from within it does not start
      // it a second time.
      auto f = duringBox;
      duringBox = nullptr;
      f();
    }
    return aliveAfterBox;
  }
  BOOL ShowScoreSheet(const char* text) override { return Box(std::string("sheet:") + text); }
  BOOL ShowTimedBox(const char* text, int seconds, TableBoxIcon icon) override {
    return Box("timed" + std::to_string(seconds) + "," + std::to_string(icon) + ":" + text);
  }
  BOOL ShowMessage(const char* text) override { return Box(std::string("message:") + text); }
  void CloseClient() override { ++closes; }
  void RequestRelaunch() override { ++relaunches; }
  BOOL HasMainWindow() const override { return mainWindow; }

  bool Shown(unsigned id) const { return IsButtonShown(id) != FALSE; }
  bool Enabled(unsigned id) const {
    auto it = enabled.find(id);
    return it != enabled.end() && it->second;
  }
  bool HasTimer(unsigned id) const { return timers.count(id) != 0; }
  bool Played(unsigned id) const {
    for (unsigned s : sounds)
      if (s == id) return true;
    return false;
  }
};

// Each request is kept as its number, a colon and its bytes in hex, so a test checks the order
// through Ids and the content through the full text. With accept false a play or a pass fails and
// the caller's reply object is not written. The snapshot handed out is whatever the test prepared.
class FakeServer : public ITableServer {
public:
  std::vector<std::string> sent;  // "id:hex"
  bool accept = true;
  PlayReply reply{-1, 0, {0, 0}};
  bool startOk = true;
  bool snapshotOk = true;
  TableSnapshot snapshot;
  std::set<int32_t> lookOns;
  int disconnects = 0;
  // Lets a test act before PlayCards has returned, as messages pumped during a blocking request
  // would. Like duringBox it is cleared first, so a nested request does not run it again.
  std::function<void()> duringPlay;  // runs while the play request waits

  // Zeroed card lists read as id 0, which is a real card, so a test that uses the snapshot has to
  // put -1 into the slots it wants empty.
  FakeServer() { memset(&snapshot, 0, sizeof snapshot); }
  BOOL PlayCards(const PlayCardsRequest& body, PlayReply* r) override {
    sent.push_back("100102:" + HexOf(body));
    if (duringPlay) {
      auto f = duringPlay;
      duringPlay = nullptr;
      f();
    }
    if (accept) *r = reply;
    return accept;
  }
  BOOL PassTurn(const TableRequest& body, PlayReply* r) override {
    sent.push_back("100103:" + HexOf(body));
    if (accept) *r = reply;
    return accept;
  }
  // The report about the next player has no reply to wait for, so a test sees it only in the list
  // of sent requests.
  void PassForNext(const TableRequest& body) override { sent.push_back("100160:" + HexOf(body)); }
  void PlayForNext(const PlayCardsRequest& body) override { sent.push_back("100161:" + HexOf(body)); }
  BOOL SendStart(const EnterGameRequest& body, CString* error) override {
    sent.push_back("100100:" + HexOf(body));
    if (!startOk) *error = "send failed";
    return startOk;
  }
  // User and chair match the launch data that Table sets up by default, so a start sent from there
  // concerns chair 2.
  void FillEnterRequest(EnterGameRequest* body) override {
    memset(body, 0, sizeof *body);
    body->UserId = 1001;
    body->Chair = 2;
  }
  void SendDealFinished() override { sent.push_back("102002:"); }
  BOOL IsLookOnUser(int32_t userId) const override { return lookOns.count(userId) != 0; }
  void LeaveTable(int32_t kind, int32_t chair, int32_t userId) override {
    sent.push_back("100120:" + Int(kind) + Int(chair) + Int(userId));
  }
  // Recorded like the other requests, so a re-synchronisation shows as 100151 behind the play or
  // pass that failed.
  BOOL RefreshSnapshot(TableSnapshot* s) override {
    sent.push_back("100151:");
    if (snapshotOk) *s = snapshot;
    return snapshotOk;
  }
  void Disconnect() override { ++disconnects; }
  std::vector<std::string> Ids() const {
    std::vector<std::string> v;
    for (const std::string& s : sent) v.push_back(s.substr(0, s.find(':')));
    return v;
  }
};

class RecordingChat : public ITableChat {
public:
  std::vector<std::string> lines;
  std::vector<int32_t> started;
  void AppendChat(const char* markup) override { lines.push_back(markup); }
  void ShowPlayerStarted(const EnterGameRequest& r) override { started.push_back(r.Chair); }
};

// The head of every request: user 1001, room 7, table 3, chair 2.
const std::string kHead = Int(1001) + Int(7) + Int(3) + Int(2);

// A table whose user sits in chair 2 (or watches it): seat 3 is chair 2, seat 0
// chair 3, seat 1 chair 0, seat 2 chair 1.
struct Table {
  // These three are declared before the game because members are built in declaration order and
  // the game is constructed from them.
  CTableModel model;
  FakeHost host;
  FakeServer server;
  RecordingChat chat;
  CTableGame game{model, host, server};
  PlayerInfo players[kSeatCount];

  // The layout is set before the launch data, and the plates are filled last, once the game knows
  // its own chair. For a user in chair 2 the seat of a chair is (chair + 1) % 4, which puts him at
  // seat 3.
  explicit Table(BOOL watcher = FALSE, int32_t chair = 2) {
    model.SetMetrics(MakeTableMetrics(FALSE));
    model.SetClientSize(960, 964);
    LaunchParams launch;
    ResetLaunchParams(&launch);
    launch.UserId = 1001;
    launch.RoomId = 7;
    launch.TableNo = 3;
    launch.ChairNo = chair;
    launch.LookOn = watcher;
    game.SetLaunch(launch);
    game.SetChat(&chat);
    memset(players, 0, sizeof players);
    const char* names[] = {"north", "east", "me", "west"};
    for (int c = 0; c < kSeatCount; ++c) {
      players[c].UserId = 1000 + c;
      players[c].Chair = c;
      strcpy(players[c].UserName, names[c]);
    }
    players[2].UserId = 1001;
    model.ResetCardAreas();
    model.FillPlates(players);
  }

  // A running game from the snapshot: my hand, the others' counts, whose turn.
  void Enter(const std::vector<CardId>& mine, int32_t chairToPlay, int32_t mustLead,
             const std::vector<CardId>& last = {}, int32_t lastChair = -1, int32_t seconds = 20,
             int32_t limit = 3) {
    TableSnapshot s;
    memset(&s, 0, sizeof s);
    // Id 0 is a real card, so lists left at zero would hold it 27 times; -1 marks a slot as empty.
    for (int i = 0; i < kHandSlots; ++i) s.LastCards[i] = s.OwnCards[i] = s.PartnerCards[i] = -1;
    s.Round = 4;
    s.BaseScore = 2;
    s.SecondsPerTurn = seconds;
    s.AutoPlayLimit = limit;
    s.ChairToPlay = chairToPlay;
    s.MustLead = mustLead;
    for (size_t i = 0; i < mine.size(); ++i) s.OwnCards[i] = mine[i];
    // The other chairs hold 20 cards in each test that enters this way, while my own count follows
    // the list, so the two agree.
    for (int c = 0; c < kSeatCount; ++c) s.CardsLeft[c] = 20;
    s.CardsLeft[2] = int32_t(mine.size());
    // The last play is announced by its flag. Its type is worked out from the same cards, so type
    // and cards cannot disagree.
    if (!last.empty()) {
      s.Flags = kSnapshotHasLastPlay;
      s.LastChair = lastChair;
      s.LastType = GetHandType(cardtest::CardSet(last).ids);
      for (size_t i = 0; i < last.size(); ++i) s.LastCards[i] = last[i];
    }
    game.OnGameEntered(players, s, TRUE);
  }
  // Raises the cards of my hand with these ids.
  void Select(const std::vector<CardId>& ids) {
    // Toggling flips a card, so everything is lowered first. Each wanted id is struck off once its
    // card is raised, and ids that the hand does not hold are passed over. The button is brought
    // in line with the new selection at the end.
    model.DeselectAll();
    std::vector<CardId> want = ids;
    for (int i = 0; i < kHandSlots; ++i) {
      const CardSlot& slot = model.HandSlots(kSeatMine)[i];
      if (!slot.Present) continue;
      for (size_t k = 0; k < want.size(); ++k)
        if (want[k] == slot.Id) {
          model.ToggleCard(i);
          want.erase(want.begin() + k);
          break;
        }
    }
    game.EnablePlayButton();
  }
  // Lists the ids from left to right. For a face-down hand they are placeholders, so there only
  // their number says anything.
  std::vector<CardId> Hand(int seat = kSeatMine) {
    std::vector<CardId> v;
    for (int i = 0; i < kHandSlots; ++i)
      if (model.HandSlots(seat)[i].Present) v.push_back(model.HandSlots(seat)[i].Id);
    return v;
  }
  // Fires the clock n times.
  void Tick(int n = 1) {
    // Each call stands for one second of the clock.
    for (int i = 0; i < n; ++i) game.OnTimer(kTimerClock);
  }
};

CardsPlayedMsg Played(int32_t chair, const std::vector<CardId>& ids, int32_t next, int32_t mustLead, int32_t left,
                      int32_t clear = 0) {
  // The type is computed from the cards. The count is the one the player holds after the play, and
  // the table follows it even where its own hand says otherwise.
  CardsPlayedMsg m;
  memset(&m, 0, sizeof m);
  m.Chair = chair;
  for (int i = 0; i < kHandSlots; ++i) m.Cards[i] = i < int(ids.size()) ? ids[i] : -1;
  m.CardType = GetHandType(cardtest::CardSet(ids).ids);
  m.ClearOthers = clear;
  m.NextChair = next;
  m.NextMustLead = mustLead;
  m.CardsLeft = left;
  return m;
}

// ---- turns ----

TEST(TableTurns, PlayIsEnabledExactlyForAPlayThatMayGoNow) {
  // Hand, selection, last play (empty: I lead), whether Play is enabled.
  struct Case {
    const char* hand;
    const char* selection;
    const char* last;
    bool enabled;
  } cases[] = {
      {"3 4 5 6 7 9", "3", "", true},                 // leading: any hand
      {"3 4 5 6 7 9", "3 4 5 6 7", "", true},         // a straight leads
      {"3 4 5 6 7 9", "3 9", "", false},              // no hand
      {"3 4 5 6 7 9", "", "", false},                 // nothing selected
      {"3 9 K A", "K", "Q", true},                    // beats the queen
      {"3 9 K A", "9", "Q", false},                   // does not
      {"3 3 9 K A", "3 3", "Q", false},               // another type
      {"3 3 3 3 K A", "3 3 3 3", "Q", true},          // a bomb beats a single
      {"3 3 3 3 K A", "3 3 3 3", "A A A A A", false}, // but not a bigger bomb
      {"4 4 5 5 6 6 K", "4 4 5 5 6 6", "3 3 4 4 5 5", true},
  };
  // Each row gets a table of its own. Hand and selection are parsed separately, and since each
  // parse starts at the first copies, the selected ids are found in the hand.
  for (const Case& c : cases) {
    Table t;
    std::vector<CardId> last = ParseCards(c.last);
    t.Enter(ParseCards(c.hand), 2, last.empty(), last, last.empty() ? -1 : 1);
    t.Select(ParseCards(c.selection));
    EXPECT_EQ(c.enabled, t.host.Enabled(IDC_TABLE_PLAY)) << c.hand << " / " << c.selection << " / " << c.last;
    EXPECT_TRUE(t.host.Shown(IDC_TABLE_PLAY));
    EXPECT_EQ(last.empty(), !t.host.Enabled(IDC_TABLE_PASS)) << "Pass only when I need not lead";
  }
}

// Follows one play from the selection to the reply. The request carries the cards in the slots
// where they lie, so the hand is sorted first to fix their places: six cards centred in 27 slots
// start at (27 - 6) / 2 = 10, which puts the two 9s at 12 and 13.
TEST(TableTurns, MyPlayIsSentOnceWithItsSlotsAndAppliedOnTheReply) {
  Table t;
  std::vector<CardId> hand = ParseCards("3 5 9 9 K A");
  t.Enter(hand, 2, 1);
  t.model.SortHand(kSeatMine, kSortValueUp);
  std::vector<CardId> pair = ParseCards("9 9");
  t.Select(pair);
  ASSERT_TRUE(t.host.Enabled(IDC_TABLE_PLAY));
  // The 3 is the next chair, which is seat 0 for a user in chair 2.
  t.server.reply = PlayReply{3, 0, {0, 0}};
  t.game.PlayCards();
  ASSERT_EQ(1u, t.server.sent.size());
  // One id per slot of my hand: the selected ones where they lie, -1 elsewhere.
  std::string ids;
  for (int i = 0; i < kHandSlots; ++i) ids += Int(-1);
  PlayCardsRequest expected;
  memset(&expected, 0, sizeof expected);
  for (int i = 0; i < kHandSlots; ++i) expected.Cards[i] = -1;
  // The hand of 6 is centred from slot 10, sorted low to high: 3 5 9 9 K A.
  expected.Cards[12] = pair[0];
  expected.Cards[13] = pair[1];
  expected.CardType = CT_PAIR;
  expected.MustLead = 1;
  // The head of the expected record was left zero. Its four 32-bit fields are 32 hex digits, cut
  // off here so that kHead can take their place.
  std::string body = HexOf(expected).substr(32);
  EXPECT_EQ("100102:" + kHead + body, t.server.sent[0]);
  EXPECT_EQ(4u, t.Hand().size());
  EXPECT_EQ(2, t.model.CountPlayedCards(kSeatMine));
  EXPECT_EQ(kSeatLeft, t.model.Turn.SeatToPlay);
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_PLAY));
  EXPECT_TRUE(t.host.Played(IDW_PLAY));
  // Again: nothing, it is no longer my turn.
  t.game.PlayCards();
  EXPECT_EQ(1u, t.server.sent.size());
}

// A second click can reach PlayCards before the first call has returned. For that time the button
// has to be off, EnablePlayButton must not turn it on again although the cards are still selected,
// and the nested PlayCards must send nothing.
TEST(TableTurns, PlayIsDisabledWhileTheRequestWaits) {
  Table t;
  t.Enter(ParseCards("3 5 9"), 2, 1);
  t.Select(ParseCards("3"));
  ASSERT_TRUE(t.host.Enabled(IDC_TABLE_PLAY));
  // The user clicks again while the reply is due (a message pumped during the wait).
  bool enabledDuringWait = true;
  // Runs inside the request. The button is read twice, before and after the attempt to enable it,
  // and one true reading is enough to fail the test.
  t.server.duringPlay = [&] {
    enabledDuringWait = t.host.Enabled(IDC_TABLE_PLAY);
    t.game.EnablePlayButton();
    enabledDuringWait = enabledDuringWait || t.host.Enabled(IDC_TABLE_PLAY);
    t.game.PlayCards();
  };
  t.server.reply = PlayReply{3, 0, {0, 0}};
  t.game.PlayCards();
  EXPECT_EQ(1u, t.server.sent.size());
  EXPECT_FALSE(enabledDuringWait);
}

// Without a reply the table cannot tell whether its play counted, so it fetches a snapshot and
// goes on from there. Of the 21 seconds half remain, 21 / 2 = 10 in whole numbers, and the hand
// becomes the two cards of the snapshot instead of the three from before.
TEST(TableTurns, AFailedPlayResynchronisesWithHalfTheTurn) {
  Table t;
  t.Enter(ParseCards("3 5 9"), 2, 1, {}, -1, 21);
  t.Select(ParseCards("5"));
  t.server.accept = false;
  t.server.snapshot.SecondsPerTurn = 21;
  t.server.snapshot.ChairToPlay = 2;
  t.server.snapshot.MustLead = 1;
  for (int i = 0; i < kHandSlots; ++i) t.server.snapshot.OwnCards[i] = t.server.snapshot.PartnerCards[i] = -1;
  t.server.snapshot.OwnCards[0] = 7;
  t.server.snapshot.OwnCards[1] = 8;
  t.server.snapshot.CardsLeft[2] = 2;
  t.game.PlayCards();
  // The failed play is not sent again; the only request behind it is the one for the snapshot.
  EXPECT_EQ((std::vector<std::string>{"100102", "100151"}), t.server.Ids());
  EXPECT_EQ(10, t.model.Turn.Countdown);
  EXPECT_EQ(2u, t.Hand().size());
  EXPECT_TRUE(t.game.IsClockRunning());
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_PLAY));
  EXPECT_EQ(0, t.host.closes);
  // The next turn has the full time.
  t.game.OnPlayerPassed(PassedMsg{1, 3, 0});
  // The halving lasted for one turn: the pass of chair 1 hands the turn to chair 3 with all 21
  // seconds.
  EXPECT_EQ(21, t.model.Turn.Countdown);
}

// With the pass unanswered and no snapshot either, there is no state left to go on from. The game
// disconnects, asks for the relaunch and closes, once each, and the stopped clock keeps a later
// tick from acting on the old state.
TEST(TableTurns, AFailedResyncClosesAndAsksForTheRelaunch) {
  Table t;
  t.Enter(ParseCards("3 5 9"), 2, 0, ParseCards("4"), 1);
  t.server.accept = false;
  t.server.snapshotOk = false;
  t.game.PassTurn();
  EXPECT_EQ((std::vector<std::string>{"100103", "100151"}), t.server.Ids());
  EXPECT_EQ(1, t.server.disconnects);
  EXPECT_EQ(1, t.host.relaunches);
  EXPECT_EQ(1, t.host.closes);
  EXPECT_FALSE(t.game.IsClockRunning());
}

TEST(TableTurns, APassIsSentWithTheHeadOnlyAndTheTurnMovesOn) {
  Table t;
  t.Enter(ParseCards("3 5 9"), 2, 0, ParseCards("A"), 1);
  t.server.reply = PlayReply{3, 0, {0, 0}};
  t.game.PassTurn();
  ASSERT_EQ(1u, t.server.sent.size());
  // A pass names no cards: behind the head come only eight zero bytes. The turn then moves on the
  // reply, with no notification needed.
  EXPECT_EQ("100103:" + kHead + Int(0) + Int(0), t.server.sent[0]);
  EXPECT_EQ(kSeatLeft, t.model.Turn.SeatToPlay);
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_PASS));
  EXPECT_TRUE(t.host.Played(IDW_PASS_KNOCK));
  // Leading, Pass sends nothing.
  Table lead;
  // Whoever has to lead may not pass, and the request has to be held back here, whatever the state
  // of the button.
  lead.Enter(ParseCards("3 5 9"), 2, 1);
  lead.game.PassTurn();
  EXPECT_TRUE(lead.server.sent.empty());
}

// Entering with a last play that the hand cannot beat sets a timer of two seconds, and the pass
// goes out when it fires. Three different cards hold neither a pair nor a bomb, so 3 5 9 against
// BJ BJ qualifies, while a single K above the Q is enough to leave the choice to the user.
TEST(TableTurns, TheAutomaticPassComesOnlyWhenNothingCanBeat) {
  {
    Table t;  // nothing beats a pair of big jokers
    t.Enter(ParseCards("3 5 9"), 2, 0, ParseCards("BJ BJ"), 1);
    EXPECT_TRUE(t.host.HasTimer(kTimerAutoPass));
    EXPECT_EQ(2000u, t.host.timers[kTimerAutoPass]);
    t.server.reply = PlayReply{3, 0, {0, 0}};
    t.game.OnTimer(kTimerAutoPass);
    EXPECT_EQ((std::vector<std::string>{"100103"}), t.server.Ids());
    EXPECT_FALSE(t.host.HasTimer(kTimerAutoPass));
  }
  {
    Table t;  // the K may beat the Q
    t.Enter(ParseCards("3 5 K"), 2, 0, ParseCards("Q"), 1);
    EXPECT_FALSE(t.host.HasTimer(kTimerAutoPass));
  }
  {
    Table t;  // an automatic pass that a play of the user overtook does nothing
    t.Enter(ParseCards("3 5 9"), 2, 0, ParseCards("BJ BJ"), 1);
    t.game.StopClock();
    // Fired although the clock has stopped, because a timer message already in the queue still
    // arrives after the timer was killed. The handler therefore has to check for itself that the
    // pass is still due.
    t.game.OnTimer(kTimerAutoPass);
    EXPECT_TRUE(t.server.sent.empty());
  }
}

// Chairs 3, 0, 1 and 2 are seats 0, 1, 2 and 3, so the turn goes round by rising seat number. The
// cards a seat has played stay on the table through the passes of the others and are taken away
// when the turn comes back to that seat.
TEST(TableTurns, OthersPlaysAndPassesMoveTheTurnAndTheHands) {
  Table t;
  t.Enter(ParseCards("3 5 9 K"), 3, 1);  // chair 3 (seat 0) leads
  std::vector<CardId> q = ParseCards("Q");
  // The Q is chair 3's whole play; the arguments behind it make chair 0 the next without having to
  // lead and leave chair 3 with 19 cards.
  t.game.OnCardsPlayed(Played(3, q, 0, 0, 19, 1));
  EXPECT_EQ(19, t.model.CountHandCards(kSeatLeft));
  EXPECT_EQ(1, t.model.CountPlayedCards(kSeatLeft));
  EXPECT_EQ(kSeatTop, t.model.Turn.SeatToPlay);
  EXPECT_EQ(q[0], t.model.Turn.LastPlay[0]);
  t.game.OnPlayerPassed(PassedMsg{0, 1, 0});
  EXPECT_EQ(kSeatRight, t.model.Turn.SeatToPlay);
  EXPECT_EQ(1, t.model.CountPlayedCards(kSeatLeft)) << "a pass leaves the played cards";
  t.game.OnPlayerPassed(PassedMsg{1, 2, 0});
  EXPECT_EQ(kSeatMine, t.model.Turn.SeatToPlay);
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_PLAY));
  EXPECT_TRUE(t.host.Enabled(IDC_TABLE_PASS));
  // A chair no plate shows changes nothing.
  t.game.OnCardsPlayed(Played(-1, q, 1, 0, 5));
  t.game.OnPlayerPassed(PassedMsg{7, 1, 0});
  // Chairs -1 and 7 have no seat, so both messages are dropped whole: the next chair 1 that they
  // name does not take the turn either.
  EXPECT_EQ(kSeatMine, t.model.Turn.SeatToPlay);
  // The seat's own last play leaves when its turn comes again.
  t.game.OnPlayerPassed(PassedMsg{2, 3, 0});
  EXPECT_EQ(0, t.model.CountPlayedCards(kSeatLeft));
}

// A play of my own chair can reach the table as news, when the server made it for me, or as the
// echo of one already applied. Cards still in the hand move out, and cards that have already left
// change nothing, so the same message may come twice.
TEST(TableTurns, NotificationsAboutMyChairAreAppliedOnce) {
  Table t;
  std::vector<CardId> hand = ParseCards("3 5 9 K");
  t.Enter(hand, 2, 1);
  std::vector<CardId> three = {hand[0]};
  // The server played my 3 for me after a time-out: only that tells the table.
  t.game.OnCardsPlayed(Played(2, three, 3, 0, 3, 1));
  EXPECT_EQ(3u, t.Hand().size());
  EXPECT_EQ(1, t.model.CountPlayedCards(kSeatMine));
  // The half second's pause belongs to cards that really leave my hand, which makes it a sign of
  // whether the message had any effect.
  EXPECT_EQ(std::vector<unsigned>{500}, t.host.pauses);
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_PLAY)) << "my turn is over";
  // The same notification again (the echo of a play already applied): the hand stays.
  t.game.OnCardsPlayed(Played(2, three, 3, 0, 3, 1));
  EXPECT_EQ(3u, t.Hand().size());
  EXPECT_EQ(1u, t.host.pauses.size()) << "nothing moved out, so no pause";
  // A count below what the hand holds wins: the record says what is left.
  t.game.OnCardsPlayed(Played(2, {hand[1]}, 3, 0, 1));
  // After this play 9 and K would remain, but the message says that one card is left, so one more
  // is taken out.
  EXPECT_EQ(1u, t.Hand().size());
}

// Bombs of four, five and six cards have a sound each, while seven, eight and the four jokers
// share the big one. Plays that are no bomb, here a single card and a run of pairs, get the plain
// sound.
TEST(TableTurns, PlaySounds) {
  struct Case {
    const char* cards;
    unsigned sound;
  } cases[] = {
      {"3", IDW_PLAY},          {"3 3 3 3", IDW_BOMB_4},       {"3 3 3 3 3", IDW_BOMB_5},
      {"3 3 3 3 3 3", IDW_BOMB_6}, {"3 3 3 3 3 3 3", IDW_BOMB_BIG}, {"3 3 3 3 3 3 3 3", IDW_BOMB_BIG},
      {"SJ SJ BJ BJ", IDW_BOMB_BIG}, {"3 3 4 4 5 5", IDW_PLAY},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.sound, CTableGame::PlayTypeSound(cardtest::CardSet(ParseCards(c.cards)).ids)) << c.cards;
}

// ---- the clock ----

TEST(TableClock, TheLastTenSecondsSoundOnlyAtMyTurn) {
  Table t;
  // The sound's id is 2020 plus the seconds left. From 12, two ticks lead to 10, which is still
  // silent, the third leaves 9 and plays 2029, and eight more run down to 2021.
  t.Enter(ParseCards("3 5 9"), 2, 1, {}, -1, 12);
  t.Tick(2);
  EXPECT_TRUE(t.host.sounds.empty());
  t.Tick(1);  // 9 left
  ASSERT_EQ(1u, t.host.sounds.size());
  EXPECT_EQ(2029u, t.host.sounds[0]);
  t.host.sounds.clear();
  t.Tick(8);  // 1 left
  EXPECT_EQ((std::vector<unsigned>{2028, 2027, 2026, 2025, 2024, 2023, 2022, 2021}), t.host.sounds);
  // Another seat's clock is silent.
  Table other;
  other.Enter(ParseCards("3 5 9"), 1, 1, {}, -1, 5);
  other.Tick(4);
  EXPECT_TRUE(other.host.sounds.empty());
}

TEST(TableClock, MyTimeOutPlaysMyFirstCardOrPasses) {
  {
    Table t;
    std::vector<CardId> hand = ParseCards("5 9 K");
    t.Enter(hand, 2, 1, {}, -1, 2);
    t.server.reply = PlayReply{3, 0, {0, 0}};
    t.Tick(2);
    EXPECT_TRUE(t.host.Played(2020));
    ASSERT_EQ(1u, t.server.sent.size());
    PlayCardsRequest body;
    // Drops the request number and its colon, seven characters, to leave the bytes of the record.
    std::string hex = t.server.sent[0].substr(7);
    // Sizes are compared first so that the search runs over one full record. The K's id directly
    // followed by an empty slot shows that the 9 beside it did not go along.
    ASSERT_EQ(sizeof body * 2, hex.size());
    // The leftmost card alone (the hand is sorted high to low: K first).
    EXPECT_NE(std::string::npos, hex.find(Int(hand[2]) + Int(-1)));
    EXPECT_EQ(1, t.model.Game.AutoPlayCounter);
  }
  {
    Table t;
    t.Enter(ParseCards("5 9 K"), 2, 0, ParseCards("A"), 1, 1);
    t.server.reply = PlayReply{3, 0, {0, 0}};
    // A pending automatic pass is taken out of the timers, so that the single pass expected below
    // is the clock's.
    t.host.timers.erase(kTimerAutoPass);
    t.Tick(1);
    EXPECT_EQ((std::vector<std::string>{"100103"}), t.server.Ids());
  }
}

// Limits of -1 and 0 never end the game, as three automatic plays show. A limit of 1 ends it at
// the first one, and a limit of 2 warns at the first and ends at the second, so the play that ends
// the game brings no warning of its own.
TEST(TableClock, AutomaticPlayLimits) {
  // Limit, then what each automatic play leads to.
  struct Case {
    int32_t limit;
    int plays;
    int warnings;
    bool ended;
  } cases[] = {{-1, 3, 0, false}, {0, 3, 0, false}, {1, 1, 0, true}, {2, 1, 1, false}, {2, 2, 1, true}};
  for (const Case& c : cases) {
    Table t;
    t.Enter(ParseCards("5 9 K J 8"), 2, 1, {}, -1, 1, c.limit);
    for (int i = 0; i < c.plays; ++i) {
      // The reply hands the turn to chair 3, so each round puts it back to me with one second left
      // instead of playing through the other seats.
      t.model.Turn.SeatToPlay = kSeatMine;
      t.model.Turn.Countdown = 1;
      t.server.reply = PlayReply{3, 0, {0, 0}};
      t.Tick(1);
    }
    // The fake window notes a timed box as seconds, icon and text. The warning stands for 10
    // seconds and the closing notice for 3, both with icon 2, so the prefix tells them apart.
    int warnings = 0;
    for (const std::string& b : t.host.boxes)
      if (b.find("timed10,2:") == 0) ++warnings;
    EXPECT_EQ(c.warnings, warnings) << c.limit << " " << c.plays;
    EXPECT_EQ(c.ended ? 1 : 0, t.host.closes) << c.limit << " " << c.plays;
    bool left = false;
    // Leaving is sent with kind 1, my chair 2 and my user id, and has to appear exactly when the
    // limit has ended the game.
    for (const std::string& s : t.server.sent)
      if (s == "100120:" + Int(1) + Int(2) + Int(1001)) left = true;
    EXPECT_EQ(c.ended, left);
    EXPECT_EQ(c.ended ? 1 : 0, t.server.disconnects);
    if (c.ended) EXPECT_NE(std::string::npos, t.host.boxes.back().find("timed3,2:"));
    if (warnings) EXPECT_NE(std::string::npos, t.host.boxes[0].find("您已经有1次自动出牌"));
  }
}

TEST(TableClock, TheNextPlayersTimeOutIsReportedAfterFiveSeconds) {
  // Must lead: the play on his behalf; else the pass; the chair is mine + 1.
  for (int32_t mustLead = 0; mustLead < 2; ++mustLead) {
    Table t;
    t.Enter(ParseCards("5 9 K"), 3, mustLead, mustLead ? std::vector<CardId>{} : ParseCards("4"), 1, 1);
    t.Tick(1);
    EXPECT_TRUE(t.host.HasTimer(kTimerTimeoutReport));
    EXPECT_EQ(5000u, t.host.timers[kTimerTimeoutReport]);
    EXPECT_TRUE(t.server.sent.empty());
    t.game.OnTimer(kTimerTimeoutReport);
    ASSERT_EQ(1u, t.server.sent.size());
    const std::string head = Int(1001) + Int(7) + Int(3) + Int(3);
    if (mustLead) {
      // The card slots go out as 0 here, unlike in my own play request, where a slot that is not
      // played holds -1.
      std::string zeros;
      for (int i = 0; i < kHandSlots; ++i) zeros += Int(0);
      EXPECT_EQ("100161:" + head + zeros + Int(0) + Int(1) + Int(0) + Int(0), t.server.sent[0]);
    } else {
      EXPECT_EQ("100160:" + head + Int(0) + Int(0), t.server.sent[0]);
    }
    EXPECT_FALSE(t.host.HasTimer(kTimerTimeoutReport));
  }
  // A play within the five seconds cancels it.
  Table t;
  t.Enter(ParseCards("5 9 K"), 3, 1, {}, -1, 1);
  t.Tick(1);
  t.game.OnCardsPlayed(Played(3, ParseCards("4"), 0, 0, 19, 1));
  EXPECT_FALSE(t.host.HasTimer(kTimerTimeoutReport));
  // Fired late all the same: whether a report is still due has to be known to the game, not just
  // to the timer.
  t.game.OnTimer(kTimerTimeoutReport);
  EXPECT_TRUE(t.server.sent.empty());
  // Other seats are never reported; a watcher reports nobody.
  Table top;
  // Chair 0 is my partner, two places on, so his time-out is not mine to report.
  top.Enter(ParseCards("5 9 K"), 0, 1, {}, -1, 1);
  top.Tick(1);
  EXPECT_FALSE(top.host.HasTimer(kTimerTimeoutReport));
  Table watcher(TRUE);
  // The same turn that a seated player would report: chair 3 follows the watched chair 2. Only the
  // watching makes the difference.
  watcher.Enter({}, 3, 1, {}, -1, 1);
  watcher.Tick(1);
  watcher.game.OnTimer(kTimerTimeoutReport);
  EXPECT_FALSE(watcher.host.HasTimer(kTimerTimeoutReport));
  EXPECT_TRUE(watcher.server.sent.empty());
}

// Stopping also has to disarm what the expired turn left behind. The report's timer is fired by
// hand afterwards and sends nothing, and the tool buttons are hidden together with the clock.
TEST(TableClock, StopClockCancelsThePendingSteps) {
  Table t;
  t.Enter(ParseCards("5 9 K"), 3, 1, {}, -1, 1);
  t.Tick(1);
  t.game.StopClock();
  EXPECT_FALSE(t.game.IsClockRunning());
  EXPECT_FALSE(t.host.HasTimer(kTimerClock));
  t.game.OnTimer(kTimerTimeoutReport);
  EXPECT_TRUE(t.server.sent.empty());
  EXPECT_FALSE(t.host.tools);
  EXPECT_FALSE(t.game.OnTimer(11)) << "timers of the other steps are not the game's";
}

// ---- dealing ----

GameStartMsg Start(int32_t dealer, int32_t first, BOOL partnerOpen = FALSE) {
  GameStartMsg m;
  memset(&m, 0, sizeof m);
  m.BaseScore = 5;
  m.Round = 3;
  m.Dealer = dealer;
  m.FirstPlayer = first;
  m.SplitIndex = 54;
  m.TurnedCard = 40;
  m.ShowTurnedCard = 1;
  // My cards are ids 0, 4, 8 up to 104 and those of an open partner 1, 5, 9 up to 105, so the two
  // hands share no card and each ends in a joker.
  for (int i = 0; i < kHandSlots; ++i) m.OwnCards[i] = i * 4;
  m.PartnerOpen = partnerOpen;
  if (partnerOpen)
    for (int i = 0; i < kHandSlots; ++i) m.PartnerCards[i] = i * 4 + 1;
  m.SecondsPerTurn = 15;
  m.AutoPlayLimit = 2;
  return m;
}

// Pile slot k goes to the seat k % 4 places before the dealer's, and there into hand slot k / 4.
// Slot 54 gives 54 % 4 = 2, the seat across; slot 107 gives 3, which going backwards is the seat
// after the dealer's, and hand slot 107 / 4 = 26.
TEST(TableDeal, TheDealGoesRoundAgainstThePlayOrderFromTheDealer) {
  for (int32_t dealer = 0; dealer < 4; ++dealer) {
    const int dealerSeat = CTableModel::SeatOfChair(dealer, 2);
    std::vector<int> order;
    for (int k = 0; k < 4; ++k) order.push_back(CTableGame::DealSeatOfSlot(dealerSeat, k));
    std::vector<int> expected;
    for (int k = 0; k < 4; ++k) expected.push_back((dealerSeat + 4 - k) % 4);
    EXPECT_EQ(expected, order) << dealer;
    // The turned card (slot 54) goes to the dealer's partner.
    EXPECT_EQ((dealerSeat + 2) % 4, CTableGame::DealSeatOfSlot(dealerSeat, 54));

    Table t;
    t.game.OnGameStart(Start(dealer, 1));
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(27, t.model.CountHandCards(seat)) << dealer;
    // Each step repaints the taken pile card and the new hand card; then the whole.
    EXPECT_EQ(1u + 2u * 108u, t.host.repaints.size());
    // The first four cards fill hand slot 0 of seats dealer, -1, -2, -3.
    CRect firstHand = t.model.GetHandCardRect(dealerSeat, 0);
    // Entry 0 comes before the first card. Card k then adds entry 1 + 2k for the pile and 2 + 2k
    // for the hand, so the hand slots of cards 0, 1 and 2 are at 2, 4 and 6.
    EXPECT_EQ(firstHand, t.host.repaints[2]);
    EXPECT_EQ(t.model.GetHandCardRect((dealerSeat + 3) % 4, 0), t.host.repaints[4]);
    EXPECT_EQ(t.model.GetHandCardRect((dealerSeat + 2) % 4, 0), t.host.repaints[6]);
    // Pile slot 107 goes to the seat after the dealer's, into its last slot.
    EXPECT_EQ(t.model.GetHandCardRect((dealerSeat + 1) % 4, 26), t.host.repaints.back());
  }
}

TEST(TableDeal, ThePileRepaintsTheTakenCardsColumn) {
  Table t;
  t.game.OnGameStart(Start(2, 2));
  // Repaint 1 + 2k-? : after slot k is taken the pile's repaint names pile index k+1.
  for (int k = 0; k < 108; ++k) EXPECT_EQ(t.model.GetPileTakenRect(k + 1), t.host.repaints[1 + 2 * k]) << k;
  // The pile lies in two columns. With 54 cards taken the first is used up and has to be repainted
  // whole; the second begins 59 to the right of it.
  const CRect pile = t.model.Geometry().GetPileRect();
  // At the split the whole first column; after the last card the second column.
  EXPECT_EQ(CRect(pile.left, pile.top, pile.left + 52, pile.top + 140), t.model.GetPileTakenRect(54));
  EXPECT_EQ(pile.left + 59, t.model.GetPileTakenRect(108).left);
  // The pacing: a second before the first card, 5 ms after each.
  ASSERT_EQ(109u, t.host.pauses.size());
  // One pause before the deal and one for each card make 109, together 1000 + 108 * 5 = 1540 ms at
  // a real window. Here they are only recorded, so the test does not wait.
  EXPECT_EQ(1000u, t.host.pauses[0]);
  EXPECT_EQ(5u, t.host.pauses[108]);
}

// The looping sound comes first and is stopped once, and the sound of the deal's end is the last
// one. Dealer and first player are different chairs here, 1 and 2, which shows that the turn
// follows the first player and not the dealer.
TEST(TableDeal, TheDealsEndStartsTheClockWritesTheHeaderAndReports) {
  Table t;
  // Cleared beforehand, so that the ready plates checked below have to come from the start of the
  // game.
  t.model.SetAllPlatesReady(FALSE);
  t.game.OnGameStart(Start(1, 2));
  EXPECT_EQ(IDW_DEAL_LOOP, t.host.sounds[0]);
  EXPECT_EQ(kSoundLoop, t.host.soundModes[0]);
  EXPECT_EQ(1, t.host.stops);
  EXPECT_EQ(IDW_DEAL_ENDED, t.host.sounds.back());
  EXPECT_TRUE(t.game.IsClockRunning());
  EXPECT_EQ(1000u, t.host.timers[kTimerClock]);
  EXPECT_EQ(kSeatMine, t.model.Turn.SeatToPlay);
  // The first player has nothing to beat, so he has to lead, and Pass stays disabled for him.
  EXPECT_EQ(1, t.model.Turn.MustLead);
  EXPECT_EQ(15, t.model.Turn.Countdown);
  EXPECT_EQ(2, t.model.Game.AutoPlayLimit);
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_PLAY));
  EXPECT_FALSE(t.host.Enabled(IDC_TABLE_PASS));
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_START));
  EXPECT_TRUE(t.host.tools);
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(1, t.model.GetPlate(seat)->Ready);
  ASSERT_EQ(1u, t.chat.lines.size());
  EXPECT_EQ("【第3局】基础分<c=255>5分<>\r\n", t.chat.lines[0]);
  EXPECT_EQ((std::vector<std::string>{"102002"}), t.server.Ids());
  // My hand is sorted high to low and face up, the others face down.
  std::vector<CardId> hand = t.Hand();
  // A result of 0 or less means that the first card belongs before the second or level with it, so
  // the loop proves the order of the whole hand through its neighbours.
  for (size_t i = 1; i < hand.size(); ++i) EXPECT_LE(CTableModel::SortCompare(hand[i - 1], hand[i]), 0);
  EXPECT_TRUE(t.model.IsHandFaceUp(kSeatMine));
  EXPECT_FALSE(t.model.IsHandFaceUp(kSeatTop));
  EXPECT_FALSE(t.model.IsHandFaceUp(kSeatLeft));
}

TEST(TableDeal, AnOpenPartnerHandTurnsFaceUpAtTheEnd) {
  Table t;
  // Chair 0 is my partner and sits at the top. His real ids come with the start message, which is
  // what lets his hand be sorted and opened like mine.
  t.game.OnGameStart(Start(0, 0, TRUE));
  EXPECT_TRUE(t.model.IsHandFaceUp(kSeatTop));
  EXPECT_EQ(1, t.model.Turn.PartnerHandFaceUpShown);
  std::vector<CardId> top = t.Hand(kSeatTop);
  ASSERT_EQ(27u, top.size());
  EXPECT_EQ(105, top[0]) << "sorted: the big joker (26*4+1) first";
}

// Chair -1 has no seat, so there is nowhere to begin the round and the animation is left out. What
// normally follows the deal still has to happen: full hands, an empty pile, the clock, the header
// in the chat and the report to the server.
TEST(TableDeal, ADealerNoPlateShowsPlacesTheCardsAtOnce) {
  Table t;
  GameStartMsg m = Start(-1, 2);
  t.game.OnGameStart(m);
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(27, t.model.CountHandCards(seat));
  EXPECT_TRUE(t.host.pauses.empty());
  EXPECT_TRUE(t.game.IsClockRunning());
  EXPECT_EQ(1u, t.chat.lines.size());
  EXPECT_EQ((std::vector<std::string>{"102002"}), t.server.Ids());
  for (int i = 0; i < kPileSlots; ++i) EXPECT_FALSE(t.model.PileSlots()[i].Present);
}

// Only players report the end of the deal. The watcher sits at the same seat 3, but gets neither
// the play button nor the tool buttons, although chair 2 is the first to play.
TEST(TableDeal, AWatcherSendsNothingAndSeesTheWatchedHandFaceDown) {
  Table t(TRUE);
  t.game.OnGameStart(Start(0, 2));
  EXPECT_TRUE(t.server.sent.empty());
  EXPECT_FALSE(t.model.IsHandFaceUp(kSeatMine));
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_PLAY));
  EXPECT_FALSE(t.host.tools);
  // Nor does a user the watcher table lists.
  Table listed;
  // This user was launched as a player, yet the server's list has him among the watchers. Either
  // sign is enough to hold the deal report back.
  listed.server.lookOns.insert(1001);
  listed.game.OnGameStart(Start(0, 2));
  EXPECT_TRUE(listed.server.sent.empty());
}

// ---- ready, game over, draw ----

GameOverMsg Over(int32_t kind, int32_t doublings) {
  GameOverMsg m;
  memset(&m, 0, sizeof m);
  // Chairs 3 and 1 are the two opponents of chair 2: the first card list belongs to chair 3 and
  // the second to chair 1.
  m.ShownChair[0] = 3;
  m.ShownChair[1] = 1;
  for (int i = 0; i < kHandSlots; ++i) m.FirstCards[i] = m.SecondCards[i] = -1;
  m.FirstCards[0] = 10;
  m.FirstCards[1] = 11;
  m.SecondCards[0] = 20;
  m.Doublings = doublings;
  m.KindBits = kind;
  // Chairs 0 to 3 get 10, -20, 30 and -40. All figures differ, so a row that took another chair's
  // score would show.
  for (int c = 0; c < 4; ++c) m.ScoreDelta[c] = (c + 1) * 10 * (c % 2 ? -1 : 1);
  return m;
}

// The heading follows the kind: 2 gives 双扣, 1 gives 单扣 and 0 gives 自扣, while 3, with both bits
// set, reads like 1. The line about doublings appears only when there are some.
TEST(TableGameOver, TheScoreSheetOverKindsDoublingsAndChairs) {
  // Chair 2 is me; its partner chair 0; then chair 3 (next) and chair 1 (previous).
  struct Case {
    int32_t kind, doublings;
    const char* sheet;
  } cases[] = {
      {2, 0, "\n双扣\nme：30分\nnorth：10分\nwest：-40分\neast：-20分\n"},
      {1, 2, "炸弹加倍：2\n\n单扣\nme：30分\nnorth：10分\nwest：-40分\neast：-20分\n"},
      {3, 0, "\n单扣\nme：30分\nnorth：10分\nwest：-40分\neast：-20分\n"},
      {0, 1, "炸弹加倍：1\n\n自扣\nme：30分\nnorth：10分\nwest：-40分\neast：-20分\n"},
  };
  for (const Case& c : cases) {
    Table t;
    EXPECT_EQ(c.sheet, std::string(t.game.BuildScoreSheet(Over(c.kind, c.doublings)))) << c.kind;
  }
  // Another chair of mine: the rows follow the seats, each with its chair's figure;
  // an empty slot keeps its row and its figure.
  Table t(FALSE, 0);
  t.players[3].UserId = 0;
  t.players[3].UserName[0] = 0;
  t.model.FillPlates(t.players);
  EXPECT_EQ("\n双扣\nnorth：10分\nme：30分\neast：-20分\n：-40分\n", std::string(t.game.BuildScoreSheet(Over(2, 0))));
}

TEST(TableGameOver, TheSheetShowsTheHandsThenResetsTheTable) {
  Table t;
  t.game.OnGameStart(Start(0, 2));
  // The deal's sounds are dropped, so that index 0 below is the first sound of the game's end.
  t.host.sounds.clear();
  t.host.soundModes.clear();
  bool playShownUnderTheSheet = true;
  // Read at the moment the sheet stands open. Looking only afterwards could not tell whether the
  // button went before the sheet or with the reset.
  t.host.duringBox = [&] { playShownUnderTheSheet = t.host.Shown(IDC_TABLE_PLAY); };
  t.game.OnGameOver(Over(2, 0));  // both hands: chair 3 (seat 0) and chair 1 (seat 2)
  EXPECT_FALSE(playShownUnderTheSheet);
  ASSERT_EQ(1u, t.host.boxes.size());
  EXPECT_EQ(0u, t.host.boxes[0].find("sheet:\n双扣\n"));
  EXPECT_EQ(IDW_BOMB_4, t.host.sounds[0]);
  EXPECT_EQ(kSoundSync, t.host.soundModes[0]);
  EXPECT_FALSE(t.game.IsClockRunning());
  // The reset: full pile, empty hands, white plates, Start.
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(0, t.model.CountHandCards(seat));
    EXPECT_EQ(0, t.model.GetPlate(seat)->Ready);
  }
  EXPECT_TRUE(t.model.PileSlots()[0].Present);
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_START));
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_PLAY));
}

// The reset empties all hands as soon as the sheet is closed, so what it showed has to be copied
// from inside the box.
TEST(TableGameOver, TheHandsShownBeforeTheSheet) {
  Table t;
  t.game.OnGameStart(Start(0, 2));
  std::vector<CardId> seenLeft, seenRight;
  bool leftUp = false, rightUp = false;
  t.host.duringBox = [&] {
    seenLeft = t.Hand(kSeatLeft);
    seenRight = t.Hand(kSeatRight);
    leftUp = t.model.IsHandFaceUp(kSeatLeft);
    rightUp = t.model.IsHandFaceUp(kSeatRight);
  };
  t.game.OnGameOver(Over(2, 0));
  // The message names only two cards of chair 3, yet the seat keeps its 27 places. The named ones
  // are sorted to the front, the A (id 11) before the K (id 10).
  ASSERT_EQ(27u, seenLeft.size());
  EXPECT_TRUE(leftUp);
  EXPECT_TRUE(rightUp);
  EXPECT_EQ(11, seenLeft[0]);
  EXPECT_EQ(10, seenLeft[1]);
  EXPECT_EQ(20, seenRight[0]);
  // One hand only for 单扣.
  Table one;
  one.game.OnGameStart(Start(0, 2));
  // The flag is still true from the table above, so the check also fails if this callback does not
  // run.
  one.host.duringBox = [&] { rightUp = one.model.IsHandFaceUp(kSeatRight); };
  one.game.OnGameOver(Over(1, 0));
  EXPECT_FALSE(rightUp);
}

// The reset turns each plate back to not ready, so a readiness applied at once would be lost with
// it. It has to be remembered while the sheet is open and put on the plates afterwards; chairs 3
// and 1 are the seats to the left and right.
TEST(TableGameOver, ReadinessDuringTheSheetIsAppliedAfterTheReset) {
  Table t;
  t.game.OnGameStart(Start(0, 2));
  EnterGameRequest ready;
  memset(&ready, 0, sizeof ready);
  t.host.duringBox = [&] {
    ready.Chair = 3;
    t.game.OnPlayerReady(ready);
    ready.Chair = 1;
    t.game.OnPlayerReady(ready);
  };
  t.game.OnGameOver(Over(2, 0));
  EXPECT_EQ(1, t.model.GetPlate(kSeatLeft)->Ready);
  EXPECT_EQ(1, t.model.GetPlate(kSeatRight)->Ready);
  EXPECT_EQ(0, t.model.GetPlate(kSeatTop)->Ready);
  EXPECT_EQ(0, t.model.GetPlate(kSeatMine)->Ready);
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_START));
}

// The callback starts a complete new game inside the running OnGameOver call. When the sheet
// closes, the outer call has to notice this and leave out its reset, or it would clear the new
// hands and show Start over a running game.
TEST(TableGameOver, AGameThatStartsBehindTheSheetKeepsItsButtons) {
  Table t(TRUE);  // a watcher: the next game needs nobody's Start of his
  t.game.OnGameStart(Start(0, 2));
  t.host.duringBox = [&] { t.game.OnGameStart(Start(0, 2)); };
  t.game.OnGameOver(Over(2, 0));
  EXPECT_TRUE(t.game.IsClockRunning());
  EXPECT_EQ(27, t.model.CountHandCards(kSeatLeft));
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_START));
}

// A false from the box says that the window has gone in the meantime. The call then has to return
// without touching the host or the model again.
TEST(TableGameOver, ATableGoneUnderTheSheetIsNotTouched) {
  Table t;
  t.game.OnGameStart(Start(0, 2));
  t.host.aliveAfterBox = false;
  t.game.OnGameOver(Over(2, 0));
  EXPECT_TRUE(t.game.IsGone());
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_START));
  EXPECT_EQ(27, t.model.CountHandCards(kSeatMine)) << "no reset ran";
}

TEST(TableGameOver, ADrawShowsTheHandOfAnotherChairOnly) {
  HandShownMsg m;
  memset(&m, 0, sizeof m);
  for (int i = 0; i < kHandSlots; ++i) m.Cards[i] = i < 3 ? i : -1;
  Table t;
  t.game.OnGameStart(Start(0, 2));
  bool upDuring = false;
  m.Chair = 3;
  t.host.duringBox = [&] { upDuring = t.model.IsHandFaceUp(kSeatLeft); };
  t.game.OnGameDrawn(m);
  EXPECT_TRUE(upDuring);
  EXPECT_EQ("timed10,0:和局。", t.host.boxes[0]);
  EXPECT_TRUE(t.host.Played(IDW_DRAWN));
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_START));
  Table mine;
  mine.game.OnGameStart(Start(0, 2));
  std::vector<CardId> before = mine.Hand();
  m.Chair = 2;
  // The comparison runs while the box is open, since the reset behind it clears the hand. The list
  // in the message holds just three cards, so applying it would change mine.
  mine.host.duringBox = [&] { EXPECT_EQ(before, mine.Hand()); };
  mine.game.OnGameDrawn(m);
}

// Start works only while its button is shown. The first call sends the request, hides the button,
// marks my plate and tells the chat, so the second one finds the button hidden and does nothing.
TEST(TableGameOver, ReadyAndStart) {
  Table t;
  t.game.OnGameEntered(t.players, TableSnapshot(), FALSE);
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_START));
  EXPECT_TRUE(t.model.PileSlots()[107].Present);
  t.game.OnStart();
  EXPECT_EQ((std::vector<std::string>{"100100"}), t.server.Ids());
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_START));
  EXPECT_EQ(1, t.model.GetPlate(kSeatMine)->Ready);
  EXPECT_EQ(std::vector<int32_t>{2}, t.chat.started);
  t.game.OnStart();  // Start is hidden now
  EXPECT_EQ(1u, t.server.sent.size());
  // A failed start: the error, then the close.
  Table failed;
  failed.game.OnGameEntered(failed.players, TableSnapshot(), FALSE);
  failed.server.startOk = false;
  failed.game.OnStart();
  EXPECT_EQ("message:send failed", failed.host.boxes.at(0));
  EXPECT_EQ(1, failed.host.closes);
  // A ready chair no plate shows changes nothing; a watcher has no Start.
  EnterGameRequest r;
  memset(&r, 0, sizeof r);
  r.Chair = 9;
  t.game.OnPlayerReady(r);
  Table watcher(TRUE);
  // Shown by force, so that the refusal has to come from being a watcher and not from the hidden
  // button.
  watcher.host.shown[IDC_TABLE_START] = true;
  watcher.game.OnStart();
  EXPECT_TRUE(watcher.server.sent.empty());
}

TEST(TableGameOver, ThePartnersHandOpensToMe) {
  Table t;
  t.game.OnGameStart(Start(0, 2));
  HandShownMsg m;
  memset(&m, 0, sizeof m);
  // Ids 50 to 76 contain no joker and the 2 twice, as 51 and 64, both of which leave 12 when
  // divided by 13. A 2 therefore leads the sorted hand.
  for (int i = 0; i < kHandSlots; ++i) m.Cards[i] = i + 50;
  m.Chair = 3;  // not my partner
  t.game.OnPartnerCards(m);
  EXPECT_FALSE(t.model.IsHandFaceUp(kSeatTop));
  m.Chair = 0;
  t.game.OnPartnerCards(m);
  EXPECT_TRUE(t.model.IsHandFaceUp(kSeatTop));
  EXPECT_EQ(64, t.Hand(kSeatTop)[0]) << "sorted: the higher of the two 2s first";
  EXPECT_TRUE(t.host.Played(IDW_HAND_SHOWN));
}

// ---- entering and re-synchronising ----

// A snapshot with no ids and every other field -1, but no flags and no open hand.
TableSnapshot NoCardsSnapshot() {
  TableSnapshot s;
  // Bytes of 0xff make each 32-bit field -1, which empties the card lists. The counts are -1 as
  // well, so each test sets those it needs.
  memset(&s, 0xff, sizeof s);
  s.Flags = 0;
  s.PartnerOpen = 0;
  return s;
}

// My hand is rebuilt from ids, the other three only from their counts, as 20 cards face down. The
// last play returns to the seat of its chair, 3 at seat 0, and the turn goes to chair 1 at seat 2.
TEST(TableEnter, ARunningGameIsRebuiltFromTheSnapshot) {
  Table t;
  std::vector<CardId> mine = ParseCards("3 4 K");
  t.Enter(mine, 1, 0, ParseCards("9 9"), 3, 20, 3);
  EXPECT_EQ(3, t.model.CountHandCards(kSeatMine));
  EXPECT_TRUE(t.model.IsHandFaceUp(kSeatMine));
  for (int seat : {kSeatLeft, kSeatTop, kSeatRight}) {
    EXPECT_EQ(20, t.model.CountHandCards(seat)) << seat;
    EXPECT_FALSE(t.model.IsHandFaceUp(seat));
  }
  EXPECT_EQ(2, t.model.CountPlayedCards(kSeatLeft));
  EXPECT_EQ(CT_PAIR, t.model.Turn.LastPlayType);
  EXPECT_EQ(kSeatRight, t.model.Turn.SeatToPlay);
  EXPECT_EQ(2, t.model.Game.BaseScore);
  EXPECT_EQ(1, t.model.Game.BaseLabelShown);
  EXPECT_TRUE(t.game.IsClockRunning());
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(1, t.model.GetPlate(seat)->Ready);
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_START));
  EXPECT_TRUE(t.host.tools);
  EXPECT_TRUE(t.chat.lines.empty()) << "no round header when entering";
}

TEST(TableEnter, EdgesOfTheSnapshot) {
  {
    Table t;  // my hand is empty: my partner's is shown face up
    TableSnapshot s = NoCardsSnapshot();
    s.ChairToPlay = 0;
    s.MustLead = 0;
    s.SecondsPerTurn = 20;
    for (int c = 0; c < 4; ++c) s.CardsLeft[c] = c == 2 ? 0 : 5;
    for (int i = 0; i < 5; ++i) s.PartnerCards[i] = 60 + i;
    t.game.OnGameEntered(t.players, s, TRUE);
    EXPECT_TRUE(t.model.IsHandFaceUp(kSeatTop));
    EXPECT_EQ(1, t.model.Turn.PartnerHandFaceUpShown);
    EXPECT_EQ(5, t.model.CountHandCards(kSeatTop));
    EXPECT_EQ(0, t.model.CountHandCards(kSeatMine));
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(0, t.model.CountPlayedCards(seat));
    EXPECT_EQ(kNoCard, t.model.Turn.LastPlay[0]);
  }
  {
    Table t;  // out-of-range fields: chairs, counts and ids are bounded
    TableSnapshot s;
    memset(&s, 0, sizeof s);
    // Chairs 9 and -5 have no seat, so no last play is laid out and the turn belongs to nobody.
    // Counts of 5000 are cut to the 27 slots and the negative time becomes 0.
    s.Flags = kSnapshotHasLastPlay;
    s.LastChair = 9;
    s.ChairToPlay = -5;
    s.SecondsPerTurn = -3;
    for (int i = 0; i < kHandSlots; ++i) s.LastCards[i] = s.OwnCards[i] = 1000 + i;
    s.OwnCards[3] = 12;
    for (int c = 0; c < 4; ++c) s.CardsLeft[c] = 5000;
    t.game.OnGameEntered(t.players, s, TRUE);
    // My own count is the number of valid ids in the list, here just the 12, and not the 5000 of
    // the count field.
    EXPECT_EQ(1, t.model.CountHandCards(kSeatMine));
    EXPECT_EQ(27, t.model.CountHandCards(kSeatLeft));
    EXPECT_EQ(kNoSeat, t.model.Turn.SeatToPlay);
    EXPECT_EQ(0, t.model.Turn.Countdown);
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(0, t.model.CountPlayedCards(seat));
    t.Tick(3);  // a clock at no seat stays idle
    EXPECT_TRUE(t.server.sent.empty());
  }
  {
    Table t;  // a partner hand that is not open is drawn face down from its count
    TableSnapshot s = NoCardsSnapshot();
    s.SecondsPerTurn = 20;
    s.ChairToPlay = 1;
    s.MustLead = 1;
    s.OwnCards[0] = 5;
    for (int c = 0; c < 4; ++c) s.CardsLeft[c] = c == 2 ? 1 : 8;
    t.game.OnGameEntered(t.players, s, TRUE);
    EXPECT_EQ(8, t.model.CountHandCards(kSeatTop));
    EXPECT_FALSE(t.model.IsHandFaceUp(kSeatTop));
  }
}

TEST(TableEnter, AnIdleTableOrAStaleEntryShowsStart) {
  Table t;
  TableSnapshot stale;
  memset(&stale, 0, sizeof stale);
  // Holds what a running game would show, a turn and a count, so that the FALSE passed below is
  // the only thing that keeps it off the table.
  stale.CardsLeft[0] = 9;
  stale.ChairToPlay = 2;
  // This entry's reply carried no snapshot: whatever an older one left is not used.
  t.game.OnGameEntered(t.players, stale, FALSE);
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_START));
  EXPECT_FALSE(t.game.IsClockRunning());
  EXPECT_EQ(0, t.model.CountHandCards(kSeatLeft));
  EXPECT_TRUE(t.model.PileSlots()[0].Present);
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_ASK_TO_SEE));
}

TEST(TableEnter, AWatcherSeesTheWatchedHandFaceDownAndTheAskButton) {
  Table t(TRUE);
  TableSnapshot s = NoCardsSnapshot();
  s.SecondsPerTurn = 20;
  s.ChairToPlay = 2;
  s.MustLead = 1;
  for (int c = 0; c < 4; ++c) s.CardsLeft[c] = 10 + c;
  // The last argument is FALSE as for an idle table, yet for a watcher the snapshot is used.
  // Chairs 0 to 3 hold 10, 11, 12 and 13 cards, so the watched chair 2 shows 12.
  t.game.OnGameEntered(t.players, s, FALSE);
  EXPECT_EQ(12, t.model.CountHandCards(kSeatMine));
  EXPECT_EQ(10, t.model.CountHandCards(kSeatTop));
  EXPECT_EQ(13, t.model.CountHandCards(kSeatLeft));
  EXPECT_EQ(11, t.model.CountHandCards(kSeatRight));
  for (int seat = 0; seat < 4; ++seat) EXPECT_FALSE(t.model.IsHandFaceUp(seat));
  EXPECT_TRUE(t.host.Shown(IDC_TABLE_ASK_TO_SEE));
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_PLAY));
  EXPECT_FALSE(t.host.Shown(IDC_TABLE_START));
  EXPECT_FALSE(t.host.tools);
  EXPECT_FALSE(t.model.PileSlots()[0].Present) << "no pile for a watcher";
  // The watched chair's play takes placeholders out of the face-down hand; the
  // watcher plays nothing at a time-out.
  t.game.OnCardsPlayed(Played(2, ParseCards("5 5"), 3, 0, 10));
  // Placeholders have no real ids to match the two 5s with, so the number has to come out right:
  // 12 - 2 = 10, which is also the count in the message.
  EXPECT_EQ(10, t.model.CountHandCards(kSeatMine));
  t.model.Turn.SeatToPlay = kSeatMine;
  t.model.Turn.Countdown = 1;
  // For a seated player this tick would bring an automatic play, and the timer below a pass.
  t.Tick(1);
  t.game.OnTimer(kTimerAutoPass);
  EXPECT_TRUE(t.server.sent.empty());
  EXPECT_EQ(0, t.model.Game.AutoPlayCounter);
}

// ---- seeing cards ----

// A watcher of chair 2 (user 1001) in a running game: the watched hand holds 5
// face-down placeholders.
struct WatchedTable : Table {
  // Entering makes its own sounds and repaints. They are dropped here, so a test sees only what
  // the answer causes.
  WatchedTable() : Table(TRUE) {
    TableSnapshot s = NoCardsSnapshot();
    s.SecondsPerTurn = 20;
    s.ChairToPlay = 3;
    for (int c = 0; c < 4; ++c) s.CardsLeft[c] = 5;
    game.OnGameEntered(players, s, FALSE);
    host.sounds.clear();
    host.repaints.clear();
  }
};

LookAnswerMsg Answer(int32_t chair, int32_t watcher, int32_t allowed, const std::vector<int32_t>& ids) {
  LookAnswerMsg m;
  memset(&m, 0, sizeof m);
  m.PlayerId = 1002;
  m.PlayerChair = chair;
  m.WatcherId = watcher;
  m.Allowed = allowed;
  // Slots behind the given ids are -1, so an empty list makes an answer without a single card, as
  // the refusals use it.
  for (int i = 0; i < kHandSlots; ++i) m.Cards[i] = i < int(ids.size()) ? ids[i] : -1;
  return m;
}

TEST(TableLook, AnAllowedAnswerOpensTheWatchedHandSortedWithTheToolButtons) {
  WatchedTable t;
  // Pressed first, so that opening the hand has a toggle to reset; the zeros checked below would
  // otherwise prove nothing.
  t.model.PressSelectButton(kSelectPairs);
  // Unsorted, with an empty place inside the list: a 3, a king, a big joker, a 10, a 2.
  const std::vector<int32_t> ids = ParseCards("3 K BJ 10 2");
  // Five ids for the five placeholders, with a gap in third place that has to be passed over
  // rather than end the list.
  t.game.OnLookAnswer(Answer(2, 1001, 1, {ids[0], ids[1], -1, ids[2], ids[3], ids[4]}));
  EXPECT_EQ(ParseCards("BJ 2 K 10 3"), t.Hand());
  EXPECT_TRUE(t.model.IsHandFaceUp(kSeatMine));
  for (int i = 0; i < kHandSlots; ++i) {
    const CardSlot& slot = t.model.HandSlots(kSeatMine)[i];
    if (!slot.Present) continue;
    EXPECT_EQ(0, slot.Selected);
    EXPECT_EQ(14, slot.Y);
  }
  EXPECT_TRUE(t.host.tools);
  EXPECT_EQ(std::vector<unsigned>{IDW_HAND_SHOWN}, t.host.sounds);
  for (int k = 0; k < kSelectKinds; ++k) EXPECT_EQ(0, t.model.Game.SelectToggles[k]);
  ASSERT_FALSE(t.host.repaints.empty());
  EXPECT_EQ(t.model.Geometry().GetHandRect(kSeatMine), t.host.repaints.back());

  // Refused later: face down again, without the tool buttons.
  t.game.OnLookAnswer(Answer(2, 1001, 0, {}));
  EXPECT_FALSE(t.model.IsHandFaceUp(kSeatMine));
  EXPECT_FALSE(t.host.tools);
  // Turning the hand down keeps its number of cards, and the second sound shows that a refusal is
  // heard as well.
  EXPECT_EQ(5, t.model.CountHandCards(kSeatMine));
  EXPECT_EQ(2u, t.host.sounds.size());
}

// Before an answer touches the hand it has to be meant for this watcher (1001) and the watched
// chair (2), and bring exactly as many cards as the hand holds, all of them within 0..107 and
// different. A list that fails one check is dropped whole, with no sound, no repaint and no change
// to the buttons.
TEST(TableLook, AnAnswerThatIsNotMineOrNoHandChangesNothing) {
  const std::vector<int32_t> five = ParseCards("3 4 5 6 7");
  auto with = [&](int at, int32_t id) {
    std::vector<int32_t> v = five;
    v[at] = id;
    return v;
  };
  std::vector<int32_t> six = five;
  six.push_back(ParseCards("9")[0]);
  const struct {
    const char* what;
    BOOL watcher;
    LookAnswerMsg msg;
  } cases[] = {
      {"another watcher's", TRUE, Answer(2, 1009, 1, five)},
      {"another chair's", TRUE, Answer(1, 1001, 1, five)},
      {"a chair outside the table", TRUE, Answer(-1, 1001, 1, five)},
      {"to a seated player", FALSE, Answer(2, 1001, 1, five)},
      {"one card short", TRUE, Answer(2, 1001, 1, {five[0], five[1], five[2], five[3]})},
      {"one card too many", TRUE, Answer(2, 1001, 1, six)},
      {"an id past the pack", TRUE, Answer(2, 1001, 1, with(2, 108))},
      {"a negative id", TRUE, Answer(2, 1001, 1, with(0, -7))},
      {"one card twice", TRUE, Answer(2, 1001, 1, with(4, five[0]))},
      {"no cards at all", TRUE, Answer(2, 1001, 1, {})},
      {"another watcher's refusal", TRUE, Answer(2, 1009, 0, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WatchedTable t;
    if (!c.watcher) {
      // The same table seen by its player: his own hand face up.
      Table seated;
      seated.Enter(five, 3, 0);
      seated.host.sounds.clear();
      seated.host.repaints.clear();
      // A player in a running game may have the tool buttons already, so their state is compared
      // with the one before the answer and not with false.
      const bool tools = seated.host.tools;
      seated.game.OnLookAnswer(c.msg);
      EXPECT_EQ(five.size(), seated.Hand().size());
      EXPECT_TRUE(seated.model.IsHandFaceUp(kSeatMine));
      EXPECT_EQ(tools, seated.host.tools);
      EXPECT_TRUE(seated.host.sounds.empty());
      EXPECT_TRUE(seated.host.repaints.empty());
      continue;
    }
    t.model.PressSelectButton(kSelectSingles);
    const int32_t toggles = t.model.Game.SelectToggles[kSelectSingles];
    t.game.OnLookAnswer(c.msg);
    // Face-down placeholders have id 0, so five zeros mean that the hidden hand is as it was.
    EXPECT_EQ(std::vector<CardId>(5, 0), t.Hand());
    EXPECT_FALSE(t.model.IsHandFaceUp(kSeatMine));
    EXPECT_FALSE(t.host.tools);
    EXPECT_TRUE(t.host.sounds.empty());
    EXPECT_TRUE(t.host.repaints.empty());
    EXPECT_EQ(toggles, t.model.Game.SelectToggles[kSelectSingles]);
  }
}

// The reader of the notification is the road every answer takes: a list with an id
// that is no card among five good ones, or a record cut short, reaches the table as
// no hand, never as the five good ones.
TEST(TableLook, TheNotificationsReaderLeavesNoHandOfABadList) {
  const std::vector<int32_t> five = ParseCards("3 4 5 6 7");
  // The record begins with the player, his chair, the watcher and the permission, 16 bytes. The 27
  // card slots bring it to 16 + 27 * 4 = 124, while the short record stops after five ids, at 36.
  std::vector<int32_t> words = {1002, 2, 1001, 1};
  std::vector<int32_t> bad = five;
  bad.push_back(200);
  const struct {
    const char* what;
    std::vector<int32_t> ids;
    size_t bytes;  // of the record sent
    bool opens;
  } cases[] = {
      {"five cards", five, 124, true},
      {"five cards and an id past the pack", bad, 124, false},
      {"five cards, cut short after them", five, 16 + 5 * 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> body = words;
    for (int i = 0; i < kHandSlots; ++i) body.push_back(i < int(c.ids.size()) ? c.ids[i] : -1);
    NotificationRecord r;
    // The reader reports success for the bad records as well. What is wrong with the list shows
    // only in the cards that it hands on, so the table's own checks decide whether the hand opens.
    ASSERT_EQ(NOTE_OK, ReadNotification(GM_LOOK_ANSWER, body.data(), DWORD(c.bytes), &r));
    WatchedTable t;
    t.game.OnLookAnswer(r.LookAnswer);
    EXPECT_EQ(c.opens, t.model.IsHandFaceUp(kSeatMine) != FALSE);
    EXPECT_EQ(c.opens ? ParseCards("7 6 5 4 3") : std::vector<CardId>(5, 0), t.Hand());
  }
}

TEST(TableLook, TheAskButtonPausesFifteenSecondsAndAsksOnlyAFaceDownHand) {
  WatchedTable t;
  t.game.OnAskToSee();
  EXPECT_EQ(kAskToSeePauseMs, t.host.timers[kTimerAskToSee]);
  EXPECT_FALSE(t.host.Enabled(IDC_TABLE_ASK_TO_SEE));
  EXPECT_EQ(std::vector<int32_t>{1001}, t.host.asked) << "the watched chair's user";
  EXPECT_TRUE(t.game.OnTimer(kTimerAskToSee));
  // A window timer repeats until it is killed, so the handler has to end it for the pause to run
  // once.
  EXPECT_FALSE(t.host.HasTimer(kTimerAskToSee));
  EXPECT_TRUE(t.host.Enabled(IDC_TABLE_ASK_TO_SEE));

  // The hand already open: only the pause.
  t.game.OnLookAnswer(Answer(2, 1001, 1, ParseCards("3 4 5 6 7")));
  // Pressing still starts the pause and disables the button, but no request goes out, so the list
  // of asked users stays at one.
  t.game.OnAskToSee();
  EXPECT_EQ(1u, t.host.asked.size());
  EXPECT_TRUE(t.host.HasTimer(kTimerAskToSee));
  EXPECT_FALSE(t.host.Enabled(IDC_TABLE_ASK_TO_SEE));

  // A seated player has no ask button to press.
  Table seated;
  seated.game.OnAskToSee();
  EXPECT_TRUE(seated.host.asked.empty());
  EXPECT_FALSE(seated.host.HasTimer(kTimerAskToSee));
}

// ---- the prize exchange and tickets ----

TEST(TableExchange, TheActivityShowsTheButtonAboveZero) {
  const struct {
    int32_t activity;
    bool shown;
  } cases[] = {{7, true}, {0, false}, {-3, false}, {1, true}};
  // One table serves all rows, so the button has to change in both directions: shown at 7, hidden
  // at 0 and -3, shown again at 1.
  Table t;
  for (const auto& c : cases) {
    ExchangeActivityMsg m;
    memset(&m, 0, sizeof m);
    m.ActivityId = c.activity;
    t.game.OnExchangeActivity(m);
    EXPECT_EQ(c.activity, t.model.Game.ExchangeActivityId);
    EXPECT_EQ(c.shown, t.host.Shown(IDC_TABLE_EXCHANGE)) << c.activity;
  }
}

// The host may be bare, surrounded by blanks with a slash at the end, or bring its own scheme;
// blanks and slash are removed, and a scheme is added only where there is none. The tick is
// written as a signed 32-bit number: 4000000000 - 4294967296 = -294967296.
TEST(TableExchange, ThePageAddress) {
  const struct {
    const char* host;
    int32_t activity;
    uint32_t tick;
    const char* url;
  } cases[] = {
      {"ex.example", 5, 9, "http://ex.example/Activity/Index?activityId=5&_t=9"},
      {" 127.0.0.1:8080/ ", 12, 4000000000u, "http://127.0.0.1:8080/Activity/Index?activityId=12&_t=-294967296"},
      {"https://ex.example", 1, 0, "https://ex.example/Activity/Index?activityId=1&_t=0"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.url, (const char*)CTableGame::BuildExchangeUrl(c.host, c.activity, c.tick)) << c.host;
}

TicketsWonMsg Tickets(int32_t user, int32_t amount) {
  TicketsWonMsg m;
  memset(&m, 0, sizeof m);
  m.UserId = user;
  m.Tickets = amount;
  return m;
}

// The tip grows in over four steps of 100 ms, stands 3 s, shrinks away in four
// more, and is gone with the tenth step; every step repaints the tip.
TEST(TableTickets, TheAnimationsSteps) {
  Table t;
  // The tip's rectangle depends on this size, and the repaint of each step is compared with it, so
  // it must not be empty.
  t.model.SetTicketsTipSize(CSize(230, 60));
  const CRect tip = t.model.GetTicketsTipRect();
  ASSERT_FALSE(tip.IsRectEmpty());
  t.game.OnTicketsWon(Tickets(1009, 50));
  EXPECT_FALSE(t.host.HasTimer(kTimerTickets)) << "another user's tickets";
  EXPECT_TRUE(t.host.sounds.empty());

  t.game.OnTicketsWon(Tickets(1001, 120));
  EXPECT_EQ(std::vector<unsigned>{IDW_TICKETS}, t.host.sounds);
  EXPECT_EQ(120, t.model.Game.TicketsAmount);
  // Frame -1 means that no tip is shown; the first one appears only with the first step.
  EXPECT_EQ(-1, t.model.Game.TicketsFrame);
  EXPECT_EQ(kTicketsStepMs, t.host.timers[kTimerTickets]);
  // frame after each step, the timer then set (0: none), digits drawn
  const struct {
    int frame;
    unsigned next;
    bool digits;
  } steps[] = {{0, 100, false}, {1, 100, false}, {2, 100, true},  {3, 100, true}, {4, 3000, true},
               {5, 100, true},  {6, 100, true},  {7, 100, false}, {8, 100, false}, {-1, 0, false}};
  // Counted from the message, frame 0 comes at 100 ms, the standing frame 4 at 500, frame 5 at
  // 3500, and the tip is gone at 3900. Each step has to set the wait for the next one, since the
  // stand differs from the rest. The amount 120 has three digits, drawn in frames 2 to 6 only.
  for (const auto& step : steps) {
    t.host.repaints.clear();
    EXPECT_TRUE(t.game.OnTimer(kTimerTickets));
    EXPECT_EQ(step.frame, t.model.Game.TicketsFrame);
    EXPECT_EQ(step.next != 0, t.host.HasTimer(kTimerTickets)) << step.frame;
    if (step.next) {
      EXPECT_EQ(step.next, t.host.timers[kTimerTickets]) << step.frame;
    }
    EXPECT_EQ(std::vector<CRect>{tip}, t.host.repaints) << step.frame;
    int digits[10];
    CRect rects[10];
    EXPECT_EQ(step.digits ? 3 : 0, t.model.ListTicketsDigits(tip, CSize(10, 16), digits, rects)) << step.frame;
    EXPECT_EQ(step.frame >= 0, t.model.IsTicketsTipShown() != FALSE);
  }
  // The next tickets start at the first frame again.
  t.game.OnTicketsWon(Tickets(1001, 5));
  t.game.OnTimer(kTimerTickets);
  EXPECT_EQ(0, t.model.Game.TicketsFrame);
}

TEST(TableTickets, TicketsDuringTheStandReplaceTheAmountAndCutItShort) {
  Table t;
  t.game.OnTicketsWon(Tickets(1001, 120));
  // Five steps lead to frame 4, where the long wait of the stand is set.
  for (int i = 0; i < 5; ++i) t.game.OnTimer(kTimerTickets);
  ASSERT_EQ(kTicketsStandMs, t.host.timers[kTimerTickets]);
  // The animation does not start over. The amount is replaced in place and the long wait becomes
  // an ordinary step, so the next timer goes straight on to frame 5.
  t.game.OnTicketsWon(Tickets(1001, 7));
  EXPECT_EQ(7, t.model.Game.TicketsAmount);
  EXPECT_EQ(kTicketsStepMs, t.host.timers[kTimerTickets]);
  t.game.OnTimer(kTimerTickets);
  EXPECT_EQ(5, t.model.Game.TicketsFrame) << "the shrinking goes on from the stand";
  // A window going away stops the animation's timer with the others.
  t.game.OnDestroy();
  EXPECT_FALSE(t.host.HasTimer(kTimerTickets));
  // A timer message that arrives after the window has gone still counts as handled, but it must
  // not move the animation on.
  EXPECT_TRUE(t.game.OnTimer(kTimerTickets));
  EXPECT_EQ(5, t.model.Game.TicketsFrame);
}

}  // namespace
