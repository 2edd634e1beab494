// The list with lockable columns and its arrow header on real list views.
#include <gtest/gtest.h>

#include <afxcmn.h>

#include "tests/ui/UiTestResource.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/HandleTrace.h"
#include "ui/LockListCtrl.h"

namespace {

using uitest::DibCanvas;
using uitest::Rgb;

// A dialog template that holds a list view fails to create while the window class is not
// registered, so this has to run before such a dialog is made.
void InitListClasses() {
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
}

// Builds a report list with six columns in a host window, going through the same column text and
// splitting as a caller would. The list's header is reached as its child with id 0.
class LockListWin : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateHost(30, 30, 420, 200));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 180), &host, 2));
    // Twelve fields give six columns, each a title followed by its width; the blank before the
    // first title is kept. The array is writable and stays in scope until InsertColumns has used
    // the pieces.
    char text[] = " 用户名|100|昵称|50|级别|50|积分|70|银子|80|旁观对象|100|";
    COLUMNSPEC columns[6];
    ASSERT_EQ(6, SplitColumnList(text, columns, 6));
    list.DeleteAllColumns();
    list.InsertColumns(6, columns);
  }
  void TearDown() override { host.DestroyWindow(); }
  // Sends the list the notification that its header would send when a divider drag begins. A
  // result other than 0 refuses the drag. The ANSI structure serves for both codes, since only the
  // code and the column index are filled in and the item pointer stays null.
  LRESULT BeginTrack(UINT code, int column) {
    NMHEADERA nm;
    memset(&nm, 0, sizeof(nm));
    nm.hdr.hwndFrom = ::GetDlgItem(list.m_hWnd, 0);
    nm.hdr.idFrom = 0;
    nm.hdr.code = code;
    nm.iItem = column;
    return list.SendMessage(WM_NOTIFY, 0, (LPARAM)&nm);
  }
  uitest::HostWindow host;
  CLockListCtrl list;
};

TEST_F(LockListWin, ThePlayerListsColumnsLeftAlignedAsSubitems) {
  const char* titles[6] = {" 用户名", "昵称", "级别", "积分", "银子", "旁观对象"};
  const int widths[6] = {100, 50, 50, 70, 80, 100};
  for (int i = 0; i < 6; ++i) {
    char text[64] = "";
    LVCOLUMNA column;
    memset(&column, 0, sizeof(column));
    // The mask names the fields to be filled in. For the text the caller must also supply a buffer
    // and its size, and the buffer is set afresh for each column.
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.pszText = text;
    column.cchTextMax = sizeof(text);
    ASSERT_TRUE(list.GetColumn(i, &column));
    EXPECT_STREQ(titles[i], text);
    EXPECT_EQ(widths[i], column.cx);
    // The format can carry further bits, so only the justification is compared.
    EXPECT_EQ(LVCFMT_LEFT, column.fmt & LVCFMT_JUSTIFYMASK);
    EXPECT_EQ(i, column.iSubItem);
  }
  list.DeleteAllColumns();
  // Asks the header itself, so the count does not depend on anything the list object may remember.
  EXPECT_EQ(0, (int)::SendMessageA(::GetDlgItem(list.m_hWnd, 0), HDM_GETITEMCOUNT, 0, 0));
  list.DeleteAllColumns();  // none left: nothing happens
  COLUMNSPEC again[1] = {{"again", "33"}};
  list.InsertColumns(1, again);
  EXPECT_EQ(33, list.GetColumnWidth(0)) << "inserting starts at index 0 again";
  // Both texts are null here: the column is still inserted, at index 0, and pushes the 33 pixel
  // column to index 1.
  COLUMNSPEC missing[1] = {{nullptr, nullptr}};
  list.InsertColumns(1, missing);
  EXPECT_EQ(0, list.GetColumnWidth(0)) << "a missing width text gives 0";
  EXPECT_EQ(33, list.GetColumnWidth(1)) << "inserted before the earlier column 0";
}

