// The verdict of the server on this program's version (the reply to request 20001),
// apart from the connection (portable).
#pragma once

#include <cstdint>

#include "client/GameMessages.h"
#include "platform/afx/WinTypes.h"

struct VersionVerdict {
  BOOL Accepted;
  UINT TextId;            // the string to show when not accepted
  int32_t ProgramTooOld;  // for the exit notice
  int32_t UpdateVersion;  // for the exit notice
};

// reply null: the request failed or brought no body. A verdict code equal to the
// program's version accepts with value 0, asks for an update with a positive value
// and means the service is updating with a negative one; a higher code says the
// program is too old, a lower one that the service is updating.
VersionVerdict JudgeVersion(const VersionReply* reply, int32_t clientVersion);
