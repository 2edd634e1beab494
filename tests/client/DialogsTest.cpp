// The timed message box and the settings dialog, run modally on the test's
// thread and driven from a helper thread.
#include <gtest/gtest.h>

#include "AppWinTestSupport.h"
#include "client/DialogIds.h"
#include "client/panes/TimedMsgDlg.h"
#include "client/panes/TimedMsgStyle.h"

namespace {

// An ended dialog is hidden first and destroyed later, so a handle can still be valid for a box
// that is already gone from the screen; both checks are needed.
bool IsOpen(HWND hDlg) { return ::IsWindow(hDlg) && ::IsWindowVisible(hDlg); }

// Sends the count's timer tick as the system would.
void Tick(HWND hDlg) { ::SendMessage(hDlg, WM_TIMER, 1, 0); }

CString SecondsShown(HWND hDlg) { return WindowText(::GetDlgItem(hDlg, IDC_TIMED_SECONDS)); }

// Every way a user tries to end a box early without OK, each given time to act.
void TryToCloseWithoutOk(HWND hDlg) {
  ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)::GetDlgItem(hDlg, IDCANCEL));
  ::PostMessage(hDlg, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  ::PostMessage(hDlg, WM_SYSKEYDOWN, VK_F4, 0x203E0001);  // Alt+F4
  ::PostMessage(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
  ::SendMessage(hDlg, WM_CLOSE, 0, 0);
  ::Sleep(300);
}

// The box's own timer never runs out here: the ticks the tests send are its
// whole count, however slowly the machine runs them.
class TimedBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The title must be in place before a box is shown; the countdown test expects the box to
    // carry it.
    strcpy(theApp.Launch.WindowTitle, "timed box title");
    // USER_TIMER_MAXIMUM is 0x7FFFFFFF ms, about 24.8 days, so no real tick falls into a test.
    CTimedMsgDlg::SetTickPeriod(USER_TIMER_MAXIMUM);
  }
  // The title and the tick period are shared by the whole process, so they are put back here;
  // otherwise a later test would get a box that never counts.
  void TearDown() override {
    theApp.Launch.WindowTitle[0] = 0;
    CTimedMsgDlg::SetTickPeriod(CTimedMsgDlg::kDefaultTickMs);
  }
};

// With 3 seconds the box shows 3, then 2 and 1 after two ticks, and the third tick ends it with
// IDCANCEL. The texts are captured on the driver's thread and judged after the join.
TEST_F(TimedBoxTest, CountsDownAndEndsAsCancelWhenTheTimeRunsOut) {
  CString title, shown[3];
  bool openBeforeLast = false;
  CDialogDriver driver([&](HWND hDlg) {
    title = WindowText(hDlg);
    shown[0] = SecondsShown(hDlg);
    Tick(hDlg);
    shown[1] = SecondsShown(hDlg);
    Tick(hDlg);
    shown[2] = SecondsShown(hDlg);
    openBeforeLast = IsOpen(hDlg);
    // Nothing is read after this tick, since the window may be destroyed by the time it returns.
    Tick(hDlg);
  });
  int result = theApp.TimedMessageBox("three seconds", 3, 1);
  // The script writes the captured locals from its own thread, so they may be read only after this
  // join.
  driver.Join();
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_STREQ("timed box title", (LPCTSTR)title);
  EXPECT_STREQ("3", (LPCTSTR)shown[0]);
  EXPECT_STREQ("2", (LPCTSTR)shown[1]);
  EXPECT_STREQ("1", (LPCTSTR)shown[2]);
  EXPECT_TRUE(openBeforeLast);
}

TEST_F(TimedBoxTest, OneSecondEndsByItselfWithCancel) {
  CTimedMsgDlg::SetTickPeriod(CTimedMsgDlg::kDefaultTickMs);  // the real second
  // Only a safety net: OK after a long wait would show up as IDOK.
  CDialogDriver driver([](HWND hDlg) {
    // 100 rounds of 50 ms give the box about five seconds to end by itself before the net catches
    // it.
    for (int i = 0; i < 100 && ::IsWindow(hDlg); ++i) ::Sleep(50);
    if (::IsWindow(hDlg)) ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
  });
  DWORD start = ::GetTickCount();
  int result = theApp.TimedMessageBox("one second", 1, 0);
  DWORD elapsed = ::GetTickCount() - start;
  driver.Join();
  EXPECT_EQ(IDCANCEL, result);
  // The bound lies below a full second because GetTickCount advances in steps of several
  // milliseconds and may make the wait look shorter than it was.
  EXPECT_GE(elapsed, 900u);
}

