// The look-request notices that are open at once, apart from any window. Each is a
// top-level window that loads a portrait and stays for half a minute, so requests
// that come again and again must not make a window each: one asker has at most one
// notice (his new request replaces the earlier one), and only a few are open in
// all; a request beyond them shows nothing.
#pragma once

#include <cstdint>
#include <map>

class CLookNoticeList {
public:
  static constexpr int kMaxOpen = 4;

  enum Verdict {
    LOOK_NOTICE_SHOW,     // a new notice
    LOOK_NOTICE_REPLACE,  // his open notice goes, and a new one takes its place
    LOOK_NOTICE_DROP,     // the list is full: nothing is shown
  };

  // What a new request of askerId is to do; for LOOK_NOTICE_REPLACE *previous (when
  // given) receives his open notice.
  Verdict Decide(int32_t askerId, void** previous) const;

  // A notice opened for askerId, and one that is gone. A notice is listed once,
  // under the asker it was opened for.
  void Add(void* notice, int32_t askerId);
  void Remove(void* notice);
  // The asker's open notice, or null.
  void* Find(int32_t askerId) const;
  int GetCount() const { return (int)m_askers.size(); }

private:
  std::map<void*, int32_t> m_askers;
};
