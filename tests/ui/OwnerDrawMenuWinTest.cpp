// The owner-drawn menu on real menus: resource 173 loaded, measured and drawn,
// refused templates, text and image changes, the two looks' pixels, and a real
// popup tracked by the system.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "res/MenuIds.h"
#include "tests/net/HexBytes.h"
#include "tests/ui/Menu173Bytes.h"
#include "tests/ui/UiTestResource.h"
#include "tests/ui/UiWinTestSupport.h"
#include "ui/HandleTrace.h"
#include "ui/OwnerDrawMenu.h"

namespace {

using uitest::DibCanvas;
using uitest::Rgb;

// Indexed by position in the popup of resource 173. A 0 marks a separator, so the loops below test
// for 0 to choose between what they expect of a separator and of a text item.
const UINT kCommands[13] = {32773, 0, 32779, 0, 32775, 32774, 32776, 0, 32777, 0, 32772, 0, 32778};

// Fetches the popup at position 0 by its handle and looks up the owner-drawn object attached to
// it. The object belongs to the menu: destroying the menu ends it too, so the pointer must not be
// used after that.
COwnerDrawMenu* PopupOf(COwnerDrawMenu& menu) {
  return COwnerDrawMenu::FromHandleOwnerDrawn(::GetSubMenu(menu.m_hMenu, 0));
}

// Reads one item's properties by position. The separators all share command 0, so a lookup by
// command could not tell them apart. The structure is zeroed first, and its size must be set
// before the call because the system checks it.
MENUITEMINFOA ItemInfo(HMENU menu, int position, UINT mask) {
  MENUITEMINFOA info;
  memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = mask;
  ::GetMenuItemInfoA(menu, (UINT)position, TRUE, &info);
  return info;
}
ULONG_PTR ItemData(HMENU menu, int position) { return ItemInfo(menu, position, MIIM_DATA).dwItemData; }
UINT ItemType(HMENU menu, int position) { return ItemInfo(menu, position, MIIM_FTYPE).fType; }

// The rightmost column that is not the background colour, or -1.
int RightmostInk(const DibCanvas& c, COLORREF background) {
  for (int x = c.Width() - 1; x >= 0; --x)
    for (int y = 0; y < c.Height(); ++y)
      if (c.Pixel(x, y) != background) return x;
  return -1;
}

// Builds by hand what the system would send with a draw message, so that a test can call the
// drawing methods directly on a canvas. For a menu, hwndItem carries the menu handle. The item
// data is read from the real item, so it is the record pointer that DrawItem looks for; tests
// overwrite it to try foreign data.
DRAWITEMSTRUCT DrawStruct(HMENU menu, int position, HDC dc, const CRect& rect, UINT state) {
  DRAWITEMSTRUCT dis;
  memset(&dis, 0, sizeof(dis));
  dis.CtlType = ODT_MENU;
  dis.itemID = ::GetMenuItemID(menu, position);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = (HWND)menu;
  dis.hDC = dc;
  dis.rcItem = rect;
  dis.itemData = ItemData(menu, position);
  return dis;
}

// A 16 x 16 image list of one solid icon, as the player list makes for its row.
BOOL OneIconList(CImageList* images, COLORREF colour) {
  if (!images->Create(16, 16, ILC_MASK | ILC_COLORDDB, 1, 1)) return FALSE;
  HICON icon = uitest::MakeSolidIcon(16, colour);
  // The list takes a copy of the icon, so the icon can be destroyed at once. The first image added
  // has index 0 and a failure gives -1, hence the comparison below.
  int added = images->Add(icon);
  ::DestroyIcon(icon);
  return added == 0;
}

// Counts by subtraction: the rectangle's area less the pixels of the given colour. CRect(184, 0,
// 200, 19) holds 16 * 19 = 304 pixels, so a result of 0 means that all 304 have the colour.
int CountNot(const DibCanvas& c, const CRect& r, COLORREF colour) {
  return r.Width() * r.Height() - c.Count(r, colour);
}

TEST(OwnerDrawMenu, Resource173IsAStringBarWithOneOwnerDrawnPopup) {
  // The resource compiler wrote what the reader's fixture says.
  HRSRC found = ::FindResourceA(::GetModuleHandle(NULL), MAKEINTRESOURCEA(IDR_PLAYER_MENU), (LPCSTR)RT_MENU);
  ASSERT_NE((HRSRC)NULL, found);
  const uint8_t* bytes = (const uint8_t*)::LockResource(::LoadResource(::GetModuleHandle(NULL), found));
  // Just the 160 bytes of the fixture are compared, which ties the byte-level reader tests to the
  // resource that is really linked in.
  EXPECT_EQ(nettest::ToHex(nettest::Hex(uitest::Menu173Hex())), nettest::ToHex(bytes, 160));

  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
  ASSERT_EQ(1u, menu.GetMenuItemCount());
  CString title;
  menu.GetMenuString(0, title, MF_BYPOSITION);
  EXPECT_STREQ("playerlist", (LPCTSTR)title);
  EXPECT_EQ(0u, ItemType(menu.m_hMenu, 0) & MFT_OWNERDRAW) << "the top level is plain text";
  // The bar's own entry has a record as well, with the popup flag but without the owner-draw flag.
  EXPECT_EQ((UINT)(MF_BYPOSITION | MF_POPUP), menu.GetRecord(0)->m_nFlags);
  EXPECT_EQ(1, menu.GetPopupCount());

  COwnerDrawMenu* popup = PopupOf(menu);
  ASSERT_NE(nullptr, popup);
  // CMenu::GetSubMenu finds an existing object by its handle only if that object is permanently
  // attached; otherwise it would hand out a temporary plain CMenu, and the item would be neither
  // measured nor drawn by this class.
  EXPECT_EQ(popup, menu.GetSubMenu(0)) << "the framework's lookup gives the same object";
  ASSERT_EQ(13, popup->GetRecordCount());
  ASSERT_EQ(13u, popup->GetMenuItemCount());
  int separators = 0;
  for (int i = 0; i < 13; ++i) {
    MenuItemRecord* record = popup->GetRecord(i);
    EXPECT_EQ(kCommands[i], (UINT)record->m_nCommand) << i;
    // Measuring and drawing receive nothing but the item data, so this pointer must be the record
    // itself, and it must stay valid for as long as the item exists.
    EXPECT_EQ((ULONG_PTR)record, ItemData(popup->m_hMenu, i)) << "the record is the item's data";
    EXPECT_TRUE(ItemType(popup->m_hMenu, i) & MFT_OWNERDRAW) << i;
    EXPECT_EQ(-1, record->m_nImageSource);
    if (kCommands[i] == 0) {
      ++separators;
      EXPECT_EQ((UINT)(MF_SEPARATOR | MF_OWNERDRAW), record->m_nFlags) << i;
    }
  }
  // The zeros of kCommands stand at positions 1, 3, 7, 9 and 11.
  EXPECT_EQ(5, separators);
  EXPECT_STREQ("详细信息", (LPCTSTR)popup->GetRecord(2)->GetText());
  EXPECT_STREQ("请求看牌", (LPCTSTR)popup->GetRecord(12)->GetText());
  EXPECT_FALSE(menu.LoadMenu(IDR_PLAYER_MENU)) << "a loaded menu does not load over itself";
}

TEST(OwnerDrawMenu, RefusedTemplatesLeaveNothingAndTheMenuLoadsAfterwards) {
  const std::vector<uint8_t> good = nettest::Hex(uitest::Menu173Hex());
  // The header takes 4 bytes and the popup's option word 2, so 14 bytes remain: seven of the ten
  // letters of "playerlist" and no terminator.
  std::vector<uint8_t> midString(good.begin(), good.begin() + 20);
  std::vector<uint8_t> unterminated = good;
  // The last entry is 14 bytes long: 2 for the option word, 2 for the command and 10 for four
  // characters with their terminator. Clearing the first of them removes the end flag, so the
  // popup's level never ends.
  unterminated[good.size() - 14] = 0;
  std::vector<uint8_t> version1 = good;
  version1[0] = 1;
  COwnerDrawMenu menu;
  // The loads and the destruction below go through the base type, to show that code which knows
  // only a CMenu still gets owner-drawn popups and the full clean-up.
  CMenu* base = &menu;
  for (const std::vector<uint8_t>* bad : {&midString, &unterminated, &version1}) {
    // One menu object takes all three templates in turn. A refused load must leave no handle,
    // record or popup, since a menu that counts as loaded would refuse the later valid load.
    EXPECT_FALSE(menu.LoadMenuTemplate(bad->data(), bad->size()));
    EXPECT_EQ((HMENU)NULL, menu.m_hMenu);
    EXPECT_EQ(0, menu.GetRecordCount());
    EXPECT_EQ(0, menu.GetPopupCount());
  }
  EXPECT_FALSE(base->LoadMenu(39999u)) << "no such resource";
  // Repeated on the same object, so anything that DestroyMenu left in place would make the next
  // round's load fail or show in the record count.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(base->LoadMenu(IDR_PLAYER_MENU)) << round;
    // The handle is kept from before the destruction because the menu cannot be asked for it
    // afterwards.
    HMENU popup = ::GetSubMenu(menu.m_hMenu, 0);
    ASSERT_NE(nullptr, COwnerDrawMenu::FromHandleOwnerDrawn(popup));
    EXPECT_TRUE(base->DestroyMenu());
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(popup)) << "the popup object went with its menu";
    EXPECT_FALSE(::IsMenu(popup));
    EXPECT_EQ(0, menu.GetRecordCount());
  }
}

