// The owner-draw messages that a control answers through its virtual functions once
// its message map (reflection entries) has not taken them. Internal to the layer's
// control sources.
#pragma once

#include "WinTypes.h"

// WM_DRAWITEM alone, for the controls that only draw their items (statics, buttons,
// headers, list views).
template <class T>
BOOL AfxDrawItemNotify(T* p, UINT message, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return FALSE;
  p->DrawItem((LPDRAWITEMSTRUCT)lParam);
  if (pResult != NULL) *pResult = TRUE;
  return TRUE;
}

// All four, for the lists that also measure, sort and free their items.
template <class T>
BOOL AfxOwnerDrawNotify(T* p, UINT message, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      p->DrawItem((LPDRAWITEMSTRUCT)lParam);
      break;
    case WM_MEASUREITEM:
      p->MeasureItem((LPMEASUREITEMSTRUCT)lParam);
      break;
    case WM_COMPAREITEM:
      if (pResult != NULL) *pResult = p->CompareItem((LPCOMPAREITEMSTRUCT)lParam);
      return TRUE;
    case WM_DELETEITEM:
      p->DeleteItem((LPDELETEITEMSTRUCT)lParam);
      break;
    default:
      return FALSE;
  }
  if (pResult != NULL) *pResult = TRUE;
  return TRUE;
}
