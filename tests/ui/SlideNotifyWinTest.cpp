// The slide-in notice on real windows, driven by sending its timer messages.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "tests/ui/UiTestResource.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/SlideNotifyDlg.h"

namespace {

// Counts its hooks and tells the test when it is deleted.
class CountingNotice : public CSlideNotifyDlg {
public:
  // The flag must outlive the notice, because the destructor writes through this pointer.
  explicit CountingNotice(BOOL* deleted) : m_deleted(deleted) { *m_deleted = FALSE; }
  ~CountingNotice() override { *m_deleted = TRUE; }
  // Static, so the counts survive the notices, which delete themselves. They add up across the
  // tests, hence the comparisons with an earlier value.
  static int riseHalf, riseDone, sinkTwoThirds, sinkHalf;

protected:
  void OnRiseHalf() override { ++riseHalf; }
  void OnRiseDone() override { ++riseDone; }
  void OnSinkTwoThirds() override { ++sinkTwoThirds; }
  void OnSinkHalf() override { ++sinkHalf; }

private:
  BOOL* m_deleted;
};
int CountingNotice::riseHalf = 0;
int CountingNotice::riseDone = 0;
int CountingNotice::sinkTwoThirds = 0;
int CountingNotice::sinkHalf = 0;

CRect WorkArea() {
  RECT r;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

CRect WindowRect(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  return r;
}

// Sending runs the timer handler to its end before returning, so the effect of a step, even the
// deletion of the notice, can be checked on the next line. These tests do not pump the queue, so
// real timer messages do not add steps of their own.
void Tick(HWND hwnd, UINT_PTR timer = CSlideNotifyDlg::kMoveTimer) { ::SendMessageA(hwnd, WM_TIMER, timer, 0); }

TEST(SlideNotify, RisesHoldsSinksAndDeletesItself) {
  // Counts and positions are compared with the number already open, not with zero.
  const int openBefore = CSlideNotifyDlg::GetOpenCount();
  const CRect work = WorkArea();
  const int doneBefore = CountingNotice::riseDone;
  BOOL deleted = FALSE;
  CountingNotice* notice = new CountingNotice(&deleted);
  // Equal top and bottom colours make the gradient flat, so any probed pixel has one exact
  // expected value.
  notice->SetTopColor(RGB(0, 128, 128));
  notice->SetBottomColor(RGB(0, 128, 128));
  notice->SetSize(160, 80);
  notice->SetShowTime(30);
  // The place is known before the window exists: 250 pixels in from the right edge and 10 more for
  // each open notice. The width of 160 set above does not change it.
  EXPECT_EQ(work.right - 10 * openBefore - 250, notice->GetLeft());
  ASSERT_TRUE(notice->Show(IDD_TEST_SLIDE, NULL));
  EXPECT_EQ(openBefore + 1, CSlideNotifyDlg::GetOpenCount());
  // Kept apart from the object, since the last tick deletes the notice and its pointer may not be
  // used after that.
  HWND hwnd = notice->m_hWnd;
  EXPECT_EQ(::GetDesktopWindow(), ::GetAncestor(hwnd, GA_PARENT));

  // 15 steps of 5 show 75 of the 80 pixels. The bottom edge stays on the work area's and the top
  // climbs.
  for (int i = 1; i <= 15; ++i) Tick(hwnd);
  EXPECT_TRUE(::IsWindowVisible(hwnd));
  EXPECT_EQ(CRect(notice->GetLeft(), work.bottom - 75, notice->GetLeft() + 160, work.bottom), WindowRect(hwnd));
  EXPECT_EQ(doneBefore, CountingNotice::riseDone);
  Tick(hwnd);
  EXPECT_EQ(doneBefore + 1, CountingNotice::riseDone) << "80 pixels in 16 steps";
  EXPECT_EQ(CRect(notice->GetLeft(), work.bottom - 80, notice->GetLeft() + 160, work.bottom), WindowRect(hwnd));

  // The background: the gradient over the visible height.
  uitest::DibCanvas canvas(160, 80);
  EXPECT_TRUE(::SendMessageA(hwnd, WM_ERASEBKGND, (WPARAM)canvas.dc.m_hDC, 0));
  EXPECT_EQ(RGB(0, 128, 128), canvas.Pixel(0, 0));
  EXPECT_EQ(RGB(0, 128, 128), canvas.Pixel(159, 79));
  // Statics are drawn transparently over it.
  HWND label = ::GetDlgItem(hwnd, IDC_TEST_LABEL);
  LRESULT brush = ::SendMessageA(hwnd, WM_CTLCOLORSTATIC, (WPARAM)canvas.dc.m_hDC, (LPARAM)label);
  // The null brush leaves the label's background unfilled, so the gradient stays visible behind
  // the text.
  EXPECT_EQ((LRESULT)::GetStockObject(NULL_BRUSH), brush);
  EXPECT_EQ(TRANSPARENT, ::GetBkMode(canvas.dc.m_hDC));

  Tick(hwnd);
  EXPECT_EQ(CRect(notice->GetLeft(), work.bottom - 80, notice->GetLeft() + 160, work.bottom), WindowRect(hwnd))
      << "holding: the move timer has stopped, a stray tick of it does nothing else";
  // The hold timer's tick only turns the motion round; the window shrinks with the move ticks that
  // follow.
  Tick(hwnd, CSlideNotifyDlg::kHoldTimer);
  EXPECT_FALSE(notice->GetMotion().IsRising());
  for (int i = 1; i <= 15; ++i) Tick(hwnd);
  ASSERT_FALSE(deleted);
  // 80 - 15 * 5 = 5 pixels are left, which the next tick takes away together with the window and
  // the object.
  EXPECT_EQ(5, WindowRect(hwnd).Height());
  Tick(hwnd);
  EXPECT_TRUE(deleted) << "destroyed on the 16th sinking step";
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(openBefore, CSlideNotifyDlg::GetOpenCount());
}

TEST(SlideNotify, StartHideDuringTheRiseTurnsBackAtOnce) {
  const int doneBefore = CountingNotice::riseDone;
  BOOL deleted = FALSE;
  CountingNotice* notice = new CountingNotice(&deleted);
  ASSERT_TRUE(notice->Show(IDD_TEST_SLIDE, NULL));
  HWND hwnd = notice->m_hWnd;
  for (int i = 0; i < 10; ++i) Tick(hwnd);
  EXPECT_EQ(50, WindowRect(hwnd).Height());
  notice->StartHide();
  Tick(hwnd);
  EXPECT_EQ(45, WindowRect(hwnd).Height());
  // From 45 pixels, nine steps of 5 reach 0. The check of the flag keeps ticks from going to a
  // window that is gone.
  for (int i = 0; i < 9 && !deleted; ++i) Tick(hwnd);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(doneBefore, CountingNotice::riseDone) << "the rise never ends";
}

TEST(SlideNotify, HooksFireAtMostOnceInTheProcess) {
  for (int n = 0; n < 2; ++n) {
    BOOL deleted = FALSE;
    CountingNotice* notice = new CountingNotice(&deleted);
    ASSERT_TRUE(notice->Show(IDD_TEST_SLIDE, NULL));
    HWND hwnd = notice->m_hWnd;
    // 24 ticks cover a rise of up to 120 pixels; ticks left over after a shorter rise do nothing
    // while the notice holds.
    for (int i = 0; i < 24; ++i) Tick(hwnd);
    Tick(hwnd, CSlideNotifyDlg::kHoldTimer);
    for (int i = 0; i < 30 && !deleted; ++i) Tick(hwnd);
    ASSERT_TRUE(deleted);
  }
  // Totals, not differences: the hooks fire for the first notice to reach them, whether that was
  // here or in an earlier test, so two more notices cannot raise them above 1.
  EXPECT_EQ(1, CountingNotice::riseHalf);
  EXPECT_EQ(1, CountingNotice::sinkTwoThirds);
  EXPECT_EQ(1, CountingNotice::sinkHalf);
  // The end of the rise has no such limit: both notices above report it, and earlier tests may
  // have added more.
  EXPECT_GE(CountingNotice::riseDone, 2);
}

TEST(SlideNotify, AFailedShowIsDeletedOnceAndLeavesTheCountAlone) {
  const CRect work = WorkArea();
  const int openBefore = CSlideNotifyDlg::GetOpenCount();
  BOOL firstDeleted = FALSE;
  CountingNotice* first = new CountingNotice(&firstDeleted);
  // Stays open during both failures, so a count wrongly lowered or raised by them would show in
  // the count and in the next notice's place.
  ASSERT_TRUE(first->Show(IDD_TEST_SLIDE, NULL));
  ASSERT_EQ(openBefore + 1, CSlideNotifyDlg::GetOpenCount());

  // The window half exists before the system refuses the template.
  BOOL brokenDeleted = FALSE;
  CountingNotice* broken = new CountingNotice(&brokenDeleted);
  // A failed show deletes the notice itself, so the caller must neither use nor delete the pointer
  // afterwards.
  EXPECT_FALSE(broken->Show(IDD_TEST_SLIDE_BROKEN, NULL));
  EXPECT_TRUE(brokenDeleted);
  // No window at all.
  BOOL missingDeleted = FALSE;
  CountingNotice* missing = new CountingNotice(&missingDeleted);
  EXPECT_FALSE(missing->Show(39999, NULL));
  EXPECT_TRUE(missingDeleted);
  EXPECT_EQ(openBefore + 1, CSlideNotifyDlg::GetOpenCount());

  BOOL nextDeleted = FALSE;
  CountingNotice* next = new CountingNotice(&nextDeleted);
  // With none open before, the first stands at right - 250 and this one at right - 260.
  EXPECT_EQ(work.right - 10 * (openBefore + 1) - 250, next->GetLeft()) << "10 pixels left of the open one";
  EXPECT_EQ(first->GetLeft() - 10, next->GetLeft());
  delete next;  // never shown: its owner still owns it
  // Destroying the window from outside also deletes the object and lowers the count, with no
  // sinking needed.
  first->DestroyWindow();
  EXPECT_TRUE(firstDeleted);
  EXPECT_EQ(openBefore, CSlideNotifyDlg::GetOpenCount());
}

// Which window ends up in front is shared with every other program on the display,
// so only the handling of the handle is checked: a window or a stale handle.
TEST(SlideNotify, ShowTakesAForegroundWindowOrAStaleHandle) {
  uitest::HostWindow other;
  ASSERT_TRUE(other.CreateHost(10, 10, 100, 60, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  HWND stale = other.m_hWnd;
  for (int n = 0; n < 2; ++n) {
    BOOL deleted = FALSE;
    CountingNotice* notice = new CountingNotice(&deleted);
    ASSERT_TRUE(notice->Show(IDD_TEST_SLIDE, stale));
    notice->DestroyWindow();
    EXPECT_TRUE(deleted);
    // The first round passes a live window; destroying it here makes the same handle stale for the
    // second.
    if (n == 0) other.DestroyWindow();
  }
}

}  // namespace