// A host window that counts the menu messages reaching it and then passes them to CWnd, which
// routes them on to the menu object. Without that forwarding the counters would rise but no item
// would be measured or drawn. The counters include menu items only, not owner-drawn controls.
class MeasuringHost : public uitest::HostWindow {
public:
  int measured = 0;
  int drawn = 0;
  int idles = 0;

protected:
  afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
    if (mis->CtlType == ODT_MENU) ++measured;
    CWnd::OnMeasureItem(id, mis);
  }
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    if (dis->CtlType == ODT_MENU) ++drawn;
    CWnd::OnDrawItem(id, dis);
  }
  // Once the menu has been shown and the system waits for input, it is closed.
  afx_msg void OnEnterIdle(UINT why, CWnd*) {
    // The idle message also comes from dialog boxes, so the reason is checked. Counting before the
    // comparison makes EndMenu run on the first menu idle alone.
    if (why == MSGF_MENU && ++idles == 1) ::EndMenu();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MeasuringHost, uitest::HostWindow)
  ON_WM_MEASUREITEM()
  ON_WM_DRAWITEM()
  ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

TEST(OwnerDrawMenu, EachItemOf173IsMeasuredThroughTheFrameworksRouting) {
  MeasuringHost host;
  ASSERT_TRUE(host.CreateHost(50, 50, 200, 100));
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
  COwnerDrawMenu* popup = PopupOf(menu);
  // The messages follow the system's order: the popup is announced first, then its items are
  // measured.
  host.SendMessage(WM_INITMENUPOPUP, (WPARAM)popup->m_hMenu, 0);
  CClientDC screen(NULL);
  // The expected widths below are taken in this font, so they match only if the menu measures with
  // the stock GUI font too. The previous font is put back before the DC is released.
  CFont* old = screen.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  const int cyMenu = ::GetSystemMetrics(SM_CYMENU);
  for (int i = 0; i < 13; ++i) {
    MEASUREITEMSTRUCT mis;
    memset(&mis, 0, sizeof(mis));
    mis.CtlType = ODT_MENU;
    mis.itemID = kCommands[i];
    mis.itemData = ItemData(popup->m_hMenu, i);
    host.SendMessage(WM_MEASUREITEM, 0, (LPARAM)&mis);
    if (kCommands[i] == 0) {
      EXPECT_EQ(0u, mis.itemWidth) << i;
      // Half the system's menu height, rounded down: 19 gives 9.
      EXPECT_EQ((UINT)(cyMenu >> 1), mis.itemHeight) << i;
    } else {
      const std::wstring& text = popup->GetRecord(i)->GetWideText();
      // The width is the text's extent plus a fixed 33, so a text 40 pixels wide gives 73. The
      // height is the system's menu height but never under 19: 17 becomes 19, while 22 stays 22.
      EXPECT_EQ((UINT)(screen.GetTextExtentW(text.c_str(), (int)text.size()).cx + 33), mis.itemWidth) << i;
      EXPECT_EQ((UINT)std::max(cyMenu, 19), mis.itemHeight) << i;
    }
  }
  screen.SelectObject(old);
  // Item data that is no record of the menu measures nothing.
  for (ULONG_PTR data : {(ULONG_PTR)0, (ULONG_PTR)&menu, (ULONG_PTR)0x10}) {
    MEASUREITEMSTRUCT mis;
    memset(&mis, 0, sizeof(mis));
    mis.itemID = 32773;
    mis.itemData = data;
    mis.itemWidth = 777;
    popup->MeasureItem(&mis);
    EXPECT_EQ(777u, mis.itemWidth);
  }
  host.DestroyWindow();
}

