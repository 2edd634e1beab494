/*
 * Runs the life of the modeless countdown box, from creation to self-deletion. OK and Cancel both
 * lead to Finish, which destroys the window once; PostNcDestroy then posts the close request to
 * the main window and deletes the object. No member may be touched after Finish returns.
 */
#include "frame/CountdownMsgWnd.h"

#include "frame/FrameRules.h"
#include "frame/GameFrameApp.h"
#include "frame/LinkHostApp.h"

namespace {
volatile LONG g_liveWindows = 0;
}

CCountdownMsgWnd::CCountdownMsgWnd()
    : CCountdownDlgBase(kCountdownTemplate, nullptr), m_nPageFlag(0), m_bFinished(FALSE), m_pDeleted(nullptr) {
  ::InterlockedIncrement(&g_liveWindows);
}

CCountdownMsgWnd::~CCountdownMsgWnd() { ::InterlockedDecrement(&g_liveWindows); }

LONG CCountdownMsgWnd::GetLiveCount() { return ::InterlockedCompareExchange(&g_liveWindows, 0, 0); }

void CCountdownMsgWnd::SetSeconds(int seconds) { m_nSeconds = CountdownWindowSeconds(m_nSeconds, seconds); }

BOOL CCountdownMsgWnd::CreateAndShow() {
  BOOL deleted = FALSE;
  // The flag lives on this stack frame because the object may be gone when Create fails. The
  // pointer is cleared on success, or a later PostNcDestroy would write into a dead frame.
  m_pDeleted = &deleted;
  if (!Create(kCountdownTemplate, AfxGetMainWnd())) {
    // A window that half existed (a control the system could not make) has deleted
    // the object on its way out; when no window was made, nothing will delete the
    // object but its creator.
    if (!deleted) delete this;
    return FALSE;
  }
  m_pDeleted = nullptr;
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
  // Set before DestroyWindow, so a second OK or Cancel arriving during destruction returns early.
  m_bFinished = TRUE;
  DestroyWindow();
}

void CCountdownMsgWnd::OnOK() {
  if (m_bFinished) return;
  KillCount();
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
  if (m_pDeleted != nullptr) *m_pDeleted = TRUE;
  delete this;
}
