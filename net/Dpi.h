// Scaling of sizes given for 96 pixels per inch to the screen's resolution.
#pragma once

#include "platform/afx/WinTypes.h"

// value * pixelsPerInch / 96, truncated toward zero, computed as the factor
// pixelsPerInch * (1/96) times the value (the screen functions use the same form).
int ScaleForPixelsPerInch(int value, int pixelsPerInch);

#ifdef _WIN32
// value scaled by the screen's LOGPIXELSX (X) or LOGPIXELSY (Y) / 96. The factor is
// read from the screen once, on first use, and kept for the process's life.
int ScaleByDpiX(int value);
int ScaleByDpiY(int value);
#endif
