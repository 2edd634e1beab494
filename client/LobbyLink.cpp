/*
 * Holds the window-free rules for lobby records: the size a payload must reach before it is read,
 * the contents of the exit notice, and whether a departure concerns this table.
 */
#include "client/LobbyLink.h"

#include <cstring>

size_t LobbyRecordMinSize(uint32_t type) {
  switch (type) {
    case LOBBYDATA_TABLE:
      return kTableDataLookOns;
    // Both records are one bare PlayerInfo, hence the shared size.
    case LOBBYDATA_LOOKON_JOIN:
    case LOBBYDATA_USER_INFO:
      return sizeof(PlayerInfo);
    case LOBBYDATA_PLAYER_LEFT:
      return sizeof(PlayerLeftData);
    case LOBBYDATA_SIGN:
      return sizeof(SignAnswer);
    default:
      return 0;
  }
}

void BuildExitNotice(const LaunchParams& launch, uint32_t frameToken, int32_t programTooOld,
                     int32_t lostWhileSeated, int32_t updateVersion, ExitNotice* notice) {
  // The values are positional, so their order must follow the fields of ExitNoticeValues.
  ExitNoticeValues values = {frameToken,      launch.UserId,   launch.TableNo, launch.ChairNo, programTooOld,
                             launch.LookOn,   lostWhileSeated, launch.GameId,  updateVersion};
  *notice = MakeExitNotice(values);
}

BOOL AcceptPlayerLeft(const PlayerLeftData& data, const LaunchParams& launch, BOOL tableGoesOn) {
  return tableGoesOn && data.TableNo == launch.TableNo && data.LobbyWindow == launch.LobbyWindow &&
         IsValidChair(data.Chair);
}
