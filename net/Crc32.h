// CCrc32: the standard CRC-32 (reflected polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, final inversion; "123456789" gives 0xCBF43926) that guards every
// packet on the wire.
#pragma once

#include <cstdint>

#include "platform/afx/WinTypes.h"

// Messages of the windowed computation (a worker thread reports to a window).
#define WM_CRC_PROGRESS (0x0400 + 2)  // wParam: percent done
#define WM_CRC_RANGE (0x0400 + 6)     // wParam 0, lParam 100
#define WM_CRC_DONE 0xADB1            // to the window's parent; wParam thread, lParam CRC

class CCrc32 {
public:
  // The table is computed once, at compile time, and shared by every object.
  CCrc32() {}

  // Runs the table over the bytes. The running value starts at 0xFFFFFFFF; the
  // caller inverts it at the end.
  DWORD Update(const BYTE* bytes, DWORD count, DWORD running) const;

  // The CRC-32 of the bytes; a null pointer or a count of 0 gives 0.
  DWORD Compute(const BYTE* bytes, DWORD count) const;

#ifdef _WIN32
  // With no valid window as Compute above. With a window the bytes are copied to a
  // worker thread that posts its progress to the window and WM_CRC_DONE to the
  // window's parent; the result is then the worker's thread handle (0 when no
  // thread could be started), which the caller closes.
  DWORD_PTR Compute(const BYTE* bytes, DWORD count, HWND window) const;
#endif
};

// One-shot helper for the wire code.
DWORD Crc32Of(const BYTE* bytes, DWORD count);
