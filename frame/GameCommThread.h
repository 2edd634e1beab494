// CGameCommThread: the game-frame library's notice thread. It owns a hidden
// window and the busy-bar dialog, shows and hides short texts on posted thread
// messages without blocking the game, and relays the server connection's messages
// to the game's frame window. One runs per process; Start and Stop manage it, and
// Stop waits on a handle of its own, so the thread object may delete itself.
#pragma once

#include <afxwin.h>

#include "frame/WaitBarDlg.h"

class CGameCommThread : public CWinThread {
  DECLARE_DYNCREATE(CGameCommThread)

public:
  CGameCommThread();
  ~CGameCommThread() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // Starts the process's notice thread (nothing when one runs) and waits until its
  // dialog exists. FALSE when no thread could be started.
  static BOOL Start();
  // Posts the quit message and waits up to waitMs for the thread to end; a thread
  // still running then is terminated. Nothing when none runs.
  static void Stop(DWORD waitMs);
  static CGameCommThread* GetRunning();
  static DWORD GetRunningId();

  // The window that receives the relayed server messages (the process's one
  // target of net/NetMessageRelay.h). Set through the thread message
  // WM_FRAME_NOTICE_FORWARD (or directly); cleared by the frame window as it is
  // destroyed, on its own thread: after ClearForwardWindow returns nothing more is
  // posted to hWnd, and what was queued for it is freed there.
  static void SetForwardWindow(HWND hWnd);
  static void ClearForwardWindow(HWND hWnd);
  static HWND GetForwardWindow();

  // The busy-bar dialog's window (null until the thread made it).
  HWND GetDialogWindow() const { return m_hDialog; }
  CWaitBarDlg& GetDialog() { return m_dlg; }

protected:
  afx_msg void OnForward(WPARAM wParam, LPARAM lParam);
  afx_msg void OnQuit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnShow(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNetMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  CWnd m_wndHidden;
  CWaitBarDlg m_dlg;
  HWND m_hDialog;
  HANDLE m_hReady;
};
