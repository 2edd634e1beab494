/*
 * Converts between game values and fixed-layout message bodies. For a request, a builder
 * zero-fills the caller's body, sets the identifying fields from the launch parameters and adds
 * what that request needs. For a notification, ReadNotification looks the id up in a constant
 * table, copies a bounded number of bytes into a union and lets Sanitize correct the member
 * belonging to that id in place. Nothing is sent here and no state is kept between calls.
 */
#include "client/GameMessages.h"

#include <cstring>

#include "net/TextUtil.h"

namespace {

// ReadNotification copies up to the third value into a NotificationRecord, so no length may exceed
// its 360 bytes; GM_GAME_OVER uses them all. The 44 of GM_PLAYER_READY ends just after Chair,
// which lies at offset 40.
const NotificationSpec kNotifications[] = {
    {GM_CONNECTION_CLOSED, "connection closed", 0},
    {GM_CONNECTION_FAILED, "connection failed", 0},
    {GM_ASK_LOOK, "GM_ASK_LOOK", 4},
    {GM_LOBBY_NOTE, "GM_LOBBY_NOTE", 4},
    {GM_PLAYER_READY, "GM_PLAYER_READY", 44},
    {GM_CARDS_PLAYED, "GM_CARDS_PLAYED", 140},
    {GM_PASSED, "GM_PASSED", 12},
    {GM_GAME_OVER, "GM_GAME_OVER", 360},
    {GM_PARTNER_CARDS, "GM_PARTNER_CARDS", 112},
    {GM_SILVER_SHORT, "GM_SILVER_SHORT", 4},
    {GM_SCORE_SHORT, "GM_SCORE_SHORT", 4},
    {GM_SCORE_OVER, "GM_SCORE_OVER", 4},
    {GM_GAME_DRAWN, "GM_GAME_DRAWN", 112},
    {GM_PLAYER_QUIT, "GM_PLAYER_QUIT", 16},
    {GM_LOOKON_LEFT, "GM_LOOKON_LEFT", 8},
    {GM_GAME_START, "GM_GAME_START", 272},
    {GM_LOOK_ANSWER, "GM_LOOK_ANSWER", 124},
    {GM_EXCHANGE_ACTIVITY, "GM_EXCHANGE_ACTIVITY", 20},
    {GM_TICKETS_WON, "GM_TICKETS_WON", 20},
};

// The size comes from the pointed-to type, so pass the concrete body type. The reserved ZeroNN
// fields are set nowhere else.
template <class T>
void Zero(T* body) {
  memset(body, 0, sizeof *body);
}

// Pass, ask-look and game-running fill this body alike, so nothing in it tells which request it
// is.
void BuildTableRequest(const RequestHead& head, TableRequest* body) {
  Zero(body);
  body->Head = head;
}

void SanitizeHand(int32_t& chair, int32_t* cards) {
  chair = SanitizeChair(chair);
  SanitizeCardIds(cards, kHandSlots);
}

// The id selects the union member, so it must be the one the bytes came with. Ids without a case
// pass unchanged, as do fields not named here; a field newly used as an index needs its bound
// added.
void Sanitize(int32_t id, NotificationRecord* r) {
  switch (id) {
    case GM_PLAYER_READY:
      r->PlayerReady.Chair = SanitizeChair(r->PlayerReady.Chair);
      // Only the first 44 bytes are read: the machine id is not among them, but the
      // record is kept terminated all the same.
      r->PlayerReady.MachineId[sizeof r->PlayerReady.MachineId - 1] = '\0';
      break;
    case GM_CARDS_PLAYED:
      SanitizeHand(r->CardsPlayed.Chair, r->CardsPlayed.Cards);
      r->CardsPlayed.NextChair = SanitizeChair(r->CardsPlayed.NextChair);
      r->CardsPlayed.CardsLeft = ClampValue(r->CardsPlayed.CardsLeft, 0, kHandSlots);
      break;
    case GM_PASSED:
      r->Passed.Chair = SanitizeChair(r->Passed.Chair);
      r->Passed.NextChair = SanitizeChair(r->Passed.NextChair);
      break;
    case GM_GAME_OVER:
      r->GameOver.ShownChair[0] = SanitizeChair(r->GameOver.ShownChair[0]);
      r->GameOver.ShownChair[1] = SanitizeChair(r->GameOver.ShownChair[1]);
      SanitizeCardIds(r->GameOver.FirstCards, kHandSlots);
      SanitizeCardIds(r->GameOver.SecondCards, kHandSlots);
      if (r->GameOver.Doublings < 0) r->GameOver.Doublings = 0;
      break;
    case GM_PARTNER_CARDS:
    case GM_GAME_DRAWN:
      SanitizeHand(r->HandShown.Chair, r->HandShown.Cards);
      break;
    case GM_SILVER_SHORT:
    case GM_SCORE_SHORT:
    case GM_SCORE_OVER:
      r->Chair.Chair = SanitizeChair(r->Chair.Chair);
      break;
    case GM_PLAYER_QUIT:
      r->PlayerQuit.Chair = SanitizeChair(r->PlayerQuit.Chair);
      break;
    case GM_GAME_START: {
      GameStartMsg& g = r->GameStart;
      g.Dealer = SanitizeChair(g.Dealer);
      g.FirstPlayer = SanitizeChair(g.FirstPlayer);
      if (!IsValidCardId(g.TurnedCard)) g.TurnedCard = kNoCard;
      // The deal pile holds the whole pack: the cut lies inside it.
      g.SplitIndex = ClampValue(g.SplitIndex, 0, kCardCount - 1);
      SanitizeCardIds(g.OwnCards, kHandSlots);
      SanitizeCardIds(g.PartnerCards, kHandSlots);
      if (g.SecondsPerTurn < 0) g.SecondsPerTurn = 0;
      if (g.AutoPlayLimit < 0) g.AutoPlayLimit = 0;
      break;
    }
    case GM_LOOK_ANSWER:
      r->LookAnswer.PlayerChair = SanitizeChair(r->LookAnswer.PlayerChair);
      // The answer opens a hand with these ids as they stand: a list that is no
      // hand (an id that is no card, a card twice, a record cut short whose missing
      // ids read as card 0) names no card at all, so that the table ignores it,
      // rather than a hand with one card less.
      if (CountHandIds(r->LookAnswer.Cards, kHandSlots) < 0)
        for (int32_t& id : r->LookAnswer.Cards) id = kNoCard;
      break;
    default:
      break;
  }
}

}  // namespace

