// COwnerDrawMenu: items, loading and measuring (the drawing is in
// OwnerDrawMenuDraw.cpp).
#include "ui/OwnerDrawMenu.h"

#include <afxext.h>

#include "platform/afx/SysColorBitmap.h"
#include "ui/HandleTrace.h"

// Builds a menu from template bytes into items the program draws itself, changes them later and
// reports their sizes. Loading parses the whole template, creates the bar, appends one record per
// entry while recursing into popups, and last turns the bar's own items back into strings. Record
// i belongs to the item at position i, and an owner-drawn item's data is that record's address.
// Searching, changing, measuring and drawing rest on this pairing, so items have to be added
// through AppendItem and not directly on the handle. Popup objects are owned through their handles
// and are deleted by DestroyMenu.
IMPLEMENT_DYNAMIC(COwnerDrawMenu, CMenu)

int COwnerDrawMenu::s_nShellCode = COwnerDrawMenu::DetectShellVersion();

namespace {

std::wstring Widen(LPCSTR text) {
  if (text == NULL) return std::wstring();
  // With a length of -1 the count includes the terminating NUL: "ab" gives n = 3, and the resize
  // at the end cuts the string back to 2.
  int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide((size_t)n, L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
  wide.resize((size_t)n - 1);
  return wide;
}

CString Narrow(const std::wstring& text) {
  if (text.empty()) return CString();
  // The length is passed explicitly, so n counts no terminator here, unlike in Widen. Characters
  // the code page lacks come out as its default character.
  int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), NULL, 0, NULL, NULL);
  if (n <= 0) return CString();
  std::string ansi((size_t)n, '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), &ansi[0], n, NULL, NULL);
  return CString(ansi.c_str());
}

// Copies unit by unit. wchar_t is 16 bits wide on Windows, so surrogate pairs pass through
// unchanged.
std::wstring FromTemplateText(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// The device context that menus are measured on: the main window's, or the
// screen's when there is no main window yet; given back by the destructor.
class MeasureDC {
public:
  MeasureDC() : m_pWnd(AfxGetMainWnd()), m_pDC(m_pWnd->GetDC()), m_pOldFont(NULL) {}
  // The old font goes back in before the DC is released. m_pOldFont is still NULL when UseGuiFont
  // was not called, and then nothing needs restoring.
  ~MeasureDC() {
    if (m_pDC == NULL) return;
    if (m_pOldFont != NULL) m_pDC->SelectObject(m_pOldFont);
    m_pWnd->ReleaseDC(m_pDC);
  }
  // Call this once per object at most: a second call would overwrite m_pOldFont with the GUI font
  // and lose the font to restore. The stock font itself needs no deleting.
  void UseGuiFont() {
    if (m_pDC != NULL) m_pOldFont = m_pDC->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
  }
  CDC* dc() const { return m_pDC; }

private:
  CWnd* m_pWnd;
  CDC* m_pDC;
  CFont* m_pOldFont;
};

}  // namespace

// ---- records ----

MenuItemRecord::MenuItemRecord()
    : m_nImageIndex(-1), m_nImageSource(-1), m_nFlags(0), m_nCommand(0), m_pImages(NULL), m_bHasText(FALSE) {}

MenuItemRecord::~MenuItemRecord() { DropImages(); }

// The pointer is cleared after the delete so that the destructor, or another call, deletes nothing
// twice. Deleting the CImageList also destroys its image list handle.
void MenuItemRecord::DropImages() {
  delete m_pImages;
  m_pImages = NULL;
}

void MenuItemRecord::SetText(LPCSTR text) {
  m_text = Widen(text);
  // Tells a NULL text from an empty one, which m_text alone cannot do: both leave it empty.
  m_bHasText = text != NULL;
}

void MenuItemRecord::SetWideText(LPCWSTR text) {
  m_text = text != NULL ? std::wstring(text) : std::wstring();
  m_bHasText = text != NULL;
}

CString MenuItemRecord::GetText() const { return Narrow(m_text); }

// ---- the menu ----

COwnerDrawMenu::COwnerDrawMenu() : m_nIconWidth(16), m_nIconHeight(15), m_nBoldItem(0), m_disabledColor(0x808080) {}

// Inside a destructor this call resolves to this class's own DestroyMenu, so popups and records
// are gone before CMenu's destructor runs.
COwnerDrawMenu::~COwnerDrawMenu() { DestroyMenu(); }

int COwnerDrawMenu::DetectShellVersion() {
  DWORD version = ::GetVersion();
  // The high bit of GetVersion is clear on the NT family. With it set, the code is derived from
  // this value alone and GetVersionExA is not asked.
  if (version & 0x80000000u) return MenuShellCodeFrom(version, FALSE, 0);
  OSVERSIONINFOA info;
  memset(&info, 0, sizeof(info));
  // GetVersionExA fails unless the structure states its size. After a failure, have is FALSE and
  // the major version is still 0 from the memset.
  info.dwOSVersionInfoSize = sizeof(info);
  BOOL have = ::GetVersionExA(&info);
  return MenuShellCodeFrom(version, have, info.dwMajorVersion);
}

COwnerDrawMenu* COwnerDrawMenu::FromHandleOwnerDrawn(HMENU menu) {
  // Only the permanent handle map is searched, so no temporary CMenu is made. A handle without an
  // object, or one whose object is of another class, gives NULL.
  return DYNAMIC_DOWNCAST(COwnerDrawMenu, CMenu::FromHandlePermanent(menu));
}

// Out-of-range positions give NULL, including the -1 that a failed search reports.
MenuItemRecord* COwnerDrawMenu::GetRecord(int position) const {
  return position >= 0 && position < (int)m_records.size() ? m_records[(size_t)position].get() : NULL;
}

BOOL COwnerDrawMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(LOWORD(nIDResource))); }

