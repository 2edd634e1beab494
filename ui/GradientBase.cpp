/*
 * Computes the list of solid bands that paints a stretch of a gradient. BuildBands handles the
 * rotation and hands the rest to BuildSegmentBands, which divides the length among the colour
 * pairs and calls BuildTwoColourBands for each pair the range touches. Each level appends to the
 * same kind of list and clips to the requested range. Bands hold only a colour and a width, so
 * their order in the list is their position.
 */
#include "ui/GradientBase.h"

#include <algorithm>
#include <cstdarg>

namespace {

// Stores a value at its own precision: on x87 an intermediate result would keep
// extra bits, and the band edges must not depend on the processor.
float AsFloat(float v) {
  volatile float stored = v;
  return stored;
}
double AsDouble(double v) {
  volatile double stored = v;
  return stored;
}

int Abs(int v) { return v < 0 ? -v : v; }

// [from, to) within a gradient of length pixels: to -1 is the length, from below
// 0 is 0. FALSE when nothing is left.
BOOL ResolveRange(int length, int* from, int* to) {
  if (*to == -1) *to = length;
  if (*from < 0) *from = 0;
  return *to > *from;
}

}  // namespace

CGradientBase::CGradientBase() : m_orientation(GRADIENT_LEFT_TO_RIGHT), m_scale(1.0f) {}

CGradientBase::~CGradientBase() {}

int CGradientBase::SetColors(int count, ...) {
  std::vector<COLORREF> colours;
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count; ++i) colours.push_back(va_arg(args, COLORREF));
  va_end(args);
  return SetColorList(count, colours.data());
}

int CGradientBase::SetColorList(int count, const COLORREF* colours) {
  m_stops.clear();
  m_widths.clear();
  if (count >= 1 && colours != nullptr) {
    m_stops.assign(colours, colours + count);
    // A single stop has no segment, so m_widths stays empty and BuildSegmentBands treats that case
    // on its own.
    m_widths.assign(count - 1, 100.0 / (count - 1));
  }
  // This is called even when the stops were just cleared, so that nothing derived from the old
  // colours survives.
  OnColorsChanged();
  return (int)m_stops.size();
}

int CGradientBase::LengthOf(const UiRect& rect) const {
  if (m_orientation == GRADIENT_TOP_TO_BOTTOM || m_orientation == GRADIENT_BOTTOM_TO_TOP)
    return (int)(rect.bottom - rect.top);
  return (int)(rect.right - rect.left);
}

UiRect CGradientBase::GetBandRect(const UiRect& rect, int start, int end) const {
  if (end == -1) end = LengthOf(rect);
  UiRect band = rect;
  switch (m_orientation) {
    case GRADIENT_RIGHT_TO_LEFT:
      // Reversed orientations measure from the far edge: in a rectangle from 0 to 100, the stretch
      // 10 to 30 lies between 70 and 90.
      band.left = rect.right - end;
      band.right = rect.right - start;
      break;
    case GRADIENT_TOP_TO_BOTTOM:
      band.top = rect.top + start;
      band.bottom = rect.top + end;
      break;
    case GRADIENT_BOTTOM_TO_TOP:
      band.top = rect.bottom - end;
      band.bottom = rect.bottom - start;
      break;
    default:
      band.left = rect.left + start;
      band.right = rect.left + end;
      break;
  }
  return band;
}

void CGradientBase::BuildBands(GradientBandList& bands, int phase, int length, int from, int to, unsigned maxSteps) {
  // An empty or inverted stretch has nothing to draw, whatever the phase.
  if (length <= 0 || !ResolveRange(length, &from, &to)) return;
  // The remainder of a negative phase is negative in C++, so length is added before the second
  // remainder: phase -30 at length 100 becomes 70. The 64-bit type keeps that sum from
  // overflowing.
  phase = (int)((((int64_t)phase % length) + length) % length);
  if (phase == 0 || m_stops.size() < 2) {
    BuildSegmentBands(bands, length, from, to, maxSteps);
    return;
  }
  GradientBandList full;
  // The whole gradient is built first, since a rotated range can take bands from both of its ends.
  BuildSegmentBands(full, length, 0, -1, maxSteps);
  if (full.size() < 2) {
    GradientBand only = {m_stops[0], to - from};
    bands.push_back(only);
    return;
  }
  // The last phase pixels first (the band that crosses the phase split in two),
  // then the rest in order.
  GradientBandList rotated;
  int taken = 0;
  size_t i = full.size();
  // Walks back from the end over the bands that fit whole into the phase. With widths 40 and 60
  // and phase 30 none fits, so the second band is split and the result is 30 of its colour, then
  // 40 of the first, then the remaining 30.
  while (i > 0 && taken + full[i - 1].width <= phase) {
    taken += full[i - 1].width;
    --i;
  }
  GradientBandList head;
  if (taken < phase && i > 0) {
    GradientBand piece = {full[i - 1].colour, phase - taken};
    head.push_back(piece);
    full[i - 1].width -= phase - taken;
  }
  head.insert(head.end(), full.begin() + (ptrdiff_t)i, full.end());
  rotated = head;
  rotated.insert(rotated.end(), full.begin(), full.begin() + (ptrdiff_t)i);

  int start = 0;
  for (const GradientBand& band : rotated) {
    int end = start + band.width;
    if (end > from) {
      // For the range 20 to 50 over widths 30, 40 and 30, the parts are 10 and 20 pixels wide.
      GradientBand part = {band.colour, std::min(end, to) - std::max(start, from)};
      if (part.width > 0) bands.push_back(part);
    }
    if (end >= to) break;
    start = end;
  }
}

