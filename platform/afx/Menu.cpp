// CMenu: menu objects with their permanent and temporary handle maps.
#include "afxwin.h"

#include "AfxState.h"

// Binds C++ menu objects to menu handles and forwards menu operations to the Windows calls. Two
// maps in the thread state link handles to objects: Attach fills the permanent one and Detach
// empties it, while FromHandle adds wrappers to the temporary one until DeleteTempMap clears them.
// A permanent object destroys its menu when it is deleted, a wrapper cleared by DeleteTempMap does
// not. FindMenuForMeasure searches the permanent objects for the owner of an item being measured.
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::CMenu() : m_hMenu(NULL) {}

// Inside a destructor the virtual call stops at CMenu::DestroyMenu, so a derived class must free
// its own item records in its own destructor.
CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  if (hMenu == NULL) return nullptr;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  auto it = s->permanentMenus.find(hMenu);
  return it == s->permanentMenus.end() ? nullptr : it->second;
}

// The permanent map is asked first, so an attached object wins over a wrapper made earlier for the
// same handle. The caller does not own a wrapper and must not keep it past DeleteTempMap.
CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (hMenu == NULL) return nullptr;
  CMenu* pMenu = FromHandlePermanent(hMenu);
  if (pMenu != nullptr) return pMenu;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  auto it = s->temporaryMenus.find(hMenu);
  if (it != s->temporaryMenus.end()) return it->second;
  pMenu = new CMenu;
  pMenu->m_hMenu = hMenu;
  s->temporaryMenus[hMenu] = pMenu;
  return pMenu;
}

void CMenu::DeleteTempMap() {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  std::unordered_map<HMENU, CMenu*> temps;
  // Swapping first leaves the thread's map empty before any object is deleted, so the loop walks a
  // private copy.
  temps.swap(s->temporaryMenus);
  for (auto& kv : temps) {
    kv.second->m_hMenu = NULL;  // a temporary object never destroys its menu
    delete kv.second;
  }
}

// Keeps one handle per object and one permanent object per handle. A NULL handle is refused, which
// is how a failed create or load call comes back as FALSE.
BOOL CMenu::Attach(HMENU hMenu) {
  if (hMenu == NULL || m_hMenu != NULL) return FALSE;
  AFX_THREAD_STATE* s = AfxGetThreadState();
  if (s->permanentMenus.count(hMenu) != 0) return FALSE;
  s->permanentMenus[hMenu] = this;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU hMenu = m_hMenu;
  if (hMenu != NULL) {
    AFX_THREAD_STATE* s = AfxGetThreadState();
    auto it = s->permanentMenus.find(hMenu);
    // A temporary wrapper may carry a handle that another object holds permanently, so the entry
    // goes only if it is this object's own.
    if (it != s->permanentMenus.end() && it->second == this) s->permanentMenus.erase(it);
    if (s->hLastInitPopup == hMenu) s->hLastInitPopup = NULL;
  }
  m_hMenu = NULL;
  return hMenu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
  return Attach(::LoadMenu(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}
// Goes through the virtual string overload, so a class that overrides only that one is reached for
// numeric ids too.
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) { return Attach(::LoadMenuIndirect(lpMenuTemplate)); }

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == NULL) return FALSE;
  // Detach runs before the system call, so the maps no longer name the handle once it is dead.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
// A failed count of -1 becomes 0xFFFFFFFF here, so a loop bound needs a check first.
UINT CMenu::GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
  return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // Holds at most 1023 characters plus the terminator; longer text is cut. The empty start gives
  // an empty rString if the call writes nothing.
  char buf[1024] = "";
  int n = ::GetMenuString(m_hMenu, nIDItem, buf, sizeof buf, nFlags);
  rString = buf;
  return n;
}
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
  return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, HBITMAP hBmpUnchecked, HBITMAP hBmpChecked) {
  return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, hBmpUnchecked, hBmpChecked);
}
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

namespace {

// TRUE when hMenu itself (not a popup of it) holds the item being measured.
bool HoldsItem(HMENU hMenu, const MEASUREITEMSTRUCT* p) {
  // An invalid menu gives -1, so the loop is skipped and the answer is false.
  int nCount = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < nCount; i++) {
    MENUITEMINFO mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_ID | MIIM_DATA;
    if (!::GetMenuItemInfo(hMenu, (UINT)i, TRUE, &mii)) continue;
    // Both values must match, since separate menus can use the same id: id 5 with other item data
    // is not a hit.
    if (mii.wID == p->itemID && mii.dwItemData == p->itemData) return true;
  }
  return false;
}

}  // namespace

CMenu* CMenu::FindMenuForMeasure(const MEASUREITEMSTRUCT* p) {
  AFX_THREAD_STATE* s = AfxGetThreadState();
  // The popup being opened is the likely one; otherwise every menu object is asked.
  if (s->hLastInitPopup != NULL && ::IsMenu(s->hLastInitPopup) && HoldsItem(s->hLastInitPopup, p)) {
    // A popup known only by handle or through a temporary wrapper gives nullptr here, and the
    // search goes on below.
    CMenu* pMenu = FromHandlePermanent(s->hLastInitPopup);
    if (pMenu != nullptr) return pMenu;
  }
  // The map has no fixed order, so if two menus hold the same id and data, either may be returned.
  for (auto& kv : s->permanentMenus)
    if (::IsMenu(kv.first) && HoldsItem(kv.first, p)) return kv.second;
  return nullptr;
}
