// CNoticeDlg: the small borderless status notice with its text and busy bar. It
// lives on the notice thread, which shows, changes and hides it.
#pragma once

#include <afxwin.h>

#include "ui/WaitBar.h"

class CNoticeDlg : public CDialog {
public:
  CNoticeDlg();
  ~CNoticeDlg() override;

  // Modeless, hidden, from template 135.
  BOOL Create(CWnd* pParent);

  // Sets the text; with seconds above 0 the notice hides that long after (a
  // later show restarts the count), with 0 a running count keeps running.
  void ShowText(LPCTSTR text, int seconds);
  void SetText(LPCTSTR text);
  void HideNotice();
  UINT_PTR GetHideTimer() const { return m_nHideTimer; }

  // Lobby sign answers (WM_COPYDATA type 14) reach this window on the notice
  // thread; the lobby link installs the function that takes them.
  typedef void (*SignAnswerHandler)(const void* data, DWORD size);
  static void SetSignAnswerHandler(SignAnswerHandler handler);

  static const UINT_PTR kHideTimer = 100;
  static const ULONG_PTR kSignAnswerType = 14;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc never close the notice.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  CWaitBar m_bar;
  UINT_PTR m_nHideTimer;
};
