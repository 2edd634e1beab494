// The rows of the player list apart from any window: the texts of each column for
// a seated player or a watcher, the order of the rows, and what a game's result
// changes in the seated records. Every text is read inside its field.
#pragma once

#include <cstdint>
#include <vector>

#include "client/GameMessages.h"
#include "client/TableRoster.h"
#include "platform/afx/CString.h"

// The list's columns in the '|' column list form (title, width, ...): user name,
// nickname, level, score, silver, and the player a watcher watches.
extern const char kPlayerColumnList[];
const int kPlayerColumnCount = 6;

enum PlayerColumn {
  PLAYER_COL_NAME = 0,
  PLAYER_COL_NICK = 1,
  PLAYER_COL_LEVEL = 2,
  PLAYER_COL_SCORE = 3,
  PLAYER_COL_SILVER = 4,
  PLAYER_COL_WATCHED = 5,
};

// A row's image when it shows no portrait (watchers).
const int kNoPortraitImage = -1;

struct PlayerRow {
  int32_t UserId;  // the row's item data: rows are found by it
  int Image;       // the entry of the portrait lists (the chair), or kNoPortraitImage
  CString Columns[kPlayerColumnCount];
};

// The row of a record. portraitIndex: the seated chair whose portrait the row
// shows, or kNoPortraitImage. A watcher's last column is the user name of the
// seated record of the chair he watches (empty for a chair outside 0..3). FALSE,
// with *row untouched, for a record whose user name is empty: it gets no row.
BOOL MakePlayerRow(const PlayerInfo& record, int portraitIndex, const SeatTable& players, PlayerRow* row);

// The rows of a refill: the four seated records in chair order (each with its
// chair's portrait), then the 32 watcher slots in slot order, passing over every
// record without a user name.
std::vector<PlayerRow> BuildPlayerRows(const SeatTable& players, const LookOnTable& lookOns);

// The score and silver changes of a game's result added to the seated records, in
// 32 bits that wrap rather than overflow.
void ApplyGameResultToPlayers(const GameOverMsg& result, SeatTable& players);
