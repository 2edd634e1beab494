// A small card game of the project's own built on the game-frame library: its
// application, frame, table view, chat-and-list form view, server connection
// (the card game's enter, leave and game-running requests) and skin manager. The
// tests drive it in-process and as its own program under the test lobby.
#pragma once

#include <afxext.h>

#include <string>
#include <vector>

#include "frame/GameFrameApp.h"
#include "frame/GameFrameWnd.h"
#include "frame/GameTableView.h"

class CSampleConnection : public CGameFrameConnection {
public:
  CSampleConnection();
  ~CSampleConnection() override;

  BOOL SetServerKey(const BYTE* key);
  // Connects to the game server (which speaks first), notices to notifyThread.
  BOOL Connect(LPCTSTR host, int port, DWORD notifyThread);

  int QueryGameRunning() override;
  int EnterTable(CString& message) override;
  void LeaveTable(int userId, int chair) override;
  int RequestLeave(CString& message, int userId, int chair) override;
  void OnPeriodicTimer() override { ++PeriodicTicks; }

  int PeriodicTicks = 0;
  int LeaveCalls = 0;
  int RequestLeaveCalls = 0;
  // The refusal RequestLeave gives (empty: leaving is allowed).
  CString RefuseLeave;

private:
  // Sends a request; with wait, the reply's code and body. FALSE when it failed.
  BOOL Send(int32_t id, const void* body, int32_t size, BOOL wait, DWORD timeoutMs, int32_t* code,
            std::vector<BYTE>* reply);
  BYTE m_key[16];
};

class CSampleSkin : public CGameSkin {
public:
  // Fills the skin map from "<folder>skins\<name>\skin.ini".
  void FindSkins(LPCTSTR programFolder);
  BOOL Load(LPCTSTR iniPath) override;
  // Shows the menu of skins; with a scripted choice, returns it without a menu.
  int TrackMenu(int x, int y, int flags) override;

  int ScriptedChoice = 0;
  int LoadCalls = 0;
  COLORREF TableColor = RGB(16, 88, 56);
  CString Names[64];
};

class CSampleTableView : public CGameTableView {
  DECLARE_DYNCREATE(CSampleTableView)

public:
  CSampleTableView();
  ~CSampleTableView() override;
  void StopTable() override { ++StopCalls; }
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  // Makes the table's background in the skin's colour.
  void SetTableColor(COLORREF colour);

  int StopCalls = 0;

protected:
  afx_msg void OnPaint();
  // The colour of the last paint that was logged ("drawn RRGGBB"), so that a test
  // of the sample's own program knows when a new skin is on the screen.
  COLORREF m_crLoggedPaint = CLR_INVALID;
  DECLARE_MESSAGE_MAP()
};

class CSampleChatView : public CGameFormView, public IGameChatView, public IGamePlayerView {
  DECLARE_DYNCREATE(CSampleChatView)

public:
  CSampleChatView();
  void AppendNotice(LPCTSTR text) override;
  void OnWatcherJoined(const PlayerInfo& watcher) override;
  void AddWatcher(const PlayerInfo& watcher) override;
  void AddLine(LPCTSTR text);

  std::vector<std::string> Notices;
  std::vector<int> WatchersAdded;
  std::vector<int> WatchersAnnounced;

protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The base paints nothing behind the controls: the form fills it.
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSkinButton();
  DECLARE_MESSAGE_MAP()
};

class CSampleFrame : public CGameFrameWnd {
  DECLARE_DYNCREATE(CSampleFrame)

public:
  CSampleFrame();
  ~CSampleFrame() override;

  // The frame with its two panes, shown; FALSE when it could not be made.
  BOOL CreateSample();

  CGameTableView* GetTableView() override { return m_pTable; }
  IGameChatView* GetChatView() override { return m_pChat; }
  IGamePlayerView* GetPlayerView() override { return m_pChat; }
  void OnSkinApplied() override;
  void OnLobbyData13(const BYTE* data, size_t size) override { Data13Sizes.push_back((int)size); }
  int ConfirmExit() override;

  CSampleTableView* m_pTable = nullptr;
  CSampleChatView* m_pChat = nullptr;
  int Entered = 0;
  int ConfirmCalls = 0;
  std::vector<int> ShownUsers;
  std::vector<int> Data13Sizes;
  static LONG s_liveFrames;

protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnEntered(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowUser(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CSplitterWnd m_splitter;
};

class CSampleGameApp : public CGameFrameApp, public IGameMessageHandler {
public:
  CSampleGameApp();
  ~CSampleGameApp() override;

  // The program's start: the lobby's launch line, the keys from the game's ini,
  // the notice thread, the connection, the frame, and the lobby told.
  BOOL InitInstance() override;
  int ExitInstance() override;

  int IsGameRunning() override { return m_bRunning; }
  IGameMessageHandler* GetMessageHandler() override { return m_bNoHandler ? nullptr : this; }
  CGameSkin* GetSkin() override { return m_bNoSkin ? nullptr : &m_skin; }
  CGameFrameConnection* GetConnection() override { return m_pConnection; }
  int GetPanelRows() override { return m_nPanelRows; }
  void OnServerMessage(int id, const NetMessage& message) override;

  // The launch values from a launch line; FALSE when it is no lobby's.
  BOOL TakeLaunchLine(LPCTSTR line);
  // The image lists, made once.
  void MakePortraitLists();

  CSampleConnection* m_pConnection = nullptr;
  CSampleSkin m_skin;
  int m_bRunning = 0;
  int m_nPanelRows = 2;
  BOOL m_bNoHandler = FALSE;
  BOOL m_bNoSkin = FALSE;
  std::vector<int> ServerMessages;
  CString m_strServerHost;
  int m_nServerPort = 0;
  int m_nRoomId = 0;
  int m_nLobbyValue = 0;
};

CSampleGameApp* GetSampleApp();

// With DORQ_SAMPLE_LOG naming a file, the sample game appends what happens to it
// there, one line each ("entered", "message 100998", "skin <path>", "exit"), so
// that a test running it as its own program can follow it.
void SampleLog(const char* format, ...);
