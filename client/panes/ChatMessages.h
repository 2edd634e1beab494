// The chat pane's window messages (all sent, never posted: a text argument stays the
// sender's and the pane copies it). A text is sent with CChatView::SendText, from
// the pane's own thread; the pane reads no other. WM_GAME_ENTERED is the main
// frame's message, passed on to the panes.
#pragma once

#include "client/AppMessages.h"

// WM_GAME_ENTERED (client/AppMessages.h): the welcome line.
#define WM_CHAT_CLEAR (WM_APP + 3463)     // -: empties the history
#define WM_CHAT_APPEND (WM_APP + 3476)    // wParam: marked-up text, appended
#define WM_CHAT_SETINPUT (WM_APP + 3477)  // wParam: text, replaces the input's
#define WM_CHAT_FACE (WM_APP + 3478)      // wParam: face number, sent to the table
