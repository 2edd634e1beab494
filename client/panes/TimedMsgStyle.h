// What a timed message box's style shows: the system icon and whether Cancel and
// the close box may end it.
#pragma once

#include "platform/afx/WinTypes.h"

struct TimedMsgLook {
  UINT SystemIcon;      // IDI_ASTERISK... as a number; 0 for none
  BOOL CancelEnabled;
};

// 0 information (Cancel off), 1 question (Cancel on), 16 stop (off),
// 48 exclamation (off); any other style: no icon, Cancel on.
TimedMsgLook GetTimedMsgLook(int style);

// A style in none of the rows above, for a box that shows its text without an icon
// (MB_OK is 0, the style of the information icon).
const int kTimedMsgPlainStyle = -1;
