/*
 * Each Step moves the top edge by kStepPixels against a fixed bottom edge and reports the stages
 * it reached. Start sets the edges, and BeginSink turns the direction.
 */
#include "ui/SlideMotion.h"

void CSlideMotion::Start(int workBottom, int height) {
  m_top = workBottom;
  m_bottom = workBottom;
  m_height = height < 0 ? 0 : height;
  m_bRising = TRUE;
}

SlideStep CSlideMotion::Step(SlideHookFlags* flags) {
  SlideStep step = {0, TRUE, 0, 0};
  if (m_bRising) {
    m_top -= kStepPixels;
    // At height 12 the visible part goes 5, 10, 12. The step that completes the rise never reports
    // the half, so riseHalf stays set if no earlier step reached it.
    if (m_top <= m_bottom - m_height) {
      m_top = m_bottom - m_height;
      step.events |= SLIDE_RISE_DONE;
    } else if (flags->riseHalf && Visible() >= m_height / 2) {
      flags->riseHalf = FALSE;
      step.events |= SLIDE_RISE_HALF;
    }
  } else {
    m_top += kStepPixels;
    if (m_top >= m_bottom) {
      // The top may now lie below the bottom, making visible negative, hence no move.
      step.events |= SLIDE_SUNK;
      step.move = FALSE;
    } else {
      if (flags->sinkTwoThirds && Visible() <= 2 * m_height / 3) {
        flags->sinkTwoThirds = FALSE;
        step.events |= SLIDE_SINK_TWO_THIRDS;
      }
      if (flags->sinkHalf && Visible() <= m_height / 2) {
        flags->sinkHalf = FALSE;
        step.events |= SLIDE_SINK_HALF;
      }
    }
  }
  step.top = m_top;
  step.visible = Visible();
  return step;
}
