// CArrowHeaderCtrl: the list control's header. The items marked owner-drawn
// (HDF_OWNERDRAW) it paints itself, on a flat button face with margins and an
// ellipsis, and it marks the sort column with a small 3-D triangle that points up
// for ascending and down for descending order. Other items keep the system's look.
#pragma once

#include <afxcmn.h>

#include "ui/ColumnSpec.h"

class CArrowHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(CArrowHeaderCtrl)

public:
  CArrowHeaderCtrl();
  ~CArrowHeaderCtrl() override;

  // The column that carries the triangle (-1: none) and its direction.
  void SetSortColumn(int column, BOOL ascending);
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL IsAscending() const { return m_bAscending; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
  int32_t m_nSortColumn;
  int32_t m_bAscending;
};
