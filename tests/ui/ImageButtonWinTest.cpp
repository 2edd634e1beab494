// The image button on real windows: its painting probed in a DIB, its messages,
// its setters' statuses and the handles it makes.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>

#include "net/ResourceSound.h"
#include "res/resource.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/HandleTrace.h"
#include "ui/ImageButton.h"

namespace {

using uitest::DibCanvas;
using uitest::HostWindow;

const COLORREF kRed = RGB(220, 30, 40);
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kInBack = RGB(10, 120, 30);
const COLORREF kOutBack = RGB(200, 200, 60);
const COLORREF kFocusBack = RGB(90, 40, 160);

// A button that takes the pointer to be over it wherever its client area is: the
// screen is shared with other programs' windows, which may lie above it.
class ProbeButton : public CImageButton {
protected:
  // The point is compared in client coordinates with the button's own area: on a 30 by 20 button
  // (5, 5) lies over it and (100, 100) does not, whatever covers it on the screen.
  BOOL IsWindowUnderPointer(CPoint point) const override {
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point);
  }
};

// Calls DrawItem directly with the structure a WM_DRAWITEM would carry, so the button paints into
// the canvas and not on the screen. The state comes from the caller: an enabled button can be
// painted with ODS_DISABLED. What the button keeps itself, such as its check, still takes effect.
void Paint(CImageButton& button, DibCanvas& canvas, UINT state, const CRect& rect) {
  DRAWITEMSTRUCT dis;
  memset(&dis, 0, sizeof(dis));
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = button.GetDlgCtrlID();
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = button.m_hWnd;
  dis.hDC = canvas.dc.m_hDC;
  dis.rcItem = rect;
  button.DrawItem(&dis);
}

// With these set, one background pixel tells the state that was painted: kOutBack at rest, kInBack
// when pressed or checked, kFocusBack when focused in the classic look.
void UseTestColours(CImageButton& button) {
  button.SetStateColor(IMAGEBUTTON_BK_IN, kInBack, FALSE);
  button.SetStateColor(IMAGEBUTTON_BK_OUT, kOutBack, FALSE);
  button.SetStateColor(IMAGEBUTTON_BK_FOCUS, kFocusBack, FALSE);
}

class ImageButtonWin : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(host.CreateHost(100, 100, 300, 200)); }
  void TearDown() override {
    // TearDown runs even when SetUp failed to make the host, so the window may be null. The
    // buttons are locals of the test's body and are gone by now.
    if (host.m_hWnd != NULL) host.DestroyWindow();
  }
  // The default rectangle makes a button of 30 by 20 pixels, the size to which the small canvases
  // below are made.
  BOOL CreateButton(CImageButton& button, DWORD type, UINT id = 1001, const char* caption = "",
                    CRect rect = CRect(10, 10, 40, 30)) {
    return button.Create(caption, WS_CHILD | WS_VISIBLE | type, rect, &host, id);
  }
  HostWindow host;
};

