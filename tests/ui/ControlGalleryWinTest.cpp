// One picture of every control of the library in each of its looks, painted by the
// controls themselves (their windows printed, or their drawing called on the
// picture) and saved as ui_gallery.png in the test's build folder for a person to
// look at.
#include <gtest/gtest.h>

#include <afxcmn.h>
#include <afxext.h>

#include <string>

#include "res/MenuIds.h"
#include "res/resource.h"
#include "tests/ui/PngWriter.h"
#include "tests/ui/UiTestResource.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/Gradient.h"
#include "ui/ImageButton.h"
#include "ui/LinkStatic.h"
#include "ui/LockListCtrl.h"
#include "ui/OwnerDrawMenu.h"
#include "ui/PictureDialogBar.h"
#include "ui/SlideNotifyDlg.h"
#include "ui/StyledSplitterWnd.h"

namespace {

using uitest::DibCanvas;

// Builds one large picture of the controls, section by section, and writes it to disk as a PNG.
// The closing test creates an off-screen host window and a Gallery, then hands both to the section
// functions, each of which places its samples at a given top position. Samples get onto the shared
// canvas in three ways: a window is printed with its children, a control's drawing method is
// called on a small canvas that is then copied, or the control draws straight onto the gallery.
// The checks cover the setup and the saved file; how the controls look is left to the viewer.
const COLORREF kSteel = RGB(92, 131, 163);
// Used both to create the canvas and to tell WritePng how many pixels to read, so the two uses
// must stay equal.
const int kWidth = 1040;
const int kHeight = 790;

class Gallery {
public:
  Gallery() : canvas(kWidth, kHeight, RGB(246, 246, 246)) {
    // A stock font belongs to the system, so nothing here has to delete it.
    canvas.dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    canvas.dc.SetBkMode(TRANSPARENT);
  }
  void Label(int x, int y, const char* text, COLORREF colour = RGB(40, 40, 40)) {
    canvas.dc.SetTextColor(colour);
    // The length is in bytes, as the ANSI TextOut expects, so a Chinese character in a double-byte
    // code page counts as two.
    canvas.dc.TextOut(x, y, text, (int)strlen(text));
  }
  void Put(const DibCanvas& part, int x, int y) {
    ::BitBlt(canvas.dc.m_hDC, x, y, part.Width(), part.Height(), part.dc.m_hDC, 0, 0, SRCCOPY);
  }
  // A window as it paints itself, then its children over it, each where it lies
  // (so that transparent ones show their parent's background).
  void Print(CWnd* wnd, int x, int y) {
    // Screen coordinates: the top-left corner later serves as the origin from which the children's
    // places are computed.
    CRect r;
    wnd->GetWindowRect(&r);
    DibCanvas part(r.Width(), r.Height());
    ::PrintWindow(wnd->m_hWnd, part.dc.m_hDC, 0);
    PrintChildren(wnd->m_hWnd, part.dc.m_hDC, r.TopLeft(), CPoint(0, 0));
    Put(part, x, y);
  }
  // Each child is printed on a copy of what lies beneath it, so that a transparent
  // one shows its parent's background, and the result goes back in its place.
  static void PrintChildren(HWND parent, HDC dc, CPoint screenOrigin, CPoint offset) {
    // This walks the direct children; deeper ones are reached by the recursive call below.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
      // A window counts as visible only if its parents are visible too, so a caller must show the
      // dialog before printing it or its controls are left out.
      if (!::IsWindowVisible(child)) continue;
      CRect r;
      ::GetWindowRect(child, &r);
      // Turns screen coordinates into a place on dc. A child at (-2990, -2980) in a parent at
      // (-3000, -3000) lands at (10, 20) when the offset is zero.
      CPoint at(offset.x + r.left - screenOrigin.x, offset.y + r.top - screenOrigin.y);
      DibCanvas part(r.Width(), r.Height());
      ::BitBlt(part.dc.m_hDC, 0, 0, r.Width(), r.Height(), dc, at.x, at.y, SRCCOPY);
      ::PrintWindow(child, part.dc.m_hDC, 0);
      // The grandchildren must be drawn before the part is copied back, or they would be lost. The
      // offset is zero because the part begins at the child's own corner.
      PrintChildren(child, part.dc.m_hDC, r.TopLeft(), CPoint(0, 0));
      ::BitBlt(dc, at.x, at.y, r.Width(), r.Height(), part.dc.m_hDC, 0, 0, SRCCOPY);
    }
  }
  DibCanvas canvas;
};

