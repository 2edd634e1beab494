// CCommThread: the notice thread. It owns a hidden window and the status notice,
// which it shows, changes and hides on thread messages from the main thread, and
// it relays every pushed server message to the main frame.
#pragma once

#include <afxwin.h>

#include "client/NoticeDlg.h"

class CCommThread : public CWinThread {
  DECLARE_DYNCREATE(CCommThread)

public:
  CCommThread();
  ~CCommThread() override;

  BOOL InitInstance() override;

  // Set by the creator before the thread runs: signalled once the notice exists
  // (or its creation failed). The thread does not own it.
  HANDLE m_hReady;
  // The notice's window once m_hReady is signalled (NULL when it could not be made).
  HWND GetNoticeWindow() const { return m_hNoticeWnd; }

protected:
  afx_msg void OnQuit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNetMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnShowNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnHideNotice(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSetNoticeText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  CWnd m_wndHidden;
  CNoticeDlg m_dlg;
  HWND m_hNoticeWnd;
};
