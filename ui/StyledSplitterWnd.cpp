/*
 * RecalcLayout runs the column and row records through the sizing arithmetic, moves the panes to
 * the resulting cells and then has the bars redrawn. OnDrawSplitter paints borders and bars
 * according to m_nStyle: 1 and 4 fill bars with m_color, 2 and 3 tile a bitmap, and 3 adds the
 * grip. Layout and painting both work in the splitter's client coordinates.
 */
#include "ui/StyledSplitterWnd.h"

#include "ui/HandleTrace.h"

IMPLEMENT_DYNAMIC(CStyledSplitterWnd, CSplitterWnd)

namespace {

BOOL BitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP info;
  // GetObjectA returns 0 for a handle that is no longer valid, so a stale bitmap counts as having
  // no size and the outputs stay untouched.
  if (bitmap == NULL || ::GetObjectA(bitmap, sizeof(info), &info) == 0) return FALSE;
  *width = info.bmWidth;
  *height = info.bmHeight;
  return TRUE;
}

// Copies the tracks of the splitter's row or column records in and out of the
// sizing arithmetic.
void SizeRecords(CSplitterWnd::CRowColInfo* records, int count, int size, int gap) {
  if (records == nullptr || count <= 0) return;
  std::vector<SplitterTrack> tracks((size_t)count);
  for (int i = 0; i < count; ++i) {
    tracks[i].minSize = records[i].nMinSize;
    tracks[i].idealSize = records[i].nIdealSize;
    tracks[i].curSize = records[i].nCurSize;
  }
  SizeSplitterTracks(tracks.data(), count, size, gap);
  // The ideal size is copied back too, because the arithmetic zeroes it for a track below its
  // minimum; that track then stays hidden in later layouts until a new ideal size is set. The
  // minimum is never changed.
  for (int i = 0; i < count; ++i) {
    records[i].nIdealSize = tracks[i].idealSize;
    records[i].nCurSize = tracks[i].curSize;
  }
}

}  // namespace

CStyledSplitterWnd::CStyledSplitterWnd()
    : m_nStyle(0), m_color(::GetSysColor(COLOR_BTNSHADOW)), m_hVerticalBar(NULL), m_hHorizontalBar(NULL), m_hGrip(NULL) {
  // RecalcLayout steps from pane to pane by the gap and insets the first one by the border, so
  // these values decide the geometry of the panes as well as the look.
  m_cxSplitter = m_cySplitter = 5;
  m_cxSplitterGap = m_cySplitterGap = 5;
  m_cxBorderShare = m_cyBorderShare = 0;
  m_cxBorder = m_cyBorder = 1;
}

CStyledSplitterWnd::~CStyledSplitterWnd() {}

void CStyledSplitterWnd::SetSplitterBitmaps(HBITMAP vertical, HBITMAP horizontal, HBITMAP grip) {
  // Only the handles are kept and the destructor frees nothing, so the bitmaps remain the caller's
  // and must live as long as the splitter paints with them.
  m_hVerticalBar = vertical;
  m_hHorizontalBar = horizontal;
  m_hGrip = grip;
}

void CStyledSplitterWnd::RecalcLayout() {
  if (m_hWnd == NULL || m_nRows == 0 || m_nCols == 0) return;
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(m_cxBorder, m_cyBorder);
  CRect inside;
  GetInsideRect(inside);
  // Both calls must come before the placing loops, which read nCurSize. With 5 pixel gaps, a
  // border of 1 and a first column of 60, the second column starts at x = 66.
  SizeRecords(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);
  SizeRecords(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);

  // The count is only an initial estimate; the system enlarges the structure when more windows are
  // deferred.
  HDWP defer = ::BeginDeferWindowPos((m_nCols + 1) * (m_nRows + 1) + 1);
  int x = client.left;
  for (int col = 0; col < m_nCols; ++col) {
    int y = client.top;
    for (int row = 0; row < m_nRows; ++row) {
      CWnd* pane = GetPane(row, col);
      if (pane != NULL) PlacePane(&defer, pane, x, y, m_pColInfo[col].nCurSize, m_pRowInfo[row].nCurSize);
      y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
    }
    x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
  }
  if (defer != NULL) ::EndDeferWindowPos(defer);
  // Without a device context the base class only invalidates the bars, so they are painted with
  // the next paint message.
  DrawAllSplitBars(NULL, inside.right, inside.bottom);
}