RequestHead MakeRequestHead(const LaunchParams& launch, int32_t chair) {
  RequestHead head;
  head.UserId = launch.UserId;
  head.RoomId = launch.RoomId;
  head.TableNo = launch.TableNo;
  head.Chair = chair;
  return head;
}

RequestHead MakeRequestHead(const LaunchParams& launch) { return MakeRequestHead(launch, launch.ChairNo); }

// The remainder of a negative chair is negative in C++, so it is shifted up before the step: with
// four seats, chair -1 becomes 3 and yields 0, and chair 3 also wraps to 0.
int32_t NextChair(int32_t chair) {
  int32_t c = chair % kSeatCount;
  if (c < 0) c += kSeatCount;
  return (c + 1) % kSeatCount;
}

void BuildEnterGameRequest(const LaunchParams& launch, const RoomInfo& room, const PlayerInfo* own,
                           const char* machineId, EnterGameRequest* body) {
  Zero(body);
  body->UserId = launch.UserId;
  body->WatcherMark = launch.LookOn ? kEnterWatcherMark : 0;
  body->GameId = launch.GameId;
  body->LobbyValue = launch.LobbyValue;
  body->RoomId = launch.RoomId;
  if (own) {
    body->LobbyValue4 = own->LobbyValue4;
    body->Silver = own->Silver;
    body->LobbyValue84 = own->LobbyValue84;
    body->Score = own->Score;
  }
  body->TableNo = launch.TableNo;
  body->Chair = launch.ChairNo;
  body->RoomOptions = room.RoomOptions;
  // The limit of 31 keeps the last byte of the 32-byte field for the terminator.
  CopyGbkText(body->MachineId, sizeof body->MachineId, machineId, sizeof body->MachineId - 1);
  body->EnterValue92 = room.EnterValue92;
  body->EnterValue96 = room.EnterValue96;
  body->TableOptions = room.TableOptions;
  body->EnterValue104 = room.EnterValue104;
}

void BuildPlayCards(const LaunchParams& launch, const int32_t* cards, int count, int32_t cardType,
                    int32_t mustLead, PlayCardsRequest* body) {
  Zero(body);
  body->Head = MakeRequestHead(launch);
  // A null list counts as no cards, so the loop below never reads through it.
  if (!cards || count < 0) count = 0;
  if (count > kHandSlots) count = kHandSlots;
  // Unused slots need kNoCard because a zero would read as card 0: with count 2, slots 0 and 1
  // hold cards and slots 2 to 26 hold -1.
  for (int i = 0; i < kHandSlots; ++i) body->Cards[i] = i < count ? cards[i] : kNoCard;
  body->CardType = cardType;
  body->MustLead = mustLead;
}

void BuildPlayTimedOut(const LaunchParams& launch, PlayCardsRequest* body) {
  Zero(body);
  // The head keeps the user's own id but names the chair after his: from chair 3 it names chair 0.
  body->Head = MakeRequestHead(launch, NextChair(launch.ChairNo));
  body->MustLead = 1;
}

void BuildPass(const LaunchParams& launch, TableRequest* body) { BuildTableRequest(MakeRequestHead(launch), body); }

