// The game-frame library's private window and thread messages, and the types of
// the lobby's WM_COPYDATA records that its windows take. Records handed over by a
// posted message belong to the receiver, which frees them.
#pragma once

#include "platform/afx/WinTypes.h"

#ifndef WM_APP
#define WM_APP 0x8000
#endif
#ifndef WM_USER
#define WM_USER 0x0400
#endif

// To the notice thread (PostThreadMessage).
const UINT WM_FRAME_NOTICE_FORWARD = WM_APP + 1357;  // the window to relay server messages to, 0
const UINT WM_FRAME_NOTICE_QUIT = WM_APP + 1358;     // 0, 0: ends the thread
const UINT WM_FRAME_NOTICE_SHOW = WM_APP + 1360;     // a new[] text (or 0: hide), seconds

// To the frame window.
const UINT WM_FRAME_ENTERED = WM_APP + 1457;            // sent once the table is entered
const UINT WM_FRAME_SKINCMD = WM_APP + 1460;            // a skin command, 0
const UINT WM_FRAME_TABLEDATA = WM_APP + 1557;          // posted to itself after table data
const UINT WM_FRAME_ENTER = WM_APP + 1558;              // posted to itself: enter the table
const UINT WM_FRAME_NOTICE_DOWNLOADED = WM_APP + 1559;  // the NoticeDownload record, 0
const UINT WM_FRAME_BROWSER_DONE = WM_APP + 1560;       // the browser record, 0
const UINT WM_FRAME_SHOWUSER = WM_APP + 1657;           // a PlayerInfo valid during the call, 0
const UINT WM_FRAME_SKINMENU = WM_USER + 804;           // the menu's rectangle (four int32), 0

// To the notice thread's busy-bar dialog (sent): a new[] skin ini path of 260 bytes.
const UINT WM_FRAME_SKINPATH = WM_APP + 1460;

// The lobby's records (WM_COPYDATA dwData); every payload is enciphered.
enum FrameLobbyData {
  FRAME_LOBBY_TABLEDATA = 1,
  FRAME_LOBBY_WATCHER = 4,
  FRAME_LOBBY_PLAYERLEFT = 6,
  FRAME_LOBBY_USERINFO = 7,
  FRAME_LOBBY_DATA13 = 13,
  FRAME_LOBBY_SIGN = 14,
};
// The exit notice's types (to the lobby).
const ULONG_PTR kFrameExitNotice = 2;
const ULONG_PTR kFrameExitLostSeated = 5;

// Skin commands: the skin web page, and the skins of menu index 0..63.
const int kSkinCmdWebPage = 20000;
const int kSkinCmdFirst = 20001;
const int kSkinCount = 64;
