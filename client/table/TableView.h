// CTableView: the card table, the left pane of the main frame, a form view on dialog
// template 130. It binds the table's model (CTableModel) to its window: it paints
// through CTablePainter (everything off-screen, one copy to the screen; between full
// paints single elements are repainted at once), lays out its buttons for its size,
// turns mouse clicks into card selections, and runs the sort and select buttons.
//
// The game itself (turns, the clock, dealing, entering, the score sheet) is
// CTableGame, which the view hosts: the view gives it its timers, sounds, repaints,
// buttons and boxes (ITableHost) and the application's connection (CAppTableServer),
// and hands it the dispatcher's notifications. The handlers the dispatcher calls run
// inside a message of the view's own, so that a modal box inside one never leaves it
// running on a deleted view (the layer defers the delete until the message returns).
#pragma once

#include <functional>
#include <cstdint>

#include <afxwin.h>
#include <afxext.h>

#include "client/table/AppTableServer.h"
#include "client/table/TableArt.h"
#include "client/table/TableChat.h"
#include "client/table/TableGame.h"
#include "client/table/TableHost.h"
#include "client/table/TableModel.h"
#include "client/table/TablePainter.h"
#include "client/table/TableResources.h"
#include "ui/ImageButton.h"

class CGameApp;
class CExchangeDlg;

class CTableView : public CFormView, private ITableHost {
  DECLARE_DYNCREATE(CTableView)

public:
  enum { IDD = IDD_TABLE };

  CTableView();
  ~CTableView() override;

  CTableModel& Model() { return m_model; }
  const CTableModel& Model() const { return m_model; }
  CTablePainter& Painter() { return m_painter; }
  const CTableArt& Art() const { return m_art; }

  CTableGame& Game() { return m_game; }
  const CTableGame& Game() const { return m_game; }

  // ---- called from outside the table ----
  // Where the round header and the user's start are written (the chat pane); null
  // writes nothing.
  void SetChat(ITableChat* chat) { m_game.SetChat(chat); }
  // Who asks the watched player to show his cards for the ask button (the player
  // list); none asks nothing.
  void SetLookAsker(const std::function<void(int32_t userId)>& asker) { m_lookAsker = asker; }
  // Nonzero while the turn clock runs: exactly then a game is being played.
  BOOL IsClockRunning() const { return m_game.IsClockRunning(); }

  // ---- the dispatcher's handlers, one per notification ----
  void OnGameStart(const GameStartMsg& msg);
  void OnCardsPlayed(const CardsPlayedMsg& msg);
  void OnPlayerPassed(const PassedMsg& msg);
  void OnPlayerReady(const EnterGameRequest& msg);
  void OnGameOver(const GameOverMsg& msg);
  void OnGameDrawn(const HandShownMsg& msg);
  void OnPartnerCards(const HandShownMsg& msg);
  void OnLookAnswer(const LookAnswerMsg& msg);
  void OnExchangeActivity(const ExchangeActivityMsg& msg);
  void OnTicketsWon(const TicketsWonMsg& msg);
  // WM_GAME_ENTERED: the plates from the application's players, then an idle table
  // or the running game from the application's snapshot.
  void OnGameEntered();
  // The round header; the frame calls it for a watcher after entering.
  void ShowRoundHeader();
  int CountHandCards(int seat) const { return m_model.CountHandCards(seat); }
  int ChairToSeat(int chair) const { return m_model.ChairToSeat(chair); }
  static int GetFaceIndex(CardId id) { return ::GetFaceIndex(id); }

  // ---- partial repaints: each paints its rectangle at once ----
  void RepaintPile();
  void RepaintPlate(int seat);
  // The seat's played cards; nothing when it has none.
  void RepaintPlayed(int seat);
  // Takes the seat's played cards off the table and repaints where they lay.
  void ErasePlayed(int seat);
  void RepaintHand(int seat);
  // The clock of the seat to play.
  void RepaintClock();
  // Takes the clock down when it stands at the seat, and repaints its place.
  void EraseClock(int seat);
  void RepaintDealtCard(int seat, int slot);
  // After the deal took a card: pileIndex is the slot now on top.
  void RepaintPileCard(int pileIndex);
  // Any rectangle of the client area.
  void RepaintArea(const CRect& rect) override;

