// The gradient painter's arithmetic, apart from any device context: the colour
// stops, the orientation and the list of solid bands that paints a stretch of the
// gradient. CGradient (ui/Gradient.h) draws the bands; this part is portable so
// that the band lists are tested natively.
//
// A gradient of n stops has n - 1 segments of equal share; each segment runs from
// its first colour towards (never onto) its second in bands of whole pixels, at
// most one band per step of the largest channel difference and per pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/UiTypes.h"

struct GradientBand {
  COLORREF colour;
  int32_t width;  // pixels along the orientation
};
typedef std::vector<GradientBand> GradientBandList;

// Orientations: where the first stop lies.
enum GradientOrientation {
  GRADIENT_LEFT_TO_RIGHT = 0,
  GRADIENT_RIGHT_TO_LEFT = 1,
  GRADIENT_TOP_TO_BOTTOM = 2,
  GRADIENT_BOTTOM_TO_TOP = 3,
};

// No limit on the number of bands.
const unsigned kGradientNoLimit = 0xFFFFFFFFu;

class CGradientBase {
public:
  CGradientBase();
  virtual ~CGradientBase();

  // count stops (COLORREF arguments follow), each segment an equal share. A count
  // below 1 leaves no stops (nothing is drawn). Returns the number of stops.
  int SetColors(int count, ...);
  int SetColorList(int count, const COLORREF* colours);
  int GetColorCount() const { return (int)m_stops.size(); }
  COLORREF GetColor(int i) const { return m_stops[i]; }
  // The share of each segment, in percent of the gradient's length.
  const std::vector<double>& GetSegmentWidths() const { return m_widths; }

  // Any value outside 0..3 acts as 0.
  void SetOrientation(int orientation) { m_orientation = orientation; }
  int GetOrientation() const { return m_orientation; }
  // The gradient's length is the rectangle's length times this factor.
  void SetScale(float scale) { m_scale = scale; }
  float GetScale() const { return m_scale; }

  // The rectangle's length along the orientation.
  int LengthOf(const UiRect& rect) const;
  // The part of rect between start and end along the orientation (end -1: the
  // rectangle's length), counted from the edge where the first stop lies.
  UiRect GetBandRect(const UiRect& rect, int start, int end) const;

  // Appends the bands of [from, to) (to -1: the whole length) of a gradient of
  // length pixels rotated by phase pixels: the last phase pixels come first. Any
  // phase is safe; a length of 0 or less gives no bands.
  virtual void BuildBands(GradientBandList& bands, int phase, int length, int from, int to, unsigned maxSteps);
  // The same without rotation.
  virtual void BuildSegmentBands(GradientBandList& bands, int length, int from, int to, unsigned maxSteps);
  // The bands of [from, to) of one segment of segmentLength pixels that runs from
  // colour1 towards colour2.
  virtual void BuildTwoColourBands(GradientBandList& bands, COLORREF colour1, COLORREF colour2, int segmentLength,
                                   int from, int to, unsigned maxSteps);

protected:
  // Called when the stops change (the palette of the drawing class goes with them).
  virtual void OnColorsChanged() {}

  std::vector<COLORREF> m_stops;
  std::vector<double> m_widths;
  int m_orientation;
  float m_scale;
};