TEST(OwnerDrawMenu, EachItemOf173DrawsInBothLooks) {
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
  COwnerDrawMenu* popup = PopupOf(menu);
  const COLORREF face = Rgb(COwnerDrawMenu::FaceColor());
  const COLORREF menuColour = Rgb(::GetSysColor(COLOR_MENU));
  for (int look = 0; look < 2; ++look) {
    for (int i = 0; i < 13; ++i) {
      DibCanvas canvas(160, 19);
      const CRect rect(0, 0, 160, kCommands[i] == 0 ? 9 : 19);
      DRAWITEMSTRUCT dis = DrawStruct(popup->m_hMenu, i, canvas.dc.m_hDC, rect, 0);
      // Each look is called directly and not through DrawItem, so both are tested on any machine.
      if (look == 0)
        popup->DrawClassic(&dis, *popup->GetRecord(i));
      else
        popup->DrawFlat(&dis, *popup->GetRecord(i));
      const COLORREF back = look == 0 ? face : menuColour;
      if (kCommands[i] == 0) {
        EXPECT_EQ(back, canvas.Pixel(100, 1)) << i;
        // Row 4 is the middle of the 9 pixel high separator, and the strip from 30 to 160 holds
        // 130 pixels. Fewer than 130 in the background colour means that something was drawn
        // there.
        EXPECT_LT(canvas.Count(CRect(30, 4, 160, 5), back), 130) << "a groove at mid-height: " << i;
      } else {
        // The strip starts at column 25, to the right of the image cell, so the ink counted can
        // only belong to the text.
        EXPECT_GT(CountNot(canvas, CRect(16 + 9, 1, 160, 18), back), 10) << "the text: " << look << " " << i;
        EXPECT_EQ(back, canvas.Pixel(150, 9)) << i;
      }
      if (look == 1) {
        EXPECT_EQ(face, canvas.Pixel(2, 5)) << "the flat look's image column";
      }
    }
  }
  // DrawItem itself ignores item data that is no record of the menu.
  DibCanvas canvas(160, 19);
  DRAWITEMSTRUCT dis = DrawStruct(popup->m_hMenu, 0, canvas.dc.m_hDC, CRect(0, 0, 160, 19), 0);
  // A valid address that is not one of the popup's records; the null below is the other case. The
  // canvas must keep its initial colour in all 160 * 19 = 3040 pixels.
  dis.itemData = (ULONG_PTR)&menu;
  popup->DrawItem(&dis);
  dis.itemData = 0;
  popup->DrawItem(&dis);
  EXPECT_EQ(160 * 19, canvas.Count(CRect(0, 0, 160, 19), RGB(1, 2, 3)));
}

