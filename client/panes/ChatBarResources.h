// Resource ids of the chat pane (form 176) and its fallback (form 222), the control
// bar (dialog bar 131) and the prize-exchange dialog (3001), with their controls and
// pictures (res/chatbar.rc). Plain defines, so the resource script reads them.
#pragma once

#define IDD_CHAT 176
#define IDC_CHAT_HISTORY 1004
#define IDC_CHAT_INPUT 1011
#define IDC_CHAT_FACE 1024
// 16 x 16: the face button's picture.
#define IDI_CHAT_FACE 220

#define IDD_CHAT_FALLBACK 222

#define IDD_CTRLBAR 131
#define IDC_BAR_BANNER 1000
#define IDC_BAR_HELP 1001
#define IDC_BAR_EXIT 1002
#define IDC_BAR_RULES 1003
#define IDC_BAR_SETTINGS 1004
// 47 x 56, 8 bits per pixel, on the bar's steel blue; no pure red in them.
#define IDB_BAR_SETTINGS 206
#define IDB_BAR_EXIT 207
#define IDB_BAR_HELP 208
#define IDB_BAR_RULES 209

#define IDD_EXCHANGE 3001
#define IDC_EXCHANGE_PAGE 3002
#define IDC_EXCHANGE_CLOSE 3003
// 34 x 23, a red button with a white cross; no magenta in it.
#define IDB_EXCHANGE_CLOSE 189
