// The standard controls as thin wrappers of their window messages. Owner-drawn
// kinds get their WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM and WM_DELETEITEM from
// the parent through reflection, as calls of the virtual DrawItem, MeasureItem...
// (a reflection entry of the control's own message map comes first).
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "Wnd.h"

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

public:
  CStatic() {}
  using CWnd::Create;
  // The default id 0xffff is the customary one for statics that are never looked up by id.
  BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

  // Returns the icon that was replaced, or NULL. Whoever created that icon still has to destroy
  // it.
  HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageA(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
  HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, STM_GETICON, 0, 0); }
  // The control needs the SS_BITMAP style to show the image. The bitmap must outlive its use by
  // the control, and the returned previous one is the caller's to delete if it created it.
  HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
  HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
  HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }
  HCURSOR GetCursor() { return (HCURSOR)::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_CURSOR, 0); }
  // For statics with the SS_ENHMETAFILE style; the previous metafile comes back under the same
  // ownership rule as a bitmap.
  HENHMETAFILE SetEnhMetaFile(HENHMETAFILE hMetaFile) {
    return (HENHMETAFILE)::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_ENHMETAFILE, (LPARAM)hMetaFile);
  }

  // SS_OWNERDRAW statics.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
  // Lets the message map answer a reflected message first; only an unanswered one can reach
  // DrawItem.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

public:
  CButton() {}
  using CWnd::Create;
  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // A set of bits (check state, highlight, focus), so test it with masks and not for equality.
  UINT GetState() const { return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0); }
  // Changes the pressed look only: the check state stays and the parent gets no click
  // notification.
  void SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, bHighlight, 0); }
  // 0 is unchecked, 1 checked and 2 indeterminate, the last for three-state buttons.
  int GetCheck() const { return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0); }
  // Checking a radio button this way does not clear the others of its group; the automatic
  // clearing belongs to user clicks.
  void SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, nCheck, 0); }
  // The low byte holds the button type and the flags next to it. A visible child with
  // BS_AUTOCHECKBOX and BS_LEFTTEXT has the style 0x50000023, which gives 0x23; flags above the
  // byte, such as BS_MULTILINE, are lost.
  UINT GetButtonStyle() const { return (UINT)::GetWindowLongA(m_hWnd, GWL_STYLE) & 0xff; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
  // Icon, bitmap and cursor share one image slot, told apart by the type in wParam. The handle
  // returned is the previous image, which the button does not destroy.
  HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
  HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
  HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
  HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }
  HCURSOR SetCursor(HCURSOR hCursor) { return (HCURSOR)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor); }

  // BS_OWNERDRAW buttons.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