TEST(OwnerDrawMenu, TextsImagesAndTheBoldItem) {
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
  COwnerDrawMenu* popup = PopupOf(menu);
  // Without MF_BYPOSITION the first argument is a command; with it, a position.
  EXPECT_TRUE(popup->SetItemText(ID_PLAYER_LEVEL, "级别：5", 0));
  EXPECT_STREQ("级别：5", (LPCTSTR)popup->GetRecord(4)->GetText());
  EXPECT_TRUE(menu.SetItemText(ID_PLAYER_SILVER, "银子：100两", 0)) << "found through the tree";
  EXPECT_STREQ("银子：100两", (LPCTSTR)popup->GetRecord(6)->GetText());
  EXPECT_TRUE(popup->SetItemText(12, "by position", MF_BYPOSITION));
  EXPECT_FALSE(popup->SetItemText(13, "x", MF_BYPOSITION)) << "the number of records";
  // As a signed number this is -1, as an unsigned one the largest value. The range check must
  // refuse it either way, or it would index outside the records.
  EXPECT_FALSE(popup->SetItemText((UINT)-1, "x", MF_BYPOSITION));
  EXPECT_FALSE(popup->SetItemText(40000, "x", 0));

  CImageList images;
  ASSERT_TRUE(OneIconList(&images, RGB(220, 0, 0)));
  // A null text means "leave the text", whereas a null image list means "remove the image", as the
  // second ModifyItem call shows.
  EXPECT_TRUE(popup->ModifyItem(NULL, ID_PLAYER_NAME, &images, 0));
  MenuItemRecord* name = popup->GetRecord(0);
  EXPECT_EQ(0, name->m_nImageSource);
  EXPECT_EQ(0, name->m_nImageIndex);
  ASSERT_NE(nullptr, name->m_pImages);
  EXPECT_EQ(1, name->m_pImages->GetImageCount());
  EXPECT_STREQ("hello", (LPCTSTR)name->GetText()) << "no text given: the text stays";
  // The item must still point to the same record after the change, since drawing finds the record
  // through it.
  EXPECT_EQ((ULONG_PTR)name, ItemData(popup->m_hMenu, 0));
  // The image in its cell at (L + 2, T + dy + 2) in the classic look.
  DibCanvas canvas(160, 19);
  DRAWITEMSTRUCT dis = DrawStruct(popup->m_hMenu, 0, canvas.dc.m_hDC, CRect(0, 0, 160, 19), 0);
  popup->DrawClassic(&dis, *name);
  // The image cell starts at (2, 2) in a 19 pixel high item, so (5, 5) lies three pixels inside
  // the solid icon.
  EXPECT_EQ(RGB(220, 0, 0), canvas.Pixel(2 + 3, 2 + 3));
  EXPECT_TRUE(popup->ModifyItem("new", ID_PLAYER_NAME, NULL, 0));
  EXPECT_EQ(-1, name->m_nImageSource) << "no image list: the image goes, also with a text";
  EXPECT_EQ(nullptr, name->m_pImages);
  EXPECT_STREQ("new", (LPCTSTR)name->GetText());
  EXPECT_FALSE(popup->ModifyItem("x", 40000, NULL, 0));

  // The bold item's text is heavier.
  popup->SetItemText(ID_PLAYER_DETAILS, "WWWW", 0);
  // Both items get the same text, so a difference in their right edges can only come from the
  // font's weight.
  popup->SetItemText(ID_PLAYER_CALL, "WWWW", 0);
  popup->SetBoldItem(ID_PLAYER_DETAILS);
  DibCanvas bold(160, 19), plain(160, 19);
  DRAWITEMSTRUCT a = DrawStruct(popup->m_hMenu, 2, bold.dc.m_hDC, CRect(0, 0, 160, 19), 0);
  DRAWITEMSTRUCT b = DrawStruct(popup->m_hMenu, 10, plain.dc.m_hDC, CRect(0, 0, 160, 19), 0);
  popup->DrawClassic(&a, *popup->GetRecord(2));
  popup->DrawClassic(&b, *popup->GetRecord(10));
  const COLORREF face = Rgb(COwnerDrawMenu::FaceColor());
  EXPECT_GT(RightmostInk(bold, face), RightmostInk(plain, face)) << "bold glyphs are wider";
  // Guards the comparison above: RightmostInk gives -1 for an empty canvas, and any bold text
  // would beat that.
  EXPECT_GT(RightmostInk(plain, face), 25);
}

