// CStyledSplitterWnd: a splitter with slimmer bars (5 pixels, no overlap with the
// one-pixel pane borders) and five ways of painting its bars and pane borders:
//   0 the system's bars with a single 3-D border around each pane (shadow above
//     and left, highlight below and right);
//   1 bars filled with the colour, borders grey text over highlight;
//   2 bars tiled with the bar bitmaps (by the bar's shape), no borders;
//   3 as 2 with the grip bitmap at each bar's top-left corner;
//   4 flat bars and borders in the colour.
// Panes with a client edge sit one pixel into the border around their cell.
// The splitter does not own the bitmaps: they must outlive it.
#pragma once

#include <afxext.h>

#include "ui/SplitterSizes.h"

class CStyledSplitterWnd : public CSplitterWnd {
  DECLARE_DYNAMIC(CStyledSplitterWnd)

public:
  CStyledSplitterWnd();
  ~CStyledSplitterWnd() override;

  // The look; a style outside 0..4 paints nothing (and invalidates nothing).
  void SetSplitterStyle(int style) { m_nStyle = style; }
  int GetSplitterStyle() const { return m_nStyle; }
  // The bar and border colour of styles 1 and 4.
  void SetSplitterColor(COLORREF colour) { m_color = colour; }
  COLORREF GetSplitterColor() const { return m_color; }
  // The tiles of styles 2 and 3: for bars at least as high as wide (between
  // columns), for bars wider than high (between rows), and the grip of style 3.
  void SetSplitterBitmaps(HBITMAP vertical, HBITMAP horizontal, HBITMAP grip);

  void RecalcLayout() override;
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;

  // Fills rect with copies of the bitmap on the grid anchored at the client origin.
  void TileBitmap(CDC* pDC, HBITMAP bitmap, const RECT* rect);
  // Copies the whole bitmap to point; nothing for a bitmap without width.
  void DrawGripBitmap(CDC* pDC, HBITMAP bitmap, const POINT* point);

private:
  void PlacePane(HDWP* defer, CWnd* pane, int x, int y, int width, int height);

  int m_nStyle;
  COLORREF m_color;
  HBITMAP m_hVerticalBar;
  HBITMAP m_hHorizontalBar;
  HBITMAP m_hGrip;
};
