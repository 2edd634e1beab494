/*
 * Runs the status notice: shows a text with a moving bar, hides it when a countdown ends and
 * passes lobby sign answers to an installed function. ShowText starts the countdown and OnTimer
 * ends it, sharing m_nHideTimer, which is 0 when no countdown runs. The bar follows the window's
 * visibility through OnShowWindow.
 */
#include "client/NoticeDlg.h"

#include <atomic>

#include "client/DialogIds.h"
#include "net/NetUtil.h"

namespace {

// The lobby link's function, kept whole (a pointer) whatever the width.
std::atomic<CNoticeDlg::SignAnswerHandler> g_signHandler(nullptr);

const UINT kBarPeriodMs = 200;

}  // namespace

BEGIN_MESSAGE_MAP(CNoticeDlg, CDialog)
  ON_WM_COPYDATA()
  ON_WM_SHOWWINDOW()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CNoticeDlg::CNoticeDlg() : m_nHideTimer(0) {}

CNoticeDlg::~CNoticeDlg() {}

BOOL CNoticeDlg::Create(CWnd* pParent) { return CDialog::Create(IDD_NOTICE, pParent); }

void CNoticeDlg::SetSignAnswerHandler(SignAnswerHandler handler) {
  // Atomic, because the installing thread need not be the one that runs the dialog.
  g_signHandler.store(handler);
}

void CNoticeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NOTICE_BAR, m_bar);
}

BOOL CNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bar.SetColors(RGB(115, 148, 66), RGB(46, 70, 26));
  m_bar.Start(kBarPeriodMs);
  // System-modal: the notice stays above every other window.
  SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void CNoticeDlg::SetText(LPCTSTR text) { SetDlgItemText(IDC_NOTICE_TEXT, text); }

void CNoticeDlg::ShowText(LPCTSTR text, int seconds) {
  SetText(text);
  SetForegroundWindow();
  ShowWindow(SW_SHOWNORMAL);
  UINT period = TimerPeriodMs(seconds);
  // A period of 0 leaves both the timer and its id untouched.
  if (period != 0) {
    if (m_nHideTimer != 0) KillTimer(m_nHideTimer);
    m_nHideTimer = SetTimer(kHideTimer, period);
  }
}

void CNoticeDlg::HideNotice() { ShowWindow(SW_HIDE); }

BOOL CNoticeDlg::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  if (pCopyDataStruct != nullptr && pCopyDataStruct->dwData == kSignAnswerType) {
    // Loaded once, so the pointer tested is the one called even if another is stored meanwhile.
    // The data is valid only while this message is handled; the handler must copy what it keeps.
    SignAnswerHandler handler = g_signHandler.load();
    if (handler != nullptr) handler(pCopyDataStruct->lpData, pCopyDataStruct->cbData);
  }
  return (BOOL)Default();
}

void CNoticeDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  Default();
  if (bShow)
    m_bar.Start(kBarPeriodMs);
  else
    m_bar.Stop();
}

void CNoticeDlg::OnPaint() {
  // Needed although nothing draws through it: it validates the window, without which WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  m_bar.Draw();
}

void CNoticeDlg::OnTimer(UINT_PTR nIDEvent) {
  if (m_nHideTimer != 0 && nIDEvent == m_nHideTimer) {
    ShowWindow(SW_HIDE);
    KillTimer(m_nHideTimer);
    // Makes the countdown one-shot and keeps OnDestroy from killing the timer again.
    m_nHideTimer = 0;
  }
  Default();
}

void CNoticeDlg::OnDestroy() {
  if (m_nHideTimer != 0) {
    KillTimer(m_nHideTimer);
    m_nHideTimer = 0;
  }
  CDialog::OnDestroy();
}