  // ---- buttons ----
  // Pass and Play, for a seated player only.
  void ShowPlayButtons(BOOL show);
  // The sort button of the other mode, the count sort and the four select buttons.
  void ShowToolButtons(BOOL show) override;
  // Play is enabled exactly when the selection may be played now (and no play is
  // on its way).
  void EnablePlayButton();

  // ---- my hand ----
  void SortHand(int seat, int mode) { m_model.SortHand(seat, mode); }
  // Lowers my hand (with the click sound and a repaint when a card was raised) and
  // clears the select toggles.
  void DeselectAll();
  // Plays the selection when it may be played now.
  void PlayCards();

  // ---- the prize exchange ----
  // The open exchange dialog (its window may be closed), or null.
  CExchangeDlg* ExchangeDialog() const { return m_pExchange; }
  // The tick count the next page address carries; 0 takes the system's.
  void SetTickSource(const std::function<uint32_t()>& source) { m_tickSource = source; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnSortByValue();
  afx_msg void OnSortReverse();
  afx_msg void OnSortByCount();
  afx_msg void OnSelectSingles();
  afx_msg void OnSelectPairs();
  afx_msg void OnSelectTriples();
  afx_msg void OnSelectBombs();
  afx_msg void OnStart();
  afx_msg void OnPass();
  afx_msg void OnPlay();
  afx_msg void OnAskToSee();
  afx_msg void OnExchange();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnRunHandler(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  // Runs a handler inside a message of this window (or directly without one).
  void RunHandler(const std::function<void()>& handler);

  // ITableHost
  void SetTableTimer(unsigned id, unsigned ms) override;
  void KillTableTimer(unsigned id) override;
  void PlayTableSound(unsigned soundId, TableSoundMode mode) override;
  void StopTableSound() override;
  void Pause(unsigned ms) override;
  void RepaintAll() override;
  void ShowButton(unsigned id, BOOL show) override;
  void EnableButton(unsigned id, BOOL enable) override;
  BOOL IsButtonShown(unsigned id) const override;
  BOOL ShowScoreSheet(const char* text) override;
  BOOL ShowTimedBox(const char* text, int seconds, TableBoxIcon icon) override;
  BOOL ShowMessage(const char* text) override;
  void CloseClient() override;
  void RequestRelaunch() override;
  BOOL HasMainWindow() const override;
  // A box owned by the frame; FALSE when this window is gone when it closes.
  BOOL RunBox(const char* text, UINT style);

  void PlayClick();
  void MoveControls(int cx, int cy);
  void SortMyHand(int mode, unsigned hide, unsigned show);
  void PressSelect(int kind);
  void ShowControl(unsigned id, BOOL show);
  int SortFlag() const override;
  void AskToSeeCards(int32_t userId) override;
  void SetSortFlag(int mode);

  CTableModel m_model;
  CTableArt m_art;
  CTablePainter m_painter;
  CAppTableServer m_server;
  CTableGame m_game;
  HCURSOR m_hArrow;
  HCURSOR m_hHand;

  CButton m_btnStart;
  CButton m_btnPass;
  CButton m_btnPlay;
  CButton m_btnAskToSee;
  CImageButton m_btnSortValueDown;
  CImageButton m_btnSortValueUp;
  CImageButton m_btnSortByCount;
  CImageButton m_btnSelectSingles;
  CImageButton m_btnSelectPairs;
  CImageButton m_btnSelectTriples;
  CImageButton m_btnSelectBombs;
  CImageButton m_btnExchange;
  CExchangeDlg* m_pExchange;
  std::function<void(int32_t)> m_lookAsker;
  std::function<uint32_t()> m_tickSource;
};
