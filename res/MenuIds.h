// Ids of the client's menus and their commands.
#pragma once

// The player list's popup menu (one popup, drawn by the owner-drawn menu).
#define IDR_PLAYER_MENU 173
#define ID_PLAYER_CALL 32772        // call the player
#define ID_PLAYER_NAME 32773        // the row's name into the chat input
#define ID_PLAYER_SCORE 32774       // the row's score (shown only)
#define ID_PLAYER_LEVEL 32775       // the row's level (shown only)
#define ID_PLAYER_SILVER 32776      // the row's silver (shown only)
#define ID_PLAYER_ALLOW_LOOK 32777  // allow or forbid a watcher to see my cards
#define ID_PLAYER_ASK_LOOK 32778    // ask the watched player to see his cards
#define ID_PLAYER_DETAILS 32779     // the user's details through the lobby
