/*
 * Keeps a list of pending request pointers and fills in the first one whose token an answer
 * carries. The list does not own the requests: each must stay alive while it is listed. Completion
 * writes under the same mutex that removal takes, so a request is never taken off halfway through
 * an answer. A completed request stays listed until it is withdrawn.
 */
#include "frame/FrameSignRequests.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A local static is built at first use, so the lock also works during static initialisation.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<FrameSignRequest*>& Pending() {
  static std::vector<FrameSignRequest*> pending;
  return pending;
}

}  // namespace

void AddFrameSignRequest(FrameSignRequest* request) {
  if (request == nullptr) return;
  std::lock_guard<std::mutex> guard(Lock());
  Pending().push_back(request);
}

void RemoveFrameSignRequest(FrameSignRequest* request) {
  std::lock_guard<std::mutex> guard(Lock());
  std::vector<FrameSignRequest*>& pending = Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    if (pending[i] == request) {
      // Takes out one entry; a request added twice must be removed twice.
      pending.erase(pending.begin() + (ptrdiff_t)i);
      return;
    }
  }
}

BOOL CompleteFrameSignRequest(const void* answer, size_t size) {
  if (answer == nullptr || size < kFrameSignAnswerSize) return FALSE;
  const BYTE* bytes = static_cast<const BYTE*>(answer);
  int32_t userId = 0, token = 0;
  memcpy(&userId, bytes, sizeof(userId));
  memcpy(&token, bytes + kFrameSignAnswerToken, sizeof(token));
  std::lock_guard<std::mutex> guard(Lock());
  for (FrameSignRequest* request : Pending()) {
    if (request->Token != token) continue;
    if (request->UserId == userId) {
      // At most 255 bytes are taken, leaving one for the terminator.
      size_t length = strnlen(reinterpret_cast<const char*>(bytes + kFrameSignAnswerText), sizeof(request->Answer) - 1);
      memcpy(request->Answer, bytes + kFrameSignAnswerText, length);
      request->Answer[length] = 0;
    }
    // On a user mismatch the waiter still wakes, with Answer unchanged.
    if (request->Event != NULL) ::SetEvent(request->Event);
    return TRUE;
  }
  return FALSE;
}
