// The link static bound to a dialog's statics: colours, hover and capture,
// pointer, tooltip, font and the handles it makes.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "tests/ui/UiTestResource.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/HandleTrace.h"
#include "ui/LinkStatic.h"

namespace {

// A modeless test dialog that counts its children's commands.
class LinkDialog : public CDialog {
public:
  int clicks = 0;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The notification code sits in the high word and the control id in the low word. STN_CLICKED
    // is 0, as other codes can be, so the id is tested too. The command still goes on to CDialog,
    // so counting changes nothing in how the dialog handles it.
    if (HIWORD(wParam) == STN_CLICKED && LOWORD(wParam) == IDC_TEST_AGREE) ++clicks;
    return CDialog::OnCommand(wParam, lParam);
  }
};

// Each test gets a fresh dialog. The CLinkStatic objects are locals of the test bodies, so they
// are gone before TearDown destroys the dialog.
class LinkStaticWin : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(IDD_TEST_LINKS, NULL));
    // SWP_NOSIZE makes the two zero sizes ignored: the dialog only moves to (200, 200).
    dialog.SetWindowPos(NULL, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  void TearDown() override {
    // The capture belongs to the thread, not to a test. A test that stops while the link is
    // hovered would otherwise hand it on to the next one.
    if (::GetCapture() != NULL) ::ReleaseCapture();
    dialog.DestroyWindow();
  }
  // The text colour that the dialog's colour message gives the control.
  COLORREF TextColour(CLinkStatic& link) {
    // The canvas only supplies a device context. The message goes to the dialog, which MFC lets
    // reflect it to the control, and the answer is read back from what was set in the context. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    uitest::DibCanvas canvas(4, 4);
    LRESULT brush = dialog.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)canvas.dc.m_hDC, (LPARAM)link.m_hWnd);
    EXPECT_EQ((LRESULT)::GetStockObject(NULL_BRUSH), brush);
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(canvas.dc.m_hDC));
    return ::GetTextColor(canvas.dc.m_hDC);
  }
  LinkDialog dialog;
};

TEST_F(LinkStaticWin, BindingAddsNotifyTheTipTheFontCopyAndTheDefaults) {
  // Read before the binding, so that it can be told apart from the font the control has
  // afterwards.
  HFONT dialogFont = (HFONT)dialog.SendMessage(WM_GETFONT);
  CLinkStatic agree;
  ASSERT_TRUE(agree.SubclassDlgItem(IDC_TEST_AGREE, &dialog));
  EXPECT_TRUE(agree.GetStyle() & SS_NOTIFY);
  EXPECT_STREQ("同意", (LPCTSTR)agree.GetTipText());
  EXPECT_EQ(1, agree.GetToolTip().GetToolCount());
  HFONT own = (HFONT)agree.SendMessage(WM_GETFONT);
  EXPECT_NE(dialogFont, own);
  LOGFONTA a, b;
  ::GetObjectA(dialogFont, sizeof(a), &a);
  ::GetObjectA(own, sizeof(b), &b);
  // Different handles with the same face and height show a copy of the dialog's font rather than a
  // shared one.
  EXPECT_STREQ(a.lfFaceName, b.lfFaceName);
  EXPECT_EQ(a.lfHeight, b.lfHeight);
  EXPECT_FALSE(b.lfUnderline);
  EXPECT_EQ(RGB(0, 0, 238), agree.GetLinkColor());
  EXPECT_EQ(RGB(85, 26, 139), agree.GetVisitedColor());
  EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), agree.GetHoverColor());
  EXPECT_EQ(RGB(0, 0, 238), TextColour(agree));

  agree.SetColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(RGB(255, 255, 255), agree.GetHoverColor());
  // Leaving out the third colour does not keep the white set just before: the hover colour returns
  // to the system highlight.
  agree.SetColors(RGB(1, 2, 3), RGB(0, 0, 0));
  EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), agree.GetHoverColor()) << "-1: the highlight colour";
  EXPECT_EQ(RGB(1, 2, 3), TextColour(agree));
}

TEST_F(LinkStaticWin, HoverTakesTheCaptureAndLeavingOrLosingItEndsIt) {
  CLinkStatic agree;
  ASSERT_TRUE(agree.SubclassDlgItem(IDC_TEST_AGREE, &dialog));
  agree.SetColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
  agree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_TRUE(agree.IsHovered());
  EXPECT_EQ(agree.m_hWnd, ::GetCapture());
  EXPECT_EQ(RGB(255, 255, 255), TextColour(agree));
  agree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(agree.IsHovered()) << "still inside";
  // Only a window that holds the capture gets moves from outside its client area, so this is how
  // leaving looks to the control. The -5 travels as a 16-bit word and has to be read back as
  // signed.
  agree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, 3));
  EXPECT_FALSE(agree.IsHovered());
  EXPECT_EQ(NULL, ::GetCapture());
  EXPECT_EQ(RGB(0, 0, 0), TextColour(agree));

  // The parent releases the capture before it acts on a click.
  agree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  ASSERT_TRUE(agree.IsHovered());
  ::ReleaseCapture();
  // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so the hover must end there, without
  // any further mouse move.
  EXPECT_FALSE(agree.IsHovered());
  EXPECT_EQ(RGB(0, 0, 0), TextColour(agree)) << "back to the link colour";
  // Another window takes it.
  agree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  ASSERT_TRUE(agree.IsHovered());
  dialog.SetCapture();
  EXPECT_FALSE(agree.IsHovered());
}

