// Small helpers of the wire and codec tests: hex fixtures and little-endian fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/ByteBuffer.h"

namespace wiretest {

typedef std::vector<unsigned char> Bytes;

// "0a 0B0c" -> {0x0a, 0x0b, 0x0c}; blanks are skipped.
inline Bytes Hex(const std::string& text) {
  Bytes out;
  // Holds the first digit of a pair, or -1 when none is waiting. It survives skipped characters,
  // so "0 a" still gives 0x0a; a single digit left at the end is dropped.
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<unsigned char>(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

// Writes two lower-case digits per byte without separators, high half first: 0x4b becomes "4b".
inline std::string ToHex(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}
inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }
inline std::string ToHex(const CByteBuffer& b) { return ToHex(b.At(0), b.GetSize()); }

inline Bytes ToBytes(const CByteBuffer& b) {
  return Bytes(b.At(0), b.At(0) + b.GetSize());
}

// Appends the low byte first: 258 becomes 02 01 00 00, and -2 becomes fe ff ff ff. Shifting the
// unsigned copy avoids right shifts of negative numbers.
inline void Put32(Bytes& b, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

// Each byte is widened to unsigned before the shift; as a plain int, a high byte of 0x80 or more
// would be shifted into the sign bit.
inline int32_t Get32(const unsigned char* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                              uint32_t(p[3]) << 24);
}

// Overwrites four bytes in place and does not grow the vector, so offset + 4 must not exceed its
// size.
inline void Set32(Bytes& b, size_t offset, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<unsigned char>(u >> (8 * i));
}

// The key the fixtures were made with: the bytes 00 to 0f.
inline const unsigned char* FixtureKey() {
  static const unsigned char key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return key;
}

}  // namespace wiretest
