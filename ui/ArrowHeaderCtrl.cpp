/*
 * Paints an owner-drawn header item in layers: button face, caption, then the sort triangle.
 * SetSortColumn only stores the column and direction and asks for a repaint; DrawItem reads them
 * when the item is next drawn. The device context is borrowed, so DrawItem restores its state
 * before letting go of it.
 */
#include "ui/ArrowHeaderCtrl.h"

#include "ui/HandleTrace.h"

IMPLEMENT_DYNAMIC(CArrowHeaderCtrl, CHeaderCtrl)

CArrowHeaderCtrl::CArrowHeaderCtrl() : m_nSortColumn(-1), m_bAscending(TRUE) {}

CArrowHeaderCtrl::~CArrowHeaderCtrl() {}

void CArrowHeaderCtrl::SetSortColumn(int column, BOOL ascending) {
  m_nSortColumn = column;
  m_bAscending = ascending ? 1 : 0;
  if (m_hWnd != NULL) Invalidate();
}

void CArrowHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == NULL || dis->hDC == NULL) return;
  CDC dc;
  dc.Attach(dis->hDC);
  const int saved = dc.SaveDC();
  const CRect item(dis->rcItem);
  CRgn clip;
  // The caption is drawn with DT_NOCLIP, so this region is what keeps it inside the item.
  if (clip.CreateRectRgnIndirect(&item)) {
    CUiHandleTrace::NoteGdi(clip);
    dc.SelectClipRgn(&clip);
  }
  ::FillRect(dc.m_hDC, &item, ::GetSysColorBrush(COLOR_BTNFACE));

  char text[256] = "";
  HDITEMA header;
  // Zeroed so that without a window the caption stays empty and left-aligned.
  memset(&header, 0, sizeof(header));
  header.mask = HDI_TEXT | HDI_FORMAT;
  header.pszText = text;
  header.cchTextMax = (int)sizeof(text) - 1;
  if (m_hWnd != NULL) GetItem((int)dis->itemID, &header);
  text[sizeof(text) - 1] = '\0';

  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (header.fmt & HDF_CENTER)
    flags |= DT_CENTER;
  else if (header.fmt & HDF_RIGHT)
    flags |= DT_RIGHT;

  const int s = dc.GetTextExtent(" ", 1).cx;
  const BOOL sortColumn = (int)dis->itemID == m_nSortColumn;
  CRect textRect(HeaderTextRect(item, s, (dis->itemState & ODS_SELECTED) != 0, sortColumn));
  if (textRect.left < textRect.right) dc.DrawText(text, -1, &textRect, flags);

  if (sortColumn) {
    CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CUiHandleTrace::NoteGdi(highlight);
    CUiHandleTrace::NoteGdi(shadow);
    HeaderArrowStroke strokes[2];
    HeaderArrowStrokes(item, s, m_bAscending != 0, strokes);
    CPen* old = dc.SelectObject(&highlight);
    for (const HeaderArrowStroke& stroke : strokes) {
      dc.SelectObject(stroke.highlight ? &highlight : &shadow);
      dc.MoveTo(stroke.points[0].x, stroke.points[0].y);
      for (int i = 1; i < stroke.count; ++i) dc.LineTo(stroke.points[i].x, stroke.points[i].y);
    }
    // A pen still selected cannot be deleted, so both must be out before their destructors run.
    dc.SelectObject(old);
  }
  dc.RestoreDC(saved);
  // Without this, the CDC destructor would delete the caller's context.
  dc.Detach();
}
