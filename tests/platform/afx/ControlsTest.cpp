// The control wrappers on real windows: owner-draw reflection to the control's own
// object, list and combo texts, both rich edit classes, image lists and tool tips.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxcmn.h>

#include <string>

namespace {

// Gives each test a hidden top-level window as parent for its controls. A fatal failure in SetUp
// makes googletest skip the test body, so the tests can rely on a valid parent handle.
class ControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "controls", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, NULL, NULL));
  }
  void TearDown() override { parent.DestroyWindow(); }
  CWnd parent;
};

class CountingButton : public CButton {
public:
  int draws = 0;
  UINT lastAction = 0;
  // Records the call instead of drawing, so the counter shows whether the parent's message reached
  // this object.
  void DrawItem(LPDRAWITEMSTRUCT p) override {
    ++draws;
    lastAction = p->itemAction;
  }
};

class SortingListBox : public CListBox {
public:
  int compares = 0;
  // Compares rather than subtracts because item data is unsigned: 10 - 30 would wrap to a huge
  // positive value.
  int CompareItem(LPCOMPAREITEMSTRUCT p) override {
    ++compares;
    return p->itemData1 < p->itemData2 ? -1 : p->itemData1 > p->itemData2 ? 1 : 0;
  }
};

TEST_F(ControlsTest, OwnerDrawMessagesReachTheControlsObject) {
  CountingButton button;
  ASSERT_TRUE(button.Create("x", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 50, 20), &parent, 101));
  // Windows sends WM_DRAWITEM to the parent, not to the button. The test fills the structure by
  // hand and sends it there; the parent has to find the button's object and call its DrawItem.
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = 101;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = button.m_hWnd;
  dis.hDC = ::GetDC(button.m_hWnd);
  EXPECT_EQ(TRUE, parent.SendMessage(WM_DRAWITEM, 101, (LPARAM)&dis));
  ::ReleaseDC(button.m_hWnd, dis.hDC);
  EXPECT_EQ(1, button.draws);
  EXPECT_EQ((UINT)ODA_DRAWENTIRE, button.lastAction);

  // A sorted owner-drawn list asks its own object to compare.
  SortingListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | LBS_OWNERDRAWFIXED | LBS_SORT, CRect(0, 30, 100, 130), &parent, 102));
  // An owner-drawn list without LBS_HASSTRINGS stores the pointer argument itself as item data and
  // does not read it as text. Inserting 30, 10, 20 under LBS_SORT makes the list ask for
  // comparisons and end as 10, 20, 30.
  for (DWORD_PTR v : {30u, 10u, 20u}) list.AddString((LPCTSTR)v);
  EXPECT_GT(list.compares, 0);
  ASSERT_EQ(3, list.GetCount());
  EXPECT_EQ(10u, list.GetItemData(0));
  EXPECT_EQ(30u, list.GetItemData(2));
}

TEST_F(ControlsTest, ListCtrlColumnsItemsTextsAndSelection) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 103));
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  EXPECT_EQ((DWORD)LVS_EX_FULLROWSELECT, list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
  EXPECT_EQ(0, list.InsertColumn(0, "\xC3\xFB\xD7\xD6", LVCFMT_LEFT, 80));
  EXPECT_EQ(1, list.InsertColumn(1, "score", LVCFMT_RIGHT, 60));
  EXPECT_EQ(80, list.GetColumnWidth(0));
  ASSERT_NE(nullptr, list.GetHeaderCtrl());
  EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());

  EXPECT_EQ(0, list.InsertItem(0, "alpha"));
  EXPECT_EQ(1, list.InsertItem(1, "beta"));
  std::string longText(700, 'x');  // longer than the first read buffer
  EXPECT_TRUE(list.SetItemText(1, 1, longText.c_str()));
  EXPECT_STREQ("alpha", (LPCTSTR)list.GetItemText(0, 0));
  EXPECT_EQ(longText, std::string((LPCTSTR)list.GetItemText(1, 1)));
  // A column whose text was never set reads back as empty.
  EXPECT_STREQ("", (LPCTSTR)list.GetItemText(0, 1));
  EXPECT_TRUE(list.SetItemData(1, 0xBEEF));
  EXPECT_EQ(0xBEEFu, list.GetItemData(1));

  list.InsertItem(2, "gamma");
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(2u, list.GetSelectedCount());
  // The position stands for the next selected item and is passed by reference: each call returns
  // the current index and advances it. With items 0 and 2 selected it yields 0, then 2, and is
  // null after the last one.
  POSITION pos = list.GetFirstSelectedItemPosition();
  ASSERT_NE(nullptr, pos);
  EXPECT_EQ(0, list.GetNextSelectedItem(pos));
  ASSERT_NE(nullptr, pos);
  EXPECT_EQ(2, list.GetNextSelectedItem(pos));
  EXPECT_EQ(nullptr, pos);

  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(2, list.GetItemCount());
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(0, list.GetItemCount());
}

