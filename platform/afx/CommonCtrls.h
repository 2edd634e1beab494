// Common controls (comctl32) as thin wrappers: image lists, list views, headers and
// tool tips.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "GdiObjects.h"
#include "Geometry.h"
#include "Position.h"
#include "Wnd.h"

#include <commctrl.h>

// Gives C++ objects to comctl32 image lists, headers, list views and tool tips, with simple
// operations forwarded inline and those that need packing or lookup done in CommonCtrls.cpp.
// CImageList holds a handle and forwards to the ImageList_ functions, while the three control
// classes derive from CWnd and send messages to m_hWnd, so they need a window before other calls
// are useful. Image lists are passed to and from the controls as CImageList pointers, which may be
// temporary wrappers. Headers and list views also have a DrawItem hook for owner drawing.
class CDC;

// An image list owns its handle (destroyed with the object) unless detached.
class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)

public:
  CImageList() : m_hImageList(NULL) {}
  ~CImageList() override;

  // NULL while no list is held. Attach and Detach change it together with the handle map; writing
  // it directly would leave the map behind.
  HIMAGELIST m_hImageList;
  // Lends the handle to API calls; ownership stays with the object.
  operator HIMAGELIST() const { return GetSafeHandle(); }
  HIMAGELIST GetSafeHandle() const { return AfxGdiOpaque(this) == NULL ? NULL : m_hImageList; }
  // May return a temporary wrapper, so use the pointer at once and ask again later rather than
  // storing it.
  static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
  static CImageList* PASCAL FromHandlePermanent(HIMAGELIST hImageList);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HIMAGELIST hImageList);
  // Hands the list to the caller, who must then destroy it; this object is left empty and can be
  // used again.
  HIMAGELIST Detach();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  // Makes a separate list with the same images, so each object destroys its own and later changes
  // to one do not show in the other.
  BOOL Create(CImageList* pImageList) { return Attach(ImageList_Duplicate(pImageList->m_hImageList)); }
  BOOL DeleteImageList();

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  // Raising the count adds images without defined contents, which Replace must fill before they
  // are drawn.
  BOOL SetImageCount(UINT uNewCount) { return ImageList_SetImageCount(m_hImageList, uNewCount); }
  COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const { return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo); }
  BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
  BOOL SetIconSize(int cx, int cy) { return ImageList_SetIconSize(m_hImageList, cx, cy); }

  // Index of the first new image, or -1.
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  // The icon is copied, so the caller still has to destroy its own.
  int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
  // Later images move down by one: after image 2 is removed, the old image 3 is number 2, and
  // indexes stored elsewhere must follow. An index of -1 removes all images.
  BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  // An nImage of -1 appends the icon instead; the result is the index used, or -1 on failure.
  int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
  // Creates a new icon, which the caller must release with DestroyIcon.
  HICON ExtractIcon(int nImage) { return ImageList_ExtractIcon(NULL, m_hImageList, nImage); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
  // nOverlay counts from 1, and a draw call selects it with INDEXTOOVERLAYMASK(nOverlay) in its
  // style.
  BOOL SetOverlayImage(int nImage, int nOverlay) { return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay); }
  // Works within this one list: ILCF_MOVE puts image iSrc at iDst, and ILCF_SWAP exchanges the
  // two.
  BOOL Copy(int iDst, int iSrc, UINT uFlags = ILCF_MOVE) { return ImageList_Copy(m_hImageList, iDst, m_hImageList, iSrc, uFlags); }
  // Starts a drag that must be finished with EndDrag. The drag state is kept by comctl32 and not
  // in this object, which is why the calls that follow are static.
  BOOL BeginDrag(int nImage, CPoint ptHotSpot) { return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y); }
  static void PASCAL EndDrag() { ImageList_EndDrag(); }
  static BOOL PASCAL DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
  static BOOL PASCAL DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }

private:
  // A copy would hold the same handle, and both destructors would destroy it.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
};

// A header control, either created on its own or obtained from a list view through GetHeaderCtrl.
class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

