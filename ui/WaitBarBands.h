// The colours and band rectangles of the busy bar: six bands side by side, the
// brightest in band 3 and fading towards a base colour on either side; every tick
// turns them one band to the right. Portable, so that the arithmetic is tested
// without a window.
#pragma once

#include "platform/afx/WinTypes.h"

#ifndef _WIN32
typedef DWORD COLORREF;
#endif

class CWaitBarBands {
public:
  static const int kBands = 6;
  static const int kPeakBand = 3;

  // White base, no bands yet.
  CWaitBarBands();

  // Band 3 takes the peak; the bands on either side step towards the base by a
  // third of each channel's distance (rounded half away from zero) and stop at it.
  void SetColors(COLORREF peak, COLORREF base);
  // Band 5's colour goes to band 0, every other band takes its left neighbour's.
  void Rotate();

  BOOL HasBands() const { return m_bHasBands; }
  COLORREF GetBand(int index) const;
  COLORREF GetBase() const { return m_base; }
  COLORREF GetPeak() const { return m_peak; }
  // The signed step of a channel: 0 red, 1 green, 2 blue.
  int GetStep(int channel) const;

  // The horizontal span [*x0, *x1) of band index in a client area from left to
  // right: a sixth of the width each (integer division), band 5 to the right edge.
  static void BandSpan(int left, int right, int index, int* x0, int* x1);

private:
  COLORREF m_bands[kBands];
  COLORREF m_peak;
  COLORREF m_base;
  int m_steps[3];
  BOOL m_bHasBands;
};
