/*
 * Maps each notice to its asker; Decide looks for the asker's own notice before testing the limit,
 * so with four open a repeated request still replaces and only a fifth asker is dropped.
 */
#include "client/panes/LookNoticeList.h"

CLookNoticeList::Verdict CLookNoticeList::Decide(int32_t askerId, void** previous) const {
  if (void* open = Find(askerId)) {
    if (previous != nullptr) *previous = open;
    return LOOK_NOTICE_REPLACE;
  }
  return GetCount() >= kMaxOpen ? LOOK_NOTICE_DROP : LOOK_NOTICE_SHOW;
}

void CLookNoticeList::Add(void* notice, int32_t askerId) {
  if (notice != nullptr) m_askers[notice] = askerId;
}

void CLookNoticeList::Remove(void* notice) { m_askers.erase(notice); }

void* CLookNoticeList::Find(int32_t askerId) const {
  for (const auto& open : m_askers)
    if (open.second == askerId) return open.first;
  return nullptr;
}
