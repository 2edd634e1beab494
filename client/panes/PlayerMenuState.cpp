/*
 * Decides the texts and enabled states of the row menu from a filled context, without touching a
 * window. BuildPlayerMenu resets each entry through Set before it gives some of them a text, so
 * nothing from an earlier use of the state object remains. ShowsLookRequest is a separate test for
 * incoming requests.
 */
#include "client/panes/PlayerMenuState.h"

#include "client/GameRecords.h"
#include "res/MenuIds.h"

namespace {

// Clears the text too, so for the same item SetText has to come after Set.
void Set(PlayerMenuItem* item, UINT command, BOOL enabled) {
  item->Command = command;
  item->HasText = FALSE;
  item->Text.Empty();
  item->Enabled = enabled;
}

void SetText(PlayerMenuItem* item, const CString& text) {
  item->HasText = TRUE;
  item->Text = text;
}

CString Formatted(const char* format, const CString& value) {
  CString text;
  text.Format(format, (const char*)value);
  return text;
}

}  // namespace

const PlayerMenuItem* PlayerMenuState::Find(UINT command) const {
  for (const PlayerMenuItem& item : Items)
    if (item.Command == command) return &item;
  return nullptr;
}

void BuildPlayerMenu(const PlayerMenuContext& c, PlayerMenuState* state) {
  PlayerMenuItem* items = state->Items;
  Set(&items[PLAYER_MENU_NAME], ID_PLAYER_NAME, TRUE);
  SetText(&items[PLAYER_MENU_NAME], c.DisplayName);
  Set(&items[PLAYER_MENU_DETAILS], ID_PLAYER_DETAILS, TRUE);
  Set(&items[PLAYER_MENU_LEVEL], ID_PLAYER_LEVEL, TRUE);
  SetText(&items[PLAYER_MENU_LEVEL], Formatted("级别：%s", c.Level));
  Set(&items[PLAYER_MENU_SCORE], ID_PLAYER_SCORE, TRUE);
  SetText(&items[PLAYER_MENU_SCORE], Formatted("积分：%s分", c.Score));
  Set(&items[PLAYER_MENU_SILVER], ID_PLAYER_SILVER, TRUE);
  SetText(&items[PLAYER_MENU_SILVER], Formatted("银子：%s两", c.Silver));

  BOOL seated = !c.IAmWatcher;
  BOOL holdsCards = c.HandCards > 0;
  BOOL allowShown = c.RowIsWatcher && seated && holdsCards;
  Set(&items[PLAYER_MENU_ALLOW], ID_PLAYER_ALLOW_LOOK,
      allowShown && IsValidChair(c.MyChair) && c.RowChair == c.MyChair);
  if (allowShown) SetText(&items[PLAYER_MENU_ALLOW], Formatted(c.RowAllowed ? "禁止%s看牌" : "允许%s看牌", c.UserName));

  Set(&items[PLAYER_MENU_CALL], ID_PLAYER_CALL, !c.RowIsMe && seated && !c.RowIsWatcher && IsValidChair(c.RowChair));

  Set(&items[PLAYER_MENU_ASK], ID_PLAYER_ASK_LOOK,
      !c.RowIsWatcher && c.IAmWatcher && holdsCards && c.MayAsk && IsValidChair(c.MyChair) &&
          c.RowChair == c.MyChair);
}

BOOL ShowsLookRequest(int32_t rejectSetting, int32_t unwelcomeMark) {
  return rejectSetting == 0 && unwelcomeMark == 0;
}
