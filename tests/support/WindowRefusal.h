// Makes the system refuse windows of one class on the calling thread while the
// object lives (a CBT hook), so that a test can see what a window does when a
// control of its template cannot be made: the dialog is made and destroyed again
// inside its creation.
#pragma once

#include <windows.h>

class CWindowRefusal {
public:
  explicit CWindowRefusal(const char* className) {
    s_class = className;
    m_hook = ::SetWindowsHookExA(WH_CBT, Hook, NULL, ::GetCurrentThreadId());
  }
  ~CWindowRefusal() {
    if (m_hook != NULL) ::UnhookWindowsHookEx(m_hook);
    s_class = "";
  }
  CWindowRefusal(const CWindowRefusal&) = delete;
  CWindowRefusal& operator=(const CWindowRefusal&) = delete;
  bool Active() const { return m_hook != NULL; }

private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      char name[64] = "";
      ::GetClassNameA((HWND)wParam, name, sizeof name);
      if (lstrcmpiA(name, s_class) == 0) return 1;
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
  }
  static inline const char* s_class = "";
  HHOOK m_hook;
};
