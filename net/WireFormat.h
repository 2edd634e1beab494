// The packet format of the message stream: one packet per frame, each an int32
// total (the bytes that follow it), a 52-byte FragmentHeader, the int32 frame
// length n and the n frame bytes; total = 56 + n.
#pragma once

#include <cstdint>

#include "net/ByteBuffer.h"

enum {
  FRAG_MESSAGE = 1,  // a fragment of a message
  FRAG_REPLY = 2,    // a fragment of a reply to a message that wanted one
};

// Thirteen int32, little-endian on the wire, in this order.
struct FragmentHeader {
  int32_t kind;         // FRAG_MESSAGE or FRAG_REPLY
  int32_t serial;       // the sender's fragment counter, from 1
  int32_t crcFlag;      // 1 when crc holds the CRC-32
  int32_t crc;          // over the whole packet with crcFlag and crc zeroed
  int32_t reserved4;
  int32_t reserved5;
  int32_t sequence;     // the message's sequence number; a reply carries its request's
  int32_t index;        // 1, 2, 3 ... within the message
  int32_t last;         // 1 on the last fragment
  int32_t reserved9;
  int32_t replyWanted;  // the sender waits for a reply
  int32_t reserved11;
  int32_t reserved12;
};

static_assert(sizeof(FragmentHeader) == 52, "FragmentHeader is thirteen int32");

const int FRAGMENT_HEADER_SIZE = 52;
// Bytes of a packet after its total field and before the frame: header and n.
const int PACKET_OVERHEAD = FRAGMENT_HEADER_SIZE + 4;
// Offsets within a packet, counted from its total field.
const int PACKET_CRC_FLAG_OFFSET = 4 + 2 * 4;
const int PACKET_CRC_OFFSET = 4 + 3 * 4;
// The short packet that carries no frame: a total of 24 passes the length test.
const int PACKET_SHORT_TOTAL = 24;

// Reads and writes a header at the given address (52 bytes).
void ReadFragmentHeader(const BYTE* p, FragmentHeader* header);
void WriteFragmentHeader(BYTE* p, const FragmentHeader& header);

// The largest total a receiver with that maximum frame length accepts.
inline int MaxPacketTotal(int maxFrame) { return maxFrame + PACKET_OVERHEAD; }

// Builds one packet into out (emptied first). With withCrc the CRC-32 is computed
// over all total + 4 bytes with the CRC fields zeroed, then stored with flag 1;
// otherwise the header's CRC fields are written as given.
void BuildPacket(CByteBuffer& out, const FragmentHeader& header, const BYTE* frame, int n,
                 bool withCrc);

// The length and CRC tests of a received packet. packet points at its total
// field and holds total + 4 bytes. Accepted totals are 24 and 57 up to
// MaxPacketTotal(maxFrame). When the CRC flag is set the CRC fields are zeroed in
// place and the CRC recomputed; a packet without one is accepted as it is.
bool ValidatePacket(BYTE* packet, int total, int maxFrame);
