// CLockListCtrl: a report list whose header is a CArrowHeaderCtrl and whose
// columns can be locked against resizing, with a few conveniences: columns from a
// COLUMNSPEC list, deleting all columns, clearing the selection, finding an item
// by its data and adding extended styles.
//
// The header object is bound to the list's header window when the list is bound
// to an existing window (a dialog's list, whose header exists already); a list
// created through the object has no header yet at that moment and keeps the
// system's header.
#pragma once

#include <afxcmn.h>

#include "ui/ArrowHeaderCtrl.h"
#include "ui/ColumnSpec.h"

class CLockListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CLockListCtrl)

public:
  CLockListCtrl();
  ~CLockListCtrl() override;

  // Column i at index i as subitem i, left-aligned, with the record's title and
  // width. Records with a missing text take "" and width 0.
  void InsertColumns(int count, const COLUMNSPEC* columns);
  // Deletes column 0 as many times as the header has items.
  void DeleteAllColumns();
  // Clears every item's selection, every other state bit kept; the item count.
  int ClearSelection();
  // The first item whose data equals value, or -1.
  int FindItemByData(DWORD_PTR value) const;
  // ORs bits into the extended list style; the previous extended style.
  DWORD AddExtendedStyle(DWORD bits);

  // A column is locked when its flag is exactly 1 (columns 0 to 255).
  void SetLockFlag(int column, int flag);
  BOOL IsColumnLocked(int column) const { return IsLockFlagSet(m_lockFlags, column); }
  CArrowHeaderCtrl& GetArrowHeader() { return m_header; }

protected:
  void PreSubclassWindow() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

private:
  CArrowHeaderCtrl m_header;
  int32_t m_lockFlags[kLockableColumns];
};
