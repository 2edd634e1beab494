// CGameFrameWnd: the main frame window of a card game built on the game-frame
// library (the game's frame derives from it). It watches the lobby window, takes
// the lobby's table data and player events, hands server messages to the game,
// asks before the player leaves a running game and tells the lobby when the game
// ends, reacts to a lost connection and to a player who left, applies skins and
// downloads the room's notice files.
//
// One ending at a time: a close that arrives while the close handling waits in one
// of its boxes is remembered and handled once the box returns, so the window is
// destroyed once and the lobby told once.
#pragma once

#include <afxext.h>

#include "frame/GameFrameHooks.h"
#include "platform/afx/CList.h"

class CGameTableView;
struct NoticeDownload;

class CGameFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CGameFrameWnd)

public:
  CGameFrameWnd();
  ~CGameFrameWnd() override;

  // The game's way to open the skin menu below one of its buttons: the rectangle
  // (left, top, right, bottom, relative to the frame window) is read only during
  // this send, from the frame's own thread. Returns the message's result.
  static LRESULT SendSkinMenu(HWND frame, const int32_t rect[4]);

  // ---- the game's hooks ----
  virtual int GetSkinMenuFlags() { return 0; }
  virtual CGameTableView* GetTableView() { return nullptr; }
  virtual IGameChatView* GetChatView() { return nullptr; }
  virtual IGamePlayerView* GetPlayerView() { return nullptr; }
  virtual CWnd* GetExtraView() { return nullptr; }
  // Lobby data of type 13 (deciphered), with its length.
  virtual void OnLobbyData13(const BYTE* data, size_t size) {}
  virtual void OnSkinApplied() {}
  virtual void OnDisconnected();
  virtual void OnPlayerLeft(const PlayerLeftData& left);
  // Nonzero: the player leaves the running game.
  virtual int ConfirmExit();
  virtual int GetPanelHeight();
  virtual void SetPeriodicTimer(int seconds);
  virtual void StartPeriodicTimer() { SetPeriodicTimer(60); }

  // ---- skins and notice files ----
  void ApplySkin(LPCTSTR iniPath);
  // Starts one notice-file download; FALSE when none was started (no host, no
  // folder, too many running).
  BOOL QueueNoticeDownload();
  void ShowNoticeText(LPCTSTR text);
  int GetPendingDownloadCount() const { return (int)m_downloads.GetCount(); }

  // 1 (the default): a lobby's player-left data stops the table and closes the
  // game 3 seconds later; 0 ignores it.
  int m_nPlayerLeftHandling;

  DWORD GetLastMessageTick() const { return m_dwLastMessageTick; }

  enum {
    kLobbyTimer = 1,
    kNoticeTimer = 2,
    kCloseTimer = 3,
    kSkinTimer = 4,
    kPeriodicTimer = 5,
    kIdleTimer = 1005,
  };
  // Downloads that may run at once.
  static const int kMaxPendingDownloads = 8;
  // How long the frame's end waits for running downloads to stop.
  static const DWORD kDownloadStopWaitMs = 1500;
  // How long the frame's end waits for the browser openings it asked for.
  static const DWORD kBrowserStopWaitMs = 1500;

protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void ActivateFrame(int nCmdShow = -1) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnTableData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEnter(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinMenu(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinCommand(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNoticeDownloaded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBrowserDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNetMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The close handling's checks: TRUE when the window is to close.
  virtual BOOL CanClose();
  void HandleLobbyData(ULONG_PTR type, const BYTE* data, size_t size);
  void StopTimer(UINT_PTR* timer);
  void StopAllDownloads(DWORD waitMs);

  UINT_PTR m_nLobbyTimer;
  UINT_PTR m_nNoticeTimer;
  UINT_PTR m_nCloseTimer;
  UINT_PTR m_nPeriodicTimer;
  CList<NoticeDownload*, NoticeDownload*> m_downloads;
  DWORD m_dwLastMessageTick;

private:
  BOOL m_bInClose;       // the close handling runs (maybe inside a box)
  BOOL m_bCloseAgain;    // a close came meanwhile
  BOOL m_bLobbyNotified; // the exit notice went out
  UINT m_nDownloadSequence;
};