BOOL COwnerDrawMenu::LoadMenu(LPCTSTR lpszResourceName) {
  // Finds the module in the framework's resource chain that holds the menu, so that a resource DLL
  // can supply it. The locked bytes belong to that module and are not freed here.
  HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_MENU);
  HRSRC found = ::FindResourceA(module, lpszResourceName, RT_MENU);
  if (found == NULL) return FALSE;
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* bytes = loaded != NULL ? ::LockResource(loaded) : NULL;
  if (bytes == NULL) return FALSE;
  return LoadMenuTemplate(bytes, ::SizeofResource(module, found));
}

BOOL COwnerDrawMenu::LoadMenuTemplate(const void* bytes, size_t size) {
  // An existing menu is refused rather than replaced, since new records would otherwise be added
  // behind the old ones. Call DestroyMenu first to load again.
  if (m_hMenu != NULL) return FALSE;
  // The whole template is read and checked first: a refused one makes nothing.
  std::vector<MenuTemplateEntry> entries;
  if (!ParseMenuTemplate(static_cast<const uint8_t*>(bytes), size, &entries)) return FALSE;
  if (!CreateMenu()) return FALSE;
  // Build can stop halfway, with some items and popups already made. DestroyMenu then frees them
  // and leaves the object ready for another load.
  if (!Build(entries)) {
    DestroyMenu();
    return FALSE;
  }
  // The top level becomes plain string items again: only the popups' items are
  // owner-drawn.
  for (size_t i = 0; i < m_records.size(); ++i) {
    MenuItemRecord* record = m_records[i].get();
    BOOL popup = (record->m_nFlags & MF_POPUP) != 0;
    // Of the old flags only MF_POPUP is kept. The record stays in the list, so positions and
    // records still match, but the item now carries a string and no longer a record address.
    record->m_nFlags = popup ? (MF_BYPOSITION | MF_POPUP) : MF_BYPOSITION;
    CString text = record->GetText();
    // For a popup m_nCommand is its menu handle, which is what ModifyMenu expects together with
    // MF_POPUP.
    ModifyMenu((UINT)i, record->m_nFlags, record->m_nCommand, text);
  }
  return TRUE;
}

