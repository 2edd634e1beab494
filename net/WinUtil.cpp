#include "net/WinUtil.h"

#include <rpc.h>

#include <cstring>

#include "net/HandOutList.h"
#include "net/NetUtil.h"

DWORD OsVersionFlagsFrom(const OsVersionInfo& info, LPCTSTR productText) {
  DWORD flags = 0;
  if (info.platformId == VER_PLATFORM_WIN32s) {
    flags |= OSV_WIN32S;
  } else if (info.platformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (info.major < 4 || (info.major == 4 && info.minor == 0))
      flags |= OSV_WIN95;
    else if (info.minor == 10)
      flags |= OSV_WIN98;
    else if (info.minor == 90)
      flags |= OSV_WINME;
  } else if (info.platformId == VER_PLATFORM_WIN32_NT) {
    if (info.major <= 4)
      flags |= OSV_NT4;
    else if (info.major == 5 && info.minor == 0)
      flags |= OSV_WIN2000;
    else if (info.major == 5 && info.minor == 1)
      flags |= OSV_WINXP;
    else if (info.major == 6 && info.minor == 0)
      flags |= OSV_VISTA;
    else if (info.major == 6 && info.minor == 1)
      flags |= OSV_WIN7;
    else if (info.major == 6 && info.minor == 2)
      flags |= OSV_WIN8;
    else if (info.major > 6)
      flags |= OSV_NT_ABOVE_6;

    if (info.hasProductType) {
      if (info.productType == VER_NT_WORKSTATION)
        flags |= OSV_NT_WORKSTATION;
      else if (info.productType == VER_NT_DOMAIN_CONTROLLER)
        flags |= OSV_NT_DOMAIN_CONTROLLER;
      else if (info.productType == VER_NT_SERVER)
        flags |= OSV_NT_SERVER;
    } else if (productText) {
      if (lstrcmpiA(productText, "WINNT") == 0)
        flags |= OSV_NT_WINNT;
      else if (lstrcmpiA(productText, "SERVERNT") == 0)
        flags |= OSV_NT_SERVER;
    }
  }
  return flags;
}

BOOL GetOSVersionFlags(DWORD* flags) {
  if (!flags) return FALSE;
  *flags = 0;
  OsVersionInfo info = {};
  OSVERSIONINFOEXA ex;
  memset(&ex, 0, sizeof ex);
  ex.dwOSVersionInfoSize = sizeof ex;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  // The size field tells the call which record to fill. A system that does not know the extended
  // one refuses it, so the short size is tried next and hasProductType stays 0.
  if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) {
    info.hasProductType = TRUE;
    info.productType = ex.wProductType;
  } else {
    ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) return FALSE;
  }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  info.platformId = ex.dwPlatformId;
  info.major = ex.dwMajorVersion;
  info.minor = ex.dwMinorVersion;

  char product[81] = "";
  // Without the extended record the product type is looked up in the registry. If that fails too,
  // product stays empty and adds no flag.
  if (!info.hasProductType && info.platformId == VER_PLATFORM_WIN32_NT) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
                      KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
      DWORD size = 80;  // leaves room for a terminator the registry may not store
      DWORD type = 0;
      if (RegQueryValueExA(key, "ProductType", nullptr, &type, reinterpret_cast<BYTE*>(product),
                           &size) != ERROR_SUCCESS ||
          type != REG_SZ)
        product[0] = '\0';
      else
        product[size < 80 ? size : 80] = '\0';
      RegCloseKey(key);
    }
  }
  *flags = OsVersionFlagsFrom(info, product);
  return TRUE;
}

BOOL GetRandomBytes(BYTE* dest, int n) {
  if (!dest || n < 0) return FALSE;
  // Each round takes up to 16 bytes: n = 20 copies 16, then 4. With n = 0 no UUID is made and the
  // call succeeds.
  for (int done = 0; done < n; done += 16) {
    UUID id;
    RPC_STATUS status = UuidCreate(&id);
    // A locally unique id is just as random for our purpose.
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY) return FALSE;
    int take = n - done < 16 ? n - done : 16;
    memcpy(dest + done, &id, static_cast<size_t>(take));
  }
  return TRUE;
}

BOOL GenerateRandomID(char* text) {
  if (!text || text[0] != '\0') return FALSE;
  BYTE random[32] = {};
  if (!GetRandomBytes(random, sizeof random)) return FALSE;
  // Two digits for each of the 32 bytes and a terminator make 65. Only the first 30 digits, from
  // 15 bytes, are kept.
  char hex[65] = "";
  BytesToHexString(random, sizeof random, hex, sizeof hex);
  memcpy(text, hex, 30);
  text[30] = '\0';
  return TRUE;
}

BOOL PathExists(LPCTSTR path, BOOL wantDirectory) {
  if (!path || !*path) return FALSE;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(path, &found);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  // Only the attributes are needed, so the search ends here. FindFirstFileA finds nothing for a
  // path ending in a backslash.
  FindClose(h);
  bool isDir = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return wantDirectory ? isDir : !isDir;
}

BOOL GetModuleDir(char* out) {
  if (!out) return FALSE;
  out[0] = '\0';
  char module[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, module, MAX_PATH);
  // A path that does not fit makes the call return the buffer size, hence >= and not >.
  if (n == 0 || n >= MAX_PATH) return FALSE;  // failed or cut short
  return GetPathPart(module, PATH_DRIVE | PATH_DIR, out);
}

BOOL IsSentByAnotherThread() {
  // ISMEX_NOSEND for a message that was not sent by another thread; the other flags
  // (a send, a notify, a callback, and one already replied to) all are.
  return (::InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK | ISMEX_REPLIED)) != 0;
}

const void* FindOwnSentRecord(const CHandOutList& sends, UINT_PTR value) {
  const void* record = reinterpret_cast<const void*>(value);
  return !IsSentByAnotherThread() && sends.Has(record) ? record : nullptr;
}
