// Colours written as text in settings and skins: "red green blue".
#pragma once

#include "platform/afx/WinTypes.h"

#ifndef _WIN32
typedef DWORD COLORREF;
#endif

// An empty (or null) text gives defaultColour. Otherwise each component is the
// decimal number at the start of what is left (leading blanks and a sign allowed,
// no number is 0, the low 8 bits kept); after each number everything up to and
// including the next space is dropped and the rest trimmed. When no space is left
// the same text is read again, so "128" is grey 128,128,128 and "10 20" is
// 10,20,20. Only the space character separates.
COLORREF ParseColor(LPCTSTR text, COLORREF defaultColour);