TEST(OwnerDrawMenu, TwoItemsOfOneCommandBothChangeAndAcceleratorsAlign) {
  // Two popups, each with an item of command 7; the first popup's items hold tabs.
  std::string hex = "0000 0000";
  // Writes an ASCII text as the hex of little-endian 16-bit units with a zero terminator: "One"
  // becomes 4f00 6e00 6500 0000.
  auto text = [](const char* s) {
    std::string h;
    for (const char* p = s; *p; ++p) {
      char unit[8];
      snprintf(unit, sizeof unit, "%02x00", (unsigned char)*p);
      h += unit;
    }
    return h + "0000";
  };
  // The option words are little-endian: 1000 is a popup, 8000 the last entry of its level and 9000
  // both. An item has its command after the option word, a popup has none. "Save As" thus closes
  // the first popup, and "Again" closes the second and, with it, the top level.
  hex += "1000" + text("One");
  hex += "0000 0700" + text("Open\tCtrl+O");
  hex += "8000 0800" + text("Save As");
  hex += "9000" + text("Two");
  hex += "8000 0700" + text("Again");
  std::vector<uint8_t> bytes = nettest::Hex(hex);
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenuTemplate(bytes.data(), bytes.size()));
  COwnerDrawMenu* one = COwnerDrawMenu::FromHandleOwnerDrawn(::GetSubMenu(menu.m_hMenu, 0));
  COwnerDrawMenu* two = COwnerDrawMenu::FromHandleOwnerDrawn(::GetSubMenu(menu.m_hMenu, 1));
  ASSERT_NE(nullptr, one);
  ASSERT_NE(nullptr, two);
  // "Open" padded with blanks to at least the width of "Save As " in the GUI font.
  CString open = one->GetRecord(0)->GetText();
  int tab = open.Find('\t');
  // "Open" alone would put the tab at index 4; anything above that shows that blanks were inserted
  // before it.
  ASSERT_GT(tab, 4);
  EXPECT_STREQ("\tCtrl+O", (LPCTSTR)open.Mid(tab));
  CClientDC screen(NULL);
  CFont* old = screen.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  // The two comparisons together fix the number of blanks: with all of them the text reaches the
  // width of "Save As ", with one fewer it falls short. The fit is by pixel width, not by
  // character count.
  EXPECT_GE(screen.GetTextExtent(open.Left(tab)).cx, screen.GetTextExtent("Save As ").cx);
  EXPECT_LT(screen.GetTextExtent(open.Left(tab - 1)).cx, screen.GetTextExtent("Save As ").cx);
  screen.SelectObject(old);
  EXPECT_STREQ("Save As", (LPCTSTR)one->GetRecord(1)->GetText());

  CImageList images;
  ASSERT_TRUE(OneIconList(&images, RGB(0, 0, 200)));
  // The call is made on the bar and must reach both popups, so the search may not stop at the
  // first item with command 7.
  EXPECT_TRUE(menu.ModifyItem("Both", 7, &images, 0));
  for (COwnerDrawMenu* popup : {one, two}) {
    MenuItemRecord* record = popup->GetRecord(0);
    EXPECT_STREQ("Both", (LPCTSTR)record->GetText());
    EXPECT_EQ(0, record->m_nImageSource);
    EXPECT_EQ((ULONG_PTR)record, ItemData(popup->m_hMenu, 0)) << "each item keeps its own record";
  }
  // An accelerator text ends an icon width before the item's right edge.
  one->SetItemText(8, "Save\tF12", 0);
  DibCanvas canvas(200, 19);
  DRAWITEMSTRUCT dis = DrawStruct(one->m_hMenu, 1, canvas.dc.m_hDC, CRect(0, 0, 200, 19), 0);
  one->DrawClassic(&dis, *one->GetRecord(1));
  const COLORREF back = Rgb(COwnerDrawMenu::FaceColor());
  // On a 200 pixel wide item the last 16 columns, 184 to 199, stay empty, and the accelerator text
  // has to show in the 24 columns before them.
  EXPECT_EQ(0, CountNot(canvas, CRect(200 - 16, 0, 200, 19), back));
  EXPECT_GT(CountNot(canvas, CRect(200 - 40, 0, 200 - 16, 19), back), 5);
}

