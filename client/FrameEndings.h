// How the main frame ends the client, apart from its window (portable): what a
// close must ask first, the one ending that may run at a time, the texts of the
// boxes that end the table.
#pragma once

#include <cstdint>
#include <functional>

#include "client/GameMessages.h"
#include "client/GameRecords.h"
#include "client/TableRoster.h"
#include "platform/afx/CString.h"

// ---- the close's first step ----

enum CloseVerdict {
  CLOSE_PROCEED = 0,  // leave, tell the lobby, close
  CLOSE_CONFIRM = 1,  // a game runs: ask (57675, OK and Cancel); Cancel keeps the window
  CLOSE_REFUSE = 2,   // a game runs and the room refuses leaving: say so (57681) and stay
};

// A watcher closes without any question, and the server is asked whether a game
// runs only for a seated user (gameRunning is not called for a watcher).
CloseVerdict DecideClose(BOOL lookOn, BOOL leaveRefused, const std::function<int()>& gameRunning);

// ---- one ending at a time ----
//
// Every box of the frame that ends or may end the client runs a modal loop that
// dispatches server messages, lobby records, timers and posted closes. The guard
// lets one such box be open at a time: a notice that would show another while one
// is open is dropped unshown; a close that arrives meanwhile is remembered and run
// once the box has returned; and once the close has gone past its question, later
// closes are ignored, so the frame is closed once and the leave request and the
// exit notice go out at most once each.
class CEndingGuard {
public:
  CEndingGuard();

  // Before a box: TRUE when it may show now (the caller then calls EndBox after it);
  // FALSE while another box is open or the client is closing: show nothing.
  BOOL BeginBox();
  // After the box: TRUE when a close arrived meanwhile and must run now.
  BOOL EndBox();
  BOOL IsBoxOpen() const { return m_boxOpen; }

  enum CloseArrival {
    CLOSE_RUN = 0,       // go on with the close
    CLOSE_DEFERRED = 1,  // a box is open: remembered, EndBox asks for it again
    CLOSE_IGNORED = 2,   // the close already runs or has run
  };
  // A WM_CLOSE reached the frame.
  CloseArrival OnCloseArrived();
  // The close's question kept the window open: a later close may run again.
  void CloseKept();
  // The close goes past its question and ends the client.
  void CloseCommitted() { m_committed = TRUE; }
  BOOL IsClosing() const { return m_closeRunning || m_committed; }
  BOOL IsCommitted() const { return m_committed; }

  // Each TRUE once: the leave request and the exit notice may go out.
  BOOL TakeLeaveRequest();
  BOOL TakeExitNotice();

private:
  BOOL m_boxOpen;
  BOOL m_closePending;
  BOOL m_closeRunning;
  BOOL m_committed;
  BOOL m_leaveSent;
  BOOL m_exitSent;
};

// ---- the texts of the endings ----

struct ConnectionLostOutcome {
  CString Text;
  BOOL Disconnect;          // close the connection (the clock ran)
  int32_t LostWhileSeated;  // the exit notice's type 5
};
// The connection is lost (ids 1 and 2): with the clock running a seated user loses
// his seat ("...您的位置【room_table】"), a watcher only the table; with it stopped
// the connection stays as it is.
ConnectionLostOutcome DecideConnectionLost(BOOL clockRunning, BOOL lookOn, const RoomInfo& room);

// "%s 已经强行退出，游戏结束。(扣除%d两,%d分)" with the negated deductions when
// the player was forced out, else "%s 已经离开，游戏结束。".
CString PlayerQuitText(const CString& displayName, const PlayerQuitMsg& msg);

// One of the end-of-table formats (57676, 57683, 57684) with the chair's user name;
// empty for a chair outside 0..3.
CString TableEndText(const CString& format, const SeatTable& players, int32_t chair);

// "%s已经退出,游戏结束" for a player the lobby reports gone.
CString PlayerLeftText(const CString& displayName);

// ---- before a user's details show ----
// A watcher's record (+148 set) watching a chair 0..3 gets that chair's user name
// as the watched player's name.
void FillWatchedName(PlayerInfo* record, const SeatTable& players);
