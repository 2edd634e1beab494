// Templates, control ids and pictures of the player list, the look-request notice
// and the player-details dialog (res/playerpanes.rc).
#pragma once

// The player list: an empty form that its list covers.
#define IDD_PLAYER_VIEW 172
#define IDC_PLAYER_LIST 2

// A watcher's request to see my cards.
#define IDD_LOOK_REQUEST 218
#define IDB_DEFAULT_PORTRAIT 219  // 32 x 32, 8 bits per pixel
#define IDC_LOOK_NAME 1021
#define IDC_LOOK_PORTRAIT 1025
#define IDC_LOOK_AGREE 1026
#define IDC_LOOK_REFUSE 1027

// A user's details.
#define IDD_USER_INFO 221
#define IDC_INFO_PORTRAIT 1033
#define IDC_INFO_CLOSE 1034
#define IDC_INFO_REFRESH 1035
#define IDC_INFO_USER_NAME 1040
#define IDC_INFO_NICK_NAME 1042
#define IDC_INFO_WEALTH 1043
#define IDC_INFO_SILVER 1044
#define IDC_INFO_EXPERIENCE 1045
#define IDC_INFO_NET_SPEED 1046
#define IDC_INFO_LEVEL 1047
#define IDC_INFO_DROP_RATE 1048
#define IDC_INFO_SCORE 1049
#define IDC_INFO_WINS 1050
#define IDC_INFO_LOSSES 1051
#define IDC_INFO_DRAWS 1052
#define IDC_INFO_WIN_RATE 1053
#define IDC_INFO_FRIEND 1054
#define IDC_INFO_UNWELCOME 1055
#define IDC_INFO_WATCHING 1056
