// The game protocol above the message connection: request and notification ids,
// the bodies of every request, the records of every notification, builders for
// the bodies and a bounded reader for the records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/GameRecords.h"
#include "client/LaunchParams.h"
#include "platform/afx/CString.h"

// Requests (client to server).
enum : int32_t {
  GM_CHECK_VERSION = 20001,
  GM_ENTER_GAME = 100099,
  GM_START = 100100,
  GM_PLAY_CARDS = 100102,
  GM_PASS = 100103,
  GM_ALLOW_LOOK = 100105,
  GM_ASK_LOOK = 100106,  // also the notification that passes the question on
  GM_LEAVE_TABLE = 100120,
  GM_GAME_RUNNING = 100150,
  GM_GET_TABLE = 100151,
  GM_PASS_TIMED_OUT = 100160,
  GM_PLAY_TIMED_OUT = 100161,
  GM_CALL_PLAYER = 100200,
  GM_CHAT = 100201,
  GM_DEAL_FINISHED = 102002,
};

// Notifications (server to client); 1 and 2 are the connection's own notices.
enum : int32_t {
  GM_CONNECTION_CLOSED = 1,
  GM_CONNECTION_FAILED = 2,
  GM_LOBBY_NOTE = 100998,
  GM_PLAYER_READY = 101000,
  GM_CARDS_PLAYED = 101002,
  GM_PASSED = 101003,
  GM_GAME_OVER = 101004,
  GM_PARTNER_CARDS = 101010,
  GM_SILVER_SHORT = 101013,
  GM_SCORE_SHORT = 101014,
  GM_SCORE_OVER = 101016,
  GM_GAME_DRAWN = 101021,
  GM_PLAYER_QUIT = 101022,
  GM_LOOKON_LEFT = 101023,
  GM_GAME_START = 101030,
  GM_LOOK_ANSWER = 101031,
  GM_EXCHANGE_ACTIVITY = 102000,
  GM_TICKETS_WON = 102001,
};

// Result codes of waiting requests.
enum : int32_t {
  GM_RESULT_OK = 10,
  GM_RESULT_NOT_STARTED = 100501,  // a watcher came before the game started
  GM_RESULT_ENTER_FAILED = 100502,
  GM_RESULT_ENTER_FAILED2 = 100503,
};

// Byte limits of texts that travel in fixed fields.
const size_t kChatTextLimit = 71;
const size_t kDealNameLimit = 31;

struct RequestHead {
  int32_t UserId;
  int32_t RoomId;
  int32_t TableNo;
  int32_t Chair;
};

struct EnterGameRequest {
  int32_t UserId;
  int32_t LobbyValue4;   // PlayerInfo +4
  int32_t WatcherMark;   // kEnterWatcherMark for a watcher, else 0
  int32_t GameId;
  int32_t LobbyValue;
  int32_t RoomId;
  int32_t Silver;
  int32_t LobbyValue84;  // PlayerInfo +84
  int32_t Score;
  int32_t TableNo;
  int32_t Chair;  // also [10] of the player-ready notification
  int32_t Zero44;
  uint32_t RoomOptions;
  int32_t Zero52[2];
  char MachineId[32];
  int32_t EnterValue92;
  int32_t EnterValue96;
  uint32_t TableOptions;
  int32_t EnterValue104;
  int32_t Zero108[2];
};
const int32_t kEnterWatcherMark = 15;

struct PlayCardsRequest {  // also the timed-out play on behalf of the next chair
  RequestHead Head;
  int32_t Cards[kHandSlots];  // one entry per hand slot, -1 where nothing is played
  int32_t CardType;
  int32_t MustLead;
  int32_t Zero132[2];
};

struct TableRequest {  // pass, ask to see cards, game running, timed-out pass
  RequestHead Head;
  int32_t Zero16[2];
};

struct AllowLookRequest {
  RequestHead Head;
  int32_t WatcherId;
  int32_t Allow;
  int32_t Zero24[2];
};

