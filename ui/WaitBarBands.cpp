/*
 * Computes a colour ramp once and then only moves it round. SetColors derives the steps and fills
 * the bands outwards from the peak; Rotate permutes the stored colours without recomputing them.
 * GetBand answers the base colour until SetColors has run.
 */
#include "ui/WaitBarBands.h"

namespace {

int Channel(COLORREF c, int channel) { return (int)((c >> (8 * channel)) & 0xFF); }

COLORREF MakeColor(int r, int g, int b) {
  return (COLORREF)((DWORD)(BYTE)r | ((DWORD)(BYTE)g << 8) | ((DWORD)(BYTE)b << 16));
}

// A third of the distance, rounded half away from zero.
int ThirdRounded(int distance) {
  int sign = distance < 0 ? -1 : 1;
  int magnitude = distance * sign;
  // Works on the magnitude so that both signs round alike: 200 gives 403 / 6 = 67, and -200 gives
  // -67.
  return sign * ((magnitude * 2 + 3) / 6);
}

// One step from colour towards base: a channel that would pass the base's value
// stops on it.
COLORREF StepTowards(COLORREF colour, COLORREF base, const int* steps) {
  int out[3];
  for (int ch = 0; ch < 3; ++ch) {
    int value = Channel(colour, ch);
    int target = Channel(base, ch);
    int next = value - steps[ch];
    // Rounded-up steps can overshoot: from 200 to 0 the values run 200, 133, 66, and then -1,
    // which is held at 0.
    if (steps[ch] > 0 && next < target) next = target;
    if (steps[ch] < 0 && next > target) next = target;
    out[ch] = next;
  }
  return MakeColor(out[0], out[1], out[2]);
}

}  // namespace

CWaitBarBands::CWaitBarBands() : m_bands(), m_peak(0), m_base(MakeColor(255, 255, 255)), m_steps(), m_bHasBands(FALSE) {}

void CWaitBarBands::SetColors(COLORREF peak, COLORREF base) {
  m_peak = peak;
  m_base = base;
  for (int ch = 0; ch < 3; ++ch) m_steps[ch] = ThirdRounded(Channel(peak, ch) - Channel(base, ch));
  m_bands[kPeakBand] = peak;
  for (int i = kPeakBand - 1; i >= 0; --i) m_bands[i] = StepTowards(m_bands[i + 1], base, m_steps);
  for (int i = kPeakBand + 1; i < kBands; ++i) m_bands[i] = StepTowards(m_bands[i - 1], base, m_steps);
  m_bHasBands = TRUE;
}

void CWaitBarBands::Rotate() {
  COLORREF last = m_bands[kBands - 1];
  // Runs from the right so that each colour is read before it is overwritten; band 5's was saved
  // above.
  for (int i = kBands - 1; i > 0; --i) m_bands[i] = m_bands[i - 1];
  m_bands[0] = last;
}

COLORREF CWaitBarBands::GetBand(int index) const {
  if (index < 0 || index >= kBands) return m_base;
  return m_bHasBands ? m_bands[index] : m_base;
}

int CWaitBarBands::GetStep(int channel) const { return channel >= 0 && channel < 3 ? m_steps[channel] : 0; }

void CWaitBarBands::BandSpan(int left, int right, int index, int* x0, int* x1) {
  // An empty or reversed area gives width 0. From 0 to 100 the width is 16, and band 5 takes the
  // remainder, 80 to 100.
  int width = right > left ? (right - left) / kBands : 0;
  *x0 = left + index * width;
  *x1 = index == kBands - 1 ? right : left + (index + 1) * width;
}
