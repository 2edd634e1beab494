// CSplitterWnd: static grids, their layout, drawing and dragging of bars.
#include "SplitterWnd.h"

#include <climits>

#include "AfxGlobals.h"
#include "DC.h"
#include "FrameWnd.h"
#include "View.h"

// Lays out a fixed grid of child windows with bars between them that the user can drag.
// CreateStatic sets up the row and column arrays and the window, and CreateView fills the cells.
// The arrays are the shared state: ideal and minimum sizes go in, and RecalcLayout turns them into
// current sizes, moves the panes and invalidates the bars. Drawing and hit testing work out their
// places from those current sizes, so they agree with the last layout. A drag only changes one
// ideal size and lays out again.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CANCELMODE()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {
// IsChildPane splits a pane's ID by 16 into row and column, so a larger grid would make IDs
// ambiguous.
const int kMaxPanes = 16;
// HitTest codes: 0 is no bar, 1 + col a column bar (at most 15 with 16 columns), and 101 + row a
// row bar. The two ranges must stay apart, as the drag code tells them by this base.
const int kRowBarBase = 101;
}  // namespace

// The gap is what the layout leaves between panes and where a bar can be grabbed; the splitter
// size is how thick the bar is drawn. The border of 2 matches the two one-pixel rings of
// splitBorder.
CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(7), m_cySplitter(7), m_cxSplitterGap(7), m_cySplitterGap(7), m_cxBorderShare(1),
      m_cyBorderShare(1), m_cxBorder(2), m_cyBorder(2), m_nRows(0), m_nCols(0), m_nMaxRows(0), m_nMaxCols(0),
      m_pRowInfo(nullptr), m_pColInfo(nullptr), m_bHasHScroll(FALSE), m_bHasVScroll(FALSE), m_bTracking(FALSE),
      m_htTrack(0), m_nTrackOffset(0) {}

CSplitterWnd::~CSplitterWnd() {
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
}

// Shares nSize among the entries, so that the current sizes and the gaps between those that show
// fill it. For 400 pixels, a gap of 7 and a first ideal size of 150, the first of two columns gets
// 150 and the last 400 - 150 - 7 = 243.
void CSplitterWnd::LayoutRowCol(CRowColInfo* pInfo, int nMax, int nSize, int nGap) {
  if (pInfo == nullptr || nMax <= 0) return;
  if (nSize < 0) nSize = 0;
  for (int i = 0; i < nMax - 1; ++i) {
    // An entry asked to be smaller than its minimum closes altogether: an ideal size of 30 with a
    // minimum of 50 becomes 0. The change is stored, so it stays closed until a new ideal size is
    // set.
    if (pInfo[i].nIdealSize < pInfo[i].nMinSize) pInfo[i].nIdealSize = 0;
    pInfo[i].nCurSize = pInfo[i].nIdealSize > 0 ? pInfo[i].nIdealSize : 0;
  }
  pInfo[nMax - 1].nCurSize = INT_MAX;  // the last one takes the rest
  int nLeft = nSize;
  for (int i = 0; i < nMax; ++i) {
    CRowColInfo& info = pInfo[i];
    if (nLeft == 0) {
      info.nCurSize = 0;
      continue;
    }
    // With 20 left, a gap of 7 and a minimum of 50, the entry before grows by 27. The first entry
    // has none before it, so it is kept even below its minimum.
    if (i > 0 && nLeft < info.nMinSize) {
      // Too little room for this one: hidden, and the one before takes the room and
      // the gap that would have separated them.
      info.nCurSize = 0;
      pInfo[i - 1].nCurSize += nLeft + nGap;
      nLeft = 0;
      continue;
    }
    if (info.nCurSize > nLeft) {
      info.nCurSize = nLeft;
      nLeft = 0;
    } else {
      nLeft -= info.nCurSize;
    }
    if (i < nMax - 1) {
      // With 5 pixels left and a gap of 7, the entry takes the 5 and all later ones get 0.
      if (nLeft > nGap) {
        nLeft -= nGap;
      } else {
        // No room for a gap and another entry: this one reaches the end.
        info.nCurSize += nLeft;
        nLeft = 0;
      }
    }
  }
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  if (pParentWnd == nullptr || pParentWnd->m_hWnd == NULL || m_hWnd != NULL) return FALSE;
  if (nRows < 1 || nRows > kMaxPanes || nCols < 1 || nCols > kMaxPanes) return FALSE;
  // An earlier attempt may have failed after allocating, so its arrays go first. New ones are in
  // place before the window is created, because a size message can already reach RecalcLayout.
  delete[] m_pRowInfo;
  delete[] m_pColInfo;
  m_nRows = m_nMaxRows = nRows;
  m_nCols = m_nMaxCols = nCols;
  m_pRowInfo = new CRowColInfo[(size_t)nRows]();
  m_pColInfo = new CRowColInfo[(size_t)nCols]();
  static char className[96];
  // The class is registered by the first splitter; later ones reuse the name kept here.
  if (className[0] == 0) {
    lstrcpynA(className,
              AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1)),
              sizeof className);
  }
  RECT rc = {0, 0, 0, 0};
  if (!CreateEx(0, className, NULL, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rc, pParentWnd, nID)) return FALSE;
  // The panes carry their own edges: a frame around the splitter drops its own.
  if (pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && (pParentWnd->GetExStyle() & WS_EX_CLIENTEDGE))
    pParentWnd->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  return TRUE;
}

