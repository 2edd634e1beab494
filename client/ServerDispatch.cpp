/*
 * Takes one received message through a fixed series of checks and then to the handlers of the
 * target. DispatchServerMessage takes ownership of both records, tests that there is a message and
 * that it belongs to the current connection, reads its body into a local NotificationRecord, and
 * only then lets RouteNotification choose the handlers by id. The result code tells at which step
 * the message stopped.
 */
#include "client/ServerDispatch.h"

namespace {

// Frees both records when the dispatch ends, however it ends.
class RecordsHolder {
public:
  RecordsHolder(DeliveryHeader* header, NetMessage* message) : m_header(header), m_message(message) {}
  ~RecordsHolder() {
    delete m_header;
    // Deleting a null header is harmless, but the message needs this test because its data is
    // released through it, and that has to happen before the record itself goes.
    if (m_message != nullptr) {
      FreeNetMessageData(m_message);
      delete m_message;
    }
  }
  // A copy would hold the same two pointers and delete them a second time.
  RecordsHolder(const RecordsHolder&) = delete;
  RecordsHolder& operator=(const RecordsHolder&) = delete;

private:
  DeliveryHeader* m_header;
  NetMessage* m_message;
};

}  // namespace

// Each case reads the member of r that belongs to its id, so r must have been read for this same
// id.
void RouteNotification(int32_t id, const NotificationRecord& r, IServerMessageTarget& target) {
  switch (id) {
    case GM_CONNECTION_CLOSED:
    case GM_CONNECTION_FAILED:
      target.OnConnectionLost();
      break;
    case GM_ASK_LOOK:
      target.PlayersLookRequest(r.AskLook);
      break;
    case GM_LOBBY_NOTE:
      target.ForwardToLobby(r.LobbyNote);
      break;
    case GM_PLAYER_READY:
      target.TablePlayerReady(r.PlayerReady);
      if (target.HasChatPane()) target.ChatPlayerStarted(r.PlayerReady);
      break;
    case GM_CARDS_PLAYED:
      target.TableCardsPlayed(r.CardsPlayed);
      break;
    case GM_PASSED:
      target.TablePlayerPassed(r.Passed);
      break;
    case GM_GAME_OVER:
      // The list takes the changes of silver and score before the table shows them.
      target.PlayersGameResult(r.GameOver);
      target.TableGameOver(r.GameOver);
      break;
    case GM_PARTNER_CARDS:
      target.TablePartnerCards(r.HandShown);
      break;
    case GM_SILVER_SHORT:
      target.OnSilverShort(r.Chair);
      break;
    case GM_SCORE_SHORT:
      target.OnScoreShort(r.Chair);
      break;
    case GM_SCORE_OVER:
      target.OnScoreOver(r.Chair);
      break;
    case GM_GAME_DRAWN:
      target.PlayersClearAllowed();
      target.TableGameDrawn(r.HandShown);
      break;
    case GM_PLAYER_QUIT:
      target.OnPlayerQuit(r.PlayerQuit);
      break;
    case GM_LOOKON_LEFT:
      target.OnLookOnLeft(r.LookOnLeft);
      break;
    case GM_GAME_START:
      target.TableGameStart(r.GameStart);
      break;
    case GM_LOOK_ANSWER:
      if (target.HasChatPane()) target.ChatLookPermission(r.LookAnswer);
      target.TableLookAnswer(r.LookAnswer);
      break;
    case GM_EXCHANGE_ACTIVITY:
      target.TableExchangeActivity(r.ExchangeActivity);
      break;
    case GM_TICKETS_WON:
      target.TableTicketsWon(r.TicketsWon);
      break;
    default:
      break;
  }
}

ServerDispatchResult DispatchServerMessage(int32_t currentSerial, DeliveryHeader* header, NetMessage* message,
                                           IServerMessageTarget& target) {
  // Stands before the first return, so that stale, empty and unknown messages are freed as well as
  // those that reach a handler.
  RecordsHolder holder(header, message);
  if (message == nullptr) return DISPATCH_NO_MESSAGE;
  // A message or notice of an earlier (or closed) connection says nothing about this one.
  if (header == nullptr || header->serial != currentSerial) return DISPATCH_STALE;
  int32_t id = NetMessageId(*message);
  // A length of zero or less, or absent data, counts as size 0. Cast directly, a length of -1
  // would become 4294967295 bytes.
  DWORD size = message->length > 0 && message->data != nullptr ? (DWORD)message->length : 0;
  NotificationRecord record;
  switch (ReadNotification(id, message->data, size, &record)) {
    case NOTE_UNKNOWN:
      return DISPATCH_UNKNOWN;
    case NOTE_EMPTY:
      return DISPATCH_EMPTY;
    case NOTE_OK:
      break;
  }
  RouteNotification(id, record, target);
  return DISPATCH_DONE;
}