// Appends the entries of one level in order and calls itself on the new popup for each nested
// level. It returns at the first failure without undoing anything; LoadMenuTemplate cleans up from
// the top.
BOOL COwnerDrawMenu::Build(const std::vector<MenuTemplateEntry>& entries) {
  for (const MenuTemplateEntry& entry : entries) {
    std::wstring text = FromTemplateText(entry.text);
    if (!entry.popup) {
      if (!AppendItem(text.c_str(), entry.flags, entry.command, -1)) return FALSE;
      continue;
    }
    COwnerDrawMenu* popup = new COwnerDrawMenu;
    if (!popup->CreatePopupMenu()) {
      // No list holds the popup yet, so it has to be deleted here.
      delete popup;
      return FALSE;
    }
    // From here the popup belongs to this menu (its handle is in the popup list).
    if (!AppendItem(text.c_str(), entry.flags, (UINT_PTR)popup->m_hMenu, -1)) return FALSE;
    if (!popup->Build(entry.children)) return FALSE;
  }
  // Runs after the whole level has been appended, because the padding of one text depends on the
  // others in the same menu.
  AlignTabs();
  return TRUE;
}

// Deletes each popup object, whose destructor runs this same method for its own children, and then
// frees this menu's records and handle. Afterwards both lists are empty, so a repeated call finds
// nothing more to free.
BOOL COwnerDrawMenu::DestroyMenu() {
  for (size_t i = m_popups.size(); i-- > 0;) {
    HMENU handle = m_popups[i];
    COwnerDrawMenu* popup = FromHandleOwnerDrawn(handle);
    if (popup == NULL) continue;
    // Taken out of this menu first, so that its handle is destroyed once, by it.
    if (m_hMenu != NULL) {
      // RemoveMenu detaches a submenu without destroying it. Positions are walked from the last
      // down because each removal shifts the items behind it.
      for (int pos = ::GetMenuItemCount(m_hMenu); pos-- > 0;)
        if (::GetSubMenu(m_hMenu, pos) == handle) ::RemoveMenu(m_hMenu, (UINT)pos, MF_BYPOSITION);
    }
    delete popup;
  }
  m_popups.clear();
  m_records.clear();
  return CMenu::DestroyMenu();
}

// Creates the record before the menu item, because the item's data has to be the record's address.
// The record's index is the position the new item gets at the end of the menu.
BOOL COwnerDrawMenu::AppendItem(LPCWSTR text, UINT flags, UINT_PTR command, int toolbarId) {
  if (m_hMenu == NULL) return FALSE;
  // A zero command makes a separator whatever flags came in; of those only MF_BYPOSITION is kept.
  // A template entry with id 0 therefore becomes a separator.
  if (command == 0)
    flags = MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION);
  else
    flags |= MF_OWNERDRAW;
  // With MF_POPUP the command is the submenu's handle. Noting it before AppendMenu is called means
  // DestroyMenu finds the popup even if that call fails.
  if (flags & MF_POPUP) m_popups.push_back((HMENU)command);
  m_records.push_back(std::unique_ptr<MenuItemRecord>(new MenuItemRecord));
  MenuItemRecord* record = m_records.back().get();
  record->SetWideText(text);
  record->m_nImageSource = toolbarId;
  if (toolbarId >= 0) {
    // Image 0 is preset because FindToolbarImage leaves the index alone when the command is no
    // button of the toolbar. Such an item shows the strip's first image.
    record->m_nImageIndex = 0;
    FindToolbarImage((UINT)command, (UINT)toolbarId, &record->m_nImageIndex);
    record->m_pImages = new CImageList;
    if (!record->m_pImages->Create(m_nIconWidth, m_nIconHeight, ILC_MASK | ILC_COLORDDB, 1, 1) ||
        !LoadToolbarBitmap(record->m_pImages, (UINT)toolbarId)) {
      // Without a usable strip the item falls back to having no image: both fields return to -1,
      // which the drawing code tests.
      record->DropImages();
      record->m_nImageSource = -1;
      record->m_nImageIndex = -1;
    }
  }
  record->m_nFlags = flags;
  record->m_nCommand = command;
  // With MF_OWNERDRAW the last argument is not read as a string. Windows stores it as the item's
  // data and hands it back when the item is measured or drawn.
  return AppendMenu(flags, command, (LPCTSTR)record);
}

