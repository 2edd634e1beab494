// The skin library keeps what it was told and draws nothing: the client's windows
// paint themselves. It exists so that the frame's import resolves at load time.
#define VLSKIN_BUILD
#include "platform/skin/vlSkin.h"

#include <cstring>

namespace {
HWND g_window = NULL;
char g_skinPath[MAX_PATH] = "";
}  // namespace

extern "C" int WINAPI SkinAttachWindow(HWND window, int flags)
{
    (void)flags;
    if (window != NULL && !IsWindow(window)) return 0;
    g_window = window;
    return 1;
}

extern "C" int WINAPI SkinApplyPath(LPCSTR path, int redraw)
{
    (void)redraw;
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
