// The game-frame window's arithmetic and texts that need no window (portable):
// panel heights, timer periods, the countdown's steps, the lobby's end-of-game
// records, skin commands and the skin menu's place, and the skin's busy-bar look.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/ColorParse.h"
#include "net/LobbyRecords.h"
#include "net/NetUtil.h"
#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

// The panel's height in pixels: a player in a room with the fixed-height bit gets
// 104 (compact 72); otherwise rows (at most 4, at least 0) of 32 pixels over 72,
// compact 16 over 56. Display mode 1 is the compact one.
int FramePanelHeight(int displayMode, BOOL fixedForPlayers, BOOL lookOn, int rows);

// A timer's period from seconds: TimerPeriodMs (net/NetUtil.h).

// One second of a countdown. Returns TRUE when the count has run out (0 or fewer
// seconds left), else FALSE with the new value in *seconds.
BOOL CountdownTick(int32_t* seconds);
// The seconds as the box shows them ("%d").
CString CountdownText(int32_t seconds);
// The modeless window keeps its count unless given at least 1.
int32_t CountdownWindowSeconds(int32_t current, int32_t given);

struct CountdownLook {
  int SystemIcon;     // the IDI_ number, 0 for none
  BOOL CloseDisabled;  // Cancel and the system menu's Close are off
};
// By the box's type: 0, 16, 48 (information, stop, exclamation) close disabled;
// 65 information and 33 question with Cancel; any other: no icon, Cancel on.
CountdownLook GetCountdownLook(int type);

// The exit notice (MakeExitNotice, ExitNoticeType): net/LobbyRecords.h.

// A player-left record that is this game's: of its table and from its lobby, and
// naming a seat (0..7).
// A payload shorter than the record never is.
BOOL IsOwnPlayerLeft(const void* data, size_t size, int32_t tableNo, uint32_t lobbyToken, PlayerLeftData* out);

// A skin command: -1 for the web page (20000), the menu index 0..63 for
// 20001..20064, -2 for anything else.
int SkinCommandIndex(int command);
// The skin menu's point: the frame's right edge, at most the screen's width, and
// the frame's top plus the given rectangle's bottom.
void SkinMenuPoint(const RECT& frame, int32_t menuBottom, int screenWidth, int* x, int* y);

// "%sskin/%s/" with the platform's web root and the game code.
CString MakeSkinWebUrl(LPCTSTR webRoot, LPCTSTR gameCode);
// The notice while a page opens: "正在打开%s..." with the address's first 32
// characters (never halving a double-byte character).
CString MakeOpeningNotice(LPCTSTR url);

// The lost-connection box's text and extra height: a watcher, or no running game,
// gets the plain text; a seated player of a running game is told where to return.
CString MakeDisconnectText(BOOL gameRunning, BOOL lookOn, LPCTSTR roomName, LPCTSTR tableName, int* extraHeight);

// The busy-bar dialog's look from a skin ini: the background bitmap's path (the
// value relative to the ini file's folder; empty when the value is empty or the
// path would not fit a path buffer) and the two colours, each from its text or
// its default when the text is empty or unreadable.
struct WaitBarSkinLook {
  CString BackgroundPath;
  COLORREF Peak;
  COLORREF Base;
};
const COLORREF kWaitBarPeakDefault = 0x1A462E;
const COLORREF kWaitBarBaseDefault = 0x429473;
WaitBarSkinLook MakeWaitBarSkinLook(LPCTSTR iniPath, LPCTSTR background, LPCTSTR peak, LPCTSTR base);

// Where the busy-bar notice goes: centred over the game's window when it has
// one (a rectangle with some area), else over the work area, and then moved
// inside the work area as far as it fits. Returns the notice's top-left corner.
POINT PlaceNoticeBox(const RECT& box, const RECT* game, const RECT& work);

// A view's size change: FALSE (nothing recorded) when a side is 0 (minimised) or
// nothing changed; else the new size is recorded and TRUE.
BOOL RecordViewSize(int* width, int* height, int newWidth, int newHeight);