void CStyledSplitterWnd::PlacePane(HDWP* defer, CWnd* pane, int x, int y, int width, int height) {
  CRect rect(x, y, x + width, y + height);
  // A pane with its own edge sits one pixel into the border around its cell.
  if ((pane->GetExStyle() & WS_EX_CLIENTEDGE) || pane->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) rect.InflateRect(1, 1);
  // The window rectangle comes in screen coordinates and is converted before comparing; a pane
  // already in place is not moved.
  CRect current;
  pane->GetWindowRect(&current);
  ScreenToClient(&current);
  if (current == rect) return;
  // DeferWindowPos may return a different handle, so the result is stored through the pointer for
  // the next pane.
  if (*defer != NULL) {
    *defer = ::DeferWindowPos(*defer, pane->m_hWnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    pane->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CStyledSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (m_nStyle < 0 || m_nStyle > 4) return;
  // A border request without a device context skips this block and reaches the base class, which
  // invalidates it.
  if (pDC != NULL && nType == splitBorder) {
    switch (m_nStyle) {
      case 0:
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        break;
      case 1:
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_GRAYTEXT), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        break;
      case 4:
        pDC->Draw3dRect(&rect, m_color, m_color);
        break;
      default:
        break;
    }
    return;
  }
  // The base class runs first, since the styles paint over its standard bar; style 0 leaves that
  // bar as it is.
  CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
  if (pDC == NULL || nType != splitBar) return;
  switch (m_nStyle) {
    case 1:
    case 4:
      pDC->FillSolidRect(&rect, m_color);
      break;
    case 2:
    case 3:
      // A square bar counts as vertical. The grip follows the tiles because it is copied opaquely
      // over them at the bar's top-left corner.
      TileBitmap(pDC, rect.Width() > rect.Height() ? m_hHorizontalBar : m_hVerticalBar, &rect);
      if (m_nStyle == 3) {
        POINT corner = {rect.left, rect.top};
        DrawGripBitmap(pDC, m_hGrip, &corner);
      }
      break;
    default:
      break;
  }
}

void CStyledSplitterWnd::TileBitmap(CDC* pDC, HBITMAP bitmap, const RECT* rect) {
  int bw = 0, bh = 0;
  if (pDC == NULL || rect == NULL || !BitmapSize(bitmap, &bw, &bh) || bw == 0) return;
  std::vector<TileBlit> plan = PlanSplitterTiles(*rect, bw, bh);
  if (plan.empty()) return;
  CDC source;
  if (!source.CreateCompatibleDC(pDC)) return;
  CUiHandleTrace::NoteDC(source);
  // The previous bitmap is selected back before the memory context is destroyed, because a bitmap
  // can be selected into only one context at a time and this one is used again for the next bar.
  HGDIOBJ old = ::SelectObject(source.m_hDC, bitmap);
  for (const TileBlit& blit : plan) {
    pDC->BitBlt(blit.dest.left, blit.dest.top, blit.dest.right - blit.dest.left, blit.dest.bottom - blit.dest.top,
                &source, blit.srcX, blit.srcY, SRCCOPY);
  }
  ::SelectObject(source.m_hDC, old);
}

void CStyledSplitterWnd::DrawGripBitmap(CDC* pDC, HBITMAP bitmap, const POINT* point) {
  int bw = 0, bh = 0;
  if (pDC == NULL || point == NULL || !BitmapSize(bitmap, &bw, &bh) || bw == 0) return;
  CDC source;
  if (!source.CreateCompatibleDC(pDC)) return;
  CUiHandleTrace::NoteDC(source);
  HGDIOBJ old = ::SelectObject(source.m_hDC, bitmap);
  // The grip is copied at its full size without regard to the bar's rectangle.
  pDC->BitBlt(point->x, point->y, bw, bh, &source, 0, 0, SRCCOPY);
  ::SelectObject(source.m_hDC, old);
}