public:
  CEdit() {}
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL CanUndo() const { return (BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0); }
  int GetLineCount() const { return (int)::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0); }
  BOOL GetModify() const { return (BOOL)::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0); }
  // Setting text or loading a document does not count as a user's edit, so callers clear the flag
  // with FALSE once the content is saved or loaded.
  void SetModify(BOOL bModified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
  void GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
  // Start in the low word and end in the high word, so it cannot express positions above 65535;
  // the overload with two references returns full 32-bit values.
  DWORD GetSel() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETSEL, 0, 0); }
  void GetSel(int& nStartChar, int& nEndChar) const {
    ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&nStartChar, (LPARAM)&nEndChar);
  }
  // For multiline edits. The memory still belongs to the control, so it must not be freed, and the
  // handle is out of date once the text changes.
  HLOCAL GetHandle() const { return (HLOCAL)::SendMessageA(m_hWnd, EM_GETHANDLE, 0, 0); }
  // The control takes over hBuffer but does not free the buffer it had: fetch that with GetHandle
  // and free it first. The undo buffer and the modify flag are cleared.
  void SetHandle(HLOCAL hBuffer) { ::SendMessageA(m_hWnd, EM_SETHANDLE, (WPARAM)hBuffer, 0); }
  // The line's text (at most nMaxLength bytes, not terminated by the control): its length.
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  // With no length argument, this overload relies on the caller having written the buffer's size
  // into its first word before the call.
  int GetLine(int nIndex, LPTSTR lpszBuffer) const;
  void EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
  // Decides whether soft line breaks appear as CR CR LF in text read from a multiline edit; the
  // display does not change.
  BOOL FmtLines(BOOL bAddEOL) { return (BOOL)::SendMessageA(m_hWnd, EM_FMTLINES, bAddEOL, 0); }
  // Limits what the user can type. Text already present is not cut, and text set by the program
  // may be longer; 0 selects the control's maximum.
  void LimitText(int nChars = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, nChars, 0); }
  void SetLimitText(UINT nMax) { ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
  UINT GetLimitText() const { return (UINT)::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
  // -1 asks for the line with the caret, or the line where the selection starts.
  int LineFromChar(int nIndex = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, nIndex, 0); }
  // Index of the line's first character; -1 asks for the caret's line, and a line past the end
  // gives -1.
  int LineIndex(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEINDEX, nLine, 0); }
  // The message takes a character index, not a line number: for line n pass LineIndex(n). With -1
  // it counts the unselected characters on the lines that the selection touches.
  int LineLength(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINELENGTH, nLine, 0); }
  // The message wants characters in wParam and lines in lParam, the reverse of the argument order
  // here.
  void LineScroll(int nLines, int nChars = 0) { ::SendMessageA(m_hWnd, EM_LINESCROLL, nChars, nLines); }
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
    ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
  }
  // The cast to BYTE prevents sign extension: 0x95 is sent as 0x95, not as 0xFFFFFF95. Zero shows
  // the typed text again.
  void SetPasswordChar(TCHAR ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, (BYTE)ch, 0); }
  TCHAR GetPasswordChar() const { return (TCHAR)::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
  void SetRect(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect); }
  // As SetRect, but without repainting, for callers that redraw the control themselves.
  void SetRectNP(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECTNP, 0, (LPARAM)lpRect); }
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) {
    // The sign extension turns a high word of 0xFFFF into -1, so MAKELONG(0, -1) becomes SetSel(0,
    // -1) and selects the whole text.
    SetSel((int)(short)LOWORD(dwSelection), (int)(short)HIWORD(dwSelection), bNoScroll);
  }
  // An end of -1 extends the selection to the end of the text; a start of -1 removes the
  // selection.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  // Stops are in dialog units, not pixels, and apply to multiline edits. The control does not
  // redraw itself, so existing text needs an InvalidateRect.
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) {
    return (BOOL)::SendMessageA(m_hWnd, EM_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops);
  }
  void SetTabStops() { ::SendMessageA(m_hWnd, EM_SETTABSTOPS, 0, 0); }
  // A count of one makes the control repeat that distance across the line. The parameter is a
  // reference because the message needs the address of an int.
  BOOL SetTabStops(const int& cxEachStop) { return (BOOL)::SendMessageA(m_hWnd, EM_SETTABSTOPS, 1, (LPARAM)&cxEachStop); }
  BOOL Undo() { return (BOOL)::SendMessageA(m_hWnd, EM_UNDO, 0, 0); }
  void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
  // For a single-line edit this is the index of the first visible character, not a line.
  int GetFirstVisibleLine() const { return (int)::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
  TCHAR GetPasswordCharacter() const { return GetPasswordChar(); }
  // Both flags are sent, so both margins are replaced; to change one, pass the other's present
  // value from GetMargins.
  void SetMargins(UINT nLeft, UINT nRight) {
    ::SendMessageA(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
  }
  // Left margin in the low word, right margin in the high word, in pixels.
  DWORD GetMargins() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETMARGINS, 0, 0); }
  CPoint PosFromChar(UINT nChar) const;
  // The result is packed: character index in the low word, line index in the high word. Take
  // LOWORD before using it as a position.
  int CharFromPos(CPoint pt) const { return (int)::SendMessageA(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y)); }
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