TEST_F(ImageButtonWin, CreationMakesItOwnerDrawnAndKeepsTheCheckBoxAndDefaultKinds) {
  CImageButton push, def, check, owner;
  ASSERT_TRUE(CreateButton(push, BS_PUSHBUTTON, 1));
  ASSERT_TRUE(CreateButton(def, BS_DEFPUSHBUTTON, 2));
  ASSERT_TRUE(CreateButton(check, BS_AUTOCHECKBOX, 3));
  ASSERT_TRUE(CreateButton(owner, BS_OWNERDRAW, 4));
  // The kind lies in the low bits of the style and reads BS_OWNERDRAW for all four, so the style
  // can no longer tell a check box or a default button; the object has to remember that.
  for (CImageButton* b : {&push, &def, &check, &owner}) EXPECT_EQ((DWORD)BS_OWNERDRAW, b->GetStyle() & 0x1F);
  EXPECT_FALSE(push.IsCheckBox());
  EXPECT_TRUE(def.IsDefaultButton());
  EXPECT_TRUE(check.IsCheckBox());
  EXPECT_FALSE(owner.IsCheckBox()) << "BS_OWNERDRAW is no check box";

  // The dialog manager's default-button changes reach the flag and the dialog code.
  EXPECT_EQ((UINT)DLGC_UNDEFPUSHBUTTON, (UINT)push.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
  // A dialog moves its default button by sending BM_SETSTYLE. Taken literally, the message would
  // put the new kind into the style and end the owner drawing, so only the flag may change.
  push.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
  EXPECT_TRUE(push.IsDefaultButton());
  EXPECT_EQ((DWORD)BS_OWNERDRAW, push.GetStyle() & 0x1F) << "the type stays owner-draw";
  EXPECT_EQ((UINT)DLGC_DEFPUSHBUTTON, (UINT)push.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
  push.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
  EXPECT_FALSE(push.IsDefaultButton());
  push.SendMessage(BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
  EXPECT_FALSE(push.IsDefaultButton()) << "other types leave the flag";
}

// The pressed image moves by the pressed offset, for a created button and for a
// BS_OWNERDRAW button of a dialog template; a check box's image stays.
TEST_F(ImageButtonWin, PressedImageMovesByTheOffsetUnlessACheckBox) {
  CImageButton created, check;
  ASSERT_TRUE(CreateButton(created, BS_PUSHBUTTON, 1));
  ASSERT_TRUE(CreateButton(check, BS_AUTOCHECKBOX, 2));
  uitest::DialogTemplate tpl(WS_POPUP | WS_VISIBLE, 0, 100, 40);
  tpl.AddItem(WS_VISIBLE | BS_OWNERDRAW, 4, 4, 30, 14, 1005, 0x0080, "");
  CDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(tpl.Get(), &host));
  CImageButton fromTemplate;
  // This button is attached to a window that the dialog has made already, so it does not go
  // through Create and must learn its kind on being subclassed.
  ASSERT_TRUE(fromTemplate.SubclassDlgItem(1005, &dialog));

  struct Case {
    CImageButton* button;
    BOOL shifts;
  } cases[] = {{&created, TRUE}, {&fromTemplate, TRUE}, {&check, FALSE}};
  const CRect item(0, 0, 30, 20);
  for (const Case& c : cases) {
    UseTestColours(*c.button);
    ASSERT_EQ(IMAGEBUTTON_OK, c.button->SetIcons(uitest::MakeSolidIcon(8, kRed), NULL));
    DibCanvas up(30, 20), down(30, 20);
    Paint(*c.button, up, 0, item);
    Paint(*c.button, down, ODS_SELECTED, item);
    // Centred: (30 - 8) / 2 = 11, (20 - 8) / 2 = 6.
    EXPECT_EQ(kRed, up.Pixel(11, 6));
    EXPECT_EQ(64, up.Count(CRect(11, 6, 19, 14), kRed));
    EXPECT_EQ(kOutBack, up.Pixel(0, 0)) << "a flat button has no edge";
    EXPECT_EQ(kInBack, down.Pixel(0, 0)) << "pressed: the 'in' background, still no edge";
    if (c.shifts) {
      // The default offset is (1, 1): the 8 by 8 icon at x 11 to 18, y 6 to 13 moves to x 12 to
      // 19, y 7 to 14, and its old corner (11, 6) shows the background.
      EXPECT_EQ(64, down.Count(CRect(12, 7, 20, 15), kRed));
      EXPECT_EQ(kInBack, down.Pixel(11, 6));
    } else {
      EXPECT_EQ(64, down.Count(CRect(11, 6, 19, 14), kRed));
    }
  }
  // Offset style 1 moves by (0, 2).
  ASSERT_EQ(IMAGEBUTTON_OK, created.SetPressedOffset(1, FALSE));
  DibCanvas down(30, 20);
  Paint(created, down, ODS_SELECTED, item);
  // The offset counts from the centred place, not from the earlier shift: x stays 11 and y is 6 +
  // 2 = 8.
  EXPECT_EQ(64, down.Count(CRect(11, 8, 19, 16), kRed));
  dialog.DestroyWindow();
}

TEST_F(ImageButtonWin, MaskedBitmapShowsTheBackgroundThroughItsTransparentColour) {
  CImageButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON));
  UseTestColours(button);
  HBITMAP bitmap = uitest::MakeFramedBitmap(10, 8, kMagenta, kRed);
  ASSERT_EQ(IMAGEBUTTON_OK, button.SetBitmapImages(bitmap, kMagenta, NULL, 0, FALSE));
  DibCanvas canvas(30, 20);
  Paint(button, canvas, 0, CRect(0, 0, 30, 20));
  // Placed at ((30 - 10) / 2, (20 - 8) / 2) = (10, 6).
  EXPECT_EQ(kOutBack, canvas.Pixel(10, 6)) << "the magenta frame is transparent";
  EXPECT_EQ(kOutBack, canvas.Pixel(19, 13));
  // The one-pixel frame leaves (10 - 2) by (8 - 2) = 48 red pixels, from (11, 7) up to but not
  // including (19, 13).
  EXPECT_EQ(6 * 8, canvas.Count(CRect(11, 7, 19, 13), kRed));
  EXPECT_EQ(0, canvas.Count(CRect(0, 0, 30, 20), kMagenta));

  // Disabled: drawn embossed by the system, never in its own colours.
  DibCanvas disabled(30, 20);
  Paint(button, disabled, ODS_DISABLED, CRect(0, 0, 30, 20));
  EXPECT_EQ(0, disabled.Count(CRect(0, 0, 30, 20), kRed));
  EXPECT_EQ(kOutBack, disabled.Pixel(0, 0));
}

