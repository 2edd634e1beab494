// Windows-only helpers of the network library: version flags, random bytes and
// ids, file-system lookups and where the message being handled comes from.
#pragma once

#include <cstdint>

#include "platform/afx/WinTypes.h"

// Windows version flags (or'ed together).
enum : DWORD {
  OSV_WIN32S = 0x1,
  OSV_WIN95 = 0x2,         // 9x family, version 4.0 or lower
  OSV_WIN98 = 0x4,         // 9x family, 4.10
  OSV_WINME = 0x8,         // 9x family, 4.90
  OSV_NT4 = 0x10,          // NT family, major version 4 or lower
  OSV_WIN2000 = 0x20,      // NT 5.0
  OSV_WINXP = 0x40,        // NT 5.1
  OSV_VISTA = 0x80,        // NT 6.0
  OSV_WIN7 = 0x100,        // NT 6.1
  OSV_WIN8 = 0x200,        // NT 6.2
  OSV_NT_WINNT = 0x10000,  // product type text "WINNT" (no extended version record)
  OSV_NT_WORKSTATION = 0x20000,
  OSV_NT_SERVER = 0x40000,
  OSV_NT_DOMAIN_CONTROLLER = 0x80000,
  OSV_NT_ABOVE_6 = 0x10000000,  // NT major version above 6
};
// Any NT-family system has flags of this value or more; 9x and Win32s stay below.
const DWORD OSV_NT_FAMILY_MIN = 0x10;

struct OsVersionInfo {
  DWORD platformId;  // VER_PLATFORM_WIN32s, _WINDOWS or _NT
  DWORD major;
  DWORD minor;
  BOOL hasProductType;  // the extended record was available
  BYTE productType;     // VER_NT_WORKSTATION, _DOMAIN_CONTROLLER or _SERVER
};

// The flags of one version record; productText is the registry's ProductType
// text, read only when the record has no product type (may be null).
DWORD OsVersionFlagsFrom(const OsVersionInfo& info, LPCTSTR productText);

// Fills *flags from the system's version; returns 1, or 0 with flags 0 when the
// version query fails in both forms.
BOOL GetOSVersionFlags(DWORD* flags);

// Fills n bytes from successive UUIDs of the system's generator, 16 bytes from
// each; returns 1, or 0 when the generator cannot make an id (the destination is
// then partly filled).
BOOL GetRandomBytes(BYTE* dest, int n);

// When text (31 chars with the terminator) is empty, writes 30 lower-case hex
// digits of fresh random bytes into it and returns 1. A text that is not empty is
// left alone (0); so is an empty one when no random bytes can be had (0).
BOOL GenerateRandomID(char* text);

// The first file-system entry matching path (wildcards allowed): with wantDirectory
// 0, 1 when it is not a directory; otherwise 1 when it is one. Nothing found: 0.
BOOL PathExists(LPCTSTR path, BOOL wantDirectory);

// The drive and directory of the running executable with the trailing backslash,
// into out (MAX_PATH chars). 0 with out empty when the module path is unavailable.
BOOL GetModuleDir(char* out);

// TRUE while the calling thread handles a message that another thread (of this or
// of another process) sent it; FALSE for a message of its own thread or one taken
// from its queue. A receiver that names the sender's own records only on its own
// thread refuses the others.
BOOL IsSentByAnotherThread();

class CHandOutList;
// The sender's own record that a message value names: value, when the calling
// thread is handling its own send of a record listed in sends for that send
// (CHandOutList::Scope). Null for any other value, and for every message that
// another thread or process sent, or that anyone posted.
const void* FindOwnSentRecord(const CHandOutList& sends, UINT_PTR value);

// Window handles that travel as 32-bit values (the launch line, window messages' and
// lobby records' fields). A handle's significant bits fit in 32 on both widths; a
// 64-bit program widens them with the sign, as the system does.
inline uint32_t HwndToWire(HWND hWnd) { return static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(hWnd)); }
inline HWND HwndFromWire(uint32_t value) {
  return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<int32_t>(value)));
}
