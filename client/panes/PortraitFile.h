// The platform's portrait pictures: "<number>_0.bmp" in the lobby's portrait folder.
#pragma once

#include <afxwin.h>

#include <cstdint>

// "%s%d_0.bmp" with the folder (its trailing backslash included) and the number;
// empty without a folder.
CString MakePortraitPath(const CString& folder, int32_t number);

// The portrait's bitmap, loaded from its file at 32 x 32 pixels when a file (not a
// folder) is there; NULL otherwise. The caller owns it.
HBITMAP LoadPortraitBitmap(const CString& folder, int32_t number);
const int kPortraitSize = 32;