TEST_F(ImageButtonWin, OneBitmapForBothLooksBlackensTheRestingLooksTransparentPixelsAndIsDeletedOnce) {
  HBITMAP shared = uitest::MakeFramedBitmap(10, 8, kMagenta, kRed);
  {
    CImageButton button;
    ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON));
    UseTestColours(button);
    // Building a mask blackens the transparent pixels in the bitmap itself. With one bitmap for
    // both looks the first mask, the active look's, finds the magenta; the second finds black
    // there, masks nothing out, and the resting look paints its frame black.
    ASSERT_EQ(IMAGEBUTTON_OK, button.SetBitmapImages(shared, kMagenta, shared, kMagenta, FALSE));
    DibCanvas resting(30, 20), pressed(30, 20);
    Paint(button, resting, 0, CRect(0, 0, 30, 20));
    Paint(button, pressed, ODS_SELECTED, CRect(0, 0, 30, 20));
    EXPECT_EQ(RGB(0, 0, 0), resting.Pixel(10, 6)) << "the second mask found no magenta left";
    EXPECT_EQ(kInBack, pressed.Pixel(11, 7)) << "the active look's mask was built first";
    button.DestroyWindow();
  }
  // The button owns the bitmaps it is given, so the test must not delete this one. GetObjectType
  // gives 0 for a handle that is no longer valid.
  EXPECT_EQ(0u, (UINT)::GetObjectType(shared));
}

