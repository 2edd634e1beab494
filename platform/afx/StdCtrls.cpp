/*
 * Creates the five standard controls from their system window classes and implements the calls
 * that need more than one message or have to unpack a result. An owner-draw message that the
 * parent reflects enters through OnChildNotify, which offers it to CWnd first and passes it to a
 * helper only when CWnd declines it. The DrawItem family here does nothing, so a derived class
 * overrides just the steps its style needs. The wrappers keep no copy of the control's state: each
 * query goes to the window, which must therefore exist.
 */
#include "StdCtrls.h"

#include "OwnerDraw.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

// ---- CStatic

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
    return TRUE;
  // Statics and buttons have no item list, so the helper for drawing alone is enough; list and
  // combo boxes use AfxOwnerDrawNotify instead.
  return AfxDrawItemNotify(this, message, lParam, pResult);
}

// ---- CButton

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
    return TRUE;
  return AfxDrawItemNotify(this, message, lParam, pResult);
}

// ---- CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  if (lpszBuffer == NULL || nMaxLength < 1)
    return 0;
  // The control reads the buffer's size from its first word.
  if (nMaxLength < (int)sizeof(WORD)) {
    // A one-byte buffer cannot hold the size word, so the line goes through a two-byte local and
    // at most one character is copied out.
    char tmp[sizeof(WORD)] = {};
    *(WORD*)tmp = (WORD)nMaxLength;
    int n = (int)::SendMessageA(m_hWnd, EM_GETLINE, nIndex, (LPARAM)tmp);
    memcpy(lpszBuffer, tmp, n < nMaxLength ? n : nMaxLength);
    return n < nMaxLength ? n : nMaxLength;
  }
  *(WORD*)lpszBuffer = (WORD)(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
  // The size word is overwritten by the text. The control adds no terminator, so the caller must
  // end the string at the returned length.
  return (int)::SendMessageA(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const {
  // The caller has put the buffer's size in its first word.
  return (int)::SendMessageA(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  ::SendMessageA(m_hWnd, EM_SETSEL, nStartChar, nEndChar);
  // EM_SETSEL leaves the view where it is; bringing the caret into sight takes this second
  // message, sent after the selection has moved.
  if (!bNoScroll)
    ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}

CPoint CEdit::PosFromChar(UINT nChar) const {
  LRESULT r = ::SendMessageA(m_hWnd, EM_POSFROMCHAR, nChar, 0);
  // The casts to short keep the sign: a character scrolled above the client area may give 0xFFF0,
  // which must become -16 and not 65520.
  return CPoint((short)LOWORD(r), (short)HIWORD(r));
}

// ---- CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int n = GetTextLen(nIndex);
  if (n == LB_ERR) {
    rString.Empty();
    return;
  }
  // One extra byte for the terminator that the control writes: a text of 5 characters needs a
  // buffer of 6.
  char* p = rString.GetBuffer(n + 1);
  n = GetText(nIndex, p);
  // The length is taken from the second call, as the first may report more than the text has. A
  // failed read leaves an empty string.
  rString.ReleaseBuffer(n == LB_ERR ? 0 : n);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  DWORD r = (DWORD)::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  // The high word is nonzero when the point is outside the client area; the low word then still
  // names the nearest item.
  bOutside = HIWORD(r) != 0;
  return LOWORD(r);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero ranks all items as equal, so a sorted owner-drawn list without strings gets no useful order
// until this is overridden.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
    return TRUE;
  return AfxOwnerDrawNotify(this, message, lParam, pResult);
}

// ---- CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int n = GetLBTextLen(nIndex);
  // An invalid index empties the caller's string, so no earlier text is left to be mistaken for
  // the item's.
  if (n == CB_ERR) {
    rString.Empty();
    return;
  }
  char* p = rString.GetBuffer(n + 1);
  n = GetLBText(nIndex, p);
  rString.ReleaseBuffer(n == CB_ERR ? 0 : n);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
    return TRUE;
  return AfxOwnerDrawNotify(this, message, lParam, pResult);
}