public:
  CListBox() {}
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0); }
  int GetHorizontalExtent() const { return (int)::SendMessageA(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0); }
  // The list does not measure its own items. A horizontal scroll bar needs WS_HSCROLL and an
  // extent, in pixels, wider than the client area.
  void SetHorizontalExtent(int cxExtent) { ::SendMessageA(m_hWnd, LB_SETHORIZONTALEXTENT, cxExtent, 0); }
  int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int nIndex) { return (int)::SendMessageA(m_hWnd, LB_SETTOPINDEX, nIndex, 0); }
  // LB_ERR is returned for a bad index, which looks the same as a stored value of -1.
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, LB_GETITEMDATA, nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)::SendMessageA(m_hWnd, LB_SETITEMDATA, nIndex, (LPARAM)dwItemData);
  }
  // A bad index yields the pointer value -1, not NULL, so a plain null test does not catch it.
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
  // Positive when selected, 0 when not and LB_ERR (-1) for a bad index, so using the result as a
  // truth value would take an error for a selection.
  int GetSel(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETSEL, nIndex, 0); }
  // The buffer must hold GetTextLen(nIndex) + 1 characters; the message carries no size, so the
  // control cannot check it. The CString overload does this sizing.
  int GetText(int nIndex, LPTSTR lpszBuffer) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)lpszBuffer); }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, nIndex, 0); }
  int GetItemHeight(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0); }
  // The index matters for LBS_OWNERDRAWVARIABLE lists; otherwise it must be 0 and the height
  // applies to every item.
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return (int)::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
  }
  int GetCurSel() const { return (int)::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0); }
  // For single-selection lists. -1 clears the selection and returns LB_ERR even though it
  // succeeded; the parent gets no LBN_SELCHANGE.
  int SetCurSel(int nSelect) { return (int)::SendMessageA(m_hWnd, LB_SETCURSEL, nSelect, 0); }
  // For multiple-selection lists. The flag goes in wParam and the index in lParam; an index of -1
  // changes every item.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)::SendMessageA(m_hWnd, LB_SETSEL, bSelect, nIndex); }
  int GetSelCount() const { return (int)::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0); }
  // Fills rgIndex with at most nMaxItems indexes and returns the number stored, or LB_ERR for a
  // single-selection list.
  int GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return (int)::SendMessageA(m_hWnd, LB_GETSELITEMS, nMaxItems, (LPARAM)rgIndex);
  }
  int GetCaretIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETCARETINDEX, 0, 0); }
  // TRUE is content with an item that is partly visible; FALSE scrolls until it is fully visible.
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) { return (int)::SendMessageA(m_hWnd, LB_SETCARETINDEX, nIndex, bScroll); }
  void SetColumnWidth(int cxWidth) { ::SendMessageA(m_hWnd, LB_SETCOLUMNWIDTH, cxWidth, 0); }
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) {
    return (BOOL)::SendMessageA(m_hWnd, LB_SETTABSTOPS, nTabStops, (LPARAM)rgTabStops);
  }
  // Returns the index where the item landed, which under LBS_SORT need not be the end. An
  // owner-drawn list without LBS_HASSTRINGS stores the pointer itself as the item's data.
  int AddString(LPCTSTR lpszItem) { return (int)::SendMessageA(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszItem); }
  // Returns the number of items left. Later indexes move down by one, so delete several items from
  // the highest index down.
  int DeleteString(UINT nIndex) { return (int)::SendMessageA(m_hWnd, LB_DELETESTRING, nIndex, 0); }
  // Places the item without sorting, even under LBS_SORT; -1 appends it.
  int InsertString(int nIndex, LPCTSTR lpszItem) { return (int)::SendMessageA(m_hWnd, LB_INSERTSTRING, nIndex, (LPARAM)lpszItem); }
  void ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
  int Dir(UINT attr, LPCTSTR lpszWildCard) { return (int)::SendMessageA(m_hWnd, LB_DIR, attr, (LPARAM)lpszWildCard); }
  // Matches a prefix, ignoring case. The search begins after nStartAfter and wraps round, so -1
  // searches from the top.
  int FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return (int)::SendMessageA(m_hWnd, LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem);
  }
  // As FindString, but the whole text must match.
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return (int)::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind);
  }
  int SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return (int)::SendMessageA(m_hWnd, LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem);
  }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // Called for each item of a variable-height list, but once for a list of fixed height.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // Return a negative, zero or positive value as the first item sorts before, with or after the
  // second.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  // The place to release memory that an item's data points to.
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

