// CHandOutList: the records that a window or thread of this process handed to
// another one in a message: a heap record posted (or sent) for the receiver to
// free, or a sender's own record that is named only for the length of its send.
//
// Any process on the desktop can post or send any message to our windows and
// threads, with any value in wParam and lParam. So a receiver that frees, writes,
// reads or calls what a message names takes it only when it is in the list of
// records handed out for that message: a value that is not there names no record
// of ours, and the message is ignored, never dereferenced. Each kind of message
// has a list of its own, so that a record of one kind never stands for another.
//
// The sender lists a record before the message leaves (Add, or a Scope for the
// length of a send); the receiver takes it (Take: it is unlisted and now the
// receiver's) or only looks (Has). A record is unlisted before it is freed, so an
// address that is used again later is never taken for the old record. Safe for
// every thread. Portable.
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_map>

#include "platform/afx/WinTypes.h"

class CHandOutList {
public:
  CHandOutList() = default;
  CHandOutList(const CHandOutList&) = delete;
  CHandOutList& operator=(const CHandOutList&) = delete;

  // Lists record; partner is a second record that travels with it in the same
  // message (or null), which the receiver must name with it.
  void Add(const void* record, const void* partner = nullptr);
  // TRUE when record is listed with that partner.
  BOOL Has(const void* record, const void* partner = nullptr) const;
  // Unlists record when it is listed with that partner: TRUE, and the caller now
  // holds it. Otherwise FALSE and nothing changes.
  BOOL Take(const void* record, const void* partner = nullptr);
  // Records listed now.
  size_t GetCount() const;

  // The record of type T that a message value names, taken from the list; null for
  // any other value.
  template <class T>
  T* TakeAs(UINT_PTR value, const void* partner = nullptr) {
    T* record = reinterpret_cast<T*>(value);
    return record != nullptr && Take(record, partner) ? record : nullptr;
  }

  // Lists the sender's own record for the length of a send (the record stays the
  // sender's; the receiver only looks, with Has).
  class Scope {
  public:
    Scope(CHandOutList& list, const void* record) : m_list(list), m_record(record) { m_list.Add(m_record); }
    ~Scope() { m_list.Take(m_record); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    CHandOutList& m_list;
    const void* m_record;
  };

private:
  mutable std::mutex m_lock;
  std::unordered_map<const void*, const void*> m_records;  // record -> partner
};
