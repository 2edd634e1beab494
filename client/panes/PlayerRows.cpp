/*
 * Turns player and watcher records into list rows and adds a game's changes to the seated records.
 * BuildPlayerRows passes both tables through MakePlayerRow, which refuses records without a name,
 * so a row's index is no chair number: with chair 0 empty, the player of chair 1 comes first.
 */
#include "client/panes/PlayerRows.h"

#include "net/TextUtil.h"

const char kPlayerColumnList[] = " 用户名|100|昵称|50|级别|50|积分|70|银子|80|旁观对象|100|";

namespace {

// Adds as unsigned because signed overflow is undefined: 2147483647 plus 1 becomes -2147483648.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

BOOL MakePlayerRow(const PlayerInfo& record, int portraitIndex, const SeatTable& players, PlayerRow* row) {
  CString name = FieldText(record.UserName, sizeof record.UserName);
  if (name.IsEmpty()) return FALSE;
  row->UserId = record.UserId;
  row->Image = portraitIndex;
  row->Columns[PLAYER_COL_NAME] = name;
  row->Columns[PLAYER_COL_NICK] = FieldText(record.NickName, sizeof record.NickName);
  row->Columns[PLAYER_COL_LEVEL] = FieldText(record.LevelText, sizeof record.LevelText);
  row->Columns[PLAYER_COL_SCORE] = IntToString(record.Score);
  row->Columns[PLAYER_COL_SILVER] = IntToString(record.Silver);
  // BuildPlayerRows fills the same row object again and again; without this a seated player would
  // show the watched name left by an earlier row.
  row->Columns[PLAYER_COL_WATCHED].Empty();
  if (record.LookOn != 0 && IsValidChair(record.Chair)) {
    const PlayerInfo& watched = players[record.Chair];
    row->Columns[PLAYER_COL_WATCHED] = FieldText(watched.UserName, sizeof watched.UserName);
  }
  return TRUE;
}

std::vector<PlayerRow> BuildPlayerRows(const SeatTable& players, const LookOnTable& lookOns) {
  std::vector<PlayerRow> rows;
  PlayerRow row;
  for (int chair = 0; chair < kSeatCount; ++chair)
    if (MakePlayerRow(players[chair], chair, players, &row)) rows.push_back(row);
  for (int slot = 0; slot < kLookOnSlots; ++slot)
    if (MakePlayerRow(lookOns[slot], kNoPortraitImage, players, &row)) rows.push_back(row);
  return rows;
}

void ApplyGameResultToPlayers(const GameOverMsg& result, SeatTable& players) {
  for (int chair = 0; chair < kSeatCount; ++chair) {
    players[chair].Score = WrappingAdd(players[chair].Score, result.ScoreDelta[chair]);
    players[chair].Silver = WrappingAdd(players[chair].Silver, result.SilverDelta[chair]);
  }
}