public:
  CHeaderCtrl() {}
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const { return (int)::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0); }
  // The caller sets the mask to choose the fields, and supplies a buffer and its length when
  // asking for text.
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const { return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMA, nPos, (LPARAM)pHeaderItem); }
  BOOL SetItem(int nPos, HDITEM* pHeaderItem) { return (BOOL)::SendMessageA(m_hWnd, HDM_SETITEMA, nPos, (LPARAM)pHeaderItem); }
  int InsertItem(int nPos, HDITEM* phdi) { return (int)::SendMessageA(m_hWnd, HDM_INSERTITEMA, nPos, (LPARAM)phdi); }
  BOOL DeleteItem(int nPos) { return (BOOL)::SendMessageA(m_hWnd, HDM_DELETEITEM, nPos, 0); }
  // Only calculates: the control fills the WINDOWPOS that the structure points to, and the caller
  // then moves the header there.
  BOOL Layout(HDLAYOUT* pHeaderLayout) { return (BOOL)::SendMessageA(m_hWnd, HDM_LAYOUT, 0, (LPARAM)pHeaderLayout); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  // Returns the item under the point or -1; the flags in the structure tell which part was hit.
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) { return (int)::SendMessageA(m_hWnd, HDM_HITTEST, 0, (LPARAM)pHeaderHitTestInfo); }
  // Order is the place on screen and index the item's fixed number. If the columns are shown as 2,
  // 0, 1, order 0 gives index 2.
  int OrderToIndex(int nOrder) const { return (int)::SendMessageA(m_hWnd, HDM_ORDERTOINDEX, nOrder, 0); }
  // piArray must have room for iCount entries, normally GetItemCount of them.
  BOOL GetOrderArray(LPINT piArray, int iCount) const {
    return (BOOL)::SendMessageA(m_hWnd, HDM_GETORDERARRAY, iCount, (LPARAM)piArray);
  }
  BOOL SetOrderArray(int iCount, LPINT piArray) { return (BOOL)::SendMessageA(m_hWnd, HDM_SETORDERARRAY, iCount, (LPARAM)piArray); }
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  int SetBitmapMargin(int nWidth) { return (int)::SendMessageA(m_hWnd, HDM_SETBITMAPMARGIN, nWidth, 0); }

  // HDF_OWNERDRAW items.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A list view. Rows and columns are numbered from 0, and sub-item 0 is the row's own label.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

public:
  CListCtrl() {}
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // ---- columns ----
  int InsertColumn(int nCol, const LVCOLUMN* pColumn) { return (int)::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, nCol, (LPARAM)pColumn); }
  // nWidth -1: no width given; nSubItem -1: the column's own index.
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETECOLUMN, nCol, 0); }
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETCOLUMNA, nCol, (LPARAM)pColumn); }
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETCOLUMNA, nCol, (LPARAM)pColumn); }
  int GetColumnWidth(int nCol) const { return (int)::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0); }
  // Only the low 16 bits of cx are sent, which still carries the special values: LVSCW_AUTOSIZE,
  // -1, goes out as 0xFFFF.
  BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0)); }
  BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1);
  // The count comes first here but last in GetColumnOrderArray.
  BOOL SetColumnOrderArray(int iCount, LPINT piArray) {
    return (BOOL)::SendMessageA(m_hWnd, LVM_SETCOLUMNORDERARRAY, iCount, (LPARAM)piArray);
  }
  CHeaderCtrl* GetHeaderCtrl() const;

  // ---- items ----
  int GetItemCount() const { return (int)::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
  // For an LVS_OWNERDATA list this sets the number of rows shown; for others it only reserves room
  // ahead of many insertions.
  void SetItemCount(int nItems) { ::SendMessageA(m_hWnd, LVM_SETITEMCOUNT, nItems, 0); }
  // Use the returned index, not the one asked for, since a sorted list puts the row where its text
  // belongs; -1 means failure.
  int InsertItem(const LVITEM* pItem) { return (int)::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, (LPARAM)pItem); }
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem) { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETEITEM, nItem, 0); }
  BOOL DeleteAllItems() { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0); }
  // Row, sub-item and mask are read from the structure, so they must be filled in before the call.
  BOOL GetItem(LVITEM* pItem) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMA, 0, (LPARAM)pItem); }
  BOOL SetItem(const LVITEM* pItem) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMA, 0, (LPARAM)pItem); }
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  // Takes the row from nItem and reads only state and stateMask from the structure.
  BOOL SetItemState(int nItem, LVITEM* pItem) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMSTATE, nItem, (LPARAM)pItem); }
  UINT GetItemState(int nItem, UINT nMask) const { return (UINT)::SendMessageA(m_hWnd, LVM_GETITEMSTATE, nItem, nMask); }
  // A check box is a state image, 1 for clear and 2 for checked, stored from bit 12 up: TRUE
  // writes 0x2000 and FALSE writes 0x1000.
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE) { return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK); }
  // Undoes the coding of SetCheck: 0x2000 shifted by 12 is 2, less one is 1, so TRUE; 0x1000 comes
  // to 0, so FALSE.
  BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) != 0; }
  // The search starts after nItem, which is itself left out; -1 starts at the first row, and a
  // result of -1 means no match.
  int GetNextItem(int nItem, int nFlags) const { return (int)::SendMessageA(m_hWnd, LVM_GETNEXTITEM, nItem, MAKELPARAM(nFlags, 0)); }
  // Walk of the selected items: the position is the item's index plus one.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  UINT GetSelectedCount() const { return (UINT)::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
  int GetSelectionMark() const { return (int)::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0); }
  int SetSelectionMark(int iIndex) { return (int)::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, iIndex); }
  // Begins after nStart, so passing the last hit finds the next one; -1 searches from the top.
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const {
    return (int)::SendMessageA(m_hWnd, LVM_FINDITEMA, nStart, (LPARAM)pFindInfo);
  }
  // pfnCompare receives the lParam values of two rows, not their indexes, followed by dwData. Rows
  // therefore need distinguishing data from SetItemData or the insertion.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return (BOOL)::SendMessageA(m_hWnd, LVM_SORTITEMS, dwData, (LPARAM)pfnCompare);
  }
  int HitTest(LVHITTESTINFO* pHitTestInfo) const { return (int)::SendMessageA(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
  int HitTest(CPoint pt, UINT* pFlags = NULL) const;
  // Unlike HitTest, it also fills iSubItem, which tells the column in report view.
  int SubItemHitTest(LPLVHITTESTINFO pInfo) { return (int)::SendMessageA(m_hWnd, LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo); }
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
    return (BOOL)::SendMessageA(m_hWnd, LVM_ENSUREVISIBLE, nItem, MAKELPARAM(bPartialOK, 0));
  }
  BOOL Scroll(CSize size) { return (BOOL)::SendMessageA(m_hWnd, LVM_SCROLL, size.cx, size.cy); }
  // Marks the rows for repainting; they are drawn with the next paint message, or at once if
  // UpdateWindow follows.
  BOOL RedrawItems(int nFirst, int nLast) { return (BOOL)::SendMessageA(m_hWnd, LVM_REDRAWITEMS, nFirst, nLast); }
  BOOL Update(int nItem) { return (BOOL)::SendMessageA(m_hWnd, LVM_UPDATE, nItem, 0); }
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref);
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const {
    return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMPOSITION, nItem, (LPARAM)lpPoint);
  }
  int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0); }
  int GetCountPerPage() const { return (int)::SendMessageA(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0); }
  int GetHotItem() { return (int)::SendMessageA(m_hWnd, LVM_GETHOTITEM, 0, 0); }
  int SetHotItem(int iIndex) { return (int)::SendMessageA(m_hWnd, LVM_SETHOTITEM, iIndex, 0); }
  int GetStringWidth(LPCTSTR lpsz) const { return (int)::SendMessageA(m_hWnd, LVM_GETSTRINGWIDTHA, 0, (LPARAM)lpsz); }

  // ---- looks ----
  DWORD GetExtendedStyle() const { return (DWORD)::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
  // The zero mask replaces the whole set, so styles absent from dwNewStyle are switched off. To
  // add one, combine it with GetExtendedStyle; the result is the former set.
  DWORD SetExtendedStyle(DWORD dwNewStyle) {
    return (DWORD)::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle);
  }
  COLORREF GetBkColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETBKCOLOR, 0, 0); }
  BOOL SetBkColor(COLORREF cr) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETBKCOLOR, 0, cr); }
  COLORREF GetTextColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETTEXTCOLOR, 0, 0); }
  BOOL SetTextColor(COLORREF cr) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETTEXTCOLOR, 0, cr); }
  COLORREF GetTextBkColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0); }
  // CLR_NONE lets the background show through behind the text.
  BOOL SetTextBkColor(COLORREF cr) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr); }
  // nImageList LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE; returns the list set before.
  CImageList* SetImageList(CImageList* pImageList, int nImageList);
  CImageList* GetImageList(int nImageList) const;
  // Returns the former spacing; -1 for both values restores the default.
  CSize SetIconSpacing(int cx, int cy);

  // LVS_OWNERDRAWFIXED lists.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A tool tip window that serves many tools, each known by its window and nIDTool; the later calls
