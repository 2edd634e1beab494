// The painted dialog bar: its one-time set-up after creation and its background.
#include <gtest/gtest.h>

#include <afxext.h>

#include "tests/ui/UiTestResource.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/PictureDialogBar.h"

namespace {

// Creates the bar on a real host window, then drives it with posted and sent messages. TestBar
// records what the base class calls: it fills one edit control through the data exchange, reads it
// back in the set-up hook and keeps the context handed to the draw hook. The set-up is posted, so
// a test that needs it must pump the queue first. Painting goes into a memory canvas whose pixels
// can be probed.
class TestBar : public CPictureDialogBar {
public:
  CString text = "filled";
  CString seen;
  int inits = 0;
  int draws = 0;
  HDC drawnOn = NULL;

protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_TEST_BAR_EDIT, text); }
  void OnInitBar() override {
    ++inits;
    GetDlgItemText(IDC_TEST_BAR_EDIT, seen);
  }
  void OnDrawBar(CDC* pDC) override {
    ++draws;
    drawnOn = pDC->m_hDC;
  }
};

class PictureBarWin : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateHost(50, 50, 500, 120));
    ASSERT_TRUE(bar.Create(&host, IDD_TEST_BAR, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1));
  }
  // Destroying the host also destroys its child bar, while both C++ objects still exist.
  void TearDown() override { host.DestroyWindow(); }
  BOOL HasUpdate() {
    RECT r;
    return ::GetUpdateRect(bar.m_hWnd, &r, FALSE);
  }
  uitest::HostWindow host;
  TestBar bar;
};

TEST_F(PictureBarWin, InitRunsOnceAfterCreationWithTheControlsFilled) {
  EXPECT_EQ(0, bar.inits) << "posted: after the creation call has returned";
  uitest::PumpPending();
  EXPECT_EQ(1, bar.inits);
  EXPECT_STREQ("filled", (LPCTSTR)bar.seen);
  // DM_SETDEFID (WM_USER + 1) is the dialog's own message, and the set-up's
  // message itself comes only once.
  bar.SendMessage(DM_SETDEFID, IDC_TEST_BAR_BUTTON);
  bar.PostMessage(WM_USER + 1, IDC_TEST_BAR_BUTTON);
  bar.SendMessage(WM_PICTUREBAR_INIT);
  uitest::PumpPending();
  EXPECT_EQ(1, bar.inits);
  EXPECT_TRUE(bar.IsInitialised());
}

TEST_F(PictureBarWin, BackgroundInTheColourOverAButtonFaceEdge) {
  const COLORREF steel = RGB(92, 131, 163);
  bar.SetBkColor(steel, 0);
  CRect client;
  bar.GetClientRect(&client);
  // The probes below need two edge rows and at least one coloured row above them.
  ASSERT_GT(client.Height(), 4);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  const int drawsBefore = bar.draws;
  EXPECT_TRUE(bar.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.dc.m_hDC));
  const COLORREF face = uitest::Rgb(::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(steel, canvas.Pixel(0, 0));
  EXPECT_EQ(steel, canvas.Pixel(client.Width() - 1, client.Height() - 3));
  // The edge is the bottom two rows: at a height of 40, rows 0 to 37 are steel and 38 and 39 are
  // button face.
  EXPECT_EQ(face, canvas.Pixel(0, client.Height() - 2));
  EXPECT_EQ(face, canvas.Pixel(client.Width() - 1, client.Height() - 1));
  EXPECT_EQ(drawsBefore + 1, bar.draws);
  EXPECT_EQ(canvas.dc.m_hDC, bar.drawnOn) << "the hook gets the painted context";

  // Two pixels high or less: only the button face.
  bar.SetWindowPos(NULL, 0, 0, 300, 2, SWP_NOZORDER | SWP_NOMOVE);
  uitest::DibCanvas thin(300, 2);
  bar.SendMessage(WM_ERASEBKGND, (WPARAM)thin.dc.m_hDC);
  EXPECT_EQ(600, thin.Count(CRect(0, 0, 300, 2), face));
}

TEST_F(PictureBarWin, SettersRepaintOnlyWhenAskedWithExactlyOne) {
  // Clears any pending paint, so a later update region can only come from a setter.
  bar.UpdateWindow();
  bar.ValidateRect(NULL);
  // 13 is refused: the call returns 2, the mode stays 0 and even a repaint flag of 1 invalidates
  // nothing.
  EXPECT_EQ(2, bar.SetDrawMode(13, 1));
  EXPECT_EQ(0, bar.GetDrawMode());
  EXPECT_FALSE(HasUpdate());
  EXPECT_EQ(0, bar.SetDrawMode(12, 0));
  EXPECT_EQ(12, bar.GetDrawMode());
  EXPECT_FALSE(HasUpdate());
  // A flag of 2 stores the colour but does not repaint, so the flag is not a plain true or false.
  bar.SetBkColor(RGB(1, 2, 3), 2);
  EXPECT_EQ(RGB(1, 2, 3), bar.GetBkColor());
  EXPECT_FALSE(HasUpdate());
  bar.SetBkColor(RGB(4, 5, 6), 1);
  EXPECT_TRUE(HasUpdate());
}

}  // namespace
