// What the benchmarks that run the client's windows in process share: the
// application object's stand-in, which finds the build's card library beside the
// program as the client finds the lobby's, and a fine clock.
#pragma once

#include <afxwin.h>

#include <cstring>

#include "client/GameApp.h"

namespace bench {

inline CString ProgramFolder() {
  char path[MAX_PATH] = {0};
  ::GetModuleFileNameA(NULL, path, MAX_PATH);
  char* slash = strrchr(path, '\\');
  if (slash) slash[1] = 0;
  return CString(path);
}

// Seconds, from the performance counter.
inline double Now() {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return (double)count.QuadPart / (double)frequency.QuadPart;
}

}  // namespace bench

// The build's card library stands in for the lobby's.
class CBenchApp : public CGameApp {
public:
  CString GetLobbyFolder() const override {
    char full[MAX_PATH] = {0};
    CString relative = bench::ProgramFolder() + "..\\..\\platform\\cardres\\";
    ::GetFullPathNameA(relative, MAX_PATH, full, NULL);
    return CString(full);
  }
};