// Puts a new view into an empty cell. The sizes are shared by the whole column and row, so the
// last view created in a column sets its width. They take effect at the next RecalcLayout, which
// is not called here.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
  if (m_hWnd == NULL || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || pViewClass == nullptr) return FALSE;
  if (GetPane(row, col) != nullptr) return FALSE;  // the cell is taken
  m_pColInfo[col].nIdealSize = sizeInit.cx;
  m_pRowInfo[row].nIdealSize = sizeInit.cy;
  CObject* pObject = pViewClass->CreateObject();
  // A class that does not give a window is refused, and the object made is deleted here.
  CWnd* pWnd = pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(pObject) : nullptr;
  if (pWnd == nullptr) {
    delete pObject;
    return FALSE;
  }
  CRect rect(CPoint(0, 0), sizeInit);
  // A view that fails deletes itself (PostNcDestroy).
  if (!pWnd->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, rect, this, (UINT)IdFromRowCol(row, col), pContext))
    return FALSE;
  return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = cyMin = 0;
  if (row < 0 || row >= m_nRows) return;
  cyCur = m_pRowInfo[row].nCurSize;
  cyMin = m_pRowInfo[row].nMinSize;
}

// Only stores the sizes: call RecalcLayout to see them. The minimum is the size below which the
// row closes.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  if (row < 0 || row >= m_nRows) return;
  m_pRowInfo[row].nIdealSize = cyIdeal;
  m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = cxMin = 0;
  if (col < 0 || col >= m_nCols) return;
  cxCur = m_pColInfo[col].nCurSize;
  cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nCols) return;
  m_pColInfo[col].nIdealSize = cxIdeal;
  m_pColInfo[col].nMinSize = cxMin;
}

// Finds the pane by its child ID, so no list of panes has to be kept. The result is null for an
// empty cell and for a child window without a permanent CWnd object.
CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (m_hWnd == NULL || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) return nullptr;
  return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

// The reverse of the pane IDs: an offset of 18 is row 1, column 2. Only direct children count, and
// the outputs, which may be NULL, are written only on success.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
  if (pWnd == nullptr || pWnd->m_hWnd == NULL || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  int nID = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
  if (nID < 0 || nID / 16 >= m_nRows || nID % 16 >= m_nCols) return FALSE;
  if (pRow != NULL) *pRow = nID / 16;
  if (pCol != NULL) *pCol = nID % 16;
  return TRUE;
}

// Null also when the frame's active view lies elsewhere, for example inside a nested splitter.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CFrameWnd* pFrame = AfxGetParentFrame(this);
  CWnd* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
  if (pView == nullptr || !IsChildPane(pView, pRow, pCol)) return nullptr;
  return pView;
}

// A pWnd given takes precedence over row and col. A view is activated through the frame so that
// GetActivePane finds it afterwards; other windows just get the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
  if (pPane == nullptr) return;
  CFrameWnd* pFrame = AfxGetParentFrame(this);
  if (pFrame != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView)))
    pFrame->SetActiveView(static_cast<CView*>(pPane));
  else
    pPane->SetFocus();
}

void CSplitterWnd::GetInsideRect(CRect& rect) const {
  ::GetClientRect(m_hWnd, &rect);
  if (m_bHasVScroll) rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  if (m_bHasHScroll) rect.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
}

// Adds up the sizes and gaps before the column. With a border of 2, a first column of 150 and a
// gap of 7, column 1 starts at 159 and the bar before it at 152.
int CSplitterWnd::ColumnStart(int col) const {
  int x = m_cxBorder;
  for (int i = 0; i < col && i < m_nCols; ++i) x += m_pColInfo[i].nCurSize + m_cxSplitterGap;
  return x;
}