// must repeat the pair given to AddTool.
class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

public:
  CToolTipCtrl() {}
  using CWnd::Create;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  // A tool for a window (nIDTool 0: the whole window, by its handle) or for a
  // rectangle of it (nIDTool not 0). The text is copied by the control.
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
  // Takes the text from a string resource and then follows the text form above.
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  BOOL GetToolInfo(TOOLINFO* lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  int GetToolCount() const { return (int)::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0); }
  // Needed only for tools registered without TTF_SUBCLASS; AddTool sets that flag.
  void RelayEvent(LPMSG lpMsg) { ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
  void Activate(BOOL bActivate) { ::SendMessageA(m_hWnd, TTM_ACTIVATE, bActivate, 0); }
  // Sets the initial, reshow and display times together, in proportion to nDelay milliseconds.
  void SetDelayTime(UINT nDelay) { ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
  // dwDuration names which time is set, as a TTDT_ code, and iTime is its length in milliseconds,
  // of which 16 bits are sent.
  void SetDelayTime(DWORD dwDuration, int iTime) { ::SendMessageA(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0)); }
  int GetDelayTime(DWORD dwDuration) const { return (int)::SendMessageA(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0); }
  // Also allows line breaks in the text; -1 goes back to a single line of any width. Returns the
  // former width.
  int SetMaxTipWidth(int iWidth) { return (int)::SendMessageA(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth); }
  void SetTipBkColor(COLORREF clr) { ::SendMessageA(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0); }
  void SetTipTextColor(COLORREF clr) { ::SendMessageA(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0); }
  // The four members are the margins on each side in pixels, not the corners of a rectangle.
  void SetMargin(LPRECT lprc) { ::SendMessageA(m_hWnd, TTM_SETMARGIN, 0, (LPARAM)lprc); }
  void Pop() { ::SendMessageA(m_hWnd, TTM_POP, 0, 0); }
  void Update() { ::SendMessageA(m_hWnd, TTM_UPDATE, 0, 0); }

protected:
  // A TOOLINFO of the size every comctl32 version accepts.
  static void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool);
};
