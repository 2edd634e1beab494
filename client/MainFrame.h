// CMainFrame: the client's only top-level window. It lays out the panes (the card
// table on the left; the advert, the player list and the chat on the right; the
// control bar above), takes the lobby's records and every pushed server message,
// hands each message to the panes and to its own handlers (ServerDispatch), runs
// its three timers and carries out every way the client ends, one at a time
// (CEndingGuard).
#pragma once

#include <afxext.h>

#include <cstdint>

#include "client/FrameEndings.h"
#include "client/GameMessages.h"
#include "client/LobbyLink.h"
#include "client/ServerDispatch.h"
#include "client/panes/ChatBarResources.h"
#include "client/panes/GameCtrlBar.h"
#include "client/panes/PlayerView.h"
#include "ui/StyledSplitterWnd.h"

class CAdvertView;
class CChatView;
class CGameApp;
class CPlayerView;
class CTableView;
class CUserInfoDlg;

class CMainFrame : public CFrameWnd, private IServerMessageTarget, private IPlayerViewHost {
  DECLARE_DYNCREATE(CMainFrame)

public:
  CMainFrame();
  ~CMainFrame() override;

  // The frame's window class.
  static const char kWindowClass[];
  // The timers' ids.
  static const UINT_PTR kLobbyTimer = 1;   // 1000 ms: ends the client when the lobby's window is gone
  static const UINT_PTR kNoticeTimer = 2;  // the room's period: another notice download
  static const UINT_PTR kLeftTimer = 3;    // 3000 ms after a player left: ends the client
  static const UINT kLobbyTimerMs = 1000;
  static const UINT kLeftTimerMs = 3000;
  // How long the end-of-table boxes count down.
  static const int kTableEndSeconds = 5;
  static const int kPlayerQuitSeconds = 15;
  static const int kLeaveQuestionSeconds = 5;
  static const int kPlayerLeftNoticeSeconds = 3;
  // The control bar's commands.
  enum { ID_GAME_HELP = 1001, ID_GAME_EXIT = 1002, ID_GAME_RULES = 1003, ID_GAME_SETTINGS = 1004 };

  // ---- the panes (null until made; the chat pane null while its fallback stands) ----
  CTableView* GetTableView() const { return m_pTableView; }
  CAdvertView* GetAdvertView() const { return m_pAdvertView; }
  CWnd* GetPlayerPane() const { return m_pPlayerPane; }
  CPlayerView* GetPlayerView() const;
  CChatView* GetChatView() const { return m_pChatView; }
  CGameCtrlBar& GetCtrlBar() { return m_wndCtrlBar; }

  // ---- state, for the tests ----
  int TableGoesOn() const { return m_nTableGoesOn; }
  UINT_PTR GetTimerId(int timer) const { return timer == 1 ? m_nTimer1 : timer == 2 ? m_nTimer2 : m_nTimer3; }
  const CEndingGuard& Ending() const { return m_ending; }
  DWORD LastServerMessageTick() const { return m_dwLastServerMessage; }

  // Posts WM_CLOSE to the frame unless one of the frame's own is queued already.
  void PostClose();

  // ---- handlers, public for the tests' sake ----
  void OnConnectionLost() override;
  void ForwardToLobby(const LobbyNoteMsg& msg) override;
  void OnSilverShort(const ChairMsg& msg) override;
  void OnScoreShort(const ChairMsg& msg) override;
  void OnScoreOver(const ChairMsg& msg) override;
  void OnPlayerQuit(const PlayerQuitMsg& msg) override;
  void OnLookOnLeft(const LookOnLeftMsg& msg) override;
  void OnPlayerLeft(const PlayerLeftData& data);
  void ShowUserInfo(const PlayerInfo& record);

protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  void ActivateFrame(int nCmdShow = -1) override;

  // Seams: the application, and the screen's size that the panes are measured by.
  virtual CGameApp* App() const;
  virtual CSize ScreenSize() const;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnGameRules();
  afx_msg void OnGameSettings();
  afx_msg void OnGameHelp();
  afx_msg void OnExit();
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg LRESULT OnServerMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEndingBox(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNoticeDownloaded(WPARAM wParam, LPARAM lParam);
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  // ---- IPlayerViewHost ----
  IPlayerListChat* GetPlayerListChat() override;
  int CountBottomHandCards() override;

  // ---- IServerMessageTarget: the panes' handlers ----
  BOOL HasChatPane() const override { return m_pChatView != nullptr; }
  void PlayersLookRequest(const AskLookMsg& msg) override;
  void PlayersGameResult(const GameOverMsg& msg) override;
  void PlayersClearAllowed() override;
  void ChatPlayerStarted(const EnterGameRequest& msg) override;
  void ChatLookPermission(const LookAnswerMsg& msg) override;
  void TablePlayerReady(const EnterGameRequest& msg) override;
  void TableCardsPlayed(const CardsPlayedMsg& msg) override;
  void TablePlayerPassed(const PassedMsg& msg) override;
  void TableGameOver(const GameOverMsg& msg) override;
  void TablePartnerCards(const HandShownMsg& msg) override;
  void TableGameDrawn(const HandShownMsg& msg) override;
  void TableGameStart(const GameStartMsg& msg) override;
  void TableLookAnswer(const LookAnswerMsg& msg) override;
  void TableExchangeActivity(const ExchangeActivityMsg& msg) override;
  void TableTicketsWon(const TicketsWonMsg& msg) override;

  // The panes' part of the lobby's records and of entering.
  static CRuntimeClass* PlayerPaneClass();
  void BindPanes();
  void PanesEntered(BOOL tableToo);
  void PanesWatcherJoined(const PlayerInfo& record, BOOL wasListed, const PlayerInfo& before);
  void PanesWatcherLeft(const PlayerInfo& record);
  void ShowWatcherRoundHeader();
  void StopTableClock();
  BOOL TableClockRunning() const;
  void ShowUserInfoDialog(const PlayerInfo& record);
  void DestroyUserInfoDialog();

  // A box that ends the table: shown when no other is open, then WM_CLOSE.
  void EndTableWithBox(const CString& text, int seconds);
  void OnTableEndNotice(UINT formatId, const ChairMsg& msg);
  BOOL CreateCtrlBar();

  UINT_PTR m_nTimer1;
  UINT_PTR m_nTimer2;
  UINT_PTR m_nTimer3;
  int m_nTableGoesOn;
  CTableView* m_pTableView;
  CAdvertView* m_pAdvertView;
  CWnd* m_pPlayerPane;
  CChatView* m_pChatView;
  // Cleared by the dialog as it deletes itself (CUserInfoDlg::Open).
  CUserInfoDlg* m_pUserInfoDlg;
  CStyledSplitterWnd m_wndSplitter;
  CStyledSplitterWnd m_wndRightSplitter;
  CGameCtrlBar m_wndCtrlBar;
  CEndingGuard m_ending;
  BOOL m_bCloseQueued;
  DWORD m_dwLastServerMessage;
};
