// The road of a pushed server message inside the main frame: the message of an
// earlier connection is dropped, a record is read within its catalogue length
// (missing bytes read as zero, chairs and card ids bounded), and the message goes
// by its id to the panes and the frame's own handlers, in the order the game
// needs. Whatever happens, both records are freed exactly once. Portable: the frame
// hands in its panes as an IServerMessageTarget, the tests a recording one.
#pragma once

#include <cstdint>

#include "client/GameMessages.h"
#include "net/NetMessage.h"

// The handlers the dispatcher calls. Each gets the bounded record of its
// notification, valid during the call.
class IServerMessageTarget {
public:
  virtual ~IServerMessageTarget() {}

  // Whether the chat pane stands (not its fallback): the chat's lines are skipped
  // without it.
  virtual BOOL HasChatPane() const = 0;

  // ---- the frame ----
  virtual void OnConnectionLost() = 0;  // 1 and 2: the connection's own notices
  virtual void ForwardToLobby(const LobbyNoteMsg& msg) = 0;
  virtual void OnSilverShort(const ChairMsg& msg) = 0;
  virtual void OnScoreShort(const ChairMsg& msg) = 0;
  virtual void OnScoreOver(const ChairMsg& msg) = 0;
  virtual void OnPlayerQuit(const PlayerQuitMsg& msg) = 0;
  virtual void OnLookOnLeft(const LookOnLeftMsg& msg) = 0;

  // ---- the player list ----
  virtual void PlayersLookRequest(const AskLookMsg& msg) = 0;
  virtual void PlayersGameResult(const GameOverMsg& msg) = 0;
  virtual void PlayersClearAllowed() = 0;

  // ---- the chat pane ----
  virtual void ChatPlayerStarted(const EnterGameRequest& msg) = 0;
  virtual void ChatLookPermission(const LookAnswerMsg& msg) = 0;

  // ---- the card table ----
  virtual void TablePlayerReady(const EnterGameRequest& msg) = 0;
  virtual void TableCardsPlayed(const CardsPlayedMsg& msg) = 0;
  virtual void TablePlayerPassed(const PassedMsg& msg) = 0;
  virtual void TableGameOver(const GameOverMsg& msg) = 0;
  virtual void TablePartnerCards(const HandShownMsg& msg) = 0;
  virtual void TableGameDrawn(const HandShownMsg& msg) = 0;
  virtual void TableGameStart(const GameStartMsg& msg) = 0;
  virtual void TableLookAnswer(const LookAnswerMsg& msg) = 0;
  virtual void TableExchangeActivity(const ExchangeActivityMsg& msg) = 0;
  virtual void TableTicketsWon(const TicketsWonMsg& msg) = 0;
};

enum ServerDispatchResult {
  DISPATCH_DONE = 0,     // handed to its handlers
  DISPATCH_STALE = 1,    // of another connection than the current one: dropped
  DISPATCH_EMPTY = 2,    // a record was due and no data came: dropped
  DISPATCH_UNKNOWN = 3,  // an id the game does not know: dropped
  DISPATCH_NO_MESSAGE = 4,  // no message record at all
};

// The id a message carries (its header's second field).
inline int32_t NetMessageId(const NetMessage& message) { return message.header[1]; }

// Takes both records (either may be null): dispatches the message when its
// delivery header carries currentSerial, then deletes the header, frees the data
// and deletes the message, also when a handler throws.
ServerDispatchResult DispatchServerMessage(int32_t currentSerial, DeliveryHeader* header, NetMessage* message,
                                           IServerMessageTarget& target);

// Only the routing, on a record already read (ReadNotification).
void RouteNotification(int32_t id, const NotificationRecord& record, IServerMessageTarget& target);
