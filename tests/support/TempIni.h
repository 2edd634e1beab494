// An ini file of a test's own in the temp folder, under a name no other run shares;
// it exists once something is written to it and is removed when the test ends.
#pragma once

#include "platform/afx/WinTypes.h"

#include <cstdio>
#include <string>

class TempIni {
public:
  // The name holds the process id: a name that GetTempFileName made and that was
  // deleted again can be handed at once to another test program that runs beside
  // this one, which would then write its keys into our file. A process id is no
  // live process's but ours; a file left by a gone process of the same id is passed.
  explicit TempIni(const char* prefix = "ini") {
    static volatile LONG s_count = 0;
    char folder[MAX_PATH];
    char file[MAX_PATH];
    ::GetTempPathA(sizeof folder, folder);
    do {
      snprintf(file, sizeof file, "%s%s%lx-%lx.ini", folder, prefix, (unsigned long)::GetCurrentProcessId(),
               (unsigned long)::InterlockedIncrement(&s_count));
    } while (::GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES);
    path_ = file;  // the file exists once written
  }
  ~TempIni() { ::DeleteFileA(path_.c_str()); }
  TempIni(const TempIni&) = delete;
  TempIni& operator=(const TempIni&) = delete;

  const char* path() const { return path_.c_str(); }
  void Write(const char* section, const char* key, const char* value) const {
    ::WritePrivateProfileStringA(section, key, value, path_.c_str());
    ::WritePrivateProfileStringA(NULL, NULL, NULL, path_.c_str());  // flush
  }
  std::string Read(const char* section, const char* key) const {
    char value[256] = "";
    ::GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, path_.c_str());
    return value;
  }

private:
  std::string path_;
};
