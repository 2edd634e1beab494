// CWaitBar: a busy indicator made from a static control. Six coloured bands whose
// bright spot travels one band to the right on every tick of timer 1.
#pragma once

#include <afxwin.h>

#include "ui/WaitBarBands.h"

class CWaitBar : public CStatic {
  DECLARE_DYNAMIC(CWaitBar)

public:
  CWaitBar();
  ~CWaitBar() override;

  // Stores both colours, computes the bands and rebuilds their brushes; the next
  // tick or paint shows them.
  void SetColors(COLORREF peak, COLORREF base);
  // (Re)starts the rotation timer with this period.
  void Start(UINT periodMs);
  void Stop();
  // Paints the bar now through a device context of its client area.
  void Draw();
  // Paints the bar into rect of pDC: the base colour, then each band.
  void DrawBar(CDC* pDC, const CRect& rect);

  const CWaitBarBands& GetBands() const { return m_bands; }

protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

private:
  void RebuildBrushes();

  static const UINT_PTR kRotateTimer = 1;
  CWaitBarBands m_bands;
  CBrush m_brushes[CWaitBarBands::kBands];
};