TEST_F(ImageButtonWin, ClassicEdgeColours) {
  CImageButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON));
  UseTestColours(button);
  button.SetFlatLook(FALSE, FALSE);
  const int w = 30, h = 20;
  const CRect item(0, 0, w, h);
  DibCanvas up(w, h);
  Paint(button, up, 0, item);
  const COLORREF hi = uitest::Rgb(::GetSysColor(COLOR_BTNHIGHLIGHT));
  const COLORREF light = uitest::Rgb(::GetSysColor(COLOR_3DLIGHT));
  const COLORREF dark = uitest::Rgb(::GetSysColor(COLOR_3DDKSHADOW));
  const COLORREF shadow = uitest::Rgb(::GetSysColor(COLOR_BTNSHADOW));
  // The light lines stop one pixel short, so the dark ones own the corners: the left highlight
  // reaches (0, 18) and (0, 19) is dark; the top one reaches (28, 0) and (29, 0) is dark. The
  // inner ring sets light against shadow in the same way, one pixel further in.
  EXPECT_EQ(hi, up.Pixel(0, 0));
  EXPECT_EQ(hi, up.Pixel(0, h - 2));
  EXPECT_EQ(hi, up.Pixel(w - 2, 0));
  EXPECT_EQ(light, up.Pixel(1, 1));
  EXPECT_EQ(light, up.Pixel(w - 3, 1));
  EXPECT_EQ(dark, up.Pixel(0, h - 1));
  EXPECT_EQ(dark, up.Pixel(w - 1, h - 1));
  EXPECT_EQ(dark, up.Pixel(w - 1, 0));
  EXPECT_EQ(shadow, up.Pixel(1, h - 2));
  EXPECT_EQ(shadow, up.Pixel(w - 2, h - 2));
  EXPECT_EQ(shadow, up.Pixel(w - 2, 2));
  EXPECT_EQ(kOutBack, up.Pixel(5, 5));

  DibCanvas down(w, h);
  Paint(button, down, ODS_SELECTED, item);
  EXPECT_EQ(shadow, down.Pixel(0, 0)) << "pressed: one shadow frame";
  EXPECT_EQ(shadow, down.Pixel(w - 1, h - 1));
  EXPECT_EQ(kInBack, down.Pixel(1, 1));

  // Focused: a black frame, the edge inside it, the focus background and a dotted
  // focus rectangle 3 pixels further in.
  DibCanvas focused(w, h);
  Paint(button, focused, ODS_FOCUS, item);
  EXPECT_EQ(RGB(0, 0, 0), focused.Pixel(0, 0));
  EXPECT_EQ(RGB(0, 0, 0), focused.Pixel(w - 1, h - 1));
  EXPECT_EQ(hi, focused.Pixel(1, 1));
  EXPECT_EQ(kFocusBack, focused.Pixel(10, 10));
  // The black frame takes pixel 0 and the inset is 3 more, so the dots lie in row 1 + 3 = 4. More
  // than three of the ten pixels there must differ from the background, as a dotted line covers
  // about every other one; row 5 is plain again, so the line is one pixel thick.
  EXPECT_GT(10 - focused.Count(CRect(5, 4, 15, 5), kFocusBack), 3) << "a dotted focus rectangle at the inset";
  EXPECT_EQ(10, focused.Count(CRect(5, 5, 15, 6), kFocusBack));
}

TEST_F(ImageButtonWin, CaptionInTheStateColourAndShiftedWhenPressed) {
  CImageButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON, 1001, "MMMM", CRect(10, 10, 90, 40)));
  button.SetStateColor(IMAGEBUTTON_FG_OUT, RGB(250, 0, 0), FALSE);
  button.SetStateColor(IMAGEBUTTON_FG_IN, RGB(0, 0, 250), FALSE);
  // The dialog font without smoothing, so that every glyph pixel has exactly its colour.
  LOGFONT lf;
  ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfQuality = NONANTIALIASED_QUALITY;
  CFont sharp;
  ASSERT_TRUE(sharp.CreateFontIndirect(&lf));
  button.SetFont(&sharp, FALSE);
  CFont* font = &sharp;
  DibCanvas up(80, 30), down(80, 30), off(80, 30);
  // The button paints into canvases that are not its own, so each gets the font too. The font is
  // declared before them and so outlives them, as a font must not be deleted while a device
  // context holds it.
  for (DibCanvas* c : {&up, &down, &off}) c->dc.SelectObject(font);
  Paint(button, up, 0, CRect(0, 0, 80, 30));
  Paint(button, down, ODS_SELECTED, CRect(0, 0, 80, 30));
  Paint(button, off, ODS_DISABLED, CRect(0, 0, 80, 30));
  CRect all(0, 0, 80, 30);
  int red = up.Count(all, RGB(250, 0, 0));
  EXPECT_GT(red, 10);
  EXPECT_EQ(red, down.Count(all, RGB(0, 0, 250))) << "the same glyphs in the 'in' colour";
  // The leftmost red column moves right by one.
  auto firstColumn = [](const DibCanvas& c, COLORREF colour) {
    // Goes column by column from the left, so the first hit is the leftmost one; -1 means the
    // colour is not there.
    for (int x = 0; x < c.Width(); ++x)
      for (int y = 0; y < c.Height(); ++y)
        if (c.Pixel(x, y) == colour) return x;
    return -1;
  };
  EXPECT_EQ(firstColumn(up, RGB(250, 0, 0)) + 1, firstColumn(down, RGB(0, 0, 250)));
  EXPECT_EQ(0, off.Count(all, RGB(250, 0, 0)));
  EXPECT_GT(off.Count(all, uitest::Rgb(::GetSysColor(COLOR_BTNSHADOW))), 10) << "disabled: engraved";
}