// A button that takes the pointer to be over it, for the hovered look.
class HoveredButton : public CImageButton {
protected:
  BOOL IsWindowUnderPointer(CPoint) const override { return TRUE; }
};

// Plays the role of Windows for an owner-drawn button: it fills in a DRAWITEMSTRUCT and calls
// DrawItem directly. The state comes from the caller, so pressed, focused or disabled looks need
// no real input.
void PaintButton(CImageButton& button, Gallery& g, int x, int y, int w, int h, UINT state) {
  DibCanvas part(w, h);
  part.dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  DRAWITEMSTRUCT dis;
  // Fields not set below, such as the item action and data, are then zero rather than stack
  // garbage.
  memset(&dis, 0, sizeof(dis));
  dis.CtlType = ODT_BUTTON;
  dis.itemState = state;
  dis.hwndItem = button.m_hWnd;
  dis.hDC = part.dc.m_hDC;
  dis.rcItem = CRect(0, 0, w, h);
  button.DrawItem(&dis);
  g.Put(part, x, y);
}

void ImageButtons(Gallery& g, CWnd* host, int top) {
  g.Label(10, top, "Image button: flat (grey resting copy), hovered, pressed; 3-D, focused, pressed, disabled; check "
                   "box off and on; masked bitmap; icon with caption; transparent; face picker");
  // The samples share this row; x moves on by each sample's width plus a gap, so a new sample must
  // advance it too.
  const int y = top + 18, w = 56, h = 48;
  struct Look {
    const char* name;
    BOOL flat;
    UINT state;
    BOOL hover;
  } looks[] = {{"flat", TRUE, 0, FALSE},        {"hover", TRUE, 0, TRUE},        {"press", TRUE, ODS_SELECTED, FALSE},
               {"3-D", FALSE, 0, FALSE},        {"focus", FALSE, ODS_FOCUS, FALSE}, {"press", FALSE, ODS_SELECTED, FALSE},
               {"off", FALSE, ODS_DISABLED, FALSE}};
  int x = 10;
  for (const Look& look : looks) {
    HoveredButton button;
    button.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, w, h), host, 1001);
    button.SetIcons(IDI_GAME, CImageButton::kGreyIconId);
    button.SetFlatLook(look.flat, FALSE);
    // SendMessage returns after the message is handled, so the hover state is in place before the
    // button is painted. The point (5, 5) lies inside the 56 by 48 button.
    if (look.hover) button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PaintButton(button, g, x, y, w, h, look.state);
    g.Label(x + 4, y + h + 2, look.name);
    x += w + 8;
  }
  for (int checked = 0; checked < 2; ++checked) {
    CImageButton check;
    check.Create("", WS_CHILD | BS_AUTOCHECKBOX, CRect(0, 0, w, h), host, 1002);
    check.SetIcons(IDI_GAME, CImageButton::kGreyIconId);
    check.SetFlatLook(FALSE, FALSE);
    check.SetChecked(checked, FALSE);
    PaintButton(check, g, x, y, w, h, 0);
    g.Label(x + 4, y + h + 2, checked ? "checked" : "unchecked");
    x += w + 8;
  }
  {
    CImageButton masked;
    masked.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, w, h), host, 1003);
    masked.SetStateColor(IMAGEBUTTON_BK_OUT, RGB(60, 160, 90), FALSE);
    // The same magenta is put into the bitmap and named as the colour beside it; the two must
    // match for the masking to work.
    masked.SetBitmapImages(uitest::MakeFramedBitmap(30, 30, RGB(255, 0, 255), RGB(200, 40, 40)), RGB(255, 0, 255),
                           NULL, 0, FALSE);
    PaintButton(masked, g, x, y, w, h, 0);
    g.Label(x + 4, y + h + 2, "bitmap");
    x += w + 8;
  }
  {
    CImageButton caption;
    caption.Create("设置", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 90, h), host, 1004);
    caption.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    caption.SetIcons(IDI_GAME, 0);
    caption.SetFlatLook(FALSE, FALSE);
    PaintButton(caption, g, x, y, 90, h, 0);
    g.Label(x + 4, y + h + 2, "caption");
    x += 90 + 8;
  }
  {
    // Over a gradient: the parent's freshly painted background shows through.
    DibCanvas parent(300, 200);
    CGradient back;
    back.SetColors(2, RGB(255, 200, 80), RGB(80, 120, 220));
    back.Draw(&parent.dc, 0, 0, 300, 200);
    CImageButton transparent;
    transparent.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, w, h), host, 1005);
    transparent.SetIcons(IDI_GAME, IDI_GAME);
    transparent.SetTransparent(FALSE);
    transparent.CaptureBackground(&parent.dc);
    PaintButton(transparent, g, x, y, w, h, 0);
    g.Label(x, y + h + 2, "transparent");
    x += w + 14;
  }
  for (int hover = 0; hover < 2; ++hover) {
    HoveredButton face;
    face.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 24, 24), host, 1006);
    face.SetIcons(uitest::MakeSolidIcon(16, RGB(250, 190, 0)), NULL);
    face.SetStateColor(IMAGEBUTTON_BK_IN, RGB(255, 255, 255), FALSE);
    face.SetStateColor(IMAGEBUTTON_BK_OUT, RGB(255, 255, 255), FALSE);
    face.AdjustColor(IMAGEBUTTON_BK_IN, -255, FALSE);
    if (hover) face.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // Two 24-pixel buttons, 30 pixels apart; the 12 centres them in the row's height of 48.
    PaintButton(face, g, x + hover * 30, y + 12, 24, 24, 0);
  }
  g.Label(x + 8, y + h + 2, "faces");
}