void BuildPassTimedOut(const LaunchParams& launch, TableRequest* body) {
  BuildTableRequest(MakeRequestHead(launch, NextChair(launch.ChairNo)), body);
}

void BuildAskLook(const LaunchParams& launch, TableRequest* body) { BuildTableRequest(MakeRequestHead(launch), body); }

void BuildGameRunning(const LaunchParams& launch, TableRequest* body) {
  BuildTableRequest(MakeRequestHead(launch), body);
}

void BuildAllowLook(const LaunchParams& launch, int32_t watcherId, BOOL allow, AllowLookRequest* body) {
  Zero(body);
  body->Head = MakeRequestHead(launch);
  body->WatcherId = watcherId;
  // Any non-zero allow goes out as exactly 1.
  body->Allow = allow ? 1 : 0;
}

void BuildLeaveTable(const LaunchParams& launch, int32_t kind, int32_t leaverChair, int32_t leaverId,
                     LeaveTableRequest* body) {
  Zero(body);
  body->Head = MakeRequestHead(launch);
  body->LookOn = launch.LookOn;
  body->Kind = kind;
  body->LeaverChair = leaverChair;
  body->LeaverId = leaverId;
}

void BuildGetTable(const LaunchParams& launch, GetTableRequest* body) {
  Zero(body);
  body->Head = MakeRequestHead(launch);
  body->LookOn = launch.LookOn;
}

void BuildCallPlayer(const LaunchParams& launch, int32_t calledChair, CallPlayerRequest* body) {
  Zero(body);
  body->Head = MakeRequestHead(launch);
  body->CalledChair = calledChair;
}

void BuildChat(const LaunchParams& launch, const char* text, ChatRequest* body) {
  Zero(body);
  body->Head = MakeRequestHead(launch);
  CopyGbkText(body->Text, sizeof body->Text, text, kChatTextLimit);
}

void BuildDealFinished(const LaunchParams& launch, const char* displayName, DealFinishedRequest* body) {
  Zero(body);
  body->Head = MakeRequestHead(launch);
  CopyGbkText(body->Name, sizeof body->Name, displayName, kDealNameLimit);
}

const NotificationSpec* FindNotificationSpec(int32_t id) {
  for (const NotificationSpec& spec : kNotifications)
    if (spec.Id == id) return &spec;
  return nullptr;
}

const NotificationSpec* NotificationSpecs(int* count) {
  if (count) *count = static_cast<int>(sizeof kNotifications / sizeof kNotifications[0]);
  return kNotifications;
}

// The record is cleared before any return, so a rejected message leaves zeros, not the previous
// content. Connection notices, with length 0, succeed before the data check because they need no
// data.
NotificationReadResult ReadNotification(int32_t id, const void* data, DWORD size, NotificationRecord* record) {
  memset(record, 0, sizeof *record);
  const NotificationSpec* spec = FindNotificationSpec(id);
  if (!spec) return NOTE_UNKNOWN;
  if (spec->Length == 0) return NOTE_OK;
  if (!data || size == 0) return NOTE_EMPTY;
  // A 20-byte GM_CARDS_PLAYED fills the chair and the first four cards (4 + 4 * 4 bytes); the rest
  // stays 0 until Sanitize runs.
  memcpy(record->Raw, data, size < spec->Length ? size : spec->Length);
  Sanitize(id, record);
  return NOTE_OK;
}

// A longer body is accepted, but only its first 16 bytes are copied.
BOOL ReadPlayReply(const void* data, DWORD size, PlayReply* reply) {
  if (data == nullptr || size < sizeof(PlayReply) || reply == nullptr) return FALSE;
  memcpy(reply, data, sizeof *reply);
  reply->NextChair = SanitizeChair(reply->NextChair);
  return TRUE;
}

// Bit 0 is tested first, so 3 gives KOU_SINGLE although GameOverShowsBothHands(3) is true; choose
// the hands to show by the bits, not by the kind. Values with neither bit, such as 0 or 4, give
// KOU_SELF.
GameOverKind GetGameOverKind(int32_t kindBits) {
  if (kindBits & 1) return KOU_SINGLE;
  if (kindBits & 2) return KOU_DOUBLE;
  return KOU_SELF;
}

const char* GameOverKindText(GameOverKind kind) {
  switch (kind) {
    case KOU_SINGLE:
      return "单扣";
    case KOU_DOUBLE:
      return "双扣";
    case KOU_SELF:
      return "自扣";
  }
  return "";
}

BOOL GameOverShowsBothHands(int32_t kindBits) { return (kindBits & 2) ? 1 : 0; }

CString GameOverLevelText(const GameOverMsg& msg, int32_t chair) {
  // This must precede the indexing below: LevelText has one 16-byte row per seat, and a sanitized
  // chair may be -1.
  if (!IsValidChair(chair)) return CString();
  return FieldText(msg.LevelText[chair], sizeof msg.LevelText[chair]);
}
