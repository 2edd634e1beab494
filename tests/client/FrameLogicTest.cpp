// The main frame's logic apart from its window: the dispatcher's routing table with
// a recording target, the records it frees (counted), the close's question, the
// one-ending-at-a-time guard, the texts of the endings, and the lobby link's
// records (sizes, the exit notice, the departed player).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/FrameEndings.h"
#include "client/LobbyLink.h"
#include "client/ServerDispatch.h"
#include "tests/net/HexBytes.h"

// ---- counting the deletes of chosen addresses ----

namespace {
// These slots count deletes where a flag would only show that one happened, so a record freed
// twice is told apart from one freed once.
const int kWatchSlots = 8;
std::atomic<const void*> g_watched[kWatchSlots];
std::atomic<int> g_deletes[kWatchSlots];

// Called from operator delete, so it must neither allocate nor free.
void NoteDelete(void* p) {
  if (p == nullptr) return;
  for (int i = 0; i < kWatchSlots; ++i)
    if (g_watched[i].load() == p) g_deletes[i].fetch_add(1);
}
}  // namespace

void* operator new(size_t size) {
  // malloc may return null for zero bytes, and that must not be reported as a failed allocation.
  void* p = malloc(size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  NoteDelete(p);
  free(p);
}
void operator delete[](void* p) noexcept {
  NoteDelete(p);
  free(p);
}
// The sized forms note the address themselves. Forwarding to the plain form in addition would
// count one delete twice.
void operator delete(void* p, size_t) noexcept {
  NoteDelete(p);
  free(p);
}
void operator delete[](void* p, size_t) noexcept {
  NoteDelete(p);
  free(p);
}

namespace {

using nettest::Hex;
using nettest::ToHex;

// Slots are numbered in the order of the list, so with header, message and data they are 0, 1 and
// 2. The slots are global: one watch at a time, with no more than kWatchSlots addresses.
struct DeleteWatch {
  explicit DeleteWatch(std::initializer_list<const void*> addresses) {
    int i = 0;
    // A null address does no harm: its slot looks unused and NoteDelete skips null, so its count
    // stays 0.
    for (const void* p : addresses) {
      // The old count is cleared before the address goes in, so leftovers from an earlier watch
      // cannot be added to this one.
      g_deletes[i] = 0;
      g_watched[i] = p;
      ++i;
    }
  }
  ~DeleteWatch() { Stop(); }
  // Ends the watch: freed addresses are soon handed out again, and their later
  // frees are no longer the records'. Counts stay readable.
  void Stop() {
    for (auto& w : g_watched) w = nullptr;
  }
  int Count(int slot) const { return g_deletes[slot].load(); }
};

// ---- the recording target ----

struct Recorder : IServerMessageTarget {
  BOOL chat = TRUE;
  std::vector<std::string> calls;
  // The latest record, copied because the dispatcher frees the message before the test looks at
  // it. Tests read it through the member that fits the id, such as last.CardsPlayed.
  NotificationRecord last;
  bool throwOnTable = false;

  // Logs the call and keeps a copy of the record. The copy's space is zeroed first, so a short
  // record does not leave bytes of the one before it behind.
  template <class T>
  void Note(const char* name, const T& record) {
    calls.push_back(name);
    memset(&last, 0, sizeof last);
    memcpy(&last, &record, sizeof record);
  }
  void Table(const char* name) {
    // Thrown before the name is logged, so a handler that failed does not appear among the calls.
    if (throwOnTable) throw std::runtime_error("a handler failed");
    calls.push_back(name);
  }

  BOOL HasChatPane() const override { return chat; }
  void OnConnectionLost() override { calls.push_back("frame.ConnectionLost"); }
  void ForwardToLobby(const LobbyNoteMsg& m) override { Note("frame.ForwardToLobby", m); }
  void OnSilverShort(const ChairMsg& m) override { Note("frame.SilverShort", m); }
  void OnScoreShort(const ChairMsg& m) override { Note("frame.ScoreShort", m); }
  void OnScoreOver(const ChairMsg& m) override { Note("frame.ScoreOver", m); }
  void OnPlayerQuit(const PlayerQuitMsg& m) override { Note("frame.PlayerQuit", m); }
  void OnLookOnLeft(const LookOnLeftMsg& m) override { Note("frame.LookOnLeft", m); }
  void PlayersLookRequest(const AskLookMsg& m) override { Note("players.LookRequest", m); }
  void PlayersGameResult(const GameOverMsg& m) override { Note("players.GameResult", m); }
  void PlayersClearAllowed() override { calls.push_back("players.ClearAllowed"); }
  void ChatPlayerStarted(const EnterGameRequest& m) override { Note("chat.PlayerStarted", m); }
  void ChatLookPermission(const LookAnswerMsg& m) override { Note("chat.LookPermission", m); }
  void TablePlayerReady(const EnterGameRequest& m) override { Table("table.PlayerReady"); }
  void TableCardsPlayed(const CardsPlayedMsg& m) override {
    // Among the table handlers only this one keeps its record, for the test of short data.
    Table("table.CardsPlayed");
    memset(&last, 0, sizeof last);
    memcpy(&last, &m, sizeof m);
  }
  void TablePlayerPassed(const PassedMsg& m) override { Table("table.PlayerPassed"); }
  void TableGameOver(const GameOverMsg& m) override { Table("table.GameOver"); }
  void TablePartnerCards(const HandShownMsg& m) override { Table("table.PartnerCards"); }
  void TableGameDrawn(const HandShownMsg& m) override { Table("table.GameDrawn"); }
  void TableGameStart(const GameStartMsg& m) override { Table("table.GameStart"); }
  void TableLookAnswer(const LookAnswerMsg& m) override { Table("table.LookAnswer"); }
  void TableExchangeActivity(const ExchangeActivityMsg& m) override { Table("table.ExchangeActivity"); }
  void TableTicketsWon(const TicketsWonMsg& m) override { Table("table.TicketsWon"); }
};

const int32_t kSerial = 7;

// A message as the network thread posts it: both records and the data on the heap.
struct Posted {
  // Nothing in this struct frees the three blocks: DispatchServerMessage takes them over, and
  // deleting them here would free them twice.
  DeliveryHeader* header;
  NetMessage* message;
  Posted(int32_t id, size_t length, int32_t serial = kSerial, BYTE fill = 0) {
    header = new DeliveryHeader();
    memset(header, 0, sizeof *header);
    header->serial = serial;
    message = new NetMessage();
    memset(message, 0, sizeof *message);
    // The dispatcher finds the message id in the second header word.
    message->header[1] = id;
    message->length = (int32_t)length;
    // With length 0 the data pointer stays null from the memset above, which is how an empty
    // message looks.
    if (length > 0) {
      message->data = new BYTE[length];
      memset(message->data, fill, length);
    }
  }
};

std::string Joined(const std::vector<std::string>& calls) {
  std::string s;
  for (const std::string& c : calls) s += (s.empty() ? "" : " ") + c;
  return s;
}

// ---- the routing table ----

struct Route {
  int32_t id;
  BOOL chat;
  const char* calls;
};

// Some ids go to two handlers and the order counts: 101004 reaches the players before the table.
// Without a chat pane, 101000 and 101031 lose only their chat call.
TEST(Dispatch, EveryIdReachesItsHandlersInOrder) {
  const Route routes[] = {
      {1, TRUE, "frame.ConnectionLost"},
      {2, TRUE, "frame.ConnectionLost"},
      {100106, TRUE, "players.LookRequest"},
      {100998, TRUE, "frame.ForwardToLobby"},
      {101000, TRUE, "table.PlayerReady chat.PlayerStarted"},
      {101000, FALSE, "table.PlayerReady"},
      {101002, TRUE, "table.CardsPlayed"},
      {101003, TRUE, "table.PlayerPassed"},
      {101004, TRUE, "players.GameResult table.GameOver"},
      {101010, TRUE, "table.PartnerCards"},
      {101013, TRUE, "frame.SilverShort"},
      {101014, TRUE, "frame.ScoreShort"},
      {101016, TRUE, "frame.ScoreOver"},
      {101021, TRUE, "players.ClearAllowed table.GameDrawn"},
      {101022, TRUE, "frame.PlayerQuit"},
      {101023, TRUE, "frame.LookOnLeft"},
      {101030, TRUE, "table.GameStart"},
      {101031, TRUE, "chat.LookPermission table.LookAnswer"},
      {101031, FALSE, "table.LookAnswer"},
      {102000, TRUE, "table.ExchangeActivity"},
      {102001, TRUE, "table.TicketsWon"},
      {100107, TRUE, ""},
      {101001, TRUE, ""},
      {0, TRUE, ""},
  };
  for (const Route& r : routes) {
    Recorder rec;
    rec.chat = r.chat;
    const NotificationSpec* spec = FindNotificationSpec(r.id);
    // The data gets the length that the table gives for the id, so no record is rejected as empty.
    // Unknown ids and notices without a record get no data.
    Posted p(r.id, spec != nullptr && spec->Length > 0 ? spec->Length : 0);
    // Remembered now, because the message is gone once the dispatcher returns.
    bool hasData = p.message->data != nullptr;
    DeleteWatch watch({p.header, p.message, p.message->data});
    ServerDispatchResult result = DispatchServerMessage(kSerial, p.header, p.message, rec);
    // Stopped before the checks, whose strings allocate and free memory and could reuse a watched
    // address.
    watch.Stop();
    EXPECT_EQ(r.calls, Joined(rec.calls)) << r.id << (r.chat ? "" : " without chat");
    // The last three ids are in no route: they call nothing and report unknown, but their records
    // must still be freed once.
    EXPECT_EQ(spec != nullptr ? DISPATCH_DONE : DISPATCH_UNKNOWN, result) << r.id;
    EXPECT_EQ(1, watch.Count(0)) << r.id;
    EXPECT_EQ(1, watch.Count(1)) << r.id;
    // Slot 2 holds null when there was no data, and its count is then 0, not 1.
    if (hasData) {
      EXPECT_EQ(1, watch.Count(2)) << r.id;
    }
  }
}

// The messages carry serial 6 while the current connection is 7. Ids 1 and 2 matter most: a late
// notice of an old connection must not end the new one.
TEST(Dispatch, MessagesOfAnotherConnectionAreFreedUnread) {
  for (int32_t id : {1, 2, 101002, 101022}) {
    Recorder rec;
    Posted p(id, 140, kSerial - 1);
    DeleteWatch watch({p.header, p.message, p.message->data});
    ServerDispatchResult result = DispatchServerMessage(kSerial, p.header, p.message, rec);
    watch.Stop();
    EXPECT_EQ(DISPATCH_STALE, result) << id;
    EXPECT_TRUE(rec.calls.empty()) << id;
    EXPECT_EQ(1, watch.Count(0));
    EXPECT_EQ(1, watch.Count(1));
    EXPECT_EQ(1, watch.Count(2));
  }
}

TEST(Dispatch, EmptyRecordsAreDroppedAndTheConnectionNoticesNeedNone) {
  // Each of these ids needs a record, so with no data its handler must not run, not even with a
  // zeroed one.
  for (int32_t id : {100106, 101002, 101004, 101022, 101030}) {
    Recorder rec;
    Posted p(id, 0);
    DeleteWatch watch({p.header, p.message});
    ServerDispatchResult result = DispatchServerMessage(kSerial, p.header, p.message, rec);
    watch.Stop();
    EXPECT_EQ(DISPATCH_EMPTY, result) << id;
    EXPECT_TRUE(rec.calls.empty()) << id;
    EXPECT_EQ(1, watch.Count(0));
    EXPECT_EQ(1, watch.Count(1));
  }
  // A length without data is no data.
  Recorder rec;
  Posted p(101002, 0);
  // The length claims 140 bytes while the data pointer is null, so judging by the length alone
  // would read through null.
  p.message->length = 140;
  EXPECT_EQ(DISPATCH_EMPTY, DispatchServerMessage(kSerial, p.header, p.message, rec));
  // The connection's notices carry nothing and are handled all the same.
  Recorder lost;
  Posted q(1, 0);
  EXPECT_EQ(DISPATCH_DONE, DispatchServerMessage(kSerial, q.header, q.message, lost));
  EXPECT_EQ("frame.ConnectionLost", Joined(lost.calls));
}

TEST(Dispatch, ShortRecordsAreReadZeroFilled) {
  Recorder rec;
  // Eight bytes cover just the first two fields, the chair and the first card. The rest must read
  // as zero, not as whatever lies behind the short block.
  Posted p(101002, 8);
  const int32_t first[2] = {2, 55};  // chair 2, one card
  memcpy(p.message->data, first, sizeof first);
  EXPECT_EQ(DISPATCH_DONE, DispatchServerMessage(kSerial, p.header, p.message, rec));
  ASSERT_EQ("table.CardsPlayed", Joined(rec.calls));
  EXPECT_EQ(2, rec.last.CardsPlayed.Chair);
  EXPECT_EQ(55, rec.last.CardsPlayed.Cards[0]);
  EXPECT_EQ(0, rec.last.CardsPlayed.Cards[1]);
  EXPECT_EQ(0, rec.last.CardsPlayed.NextChair);
  EXPECT_EQ(0, rec.last.CardsPlayed.CardsLeft);

  // Longer data is read only as far as the record goes; bad chairs are bounded.
  Recorder quit;
  // All 400 bytes are 0x7F, so each field arrives as 0x7F7F7F7F. That is no chair and becomes -1,
  // while Forced is passed on unchanged.
  Posted q(101022, 400, kSerial, 0x7F);
  EXPECT_EQ(DISPATCH_DONE, DispatchServerMessage(kSerial, q.header, q.message, quit));
  ASSERT_EQ("frame.PlayerQuit", Joined(quit.calls));
  EXPECT_EQ(-1, quit.last.PlayerQuit.Chair);
  EXPECT_EQ(0x7F7F7F7F, quit.last.PlayerQuit.Forced);
}

TEST(Dispatch, RecordsAreFreedWhenAHandlerThrows) {
  Recorder rec;
  rec.throwOnTable = true;
  // 101003 goes to a table handler, the kind that throws here.
  Posted p(101003, 12);
  DeleteWatch watch({p.header, p.message, p.message->data});
  bool thrown = false;
  try {
    DispatchServerMessage(kSerial, p.header, p.message, rec);
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  watch.Stop();
  // The exception has to reach the caller, and the records must be freed on that way out too.
  EXPECT_TRUE(thrown);
  EXPECT_EQ(1, watch.Count(0));
  EXPECT_EQ(1, watch.Count(1));
  EXPECT_EQ(1, watch.Count(2));
}

TEST(Dispatch, MissingRecordsAreTolerated) {
  Recorder rec;
  DeliveryHeader* header = new DeliveryHeader();
  memset(header, 0, sizeof *header);
  DeleteWatch watch({header});
  // Serial 0 equals the one in the zeroed header, so the result comes from the missing message and
  // not from a stale connection.
  ServerDispatchResult result = DispatchServerMessage(0, header, nullptr, rec);
  watch.Stop();
  EXPECT_EQ(DISPATCH_NO_MESSAGE, result);
  EXPECT_EQ(1, watch.Count(0));
  NetMessage* message = new NetMessage();
  memset(message, 0, sizeof *message);
  // Id 1 would report a lost connection if it were routed. Without a header there is no serial to
  // compare, so the message counts as stale and no handler runs.
  message->header[1] = 1;
  EXPECT_EQ(DISPATCH_STALE, DispatchServerMessage(0, nullptr, message, rec));
  EXPECT_TRUE(rec.calls.empty());
}

// ---- the close's question ----

TEST(CloseDecision, Table) {
  struct Row {
    BOOL lookOn;
    int running;
    BOOL refused;
    CloseVerdict verdict;
    bool asked;
  };
  // A refusal matters only while a game is running: with 0 running the close goes ahead either
  // way, with 1 it is refused. A player who looks on may leave at any time.
  const Row rows[] = {
      {FALSE, 0, FALSE, CLOSE_PROCEED, true},  {FALSE, 0, TRUE, CLOSE_PROCEED, true},
      {FALSE, 1, FALSE, CLOSE_CONFIRM, true},  {FALSE, 1, TRUE, CLOSE_REFUSE, true},
      {FALSE, 5, FALSE, CLOSE_CONFIRM, true},  {TRUE, 0, FALSE, CLOSE_PROCEED, false},
      {TRUE, 1, FALSE, CLOSE_PROCEED, false},  {TRUE, 1, TRUE, CLOSE_PROCEED, false},
  };
  for (const Row& r : rows) {
    bool asked = false;
    // The running state comes through a callback so that the test can see whether it was asked
    // for. For one who looks on it must not be.
    CloseVerdict v = DecideClose(r.lookOn, r.refused, [&] {
      asked = true;
      return r.running;
    });
    EXPECT_EQ(r.verdict, v) << r.lookOn << r.running << r.refused;
    EXPECT_EQ(r.asked, asked) << r.lookOn << r.running << r.refused;
  }
}

// ---- one ending at a time ----

TEST(EndingGuard, ACloseDuringABoxRunsAfterIt) {
  CEndingGuard g;
  // A close that arrives while a box is open is put off, and two of them merge into one. EndBox
  // returns TRUE once, and its caller must then run the close.
  ASSERT_TRUE(g.BeginBox());
  EXPECT_FALSE(g.BeginBox());  // a second notice shows nothing
  EXPECT_EQ(CEndingGuard::CLOSE_DEFERRED, g.OnCloseArrived());
  EXPECT_EQ(CEndingGuard::CLOSE_DEFERRED, g.OnCloseArrived());
  EXPECT_TRUE(g.EndBox());   // run it now
  EXPECT_FALSE(g.EndBox());  // and only once
  // CLOSE_RUN also marks the guard as closing, which is why the same call on the next line is
  // ignored.
  EXPECT_EQ(CEndingGuard::CLOSE_RUN, g.OnCloseArrived());
  EXPECT_EQ(CEndingGuard::CLOSE_IGNORED, g.OnCloseArrived());  // inside the close's own steps
  g.CloseCommitted();
  EXPECT_EQ(CEndingGuard::CLOSE_IGNORED, g.OnCloseArrived());
  // After the commit no box may open any more, as the window is on its way out.
  EXPECT_FALSE(g.BeginBox());
}

TEST(EndingGuard, TheClosesOwnQuestion) {
  // Kept: a close that came during the question runs again afterwards.
  CEndingGuard kept;
  ASSERT_EQ(CEndingGuard::CLOSE_RUN, kept.OnCloseArrived());
  // The close may open its own question although the guard is already closing. While that box is
  // open, a further close is deferred, not ignored.
  ASSERT_TRUE(kept.BeginBox());
  EXPECT_EQ(CEndingGuard::CLOSE_DEFERRED, kept.OnCloseArrived());
  // The deferred close is handed over here, but the guard counts as closing until CloseKept.
  // Without that call the next OnCloseArrived would be ignored.
  EXPECT_TRUE(kept.EndBox());
  kept.CloseKept();
  EXPECT_FALSE(kept.IsClosing());
  EXPECT_EQ(CEndingGuard::CLOSE_RUN, kept.OnCloseArrived());
  // Committed: the one that came meanwhile is dropped.
  CEndingGuard gone;
  ASSERT_EQ(CEndingGuard::CLOSE_RUN, gone.OnCloseArrived());
  ASSERT_TRUE(gone.BeginBox());
  EXPECT_EQ(CEndingGuard::CLOSE_DEFERRED, gone.OnCloseArrived());
  // Committing comes before EndBox here, and it discards the deferred close, so EndBox has nothing
  // to hand back.
  gone.CloseCommitted();
  EXPECT_FALSE(gone.EndBox());
  EXPECT_EQ(CEndingGuard::CLOSE_IGNORED, gone.OnCloseArrived());
}

// The two requests have separate latches: taking the leave request does not use up the exit
// notice.
TEST(EndingGuard, LeaveAndExitNoticeGoOutOnce) {
  CEndingGuard g;
  EXPECT_TRUE(g.TakeLeaveRequest());
  EXPECT_FALSE(g.TakeLeaveRequest());
  EXPECT_TRUE(g.TakeExitNotice());
  EXPECT_FALSE(g.TakeExitNotice());
}

// ---- texts ----

RoomInfo Room(const char* name, const char* table) {
  RoomInfo room;
  memset(&room, 0, sizeof room);
  // strncpy writes no terminator when the name fills the field, so code that reads these fields
  // must stop at their size.
  strncpy(room.RoomName, name, sizeof room.RoomName);
  strncpy(room.TableName, table, sizeof room.TableName);
  return room;
}

TEST(EndingTexts, ConnectionLost) {
  RoomInfo room = Room("R", "T");
  // The place at the table is named, and the loss recorded, only when the first flag is set and
  // the player is not looking on. One who looks on is still disconnected but gets the short text.
  ConnectionLostOutcome seated = DecideConnectionLost(TRUE, FALSE, room);
  EXPECT_STREQ("与服务器连接断开，请尽快重入房间续玩。\n您的位置【R_T】", seated.Text);
  EXPECT_TRUE(seated.Disconnect);
  EXPECT_EQ(1, seated.LostWhileSeated);
  ConnectionLostOutcome watcher = DecideConnectionLost(TRUE, TRUE, room);
  EXPECT_STREQ("与服务器连接断开", watcher.Text);
  EXPECT_TRUE(watcher.Disconnect);
  EXPECT_EQ(0, watcher.LostWhileSeated);
  // With the first flag off, looking on makes no difference: short text, no disconnect, nothing
  // recorded.
  for (BOOL lookOn : {FALSE, TRUE}) {
    ConnectionLostOutcome idle = DecideConnectionLost(FALSE, lookOn, room);
    EXPECT_STREQ("与服务器连接断开", idle.Text);
    EXPECT_FALSE(idle.Disconnect);
    EXPECT_EQ(0, idle.LostWhileSeated);
  }
  // Names that fill their fields are read inside them.
  memset(room.RoomName, 'a', sizeof room.RoomName);
  // Neither name has a terminator now. Reading past the first would run into the bytes behind it,
  // and the expected text would not be found.
  memset(room.TableName, 'b', sizeof room.TableName);
  ConnectionLostOutcome full = DecideConnectionLost(TRUE, FALSE, room);
  EXPECT_NE(std::string::npos, std::string(full.Text).find(std::string(64, 'a') + "_" + std::string(64, 'b') + "】"));
}

TEST(EndingTexts, PlayerQuitAndTheTableEnds) {
  // The losses come as negative numbers and are shown negated: -300 and -6 read as 300 and 6.
  PlayerQuitMsg forced = {1, 1, -300, -6};
  EXPECT_STREQ("li[Li] 已经强行退出，游戏结束。(扣除300两,6分)", PlayerQuitText("li[Li]", forced));
  // The same amounts without the forced flag: the text changes and leaves them out.
  PlayerQuitMsg left = {1, 0, -300, -6};
  EXPECT_STREQ("li 已经离开，游戏结束。", PlayerQuitText("li", left));
  // INT32_MIN has no positive counterpart in 32 bits, so the text keeps it as it is, while 5 turns
  // into -5.
  PlayerQuitMsg odd = {1, 1, INT32_MIN, 5};
  EXPECT_STREQ("x 已经强行退出，游戏结束。(扣除-2147483648两,-5分)", PlayerQuitText("x", odd));

  SeatTable players;
  memset(players, 0, sizeof players);
  strncpy(players[2].UserName, "wang", sizeof players[2].UserName);
  EXPECT_STREQ("wang的银子不够了，这一桌游戏结束。", TableEndText("%s的银子不够了，这一桌游戏结束。", players, 2));
  // Chairs -1 and 4 lie just outside the seats 0 to 3. They give an empty text instead of reading
  // a name outside the table.
  EXPECT_STREQ("", TableEndText("%s的积分不够了，这一桌游戏结束。", players, -1));
  EXPECT_STREQ("", TableEndText("%s的积分不够了，这一桌游戏结束。", players, 4));
  EXPECT_STREQ("wang已经退出,游戏结束", PlayerLeftText("wang"));
}

TEST(EndingTexts, WatchedName) {
  SeatTable players;
  memset(players, 0, sizeof players);
  memset(players[1].UserName, 'z', sizeof players[1].UserName);  // no terminator
  PlayerInfo watcher;
  memset(&watcher, 0, sizeof watcher);
  watcher.LookOn = 1;
  watcher.Chair = 1;
  FillWatchedName(&watcher, players);
  // Compared as 32 raw bytes, because the copied name has no terminator and a string compare would
  // run on.
  EXPECT_EQ(0, memcmp(watcher.WatchedName, players[1].UserName, 32));
  PlayerInfo distant = watcher;
  // The copy came with the name already filled in, so it is cleared first; a zero afterwards then
  // shows that chair 9 wrote nothing.
  memset(distant.WatchedName, 0, sizeof distant.WatchedName);
  distant.Chair = 9;
  FillWatchedName(&distant, players);
  EXPECT_EQ(0, distant.WatchedName[0]);
  PlayerInfo seated = distant;
  // Chair 1 has a name to copy, so only the cleared look-on flag can keep the field empty.
  seated.LookOn = 0;
  seated.Chair = 1;
  FillWatchedName(&seated, players);
  EXPECT_EQ(0, seated.WatchedName[0]);
}

// ---- the lobby link ----

TEST(LobbyLink, RecordSizes) {
  EXPECT_EQ(1900u, LobbyRecordMinSize(1));
  EXPECT_EQ(320u, LobbyRecordMinSize(4));
  EXPECT_EQ(16u, LobbyRecordMinSize(6));
  EXPECT_EQ(320u, LobbyRecordMinSize(7));
  EXPECT_EQ(280u, LobbyRecordMinSize(14));
  // Zero stands for a type without a known size, and the types next to the known ones are tried to
  // catch a range where single values are meant.
  for (uint32_t other : {0u, 2u, 3u, 5u, 13u, 15u}) EXPECT_EQ(0u, LobbyRecordMinSize(other)) << other;
}

// Turns a launch line, with its surrounding quotes, into parameters. A line that does not parse
// fails the check here but does not stop the test.
LaunchParams Launch(const char* line) {
  LaunchParams p;
  EXPECT_EQ(LAUNCH_OK, ParseLaunchLine(line, &p));
  return p;
}

TEST(LobbyLink, ExitNoticeByteForByte) {
  LaunchParams launch = Launch("\"7|h|21|4027580|99|1001|3|2|0|0|T|1\"");
  ExitNotice notice;
  BuildExitNotice(launch, 0x000A0B0C, 1, 1, 3, &notice);
  // Words are stored low byte first: 0x000A0B0C gives 0c0b0a00 and 1001, which is 0x3E9, gives
  // e9030000. Nine words make 36 bytes, and 304 zero digits add 152 more, 188 in all.
  EXPECT_EQ("0c0b0a00" "e9030000" "03000000" "02000000" "01000000" "00000000" "01000000" "07000000" "03000000" +
                std::string(304, '0'),
            ToHex(reinterpret_cast<const uint8_t*>(&notice), sizeof notice));
  EXPECT_EQ(5u, ExitNoticeType(1));
  EXPECT_EQ(2u, ExitNoticeType(0));
  // Built over the notice filled above, so a window of 0 must be written and not skipped.
  BuildExitNotice(launch, 0, 0, 0, 0, &notice);
  EXPECT_EQ(0u, notice.GameWindow);
}

TEST(LobbyLink, DepartedPlayerChecks) {
  LaunchParams launch = Launch("\"7|h|21|4027580|99|1001|3|2|0|0|T|1\"");
  struct Row {
    uint32_t window;
    int32_t table;
    int32_t chair;
    BOOL goesOn;
    BOOL accepted;
  };
  // The launch line gives window 4027580 and table 3. Each refused row has one thing wrong: the
  // game does not go on, the window or the table is off by one, or the chair lies outside 0 to 3.
  const Row rows[] = {
      {4027580, 3, 1, TRUE, TRUE},   {4027580, 3, 0, TRUE, TRUE},   {4027580, 3, 3, TRUE, TRUE},
      {4027580, 3, 1, FALSE, FALSE}, {4027581, 3, 1, TRUE, FALSE},  {4027580, 4, 1, TRUE, FALSE},
      {4027580, 3, 4, TRUE, FALSE},  {4027580, 3, -1, TRUE, FALSE},
  };
  for (const Row& r : rows) {
    PlayerLeftData d = {r.window, 0, r.table, r.chair};
    EXPECT_EQ(r.accepted, AcceptPlayerLeft(d, launch, r.goesOn)) << r.window << " " << r.table << " " << r.chair;
  }
}

}  // namespace
