// The lobby's command line: one quoted argument of twelve '|'-separated fields.
#pragma once

#include <cstdint>

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

// The port used when the line gives none, 0, or one that is no TCP port.
const int32_t kDefaultServerPort = 31124;
// The line is split into at most this many parts; later ones are ignored.
const int kMaxLaunchParts = 30;
// Fewer parts than this: the client was not started by the lobby.
const int kMinLaunchParts = 9;

struct LaunchParams {
  int32_t GameId;
  char ServerAddress[32];
  int32_t RoomId;
  uint32_t LobbyWindow;  // the lobby's window handle as a 32-bit value
  int32_t LobbyValue;    // passed on unread
  int32_t UserId;
  int32_t TableNo;
  int32_t ChairNo;  // 0..3 as the lobby sends it; users check it before indexing
  int32_t LookOn;
  int32_t Relaunched;
  char WindowTitle[128];
  int32_t ServerPort;
};

// TableNo and ChairNo -1, everything else 0 or empty.
void ResetLaunchParams(LaunchParams* params);

enum LaunchParseResult {
  LAUNCH_OK = 0,
  LAUNCH_NOT_FROM_LOBBY = 1,  // fewer than 9 fields: offer to start the lobby
};

// Parses a whole command line (not changed). A line that begins with '"' loses
// it, and a closing '"' at its end; a line without quotes is taken as it is.
// Numbers read as decimal (leading blanks, a sign, then digits; none, or a value
// out of the field's range, gives 0); LobbyWindow also takes values up to
// 4294967295. Texts are cut to their field at a GBK character boundary. Missing
// fields (9 to 11 given) are 0 or empty; a port of 0, missing, or outside 1..65535
// becomes kDefaultServerPort. params is reset first.
LaunchParseResult ParseLaunchLine(LPCTSTR commandLine, LaunchParams* params);

// The command line of a copy started by the client itself: the same form, in
// quotes, with LookOn written as 0 and Relaunched as 1.
CString FormatRelaunchLine(const LaunchParams& params);
