/*
 * Defines the one application object of the tests, its ping counter, and a loop that pumps queued
 * messages until none is left.
 */
#include "WndTestApp.h"

CTestApp theTestApp;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_THREAD_MESSAGE(WM_TEST_APP_PING, OnPing)
END_MESSAGE_MAP()

void CTestApp::OnPing(WPARAM, LPARAM) { ++m_nPings; }

void PumpPending() {
  MSG msg;
  while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
    // Looked at but not removed, so WM_QUIT stays queued for the loop it is meant for.
    if (msg.message == WM_QUIT) break;
    AfxPumpMessage();
  }
}
