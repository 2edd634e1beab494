/*
 * Runs a message box that counts down on a window timer and ends with IDOK or IDCANCEL. Title,
 * text, seconds and style must be set before the box opens, because OnInitDialog reads them once.
 * OnTimer then lowers the count, and OnDestroy stops the timer.
 */
#include "client/panes/TimedMsgDlg.h"

#include "client/DialogIds.h"
#include "client/panes/TimedMsgStyle.h"

UINT CTimedMsgDlg::s_nTickMs = CTimedMsgDlg::kDefaultTickMs;

BEGIN_MESSAGE_MAP(CTimedMsgDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTimedMsgDlg::CTimedMsgDlg(CWnd* pParent)
    : CDialog(IDD_TIMEDMSG, pParent), m_nSeconds(10), m_nTimer(0), m_nStyle(0), m_bCancelAllowed(TRUE) {}

CTimedMsgDlg::~CTimedMsgDlg() {}

BOOL CTimedMsgDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  TimedMsgLook look = GetTimedMsgLook(m_nStyle);
  m_bCancelAllowed = look.CancelEnabled;
  if (!m_bCancelAllowed) DisableClose();
  if (look.SystemIcon != 0) {
    HICON icon = ::LoadIconA(NULL, MAKEINTRESOURCEA(look.SystemIcon));
    SendDlgItemMessage(IDC_TIMED_ICON, STM_SETICON, (WPARAM)icon, 0);
  }
  SetDlgItemText(IDC_TIMED_TEXT, m_strText);
  if (m_nSeconds <= 0) {
    // Nothing to count down: the time is already up.
    m_nSeconds = 0;
    // Returning before SetTimer leaves m_nTimer at 0, so OnDestroy has no timer to kill.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_nTimer = SetTimer(kCountTimer, s_nTickMs);
  CString count;
  count.Format("%d", m_nSeconds);
  SetDlgItemText(IDC_TIMED_SECONDS, count);
  return TRUE;
}

void CTimedMsgDlg::DisableClose() {
  CWnd* pCancel = GetDlgItem(IDCANCEL);
  if (pCancel != nullptr) pCancel->EnableWindow(FALSE);
  // FALSE gives this window's own copy of the system menu, so other windows keep their close item.
  HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE);
  if (hMenu != NULL) ::EnableMenuItem(hMenu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

void CTimedMsgDlg::OnOK() { EndDialog(IDOK); }

void CTimedMsgDlg::OnCancel() {
  if (m_bCancelAllowed) EndDialog(IDCANCEL);
}

void CTimedMsgDlg::OnTimer(UINT_PTR nIDEvent) {
  // Ticks of other timers go on to the default handling and don't lower the count.
  if (m_nTimer == 0 || nIDEvent != m_nTimer) {
    Default();
    return;
  }
  // With 3 seconds the box shows 3, 2, 1 and ends on the third tick.
  if (--m_nSeconds <= 0) {
    m_nSeconds = 0;
    // The time running out ends the box as Cancel, whatever the style allows.
    EndDialog(IDCANCEL);
    return;
  }
  CString count;
  count.Format("%d", m_nSeconds);
  SetDlgItemText(IDC_TIMED_SECONDS, count);
}

void CTimedMsgDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (m_nTimer != 0) {
    KillTimer(m_nTimer);
    m_nTimer = 0;
  }
}
