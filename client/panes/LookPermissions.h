// Who may see my cards and when I may ask again, apart from any window: the set of
// watchers whom I allowed to see my cards, and the 15-second lock after a watcher
// asked a player, kept per chair with one timer each.
#pragma once

#include <cstdint>
#include <set>

#include "client/GameRecords.h"

class CAllowedWatchers {
public:
  void Add(int32_t userId) { m_users.insert(userId); }
  void Remove(int32_t userId) { m_users.erase(userId); }
  BOOL Contains(int32_t userId) const { return m_users.count(userId) != 0; }
  void Clear() { m_users.clear(); }
  int Count() const { return (int)m_users.size(); }

private:
  std::set<int32_t> m_users;
};

// After an ask the chair is locked until its timer (kFirstTimer + chair) fires.
// Chairs outside 0..3 are never asked and index nothing.
class CLookAskLocks {
public:
  static const UINT_PTR kFirstTimer = 10;
  static const UINT kLockMs = 15000;

  CLookAskLocks();
  BOOL MayAsk(int32_t chair) const;
  // Locks the chair; the timer id to start, or 0 for a chair outside 0..3.
  UINT_PTR Lock(int32_t chair);
  // A timer fired: TRUE when it was one of the locks' (the chair may ask again).
  BOOL OnTimer(UINT_PTR timerId);
  static UINT_PTR TimerOf(int32_t chair);

private:
  BOOL m_mayAsk[kSeatCount];
};
