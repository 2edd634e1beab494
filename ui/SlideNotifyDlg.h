// CSlideNotifyDlg: a modeless notice that rises out of the bottom edge of the
// desktop's work area near its right end, stays for a set time, sinks back and
// deletes itself. Its background is a vertical gradient (the top colour over the
// upper half, then towards the bottom colour) and its static texts are drawn
// transparently over it. A subclass supplies the template and the controls; four
// empty hooks let it react to stages of the movement.
//
// Allocate it with new and hand it over with Show: from then on it owns itself.
// When Show fails the object is gone by the time Show returns.
#pragma once

#include <afxwin.h>

#include "ui/Gradient.h"
#include "ui/SlideMotion.h"

class CSlideNotifyDlg : public CDialog {
  DECLARE_DYNAMIC(CSlideNotifyDlg)

public:
  CSlideNotifyDlg();
  ~CSlideNotifyDlg() override;

  // Call these before Show. Negative sizes count as 0.
  void SetSize(int width, int height);
  void SetShowTime(int seconds) { m_holdMs = seconds * 1000; }
  void SetTopColor(COLORREF colour) { m_topColor = colour; }
  void SetBottomColor(COLORREF colour) { m_bottomColor = colour; }

  // Creates the notice from the dialog template (the desktop as its parent),
  // brings foreground to the foreground when it is a window, and starts the rise.
  BOOL Show(UINT nIDTemplate, HWND foreground);
  // Stops the hold and sinks at once (the subclass's buttons call it).
  void StartHide();

  // Notices shown and not yet destroyed.
  static int GetOpenCount() { return s_openCount; }
  int GetLeft() const { return m_x; }
  const CSlideMotion& GetMotion() const { return m_motion; }

  static const UINT_PTR kMoveTimer = 10;
  static const UINT_PTR kHoldTimer = 100;
  static const UINT kMovePeriodMs = 20;

protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  // Hooks of the movement; empty here.
  virtual void OnSinkTwoThirds() {}
  virtual void OnRiseHalf() {}
  virtual void OnRiseDone() {}
  virtual void OnSinkHalf() {}

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  // Each hook fires for the first notice of the process that reaches its point.
  static SlideHookFlags s_hookFlags;

private:
  void MoveStep();
  void PaintGradient(CDC* pDC);

  static int s_openCount;
  COLORREF m_bottomColor;
  COLORREF m_topColor;
  CRect m_workArea;
  int m_x;
  int m_width;
  int m_height;
  int m_holdMs;
  CSlideMotion m_motion;
  CGradient m_gradient;
  // Whether Show counted this notice among the open ones.
  BOOL m_bCounted;
  // Set while Show runs: PostNcDestroy marks there that the object is gone.
  BOOL* m_pDeleted;
};
