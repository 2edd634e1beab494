// CPictureDialogBar: a dialog bar that paints its own background in one colour
// (its bottom two pixel rows in the button face, the edge towards the panes) and
// gives a subclass two hooks: OnInitBar, run once after the bar's window and
// controls exist and its data exchange has filled them, and OnDrawBar, run after
// every background paint with the device context that was painted.
#pragma once

#include <afxext.h>

// The bar's own message for its one-time set-up, posted from WM_CREATE. A private
// value of its own: WM_USER+1 is DM_SETDEFID for a dialog window, and the client's
// own messages use WM_APP+1465, +1775, +1776, +3356 to +3478, +4156 and +4177 to +4180.
#define WM_PICTUREBAR_INIT (WM_APP + 1201)

class CPictureDialogBar : public CDialogBar {
  DECLARE_DYNAMIC(CPictureDialogBar)

public:
  CPictureDialogBar();
  ~CPictureDialogBar() override;

  // Repaints when repaint is exactly 1.
  void SetBkColor(COLORREF colour, int repaint = 1);
  COLORREF GetBkColor() const { return m_bkColor; }
  // A placement mode 0..12 for a background picture (the bar holds none, so no
  // painting reads it); above 12 answers 2 and changes nothing, else 0.
  int SetDrawMode(int mode, int repaint = 1);
  BYTE GetDrawMode() const { return m_drawMode; }
  BOOL IsInitialised() const { return m_bInitDone; }

  // The height of the button-face strip at the bottom.
  static const int kEdgeRows = 2;

protected:
  // For subclasses: once, after creation, with the controls filled.
  virtual void OnInitBar() {}
  // For subclasses: after every background paint, with its device context.
  virtual void OnDrawBar(CDC* pDC) {}

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnBarInit(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  COLORREF m_bkColor;
  BYTE m_drawMode;
  BOOL m_bInitDone;
};
