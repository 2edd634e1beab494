// Pumping a test thread's window messages until a condition holds, the layer's
// pre-translation included, with a generous bound instead of a fixed sleep.
#pragma once

#include <afxwin.h>

#include <cstdlib>

// A WM_QUIT met meanwhile is dropped; quit (when given) tells that one came.
template <class Pred>
bool PumpUntil(Pred pred, DWORD ms, bool* quit = nullptr) {
  DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        if (quit != nullptr) *quit = true;
        continue;
      }
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
    }
    if (pred()) return true;
    if (::GetTickCount() - start > ms) return false;
    ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
  }
}

inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

// Keeps the test's windows on screen for a look when the variable names seconds.
inline void HoldForALook(const char* variable) {
  if (const char* hold = getenv(variable)) PumpFor((DWORD)atoi(hold) * 1000);
}