void CGradientBase::BuildSegmentBands(GradientBandList& bands, int length, int from, int to, unsigned maxSteps) {
  if (m_stops.empty() || !ResolveRange(length, &from, &to)) return;
  if (m_stops.size() == 1) {
    GradientBand only = {m_stops[0], to - from};
    bands.push_back(only);
    return;
  }
  const size_t segments = m_stops.size() - 1;
  // The limit is shared evenly and rounded down: 236 steps over 3 segments give 78 each.
  const unsigned steps = maxSteps / (unsigned)segments;
  double share = 0.0;
  int segmentStart = 0;
  for (size_t i = 0; i < segments; ++i) {
    share += m_widths[i];
    // Ends come from the running sum of shares, and the last one is set to length so that rounding
    // loses no pixel: 100 pixels in 3 segments end at 33, 66 and 100.
    int segmentEnd = i + 1 == segments ? length : (int)AsDouble(AsDouble(length * share) * 0.01);
    if (segmentEnd >= from) {
      int clippedEnd = std::min(segmentEnd, to);
      BuildTwoColourBands(bands, m_stops[i], m_stops[i + 1], segmentEnd - segmentStart,
                          std::max(segmentStart, from) - segmentStart, clippedEnd - segmentStart, steps);
      if (clippedEnd == to) return;
    }
    segmentStart = segmentEnd;
  }
}

void CGradientBase::BuildTwoColourBands(GradientBandList& bands, COLORREF colour1, COLORREF colour2, int segmentLength,
                                        int from, int to, unsigned maxSteps) {
  if (segmentLength < 0 || !ResolveRange(segmentLength, &from, &to)) return;
  const int first[3] = {UiRed(colour1), UiGreen(colour1), UiBlue(colour1)};
  const int diff[3] = {UiRed(colour2) - first[0], UiGreen(colour2) - first[1], UiBlue(colour2) - first[2]};
  // The largest channel difference bounds the count, as more bands would only repeat colours.
  // Equal colours give 0, which is raised to 1 below so that the segment is still painted.
  unsigned count = (unsigned)std::max(Abs(diff[0]), std::max(Abs(diff[1]), Abs(diff[2])));
  count = std::min(count, maxSteps);
  count = std::min(count, (unsigned)segmentLength);
  if (count < 1) count = 1;
  const float bandLength = AsFloat((float)segmentLength / (float)count);
  float step[3];
  for (int c = 0; c < 3; ++c) step[c] = AsFloat((float)diff[c] / (float)count);

  for (unsigned u = 0; u < count; ++u) {
    int start = (int)AsFloat((float)u * bandLength);
    // A band's end uses the same expression as the next band's start, so there are no gaps or
    // overlaps. Three bands over 10 pixels have edges at 0, 3, 6 and 10.
    int end = u + 1 == count ? segmentLength : (int)AsFloat((float)(u + 1) * bandLength);
    if (end < from) continue;
    start = std::max(start, from);
    int clippedEnd = std::min(end, to);
    if (clippedEnd > start) {
      int channel[3];
      // The cast truncates towards the first colour. Red from 0 to 10 in 4 bands steps by 2.5 and
      // gives 0, 2, 5 and 7; the second colour is left to the next segment.
      for (int c = 0; c < 3; ++c) channel[c] = first[c] + (int)AsFloat((float)u * step[c]);
      GradientBand band = {UiRgb(channel[0], channel[1], channel[2]), clippedEnd - start};
      bands.push_back(band);
    }
    if (end >= to) return;
  }
}
