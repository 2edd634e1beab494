/*
 * Holds the game's requests in one constant table and answers lookups from it by id. The time-out
 * query works from the constants instead, without reading the table.
 */
#include "client/RequestTable.h"

#include "client/GameMessages.h"

namespace {

const DWORD kEnterTimeoutMs = 30000;
const DWORD kRunningTimeoutMs = 5000;
const DWORD kDefaultTimeoutMs = 10000;

// Rows are filled by position, in the order of RequestSpec's fields. Sizes come from the body
// structs, so they follow a change there. Rows with FALSE carry a time-out too, though it counts
// only for waiting requests.
const RequestSpec kRequests[] = {
    {GM_CHECK_VERSION, "GM_CHECK_VERSION", 0, TRUE, kDefaultTimeoutMs},
    {GM_ENTER_GAME, "GM_ENTER_GAME", sizeof(EnterGameRequest), TRUE, kEnterTimeoutMs},
    {GM_START, "GM_START", sizeof(EnterGameRequest), FALSE, kDefaultTimeoutMs},
    {GM_PLAY_CARDS, "GM_PLAY_CARDS", sizeof(PlayCardsRequest), TRUE, kDefaultTimeoutMs},
    {GM_PASS, "GM_PASS", sizeof(TableRequest), TRUE, kDefaultTimeoutMs},
    {GM_ALLOW_LOOK, "GM_ALLOW_LOOK", sizeof(AllowLookRequest), FALSE, kDefaultTimeoutMs},
    {GM_ASK_LOOK, "GM_ASK_LOOK", sizeof(TableRequest), FALSE, kDefaultTimeoutMs},
    {GM_LEAVE_TABLE, "GM_LEAVE_TABLE", sizeof(LeaveTableRequest), FALSE, kDefaultTimeoutMs},
    {GM_GAME_RUNNING, "GM_GAME_RUNNING", sizeof(TableRequest), TRUE, kRunningTimeoutMs},
    {GM_GET_TABLE, "GM_GET_TABLE", sizeof(GetTableRequest), TRUE, kDefaultTimeoutMs},
    {GM_PASS_TIMED_OUT, "GM_PASS_TIMED_OUT", sizeof(TableRequest), FALSE, kDefaultTimeoutMs},
    {GM_PLAY_TIMED_OUT, "GM_PLAY_TIMED_OUT", sizeof(PlayCardsRequest), FALSE, kDefaultTimeoutMs},
    {GM_CALL_PLAYER, "GM_CALL_PLAYER", sizeof(CallPlayerRequest), FALSE, kDefaultTimeoutMs},
    {GM_CHAT, "GM_CHAT", sizeof(ChatRequest), FALSE, kDefaultTimeoutMs},
    {GM_DEAL_FINISHED, "GM_DEAL_FINISHED", sizeof(DealFinishedRequest), FALSE, kDefaultTimeoutMs},
};

}  // namespace

// The result points into the constant table: it stays valid and must not be freed.
const RequestSpec* FindRequestSpec(int32_t id) {
  for (const RequestSpec& spec : kRequests)
    if (spec.Id == id) return &spec;
  return nullptr;
}

const RequestSpec* RequestSpecs(int* count) {
  if (count) *count = static_cast<int>(sizeof kRequests / sizeof kRequests[0]);
  return kRequests;
}

// A special time-out stands both here and in the request's row, so change both together. An id
// without a row gets 10000 here, while FindRequestSpec gives null.
DWORD GetReplyTimeout(int32_t id) {
  if (id == GM_ENTER_GAME) return kEnterTimeoutMs;
  if (id == GM_GAME_RUNNING) return kRunningTimeoutMs;
  return kDefaultTimeoutMs;
}