void Gradients(Gallery& g, int top) {
  g.Label(10, top, "Gradient: three stops left to right, right to left, top to bottom, bottom to top; the notice's "
                   "white-white-black; rotated by 40 pixels");
  int x = 10;
  const int y = top + 18;
  // The four values follow the order in the label. Boxes are 110 wide and start 120 apart, at x =
  // 10, 130, 250 and 370, which leaves 490 and 610 for the two below.
  for (int orientation = 0; orientation < 4; ++orientation) {
    CGradient grad;
    grad.SetOrientation(orientation);
    grad.SetColors(3, RGB(220, 30, 30), RGB(250, 220, 40), RGB(40, 80, 220));
    grad.Draw(&g.canvas.dc, x, y, x + 110, y + 60);
    x += 120;
  }
  CGradient notice;
  notice.SetOrientation(GRADIENT_TOP_TO_BOTTOM);
  notice.SetColors(3, RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0));
  notice.Draw(&g.canvas.dc, x, y, x + 110, y + 60);
  x += 120;
  CGradient phase;
  phase.SetColors(3, RGB(220, 30, 30), RGB(250, 220, 40), RGB(40, 80, 220));
  // From 0 to -1 means the whole length; the last argument is the phase of 40 pixels. No
  // orientation is set, so the gradient runs left to right.
  phase.Draw(&g.canvas.dc, x, y, x + 110, y + 60, 0, -1, 40);
}

class GalleryNotice : public CSlideNotifyDlg {
public:
  CLinkStatic agree;

protected:
  BOOL OnInitDialog() override {
    // The base class runs first, and the link is attached afterwards, when the dialog's controls
    // already exist.
    CSlideNotifyDlg::OnInitDialog();
    agree.SubclassDlgItem(IDC_TEST_AGREE, this);
    agree.SetColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
    return TRUE;
  }
};

// Returns void because the gtest ASSERT macros require it. A failed ASSERT leaves this function
// alone, and the test goes on to the next section.
void Notices(Gallery& g, int x, int top) {
  g.Label(x, top, "Slide-in notices, risen, with a link static");
  const COLORREF tops[2] = {RGB(0, 128, 128), RGB(255, 255, 255)};
  const COLORREF bottoms[2] = {RGB(0, 128, 128), RGB(60, 90, 200)};
  for (int i = 0; i < 2; ++i) {
    GalleryNotice* notice = new GalleryNotice;
    // Colours and size are set before Show, so the notice already has them when it appears.
    notice->SetTopColor(tops[i]);
    notice->SetBottomColor(bottoms[i]);
    notice->SetSize(170, 80);
    ASSERT_TRUE(notice->Show(IDD_TEST_SLIDE, NULL));
    // The timer messages are sent directly, so the notice rises at once, without waiting for real
    // time to pass.
    for (int step = 0; step < 16; ++step) notice->SendMessage(WM_TIMER, CSlideNotifyDlg::kMoveTimer);
    if (i == 1) notice->agree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    // Printed before the mouse capture is released, while the link of the second notice still has
    // its hovered look. The notice is not touched again after DestroyWindow.
    g.Print(notice, x + i * 190, top + 18);
    ::ReleaseCapture();
    notice->DestroyWindow();
  }
}

