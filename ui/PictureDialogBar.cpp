/*
 * Creating the window posts a message back to it, and handling that message runs the data exchange
 * and then the subclass's OnInitBar. Painting is done in the background erase: m_bkColor fills the
 * body, the button face fills the bottom strip, and OnDrawBar draws last, over both.
 */
#include "ui/PictureDialogBar.h"

IMPLEMENT_DYNAMIC(CPictureDialogBar, CDialogBar)

BEGIN_MESSAGE_MAP(CPictureDialogBar, CDialogBar)
  ON_WM_CREATE()
  ON_MESSAGE(WM_PICTUREBAR_INIT, OnBarInit)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CPictureDialogBar::CPictureDialogBar()
    : m_bkColor(::GetSysColor(COLOR_BTNFACE)), m_drawMode(0), m_bInitDone(FALSE) {}

CPictureDialogBar::~CPictureDialogBar() {}

void CPictureDialogBar::SetBkColor(COLORREF colour, int repaint) {
  m_bkColor = colour;
  if (repaint == 1 && m_hWnd != NULL) Invalidate();
}

int CPictureDialogBar::SetDrawMode(int mode, int repaint) {
  if (mode < 0 || mode > 12) return 2;
  m_drawMode = (BYTE)mode;
  if (repaint == 1 && m_hWnd != NULL) Invalidate();
  return 0;
}

int CPictureDialogBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialogBar::OnCreate(lpCreateStruct) == -1) return -1;
  // After the creation call has returned to the frame and the template's controls
  // exist.
  PostMessage(WM_PICTUREBAR_INIT);
  return 0;
}

LRESULT CPictureDialogBar::OnBarInit(WPARAM, LPARAM) {
  // The flag goes up before the hook runs, so a second message arriving during OnInitBar does
  // nothing.
  if (m_bInitDone) return 0;
  m_bInitDone = TRUE;
  UpdateData(FALSE);
  OnInitBar();
  return 0;
}

BOOL CPictureDialogBar::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CRect body = client;
  body.bottom -= kEdgeRows;
  // A bar 1 pixel high would put the body's bottom at -1; clamped to 0, the body is empty and the
  // strip covers the bar.
  if (body.bottom < body.top) body.bottom = body.top;
  pDC->FillSolidRect(&body, m_bkColor);
  CRect edge = client;
  edge.top = body.bottom;
  pDC->FillSolidRect(&edge, ::GetSysColor(COLOR_BTNFACE));
  OnDrawBar(pDC);
  return TRUE;
}

void CPictureDialogBar::OnSize(UINT, int, int) { Default(); }
