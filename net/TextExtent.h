// Measuring a text in a given font. Windows only.
#pragma once

#include "platform/afx/WinTypes.h"

// The size of the whole text in logical units of dc with font selected; the
// previous font is selected back. A null font measures with the DC's own font.
SIZE GetTextSize(HDC dc, HFONT font, LPCTSTR text);
