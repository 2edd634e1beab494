// CSplitterWnd: a static grid of panes (views, or further splitters) separated by
// bars that the user drags. The grid's arithmetic (LayoutRowCol) works on the row
// and column records alone, so it can be checked without a window; the drawing of
// every bar, box and pane border goes through the virtual OnDrawSplitter, which a
// derived splitter replaces to change the look.
#pragma once

#include "AfxFrameIds.h"
#include "CreateContext.h"
#include "Wnd.h"

class CDC;

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

public:
  CSplitterWnd();
  ~CSplitterWnd() override;

  // One row or column: the size below which it is hidden, the size it asks for and
  // the size the last layout gave it.
  struct CRowColInfo {
    int nMinSize;
    int nIdealSize;
    int nCurSize;
  };
  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };

  // nRows x nCols panes (at most 16 each); the window is a child with id nID (a pane
  // id of the parent when the parent is itself a splitter).
  virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                            UINT nID = AFX_IDW_PANE_FIRST);
  // A view of pViewClass in cell (row, col), asking for sizeInit.
  virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  CWnd* GetPane(int row, int col) const;
  BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
  int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
  // The pane of the frame's active view, when it is one of this splitter's.
  virtual CWnd* GetActivePane(int* pRow = NULL, int* pCol = NULL);
  virtual void SetActivePane(int row, int col, CWnd* pWnd = NULL);

  // Lays the panes out in the client area and has the bars redrawn.
  virtual void RecalcLayout();
  // The client area less the scroll bars (a static splitter has none).
  virtual void GetInsideRect(CRect& rect) const;
  // Paints (pDC) or invalidates (NULL) one part in the system's look.
  virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
  // Every pane border, bar and crossing of bars, inside cxInside by cyInside.
  virtual void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);

  // Shares nSize among nMax entries with nGap between neighbours: every entry but the
  // last gets its ideal size (0 when below its minimum) as far as the room allows,
  // the last takes what remains; an entry that would get less than its minimum is
  // hidden and its room goes to the entry before it.
  static void LayoutRowCol(CRowColInfo* pInfo, int nMax, int nSize, int nGap);

  // Metrics (pixels): bar width and height, the gap between panes, the part of a bar
  // that overlaps the pane borders, and the border around each pane.
  int m_cxSplitter, m_cySplitter;
  int m_cxSplitterGap, m_cySplitterGap;
  int m_cxBorderShare, m_cyBorderShare;
  int m_cxBorder, m_cyBorder;
  int m_nRows, m_nCols;
  int m_nMaxRows, m_nMaxCols;
  CRowColInfo* m_pRowInfo;
  CRowColInfo* m_pColInfo;
  BOOL m_bHasHScroll, m_bHasVScroll;

protected:
  // Which bar a point is on: 1 + column for the bar after that column, 101 + row for
  // the bar after that row, 0 for none.
  int HitTest(CPoint pt) const;
  // Left (or top) edge of a column (row) in client coordinates.
  int ColumnStart(int col) const;
  int RowStart(int row) const;
  void StopTracking();

  // Commands and notifications of the panes go on to the parent (the frame).
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnCancelMode();
  afx_msg void OnCaptureChanged(CWnd* pWnd);

  BOOL m_bTracking;
  int m_htTrack;
  int m_nTrackOffset;  // from the bar's leading edge to the point where it was taken

  DECLARE_MESSAGE_MAP()
};
