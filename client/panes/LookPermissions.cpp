/*
 * Keeps one flag per chair, which Lock clears and OnTimer sets again; the timer id itself names
 * the chair, and starting and killing the timers is left to the caller.
 */
#include "client/panes/LookPermissions.h"


CLookAskLocks::CLookAskLocks() {
  for (BOOL& flag : m_mayAsk) flag = TRUE;
}

BOOL CLookAskLocks::MayAsk(int32_t chair) const { return IsValidChair(chair) && m_mayAsk[chair]; }

UINT_PTR CLookAskLocks::TimerOf(int32_t chair) { return IsValidChair(chair) ? kFirstTimer + chair : 0; }

UINT_PTR CLookAskLocks::Lock(int32_t chair) {
  if (!IsValidChair(chair)) return 0;
  m_mayAsk[chair] = FALSE;
  return TimerOf(chair);
}

BOOL CLookAskLocks::OnTimer(UINT_PTR timerId) {
  // With four seats the ids 10 to 13 belong to the locks, so 12 unlocks chair 2.
  if (timerId < kFirstTimer || timerId >= kFirstTimer + kSeatCount) return FALSE;
  m_mayAsk[timerId - kFirstTimer] = TRUE;
  return TRUE;
}
