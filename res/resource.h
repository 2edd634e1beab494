// Ids of the client's resources.
#pragma once

// The main frame's template: its icon, its menu (removed when the frame shows) and
// its title string.
#define IDR_MAINFRAME 128

// Icons.
#define IDI_GAME 187

// String-table texts.
#define IDS_SOCKETS_INIT_FAILED 104
#define IDS_START_FROM_LOBBY 57666
#define IDS_SEND_FAILED 57671
#define IDS_REQUEST_TIMEOUT 57672
#define IDS_DISCONNECTED 57673
#define IDS_CONNECT_FAILED 57674
#define IDS_LEAVE_CONFIRM 57675
#define IDS_SILVER_SHORT 57676
#define IDS_SERVER_BUSY 57677
#define IDS_PROGRAM_TOO_OLD 57679
#define IDS_SERVER_UPDATING 57680
#define IDS_LEAVE_REFUSED 57681
#define IDS_UPDATE_NEEDED 57682
#define IDS_SCORE_SHORT 57683
#define IDS_SCORE_OVER 57684

// Sounds (resource type "SOUND").
#define IDW_CLICK 2003
#define IDW_PLAY 2004
#define IDW_DEAL_ENDED 2006
#define IDW_DRAWN 2007
#define IDW_TICK_SPARE 2008
#define IDW_PASS_KNOCK 2009
#define IDW_DEAL_LOOP 2010
#define IDW_LOOK_REQUEST 2011
#define IDW_HAND_SHOWN 2012
#define IDW_BOMB_4 2015  // also the game-over sound
#define IDW_BOMB_5 2016
#define IDW_BOMB_6 2017
#define IDW_BOMB_BIG 2018  // 7 or 8 cards, or the four jokers
#define IDW_TICKETS 2019
#define IDW_CLOCK_0 2020  // + seconds left, below 10
#define IDW_CHIME_SPARE 29000
#define IDW_BAR_BUTTON 29001
#define IDW_CALLED 29002
#define IDW_ASK_LOOK 29003
