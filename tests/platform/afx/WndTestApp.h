// The test program's application object and small helpers shared by the tests.
#pragma once

#include <afxwin.h>

#define WM_TEST_APP_PING (WM_APP + 41)

class CTestApp : public CWinApp {
public:
  CTestApp() : CWinApp("afx wnd tests") {}
  int m_nPings = 0;

protected:
  afx_msg void OnPing(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

extern CTestApp theTestApp;

// Dispatches whatever is queued for this thread (through the layer's pump).
void PumpPending();
