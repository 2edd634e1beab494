#include "net/NetMessageRelay.h"

#include "net/HandOutList.h"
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

// The pairs posted by the connections and not yet taken: each header with its
// message as its partner. Never destroyed: a network thread may still post while
// the process ends.
CHandOutList& PostedPairs() {
  static CHandOutList* pairs = new CHandOutList;
  return *pairs;
}

}  // namespace

void ListNetMessageRecords(const DeliveryHeader* header, const NetMessage* message) {
  if (header != nullptr && message != nullptr) PostedPairs().Add(header, message);
}

BOOL IsListedNetMessage(WPARAM wParam, LPARAM lParam) {
  return PostedPairs().Has(reinterpret_cast<const void*>(wParam), reinterpret_cast<const void*>(lParam));
}

BOOL TakeNetMessageRecords(WPARAM wParam, LPARAM lParam) {
  return PostedPairs().Take(reinterpret_cast<const void*>(wParam), reinterpret_cast<const void*>(lParam));
}

void DeleteNetMessageRecords(DeliveryHeader* header, NetMessage* message) {
  delete header;
  if (message != nullptr) {
    FreeNetMessageData(message);
    delete message;
  }
}

BOOL FreeNetMessageRecords(WPARAM wParam, LPARAM lParam) {
  if (!TakeNetMessageRecords(wParam, lParam)) return FALSE;
  DeleteNetMessageRecords(reinterpret_cast<DeliveryHeader*>(wParam), reinterpret_cast<NetMessage*>(lParam));
  return TRUE;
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
  // Not a pair of ours: nothing to pass on or to free.
  if (!IsListedNetMessage(wParam, lParam)) return FALSE;
  BOOL posted = FALSE;
  Lock().Enter();
  if (g_hTarget != NULL && ::IsWindow(g_hTarget))
    posted = ::PostMessage(g_hTarget, WM_NET_MESSAGE, wParam, lParam);
  Lock().Leave();
  if (!posted) FreeNetMessageRecords(wParam, lParam);
  return posted;
}
