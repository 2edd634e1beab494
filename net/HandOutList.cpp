#include "net/HandOutList.h"

void CHandOutList::Add(const void* record, const void* partner) {
  if (record == nullptr) return;
  std::lock_guard<std::mutex> lock(m_lock);
  m_records[record] = partner;
}

BOOL CHandOutList::Has(const void* record, const void* partner) const {
  if (record == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = m_records.find(record);
  return found != m_records.end() && found->second == partner;
}

BOOL CHandOutList::Take(const void* record, const void* partner) {
  if (record == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(m_lock);
  auto found = m_records.find(record);
  if (found == m_records.end() || found->second != partner) return FALSE;
  m_records.erase(found);
  return TRUE;
}

size_t CHandOutList::GetCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_records.size();
}
