// Bitmaps drawn in the standard button colours (toolbar strips, menu images): loaded
// with those colours replaced by the current system colours, so that they match the
// user's colour scheme.
#pragma once

#include "CObject.h"
#include "WinTypes.h"

// Creates a bitmap compatible with the screen from a bitmap resource (the handle that
// FindResource gave for hInst). In its colour table black becomes COLOR_BTNTEXT, dark
// grey (128, 128, 128) COLOR_BTNSHADOW, light grey (192, 192, 192) COLOR_BTNFACE and
// white COLOR_BTNHIGHLIGHT; other colours stay. Bitmaps without a colour table (more
// than 8 bits per pixel) are loaded unchanged. NULL when the resource is no bitmap.
HBITMAP AFXAPI AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc);