int CSplitterWnd::RowStart(int row) const {
  int y = m_cyBorder;
  for (int i = 0; i < row && i < m_nRows; ++i) y += m_pRowInfo[i].nCurSize + m_cySplitterGap;
  return y;
}

void CSplitterWnd::RecalcLayout() {
  // Size messages can arrive before the grid has been set up.
  if (m_hWnd == NULL || m_nRows == 0 || m_nCols == 0) return;
  CRect rectInside;
  GetInsideRect(rectInside);
  CRect rectCells = rectInside;
  // Keeps room at the outer edge for the borders, which are drawn outside the cells.
  rectCells.DeflateRect(m_cxBorder, m_cyBorder);
  LayoutRowCol(m_pColInfo, m_nCols, rectCells.Width(), m_cxSplitterGap);
  LayoutRowCol(m_pRowInfo, m_nRows, rectCells.Height(), m_cySplitterGap);

  HDWP hDWP = ::BeginDeferWindowPos((m_nCols + 1) * (m_nRows + 1) + 1);
  int x = rectCells.left;
  for (int col = 0; col < m_nCols; ++col) {
    int y = rectCells.top;
    for (int row = 0; row < m_nRows; ++row) {
      CWnd* pPane = GetPane(row, col);
      if (pPane != nullptr) {
        CRect rect(x, y, x + m_pColInfo[col].nCurSize, y + m_pRowInfo[row].nCurSize);
        // A pane with its own edge covers the border around its cell.
        if ((pPane->GetExStyle() & WS_EX_CLIENTEDGE) || pPane->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
          rect.InflateRect(m_cxBorder, m_cyBorder);
        RECT rcOld;
        ::GetWindowRect(pPane->m_hWnd, &rcOld);
        ::MapWindowPoints(NULL, m_hWnd, (LPPOINT)&rcOld, 2);
        // Panes already in place are left out, which spares them needless moves during a drag.
        if (!::EqualRect(&rcOld, &rect) && hDWP != NULL)
          hDWP = ::DeferWindowPos(hDWP, pPane->m_hWnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
      }
      y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
    }
    x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
  }
  if (hDWP != NULL) ::EndDeferWindowPos(hDWP);
  // Without a DC this only invalidates the bars and borders. It comes after the layout because the
  // places are worked out from the new sizes.
  DrawAllSplitBars(nullptr, rectInside.right, rectInside.bottom);
}

// Each pass paints over the one before it, so the order matters. With a null pDC the same walk
// marks the areas for repainting instead.
void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) {
  // Pane borders: each cell grown by the border.
  for (int col = 0; col < m_nCols; ++col) {
    for (int row = 0; row < m_nRows; ++row) {
      int x = ColumnStart(col);
      int y = RowStart(row);
      CRect rect(x, y, x + m_pColInfo[col].nCurSize, y + m_pRowInfo[row].nCurSize);
      rect.InflateRect(m_cxBorder, m_cyBorder);
      OnDrawSplitter(pDC, splitBorder, rect);
    }
  }
  // Bars between columns run the whole height, bars between rows the whole width.
  for (int col = 0; col < m_nCols - 1; ++col) {
    int x = ColumnStart(col) + m_pColInfo[col].nCurSize;
    OnDrawSplitter(pDC, splitBar, CRect(x, 0, x + m_cxSplitter, cyInside));
  }
  for (int row = 0; row < m_nRows - 1; ++row) {
    int y = RowStart(row) + m_pRowInfo[row].nCurSize;
    OnDrawSplitter(pDC, splitBar, CRect(0, y, cxInside, y + m_cySplitter));
  }
  for (int col = 0; col < m_nCols - 1; ++col) {
    for (int row = 0; row < m_nRows - 1; ++row) {
      int x = ColumnStart(col) + m_pColInfo[col].nCurSize;
      int y = RowStart(row) + m_pRowInfo[row].nCurSize;
      OnDrawSplitter(pDC, splitIntersection, CRect(x, y, x + m_cxSplitter, y + m_cySplitter));
    }
  }
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rectArg) {
  // Invalidates without erasing, as the paint that follows fills the bars itself.
  if (pDC == nullptr) {
    ::InvalidateRect(m_hWnd, &rectArg, FALSE);
    return;
  }
  CRect rect = rectArg;
  switch (nType) {
    case splitBorder:
      // Two pixels, sunken.
      pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
      rect.DeflateRect(1, 1);
      pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNFACE));
      break;
    case splitBox:
      pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_WINDOWFRAME));
      rect.DeflateRect(1, 1);
      pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
      rect.DeflateRect(1, 1);
      pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
      break;
    case splitBar:
    case splitIntersection:
    default:
      pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
      break;
  }
}

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rectInside;
  GetInsideRect(rectInside);
  DrawAllSplitBars(&dc, rectInside.right, rectInside.bottom);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized window has no usable area, so the last layout is kept.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// Columns are tested first, so where two bars cross the column bar is taken. With the bar of
