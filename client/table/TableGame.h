// CTableGame: the card table's game flow, without its window. It plays and passes
// for the user, applies the server's notifications (a play, a pass, the game's
// start, readiness, the game over, a draw, the partner's hand), deals the pile card
// by card, runs the turn clock with its warnings, the automatic pass and the
// automatic play at a time-out (with its limit), reports the next player's time-out,
// enters the table (idle, or a running game rebuilt from the table snapshot),
// re-synchronises after a failed play and shows the score sheet.
//
// It works on the table's model and reaches everything else through ITableHost (the
// window: timers, sounds, repaints, buttons, boxes), ITableServer (the requests) and
// ITableChat (the chat lines). Whatever comes from the server is bounded before it
// indexes anything: a chair no plate shows changes nothing, counts are held to
// 0..27 and card ids to 0..107.
#pragma once

#include <cstdint>

#include "client/GameMessages.h"
#include "client/GameRecords.h"
#include "client/LaunchParams.h"
#include "client/table/TableChat.h"
#include "client/table/TableHost.h"
#include "client/table/TableModel.h"
#include "platform/afx/CString.h"

class CTableGame {
public:
  CTableGame(CTableModel& model, ITableHost& host, ITableServer& server);

  // Who the user is: the request heads and, with the watcher flag, the table's
  // viewer (the model's SetViewer bounds the chair).
  void SetLaunch(const LaunchParams& launch);
  const LaunchParams& Launch() const { return m_launch; }
  // Where the round header and the user's start go; null writes nothing.
  void SetChat(ITableChat* chat) { m_chat = chat; }

  // ---- the user's commands ----
  // Play (and a right click on a card while Play is enabled).
  void PlayCards();
  // Pass.
  void PassTurn();
  // Start: for a seated player while Start is shown.
  void OnStart();
  // Play is enabled exactly when the selection may be played now and no play is
  // on its way; call after every change of the selection.
  void EnablePlayButton();

  // ---- the server's notifications ----
  void OnCardsPlayed(const CardsPlayedMsg& msg);
  void OnPlayerPassed(const PassedMsg& msg);
  void OnGameStart(const GameStartMsg& msg);
  void OnPlayerReady(const EnterGameRequest& msg);
  void OnGameOver(const GameOverMsg& msg);
  void OnGameDrawn(const HandShownMsg& msg);
  void OnPartnerCards(const HandShownMsg& msg);

  // ---- seeing cards, the prize exchange and tickets ----
  // The ask button (watchers): disabled for 15 seconds; while the watched hand is
  // not face up the player list asks its player.
  void OnAskToSee();
  // The watched player's answer, for me only: allowed, his hand face up with its
  // ids sorted and the tool buttons; refused, face down without them. An allowed
  // answer whose list is no hand or does not match the watched hand's count
  // changes nothing (no sound either).
  void OnLookAnswer(const LookAnswerMsg& msg);
  // The activity id; the exchange button shows for an id above 0.
  void OnExchangeActivity(const ExchangeActivityMsg& msg);
  // My tickets: the amount, and the tip's animation (from its first frame when none
  // runs; one under way goes on with the new amount, a standing tip is cut short).
  void OnTicketsWon(const TicketsWonMsg& msg);
  // The exchange page's address for the activity and a tick count, before its sign:
  // the host (a bare host[:port] gets http://) with "/Activity/Index?activityId=%d&_t=%ld".
  static CString BuildExchangeUrl(const char* host, int32_t activityId, uint32_t tick);

  // ---- entering ----
  // The table entered: the plates from the seated players' records, then an idle
  // table with Start, or the running game rebuilt from the snapshot (a watcher
  // always; a seated player when this entry's reply carried one).
  void OnGameEntered(const PlayerInfo players[kSeatCount], const TableSnapshot& snapshot, BOOL enteredRunning);
  void EnterRunningGame(const TableSnapshot& snapshot);
  // After a failed play or pass: a fresh snapshot and half the turn's time, or the
  // client closes and starts again.
  void ResyncTable();
  // The round header in the chat.
  void ShowRoundHeader();

  // ---- timers ----
  // TRUE when the id is one of the game's (the clock, the automatic pass, the
  // time-out report, the ask button's pause, the tickets animation).
  BOOL OnTimer(unsigned id);
  void StopClock();
  BOOL IsClockRunning() const { return m_clockTimer != 0; }
  // The window is going: timers and sounds stop, nothing is shown again.
  void OnDestroy();

  // ---- steps, public for their callers in the view and for the tests ----
  void SetTurn(int seat);
  void ResetTable();
  void OnTurnTimeout();
  void CheckAutoPass();
  void CountAutoPlay();
  // The sound of a play by its hand type.
  static unsigned PlayTypeSound(const CardId ids[kHandSlots]);
  // The score sheet of a game over, with the names of the seats' plates.
  CString BuildScoreSheet(const GameOverMsg& msg) const;
  // The deal's placing of pile slot k: the seat and hand slot it goes to.
  static int DealSeatOfSlot(int dealerSeat, int pileSlot);

  // A play request is on its way (Play stays disabled until its answer).
  BOOL IsPlaySending() const { return m_playSending; }
  // The score sheet (or the draw box) is open.
  BOOL IsShowingResult() const { return m_showingResult; }
  // The window went away under a modal box.
  BOOL IsGone() const { return m_gone; }

private:
  void TakeRoundHeader(int32_t baseScore, int32_t round, int32_t dealer, int32_t first, int32_t partnerOpen);
  void MyTurnStep(BOOL checkAutoPass);
  void ShowPlayButtons(BOOL show);
  void DealOneCard();
  void PlaceAllCards();
  void OnDealFinished();
  void ShowRoundHeaderIfChat();
  void ShowSnapshotLastPlay(const TableSnapshot& snapshot);
  void RebuildHandsFromSnapshot(const TableSnapshot& snapshot);
  // Fills a hand from up to count ids of a list (the valid ones, in order);
  // placeholders of id 0 make up the rest when pad is set.
  void FillHand(int seat, const int32_t* ids, int count, BOOL pad);
  void ShowHand(int seat, const CardId ids[kHandSlots]);
  void ClearOtherPlayedCards(int seat);
  void TicketsStep();
  void ErasePlayed(int seat);
  void EraseClock(int seat);
  void RepaintHand(int seat);
  void RepaintPlate(int seat);
  void RepaintPlayed(int seat);
  void RepaintClock();
  void CancelTimeoutReport();
  void ApplyPendingReady();
  // After the sheet or the draw box: the reset, unless the window went under it.
  void EndResult(BOOL alive);
  int SendPlay(const CardId selection[kHandSlots], int32_t mustLead, int32_t* nextMustLead);
  int SendPass(int32_t* nextMustLead);
  int32_t MyChair() const { return m_model.MyChair(); }
  BOOL IsWatcher() const { return m_model.IsWatcher(); }

  CTableModel& m_model;
  ITableHost& m_host;
  ITableServer& m_server;
  ITableChat* m_chat;
  LaunchParams m_launch;
  unsigned m_clockTimer;
  BOOL m_playSending;
  BOOL m_showingResult;
  BOOL m_pendingReady[kSeatCount];
  BOOL m_gone;
};
