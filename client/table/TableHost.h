// What the card table's game flow (CTableGame) needs from the outside: the window
// that shows it (ITableHost: timers, sounds, pauses, repaints, buttons, modal boxes,
// closing) and the game server (ITableServer: the table's requests). The view binds
// both to its window and to the application's connection; the tests give fakes with
// a clock of their own.
#pragma once

#include <cstdint>

#include "client/GameMessages.h"
#include "client/GameRecords.h"
#include "platform/afx/CString.h"
#include "platform/afx/Geometry.h"

// The table's timers (ids of the table's window).
const unsigned kTimerAutoPass = 7;        // 2000 ms: the automatic pass
const unsigned kTimerAskToSee = 8;        // the ask button's pause
const unsigned kTimerTimeoutReport = 9;   // 5000 ms: the next player's time-out
const unsigned kTimerTickets = 10;        // the tickets animation
const unsigned kTimerClock = 1000;        // 1000 ms, repeating: the turn clock
const unsigned kAutoPassDelayMs = 2000;
const unsigned kTimeoutReportDelayMs = 5000;
const unsigned kClockPeriodMs = 1000;
const unsigned kAskToSeePauseMs = 15000;  // the ask button stays disabled so long
const unsigned kTicketsStepMs = 100;      // one frame of the tickets tip
const unsigned kTicketsStandMs = 3000;    // the tip standing at its full size

// How a sound plays.
enum TableSoundMode {
  kSoundAsync = 0,
  kSoundSync = 1,  // the caller waits for its end
  kSoundLoop = 2,  // asynchronous, until StopTableSound
};

// Icons of the modal boxes.
enum TableBoxIcon {
  kBoxNoIcon = 0,
  kBoxInformation = 1,
  kBoxExclamation = 2,
};

class ITableHost {
public:
  virtual ~ITableHost() {}

  virtual void SetTableTimer(unsigned id, unsigned ms) = 0;
  virtual void KillTableTimer(unsigned id) = 0;
  virtual void PlayTableSound(unsigned soundId, TableSoundMode mode) = 0;
  virtual void StopTableSound() = 0;
  // Blocks the thread (the deal's pacing, a play shown before it leaves the hand).
  virtual void Pause(unsigned ms) = 0;

  // Paints a rectangle of the client area at once.
  virtual void RepaintArea(const CRect& rect) = 0;
  // Invalidates the whole view and updates it.
  virtual void RepaintAll() = 0;

  // Start, Pass, Play and the ask button by their control ids.
  virtual void ShowButton(unsigned id, BOOL show) = 0;
  virtual void EnableButton(unsigned id, BOOL enable) = 0;
  virtual BOOL IsButtonShown(unsigned id) const = 0;
  // The sort and select buttons, as the sort mode wants them.
  virtual void ShowToolButtons(BOOL show) = 0;
  // The SortFlag setting.
  virtual int SortFlag() const = 0;
  // The player list asks the player of this user id (the one I watch) to show me
  // his cards, as its menu's ask item does (its sound, the request, the chat line
  // and its own pause).
  virtual void AskToSeeCards(int32_t userId) = 0;

  // Modal boxes; each returns FALSE when the table's window is gone when it closes,
  // and the caller then touches nothing of the table again.
  // The score sheet: information icon, captioned with the launch line's title.
  virtual BOOL ShowScoreSheet(const char* text) = 0;
  // A box that closes itself after seconds.
  virtual BOOL ShowTimedBox(const char* text, int seconds, TableBoxIcon icon) = 0;
  // A plain box with the information icon.
  virtual BOOL ShowMessage(const char* text) = 0;

  // Posts WM_CLOSE to the main window.
  virtual void CloseClient() = 0;
  // Asks the application to start a new copy of the client as it ends (seated, a
  // relaunched copy).
  virtual void RequestRelaunch() = 0;
  // FALSE while the application has no main window.
  virtual BOOL HasMainWindow() const = 0;
};

class ITableServer {
public:
  virtual ~ITableServer() {}

  // The play and pass requests, waited on. TRUE only for an accepted reply with
  // its body; FALSE for any failure (not connected, send failed, no reply in
  // time, another reply code).
  virtual BOOL PlayCards(const PlayCardsRequest& body, PlayReply* reply) = 0;
  virtual BOOL PassTurn(const TableRequest& body, PlayReply* reply) = 0;
  // The next player's time-out, not waited on.
  virtual void PassForNext(const TableRequest& body) = 0;
  virtual void PlayForNext(const PlayCardsRequest& body) = 0;
  // The start request, not waited on; on FALSE *error holds the connection's text.
  virtual BOOL SendStart(const EnterGameRequest& body, CString* error) = 0;
  // The enter body of the user (the start request's body too).
  virtual void FillEnterRequest(EnterGameRequest* body) = 0;
  virtual void SendDealFinished() = 0;
  // The user is in the application's watcher table.
  virtual BOOL IsLookOnUser(int32_t userId) const = 0;
  // kind 1: the user leaves.
  virtual void LeaveTable(int32_t kind, int32_t chair, int32_t userId) = 0;
  // The table snapshot afresh (waited on); TRUE with it in *snapshot.
  virtual BOOL RefreshSnapshot(TableSnapshot* snapshot) = 0;
  virtual void Disconnect() = 0;
};
