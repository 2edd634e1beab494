// Private messages of the notice thread and of the notice downloads.
#pragma once

#include "platform/afx/WinTypes.h"

#ifndef WM_APP
#define WM_APP 0x8000
#endif

// To the notice thread (PostThreadMessage). Heap texts in wParam belong to the
// thread, which frees them with delete[].
#define WM_COMM_QUIT (WM_APP + 4156)     // 0, 0: destroy the notice and end the thread
#define WM_NOTICE_SHOW (WM_APP + 4177)   // text, seconds until it hides (0: it stays)
#define WM_NOTICE_HIDE (WM_APP + 4178)   // 0, 0
#define WM_NOTICE_TEXT (WM_APP + 4179)   // 260-byte text block, 0

// From a download worker to the window it names: wParam the NoticeDownload record.
#define WM_NOTICE_DOWNLOADED (WM_APP + 4180)

// Between the main frame and its panes, within the main thread.
#define WM_GAME_ENTERED (WM_APP + 3356)  // the table's records are stored: the panes refill
// To the player list (posted by the look-request notice): the watcher's user id,
// 1 allow / 0 forbid.
#define WM_ALLOW_LOOK (WM_APP + 3358)
// Sent by a pane to the main window around a box that ends the client, so that it
// takes its turn with the frame's own ending boxes: wParam 1 before the box (the
// answer ENDING_BOX_SKIP: show nothing, another ending is under way), 0 after it.
// A window that does not know it answers 0: show the box.
#define WM_ENDING_BOX (WM_APP + 3360)
enum { ENDING_BOX_SHOW = 1, ENDING_BOX_SKIP = 2 };

// Within the card table's own window: a call of the dispatcher runs inside it. lParam
// names the caller's handler; the table calls it only for its own send from its own
// thread.
#define WM_TABLE_RUN_HANDLER (WM_APP + 3610)

// To the lobby's window (posted only while it exists).
#define WM_LOBBY_SHOWUSER (WM_APP + 4360)  // the main window, a user id: the lobby answers with his details
