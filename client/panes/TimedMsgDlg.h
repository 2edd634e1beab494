// CTimedMsgDlg: the client's message box with a countdown. It shows a text, an
// icon by style and the seconds left, and ends itself with IDCANCEL when the count
// reaches 0. With Cancel disabled by the style only OK ends it early.
#pragma once

#include <afxwin.h>

class CTimedMsgDlg : public CDialog {
public:
  explicit CTimedMsgDlg(CWnd* pParent = NULL);
  ~CTimedMsgDlg() override;

  // The window title; an empty one keeps the template's caption.
  void SetTitle(LPCTSTR title) { m_strTitle = title; }
  void SetText(LPCTSTR text) { m_strText = text; }
  // 0 or less: the box ends at once with IDCANCEL.
  void SetSeconds(int seconds) { m_nSeconds = seconds; }
  // 0, 1, 16, 48 as the message-box flags; see GetTimedMsgLook.
  void SetStyle(int style) { m_nStyle = style; }

  int GetSecondsLeft() const { return m_nSeconds; }
  BOOL IsCancelAllowed() const { return m_bCancelAllowed; }

  static const UINT_PTR kCountTimer = 1;
  // The period of the count's timer for the boxes opened from now on: a second.
  // Tests that send the ticks themselves give a period that never runs out.
  static void SetTickPeriod(UINT ms) { s_nTickMs = ms; }
  static UINT GetTickPeriod() { return s_nTickMs; }
  static const UINT kDefaultTickMs = 1000;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Escape, the close box, Alt+F4 and Cancel all come here; ignored while the
  // style disables Cancel.
  void OnCancel() override;
  // Greys the close box and disables Cancel.
  void DisableClose();

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  static UINT s_nTickMs;
  CString m_strTitle;
  CString m_strText;
  int m_nSeconds;
  UINT_PTR m_nTimer;
  int m_nStyle;
  BOOL m_bCancelAllowed;
};