TEST_F(ImageButtonWin, GreyRestingIconFromTheResourceId) {
  CImageButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON, 1001, "", CRect(10, 10, 60, 60)));
  ASSERT_EQ(IMAGEBUTTON_OK, button.SetIcons(IDI_GAME, CImageButton::kGreyIconId));
  DibCanvas resting(50, 50), active(50, 50);
  Paint(button, resting, 0, CRect(0, 0, 50, 50));
  Paint(button, active, ODS_SELECTED, CRect(0, 0, 50, 50));
  const COLORREF back = uitest::Rgb(button.GetStateColor(IMAGEBUTTON_BK_OUT));
  auto isGrey = [](COLORREF c) { return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c); };
  int coloured = 0, colouredResting = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      if (!isGrey(active.Pixel(x, y)) && active.Pixel(x, y) != back) ++coloured;
      if (!isGrey(resting.Pixel(x, y)) && resting.Pixel(x, y) != back) ++colouredResting;
    }
  // Without this check the zero below would also hold for an icon that has no colour to lose or
  // was not drawn.
  EXPECT_GT(coloured, 50) << "the game's icon has colour";
  EXPECT_EQ(0, colouredResting) << "every pixel of the grey icon is grey";
}

TEST_F(ImageButtonWin, DoubleClickGivesTwoClicks) {
  CImageButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON, 1001));
  uitest::PumpPending();
  const LPARAM at = MAKELPARAM(5, 5);
  uitest::ClickAgainIfFocusLost(
      button.m_hWnd,
      [&] {
        host.commands.clear();
        button.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        button.PostMessage(WM_LBUTTONUP, 0, at);
        // The system sends the second press of a double click as WM_LBUTTONDBLCLK in place of
        // WM_LBUTTONDOWN, and an owner-drawn button would by itself report it as BN_DOUBLECLICKED.
        button.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        button.PostMessage(WM_LBUTTONUP, 0, at);
        uitest::PumpPending();
      },
      [&] { return host.CountCommands(BN_CLICKED, 1001) == 2; });
  EXPECT_EQ(2, host.CountCommands(BN_CLICKED, 1001));
  EXPECT_EQ(0, host.CountCommands(BN_DOUBLECLICKED, 1001));
}

