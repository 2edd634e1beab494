// The texts of the player-details dialog apart from any window: the sixteen
// read-only fields filled from a user's record, with the disconnect and win rates.
// Every text is read inside its field.
#pragma once

#include <cstdint>

#include "client/GameRecords.h"
#include "platform/afx/CString.h"

const int kUserInfoFieldCount = 16;

struct UserInfoField {
  int ControlId;
  CString Text;
};

// In the dialog's order: user name, nickname, wealth title, silver ("%d两"),
// level, score, experience, disconnect rate, network speed, wins, losses, draws,
// win rate, friend ("是" or empty), unwelcome ("是" or empty), the watched player.
void BuildUserInfoFields(const PlayerInfo& record, UserInfoField fields[kUserInfoFieldCount]);

// count / games x 100 as "%.2f%%", games being wins + losses + draws (added
// without overflow); with no games the disconnect rate is "0.00%" and the win rate
// "100%".
CString DisconnectRateText(const PlayerInfo& record);
CString WinRateText(const PlayerInfo& record);
