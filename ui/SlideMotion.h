// The slide-in notice's movement, apart from its window: where a notice stands,
// and one step of its rise out of the work area's bottom edge or its sink back,
// with the points at which the notice's hooks fire. Portable, so that the steps
// are tested natively.
#pragma once

#include "platform/afx/WinTypes.h"

// Which hooks have not fired yet (process-wide in the notice: each fires for the
// first notice that reaches its point). TRUE: still to fire.
struct SlideHookFlags {
  BOOL riseHalf;
  BOOL sinkTwoThirds;
  BOOL sinkHalf;
};

// What one step did (or-ed).
enum SlideEvent {
  SLIDE_RISE_HALF = 0x1,        // half the height shows (the first notice only)
  SLIDE_RISE_DONE = 0x2,        // fully risen: the hold begins
  SLIDE_SINK_TWO_THIRDS = 0x4,  // two thirds or less show (the first notice only)
  SLIDE_SINK_HALF = 0x8,        // half or less (the first notice only)
  SLIDE_SUNK = 0x10,            // gone below the edge: the notice is destroyed
};

struct SlideStep {
  UINT events;
  BOOL move;    // the window goes to the new top with the visible height
  int top;
  int visible;  // bottom - top
};

class CSlideMotion {
public:
  static const int kStepPixels = 5;
  // The notice's left edge: 10 pixels further left for each notice already open,
  // the first one 10 pixels from the right edge with the default width of 240.
  static int NoticeLeft(int workRight, int openCount) { return workRight - 10 * openCount - 250; }

  CSlideMotion() : m_top(0), m_bottom(0), m_height(0), m_bRising(TRUE) {}
  // Nothing shows yet: top and bottom at the work area's bottom edge; rising.
  void Start(int workBottom, int height);
  SlideStep Step(SlideHookFlags* flags);
  // From rising or holding straight to sinking.
  void BeginSink() { m_bRising = FALSE; }

  BOOL IsRising() const { return m_bRising; }
  int Top() const { return m_top; }
  int Bottom() const { return m_bottom; }
  int Visible() const { return m_bottom - m_top; }
  int Height() const { return m_height; }

private:
  int m_top;
  int m_bottom;
  int m_height;
  BOOL m_bRising;
};
