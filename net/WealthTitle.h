// The rank title that goes with an amount of silver.
#pragma once

#include "platform/afx/WinTypes.h"

// Room for the longest title with its terminator.
const int kWealthTitleSize = 11;

// The title for amount (a static text).
const char* GetWealthTitleText(int amount);

// Copies the title for amount into out (at least kWealthTitleSize chars): below 0
// "负债", 0 to 99 "待业", then one title per doubling from 100 up to 26,214,400
// and more. Returns out. At most kWealthTitleSize chars are written.
char* GetWealthTitle(int amount, char* out);
