#include "net/IniFileLock.h"

#include <cstdint>
#include <cstdio>

std::string CIniFileLock::NameFor(LPCSTR iniPath) {
  char full[MAX_PATH * 2] = "";
  DWORD n = ::GetFullPathNameA(iniPath, sizeof full, full, NULL);
  std::string path = (n > 0 && n < sizeof full) ? std::string(full, n) : std::string(iniPath);
  // FNV-1a over the path with its ASCII letters in one case (only those: a byte of
  // a GBK character is never changed) and one kind of slash.
  uint64_t hash = 14695981039346656037ull;
  for (char c : path) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (b == '/') b = '\\';
    hash = (hash ^ b) * 1099511628211ull;
  }
  char name[64];
  snprintf(name, sizeof name, "DorqIniFile.%08lx%08lx", static_cast<unsigned long>(hash >> 32),
           static_cast<unsigned long>(hash & 0xFFFFFFFFu));
  return name;
}

CIniFileLock::CIniFileLock(LPCSTR iniPath) : m_mutex(NULL), m_held(FALSE) {
  if (iniPath == NULL || *iniPath == '\0') return;
  m_mutex = ::CreateMutexA(NULL, FALSE, NameFor(iniPath).c_str());
  if (m_mutex == NULL) return;
  // An owner that ended without releasing it leaves it abandoned: it is ours then.
  DWORD waited = ::WaitForSingleObject(m_mutex, kWaitMs);
  m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

CIniFileLock::~CIniFileLock() {
  if (m_held) ::ReleaseMutex(m_mutex);
  if (m_mutex != NULL) ::CloseHandle(m_mutex);
}
