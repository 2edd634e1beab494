// Resource ids of the sample game built on the game-frame library.
#pragma once

// What the library loads from the game (ids fixed by the library).
#define IDD_SAMPLE_WAITBAR 142
#define IDD_SAMPLE_COUNTDOWN 143
#define IDD_SAMPLE_COUNTDOWN_OK 149
#define IDI_SAMPLE_PORTRAIT 151
#define IDS_SAMPLE_CHIME 29014

// The sample game's own.
#define IDD_SAMPLE_TABLE 3001
#define IDD_SAMPLE_CHAT 3002
#define IDC_SAMPLE_CHAT_LIST 3003
#define IDC_SAMPLE_SKIN_BUTTON 3004
