/*
 * Extends a list view with columns that refuse to be resized. The header is the list's child and
 * sends its notifications to the list, so OnNotify can look up the column's lock flag and answer
 * before tracking begins. The flags start at zero and may be set before the window exists.
 */
#include "ui/LockListCtrl.h"

IMPLEMENT_DYNAMIC(CLockListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CLockListCtrl, CListCtrl)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CLockListCtrl::CLockListCtrl() { memset(m_lockFlags, 0, sizeof(m_lockFlags)); }

CLockListCtrl::~CLockListCtrl() {
  // The header window may outlive this object, so its own window procedure is put back before
  // m_header goes away.
  if (m_header.m_hWnd != NULL) m_header.UnsubclassWindow();
}

void CLockListCtrl::SetLockFlag(int column, int flag) {
  if (column >= 0 && column < kLockableColumns) m_lockFlags[column] = flag;
}

void CLockListCtrl::PreSubclassWindow() {
  // The header is the list's child window with identifier 0.
  HWND header = ::GetDlgItem(m_hWnd, 0);
  if (header != NULL && m_header.m_hWnd == NULL) m_header.SubclassWindow(header);
  CListCtrl::PreSubclassWindow();
}

int CLockListCtrl::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }

BOOL CLockListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  // A header may send the ANSI or the Unicode code; iItem lies at the same place in both
  // structures.
  if (header != NULL && (header->code == HDN_BEGINTRACKA || header->code == HDN_BEGINTRACKW)) {
    const NMHEADERA* track = reinterpret_cast<const NMHEADERA*>(lParam);
    if (IsColumnLocked(track->iItem)) {
      // Refuses the resize before it starts.
      if (pResult != NULL) *pResult = 1;
      return TRUE;
    }
  }
  return CListCtrl::OnNotify(wParam, lParam, pResult);
}

void CLockListCtrl::InsertColumns(int count, const COLUMNSPEC* columns) {
  if (columns == NULL) return;
  for (int i = 0; i < count; ++i) {
    LVCOLUMNA column;
    memset(&column, 0, sizeof(column));
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = ColumnWidthValue(columns[i].width);
    column.pszText = const_cast<char*>(columns[i].title != NULL ? columns[i].title : "");
    column.iSubItem = i;
    InsertColumn(i, &column);
  }
}

void CLockListCtrl::DeleteAllColumns() {
  int count = (int)::SendMessageA(::GetDlgItem(m_hWnd, 0), HDM_GETITEMCOUNT, 0, 0);
  // Each deletion moves the remaining columns down by one, so the next to go is at index 0 again.
  for (int i = 0; i < count; ++i) DeleteColumn(0);
}

int CLockListCtrl::ClearSelection() {
  int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    // The mask takes in the overlay and state image bits too: 0x2003 (second state image,
    // selected, focused) is written back as 0x2001.
    UINT state = GetItemState(i, 0xFFFF);
    SetItemState(i, state & ~LVIS_SELECTED, 0xFFFF);
  }
  return count;
}

int CLockListCtrl::FindItemByData(DWORD_PTR value) const {
  int count = GetItemCount();
  for (int i = 0; i < count; ++i)
    if (GetItemData(i) == value) return i;
  return -1;
}

DWORD CLockListCtrl::AddExtendedStyle(DWORD bits) {
  DWORD style = GetExtendedStyle() | bits;
  // With a zero wParam the message replaces the whole extended style, hence the OR with the
  // current one above.
  return (DWORD)::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)style);
}