struct LeaveTableRequest {
  RequestHead Head;
  int32_t LookOn;
  int32_t Kind;  // 1 the user leaves, 0 he reports that another player has gone
  int32_t LeaverChair;
  int32_t LeaverId;
  int32_t Zero32[2];
};

struct GetTableRequest {
  RequestHead Head;
  int32_t LookOn;
  int32_t Zero20[2];
};

struct CallPlayerRequest {
  RequestHead Head;
  int32_t CalledChair;  // -1 when he is not seated
  int32_t Zero20[2];
};

struct ChatRequest {
  RequestHead Head;
  char Text[72];
};

struct DealFinishedRequest {
  RequestHead Head;
  char Name[32];
};

// Replies.
struct VersionReply {
  int32_t Verdict;
  int32_t Value;
  BYTE Reserved8[20];
};

struct PlayReply {  // to play and pass
  int32_t NextChair;
  int32_t NextMustLead;
  int32_t Reserved8[2];
};

// Notification records.
struct AskLookMsg {
  int32_t WatcherId;
};
struct LobbyNoteMsg {
  int32_t Value;
};
struct CardsPlayedMsg {
  int32_t Chair;
  int32_t Cards[kHandSlots];  // -1 after the last one
  int32_t CardType;
  int32_t ClearOthers;
  int32_t NextChair;
  int32_t NextMustLead;
  int32_t Reserved32[2];
  int32_t CardsLeft;
};
struct PassedMsg {
  int32_t Chair;
  int32_t NextChair;
  int32_t NextMustLead;
};
struct GameOverMsg {
  int32_t ShownChair[2];
  int32_t FirstCards[kHandSlots];
  int32_t SecondCards[kHandSlots];
  int32_t Doublings;
  int32_t KindBits;
  int32_t SilverDelta[kSeatCount];
  int32_t ScoreDelta[kSeatCount];
  int32_t Reserved66[8];
  char LevelText[kSeatCount][16];
};
struct HandShownMsg {  // partner cards, drawn game
  int32_t Chair;
  int32_t Cards[kHandSlots];
};
struct ChairMsg {  // silver short, score short, score over
  int32_t Chair;
};
struct PlayerQuitMsg {
  int32_t Chair;
  int32_t Forced;  // 0 he left, else he was forced out
  int32_t SilverDeducted;
  int32_t ScoreDeducted;
};
struct LookOnLeftMsg {
  int32_t Reserved0;
  int32_t WatcherId;
};
struct GameStartMsg {
  int32_t BaseSilver;
  int32_t BaseScore;
  int32_t Round;
  int32_t Dealer;
  int32_t FirstPlayer;
  int32_t SplitIndex;  // where the deal pile is cut
  int32_t TurnedCard;
  int32_t ShowTurnedCard;
  int32_t OwnCards[kHandSlots];
  int32_t Reserved35;
  int32_t PartnerOpen;
  int32_t Reserved37[2];
  int32_t PartnerCards[kHandSlots];
  int32_t SecondsPerTurn;
  int32_t AutoPlayLimit;
};
struct LookAnswerMsg {
  int32_t PlayerId;
  int32_t PlayerChair;
  int32_t WatcherId;
  int32_t Allowed;
  int32_t Cards[kHandSlots];
};
struct ExchangeActivityMsg {
  int32_t Reserved0[4];
  int32_t ActivityId;  // greater than 0 shows the exchange button
};
struct TicketsWonMsg {
  int32_t UserId;
  int32_t Reserved4[3];
  int32_t Tickets;
};