TEST_F(ImageButtonWin, CheckBoxTogglesOnClickShowsTheActiveLookAndTheParentHearsIt) {
  CImageButton check;
  ASSERT_TRUE(CreateButton(check, BS_AUTOCHECKBOX, 1002));
  UseTestColours(check);
  ASSERT_EQ(IMAGEBUTTON_OK, check.SetIcons(uitest::MakeSolidIcon(8, kRed), uitest::MakeSolidIcon(8, RGB(0, 0, 200))));
  uitest::PumpPending();
  // One heard click is enough, because another one would toggle the check off again.
  uitest::ClickAgainIfFocusLost(
      check.m_hWnd,
      [&] {
        check.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        check.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        uitest::PumpPending();
      },
      [&] { return host.CountCommands(BN_CLICKED, 1002) > 0; });
  EXPECT_TRUE(check.IsChecked());
  EXPECT_EQ(BST_CHECKED, (int)check.SendMessage(BM_GETCHECK));
  EXPECT_EQ(1, host.CountCommands(BN_CLICKED, 1002));
  DibCanvas canvas(30, 20);
  // State 0 is a button at rest, so the active look can come only from the button's own check.
  Paint(check, canvas, 0, CRect(0, 0, 30, 20));
  EXPECT_EQ(kRed, canvas.Pixel(11, 6)) << "checked shows the active icon, unshifted";
  EXPECT_EQ(kInBack, canvas.Pixel(0, 0));

  // The box is checked at this point, so the 7 has to clear it and not merely be ignored.
  check.SendMessage(BM_SETCHECK, 7);
  EXPECT_FALSE(check.IsChecked()) << "only 1 and 2 check";
  check.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
  EXPECT_TRUE(check.IsChecked());
  check.SetChecked(FALSE, FALSE);
  DibCanvas resting(30, 20);
  Paint(check, resting, 0, CRect(0, 0, 30, 20));
  EXPECT_EQ(RGB(0, 0, 200), resting.Pixel(11, 6));

  CImageButton push;
  ASSERT_TRUE(CreateButton(push, BS_PUSHBUTTON, 1003, "", CRect(50, 10, 80, 30)));
  push.SendMessage(BM_SETCHECK, BST_CHECKED);
  push.SetChecked(TRUE, FALSE);
  EXPECT_FALSE(push.IsChecked()) << "a push button has no check state";
}

TEST_F(ImageButtonWin, HoverFollowsThePointerInTheFlatLookOnly) {
  ProbeButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON));
  uitest::PumpPending();
  button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(button.IsHovered()) << "a drag that enters does not hover";
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(button.IsHovered());
  // A mouse button pressed after the hover began does not end it; only the entry asks for a free
  // mouse.
  button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(button.IsHovered());
  // Off the button: the hover ends.
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
  EXPECT_FALSE(button.IsHovered());
  for (UINT message : {(UINT)WM_MOUSELEAVE, (UINT)WM_CANCELMODE, (UINT)WM_KILLFOCUS}) {
    // The message of the round before ended the hover, so it is entered anew.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(button.IsHovered());
    button.SendMessage(message, 0, 0);
    EXPECT_FALSE(button.IsHovered()) << message;
  }

  ProbeButton classic;
  ASSERT_TRUE(CreateButton(classic, BS_PUSHBUTTON, 1002, "", CRect(50, 10, 80, 30)));
  classic.SetFlatLook(FALSE, FALSE);
  classic.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(classic.IsHovered());
}

TEST_F(ImageButtonWin, DisablingMovesTheFocusOnlyWhenTheButtonHasIt) {
  CImageButton a, b;
  ASSERT_TRUE(CreateButton(a, BS_PUSHBUTTON | WS_TABSTOP, 1));
  ASSERT_TRUE(CreateButton(b, BS_PUSHBUTTON | WS_TABSTOP, 2, "", CRect(50, 10, 80, 30)));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 50, 100, 70), &host, 3));
  host.SetForegroundWindow();
  edit.SetFocus();
  ASSERT_EQ(edit.m_hWnd, ::GetFocus());
  a.EnableWindow(FALSE);
  EXPECT_EQ(edit.m_hWnd, ::GetFocus()) << "the chat input keeps the keyboard";
  b.SetFocus();
  ASSERT_EQ(b.m_hWnd, ::GetFocus());
  b.EnableWindow(FALSE);
  // Only the loss is checked, not which window gets the focus next; a disabled window that kept it
  // would leave the keyboard without a receiver.
  EXPECT_NE(b.m_hWnd, ::GetFocus());
}

