// The application object of the Wine tests of the client's services, and the
// helpers that drive windows of other threads and watch records being freed.
#pragma once

#include <afxwin.h>

#include <functional>
#include <thread>

#include "client/GameApp.h"

extern CGameApp theApp;

// Polls pred (pumping this thread's messages) until it holds or timeoutMs pass.
bool WaitUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000);

// The first visible dialog of a thread, waited for up to timeoutMs.
HWND WaitForDialog(DWORD threadId, DWORD timeoutMs = 5000);

// Runs script on a helper thread against the next dialog that the calling thread
// shows (it talks to it with SendMessage, which the modal loop serves). Join it
// after DoModal returns.
class CDialogDriver {
public:
  explicit CDialogDriver(std::function<void(HWND)> script, DWORD waitMs = 5000);
  ~CDialogDriver();
  void Join();

private:
  std::thread m_thread;
};

CString WindowText(HWND hWnd);

// Watches addresses for operator delete: Watch(p) arms a slot, WasFreed(p) tells
// whether delete (or delete[]) has been called on it since.
void WatchDelete(const void* p);
bool WasFreed(const void* p);
void ClearDeleteWatch();

// Makes the nth operator new from now on, of any thread but the caller's, throw
// std::bad_alloc; AllocationFailureFired tells whether it has.
void ArmAllocationFailure(int nth);
bool AllocationFailureFired();
void DisarmAllocationFailure();