void Links(Gallery& g, int x, int top) {
  g.Label(x, top, "Link statics: link, hovered, own colours");
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_LINKS, NULL));
  // The link objects attach to controls the dialog already owns, and they stay in scope until
  // DestroyWindow has taken those controls away.
  CLinkStatic name, agree, refuse;
  name.SubclassDlgItem(IDC_TEST_NAME, &dialog);
  agree.SubclassDlgItem(IDC_TEST_AGREE, &dialog);
  refuse.SubclassDlgItem(IDC_TEST_REFUSE, &dialog);
  name.SetWindowText("玩家一 (name)");
  name.SetColors(RGB(160, 30, 120), RGB(160, 30, 120), RGB(160, 30, 120));
  refuse.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  // Without this the links would count as invisible and PrintChildren would skip them. The window
  // is shown without taking the focus from the user.
  dialog.ShowWindow(SW_SHOWNOACTIVATE);
  g.Print(&dialog, x, top + 18);
  ::ReleaseCapture();
  dialog.DestroyWindow();
}

class GalleryBar : public CPictureDialogBar {
public:
  CImageButton button;

protected:
  void OnDrawBar(CDC* pDC) override {
    // The bar can be painted before its button is attached, because Bar creates the bar first; the
    // test for a window covers that time. Later paints hand the button the fresh background.
    if (button.m_hWnd != NULL) button.CaptureBackground(pDC);
  }
};

void Bar(Gallery& g, CWnd* host, int top) {
  g.Label(10, top, "Painted dialog bar with a transparent image button");
  GalleryBar bar;
  ASSERT_TRUE(bar.Create(host, IDD_TEST_BAR, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 2));
  bar.SetBkColor(kSteel, 0);
  bar.button.SubclassDlgItem(IDC_TEST_BAR_BUTTON, &bar);
  bar.button.SetIcons(IDI_GAME, IDI_GAME);
  bar.button.SetTransparent(FALSE);
  bar.SetWindowPos(NULL, 0, 0, 420, 46, SWP_NOZORDER | SWP_NOMOVE);
  g.Print(&bar, 10, top + 18);
  bar.DestroyWindow();
}

// A bitmap of diagonal stripes for the tiled bars.
HBITMAP StripeBitmap(COLORREF a, COLORREF b) {
  DibCanvas tile(8, 8);
  // Pixels with equal (x + y) / 2 share a colour, which gives diagonals two pixels wide: sums 0
  // and 1 take b, 2 and 3 take a. The pattern repeats every 4 pixels, so the 8 by 8 tile joins
  // without a seam.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ::SetPixelV(tile.dc.m_hDC, x, y, ((x + y) / 2) % 2 ? a : b);
  HDC screen = ::GetDC(NULL);
  // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
  // yield another one.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(NULL, screen);
  // The earlier bitmap is kept to be selected back, so that the result is free of the DC when the
  // DC is deleted.
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::BitBlt(dc, 0, 0, 8, 8, tile.dc.m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // The caller owns the bitmap and must delete it, as Splitters does after its last use.
  return bitmap;
}

void Splitters(Gallery& g, CWnd* host, int top) {
  g.Label(10, top, "Styled splitter, styles 0 to 4: system bars and 3-D borders; coloured bars; tiled bars; tiled with "
                   "grips; flat");
  HBITMAP vertical = StripeBitmap(RGB(120, 120, 200), RGB(200, 200, 240));
  HBITMAP horizontal = StripeBitmap(RGB(200, 120, 120), RGB(240, 200, 200));
  HBITMAP grip = uitest::MakeFramedBitmap(5, 5, RGB(40, 40, 40), RGB(250, 250, 0));
  // All five splitters are given the same three bitmaps, so these may be deleted only after the
  // loop.
  for (int style = 0; style < 5; ++style) {
    CStyledSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(host, 2, 2));
    splitter.SetSplitterStyle(style);
    splitter.SetSplitterColor(RGB(70, 110, 160));
    splitter.SetSplitterBitmaps(vertical, horizontal, grip);
    // Column and row sizes are merely recorded here; the layout is worked out when MoveWindow
    // changes the size, so they have to come first.
    splitter.SetColumnInfo(0, 80, 0);
    splitter.SetRowInfo(0, 50, 0);
    splitter.MoveWindow(0, 0, 190, 120);
    DibCanvas part(190, 120, RGB(255, 255, 255));
    CRect inside;
    splitter.GetInsideRect(inside);
    // No panes are created, so the areas between the bars keep the white of the canvas.
    splitter.DrawAllSplitBars(&part.dc, inside.right, inside.bottom);
    // Samples are 190 wide and start 202 apart; the fifth ends at 10 + 808 + 190 = 1008, within
    // the picture's 1040.
    g.Put(part, 10 + style * 202, top + 18);
    splitter.DestroyWindow();
  }
  ::DeleteObject(vertical);
  ::DeleteObject(horizontal);
  ::DeleteObject(grip);
}