TEST_F(ImageButtonWin, SettersAnswerTheirStatus) {
  CImageButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON));
  // 6 is no colour index, 256 exceeds the largest step of a channel (-255 is accepted below), and
  // 2 is no press style.
  EXPECT_EQ(IMAGEBUTTON_BAD_INDEX, button.SetStateColor(6, 0, FALSE));
  EXPECT_EQ(IMAGEBUTTON_BAD_INDEX, button.AdjustColor(6, 1, FALSE));
  EXPECT_EQ(IMAGEBUTTON_BAD_OFFSET, button.AdjustColor(0, 256, FALSE));
  EXPECT_EQ(IMAGEBUTTON_BAD_PRESS_STYLE, button.SetPressedOffset(2, FALSE));
  DibCanvas parent(300, 200);
  // The same status stands for two causes: here a button that is not transparent, then a null
  // device context for one that is.
  EXPECT_EQ(IMAGEBUTTON_BAD_OFFSET, button.CaptureBackground(&parent.dc)) << "not transparent";
  button.SetTransparent(FALSE);
  EXPECT_EQ(IMAGEBUTTON_BAD_OFFSET, button.CaptureBackground(NULL));
  EXPECT_EQ(IMAGEBUTTON_BAD_IMAGE, button.SetIcons((HICON)(INT_PTR)0x1234, NULL));
  EXPECT_EQ(IMAGEBUTTON_BAD_IMAGE, button.SetBitmapImages((HBITMAP)(INT_PTR)0x1234, 0, NULL, 0, FALSE));
  EXPECT_EQ(IMAGEBUTTON_OK, button.SetIcons((HICON)NULL, NULL));

  // The face picker's colours: white backgrounds, the "in" one darkened to black.
  button.SetStateColor(IMAGEBUTTON_BK_IN, RGB(255, 255, 255), FALSE);
  EXPECT_EQ(IMAGEBUTTON_OK, button.AdjustColor(IMAGEBUTTON_BK_IN, -255, FALSE));
  EXPECT_EQ(RGB(0, 0, 0), button.GetStateColor(IMAGEBUTTON_BK_IN));
  // A change of the system colours puts the face colour back in place of the one set here, so a
  // caller with colours of its own has to set them again.
  button.SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), button.GetStateColor(IMAGEBUTTON_BK_IN));

  // MAX_PATH characters leave no room for the terminating null in a buffer of MAX_PATH; one
  // character fewer fits and is accepted.
  std::string longName(MAX_PATH, 'a');
  EXPECT_EQ(IMAGEBUTTON_TOO_LONG, button.SetClickUrl(longName.c_str()));
  EXPECT_EQ(IMAGEBUTTON_OK, button.SetClickUrl(longName.substr(1).c_str()));
  EXPECT_EQ(IMAGEBUTTON_TOO_LONG, button.SetButtonSound(longName.c_str(), NULL, 1));
  EXPECT_EQ(IMAGEBUTTON_TOO_LONG, button.SetButtonSound(longName.c_str(), ::GetModuleHandle(NULL), 0));
  // MAKEINTRESOURCE packs a number into the pointer, so this name must not be measured or read as
  // a string.
  EXPECT_EQ(IMAGEBUTTON_OK, button.SetButtonSound(MAKEINTRESOURCE(IDW_BAR_BUTTON), ::GetModuleHandle(NULL), 0));
  EXPECT_EQ(IMAGEBUTTON_OK, button.SetClickUrl(NULL));
}