TEST_F(LockListWin, SelectionLookupAndExtendedStyles) {
  // With no rows there is nothing to clear and the result is 0.
  EXPECT_EQ(0, list.ClearSelection());
  for (int i = 0; i < 5; ++i) {
    list.InsertItem(i, "row");
    // The rows get 100, 101, 102, 7 and 104. Row 4 is then changed to 7 as well, so that rows 3
    // and 4 share a value and the search order shows.
    list.SetItemData(i, i == 3 ? 7 : 100 + i);
  }
  list.SetItemData(4, 7);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Two rows are selected, yet the result is 5: it is the number of rows, not of those that were
  // cleared.
  EXPECT_EQ(5, list.ClearSelection());
  EXPECT_EQ(0u, list.GetSelectedCount());
  EXPECT_EQ((UINT)LVIS_FOCUSED, list.GetItemState(3, LVIS_FOCUSED)) << "the focus stays";
  EXPECT_EQ(3, list.FindItemByData(7)) << "the lowest of two";
  EXPECT_EQ(0, list.FindItemByData(100));
  EXPECT_EQ(-1, list.FindItemByData(12345));
  DWORD before = list.GetExtendedStyle();
  // The result is the style before the call. The second call returns the first one's bit as well,
  // and that bit survives, so styles are added and never replaced.
  EXPECT_EQ(before, list.AddExtendedStyle(LVS_EX_FULLROWSELECT));
  EXPECT_EQ(before | LVS_EX_FULLROWSELECT, list.GetExtendedStyle());
  EXPECT_EQ(before | LVS_EX_FULLROWSELECT, list.AddExtendedStyle(LVS_EX_GRIDLINES));
  EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
}

TEST_F(LockListWin, LockedColumnsRefuseTheStartOfAResize) {
  list.SetLockFlag(1, 1);
  list.SetLockFlag(2, 2);
  list.SetLockFlag(300, 1);  // beyond the flags: ignored
  // Headers can report in the ANSI or the Unicode form, so a lock that knew only one of the codes
  // would let the other drag through.
  EXPECT_EQ(1, BeginTrack(HDN_BEGINTRACKA, 1));
  EXPECT_EQ(1, BeginTrack(HDN_BEGINTRACKW, 1));
  EXPECT_EQ(0, BeginTrack(HDN_BEGINTRACKA, 2)) << "a flag of 2 does not lock";
  EXPECT_EQ(0, BeginTrack(HDN_BEGINTRACKW, 0));
  EXPECT_EQ(0, BeginTrack(HDN_BEGINTRACKW, 300));
  // An index below 0 must be turned down before it is used to look up a flag, just like one above
  // the range.
  EXPECT_EQ(0, BeginTrack(HDN_BEGINTRACKW, -1));
  EXPECT_FALSE(list.IsColumnLocked(300));

  // A real drag on the dividers: the locked column keeps its width.
  HWND header = ::GetDlgItem(list.m_hWnd, 0);
  // Presses on a divider, moves 30 pixels to the right and lets go. The messages are sent, not
  // posted, so the new width can be read as soon as the call returns.
  auto drag = [header](int x) {
    ::SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    ::SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 30, 5));
    ::SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(x + 30, 5));
  };
  drag(100 + 50 - 1);  // the divider after column 1
  EXPECT_EQ(50, list.GetColumnWidth(1));
  // Column 1 kept its 50 pixels, so this divider is still at 200 and is gripped at 199. The flag
  // of 2 does not lock, and 50 + 30 gives 80.
  drag(100 + 50 + 50 - 1);  // after column 2
  EXPECT_EQ(80, list.GetColumnWidth(2));
}

TEST(LockList, TheHeaderObjectIsBoundOnlyToAListThatExists) {
  InitListClasses();
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_TEST_LIST, NULL));
  CLockListCtrl bound;
  ASSERT_TRUE(bound.SubclassDlgItem(IDC_TEST_LIST, &dialog));
  EXPECT_EQ(::GetDlgItem(bound.m_hWnd, 0), bound.GetArrowHeader().m_hWnd);
  // FromHandlePermanent finds only objects really attached to a window, never a temporary wrapper,
  // so this shows that the member header object is the one bound.
  EXPECT_EQ(&bound.GetArrowHeader(), CWnd::FromHandlePermanent(::GetDlgItem(bound.m_hWnd, 0)));

  uitest::HostWindow host;
  ASSERT_TRUE(host.CreateHost(0, 0, 200, 100));
  CLockListCtrl created;
  ASSERT_TRUE(created.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &host, 2));
  // The same class gives a different result by the way it gets its window: subclassing meets a
  // finished list with a header, while creation attaches the object before the list has made one.
  // Code that uses the header object must allow for the unbound case.
  EXPECT_EQ((HWND)NULL, created.GetArrowHeader().m_hWnd) << "no header yet when it was created";
  host.DestroyWindow();
  dialog.DestroyWindow();
}

