/*
 * Decides how the client may end and words the boxes that say so, without touching a window.
 * DecideClose tells whether a close may go on, must ask or is refused, and CEndingGuard keeps
 * boxes and closes from overlapping through a few flags. The caller pairs a successful BeginBox
 * with EndBox, and calls CloseKept or CloseCommitted after a close that was told to run. The
 * remaining functions build texts or fill a record from the data they are given.
 */
#include "client/FrameEndings.h"

#include <cstring>

#include "net/TextUtil.h"

CloseVerdict DecideClose(BOOL lookOn, BOOL leaveRefused, const std::function<int()>& gameRunning) {
  if (lookOn) return CLOSE_PROCEED;
  // A missing callback counts as no running game, and so does an answer of 0.
  if (!gameRunning || gameRunning() == 0) return CLOSE_PROCEED;
  return leaveRefused ? CLOSE_REFUSE : CLOSE_CONFIRM;
}

CEndingGuard::CEndingGuard()
    : m_boxOpen(FALSE), m_closePending(FALSE), m_closeRunning(FALSE), m_committed(FALSE), m_leaveSent(FALSE),
      m_exitSent(FALSE) {}

BOOL CEndingGuard::BeginBox() {
  if (m_boxOpen || m_committed) return FALSE;
  m_boxOpen = TRUE;
  return TRUE;
}

BOOL CEndingGuard::EndBox() {
  m_boxOpen = FALSE;
  // A remembered close is handed out once: the flag is cleared below, so the next EndBox gives
  // FALSE unless another close has come in.
  BOOL runClose = m_closePending && !m_committed;
  m_closePending = FALSE;
  return runClose;
}

CEndingGuard::CloseArrival CEndingGuard::OnCloseArrived() {
  if (m_committed) return CLOSE_IGNORED;
  // Tested before m_closeRunning, so a close that arrives under an open box is remembered even
  // while an earlier close is still running.
  if (m_boxOpen) {
    m_closePending = TRUE;
    return CLOSE_DEFERRED;
  }
  // A close inside the close's own steps (nothing is open then) has nothing to add.
  if (m_closeRunning) return CLOSE_IGNORED;
  m_closeRunning = TRUE;
  return CLOSE_RUN;
}

void CEndingGuard::CloseKept() { m_closeRunning = FALSE; }

BOOL CEndingGuard::TakeLeaveRequest() {
  if (m_leaveSent) return FALSE;
  m_leaveSent = TRUE;
  return TRUE;
}

BOOL CEndingGuard::TakeExitNotice() {
  if (m_exitSent) return FALSE;
  m_exitSent = TRUE;
  return TRUE;
}

ConnectionLostOutcome DecideConnectionLost(BOOL clockRunning, BOOL lookOn, const RoomInfo& room) {
  ConnectionLostOutcome out;
  out.Text = "与服务器连接断开";
  out.Disconnect = clockRunning ? TRUE : FALSE;
  out.LostWhileSeated = 0;
  if (clockRunning && !lookOn) {
    out.Text.Format("与服务器连接断开，请尽快重入房间续玩。\n您的位置【%s_%s】",
                    (LPCTSTR)FieldText(room.RoomName, sizeof room.RoomName),
                    (LPCTSTR)FieldText(room.TableName, sizeof room.TableName));
    out.LostWhileSeated = 1;
  }
  return out;
}

CString PlayerQuitText(const CString& displayName, const PlayerQuitMsg& msg) {
  CString text;
  if (msg.Forced != 0) {
    // The deductions come negative; the text says how much was taken. A value that
    // has no positive counterpart is shown as it is.
    int32_t silver = msg.SilverDeducted == INT32_MIN ? msg.SilverDeducted : -msg.SilverDeducted;
    // Same rule for the score: -30 is shown as 30, while negating INT32_MIN would overflow.
    int32_t score = msg.ScoreDeducted == INT32_MIN ? msg.ScoreDeducted : -msg.ScoreDeducted;
    text.Format("%s 已经强行退出，游戏结束。(扣除%d两,%d分)", (LPCTSTR)displayName, silver, score);
  } else {
    text.Format("%s 已经离开，游戏结束。", (LPCTSTR)displayName);
  }
  return text;
}

CString TableEndText(const CString& format, const SeatTable& players, int32_t chair) {
  CString text;
  if (!IsValidChair(chair)) return text;
  CString name = FieldText(players[chair].UserName, sizeof players[chair].UserName);
  // The format is the program's own resource text with one %s.
  text.Format(format, (LPCTSTR)name);
  return text;
}

CString PlayerLeftText(const CString& displayName) {
  CString text;
  text.Format("%s已经退出,游戏结束", (LPCTSTR)displayName);
  return text;
}

void FillWatchedName(PlayerInfo* record, const SeatTable& players) {
  // The chair is checked before it is used as an index into players.
  if (record == nullptr || record->LookOn == 0 || !IsValidChair(record->Chair)) return;
  const PlayerInfo& watched = players[record->Chair];
  // Cleared first so that no tail of a longer earlier name stays behind the new one.
  memset(record->WatchedName, 0, sizeof record->WatchedName);
  // The smaller size bounds the copy, which keeps it inside both fields.
  memcpy(record->WatchedName, watched.UserName,
         sizeof record->WatchedName < sizeof watched.UserName ? sizeof record->WatchedName : sizeof watched.UserName);
}