static_assert(sizeof(RequestHead) == 16, "RequestHead");
static_assert(sizeof(EnterGameRequest) == 116, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, WatcherMark) == 8, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, GameId) == 12, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, LobbyValue) == 16, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, RoomId) == 20, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, Silver) == 24, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, LobbyValue84) == 28, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, Score) == 32, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, TableNo) == 36, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, Chair) == 40, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, RoomOptions) == 48, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, MachineId) == 60, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, EnterValue92) == 92, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, EnterValue96) == 96, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, TableOptions) == 100, "EnterGameRequest");
static_assert(offsetof(EnterGameRequest, EnterValue104) == 104, "EnterGameRequest");
static_assert(sizeof(PlayCardsRequest) == 140, "PlayCardsRequest");
static_assert(offsetof(PlayCardsRequest, CardType) == 124, "PlayCardsRequest");
static_assert(offsetof(PlayCardsRequest, MustLead) == 128, "PlayCardsRequest");
static_assert(sizeof(TableRequest) == 24, "TableRequest");
static_assert(sizeof(AllowLookRequest) == 32, "AllowLookRequest");
static_assert(sizeof(LeaveTableRequest) == 40, "LeaveTableRequest");
static_assert(offsetof(LeaveTableRequest, LeaverId) == 28, "LeaveTableRequest");
static_assert(sizeof(GetTableRequest) == 28, "GetTableRequest");
static_assert(sizeof(CallPlayerRequest) == 28, "CallPlayerRequest");
static_assert(sizeof(ChatRequest) == 88, "ChatRequest");
static_assert(sizeof(DealFinishedRequest) == 48, "DealFinishedRequest");
static_assert(sizeof(VersionReply) == 28, "VersionReply");
static_assert(sizeof(PlayReply) == 16, "PlayReply");
static_assert(sizeof(CardsPlayedMsg) == 140, "CardsPlayedMsg");
static_assert(offsetof(CardsPlayedMsg, CardType) == 28 * 4, "CardsPlayedMsg");
static_assert(offsetof(CardsPlayedMsg, CardsLeft) == 34 * 4, "CardsPlayedMsg");
static_assert(sizeof(PassedMsg) == 12, "PassedMsg");
static_assert(sizeof(GameOverMsg) == 360, "GameOverMsg");
static_assert(offsetof(GameOverMsg, SecondCards) == 29 * 4, "GameOverMsg");
static_assert(offsetof(GameOverMsg, Doublings) == 56 * 4, "GameOverMsg");
static_assert(offsetof(GameOverMsg, KindBits) == 57 * 4, "GameOverMsg");
static_assert(offsetof(GameOverMsg, SilverDelta) == 58 * 4, "GameOverMsg");
static_assert(offsetof(GameOverMsg, ScoreDelta) == 62 * 4, "GameOverMsg");
static_assert(offsetof(GameOverMsg, LevelText) == 74 * 4, "GameOverMsg");
static_assert(sizeof(HandShownMsg) == 112, "HandShownMsg");
static_assert(sizeof(PlayerQuitMsg) == 16, "PlayerQuitMsg");
static_assert(sizeof(LookOnLeftMsg) == 8, "LookOnLeftMsg");
static_assert(sizeof(GameStartMsg) == 272, "GameStartMsg");
static_assert(offsetof(GameStartMsg, OwnCards) == 8 * 4, "GameStartMsg");
static_assert(offsetof(GameStartMsg, PartnerOpen) == 36 * 4, "GameStartMsg");
static_assert(offsetof(GameStartMsg, PartnerCards) == 39 * 4, "GameStartMsg");
static_assert(offsetof(GameStartMsg, SecondsPerTurn) == 66 * 4, "GameStartMsg");
static_assert(sizeof(LookAnswerMsg) == 124, "LookAnswerMsg");
static_assert(sizeof(ExchangeActivityMsg) == 20, "ExchangeActivityMsg");
static_assert(sizeof(TicketsWonMsg) == 20, "TicketsWonMsg");

// ---- Building request bodies (every body is zero-filled first) ----

// The head of a table request: user, room, table and the given chair.
RequestHead MakeRequestHead(const LaunchParams& launch, int32_t chair);
// With the user's own chair.
RequestHead MakeRequestHead(const LaunchParams& launch);
// The chair after the user's, for the requests made on the next player's behalf.
int32_t NextChair(int32_t chair);

// own: the user's own record (FindOwnRecord), or null: its four fields are then 0.
// The machine id is copied up to 31 characters.
void BuildEnterGameRequest(const LaunchParams& launch, const RoomInfo& room, const PlayerInfo* own,
                           const char* machineId, EnterGameRequest* body);
