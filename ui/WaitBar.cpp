/*
 * Paints the colours of m_bands as solid stripes, from both OnPaint and the timer, through
 * DrawBar. The brushes are a cache of those colours, so a change to m_bands must be followed by
 * RebuildBrushes. Start needs an existing window, while SetColors works before there is one.
 */
#include "ui/WaitBar.h"

IMPLEMENT_DYNAMIC(CWaitBar, CStatic)

BEGIN_MESSAGE_MAP(CWaitBar, CStatic)
  ON_WM_TIMER()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CWaitBar::CWaitBar() {}

CWaitBar::~CWaitBar() {}

void CWaitBar::SetColors(COLORREF peak, COLORREF base) {
  m_bands.SetColors(peak, base);
  RebuildBrushes();
}

void CWaitBar::RebuildBrushes() {
  for (int i = 0; i < CWaitBarBands::kBands; ++i) {
    // Frees the old GDI brush first, since CreateSolidBrush must attach to an empty CBrush.
    m_brushes[i].DeleteObject();
    m_brushes[i].CreateSolidBrush(m_bands.GetBand(i));
  }
}

void CWaitBar::Start(UINT periodMs) {
  if (m_hWnd == NULL) return;
  KillTimer(kRotateTimer);
  SetTimer(kRotateTimer, periodMs);
}

void CWaitBar::Stop() {
  if (m_hWnd != NULL) KillTimer(kRotateTimer);
}

void CWaitBar::DrawBar(CDC* pDC, const CRect& rect) {
  pDC->FillSolidRect(&rect, m_bands.GetBase());
  if (!m_bands.HasBands()) return;
  for (int i = 0; i < CWaitBarBands::kBands; ++i) {
    int x0, x1;
    CWaitBarBands::BandSpan(rect.left, rect.right, i, &x0, &x1);
    // In an area under six pixels wide, bands 0 to 4 are empty.
    if (x1 <= x0) continue;
    CRect band(x0, rect.top, x1, rect.bottom);
    pDC->FillRect(&band, &m_brushes[i]);
  }
}

void CWaitBar::Draw() {
  if (m_hWnd == NULL || !::IsWindow(m_hWnd)) return;
  CClientDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  DrawBar(&dc, rect);
}

void CWaitBar::OnTimer(UINT_PTR nIDEvent) {
  // Every tick turns the colours, whatever the timer.
  m_bands.Rotate();
  RebuildBrushes();
  Draw();
  Default();
}

void CWaitBar::OnPaint() {
  // CPaintDC validates the update region; without it WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  DrawBar(&dc, rect);
}
