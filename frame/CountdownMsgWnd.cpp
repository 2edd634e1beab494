/*
 * Runs a modeless countdown that deletes itself. OK, Cancel and the count meet in Finish, whose
 * DestroyWindow leads to PostNcDestroy, where the main window is asked to close and the object is
 * deleted. After CreateAndShow returns FALSE, or once the box has ended, the creator's pointer is
 * dead.
 */
#include "frame/CountdownMsgWnd.h"

#include "frame/FrameRules.h"
#include "frame/GameFrameApp.h"
#include "frame/LinkHostApp.h"

namespace {
volatile LONG g_liveWindows = 0;
}

CCountdownMsgWnd::CCountdownMsgWnd() : CCountdownDlgBase(kCountdownTemplate, nullptr), m_nPageFlag(0), m_bFinished(FALSE) {
  ::InterlockedIncrement(&g_liveWindows);
}

CCountdownMsgWnd::~CCountdownMsgWnd() { ::InterlockedDecrement(&g_liveWindows); }

// Exchanging 0 for 0 changes nothing and serves as an atomic read.
LONG CCountdownMsgWnd::GetLiveCount() { return ::InterlockedCompareExchange(&g_liveWindows, 0, 0); }

void CCountdownMsgWnd::SetSeconds(int seconds) { m_nSeconds = CountdownWindowSeconds(m_nSeconds, seconds); }

BOOL CCountdownMsgWnd::CreateAndShow() {
  if (!Create(kCountdownTemplate, AfxGetMainWnd())) {
    // No window was made: nothing will delete the object but its creator.
    delete this;
    return FALSE;
  }
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CCountdownMsgWnd::OnInitDialog() {
  CCountdownDlgBase::OnInitDialog();
  CenterWindow(AfxGetMainWnd());
  return TRUE;
}

void CCountdownMsgWnd::Finish() {
  KillCount();
  if (m_bFinished) return;
  // Set before DestroyWindow, which deletes the object before it returns; no member may be touched
  // after that call.
  m_bFinished = TRUE;
  DestroyWindow();
}

void CCountdownMsgWnd::OnOK() {
  if (m_bFinished) return;
  KillCount();
  // The page has to be opened before Finish, while the address and flag still exist.
  if (!m_strPageUrl.IsEmpty()) {
    CGameFrameApp* app = GetGameFrameApp();
    if (app != nullptr) OpenUrlInWebBrowser(app->BuildPageUrl(m_strPageUrl, m_nPageFlag), TRUE);
  }
  Finish();
}

void CCountdownMsgWnd::OnCancel() { Finish(); }

void CCountdownMsgWnd::PostNcDestroy() {
  CWnd* main = AfxGetMainWnd();
  if (main != nullptr && main->m_hWnd != NULL) ::PostMessage(main->m_hWnd, WM_CLOSE, 0, 0);
  delete this;
}