TEST_F(LinkStaticWin, AClickReachesTheParent) {
  CLinkStatic agree;
  ASSERT_TRUE(agree.SubclassDlgItem(IDC_TEST_AGREE, &dialog));
  // Empties the queue first, so that the next pump handles the click on a dialog that has settled.
  // The button messages are posted, not sent, to pass through the message loop as a user's click
  // does.
  uitest::PumpPending();
  agree.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  agree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  uitest::PumpPending();
  EXPECT_EQ(1, dialog.clicks);
}

TEST_F(LinkStaticWin, PointerOfItsOwnOrNone) {
  CLinkStatic name, agree;
  // A system cursor loaded this way is shared, so nobody has to destroy it.
  HCURSOR mine = ::LoadCursor(NULL, IDC_CROSS);
  agree.SetHoverCursor(mine);
  ASSERT_TRUE(agree.SubclassDlgItem(IDC_TEST_AGREE, &dialog));
  EXPECT_EQ(mine, agree.GetHoverCursor()) << "set before binding: no hand pointer is loaded";
  // wParam names the window under the pointer, lParam holds the hit test code and the mouse
  // message. TRUE says the control has set the pointer itself and stops further processing.
  EXPECT_TRUE(agree.SendMessage(WM_SETCURSOR, (WPARAM)agree.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(mine, ::GetCursor());

  ASSERT_TRUE(name.SubclassDlgItem(IDC_TEST_NAME, &dialog));
  HCURSOR hand = name.GetHoverCursor();
  // Wine's help program may or may not carry the hand pointer; with one it is the
  // control's own copy.
  if (hand != NULL) {
    // GetIconInfo succeeds only on a live handle, which makes it the test for existence. It also
    // makes new bitmaps that the caller must delete; a monochrome cursor has no colour bitmap.
    ICONINFO info;
    ASSERT_TRUE(::GetIconInfo((HICON)hand, &info));
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
  }
  name.SetHoverCursor(NULL);
  EXPECT_FALSE(name.SendMessage(WM_SETCURSOR, (WPARAM)name.m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  if (hand != NULL) {
    ICONINFO info;
    EXPECT_FALSE(::GetIconInfo((HICON)hand, &info)) << "the copied hand pointer is destroyed";
  }
  EXPECT_STREQ("", (LPCTSTR)name.GetTipText());
}

TEST(LinkStatic, AStaticWithoutAFontGetsTheDefaultGuiFontNotUnderlined) {
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_NOFONT, NULL));
  // The precondition of the test: a control that answers NULL has no font to copy, so the stock
  // GUI font has to serve as the model.
  ASSERT_EQ(NULL, (HFONT)dialog.SendDlgItemMessage(IDC_TEST_PLAIN, WM_GETFONT));
  CLinkStatic plain;
  ASSERT_TRUE(plain.SubclassDlgItem(IDC_TEST_PLAIN, &dialog));
  HFONT own = (HFONT)plain.SendMessage(WM_GETFONT);
  ASSERT_NE((HFONT)NULL, own);
  LOGFONTA a, b;
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(a), &a);
  ::GetObjectA(own, sizeof(b), &b);
  EXPECT_STREQ(a.lfFaceName, b.lfFaceName);
  EXPECT_EQ(a.lfHeight, b.lfHeight);
  dialog.DestroyWindow();
}

TEST(LinkStatic, EveryHandleItMakesIsReleasedAndACallersCursorIsKept) {
  // A monochrome mask of 32 x 32 takes 32 * 32 / 8 = 128 bytes. The temporary vectors live until
  // the end of the full expression, long enough for CreateCursor to read them.
  HCURSOR mine = ::CreateCursor(::GetModuleHandle(NULL), 0, 0, 32, 32, std::vector<BYTE>(128, 0xFF).data(),
                                std::vector<BYTE>(128, 0).data());
  ASSERT_NE((HCURSOR)NULL, mine);
  CUiHandleTrace::Start();
  // The dialog and both links are local to the pass, so their destructors have run for both rounds
  // before the live handles are counted.
  for (int round = 0; round < 2; ++round) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_LINKS, NULL));
    CLinkStatic name, agree;
    ASSERT_TRUE(name.SubclassDlgItem(IDC_TEST_NAME, &dialog));
    ASSERT_TRUE(agree.SubclassDlgItem(IDC_TEST_AGREE, &dialog));
    agree.SetHoverCursor(mine);
    agree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ::ReleaseCapture();
    dialog.DestroyWindow();
  }
  CUiHandleTrace::Stop();
  // Two links with a font each over two rounds give 4. Copies of the hand pointer come on top
  // where there is one, hence a lower bound.
  EXPECT_GE(CUiHandleTrace::CountNoted(), 4);
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
  ICONINFO info;
  // The cursor given to the links must outlive them: it is still valid here and is destroyed by
  // this test, its owner.
  ASSERT_TRUE(::GetIconInfo((HICON)mine, &info));
  ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  ::DestroyCursor(mine);
}

}  // namespace
