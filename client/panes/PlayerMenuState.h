// What the player list's row menu shows for a row, apart from any window: the text
// and the enabled state of each of its commands, from who the row's user is, who I
// am and the state of the table. The view fills the context from the application's
// records and applies the result to the owner-drawn menu.
#pragma once

#include <cstdint>

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

struct PlayerMenuContext {
  // The row's user.
  BOOL RowIsMe;
  BOOL RowIsWatcher;
  // A player's chair, or the chair that a watcher watches; -1 when none.
  int32_t RowChair;
  CString DisplayName;  // "name[nickname]"
  CString UserName;
  CString Level, Score, Silver;  // as the row's columns show them
  BOOL RowAllowed;  // a watcher whom I let see my cards
  // Me.
  BOOL IAmWatcher;
  int32_t MyChair;  // my seat, or the chair that I watch
  // The state of the table.
  int HandCards;  // cards in the bottom hand (mine, or the watched player's)
  BOOL MayAsk;    // the row's chair is not locked after an ask
};

struct PlayerMenuItem {
  UINT Command;
  BOOL HasText;  // FALSE: the resource's text stays
  CString Text;
  BOOL Enabled;
};

enum {
  PLAYER_MENU_NAME = 0,
  PLAYER_MENU_DETAILS,
  PLAYER_MENU_LEVEL,
  PLAYER_MENU_SCORE,
  PLAYER_MENU_SILVER,
  PLAYER_MENU_ALLOW,
  PLAYER_MENU_CALL,
  PLAYER_MENU_ASK,
  PLAYER_MENU_ITEMS
};

struct PlayerMenuState {
  PlayerMenuItem Items[PLAYER_MENU_ITEMS];
  // The item of a command, or null.
  const PlayerMenuItem* Find(UINT command) const;
};

// The items in the menu's order. The allow item is usable only for a watcher of my
// chair while I am seated and hold cards (its text, "允许%s看牌" or "禁止%s看牌",
// is set whenever the watcher, seated and cards conditions hold); calling is for
// other seated players while I am seated; asking is for the player I watch while
// his hand holds cards and his chair is not locked.
void BuildPlayerMenu(const PlayerMenuContext& context, PlayerMenuState* state);

// Whether a watcher's request to see my cards is shown: not with the reject
// setting on, and not for a user with the unwelcome mark.
BOOL ShowsLookRequest(int32_t rejectSetting, int32_t unwelcomeMark);
