// Dialog templates and control ids of the notice, the settings dialog and the
// timed message box (res/dialogs.rc). The other resources are in res/resource.h.
#pragma once

#define IDD_NOTICE 135
#define IDC_NOTICE_BAR 1008
#define IDC_NOTICE_TEXT 1009

#define IDD_GAMESET 175
#define IDC_REJECT_LOOK 1028
#define IDC_SILENCE 1029
#define IDC_SILENCE_PASS 1031

#define IDD_TIMEDMSG 183
#define IDC_TIMED_SECONDS 1019
#define IDC_TIMED_ICON 1020
#define IDC_TIMED_TEXT 1021

