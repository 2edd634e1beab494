// CMenu: a C++ object for a menu handle. Objects bound with Attach (or made by
// CreateMenu, LoadMenu...) are permanent: FromHandle of their handle gives the same
// object back, which is how owner-drawn items reach the menu object that drew them
// (WM_MEASUREITEM and WM_DRAWITEM of a menu item go to its DrawItem/MeasureItem).
#pragma once

#include "CObject.h"
#include "CString.h"
#include "WinTypes.h"

class CWnd;

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)

public:
  CMenu();
  ~CMenu() override;

  HMENU m_hMenu;
  operator HMENU() const { return AfxOpaquePointer(this) == nullptr ? nullptr : m_hMenu; }
  HMENU GetSafeHmenu() const { return AfxOpaquePointer(this) == nullptr ? nullptr : m_hMenu; }

  static CMenu* FromHandle(HMENU hMenu);
  static CMenu* FromHandlePermanent(HMENU hMenu);
  static void DeleteTempMap();
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // Virtual, so that a menu class that builds records of its own (owner-drawn
  // items) loads and frees them also when it is reached through a CMenu*.
  virtual BOOL LoadMenu(LPCTSTR lpszResourceName);
  virtual BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenuIndirect(const void* lpMenuTemplate);
  virtual BOOL DestroyMenu();

  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
  UINT GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
  BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, HBITMAP hBmpUnchecked, HBITMAP hBmpChecked);
  CMenu* GetSubMenu(int nPos) const;
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = 0);

  // Owner-drawn items: called with the owner window's WM_DRAWITEM/WM_MEASUREITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

  // The permanent menu object that holds an owner-drawn item being measured (the
  // message does not name the menu), or NULL.
  static CMenu* FindMenuForMeasure(const MEASUREITEMSTRUCT* lpMeasureItemStruct);

  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
};
