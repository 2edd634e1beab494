// The machine id that the client sends to the game server: derived from the
// Ethernet adapters' addresses, or else kept in mefa.ini. Windows only.
#pragma once

#include "platform/afx/WinTypes.h"

// The caller's buffer for the id: at most 31 characters and the terminator.
const int kMachineIdSize = 32;
// The adapter addresses are gathered into a zeroed buffer of this size.
const int kAdapterBufferSize = 128;

// Fills out (kMachineIdSize chars): with an Ethernet adapter, the first 31 hex
// digits of the zero-padded address buffer (not stored); otherwise UniqueID of
// section SYSTEM of mefa.ini without surrounding spaces; when that is empty too, a
// new random id of 30 hex digits, written to UniqueID so that later runs read it.
void GetMachineUniqueID(char* out);

// Copies the hardware addresses of the Ethernet adapters one after another into
// out; returns their number, or -1 when the adapter list cannot be read.
int GetMacAddresses(BYTE* out, int capacity);

// The steps of the two functions above, with their sources given: the adapter
// list (may be null), and the buffer, count and ini file to use.
struct _IP_ADAPTER_INFO;
int CollectEthernetAddresses(const _IP_ADAPTER_INFO* list, BYTE* out, int capacity);
void MachineIdFrom(char* out, const BYTE* addresses, int count, LPCTSTR mefaIniPath);
