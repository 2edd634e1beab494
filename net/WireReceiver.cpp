#include "net/WireReceiver.h"

#include <algorithm>

#include "net/NetMessage.h"
#include "net/WireBytes.h"

CWireReceiver::CWireReceiver(int maxFrame, IWireSink* sink)
    : m_maxFrame(maxFrame),
      m_sink(sink),
      m_socket(0),
      m_serial(0),
      m_broken(false),
      m_breakReported(false),
      m_fedResult(WIRE_OK),
      m_messageSequence(0),
      m_messageIndex(0),
      m_expectedReply(0),
      m_replyIndex(0) {}

void CWireReceiver::SetIdentity(int32_t socket, int32_t serial) {
  m_socket = socket;
  m_serial = serial;
}

DWORD CWireReceiver::GetFeedPiece() const { return DWORD(MaxPacketTotal(m_maxFrame)) + 4; }

void CWireReceiver::Feed(const BYTE* bytes, DWORD count) {
  if (bytes == nullptr) return;
  const DWORD limit = GetBacklogLimit();
  while (count > 0 && !m_broken) {
    // A full backlog is parsed before more is taken: a caller may hand over any
    // count (a large read) without breaking a good stream, and what waits
    // unparsed stays bounded however fast the peer sends.
    if (m_received.GetSize() >= limit) {
      m_fedResult = std::min(m_fedResult, ParseBuffered());
      if (m_broken) break;
      // Less than one packet can remain; a backlog that would not shrink is given
      // up rather than allowed to grow.
      if (m_received.GetSize() >= limit) {
        Break();
        break;
      }
    }
    DWORD n = std::min(count, limit - m_received.GetSize());
    m_received.Append(bytes, n);
    bytes += n;
    count -= n;
  }
}

void CWireReceiver::Break() {
  m_broken = true;
  DropReceived();
  ResetMessage();
}

void CWireReceiver::DropReceived() { m_received.Consume(m_received.GetSize()); }

int CWireReceiver::ParseBuffered() {
  int result = WIRE_OK;
  while (!m_broken && m_received.GetSize() > 4) {
    int32_t total = ReadInt32(m_received.At(0));
    // Checked before waiting for the body, so that a hostile total can neither
    // make the buffer grow without limit nor stall the stream for good.
    if (total <= 0 || total > MaxPacketTotal(m_maxFrame)) {
      Break();
      break;
    }
    DWORD packetSize = DWORD(total) + 4;
    if (m_received.GetSize() < packetSize) break;
    BYTE* packet = m_received.At(0);
    if (!ValidatePacket(packet, total, m_maxFrame) || !OnFragment(packet, total))
      result = WIRE_FAILED;
    m_received.Consume(packetSize);
  }
  return result;
}

int CWireReceiver::ProcessPackets() {
  int result = std::min(m_fedResult, ParseBuffered());
  m_fedResult = WIRE_OK;
  // A broken stream is reported once, whether Feed's parse or this one broke it.
  if (m_broken) {
    if (m_breakReported) return WIRE_OK;
    m_breakReported = true;
    return WIRE_BROKEN;
  }
  return result;
}

bool CWireReceiver::OnFragment(const BYTE* packet, int total) {
  if (total < PACKET_OVERHEAD) return false;
  FragmentHeader h;
  ReadFragmentHeader(packet + 4, &h);
  int32_t n = ReadInt32(packet + 4 + FRAGMENT_HEADER_SIZE);
  if (n < 0 || n > total - PACKET_OVERHEAD) return false;
  if (h.kind != FRAG_MESSAGE && h.kind != FRAG_REPLY) return false;
  if (h.sequence <= 0 || h.index <= 0) return false;
  const BYTE* frame = packet + 4 + PACKET_OVERHEAD;
  if (h.kind == FRAG_MESSAGE) return OnMessageFragment(h, frame, n);
  return OnReplyFragment(h, frame, n);
}