BOOL COwnerDrawMenu::FindToolbarImage(UINT command, UINT toolbarId, int* index) {
  LPCSTR name = MAKEINTRESOURCEA(LOWORD(toolbarId));
  HINSTANCE module = AfxFindResourceHandle(name, RT_TOOLBAR);
  HRSRC found = ::FindResourceA(module, name, RT_TOOLBAR);
  if (found == NULL) return FALSE;
  HGLOBAL loaded = ::LoadResource(module, found);
  const uint8_t* bytes = loaded != NULL ? static_cast<const uint8_t*>(::LockResource(loaded)) : NULL;
  int image = 0;
  if (bytes == NULL || !FindToolbarButtonImage(bytes, ::SizeofResource(module, found), command, &image)) return FALSE;
  // The index is written only for images above 0, so the caller has to preset it. A button with
  // image 0 returns TRUE and leaves *index as it was.
  if (image > 0) *index = image;
  return TRUE;
}

BOOL COwnerDrawMenu::LoadToolbarBitmap(CImageList* list, UINT bitmapId) {
  if (list == NULL) return FALSE;
  LPCSTR name = MAKEINTRESOURCEA(LOWORD(bitmapId));
  HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
  HRSRC found = ::FindResourceA(module, name, RT_BITMAP);
  if (found == NULL) return FALSE;
  HBITMAP bitmap = NULL;
  HGLOBAL loaded = ::LoadResource(module, found);
  const BITMAPINFOHEADER* header = loaded != NULL ? static_cast<const BITMAPINFOHEADER*>(::LockResource(loaded)) : NULL;
  // The size is compared first, so the header fields are read only when the resource holds a
  // complete header. A DIB with a 16-entry colour table goes through the loader that maps its
  // standard greys to the current system colours.
  if (header != NULL && ::SizeofResource(module, found) >= sizeof(BITMAPINFOHEADER) &&
      DibColorTableSize(header->biClrUsed, header->biBitCount) == 16)
    bitmap = AfxLoadSysColorBitmap(module, found);
  // Takes every other bitmap, and also a 16-colour one that the mapping loader could not load.
  if (bitmap == NULL) bitmap = ::LoadBitmapA(module, name);
  if (bitmap == NULL) return FALSE;
  CUiHandleTrace::NoteGdi(bitmap);
  // The image list copies the pixels, so the bitmap can be deleted right after.
  int added = list->Add(CBitmap::FromHandle(bitmap), ::GetSysColor(COLOR_BTNFACE));
  ::DeleteObject(bitmap);
  // FromHandle made a temporary wrapper for a bitmap that no longer exists, and this discards it.
  // Callers must not hold other temporary GDI object pointers across this method.
  CGdiObject::DeleteTempMap();
  return added >= 0;
}

BOOL COwnerDrawMenu::CopyListImage(CImageList* source, int index, CImageList* target) {
  if (source == NULL || target == NULL || index < 0 || source->m_hImageList == NULL) return FALSE;
  // An icon carries both the picture and its mask, so transparency survives the copy. ExtractIcon
  // makes a new icon that has to be destroyed here.
  HICON icon = source->ExtractIcon(index);
  if (icon == NULL) return FALSE;
  CUiHandleTrace::NoteIcon(icon);
  int cx = 0, cy = 0;
  source->GetIconSize(&cx, &cy);
  // The target is emptied only once the icon and its size are in hand. A bad index therefore
  // leaves it untouched, and source and target may even be the same list.
  target->DeleteImageList();
  BOOL done = target->Create(cx, cy, ILC_MASK | ILC_COLORDDB, 1, 1) && target->Add(icon) >= 0;
  ::DestroyIcon(icon);
  return done;
}

// ---- finding items ----

namespace {

// Searches depth first, so a match inside a popup at position 0 wins over one at position 1 of the
// outer menu. *position is written only on a match, which is why callers preset it to -1.
HMENU FindIn(HMENU menu, UINT command, int* position, const std::vector<std::pair<HMENU, int>>* handled) {
  int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    HMENU sub = ::GetSubMenu(menu, i);
    if (sub != NULL) {
      HMENU found = FindIn(sub, command, position, handled);
      if (found != NULL) return found;
      continue;
    }
    if (::GetMenuItemID(menu, i) != command) continue;
    bool seen = false;
    // A match counts as handled only if menu and position both agree, since the same position
    // occurs in every menu.
    if (handled != nullptr)
      for (const auto& pair : *handled) seen = seen || (pair.first == menu && pair.second == i);
    if (seen) continue;
    *position = i;
    return menu;
  }
  return NULL;
}

}  // namespace