// column 0 at 152 and a gap of 7, x from 152 to 158 gives 1.
int CSplitterWnd::HitTest(CPoint pt) const {
  for (int col = 0; col < m_nCols - 1; ++col) {
    int x = ColumnStart(col) + m_pColInfo[col].nCurSize;
    if (pt.x >= x && pt.x < x + m_cxSplitterGap) return 1 + col;
  }
  for (int row = 0; row < m_nRows - 1; ++row) {
    int y = RowStart(row) + m_pRowInfo[row].nCurSize;
    if (pt.y >= y && pt.y < y + m_cySplitterGap) return kRowBarBase + row;
  }
  return 0;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Over a pane pWnd is that pane, and the cursor is not decided here.
  if (nHitTest == HTCLIENT && pWnd == this) {
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    int ht = m_bTracking ? m_htTrack : HitTest(pt);
    if (ht != 0) {
      ::SetCursor(::LoadCursor(NULL, ht >= kRowBarBase ? IDC_SIZENS : IDC_SIZEWE));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint pt) {
  int ht = HitTest(pt);
  if (ht == 0) {
    CWnd::OnLButtonDown(nFlags, pt);
    return;
  }
  m_htTrack = ht;
  m_bTracking = TRUE;
  // Remembers how far into the bar the pointer went down: a bar at 152 pressed at 155 gives 3.
  // Without this the bar would jump to the pointer at the first move.
  if (ht >= kRowBarBase)
    m_nTrackOffset = pt.y - (RowStart(ht - kRowBarBase) + m_pRowInfo[ht - kRowBarBase].nCurSize);
  else
    m_nTrackOffset = pt.x - (ColumnStart(ht - 1) + m_pColInfo[ht - 1].nCurSize);
  ::SetCapture(m_hWnd);
  ::SetCursor(::LoadCursor(NULL, ht >= kRowBarBase ? IDC_SIZENS : IDC_SIZEWE));
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint pt) {
  if (!m_bTracking) {
    CWnd::OnMouseMove(nFlags, pt);
    return;
  }
  // The bar follows the pointer as it was taken; the row or column before it gets
  // the new size (the layout keeps the others and clips to the window).
  if (m_htTrack >= kRowBarBase) {
    int row = m_htTrack - kRowBarBase;
    int cy = pt.y - m_nTrackOffset - RowStart(row);
    m_pRowInfo[row].nIdealSize = cy > 0 ? cy : 0;
  } else {
    int col = m_htTrack - 1;
    // The pointer at 200 with an offset of 3 and a column starting at 2 gives a width of 195. Left
    // of the column's start it is held at 0.
    int cx = pt.x - m_nTrackOffset - ColumnStart(col);
    m_pColInfo[col].nIdealSize = cx > 0 ? cx : 0;
  }
  RecalcLayout();
}

// The state is cleared before the capture is released, because ReleaseCapture sends
// WM_CAPTURECHANGED at once and OnCaptureChanged then runs inside this call. Capture that another
// window holds is left alone.
void CSplitterWnd::StopTracking() {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  m_htTrack = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (m_bTracking) {
    // Applies the final point first: OnMouseMove resizes only while tracking is still on.
    OnMouseMove(nFlags, pt);
    StopTracking();
    return;
  }
  CWnd::OnLButtonUp(nFlags, pt);
}

// Ends a drag that the system interrupts. The bar stays where it was last dragged; the old size is
// not restored.
void CSplitterWnd::OnCancelMode() {
  StopTracking();
  CWnd::OnCancelMode();
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
  // Another window took the capture, so there is nothing to release and only the state is cleared.
  if (pWnd != this) {
    m_bTracking = FALSE;
    m_htTrack = 0;
  }
  CWnd::OnCaptureChanged(pWnd);
}

// Passes on what the splitter does not handle, so that commands from controls in the panes reach
// the parent. Its nonzero answer counts as handled.
BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  HWND hParent = ::GetParent(m_hWnd);
  return hParent != NULL && (BOOL)::SendMessage(hParent, WM_COMMAND, wParam, lParam);
}

// Works like OnCommand, but a notification passed on counts as handled whatever the parent
// answers; the answer itself goes back through pResult.
BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent == NULL) return FALSE;
  *pResult = ::SendMessage(hParent, WM_NOTIFY, wParam, lParam);
  return TRUE;
}
