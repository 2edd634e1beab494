// A colour-keyed copy of a bitmap: pixels of the transparent colour leave the
// target as it was. Windows only.
#pragma once

#include "platform/afx/WinTypes.h"

// Copies width x height pixels from source (sx, sy) to target (x, y), except those
// equal to transparent. Leaves the target's background colour white and its text
// colour black.
void DrawTransparentBitmap(HDC target, int x, int y, int width, int height, HDC source, int sx,
                           int sy, COLORREF transparent);
