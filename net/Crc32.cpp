/*
 * Checksums bytes one at a time through a table; data that comes in pieces goes through Update,
 * each result being the next running value.
 */
#include "net/Crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One step per bit: 128 shifts down to 1 in seven steps and the eighth gives 0xEDB88320, which
    // is entry 128.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// Built by the compiler: no thread ever sees a half-filled table.
constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

DWORD CCrc32::Update(const BYTE* bytes, DWORD count, DWORD running) const {
  uint32_t c = running;
  for (DWORD i = 0; i < count; ++i) c = kTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c;
}

DWORD CCrc32::Compute(const BYTE* bytes, DWORD count) const {
  if (bytes == nullptr || count == 0) return 0;
  return ~Update(bytes, count, 0xFFFFFFFFu);
}

DWORD Crc32Of(const BYTE* bytes, DWORD count) { return CCrc32().Compute(bytes, count); }