TEST(ImageButtonSound, TheProgramsSoundResourcesAreFoundForTheButtons) {
  DWORD size = 0;
  const void* image = FindModuleSound(::GetModuleHandle(NULL), MAKEINTRESOURCE(IDW_BAR_BUTTON), &size);
  ASSERT_NE(nullptr, image);
  // A wave file starts with RIFF, and its usual header takes 44 bytes, so a larger size means that
  // samples follow it.
  EXPECT_EQ(0, memcmp(image, "RIFF", 4));
  EXPECT_GT(size, 44u);
  // size still holds the first sound's size here, so the 0 below shows that a failed search resets
  // it.
  EXPECT_EQ(nullptr, FindModuleSound(::GetModuleHandle(NULL), MAKEINTRESOURCE(12345), &size));
  EXPECT_EQ(0u, size);
}

TEST_F(ImageButtonWin, TransparentButtonPaintsTheCapturedParentBackground) {
  CImageButton button;
  ASSERT_TRUE(CreateButton(button, BS_PUSHBUTTON, 1001, "", CRect(40, 30, 70, 50)));
  button.SetTransparent(FALSE);
  // The parent's freshly painted background: a different colour per column.
  DibCanvas parentPaint(300, 200);
  // RGB takes channels of 0 to 255 while x runs to 299, hence the remainder.
  for (int x = 0; x < 300; ++x) parentPaint.dc.FillSolidRect(x, 0, 1, 200, RGB(x % 256, 90, 200));
  ASSERT_EQ(IMAGEBUTTON_OK, button.CaptureBackground(&parentPaint.dc));
  DibCanvas canvas(30, 20);
  Paint(button, canvas, 0, CRect(0, 0, 30, 20));
  // The button's left edge is at 40 in the parent, so its column 0 takes parent column 40 and
  // column 29 takes 40 + 29 = 69.
  EXPECT_EQ(RGB(40, 90, 200), canvas.Pixel(0, 0));
  EXPECT_EQ(RGB(69, 90, 200), canvas.Pixel(29, 19));
}

// Every handle that the button makes, in every look, is gone after it.
TEST_F(ImageButtonWin, EveryHandleItMakesIsReleased) {
  CUiHandleTrace::Start();
  // Round 0 is a flat button with icons, round 1 a classic, transparent one with bitmaps, round 2
  // a flat check box with bitmaps, so that different kinds of handles get made.
  for (int round = 0; round < 3; ++round) {
    CImageButton button;
    ASSERT_TRUE(CreateButton(button, round == 2 ? BS_AUTOCHECKBOX : BS_PUSHBUTTON, 1001, "Ab"));
    button.SetFlatLook(round != 1, FALSE);
    if (round == 0) {
      ASSERT_EQ(IMAGEBUTTON_OK, button.SetIcons(IDI_GAME, CImageButton::kGreyIconId));
      ASSERT_EQ(IMAGEBUTTON_OK, button.SetIcons(IDI_GAME, IDI_GAME)) << "replacing frees the first pair";
    } else {
      ASSERT_EQ(IMAGEBUTTON_OK, button.SetBitmapImages(uitest::MakeFramedBitmap(10, 8, kMagenta, kRed), kMagenta,
                                                       uitest::MakeFramedBitmap(10, 8, kMagenta, kRed), kMagenta,
                                                       FALSE));
    }
    if (round == 1) {
      button.SetTransparent(FALSE);
      DibCanvas parentPaint(300, 200);
      button.CaptureBackground(&parentPaint.dc);
      // The second capture replaces the first, whose handles must be released then.
      button.CaptureBackground(&parentPaint.dc);
    }
    for (UINT state : {0u, (UINT)ODS_SELECTED, (UINT)ODS_FOCUS, (UINT)ODS_DISABLED}) {
      DibCanvas canvas(30, 20);
      Paint(button, canvas, state, CRect(0, 0, 30, 20));
    }
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    button.UpdateWindow();
    button.SendMessage(WM_SYSCOLORCHANGE);
    button.DestroyWindow();
  }
  CUiHandleTrace::Stop();
  // Shows that the trace noted handles at all; with none noted the live count would be 0 too. Both
  // are read after the last button is gone.
  EXPECT_GT(CUiHandleTrace::CountNoted(), 20);
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
}

}  // namespace
