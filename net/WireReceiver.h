// CWireReceiver: one peer's receiving side of the packet stream, as a pure step
// fed with bytes. It finds packets in the stream, validates them, reassembles
// messages and replies from their fragments and hands each completed one, as a
// DeliveryHeader followed by its frames, to its sink.
#pragma once

#include <cstdint>

#include <mutex>

#include "net/ByteBuffer.h"
#include "net/WireFormat.h"

// Receives completed messages and replies. Both are called on the receiving thread
// with a DeliveryHeader followed by the frames of every fragment in order.
class IWireSink {
public:
  virtual ~IWireSink() {}
  virtual void OnWireMessage(const BYTE* bytes, DWORD count) = 0;
  virtual void OnWireReply(const BYTE* bytes, DWORD count) = 0;
};

enum WireResult {
  WIRE_BROKEN = -1,  // a total that no packet can have: the stream is given up
  WIRE_FAILED = 0,   // at least one packet was bad and has been removed
  WIRE_OK = 1,
};

class CWireReceiver {
public:
  // The largest message or reply reassembled; a longer one is dropped as a
  // protocol failure rather than allowed to exhaust the memory.
  static const DWORD kMaxMessageBytes = 4u << 20;
  // What may wait unparsed, in packets of the largest size. Feed parses what it
  // holds whenever that much waits, so no more ever waits, whatever count a
  // caller hands over at once.
  static const DWORD kBacklogPackets = 4;

  CWireReceiver(int maxFrame, IWireSink* sink);

  CWireReceiver(const CWireReceiver&) = delete;
  CWireReceiver& operator=(const CWireReceiver&) = delete;

  // What the DeliveryHeader of each completed message carries.
  void SetIdentity(int32_t socket, int32_t serial);

  // Adds received bytes to the stream, any count at once; once the stream is
  // broken they are dropped. When the unparsed backlog reaches GetBacklogLimit,
  // the packets it holds are parsed before more bytes are taken (their sink calls
  // come from inside Feed then), and what that parse found is reported by the
  // next ProcessPackets.
  void Feed(const BYTE* bytes, DWORD count);
  // The bytes of the largest packet. A caller that feeds at most this much before
  // each ProcessPackets keeps its backlog within two packets.
  DWORD GetFeedPiece() const;
  DWORD GetBacklogLimit() const { return kBacklogPackets * GetFeedPiece(); }
  // Drops everything received and not yet parsed (the server's greeting).
  void DropReceived();

  // Parses every complete packet buffered. A total that is not positive or lies
  // past the largest packet breaks the stream at once: the buffer is dropped,
  // WIRE_BROKEN is returned this one time and nothing more is read. A packet that
  // fails its tests or its processing is removed and the rest is still parsed;
  // the result is then WIRE_FAILED, also when Feed's own parse met that packet.
  int ProcessPackets();
  bool IsBroken() const { return m_broken; }
  DWORD GetBufferedSize() const { return m_received.GetSize(); }

  // The reply expectation, shared with the sending thread. Setting it (0 = none)
  // empties the reply buffer and resets the reply index.
  void SetExpectedReply(int32_t sequence);
  void GetExpectedReply(int32_t* sequence, int32_t* index);

  // One packet (from its total field, total + 4 bytes, already validated): the
  // reassembly step. true when taken or deliberately ignored, false on a protocol
  // failure.
  bool OnFragment(const BYTE* packet, int total);

private:
  // Parses the complete packets buffered: WIRE_OK, or WIRE_FAILED when one was
  // bad; a bad total breaks the stream.
  int ParseBuffered();
  bool OnMessageFragment(const FragmentHeader& h, const BYTE* frame, int n);
  bool OnReplyFragment(const FragmentHeader& h, const BYTE* frame, int n);
  // Gives the stream up: nothing buffered or reassembled is kept.
  void Break();
  // Appends one fragment's frame; index 1 starts the buffer with the DeliveryHeader.
  bool AppendFragment(CByteBuffer& buffer, const FragmentHeader& h, const BYTE* frame, int n);
  void ResetMessage();

  int m_maxFrame;
  IWireSink* m_sink;
  int32_t m_socket;
  int32_t m_serial;
  bool m_broken;
  bool m_breakReported;  // ProcessPackets has returned WIRE_BROKEN
  int m_fedResult;       // what Feed's own parses found, for the next ProcessPackets

  CByteBuffer m_received;
  // Message reassembly: only the receiving thread touches these.
  CByteBuffer m_message;
  int32_t m_messageSequence;  // 0 = none
  int32_t m_messageIndex;

  // Reply reassembly, under m_replyLock.
  std::mutex m_replyLock;
  CByteBuffer m_reply;
  int32_t m_expectedReply;  // 0 = none
  int32_t m_replyIndex;
};