TEST(OwnerDrawMenu, CheckGlyphRadioDotAndTheLooksSelections) {
  DibCanvas glyph(20, 20, RGB(255, 255, 255));
  COwnerDrawMenu::DrawCheckGlyph(&glyph.dc, 5, 6, RGB(0, 0, 0));
  // The top row of each of the glyph's seven columns, relative to its origin; each column is three
  // pixels tall. The third column, at 4, is the low point where the short arm meets the long one.
  const int rows[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int k = 0; k < 7; ++k)
    for (int y = 0; y < 20; ++y) {
      bool on = y >= 6 + rows[k] && y < 6 + rows[k] + 3;
      EXPECT_EQ(on ? RGB(0, 0, 0) : RGB(255, 255, 255), glyph.Pixel(5 + k, y)) << k << "," << y;
    }
  // Seven columns of three pixels make 21. The loop looks at columns 5 to 11 only, so this total
  // also rules out stray pixels elsewhere.
  EXPECT_EQ(21, glyph.Count(CRect(0, 0, 20, 20), RGB(0, 0, 0)));
  DibCanvas dot(20, 20, RGB(255, 255, 255));
  COwnerDrawMenu::PaintRadioMark(&dot.dc, 4, 4, RGB(0, 0, 0));
  EXPECT_EQ(RGB(0, 0, 0), dot.Pixel(6, 6));
  EXPECT_EQ(0, dot.Count(CRect(10, 0, 20, 20), RGB(0, 0, 0))) << "within the 6 x 6 box";

  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
  COwnerDrawMenu* popup = PopupOf(menu);
  const COLORREF hl = ::GetSysColor(COLOR_HIGHLIGHT);
  // Flat: the selection is the highlight tinted 0.7, framed in the highlight.
  DibCanvas flat(160, 19);
  DRAWITEMSTRUCT dis = DrawStruct(popup->m_hMenu, 4, flat.dc.m_hDC, CRect(0, 0, 160, 19), ODS_SELECTED);
  popup->DrawFlat(&dis, *popup->GetRecord(4));
  EXPECT_EQ(Rgb(hl), flat.Pixel(0, 0));
  EXPECT_EQ(Rgb(hl), flat.Pixel(159, 18));
  // Column 5 lies in the image column and column 150 far to the right, so the tint must cover the
  // whole item inside the frame.
  EXPECT_EQ(Rgb(TintTowardWhite(hl, 0.7)), flat.Pixel(5, 5));
  EXPECT_EQ(Rgb(TintTowardWhite(hl, 0.7)), flat.Pixel(150, 9));
  // Flat: a disabled item under the mouse stays unselected; the caller's state stays.
  DibCanvas grey(160, 19);
  dis = DrawStruct(popup->m_hMenu, 4, grey.dc.m_hDC, CRect(0, 0, 160, 19), ODS_SELECTED | ODS_GRAYED);
  popup->DrawFlat(&dis, *popup->GetRecord(4));
  EXPECT_TRUE(dis.itemState & ODS_SELECTED);
  EXPECT_EQ(Rgb(::GetSysColor(COLOR_MENU)), grey.Pixel(150, 9));
  // The text in the disabled grey: ink, none of it in the menu's text colour.
  EXPECT_GT(CountNot(grey, CRect(25, 1, 160, 18), Rgb(::GetSysColor(COLOR_MENU))), 5);
  EXPECT_EQ(0, grey.Count(CRect(25, 1, 160, 18), Rgb(::GetSysColor(COLOR_MENUTEXT))));
  // Classic: selected and disabled keeps the highlight bar, the text in the face colour.
  DibCanvas classic(160, 19);
  dis = DrawStruct(popup->m_hMenu, 4, classic.dc.m_hDC, CRect(0, 0, 160, 19), ODS_SELECTED | ODS_GRAYED);
  popup->DrawClassic(&dis, *popup->GetRecord(4));
  EXPECT_EQ(Rgb(hl), classic.Pixel(150, 9));
  EXPECT_GT(CountNot(classic, CRect(25, 1, 160, 18), Rgb(hl)), 5) << "text on the bar";
  EXPECT_EQ(0, classic.Count(CRect(25, 1, 160, 18), Rgb(::GetSysColor(COLOR_HIGHLIGHTTEXT))))
      << "in the face colour, not the highlighted text's";
  // Classic: a checked item without an image has its check box left of the bar,
  // which then starts at L + W + 5.
  DibCanvas checked(160, 19);
  dis = DrawStruct(popup->m_hMenu, 4, checked.dc.m_hDC, CRect(0, 0, 160, 19), ODS_SELECTED | ODS_CHECKED);
  popup->DrawClassic(&dis, *popup->GetRecord(4));
  // With L at 0 and W at 16 the bar starts at column 21, which makes column 20 the last one
  // outside it.
  EXPECT_EQ(Rgb(hl), checked.Pixel(21, 9));
  EXPECT_NE(Rgb(hl), checked.Pixel(20, 9));
  // The sum is the glyph's origin (5, 6) plus its third column, which starts 4 rows down: (7, 10).
  EXPECT_EQ(Rgb(::GetSysColor(COLOR_MENUTEXT)), checked.Pixel(1 + 4 + 2, 2 + 4 + 4)) << "the glyph's point";
  // A radio item (a checked-state bitmap) shows the dot instead of the glyph.
  HBITMAP mark = uitest::MakeFramedBitmap(8, 8, 0, 0);
  ::SetMenuItemBitmaps(popup->m_hMenu, ID_PLAYER_LEVEL, MF_BYCOMMAND, NULL, mark);
  DibCanvas radio(160, 19);
  dis = DrawStruct(popup->m_hMenu, 4, radio.dc.m_hDC, CRect(0, 0, 160, 19), ODS_CHECKED);
  popup->DrawFlat(&dis, *popup->GetRecord(4));
  const COLORREF ink = Rgb(::GetSysColor(COLOR_MENUTEXT));
  // The test passes only ODS_CHECKED, so the choice of the dot has to come from the bitmap set on
  // the menu item itself.
  EXPECT_EQ(ink, radio.Pixel(2 + 5 + 3, 2 + 4 + 3)) << "the dot's centre";
  // If the check glyph were drawn at origin (7, 6), its seventh column would start at (13, 6),
  // which the dot does not reach.
  EXPECT_NE(ink, radio.Pixel(2 + 5 + 6, 2 + 4 + 0)) << "no glyph's long arm";
  // The menu goes before the bitmap, because its item still refers to the bitmap. The system does
  // not delete such bitmaps along with the menu, so the test must.
  menu.DestroyMenu();
  ::DeleteObject(mark);
}

