// The platform's skin library (vlSkin.dll). The game-frame window imports its two
// entries by ordinal: 12 when the window is created, 5 when a skin is applied.
// Both results are ignored by the callers.
#pragma once

#include "platform/afx/WinTypes.h"

#ifdef VLSKIN_BUILD
#define VLSKIN_API __declspec(dllexport)
#else
#define VLSKIN_API __declspec(dllimport)
#endif

extern "C" {
// Ordinal 12: attaches the skin to a frame window (the frame passes 128 as flags).
VLSKIN_API int WINAPI SkinAttachWindow(HWND window, int flags);
// Ordinal 5: applies the skin described by the file at path (the frame passes 1).
VLSKIN_API int WINAPI SkinApplyPath(LPCSTR path, int redraw);
}