TEST_F(TimedBoxTest, NoSecondsEndsAtOnce) {
  for (int seconds : {0, -5}) {
    // The short wait of 1000 ms matters because no dialog is expected: the join below lasts until
    // the driver has given up.
    CDialogDriver driver([](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); }, 1000);
    // A box that showed itself would be ended by the driver with IDOK.
    EXPECT_EQ(IDCANCEL, theApp.TimedMessageBox("no time", seconds, 1)) << seconds;
    // Let the driver give up waiting for a dialog that never came.
    driver.Join();
  }
}

// These styles leave the count as the one way out besides OK. With 2 seconds, the two ticks after
// the failed attempts must still end the box, which also shows that the attempts did not disturb
// the count.
TEST_F(TimedBoxTest, WithCancelDisabledNothingButOkOrTheTimeEndsIt) {
  for (int style : {0, 16, 48}) {
    // Each flag starts with the value that fails the test, so a script that never ran cannot pass.
    bool openAfterTries = false, cancelEnabled = true, closeGreyed = false;
    CDialogDriver driver([&](HWND hDlg) {
      cancelEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, IDCANCEL)) != FALSE;
      // GetMenuState returns -1 for a missing item. That value has all bits set, so without the
      // separate test a removed close item would count as greyed.
      UINT state = ::GetMenuState(::GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND);
      closeGreyed = state != (UINT)-1 && (state & MF_GRAYED);
      TryToCloseWithoutOk(hDlg);
      openAfterTries = IsOpen(hDlg);
      Tick(hDlg);
      Tick(hDlg);
    });
    EXPECT_EQ(IDCANCEL, theApp.TimedMessageBox("wait", 2, style)) << style;
    driver.Join();
    EXPECT_TRUE(openAfterTries) << style;
    EXPECT_FALSE(cancelEnabled) << style;
    EXPECT_TRUE(closeGreyed) << style;
  }
}

