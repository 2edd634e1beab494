// The sign requests a game built on the game-frame library has pending with the
// lobby. The game registers a request under a token of its own before it asks
// (the lobby echoes the token in its answer) and withdraws it once its wait ends;
// the notice thread's dialog completes the request that an answer names. An
// answer names a request only by token and user id, never by an address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/LobbyRecords.h"
#include "platform/afx/WinTypes.h"

struct FrameSignRequest {
  int32_t Token;
  int32_t UserId;
  char Answer[256];  // the answer's text, terminated; empty until answered
  HANDLE Event;      // set when an answer came (whether or not the user matched)
};

// The answer (deciphered) is a SignAnswer; it names a request once it holds the
// token, whatever follows.
const size_t kFrameSignAnswerSize = offsetof(SignAnswer, Token) + sizeof(int32_t);  // 272
const size_t kFrameSignAnswerText = offsetof(SignAnswer, Sign);
const size_t kFrameSignAnswerToken = offsetof(SignAnswer, Token);

void AddFrameSignRequest(FrameSignRequest* request);
void RemoveFrameSignRequest(FrameSignRequest* request);
// Completes the pending request that the answer names; FALSE (nothing touched)
// for an answer too short to name one or naming none.
BOOL CompleteFrameSignRequest(const void* answer, size_t size);
