// Window ids, private messages and styles shared by the frame, its control bars,
// its views and its splitters.
#pragma once

#include "WinTypes.h"

// Child ids inside a frame: control bars first, then the panes (the frame's only
// view, or the cells of a splitter, 16 per row).
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF

// The frame asks its children for their room with WM_SIZEPARENT (lParam an
// AFX_SIZEPARENTPARAMS); views hear WM_INITIALUPDATE once the frame stands.
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_INITIALUPDATE 0x0364

// Frame styles, kept in the frame's window style (the bits have no meaning to the
// system for top-level windows).
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// The style of a view made by a frame or a splitter; the border becomes a client edge.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// Handed to each child with WM_SIZEPARENT: rect is the room still free, which a bar
// that takes a strip of it shrinks; hDWP batches the moves.
struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};
