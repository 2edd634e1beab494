/*
 * Keeps one process-wide window handle under a lock and forwards message records to it by posting.
 * A successful post passes the records on to the window; any other outcome frees them here, so the
 * caller of RelayNetMessage must not touch them afterwards.
 */
#include "net/NetMessageRelay.h"

#include "net/MsgConnection.h"
#include "net/NetMessage.h"

namespace {

// A lock that needs no start-up call: the first user initialises it.
class RelayLock {
public:
  RelayLock() { ::InitializeCriticalSection(&m_cs); }
  ~RelayLock() { ::DeleteCriticalSection(&m_cs); }
  void Enter() { ::EnterCriticalSection(&m_cs); }
  void Leave() { ::LeaveCriticalSection(&m_cs); }

private:
  CRITICAL_SECTION m_cs;
};

RelayLock& Lock() {
  static RelayLock lock;
  return lock;
}

HWND g_hTarget = NULL;  // guarded by Lock()

}  // namespace

void FreeNetMessageRecords(WPARAM wParam, LPARAM lParam) {
  delete reinterpret_cast<DeliveryHeader*>(wParam);
  NetMessage* message = reinterpret_cast<NetMessage*>(lParam);
  if (message != nullptr) {
    FreeNetMessageData(message);
    delete message;
  }
}

void SetNetMessageTarget(HWND hWnd) {
  Lock().Enter();
  g_hTarget = hWnd;
  Lock().Leave();
}

void ClearNetMessageTarget(HWND hWnd) {
  Lock().Enter();
  // A newer window may have registered already; its handle stays in place.
  if (g_hTarget == hWnd) g_hTarget = NULL;
  Lock().Leave();
  // Posts end with the lock; what is already queued would go with the window.
  if (hWnd == NULL) return;
  // PeekMessage sees only windows of the calling thread, and a NULL handle would match them all,
  // hence the return above.
  MSG msg;
  while (::PeekMessage(&msg, hWnd, WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE))
    FreeNetMessageRecords(msg.wParam, msg.lParam);
}

HWND GetNetMessageTarget() {
  Lock().Enter();
  HWND hWnd = g_hTarget;
  Lock().Leave();
  return hWnd;
}

BOOL RelayNetMessage(WPARAM wParam, LPARAM lParam) {
  BOOL posted = FALSE;
  // Check and post share one lock hold, so ClearNetMessageTarget cannot run between them.
  Lock().Enter();
  if (g_hTarget != NULL && ::IsWindow(g_hTarget))
    posted = ::PostMessage(g_hTarget, WM_NET_MESSAGE, wParam, lParam);
  Lock().Leave();
  if (!posted) FreeNetMessageRecords(wParam, lParam);
  return posted;
}
