/*
 * Feeds the allow list file to the decoder one record at a time, adding to whatever entries the
 * list already holds.
 */
#include "ui/LinkFilter.h"

#include <windows.h>

int LoadAllowListFile(LPCTSTR path, const BYTE* key, CStringList& list) {
  if (key == nullptr || path == nullptr || *path == 0) return 0;
  HANDLE hFile = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) return 0;
  BYTE record[kAllowListRecordSize];
  DWORD nRead = 0;
  // A shorter last piece fails the size test and ends the loop.
  while (::ReadFile(hFile, record, sizeof record, &nRead, NULL) && nRead == sizeof record)
    AppendAllowListRecord(record, key, list);
  ::CloseHandle(hFile);
  return (int)list.GetCount();
}