public:
  CComboBox() {}
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0); }
  int GetCurSel() const { return (int)::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0); }
  int SetCurSel(int nSelect) { return (int)::SendMessageA(m_hWnd, CB_SETCURSEL, nSelect, 0); }
  DWORD GetEditSel() const { return (DWORD)::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0); }
  BOOL LimitText(int nMaxChars) { return (BOOL)::SendMessageA(m_hWnd, CB_LIMITTEXT, nMaxChars, 0); }
  // Both positions travel in lParam, 16 bits each, unlike the edit control's message. An end of -1
  // selects to the end of the text.
  BOOL SetEditSel(int nStartChar, int nEndChar) {
    return (BOOL)::SendMessageA(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar));
  }
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, CB_GETITEMDATA, nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)::SendMessageA(m_hWnd, CB_SETITEMDATA, nIndex, (LPARAM)dwItemData);
  }
  // As in the list box, an error appears as the pointer value -1.
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  int GetLBText(int nIndex, LPTSTR lpszText) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText); }
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0); }
  // Index -1 sets the height of the selection field; for the list pass 0, or an item index under
  // CBS_OWNERDRAWVARIABLE.
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return (int)::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0));
  }
  int GetItemHeight(int nIndex) const { return (int)::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0); }
  // Returns CB_OKAY, which is 0, on success, so the result is not a truth value.
  int SetExtendedUI(BOOL bExtended = TRUE) { return (int)::SendMessageA(m_hWnd, CB_SETEXTENDEDUI, bExtended, 0); }
  BOOL GetExtendedUI() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETEXTENDEDUI, 0, 0); }
  // Filled in screen coordinates, so convert it before comparing with client positions.
  void GetDroppedControlRect(LPRECT lprect) const { ::SendMessageA(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
  BOOL GetDroppedState() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
  int GetDroppedWidth() const { return (int)::SendMessageA(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
  // A minimum: the list is never narrower than the combo box itself.
  int SetDroppedWidth(UINT nWidth) { return (int)::SendMessageA(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0); }
  int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, CB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int nIndex) { return (int)::SendMessageA(m_hWnd, CB_SETTOPINDEX, nIndex, 0); }
  void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
  int AddString(LPCTSTR lpszString) { return (int)::SendMessageA(m_hWnd, CB_ADDSTRING, 0, (LPARAM)lpszString); }
  int DeleteString(UINT nIndex) { return (int)::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0); }
  int InsertString(int nIndex, LPCTSTR lpszString) {
    return (int)::SendMessageA(m_hWnd, CB_INSERTSTRING, nIndex, (LPARAM)lpszString);
  }
  void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
  int Dir(UINT attr, LPCTSTR lpszWildCard) { return (int)::SendMessageA(m_hWnd, CB_DIR, attr, (LPARAM)lpszWildCard); }
  int FindString(int nStartAfter, LPCTSTR lpszString) const {
    return (int)::SendMessageA(m_hWnd, CB_FINDSTRING, nStartAfter, (LPARAM)lpszString);
  }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return (int)::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind);
  }
  int SelectString(int nStartAfter, LPCTSTR lpszString) {
    return (int)::SendMessageA(m_hWnd, CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString);
  }
  // The clipboard calls act on the edit field, so they have no effect on a CBS_DROPDOWNLIST combo.
  void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