TEST(OwnerDrawMenu, DisabledImagesAreEmbossedOffScreenAndEveryHandleGoes) {
  // Tracing starts before the inner block and stops after it, so the menu, the image list and the
  // canvases are all destroyed by the time the live handles are counted.
  CUiHandleTrace::Start();
  {
    COwnerDrawMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
    COwnerDrawMenu* popup = PopupOf(menu);
    CImageList images;
    ASSERT_TRUE(OneIconList(&images, RGB(0, 0, 0)));
    ASSERT_TRUE(popup->ModifyItem(NULL, ID_PLAYER_NAME, &images, 0));
    // Six states, thirteen items and two looks make 156 drawings, so a handle lost on one path
    // through the drawing code shows up in the final count.
    for (UINT state : {0u, (UINT)ODS_SELECTED, (UINT)ODS_GRAYED, (UINT)(ODS_GRAYED | ODS_SELECTED), (UINT)ODS_CHECKED,
                       (UINT)(ODS_CHECKED | ODS_SELECTED)}) {
      for (int i = 0; i < 13; ++i) {
        DibCanvas a(160, 24), b(160, 24);
        DRAWITEMSTRUCT dis = DrawStruct(popup->m_hMenu, i, a.dc.m_hDC, CRect(0, 0, 160, 24), state);
        popup->DrawClassic(&dis, *popup->GetRecord(i));
        dis.hDC = b.dc.m_hDC;
        popup->DrawFlat(&dis, *popup->GetRecord(i));
        if (i == 0 && state == ODS_GRAYED) {
          // The black image embossed: its shape in the shadow colour, no black left.
          EXPECT_EQ(0, b.Count(CRect(0, 0, 24, 24), RGB(0, 0, 0)));
          // The icon has 16 * 16 = 256 pixels, and the 24 x 24 corner holds its whole cell. Over
          // 100 pixels in the shadow colour means that the shape itself was drawn, not just an
          // edge.
          EXPECT_GT(b.Count(CRect(0, 0, 24, 24), Rgb(::GetSysColor(COLOR_BTNSHADOW))), 100);
        }
      }
    }
    MEASUREITEMSTRUCT mis;
    memset(&mis, 0, sizeof(mis));
    mis.itemData = ItemData(popup->m_hMenu, 0);
    popup->MeasureItem(&mis);
  }
  CUiHandleTrace::Stop();
  // Without this check the next one would also hold if the trace had recorded nothing at all.
  EXPECT_GT(CUiHandleTrace::CountNoted(), 100);
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
}