void CWireReceiver::ResetMessage() {
  m_messageSequence = 0;
  m_messageIndex = 0;
  m_message.Consume(m_message.GetSize());
}

bool CWireReceiver::OnMessageFragment(const FragmentHeader& h, const BYTE* frame, int n) {
  if (m_messageSequence == 0) {
    if (h.index != 1) return true;  // joined in the middle of a message
    m_messageSequence = h.sequence;
  } else if (h.sequence != m_messageSequence || h.index != m_messageIndex + 1) {
    // A break in the order loses the partial message. A first fragment starts the
    // next message, so a message cut off by its sender costs only itself.
    ResetMessage();
    if (h.index != 1) return true;
    m_messageSequence = h.sequence;
  }
  m_messageIndex = h.index;
  if (!AppendFragment(m_message, h, frame, n)) {
    ResetMessage();
    return false;
  }
  if (h.last) {
    if (m_sink) m_sink->OnWireMessage(m_message.At(0), m_message.GetSize());
    ResetMessage();
  }
  return true;
}

bool CWireReceiver::OnReplyFragment(const FragmentHeader& h, const BYTE* frame, int n) {
  CByteBuffer completed;
  {
    std::lock_guard<std::mutex> lock(m_replyLock);
    int32_t expected = m_expectedReply;
    if (expected == 0) return false;             // nobody waits for a reply
    if (h.sequence < expected) return true;      // late reply to an earlier request
    if (h.sequence > expected || h.index > m_replyIndex + 1) {
      m_expectedReply = 0;
      m_replyIndex = 0;
      m_reply.Consume(m_reply.GetSize());
      return false;
    }
    if (h.index < m_replyIndex + 1) return true;  // a repeat
    m_replyIndex = h.index;
    if (!AppendFragment(m_reply, h, frame, n)) {
      m_expectedReply = 0;
      m_replyIndex = 0;
      m_reply.Consume(m_reply.GetSize());
      return false;
    }
    if (!h.last) return true;
    // The expectation ends with the reply that completes it; clearing it here,
    // under the lock, cannot wipe out the next request's expectation.
    completed.Append(m_reply.At(0), m_reply.GetSize());
    m_reply.Consume(m_reply.GetSize());
    m_expectedReply = 0;
    m_replyIndex = 0;
  }
  if (m_sink) m_sink->OnWireReply(completed.At(0), completed.GetSize());
  return true;
}

bool CWireReceiver::AppendFragment(CByteBuffer& buffer, const FragmentHeader& h,
                                   const BYTE* frame, int n) {
  if (h.index == 1) {
    buffer.Clear();
    BYTE head[sizeof(DeliveryHeader)];
    WriteInt32(head, m_socket);
    WriteInt32(head + 4, h.sequence);
    WriteInt32(head + 8, h.replyWanted);
    WriteInt32(head + 12, m_serial);
    WriteInt32(head + 16, 0);
    WriteInt32(head + 20, 0);
    buffer.Append(head, sizeof head);
  }
  DWORD needed = buffer.GetSize() + 4 + DWORD(n);
  if (needed > kMaxMessageBytes) return false;
  // Grow by doubling: a long message would otherwise be copied once per fragment.
  if (needed > buffer.GetCapacity()) buffer.Reserve(std::max(needed, 2 * buffer.GetCapacity()));
  AppendInt32(buffer, n);
  if (n > 0) buffer.Append(frame, DWORD(n));
  return true;
}

void CWireReceiver::SetExpectedReply(int32_t sequence) {
  std::lock_guard<std::mutex> lock(m_replyLock);
  m_expectedReply = sequence;
  m_replyIndex = 0;
  m_reply.Consume(m_reply.GetSize());
}

void CWireReceiver::GetExpectedReply(int32_t* sequence, int32_t* index) {
  std::lock_guard<std::mutex> lock(m_replyLock);
  if (sequence) *sequence = m_expectedReply;
  if (index) *index = m_replyIndex;
}
