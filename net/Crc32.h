// CCrc32: the standard CRC-32 (reflected polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, final inversion; "123456789" gives 0xCBF43926) that guards every
// packet on the wire.
#pragma once

#include <cstdint>

#include "platform/afx/WinTypes.h"

class CCrc32 {
public:
  // The table is computed once, at compile time, and shared by every object.
  CCrc32() {}

  // Runs the table over the bytes. The running value starts at 0xFFFFFFFF; the
  // caller inverts it at the end.
  DWORD Update(const BYTE* bytes, DWORD count, DWORD running) const;

  // The CRC-32 of the bytes; a null pointer or a count of 0 gives 0.
  DWORD Compute(const BYTE* bytes, DWORD count) const;

};

// One-shot helper for the wire code.
DWORD Crc32Of(const BYTE* bytes, DWORD count);
