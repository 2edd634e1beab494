// COwnerDrawMenu: a menu whose popup items the program draws itself. Every item
// of its popups carries a MenuItemRecord with a wide text, an optional image and
// the item's menu flags. The menu loads a menu resource into such items (the top
// level stays a plain string bar), gives an item an image from an image list or a
// toolbar resource, changes an item's text, draws one command in bold, and measures
// and draws its items in a classic or a flat look. Popups made while loading are
// COwnerDrawMenu objects themselves, owned by the menu that loaded them, so the
// framework's routing of WM_MEASUREITEM and WM_DRAWITEM by menu handle reaches them.
//
// A record is only ever reached through the menu that holds its item, at the
// item's position: item data that is no record of that menu draws nothing.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/MenuItemLayout.h"
#include "ui/MenuTemplate.h"

class MenuItemRecord {
public:
  MenuItemRecord();
  ~MenuItemRecord();

  // From ANSI text (the system's code page) or wide text; NULL clears it.
  void SetText(LPCSTR text);
  void SetWideText(LPCWSTR text);
  // The text as ANSI (empty without one), and as it is kept.
  CString GetText() const;
  const std::wstring& GetWideText() const { return m_text; }
  BOOL HasText() const { return m_bHasText; }
  // Frees the image list, if any.
  void DropImages();

  int m_nImageIndex;    // in m_pImages; -1 without an image
  int m_nImageSource;   // -1 no image; a toolbar id; 0 an image list's image
  UINT m_nFlags;        // the menu flags of the item (MF_OWNERDRAW...)
  UINT_PTR m_nCommand;  // the command id, or the popup's handle
  CImageList* m_pImages;

private:
  std::wstring m_text;
  BOOL m_bHasText;
  MenuItemRecord(const MenuItemRecord&) = delete;
  MenuItemRecord& operator=(const MenuItemRecord&) = delete;
};

class COwnerDrawMenu : public CMenu {
  DECLARE_DYNAMIC(COwnerDrawMenu)

public:
  COwnerDrawMenu();
  ~COwnerDrawMenu() override;

  // Builds the menu from an RT_MENU resource. FALSE, with nothing made, for a
  // missing or refused template, or when the object already holds a menu.
  using CMenu::LoadMenu;
  BOOL LoadMenu(LPCTSTR lpszResourceName) override;
  BOOL LoadMenu(UINT nIDResource) override;
  // The same from template bytes in memory.
  BOOL LoadMenuTemplate(const void* bytes, size_t size);
  // Frees the popups, the records and the handle; the object can load again.
  BOOL DestroyMenu() override;

  // Appends one owner-drawn item (command 0: a separator) with a new record; with
  // a toolbar id of 0 or more the item's image is that toolbar's button image.
  BOOL AppendItem(LPCWSTR text, UINT flags, UINT_PTR command, int toolbarId);
  // Sets the text (NULL keeps it) and the image (images NULL: no image) of every
  // item with the command anywhere in the menu tree. FALSE when there is none.
  BOOL ModifyItem(LPCTSTR text, UINT command, CImageList* images, int image);
  BOOL ModifyItemW(LPCWSTR text, UINT command, CImageList* images, int image);
  // flags MF_BYPOSITION: the record at that position of this menu; otherwise the
  // item with the command in the tree. The text shows at the next measuring.
  BOOL SetItemText(UINT commandOrPosition, const CString& text, UINT flags);
  void SetBoldItem(UINT command) { m_nBoldItem = command; }
  UINT GetBoldItem() const { return m_nBoldItem; }

  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // The menu that holds the first item with the command (popups searched depth
  // first, a popup item itself never compared) and its position; NULL and -1.
  CMenu* FindMenuItem(UINT command, int* position);
  // The same, passing over the (menu, position) pairs already handled.
  CMenu* FindNextMenuItem(UINT command, int* position, const std::vector<std::pair<HMENU, int>>& handled);
  // Pads the texts before the tabs of this menu's items (DEFAULT_GUI_FONT).
  void AlignTabs();
  // The button image of a command in a toolbar resource; TRUE when it is a button.
  BOOL FindToolbarImage(UINT command, UINT toolbarId, int* index);
  // Adds a toolbar's bitmap strip to an image list (button face as the mask colour).
  BOOL LoadToolbarBitmap(CImageList* list, UINT bitmapId);
  // A copy of source's image index as the only image of target.
  static BOOL CopyListImage(CImageList* source, int index, CImageList* target);

  int GetRecordCount() const { return (int)m_records.size(); }
  MenuItemRecord* GetRecord(int position) const;
  int GetPopupCount() const { return (int)m_popups.size(); }
  int GetIconWidth() const { return m_nIconWidth; }
  int GetIconHeight() const { return m_nIconHeight; }
  // The owner-drawn menu object of a handle, or NULL.
  static COwnerDrawMenu* FromHandleOwnerDrawn(HMENU menu);

  // The platform code of this process (set once at start-up) and the look it gives.
  static int GetShellCode() { return s_nShellCode; }
  static BOOL UsesNewShellLook() { return MenuUsesNewShellLook(s_nShellCode); }
  static int DetectShellVersion();

  // The two looks; DrawItem picks one (public for the tests of both looks).
  void DrawClassic(const DRAWITEMSTRUCT* lpDrawItemStruct, const MenuItemRecord& record);
  void DrawFlat(const DRAWITEMSTRUCT* lpDrawItemStruct, const MenuItemRecord& record);
  // The flat look on a non-palette device whose button face and menu colours differ.
  static BOOL PicksFlatLook(BOOL paletteDevice, COLORREF face, COLORREF menu);

  static COLORREF FaceColor();
  static BOOL DrawCheckClassic(CDC* pDC, const RECT* box, BOOL selected, HBITMAP checkedBitmap);
  static BOOL DrawCheckFlat(CDC* pDC, const RECT* box, HBITMAP checkedBitmap, const COLORREF& highlight);
  static void DrawCheckGlyph(CDC* pDC, int x, int y, COLORREF colour);
  static void PaintRadioMark(CDC* pDC, int x, int y, COLORREF colour);
  BOOL ImageToBitmap(CDC* pDC, CImageList* images, int index, CBitmap* out);
  static void DrawDisabledImage(CDC* pDC, int x, int y, int w, int h, CBitmap* source, int sx, int sy,
                                COLORREF background);

private:
  BOOL Build(const std::vector<MenuTemplateEntry>& entries);
  MenuItemRecord* RecordFor(UINT itemId, ULONG_PTR itemData) const;
  void ApplyModification(MenuItemRecord* record, LPCWSTR text, UINT command, CImageList* images, int image);
  void DrawTexts(CDC* pDC, const DRAWITEMSTRUCT* dis, const MenuItemRecord& record, const CRect& textRect,
                 COLORREF colour);
  HBITMAP CheckedStateBitmap(const DRAWITEMSTRUCT* dis);

  std::vector<std::unique_ptr<MenuItemRecord>> m_records;
  std::vector<HMENU> m_popups;
  int m_nIconWidth;
  int m_nIconHeight;
  UINT m_nBoldItem;
  COLORREF m_disabledColor;

  static int s_nShellCode;
};