CMenu* COwnerDrawMenu::FindMenuItem(UINT command, int* position) {
  *position = -1;
  HMENU found = m_hMenu != NULL ? FindIn(m_hMenu, command, position, nullptr) : NULL;
  return found != NULL ? CMenu::FromHandle(found) : NULL;
}

CMenu* COwnerDrawMenu::FindNextMenuItem(UINT command, int* position,
                                        const std::vector<std::pair<HMENU, int>>& handled) {
  *position = -1;
  // Each search starts again at the root, and only the handled list moves it forward. A loop that
  // does not add its last match gets the same item again.
  HMENU found = m_hMenu != NULL ? FindIn(m_hMenu, command, position, &handled) : NULL;
  return found != NULL ? CMenu::FromHandle(found) : NULL;
}

// The item id is ignored because several items can share one. Position and data identify the
// record instead.
MenuItemRecord* COwnerDrawMenu::RecordFor(UINT, ULONG_PTR itemData) const {
  if (itemData == 0 || m_hMenu == NULL) return NULL;
  // The record at the item's position in this menu, and only when the item's data
  // is that very record: no address from a message is followed unchecked.
  int count = ::GetMenuItemCount(m_hMenu);
  // Bounded by both counts, so the loop stays inside the menu and the record list even if they
  // differ in length.
  for (int pos = 0; pos < count && pos < (int)m_records.size(); ++pos) {
    MENUITEMINFOA info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    if (!::GetMenuItemInfoA(m_hMenu, (UINT)pos, TRUE, &info) || info.dwItemData != itemData) continue;
    MenuItemRecord* record = m_records[(size_t)pos].get();
    if ((ULONG_PTR)record == itemData) return record;
  }
  return NULL;
}

// ---- changing items ----

void COwnerDrawMenu::ApplyModification(MenuItemRecord* record, LPCWSTR text, UINT command, CImageList* images,
                                       int image) {
  // NULL keeps the current text, while an empty string replaces it.
  if (text != NULL) record->SetWideText(text);
  if (images != NULL) {
    record->m_nImageSource = 0;
    // The copied list holds a single image, so the index is 0 whatever index the image had in the
    // source list.
    record->m_nImageIndex = 0;
    if (record->m_pImages == NULL) record->m_pImages = new CImageList;
    if (!CopyListImage(images, image, record->m_pImages)) {
      record->DropImages();
      record->m_nImageSource = -1;
      record->m_nImageIndex = -1;
    }
  } else {
    record->DropImages();
    record->m_nImageSource = -1;
    record->m_nImageIndex = -1;
  }
  // MF_BYPOSITION says how a call addresses an item and is no property of the item, so it is not
  // stored. ModifyItemW adds it again for its own call.
  record->m_nFlags = (record->m_nFlags & ~MF_BYPOSITION) | MF_OWNERDRAW;
  record->m_nCommand = command;
}

BOOL COwnerDrawMenu::ModifyItem(LPCTSTR text, UINT command, CImageList* images, int image) {
  // NULL has to be passed on as NULL: Widen would turn it into an empty string, and the item would
  // lose its text instead of keeping it.
  if (text == NULL) return ModifyItemW(NULL, command, images, image);
  std::wstring wide = Widen(text);
  return ModifyItemW(wide.c_str(), command, images, image);
}

