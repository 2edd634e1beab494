// Every request of the game protocol as data: its id, body size, whether the
// caller waits for the reply, and how long.
#pragma once

#include <cstdint>

#include "platform/afx/WinTypes.h"

struct RequestSpec {
  int32_t Id;
  const char* Name;
  int32_t BodySize;  // bytes of the body; 0 for none
  BOOL Wait;         // sent with the reply-wanted flag; the caller blocks
  DWORD TimeoutMs;   // reply time-out of a waiting request
};

// The entry of a request id, null for an id that is not a request.
const RequestSpec* FindRequestSpec(int32_t id);
const RequestSpec* RequestSpecs(int* count);

// 30000 ms for entering the table, 5000 ms for the game-running query, 10000 ms
// for every other id.
DWORD GetReplyTimeout(int32_t id);
