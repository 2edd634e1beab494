// CCountdownDlgBase: what the game-frame library's two countdown message boxes
// share: a text, an icon and buttons by type, the seconds left counted down once a
// second, and the growing of the box to fit its text. The templates are the
// game's: button 1 (OK), button 2 (Cancel), static 1010 (the text), static 1011
// (the seconds) and an icon static 1012.
#pragma once

#include <afxwin.h>

const UINT kCountdownTextId = 1010;
const UINT kCountdownSecondsId = 1011;
const UINT kCountdownIconId = 1012;
const UINT kCountdownTemplate = 143;
const UINT kCountdownTemplateOkFocused = 149;
const WORD kCountdownSound = 29014;

class CCountdownDlgBase : public CDialog {
public:
  CCountdownDlgBase(UINT nIDTemplate, CWnd* pParent);
  ~CCountdownDlgBase() override;

  void SetCaptions(LPCTSTR ok, LPCTSTR cancel) {
    m_strOk = ok != nullptr ? ok : "";
    m_strCancel = cancel != nullptr ? cancel : "";
  }
  void SetText(LPCTSTR text) { m_strText = text != nullptr ? text : ""; }
  void SetType(int type) { m_nType = type; }
  void SetExtraHeight(int height) { m_nExtraHeight = height; }
  void SetExtraWidth(int width) { m_nExtraWidth = width; }
  void SetOkOnly(int okOnly) { m_nOkOnly = okOnly; }
  void SetOkFocused(int focused) { m_nOkFocused = focused; }
  int GetSeconds() const { return m_nSeconds; }
  int GetExtraHeight() const { return m_nExtraHeight; }
  UINT_PTR GetTimerId() const { return m_nTimer; }

  static const UINT_PTR kCountTimer = 1;
  // The count's period for boxes opened from now on (a second); tests that send
  // the ticks themselves give one that never runs out.
  static void SetTickPeriod(UINT ms) { s_nTickMs = ms; }

protected:
  // Cancel disabled and the system menu's Close greyed.
  virtual void DisableClose();
  // Without extras given, the text's measured height beyond static 1010's becomes
  // the extra height.
  virtual void MeasureText();
  virtual void GrowHeight();
  virtual void GrowWidth();
  // OK only: Cancel hidden (it stays enabled) and OK centred.
  virtual void CenterOkButton();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  // The count ran out: Cancel when it is enabled, else OK.
  void EndByCount();
  BOOL IsCancelEnabled();

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  void KillCount();
  void MoveItem(UINT id, int dx, int dy, int dw, int dh);

  CString m_strOk;
  CString m_strCancel;
  CString m_strText;
  int m_nOkFocused;
  int m_nOkOnly;
  int m_nExtraHeight;
  int m_nExtraWidth;
  int m_nSeconds;
  COLORREF m_crText;
  UINT_PTR m_nTimer;
  int m_nType;

private:
  static UINT s_nTickMs;
};
