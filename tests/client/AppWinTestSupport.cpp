/*
 * Replaces the program's global operator new and delete so that tests can make one allocation fail
 * or learn whether a chosen address was freed. The watch slots and the failure countdown are
 * atomics shared by all threads, so they must be cleared or disarmed between uses. The window
 * helpers poll: one pumps the caller's messages while it waits, the other looks for a visible
 * dialog of a given thread, which the driver's helper thread then hands to its script.
 */
#include "AppWinTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

CGameApp theApp;

namespace {

const int kWatchSlots = 16;
std::atomic<const void*> g_watched[kWatchSlots];
std::atomic<bool> g_freed[kWatchSlots];

// Runs inside operator delete, so it must not allocate or free anything itself. It comes before
// free, while the address cannot yet belong to a new block.
void NoteDelete(void* p) {
  if (p == nullptr) return;
  for (int i = 0; i < kWatchSlots; ++i)
    if (g_watched[i].load() == p) g_freed[i].store(true);
}

}  // namespace

namespace {

// One allocation made to fail: counts down the allocations of every thread but the
// spared one.
std::atomic<int> g_failCountdown(0);
std::atomic<DWORD> g_failSpared(0);
std::atomic<bool> g_failFired(false);

}  // namespace

void ArmAllocationFailure(int nth) {
  g_failFired = false;
  g_failSpared = ::GetCurrentThreadId();
  // Set last, because a positive count is what switches the failure on; by then the spared thread
  // and the cleared flag must be in place.
  g_failCountdown = nth;
}

bool AllocationFailureFired() { return g_failFired.load(); }

void DisarmAllocationFailure() { g_failCountdown = 0; }

void* operator new(size_t size) {
  // The spared thread stops at the second test and uses up no count. fetch_sub gives the value
  // before the subtraction, so with nth = 3 the others see 3, 2 and 1, and the third one throws.
  if (g_failCountdown.load(std::memory_order_relaxed) > 0 && ::GetCurrentThreadId() != g_failSpared.load() &&
      g_failCountdown.fetch_sub(1) == 1) {
    g_failFired = true;
    throw std::bad_alloc();
  }
  // malloc may return null for zero bytes, which would look like exhausted memory.
  void* p = malloc(size != 0 ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  NoteDelete(p);
  free(p);
}
void operator delete[](void* p) noexcept {
  NoteDelete(p);
  free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete[](p); }

// With all slots taken the address is not watched, and WasFreed then answers false for it.
void WatchDelete(const void* p) {
  for (int i = 0; i < kWatchSlots; ++i) {
    if (g_watched[i].load() == nullptr) {
      // The flag is cleared before the address is published; the other way round, a delete on
      // another thread in between could be wiped out.
      g_freed[i].store(false);
      g_watched[i].store(p);
      return;
    }
  }
}

bool WasFreed(const void* p) {
  for (int i = 0; i < kWatchSlots; ++i)
    if (g_watched[i].load() == p) return g_freed[i].load();
  return false;
}

void ClearDeleteWatch() {
  for (int i = 0; i < kWatchSlots; ++i) {
    g_watched[i].store(nullptr);
    g_freed[i].store(false);
  }
}

bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    if (pred()) return true;
    // Unsigned subtraction gives the right time even when the tick count wraps. The predicate has
    // been tried at least once by now, even with a timeout of 0.
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(5);
  }
}

namespace {

struct FindDialog {
  HWND found;
};

BOOL CALLBACK FindVisibleDialog(HWND hWnd, LPARAM lParam) {
  char cls[16] = {0};
  ::GetClassNameA(hWnd, cls, sizeof(cls));
  // "#32770" is the system's window class for dialogs.
  if (strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd)) {
    reinterpret_cast<FindDialog*>(lParam)->found = hWnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND WaitForDialog(DWORD threadId, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    FindDialog find = {NULL};
    ::EnumThreadWindows(threadId, FindVisibleDialog, (LPARAM)&find);
    if (find.found != NULL) return find.found;
    if (::GetTickCount() - start > timeoutMs) return NULL;
    ::Sleep(5);
  }
}

CDialogDriver::CDialogDriver(std::function<void(HWND)> script, DWORD waitMs) {
  // Taken here because inside the lambda the current thread would be the helper, which shows no
  // dialog.
  DWORD threadId = ::GetCurrentThreadId();
  m_thread = std::thread([threadId, script, waitMs]() {
    HWND hDlg = WaitForDialog(threadId, waitMs);
    if (hDlg != NULL) script(hDlg);
  });
}

CDialogDriver::~CDialogDriver() { Join(); }

void CDialogDriver::Join() {
  if (m_thread.joinable()) m_thread.join();
}

CString WindowText(HWND hWnd) {
  char text[1024] = {0};
  if (hWnd != NULL) ::GetWindowTextA(hWnd, text, sizeof(text));
  return CString(text);
}
