// The skin library keeps what it was told and draws nothing: the client's windows
// paint themselves. It exists so that the frame's import resolves at load time.
// With DORQ_VLSKIN_LOG naming a file, every call is appended to it as one line
// ("12 <window> <flags>", "5 <path> <redraw>"), so that tests can check the calls.
#define VLSKIN_BUILD
#include "platform/skin/vlSkin.h"

#include <cstdio>
#include <cstring>

namespace {
HWND g_window = NULL;
char g_skinPath[MAX_PATH] = "";

void RecordCall(const char* line) {
  char file[MAX_PATH] = "";
  DWORD n = GetEnvironmentVariableA("DORQ_VLSKIN_LOG", file, sizeof(file));
  if (n == 0 || n >= sizeof(file)) return;
  HANDLE h = CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, line, (DWORD)strlen(line), &written, NULL);
  CloseHandle(h);
}
}  // namespace

extern "C" int WINAPI SkinAttachWindow(HWND window, int flags)
{
    char line[64];
    snprintf(line, sizeof(line), "12 %llx %d\r\n", (unsigned long long)(uintptr_t)window, flags);
    RecordCall(line);
    if (window != NULL && !IsWindow(window)) return 0;
    g_window = window;
    return 1;
}

extern "C" int WINAPI SkinApplyPath(LPCSTR path, int redraw)
{
    char line[MAX_PATH + 32];
    snprintf(line, sizeof(line), "5 %.*s %d\r\n", MAX_PATH, path != NULL ? path : "(null)", redraw);
    RecordCall(line);
    if (path == NULL) {
        g_skinPath[0] = '\0';
        return 0;
    }
    // a path longer than the system allows is refused rather than cut
    size_t n = strnlen(path, MAX_PATH);
    if (n >= MAX_PATH) return 0;
    memcpy(g_skinPath, path, n + 1);
    return 1;
}