// An owner-drawn header item drawn into a DIB: face, margins, pressed offset and
// the triangle.
class HeaderDraw : public ::testing::Test {
protected:
  void SetUp() override {
    InitListClasses();
    ASSERT_TRUE(dialog.Create(IDD_TEST_LIST, NULL));
    ASSERT_TRUE(list.SubclassDlgItem(IDC_TEST_LIST, &dialog));
    // The three columns serve different checks: a caption that fits, one that must be cut, and
    // none, so that the triangle stands alone.
    COLUMNSPEC columns[3] = {{"Name", "120"}, {"A caption too long for its column", "60"}, {"", "60"}};
    list.InsertColumns(3, columns);
    header = &list.GetArrowHeader();
    for (int i = 0; i < 3; ++i) {
      HDITEMA item;
      memset(&item, 0, sizeof(item));
      item.mask = HDI_FORMAT;
      header->GetItem(i, &item);
      // The format is read first and the flag added to it, since writing the flag alone would lose
      // the justification and the other format bits.
      item.fmt |= HDF_OWNERDRAW;
      header->SetItem(i, &item);
    }
  }
  void TearDown() override { dialog.DestroyWindow(); }
  // Paints item i of width w and height h; s is the blank's width in the font.
  void Paint(DibCanvas& canvas, int i, int w, int h, UINT state, int* s) {
    // The header's own font is selected before the blank is measured, because the expected margins
    // and the triangle are all multiples of that width.
    canvas.dc.SelectObject(CFont::FromHandle((HFONT)header->SendMessage(WM_GETFONT)));
    // The ink searches look for pure black, so the caption has to be drawn in it.
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    canvas.dc.SetBkMode(TRANSPARENT);
    *s = canvas.dc.GetTextExtent(" ", 1).cx;
    DRAWITEMSTRUCT dis;
    memset(&dis, 0, sizeof(dis));
    dis.CtlType = ODT_HEADER;
    dis.itemID = (UINT)i;
    dis.itemState = state;
    dis.hwndItem = header->m_hWnd;
    dis.hDC = canvas.dc.m_hDC;
    dis.rcItem = CRect(0, 0, w, h);
    // Called directly with a hand-made structure, so the drawing lands in the canvas and no window
    // has to be painted.
    header->DrawItem(&dis);
  }
  // Goes column by column from the left, so the first hit is the leftmost. -1 means that no black
  // pixel was found, thus no text.
  static int LeftmostInk(const DibCanvas& c) {
    for (int x = 0; x < c.Width(); ++x)
      for (int y = 0; y < c.Height(); ++y)
        if (c.Pixel(x, y) == RGB(0, 0, 0)) return x;
    return -1;
  }
  static int TopInk(const DibCanvas& c) {
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        if (c.Pixel(x, y) == RGB(0, 0, 0)) return y;
    return -1;
  }
  static int RightmostInk(const DibCanvas& c) {
    for (int x = c.Width() - 1; x >= 0; --x)
      for (int y = 0; y < c.Height(); ++y)
        if (c.Pixel(x, y) == RGB(0, 0, 0)) return x;
    return -1;
  }
  CDialog dialog;
  CLockListCtrl list;
  CArrowHeaderCtrl* header = nullptr;
};

TEST_F(HeaderDraw, FaceMarginsAndThePressedShift) {
  int s = 0;
  DibCanvas up(120, 20), down(120, 20);
  Paint(up, 0, 120, 20, 0, &s);
  Paint(down, 0, 120, 20, ODS_SELECTED, &s);
  ASSERT_GT(s, 0);
  EXPECT_EQ(Rgb(::GetSysColor(COLOR_BTNFACE)), up.Pixel(0, 0));
  EXPECT_GE(LeftmostInk(up), 2 * s) << "two blanks of margin";
  EXPECT_EQ(LeftmostInk(up) + 1, LeftmostInk(down));
  // With a height of 20 the centre is at (0 + 20) / 2 = 10. Moving only the top by 2 gives (2 +
  // 20) / 2 = 11, one pixel lower.
  EXPECT_EQ(TopInk(up) + 1, TopInk(down)) << "the top moves 2, the centred text 1";
  // Narrower than four blanks and a pixel: no text at all.
  DibCanvas narrow(4 * s, 20);
  // Two blanks of margin on either side use up the whole 4 * s, so this is the widest item that
  // shows no text.
  Paint(narrow, 0, 4 * s, 20, 0, &s);
  EXPECT_EQ(-1, LeftmostInk(narrow));
}

