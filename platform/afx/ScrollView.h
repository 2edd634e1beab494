// CScrollView: a view larger than its window, scrolled with its scroll bars. Only the
// MM_TEXT mapping is kept (sizes in pixels); a total size of 0 by 0 shows no bars.
#pragma once

#include "View.h"

#ifndef MM_TEXT
#define MM_TEXT 1
#endif

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)

public:
  CScrollView();

  static const SIZE sizeDefault;  // a page or line of a tenth of the total, as asked

  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  CSize GetTotalSize() const { return m_totalLog; }
  CPoint GetScrollPosition() const;
  void ScrollToPosition(POINT pt);
  int GetMapMode() const { return m_nMapMode; }

  void OnPrepareDC(CDC* pDC, void* pInfo = NULL) override;

protected:
  void UpdateBars();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

  int m_nMapMode;
  CSize m_totalLog;
  CSize m_pageDev;
  CSize m_lineDev;
  BOOL m_bInsideUpdate;

  DECLARE_MESSAGE_MAP()

private:
  void ScrollBy(int nBar, int nNewPos);
  void OnScroll(int nBar, UINT nSBCode);
};
