#include "ui/SlideNotifyDlg.h"

IMPLEMENT_DYNAMIC(CSlideNotifyDlg, CDialog)

BEGIN_MESSAGE_MAP(CSlideNotifyDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

int CSlideNotifyDlg::s_openCount = 0;
SlideHookFlags CSlideNotifyDlg::s_hookFlags = {TRUE, TRUE, TRUE};

CSlideNotifyDlg::CSlideNotifyDlg()
    : m_bottomColor(RGB(255, 255, 255)),
      m_topColor(RGB(255, 255, 255)),
      m_width(240),
      m_height(120),
      m_holdMs(3000),
      m_bCounted(FALSE),
      m_pDeleted(NULL) {
  RECT work;
  if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) ::GetWindowRect(::GetDesktopWindow(), &work);
  m_workArea = work;
  m_x = CSlideMotion::NoticeLeft(m_workArea.right, s_openCount);
}

CSlideNotifyDlg::~CSlideNotifyDlg() {}

void CSlideNotifyDlg::SetSize(int width, int height) {
  m_width = width < 0 ? 0 : width;
  m_height = height < 0 ? 0 : height;
}

BOOL CSlideNotifyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

BOOL CSlideNotifyDlg::Show(UINT nIDTemplate, HWND foreground) {
  m_motion.Start(m_workArea.bottom, m_height);
  m_gradient.SetOrientation(GRADIENT_TOP_TO_BOTTOM);
  m_gradient.SetColors(3, m_topColor, m_topColor, m_bottomColor);
  BOOL deleted = FALSE;
  m_pDeleted = &deleted;
  BOOL created = Create(nIDTemplate, CWnd::GetDesktopWindow());
  if (!created) {
    // A window that half existed has already deleted the object on its way out;
    // one that never existed leaves it to Show. Either way it is gone now.
    if (!deleted) delete this;
    return FALSE;
  }
  m_pDeleted = NULL;
  if (foreground != NULL && ::IsWindow(foreground)) ::SetForegroundWindow(foreground);
  SetTimer(kMoveTimer, kMovePeriodMs);
  ++s_openCount;
  m_bCounted = TRUE;
  return TRUE;
}

void CSlideNotifyDlg::StartHide() {
  if (m_hWnd == NULL) return;
  KillTimer(kHoldTimer);
  SetTimer(kMoveTimer, kMovePeriodMs);
  m_motion.BeginSink();
}

void CSlideNotifyDlg::MoveStep() {
  SlideStep step = m_motion.Step(&s_hookFlags);
  if (step.events & SLIDE_SUNK) {
    KillTimer(kMoveTimer);
    DestroyWindow();
    return;
  }
  if (step.move) {
    SetWindowPos(NULL, m_x, step.top, m_width, step.visible, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
  }
  if (step.events & SLIDE_RISE_DONE) {
    KillTimer(kMoveTimer);
    SetTimer(kHoldTimer, (UINT)(m_holdMs < 0 ? 0 : m_holdMs));
    OnRiseDone();
    return;
  }
  if (step.events & SLIDE_RISE_HALF) OnRiseHalf();
  if (step.events & SLIDE_SINK_TWO_THIRDS) OnSinkTwoThirds();
  if (step.events & SLIDE_SINK_HALF) OnSinkHalf();
}

void CSlideNotifyDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kMoveTimer) {
    MoveStep();
  } else if (nIDEvent == kHoldTimer) {
    StartHide();
  } else {
    CDialog::OnTimer(nIDEvent);
  }
}

void CSlideNotifyDlg::PaintGradient(CDC* pDC) {
  // The gradient spans the window's current height.
  m_gradient.Draw(pDC, 0, 0, m_width, m_motion.Visible());
}

void CSlideNotifyDlg::OnPaint() {
  CPaintDC dc(this);
  PaintGradient(&dc);
}

BOOL CSlideNotifyDlg::OnEraseBkgnd(CDC* pDC) {
  PaintGradient(pDC);
  return TRUE;
}

HBRUSH CSlideNotifyDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // A static that colours itself (a link static) answers first; the others are
  // drawn transparently over the gradient.
  LRESULT result = 0;
  if (pWnd != NULL && ReflectLastMsg(pWnd->m_hWnd, &result) && result != 0) return (HBRUSH)result;
  pDC->SetBkMode(TRANSPARENT);
  return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

void CSlideNotifyDlg::PostNcDestroy() {
  // Only a notice that Show counted leaves the count, so that a failed one never
  // moves the next notice onto an open one.
  if (m_bCounted) --s_openCount;
  if (m_pDeleted != NULL) *m_pDeleted = TRUE;
  delete this;
}
