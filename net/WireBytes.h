// Little-endian 32-bit integers as every wire and codec format of the library
// writes them.
#pragma once

#include <cstdint>

#include "net/ByteBuffer.h"

inline int32_t ReadInt32(const BYTE* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}

inline void WriteInt32(BYTE* p, int32_t value) {
  uint32_t v = uint32_t(value);
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
  p[2] = BYTE(v >> 16);
  p[3] = BYTE(v >> 24);
}

inline void AppendInt32(CByteBuffer& dest, int32_t value) {
  BYTE bytes[4];
  WriteInt32(bytes, value);
  dest.Append(bytes, 4);
}