void Menus(Gallery& g, int top) {
  g.Label(10, top, "Owner-drawn menu 173, classic and flat looks");
  g.Label(10, top + 14, "(selected, checked, disabled and radio items)");
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
  COwnerDrawMenu* popup = COwnerDrawMenu::FromHandleOwnerDrawn(::GetSubMenu(menu.m_hMenu, 0));
  ASSERT_NE(nullptr, popup);
  CImageList portrait;
  portrait.Create(16, 16, ILC_MASK | ILC_COLORDDB, 1, 1);
  HICON icon = uitest::MakeSolidIcon(16, RGB(30, 150, 90));
  // The image list keeps its own copy of the icon, so the icon can be destroyed right after.
  portrait.Add(icon);
  ::DestroyIcon(icon);
  popup->SetItemText(ID_PLAYER_NAME, "玩家一", 0);
  popup->ModifyItem(NULL, ID_PLAYER_NAME, &portrait, 0);
  popup->SetItemText(ID_PLAYER_LEVEL, "级别：新手", 0);
  popup->SetItemText(ID_PLAYER_SCORE, "积分：120分", 0);
  popup->SetItemText(ID_PLAYER_SILVER, "银子：3000两\t(F3)", 0);
  popup->SetItemText(ID_PLAYER_ALLOW_LOOK, "允许玩家一看牌", 0);
  popup->SetBoldItem(ID_PLAYER_DETAILS);
  // Set as the item's checked mark, with none for unchecked. Windows does not free such bitmaps
  // with the menu, so it is deleted after DestroyMenu.
  HBITMAP radio = uitest::MakeFramedBitmap(8, 8, 0, 0);
  ::SetMenuItemBitmaps(popup->m_hMenu, ID_PLAYER_CALL, MF_BYCOMMAND, NULL, radio);
  const int width = 200;
  for (int look = 0; look < 2; ++look) {
    int y = top + 32;
    // The two looks stand at x = 10 and 230; the second ends at 430, clear of the list at 460.
    const int x = 10 + look * (width + 20);
    for (int i = 0; i < (int)popup->GetMenuItemCount(); ++i) {
      MEASUREITEMSTRUCT mis;
      memset(&mis, 0, sizeof(mis));
      mis.CtlType = ODT_MENU;
      mis.itemID = ::GetMenuItemID(popup->m_hMenu, i);
      MENUITEMINFOA info;
      memset(&info, 0, sizeof(info));
      info.cbSize = sizeof(info);
      // The item data must be read from the menu, because Windows would pass it along with a real
      // measure or draw message. The lookup is by position, not by command.
      info.fMask = MIIM_DATA;
      ::GetMenuItemInfoA(popup->m_hMenu, (UINT)i, TRUE, &info);
      mis.itemData = info.dwItemData;
      popup->MeasureItem(&mis);
      // States are tied to positions in the popup, so inserting or removing an item in the menu
      // resource shifts which entries show them.
      UINT state = 0;
      if (i == 2) state = ODS_SELECTED;
      if (i == 8) state = ODS_GRAYED;
      if (i == 4) state = ODS_CHECKED;
      if (i == 10) state = ODS_CHECKED;
      // The measured height is used, but the width is the fixed one, so that both columns line up.
      DibCanvas part(width, (int)mis.itemHeight);
      DRAWITEMSTRUCT dis;
      memset(&dis, 0, sizeof(dis));
      dis.CtlType = ODT_MENU;
      dis.itemID = mis.itemID;
      dis.itemState = state;
      dis.hwndItem = (HWND)popup->m_hMenu;
      dis.hDC = part.dc.m_hDC;
      dis.rcItem = CRect(0, 0, width, (int)mis.itemHeight);
      dis.itemData = info.dwItemData;
      // The two drawing methods are called directly, so the picture shows both looks whichever one
      // the system would use.
      if (look == 0)
        popup->DrawClassic(&dis, *popup->GetRecord(i));
      else
        popup->DrawFlat(&dis, *popup->GetRecord(i));
      g.Put(part, x, y);
      y += (int)mis.itemHeight;
    }
    ::FrameRect(g.canvas.dc.m_hDC, CRect(x - 1, top + 31, x + width + 1, y + 1), (HBRUSH)::GetStockObject(GRAY_BRUSH));
  }
  menu.DestroyMenu();
  ::DeleteObject(radio);
}

