// The slide-in notice's steps: rise, hold, sink and the hooks' points.
#include <gtest/gtest.h>

#include "ui/SlideMotion.h"

namespace {

// Steps the notice's motion by hand, with no window or timer. A motion is started with a bottom
// line and a height, stepped until the rise is done, told to sink, then stepped until it is sunk.
// Each step reports the new top, the visible height and event bits. The hook flags belong to the
// caller and outlive a single motion, which is how one notice can use up the hooks for the next.
SlideHookFlags Fresh() {
  SlideHookFlags f = {TRUE, TRUE, TRUE};
  return f;
}

TEST(SlideMotion, NoticesStandTenPixelsApartFromTheRightEdge) {
  EXPECT_EQ(1280 - 250, CSlideMotion::NoticeLeft(1280, 0));
  EXPECT_EQ(1280 - 260, CSlideMotion::NoticeLeft(1280, 1));
  EXPECT_EQ(1280 - 300, CSlideMotion::NoticeLeft(1280, 5));
}

TEST(SlideMotion, RisesIn24StepsOf5AndSinksBackIn24) {
  CSlideMotion m;
  SlideHookFlags flags = Fresh();
  m.Start(1000, 120);
  EXPECT_EQ(0, m.Visible());
  int riseHalfAt = -1;
  // 120 pixels at 5 a step make 24 steps; the last is checked apart because it alone ends the
  // rise.
  for (int i = 1; i <= 23; ++i) {
    SlideStep s = m.Step(&flags);
    ASSERT_TRUE(s.move);
    ASSERT_EQ(0u, s.events & SLIDE_RISE_DONE) << i;
    EXPECT_EQ(1000 - 5 * i, s.top);
    EXPECT_EQ(5 * i, s.visible);
    if (s.events & SLIDE_RISE_HALF) riseHalfAt = i;
  }
  EXPECT_EQ(12, riseHalfAt) << "60 of 120 pixels";
  SlideStep done = m.Step(&flags);
  // Exact equality: the half-way event was used up at step 12 and must not come again.
  EXPECT_EQ((UINT)SLIDE_RISE_DONE, done.events);
  EXPECT_TRUE(done.move);
  EXPECT_EQ(880, done.top);
  EXPECT_EQ(120, done.visible);

  m.BeginSink();
  int twoThirdsAt = -1, halfAt = -1;
  for (int i = 1; i <= 23; ++i) {
    SlideStep s = m.Step(&flags);
    ASSERT_TRUE(s.move) << i;
    EXPECT_EQ(120 - 5 * i, s.visible);
    if (s.events & SLIDE_SINK_TWO_THIRDS) twoThirdsAt = i;
    if (s.events & SLIDE_SINK_HALF) halfAt = i;
  }
  EXPECT_EQ(8, twoThirdsAt) << "80 pixels = floor(2 * 120 / 3)";
  EXPECT_EQ(12, halfAt);
  SlideStep gone = m.Step(&flags);
  EXPECT_EQ((UINT)SLIDE_SUNK, gone.events);
  // The sunk step asks for no move, as no height is left to place.
  EXPECT_FALSE(gone.move);
}

TEST(SlideMotion, HooksFireOnceForTheFirstNoticeThatReachesThem) {
  SlideHookFlags flags = Fresh();
  UINT seen[2] = {0, 0};
  for (int notice = 0; notice < 2; ++notice) {
    CSlideMotion m;
    // 121 is no multiple of 5, so the 25th step rises just 1 pixel; the loops therefore wait for
    // events instead of counting steps.
    m.Start(500, 121);
    SlideStep s;
    do {
      s = m.Step(&flags);
      seen[notice] |= s.events;
    } while (!(s.events & SLIDE_RISE_DONE));
    m.BeginSink();
    do {
      s = m.Step(&flags);
      seen[notice] |= s.events;
    } while (!(s.events & SLIDE_SUNK));
  }
  const UINT all = SLIDE_RISE_HALF | SLIDE_RISE_DONE | SLIDE_SINK_TWO_THIRDS | SLIDE_SINK_HALF | SLIDE_SUNK;
  EXPECT_EQ(all, seen[0]);
  // The flags limit the three part-way hooks but not the ends of the rise and the sinking.
  EXPECT_EQ((UINT)(SLIDE_RISE_DONE | SLIDE_SUNK), seen[1]);
}

TEST(SlideMotion, SinkingDuringTheRiseTurnsAtOnceAndNeverCompletesTheRise) {
  CSlideMotion m;
  SlideHookFlags flags = Fresh();
  m.Start(1000, 120);
  // Ten steps show 50 pixels, so sinking from there takes 10 steps, not 24.
  for (int i = 0; i < 10; ++i) m.Step(&flags);
  EXPECT_EQ(50, m.Visible());
  m.BeginSink();
  EXPECT_FALSE(m.IsRising());
  UINT events = 0;
  int steps = 0;
  SlideStep s;
  do {
    s = m.Step(&flags);
    events |= s.events;
    ++steps;
  } while (!(s.events & SLIDE_SUNK));
  EXPECT_EQ(10, steps);
  EXPECT_EQ(0u, events & SLIDE_RISE_DONE);
}

TEST(SlideMotion, OddAndEmptyHeights) {
  CSlideMotion m;
  SlideHookFlags flags = Fresh();
  m.Start(100, 7);
  SlideStep s = m.Step(&flags);
  EXPECT_EQ(0u, s.events & SLIDE_RISE_DONE);
  EXPECT_TRUE(s.events & SLIDE_RISE_HALF) << "5 >= 7 / 2";
  s = m.Step(&flags);
  EXPECT_TRUE(s.events & SLIDE_RISE_DONE);
  EXPECT_EQ(7, s.visible) << "stops at the full height, not at 10";
  // A negative height counts as 0, so the first step already completes the rise.
  m.Start(100, -40);
  EXPECT_EQ(0, m.Height());
  s = m.Step(&flags);
  EXPECT_TRUE(s.events & SLIDE_RISE_DONE);
  EXPECT_EQ(0, s.visible);
}

}  // namespace
