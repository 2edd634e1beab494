// CChatThrottle: at most one chat line or face every two seconds. Times are the
// system's millisecond tick counts, which wrap after 49.7 days: the elapsed time is
// the unsigned difference, so a send just before the wrap still holds back one just
// after it, and a tick count of 0 is a time like any other. Portable.
#pragma once

#include <cstdint>

class CChatThrottle {
public:
  static const uint32_t kIntervalMs = 2000;

  // Whether a line may go out at this tick count.
  bool MaySend(uint32_t now) const { return !m_bSent || (uint32_t)(now - m_nLastSend) >= kIntervalMs; }
  void NoteSent(uint32_t now) {
    m_bSent = true;
    m_nLastSend = now;
  }
  bool HasSent() const { return m_bSent; }
  uint32_t LastSend() const { return m_nLastSend; }

private:
  bool m_bSent = false;
  uint32_t m_nLastSend = 0;
};