void List(Gallery& g, int x, int top) {
  g.Label(x, top, "List with lockable columns and the arrow header (owner-drawn items):");
  g.Label(x, top + 14, "ascending on 积分, then descending on 银子");
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
  for (int ascending = 1; ascending >= 0; --ascending) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_LIST, NULL));
    CLockListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_TEST_LIST, &dialog));
    // SplitColumnList is given writable text, so each round has its own copy, which lives as long
    // as the list filled from it.
    char text[] = " 用户名|100|昵称|50|级别|50|积分|70|银子|80|旁观对象|100|";
    COLUMNSPEC columns[6];
    int count = SplitColumnList(text, columns, 6);
    list.DeleteAllColumns();
    list.InsertColumns(count, columns);
    list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    const char* rows[4][6] = {{"player1", "玩家一", "新手", "120", "3000", ""},
                              {"player2", "玩家二", "高手", "985", "12000", ""},
                              {"player3", "玩家三", "新手", "40", "800", ""},
                              {"watcher", "旁观者", "新手", "7", "50", "玩家一"}};
    for (int r = 0; r < 4; ++r) {
      list.InsertItem(r, rows[r][0]);
      // Column 0 was filled by InsertItem; the other five are subitems and need a call each.
      for (int c = 1; c < 6; ++c) list.SetItemText(r, c, rows[r][c]);
      list.SetItemData(r, 1000 + r);
    }
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CArrowHeaderCtrl& header = list.GetArrowHeader();
    for (int c = 0; c < 6; ++c) {
      HDITEMA item;
      memset(&item, 0, sizeof(item));
      // With just the format in the mask, the caption and width are left alone. The format is read
      // first and the flag added to it, so the alignment bits survive.
      item.mask = HDI_FORMAT;
      header.GetItem(c, &item);
      item.fmt |= HDF_OWNERDRAW;
      header.SetItem(c, &item);
    }
    // Index 3 is 积分 and index 4 is 银子, counted from 0 in the column text above.
    header.SetSortColumn(ascending ? 3 : 4, ascending);
    list.SetLockFlag(0, 1);
    list.SetWindowPos(NULL, 0, 0, 460, 110, SWP_NOZORDER | SWP_NOMOVE);
    // Showing the dialog matters even though just the list is printed: the header is a child of
    // the list and would be skipped in a hidden dialog.
    dialog.SetWindowPos(NULL, 0, 0, 460, 110, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The first round adds 0 and the second 120, so the lists, each 110 high, lie one under the
    // other.
    g.Print(&list, x, top + 32 + (1 - ascending) * 120);
    dialog.DestroyWindow();
  }
}

TEST(ControlGallery, EveryControlInEachLookIsSavedAsAPicture) {
  uitest::HostWindow host;
  // Visible, so that the children it holds print, but off the screen.
  ASSERT_TRUE(host.CreateHost(-3000, -3000, 600, 300, WS_POPUP | WS_VISIBLE));
  Gallery g;
  ImageButtons(g, &host, 8);
  Gradients(g, 100);
  Bar(g, &host, 195);
  Notices(g, 450, 195);
  Links(g, 830, 195);
  Splitters(g, &host, 310);
  Menus(g, 455);
  List(g, 460, 455);
  host.DestroyWindow();
  const std::string path = "ui_gallery.png";
  // The pixels are read as 32-bit values, kWidth by kHeight of them, straight from the canvas
  // memory.
  ASSERT_TRUE(uitest::WritePng(path, reinterpret_cast<const uint32_t*>(g.canvas.Bits()), kWidth, kHeight));
  FILE* f = fopen(path.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  fseek(f, 0, SEEK_END);
  // A rough check that the file has real content; it says nothing about how the controls look.
  EXPECT_GT(ftell(f), 10000L);
  fclose(f);
  char where[MAX_PATH] = "";
  ::GetFullPathNameA(path.c_str(), MAX_PATH, where, NULL);
  printf("The controls' gallery: %s\n", where);
}

}  // namespace