// Slots beyond count (bounded to 0..27) are -1.
void BuildPlayCards(const LaunchParams& launch, const int32_t* cards, int count, int32_t cardType,
                    int32_t mustLead, PlayCardsRequest* body);
void BuildPlayTimedOut(const LaunchParams& launch, PlayCardsRequest* body);
void BuildPass(const LaunchParams& launch, TableRequest* body);
void BuildPassTimedOut(const LaunchParams& launch, TableRequest* body);
void BuildAskLook(const LaunchParams& launch, TableRequest* body);
void BuildGameRunning(const LaunchParams& launch, TableRequest* body);
void BuildAllowLook(const LaunchParams& launch, int32_t watcherId, BOOL allow, AllowLookRequest* body);
void BuildLeaveTable(const LaunchParams& launch, int32_t kind, int32_t leaverChair, int32_t leaverId,
                     LeaveTableRequest* body);
void BuildGetTable(const LaunchParams& launch, GetTableRequest* body);
void BuildCallPlayer(const LaunchParams& launch, int32_t calledChair, CallPlayerRequest* body);
// The text is cut to 71 bytes at a GBK character boundary.
void BuildChat(const LaunchParams& launch, const char* text, ChatRequest* body);
// The name is cut to 31 bytes at a GBK character boundary.
void BuildDealFinished(const LaunchParams& launch, const char* displayName, DealFinishedRequest* body);

// ---- Reading notifications ----

struct NotificationSpec {
  int32_t Id;
  const char* Name;
  DWORD Length;  // how far the record is read; 0 for the connection's notices
};

// The catalogue entry of a notification id, null for an id that is not in it
// (such a message is dropped).
const NotificationSpec* FindNotificationSpec(int32_t id);
const NotificationSpec* NotificationSpecs(int* count);

union NotificationRecord {
  AskLookMsg AskLook;
  LobbyNoteMsg LobbyNote;
  EnterGameRequest PlayerReady;
  CardsPlayedMsg CardsPlayed;
  PassedMsg Passed;
  GameOverMsg GameOver;
  HandShownMsg HandShown;
  ChairMsg Chair;
  PlayerQuitMsg PlayerQuit;
  LookOnLeftMsg LookOnLeft;
  GameStartMsg GameStart;
  LookAnswerMsg LookAnswer;
  ExchangeActivityMsg ExchangeActivity;
  TicketsWonMsg TicketsWon;
  BYTE Raw[360];
};

enum NotificationReadResult {
  NOTE_OK = 0,
  NOTE_UNKNOWN = 1,  // not in the catalogue: drop it
  NOTE_EMPTY = 2,    // a record was due but no data came: ignore it
};

// Copies at most the catalogue's length of data into a zeroed record (missing
// bytes read as zero, extra bytes are ignored) and bounds what the handlers use
// as indexes: chairs outside 0..3 become -1, card ids outside 0..107 become -1
// (a look answer's list that is no hand becomes all -1, see CountHandIds),
// cards-left counts are bounded to 0..27, turn seconds and limits to 0 and more,
// and the player-ready machine id is terminated.
NotificationReadResult ReadNotification(int32_t id, const void* data, DWORD size, NotificationRecord* record);

// ---- Reading replies ----

// A play or pass reply body: at least 16 bytes, or nothing changes (FALSE). A
// next chair outside 0..3 becomes -1.
BOOL ReadPlayReply(const void* data, DWORD size, PlayReply* reply);

// ---- Game over ----

enum GameOverKind {
  KOU_SINGLE = 0,  // "单扣"
  KOU_DOUBLE = 1,  // "双扣"
  KOU_SELF = 2,    // "自扣"
};
GameOverKind GetGameOverKind(int32_t kindBits);
const char* GameOverKindText(GameOverKind kind);
// Bit 1: both shown hands; otherwise only the first.
BOOL GameOverShowsBothHands(int32_t kindBits);
// The level text of a chair, read inside its field; empty outside 0..3.
CString GameOverLevelText(const GameOverMsg& msg, int32_t chair);
