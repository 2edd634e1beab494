// CWaitBarDlg: the notice thread's small busy-bar dialog (template 142 of the
// game: the busy bar 1008 and the text 1009). Its background and bar colours come
// from the current skin's ini file; it also receives the lobby's sign answers.
//
// The skin ini path reaches it as WM_FRAME_SKINPATH with a heap copy that the
// dialog writes and frees; only copies made by SendSkinPath are taken, so that a
// message of another process never names memory to write or free.
#pragma once

#include <afxwin.h>

#include "ui/WaitBar.h"

const UINT kWaitBarDlgTemplate = 142;
const UINT kWaitBarDlgBarId = 1008;
const UINT kWaitBarDlgTextId = 1009;

class CWaitBarDlg : public CDialog {
public:
  CWaitBarDlg();
  ~CWaitBarDlg() override;

  BOOL Create(CWnd* pParent);
  // Shows the text; seconds above 0 hide it that long after (at most a day).
  void ShowText(LPCTSTR text, int seconds);
  // Reads the skin ini path's background and colours.
  void LoadSkin();
  // Sends dialog (on its own thread or another one) a copy of path, which the
  // dialog takes as its skin ini path. FALSE when the dialog did not take it (no
  // window, or it went during the send): the copy is then freed here.
  static BOOL SendSkinPath(HWND dialog, LPCTSTR path);

  UINT_PTR GetHideTimer() const { return m_nHideTimer; }
  HBITMAP GetBackground() const { return m_hBackground; }
  const CString& GetSkinIniPath() const { return m_strSkinIni; }
  CWaitBar& GetBar() { return m_bar; }

  static const UINT_PTR kHideTimer = 100;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the dialog open.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnSkinPath(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  DECLARE_MESSAGE_MAP()

  void DrawBackground(CDC* pDC, const CRect& rect);
  void PlaceOverGame();

  UINT_PTR m_nHideTimer;
  HBITMAP m_hBackground;
  CWaitBar m_bar;
  CString m_strSkinIni;
};