TEST_F(ControlsTest, ComboEditAndStaticTexts) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &parent, 104));
  EXPECT_EQ(0, combo.AddString("one"));
  EXPECT_EQ(1, combo.AddString("\xCB\xAB\xBF\xDB"));
  CString text;
  combo.GetLBText(1, text);
  EXPECT_STREQ("\xCB\xAB\xBF\xDB", (LPCTSTR)text);
  // An index past the last entry must clear the output; otherwise the text of entry 1 would remain
  // in it.
  combo.GetLBText(7, text);
  EXPECT_STREQ("", (LPCTSTR)text);
  EXPECT_EQ(1, combo.SetCurSel(1));
  EXPECT_EQ(1, combo.GetCurSel());

  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 100, 50), &parent, 105));
  edit.SetWindowText("ab\r\ncd");
  EXPECT_EQ(2, edit.GetLineCount());
  char line[8] = {};
  // The edit control copies the line without a terminator and returns its length, so the check
  // below takes exactly two characters.
  EXPECT_EQ(2, edit.GetLine(1, line, sizeof(line)));
  EXPECT_EQ(std::string("cd"), std::string(line, 2));
  // The end of a selection is exclusive: 0 to 2 covers "ab" and leaves the line break alone.
  edit.SetSel(0, 2);
  edit.ReplaceSel("xy");
  CString all;
  edit.GetWindowText(all);
  EXPECT_STREQ("xy\r\ncd", (LPCTSTR)all);

  CStatic label;
  ASSERT_TRUE(label.Create("label", WS_CHILD, CRect(0, 0, 50, 20), &parent));
  label.GetWindowText(all);
  EXPECT_STREQ("label", (LPCTSTR)all);
}

// Feeds a rich edit control from the std::string whose address is in the cookie. Each call hands
// over at most cb bytes and erases them from the string, so a long text arrives in pieces and a
// later call reports 0 bytes, which ends the stream. Returning 0 means no error.
DWORD CALLBACK ReadFromString(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
  std::string* s = reinterpret_cast<std::string*>(cookie);
  LONG n = (LONG)s->size() < cb ? (LONG)s->size() : cb;
  memcpy(buf, s->data(), n);
  s->erase(0, n);
  *pcb = n;
  return 0;
}

