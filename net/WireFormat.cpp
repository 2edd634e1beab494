/*
 * Converts packets between memory and wire bytes. Building writes total, header, length and frame,
 * and adds the CRC last; validating checks the total first, then repeats the CRC over the same
 * zeroed fields.
 */
#include "net/WireFormat.h"

#include "net/Crc32.h"
#include "net/WireBytes.h"

void ReadFragmentHeader(const BYTE* p, FragmentHeader* header) {
  // Walks the struct as an int32 array, so field order is wire order: sequence, the seventh, lies
  // at byte 24.
  int32_t* fields = &header->kind;
  for (int i = 0; i < 13; ++i) fields[i] = ReadInt32(p + 4 * i);
}

void WriteFragmentHeader(BYTE* p, const FragmentHeader& header) {
  const int32_t* fields = &header.kind;
  for (int i = 0; i < 13; ++i) WriteInt32(p + 4 * i, fields[i]);
}

void BuildPacket(CByteBuffer& out, const FragmentHeader& header, const BYTE* frame, int n,
                 bool withCrc) {
  out.Clear();
  if (n < 0) n = 0;
  FragmentHeader h = header;
  if (withCrc) {
    h.crcFlag = 0;
    h.crc = 0;
  }
  BYTE head[4 + PACKET_OVERHEAD];
  // For n = 100 the total is 156 and the packet takes 160 bytes.
  WriteInt32(head, PACKET_OVERHEAD + n);
  WriteFragmentHeader(head + 4, h);
  WriteInt32(head + 4 + FRAGMENT_HEADER_SIZE, n);
  out.Append(head, sizeof head);
  if (n > 0) out.Append(frame, DWORD(n));
  if (withCrc) {
    DWORD crc = Crc32Of(out.At(0), out.GetSize());
    WriteInt32(out.At(PACKET_CRC_OFFSET), int32_t(crc));
    WriteInt32(out.At(PACKET_CRC_FLAG_OFFSET), 1);
  }
}

bool ValidatePacket(BYTE* packet, int total, int maxFrame) {
  if (total < PACKET_SHORT_TOTAL) return false;
  if (total > PACKET_SHORT_TOTAL && total <= PACKET_OVERHEAD) return false;
  if (total > MaxPacketTotal(maxFrame)) return false;
  if (ReadInt32(packet + PACKET_CRC_FLAG_OFFSET) != 0) {
    uint32_t kept = uint32_t(ReadInt32(packet + PACKET_CRC_OFFSET));
    // Both fields stay zero afterwards, so a header read later shows crcFlag 0.
    WriteInt32(packet + PACKET_CRC_FLAG_OFFSET, 0);
    WriteInt32(packet + PACKET_CRC_OFFSET, 0);
    if (Crc32Of(packet, DWORD(total) + 4) != kept) return false;
  }
  return true;
}