TEST_F(HeaderDraw, TheSortColumnsTriangleAndItsEllipsis) {
  const COLORREF hi = Rgb(::GetSysColor(COLOR_BTNHIGHLIGHT));
  const COLORREF shadow = Rgb(::GetSysColor(COLOR_BTNSHADOW));
  const COLORREF face = Rgb(::GetSysColor(COLOR_BTNFACE));
  int s = 0;
  const int w = 60, b = 20;
  // A caption too long for its column is cut with an ellipsis inside the margins,
  // and on the sort column 8 blanks before the right edge.
  DibCanvas plain(w, b);
  Paint(plain, 1, w, b, 0, &s);
  // The positions below follow from the blank's width. With s = 3, for example, top is 5, the base
  // lies at y = 20 - 6 = 14, the apex at x = 60 - 12 = 48, the right corner at 51 and the left
  // edge is probed at 44.
  const int top = 2 * s - 1;
  EXPECT_LE(RightmostInk(plain), w - 2 * s);
  header->SetSortColumn(1, TRUE);
  DibCanvas cut(w, b);
  Paint(cut, 1, w, b, 0, &s);
  // With s = 3 the caption has to end before 60 - 24 = 36 on the sort column, where it could reach
  // 54 without the triangle.
  EXPECT_LT(RightmostInk(cut), w - 8 * s);

  // The triangle, on a column without a caption so that only it is drawn.
  header->SetSortColumn(2, TRUE);
  DibCanvas none(w, b);
  Paint(none, 1, w, b, 0, &s);
  EXPECT_EQ(face, none.Pixel(w - 4 * s, top)) << "no triangle off the sort column";
  DibCanvas up(w, b);
  Paint(up, 2, w, b, 0, &s);
  // The right edge runs from the apex down in the highlight colour (the apex pixel
  // itself may be the left edge's last, depending on the blank's width).
  const int midY = (top + b - 2 * s) / 2;
  // Searches a single row halfway down instead of one pixel, as the slanted edge crosses it at a
  // place that varies with the font. With s = 3 that is row 9, columns 48 to 51.
  EXPECT_GT(up.Count(CRect(w - 4 * s, midY, w - 3 * s + 1, midY + 1), hi), 0) << "the right edge";
  EXPECT_NE(face, up.Pixel(w - 4 * s, top)) << "the apex";
  EXPECT_EQ(hi, up.Pixel(w - 4 * s, b - 2 * s)) << "the base";
  EXPECT_EQ(shadow, up.Pixel(w - 5 * s - 1, b - 2 * s - 1)) << "the left edge";
  // FALSE turns the triangle over: the base is now in the top row and the apex at the bottom, one
  // pixel left of the earlier apex column.
  header->SetSortColumn(2, FALSE);
  DibCanvas downward(w, b);
  Paint(downward, 2, w, b, 0, &s);
  EXPECT_EQ(hi, downward.Pixel(w - 3 * s, top)) << "the right edge from the top";
  EXPECT_EQ(shadow, downward.Pixel(w - 4 * s, top)) << "the base at the top";
  EXPECT_EQ(shadow, downward.Pixel(w - 4 * s - 1, b - 2 * s)) << "the apex";
  EXPECT_EQ(face, downward.Pixel(w - 4 * s, b - 2 * s + 1)) << "nothing below the apex";

  // Started only now, so the earlier drawings do not count. Four paints with three objects each
  // make 12, pressed and unpressed in turn, and none may be left alive.
  CUiHandleTrace::Start();
  for (int i = 0; i < 4; ++i) {
    DibCanvas again(w, b);
    Paint(again, 2, w, b, i % 2 ? ODS_SELECTED : 0, &s);
  }
  CUiHandleTrace::Stop();
  EXPECT_EQ(12, CUiHandleTrace::CountNoted()) << "a region and two pens each time";
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
}

}  // namespace
