// The client's link with the lobby, apart from the windows (portable): the
// messages to the lobby's window, the records in both directions with the smallest
// size each type must have, the exit notice and the departed-player check. The
// sign request and the deciphering of payloads are in LobbySign.h.
// Window handles that cross to the lobby travel as 32-bit tokens; a value that
// comes back is only ever compared, never used as an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/GameRecords.h"
#include "client/LaunchParams.h"
#include "client/LobbySign.h"
#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

#ifndef WM_APP
#define WM_APP 0x8000
#endif

// To the lobby's window (only while it exists).
#define WM_LOBBY_GAMEWND (WM_APP + 4357)  // sent, 5000 ms: the frame, the table number
#define WM_LOBBY_FORWARD (WM_APP + 4359)  // posted: the frame, a server value for the lobby
#ifndef WM_LOBBY_SHOWUSER
#define WM_LOBBY_SHOWUSER (WM_APP + 4360)  // posted: the frame, a user id
#endif
// WM_LOBBY_GETSIGN (LobbySign.h), posted: the notice's window, the request token.

// How long a message or record to the lobby may take.
const unsigned kLobbySendTimeoutMs = 5000;

// The lobby's records (WM_COPYDATA dwData); every payload is enciphered.
enum : uint32_t {
  LOBBYDATA_TABLE = 1,
  LOBBYDATA_LOOKON_JOIN = 4,
  LOBBYDATA_PLAYER_LEFT = 6,
  LOBBYDATA_USER_INFO = 7,
  LOBBYDATA_SIGN = 14,
};
// ExitNotice, PlayerLeftData, the exit notice's types (GAMEDATA_EXIT...) and
// ExitNoticeType: net/LobbyRecords.h (every game reads them).

// The smallest payload a record of the type must have (the table data with no
// watchers for type 1); 0 for a type the client does not take. Longer payloads are
// taken: the lobby pads to whole cipher blocks, and the table data grows with its
// watchers.
size_t LobbyRecordMinSize(uint32_t type);

// The exit notice of a launch: the frame's token (0 when start-up failed before
// it existed) and the flags the start-up and the frame have set.
void BuildExitNotice(const LaunchParams& launch, uint32_t frameToken, int32_t programTooOld,
                     int32_t lostWhileSeated, int32_t updateVersion, ExitNotice* notice);

// Whether a departed-player record concerns this client: the table goes on, and it
// names this launch's lobby window and table and a chair 0..3.
BOOL AcceptPlayerLeft(const PlayerLeftData& data, const LaunchParams& launch, BOOL tableGoesOn);
