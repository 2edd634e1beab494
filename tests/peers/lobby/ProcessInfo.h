// What a helper program of the test peers can learn about another process of
// the same Wine server: which process owns a window, and the command line that
// process was started with (read from its process parameters, as a debugger
// would), so that the lobby can check the line of a copy it did not start.
#pragma once

#include "platform/afx/WinTypes.h"

#include <string>

DWORD WindowProcessId(HWND window);

// The command line of process pid as the system keeps it for GetCommandLineW;
// false with a reason in *error when it cannot be read.
bool ReadProcessCommandLine(DWORD pid, std::wstring* line, std::string* error);