TEST(OwnerDrawMenu, ItemsTakeTheirImageFromAToolbarResource) {
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(menu.AppendItem(L"Paste", 0, 102, IDR_TEST_TOOLBAR));
  ASSERT_TRUE(menu.AppendItem(L"Other", 0, 555, IDR_TEST_TOOLBAR));
  ASSERT_TRUE(menu.AppendItem(L"None", 0, 100, IDR_TEST_TOOLBAR_NO_BITMAP));
  MenuItemRecord* paste = menu.GetRecord(0);
  EXPECT_EQ(IDR_TEST_TOOLBAR, paste->m_nImageSource);
  // The index counts images in the bitmap strip, and a separator has no image there. Counting it
  // would give a later button the wrong picture.
  EXPECT_EQ(2, paste->m_nImageIndex) << "the buttons before it, the separator not counted";
  ASSERT_NE(nullptr, paste->m_pImages);
  EXPECT_EQ(3, paste->m_pImages->GetImageCount()) << "the strip cut into 16 x 15 images";
  // Preset to a value that is no valid index, so the lookup must write the result itself.
  int index = -1;
  EXPECT_TRUE(menu.FindToolbarImage(101, IDR_TEST_TOOLBAR, &index));
  EXPECT_EQ(1, index);
  EXPECT_FALSE(menu.FindToolbarImage(555, IDR_TEST_TOOLBAR, &index));
  // The lookup fails for command 555, yet the item still gets image 0 because the toolbar has a
  // bitmap. Only a toolbar without one, as for the third item, leaves an item without an image.
  EXPECT_EQ(0, menu.GetRecord(1)->m_nImageIndex) << "not a button: the first image";
  MenuItemRecord* none = menu.GetRecord(2);
  EXPECT_EQ(-1, none->m_nImageSource) << "no bitmap: no image";
  EXPECT_EQ(-1, none->m_nImageIndex);
  EXPECT_EQ(nullptr, none->m_pImages);
  // The image stands in its cell at (L + 2, T + dy + 2).
  DibCanvas canvas(160, 19);
  DRAWITEMSTRUCT dis = DrawStruct(menu.m_hMenu, 0, canvas.dc.m_hDC, CRect(0, 0, 160, 19), 0);
  menu.DrawClassic(&dis, *paste);
  const COLORREF face = Rgb(COwnerDrawMenu::FaceColor());
  // The rectangle is exactly the cell of a 16 x 15 image placed at (2, 2).
  EXPECT_GT(CountNot(canvas, CRect(2, 2, 18, 17), face), 10);
}

// Should the system never go idle in its menu loop, the menu still closes.
void CALLBACK EndMenuLate(HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); }

TEST(OwnerDrawMenu, ATrackedPopupIsMeasuredAndDrawnByTheSystem) {
  MeasuringHost host;
  ASSERT_TRUE(host.CreateHost(100, 100, 200, 100));
  // A popup menu behaves properly only when its owner is the foreground window; otherwise it may
  // not close as expected.
  host.SetForegroundWindow();
  COwnerDrawMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_PLAYER_MENU));
  CMenu* popup = menu.GetSubMenu(0);
  ::SetTimer(host.m_hWnd, 99, 60000, EndMenuLate);
  // The call runs the menu's own message loop and returns only when the menu closes. Normally the
  // host's idle handler ends it; the timer, set to 60000 ms, is the fallback. The counters are
  // therefore complete once this line has returned.
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, 120, 120, &host);
  ::KillTimer(host.m_hWnd, 99);
  // At least one message for each of the thirteen items. The system may draw an item more than
  // once, so an exact count would not hold.
  EXPECT_GE(host.measured, 13);
  EXPECT_GE(host.drawn, 13);
  EXPECT_TRUE(menu.DestroyMenu());
  host.DestroyWindow();
}

}  // namespace
