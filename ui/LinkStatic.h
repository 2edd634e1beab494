// CLinkStatic: a dialog's static text made into a link. The text is drawn
// transparently in a link colour and in a hover colour while the pointer is over
// it (the control then holds the mouse capture), it shows a hand pointer of its
// own and a tooltip with its text, and its clicks reach the parent as STN_CLICKED.
// Set-up runs in PreSubclassWindow, when the dialog's data exchange binds it.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

class CLinkStatic : public CStatic {
  DECLARE_DYNAMIC(CLinkStatic)

public:
  CLinkStatic();
  ~CLinkStatic() override;

  // hover (COLORREF)-1: the system's highlight colour. Repaints when the window
  // exists.
  void SetColors(COLORREF link, COLORREF visited, COLORREF hover = (COLORREF)-1);
  COLORREF GetLinkColor() const { return m_linkColor; }
  COLORREF GetVisitedColor() const { return m_visitedColor; }
  COLORREF GetHoverColor() const { return m_hoverColor; }
  // The pointer shown over the control, NULL for none of its own. Before the
  // control is bound a cursor takes the place of the hand pointer; after, it
  // replaces whatever was loaded. The caller keeps its cursor: the control
  // destroys only the hand pointer it copied itself.
  void SetHoverCursor(HCURSOR cursor);
  HCURSOR GetHoverCursor() const { return m_hHoverCursor; }
  // The tooltip's text; the window text when it is empty at binding.
  void SetTipText(LPCTSTR text) { m_tipText = text; }
  const CString& GetTipText() const { return m_tipText; }
  BOOL IsHovered() const { return m_bHovered; }
  CToolTipCtrl& GetToolTip() { return m_tooltip; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The help program whose cursor 106 is the hand pointer, in the Windows folder.
  static const char kHelpProgram[];
  static const WORD kHandCursorId = 106;

protected:
  void PreSubclassWindow() override;

  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  DECLARE_MESSAGE_MAP()

private:
  void LoadHandCursor();
  void ReleaseCursor();
  void Redraw();

  COLORREF m_linkColor;
  COLORREF m_visitedColor;
  COLORREF m_hoverColor;
  BOOL m_bHovered;
  CString m_tipText;
  CFont m_font;
  HCURSOR m_hHoverCursor;
  BOOL m_bOwnsCursor;
  CToolTipCtrl m_tooltip;
};