TEST_F(ControlsTest, RichEditOnBothClasses) {
  for (LPCTSTR cls : {"RICHEDIT", "RichEdit20A"}) {
    SCOPED_TRACE(cls);
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, 106, cls));
    edit.ReplaceSel("hello \xCB\xAB\xBF\xDB");
    edit.SetSel(0, 5);
    EXPECT_STREQ("hello", (LPCTSTR)edit.GetSelText());

    // Colour the selection red and read it back.
    CHARFORMAT cf = {};
    // The control applies only the members named in dwMask; without CFM_COLOR the colour would be
    // ignored.
    cf.dwMask = CFM_COLOR | CFM_BOLD;
    cf.crTextColor = RGB(255, 0, 0);
    cf.dwEffects = CFE_BOLD;
    EXPECT_TRUE(edit.SetSelectionCharFormat(cf));
    CHARFORMAT back = {};
    edit.GetSelectionCharFormat(back);
    EXPECT_EQ(RGB(255, 0, 0), back.crTextColor);
    EXPECT_TRUE(back.dwEffects & CFE_BOLD);
    // CFE_AUTOCOLOR would make the control use the system text colour instead of crTextColor.
    EXPECT_EQ(0u, back.dwEffects & CFE_AUTOCOLOR);

    // Appending at the end, as the chat does.
    long len = edit.GetTextLength();
    // Equal start and end select nothing, so ReplaceSel inserts at that point instead of
    // overwriting.
    edit.SetSel(len, len);
    edit.ReplaceSel("!");
    CString range;
    edit.GetTextRange(0, 5, range);
    EXPECT_STREQ("hello", (LPCTSTR)range);
    // Wine's 1.0 control cuts double-byte text read back through the range message
    // at its character count, so the whole text is checked on the 2.0 class only.
    if (lstrcmpA(cls, "RichEdit20A") == 0) {
      edit.GetTextRange(0, -1, range);
      EXPECT_STREQ("hello \xCB\xAB\xBF\xDB!", (LPCTSTR)range);
    }

    IRichEditOle* ole = edit.GetIRichEditOle();
    ASSERT_NE(nullptr, ole);
    // The interface pointer comes with its own reference, which the caller has to give back.
    ole->Release();

    // A stream replaces the whole text.
    std::string input = "streamed text";
    // The cookie carries the address of input, so input must live until StreamIn returns. The
    // expected result of 13 is the length of "streamed text".
    EDITSTREAM es = {(DWORD_PTR)&input, 0, ReadFromString};
    EXPECT_EQ(13, edit.StreamIn(SF_TEXT, es));
    edit.GetTextRange(0, -1, range);
    EXPECT_STREQ("streamed text", (LPCTSTR)range);
  }
}

TEST_F(ControlsTest, ImageListDrawsItsImagesAndToolTipKeepsTools) {
  CClientDC screen(NULL);
  CBitmap bmp;
  // Made compatible with the screen, because a fresh memory DC holds a monochrome bitmap and would
  // give a monochrome result.
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 32, 16));  // two 16 x 16 images
  {
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
    dc.FillSolidRect(16, 0, 16, 16, RGB(0, 0, 255));
    dc.SetPixel(0, 0, RGB(255, 0, 255));  // mask colour
    // A bitmap still selected into a DC cannot be used reliably by the image list, so it is taken
    // out before Add.
    dc.SelectObject(old);
  }
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4));
  // The 32 pixel width is cut into 16 pixel images, giving two; the return value is the index of
  // the first. Magenta pixels become transparent.
  EXPECT_EQ(0, images.Add(&bmp, RGB(255, 0, 255)));
  EXPECT_EQ(2, images.GetImageCount());
  // The handle must lead back to this very object, not to a temporary wrapper.
  EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));

  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&screen, 16, 16);
  CBitmap* old = dc.SelectObject(&canvas);
  dc.FillSolidRect(0, 0, 16, 16, RGB(0, 255, 0));
  EXPECT_TRUE(images.Draw(&dc, 1, CPoint(0, 0), ILD_NORMAL));
  EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(5, 5));
  // Repainting green removes the blue image, so the masked corner can only show green if nothing
  // is drawn there.
  dc.FillSolidRect(0, 0, 16, 16, RGB(0, 255, 0));
  EXPECT_TRUE(images.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
  EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(0, 0));  // the masked pixel shows the background
  EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(5, 5));
  dc.SelectObject(old);

  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 107));
  list.SetImageList(&images, LVSIL_SMALL);
  EXPECT_EQ(&images, list.GetImageList(LVSIL_SMALL));

  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&parent));
  CButton button;
  ASSERT_TRUE(button.Create("b", WS_CHILD, CRect(0, 0, 20, 20), &parent, 108));
  EXPECT_TRUE(tips.AddTool(&button, "tip text"));
  // This tool is a rectangle in the parent's client area, told apart by id 5, while the button's
  // tool covers a whole window. Removing the button's tool must leave this one, so the count drops
  // from 2 to 1.
  EXPECT_TRUE(tips.AddTool(&parent, "area", CRect(0, 0, 10, 10), 5));
  EXPECT_EQ(2, tips.GetToolCount());
  tips.DelTool(&button);
  EXPECT_EQ(1, tips.GetToolCount());
  tips.DestroyWindow();
}

}  // namespace