BOOL COwnerDrawMenu::ModifyItemW(LPCWSTR text, UINT command, CImageList* images, int image) {
  std::vector<std::pair<HMENU, int>> handled;
  int position = -1;
  CMenu* holder = FindMenuItem(command, &position);
  if (holder == NULL) return FALSE;
  BOOL done = TRUE;
  while (holder != NULL) {
    // Each item keeps its own record, modified where it stands.
    COwnerDrawMenu* owner = FromHandleOwnerDrawn(holder->m_hMenu);
    MenuItemRecord* record = owner != NULL ? owner->GetRecord(position) : NULL;
    if (record != NULL) {
      ApplyModification(record, text, command, images, image);
      // ModifyMenuA stands before the && so that it still runs for later items after one has
      // failed. The result is TRUE only if all of them succeeded.
      done = ::ModifyMenuA(holder->m_hMenu, (UINT)position, MF_BYPOSITION | record->m_nFlags, command,
                           (LPCSTR)record) &&
             done;
    } else {
      done = FALSE;
    }
    // The command does not change, so this item would match again. Items without a record are
    // noted too, or the loop would never end.
    handled.push_back(std::make_pair(holder->m_hMenu, position));
    holder = FindNextMenuItem(command, &position, handled);
  }
  return done;
}

BOOL COwnerDrawMenu::SetItemText(UINT commandOrPosition, const CString& text, UINT flags) {
  if (flags & MF_BYPOSITION) {
    MenuItemRecord* record = GetRecord((int)commandOrPosition);
    // The unsigned comparison covers values that the cast to int would turn negative.
    if (commandOrPosition >= (UINT)m_records.size() || record == NULL) return FALSE;
    record->SetText(text);
    return TRUE;
  }
  int position = -1;
  // Only the first match is changed, unlike in ModifyItemW, which goes through all of them.
  CMenu* holder = FindMenuItem(commandOrPosition, &position);
  COwnerDrawMenu* owner = holder != NULL ? FromHandleOwnerDrawn(holder->m_hMenu) : NULL;
  MenuItemRecord* record = owner != NULL ? owner->GetRecord(position) : NULL;
  if (record == NULL) return FALSE;
  record->SetText(text);
  return TRUE;
}

void COwnerDrawMenu::AlignTabs() {
  MeasureDC measure;
  if (measure.dc() == NULL) return;
  measure.UseGuiFont();
  std::vector<std::string> texts;
  // Padding works on ANSI copies. Only texts it changed are written back below, so the others keep
  // characters that the code page lacks.
  for (const auto& record : m_records) texts.push_back(std::string((LPCSTR)record->GetText()));
  std::vector<std::string> aligned = texts;
  CDC* dc = measure.dc();
  AlignMenuTabs(&aligned, [dc](const std::string& text) { return (int)dc->GetTextExtent(text.c_str(), (int)text.size()).cx; });
  for (size_t i = 0; i < texts.size(); ++i)
    if (aligned[i] != texts[i]) m_records[i]->SetText(aligned[i].c_str());
}

// ---- measuring ----

void COwnerDrawMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (mis == NULL) return;
  MenuItemRecord* record = RecordFor(mis->itemID, mis->itemData);
  // An item without a record here leaves the caller's structure as it came.
  if (record == NULL) return;
  const int menuHeight = ::GetSystemMetrics(SM_CYMENU);
  int textWidth = 0;
  const BOOL separator = (record->m_nFlags & MF_SEPARATOR) != 0;
  // A separator has no text to measure, so no device context is fetched and its width goes in as
  // 0.
  if (!separator) {
    MeasureDC measure;
    if (measure.dc() == NULL) return;
    if (UsesNewShellLook()) measure.UseGuiFont();
    if (s_nShellCode != MENU_SHELL_WIN32S) {
      textWidth = measure.dc()->GetTextExtentW(record->GetWideText().c_str(), (int)record->GetWideText().size()).cx;
    } else {
      // On this platform code the ANSI text is measured with DrawText, whose DT_CALCRECT only
      // computes the rectangle and draws nothing. The width is then adjusted using the number of
      // characters.
      CString text = record->GetText();
      CRect calc(0, 0, 0, 0);
      measure.dc()->DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
      textWidth = MenuWin32sTextWidth(calc.Width(), (int)record->GetWideText().size());
    }
  }
  MenuItemSize size = MeasureMenuItem(separator, textWidth, m_nIconWidth, m_nIconHeight, menuHeight);
  mis->itemWidth = (UINT)size.width;
  mis->itemHeight = (UINT)size.height;
}