TEST_F(TimedBoxTest, OkEndsAnyBoxAndCancelEndsOneThatAllowsIt) {
  {
    CDialogDriver driver([](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(IDOK, theApp.TimedMessageBox("ok", 10, 0));
  }
  {
    CDialogDriver driver([](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(IDCANCEL, theApp.TimedMessageBox("cancel", 10, 1));
  }
  {
    bool cancelEnabled = false;
    CDialogDriver driver([&](HWND hDlg) {
      cancelEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, IDCANCEL)) != FALSE;
      ::PostMessage(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(IDCANCEL, theApp.TimedMessageBox("close box", 10, 1));
    // The first two blocks share no variable with their scripts; here cancelEnabled does, hence
    // the join before it is checked.
    driver.Join();
    EXPECT_TRUE(cancelEnabled);
  }
}

// The icon of each style, as the frame's boxes (0, 1), the table's warnings (48) and
// the draw box (no icon) show them.
TEST_F(TimedBoxTest, EachStyleShowsItsIcon) {
  struct {
    int style;
    LPCSTR icon;  // null: none
  } cases[] = {{0, IDI_ASTERISK},       {1, IDI_QUESTION}, {16, IDI_HAND}, {48, IDI_EXCLAMATION},
               {kTimedMsgPlainStyle, nullptr}, {64, nullptr}};
  for (const auto& c : cases) {
    // Starts as a handle that no case expects, so that NULL, the answer for a box without an icon,
    // has to come from the control itself.
    HICON shown = (HICON)-1;
    CString text;
    CDialogDriver driver([&](HWND hDlg) {
      shown = (HICON)::SendDlgItemMessageA(hDlg, IDC_TIMED_ICON, STM_GETICON, 0, 0);
      text = WindowText(::GetDlgItem(hDlg, IDC_TIMED_TEXT));
      ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDOK, theApp.TimedMessageBox("with its icon", 10, c.style)) << c.style;
    driver.Join();
    // LoadIcon hands out shared handles for the system icons, so the same icon gives the same
    // handle and comparing handles is enough.
    EXPECT_EQ(c.icon != nullptr ? ::LoadIconA(NULL, c.icon) : NULL, shown) << c.style;
    EXPECT_STREQ("with its icon", (LPCTSTR)text) << c.style;
  }
}

class SettingsDialogTest : public ::testing::Test {
protected:
  // In order: SortFlag, Silence, SilenceForPass, RejectKanPaiAsk.
  void SetUp() override { theApp.Settings = {2, 0, 1, 0}; }
};

struct Checks {
  UINT silence, silencePass, rejectLook;
};

Checks ReadChecks(HWND hDlg) {
  return {(UINT)::IsDlgButtonChecked(hDlg, IDC_SILENCE), (UINT)::IsDlgButtonChecked(hDlg, IDC_SILENCE_PASS),
          (UINT)::IsDlgButtonChecked(hDlg, IDC_REJECT_LOOK)};
}

// BM_SETCHECK changes the box without sending the dialog a BN_CLICKED, so the change can reach the
// settings only when the dialog reads its boxes.
void Flip(HWND hDlg, int id) {
  HWND box = ::GetDlgItem(hDlg, id);
  UINT now = (UINT)::SendMessage(box, BM_GETCHECK, 0, 0);
  ::SendMessage(box, BM_SETCHECK, now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
}

// Starting from 0, 1, 0, the three flips must give 1, 0, 1 after OK, while SortFlag, which has no
// box here, stays 2.
TEST_F(SettingsDialogTest, OkTakesTheCheckBoxesAndKeepsTheSortMode) {
  Checks shown = {};
  CString caption;
  CDialogDriver driver([&](HWND hDlg) {
    caption = WindowText(hDlg);
    shown = ReadChecks(hDlg);
    Flip(hDlg, IDC_SILENCE);
    Flip(hDlg, IDC_SILENCE_PASS);
    Flip(hDlg, IDC_REJECT_LOOK);
    ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDOK, theApp.RunSettingsDialog(NULL));
  driver.Join();
  EXPECT_STREQ("设置", (LPCTSTR)caption);
  EXPECT_EQ((UINT)BST_UNCHECKED, shown.silence);
  EXPECT_EQ((UINT)BST_CHECKED, shown.silencePass);
  EXPECT_EQ((UINT)BST_UNCHECKED, shown.rejectLook);
  EXPECT_EQ(2, theApp.Settings.SortFlag);
  EXPECT_EQ(1, theApp.Settings.Silence);
  EXPECT_EQ(0, theApp.Settings.SilenceForPass);
  EXPECT_EQ(1, theApp.Settings.RejectKanPaiAsk);
}

// The flipped boxes would give Silence 1 and SilenceForPass 0 if Cancel stored them; the starting
// values 0 and 1 must survive.
TEST_F(SettingsDialogTest, CancelAfterChangesLeavesEverythingAsItWas) {
  CDialogDriver driver([](HWND hDlg) {
    Flip(hDlg, IDC_SILENCE);
    Flip(hDlg, IDC_SILENCE_PASS);
    ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(IDCANCEL, theApp.RunSettingsDialog(NULL));
  driver.Join();
  EXPECT_EQ(2, theApp.Settings.SortFlag);
  EXPECT_EQ(0, theApp.Settings.Silence);
  EXPECT_EQ(1, theApp.Settings.SilenceForPass);
  EXPECT_EQ(0, theApp.Settings.RejectKanPaiAsk);
}

// Sets all four fields to 1, unlike the fixture, so that boxes checked from the start are also
// carried through the dialog and back.
TEST_F(SettingsDialogTest, OkWithoutChangesGivesTheSameValues) {
  theApp.Settings = {1, 1, 1, 1};
  CDialogDriver driver([](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDOK, 0); });
  EXPECT_EQ(IDOK, theApp.RunSettingsDialog(NULL));
  driver.Join();
  EXPECT_EQ(1, theApp.Settings.SortFlag);
  EXPECT_EQ(1, theApp.Settings.Silence);
  EXPECT_EQ(1, theApp.Settings.SilenceForPass);
  EXPECT_EQ(1, theApp.Settings.RejectKanPaiAsk);
}

}  // namespace
