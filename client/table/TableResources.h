// Resource ids of the card table: its form (dialog template 130) and the form's
// controls, the clock digits, the prize-exchange button's picture and the tool
// buttons' icons (res/table.rc). Plain defines, so the resource script reads them.
#pragma once

#define IDD_TABLE 130

#define IDC_TABLE_SELECT_BOMBS 1024
#define IDC_TABLE_SORT_VALUE_UP 1025
#define IDC_TABLE_SORT_BY_COUNT 1026
#define IDC_TABLE_SELECT_PAIRS 1027
#define IDC_TABLE_SELECT_TRIPLES 1028
#define IDC_TABLE_SELECT_SINGLES 1029
#define IDC_TABLE_SORT_VALUE_DOWN 1030
#define IDC_TABLE_START 1010
#define IDC_TABLE_PASS 1019
#define IDC_TABLE_PLAY 1020
#define IDC_TABLE_ASK_TO_SEE 1021
#define IDC_TABLE_EXCHANGE 3000

// 143 x 23: the digits 0..9 from the left, 13 pixels apart, green left out.
#define IDB_TABLE_CLOCK_DIGITS 171
// 63 x 52, magenta left out.
#define IDB_TABLE_EXCHANGE 188

#define IDI_TOOL_BOMBS 212
#define IDI_TOOL_SORT_VALUE_DOWN 213
#define IDI_TOOL_SORT_VALUE_UP 214
#define IDI_TOOL_SORT_BY_COUNT 223
#define IDI_TOOL_SINGLES 224
#define IDI_TOOL_PAIRS 225
#define IDI_TOOL_TRIPLES 226
