// An ini file of a test's own in the temp folder, under a name no other run shares;
// it exists once something is written to it and is removed when the test ends.
#pragma once

#include "platform/afx/WinTypes.h"

#include <string>

class TempIni {
public:
  explicit TempIni(const char* prefix = "ini") {
    char folder[MAX_PATH];
    char file[MAX_PATH];
    ::GetTempPathA(sizeof folder, folder);
    ::GetTempFileNameA(folder, prefix, 0, file);
    ::DeleteFileA(file);  // the name is the test's; the file exists once written
    path_ = file;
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
