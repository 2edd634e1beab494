// One program at a time reads or writes an ini file that several programs share.
// The profile functions rewrite the whole file for every key they write: a writer
// beside another (two copies of the client of one installation that end at once,
// each writing its settings into the one dorq.ini) can leave the file without its
// other sections, keys included, and a reader beside a writer can find it empty.
// Every program that locks the file by its path waits for the others; the lock is
// held for the object's scope. Windows only.
#pragma once

#include "platform/afx/WinTypes.h"

#include <string>

class CIniFileLock {
public:
  explicit CIniFileLock(LPCSTR iniPath);
  ~CIniFileLock();
  CIniFileLock(const CIniFileLock&) = delete;
  CIniFileLock& operator=(const CIniFileLock&) = delete;

  // FALSE when the path was empty, or when another program kept the file for
  // longer than kWaitMs: the caller's reads and writes then go ahead unlocked, as
  // a program that holds it for so long is stuck, and the client must not be.
  BOOL IsHeld() const { return m_held; }

  // The name of the lock of a file: the same for every spelling of its path
  // (letter case, slashes, a relative path from the current folder).
  static std::string NameFor(LPCSTR iniPath);

  static const DWORD kWaitMs = 10000;

private:
  HANDLE m_mutex;
  BOOL m_held;
};
