#include "net/MachineId.h"

#include <iphlpapi.h>

#include <cstring>
#include <vector>

#include "net/IniFileLock.h"
#include "net/LobbyPaths.h"
#include "net/NetUtil.h"
#include "net/TextUtil.h"
#include "net/WinUtil.h"

int CollectEthernetAddresses(const _IP_ADAPTER_INFO* list, BYTE* out, int capacity) {
  int count = 0;
  int used = 0;
  for (const IP_ADAPTER_INFO* a = list; a; a = a->Next) {
    if (a->Type != MIB_IF_TYPE_ETHERNET) continue;
    int len = static_cast<int>(a->AddressLength);
    if (len > MAX_ADAPTER_ADDRESS_LENGTH) len = MAX_ADAPTER_ADDRESS_LENGTH;
    // An adapter without an address would give every such machine the same id.
    if (len == 0) continue;
    // Stops at the first address that does not fit whole, so none is cut.
    if (!out || used + len > capacity) break;
    memcpy(out + used, a->Address, static_cast<size_t>(len));
    used += len;
    ++count;
  }
  return count;
}

int GetMacAddresses(BYTE* out, int capacity) {
  ULONG size = 0;
  // This call only asks for the size; the second one fills the list.
  GetAdaptersInfo(nullptr, &size);
  if (size == 0) size = sizeof(IP_ADAPTER_INFO);
  std::vector<BYTE> storage(size);
  IP_ADAPTER_INFO* list = reinterpret_cast<IP_ADAPTER_INFO*>(storage.data());
  if (GetAdaptersInfo(list, &size) != ERROR_SUCCESS) return -1;
  return CollectEthernetAddresses(list, out, capacity);
}

void MachineIdFrom(char* out, const BYTE* addresses, int count, LPCTSTR mefaIniPath) {
  if (!out) return;
  out[0] = '\0';
  if (count > 0 && addresses) {
    char hex[2 * kAdapterBufferSize + 1] = "";
    BytesToHexString(addresses, kAdapterBufferSize, hex, sizeof hex);
    memcpy(out, hex, kMachineIdSize - 1);
    out[kMachineIdSize - 1] = '\0';
    return;
  }
  bool haveIni = mefaIniPath && *mefaIniPath;
  // The read and the write of a new id are one step: another copy of the client
  // may be starting too, and the file holds the lobby's path.
  CIniFileLock lock(haveIni ? mefaIniPath : "");
  if (haveIni) GetPrivateProfileStringA("SYSTEM", "UniqueID", "", out, kMachineIdSize, mefaIniPath);
  TrimSpaces(out);
  if (out[0] == '\0' && GenerateRandomID(out) && haveIni)
    WritePrivateProfileStringA("SYSTEM", "UniqueID", out, mefaIniPath);
}

void GetMachineUniqueID(char* out) {
  BYTE addresses[kAdapterBufferSize] = {};
  int count = GetMacAddresses(addresses, sizeof addresses);
  MachineIdFrom(out, addresses, count, GetMefaIniPath());
}
