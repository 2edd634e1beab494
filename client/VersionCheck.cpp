/*
 * Turns the server's reply into a verdict by comparing its Verdict with the client's version first
 * and, only when they are equal, letting the sign of Value decide.
 */
#include "client/VersionCheck.h"

#include "res/resource.h"

VersionVerdict JudgeVersion(const VersionReply* reply, int32_t clientVersion) {
  // Starts as a refusal with the busy text, which a null reply returns unchanged.
  VersionVerdict v = {FALSE, IDS_SERVER_BUSY, 0, 0};
  if (reply == nullptr) return v;
  if (reply->Verdict == clientVersion) {
    if (reply->Value == 0) {
      v.Accepted = TRUE;
      v.TextId = 0;
    } else if (reply->Value > 0) {
      v.TextId = IDS_UPDATE_NEEDED;
      v.UpdateVersion = reply->Value;
    } else {
      v.TextId = IDS_SERVER_UPDATING;
    }
  } else if (reply->Verdict > clientVersion) {
    v.TextId = IDS_PROGRAM_TOO_OLD;
    v.ProgramTooOld = 1;
  } else {
    v.TextId = IDS_SERVER_UPDATING;
  }
  return v;
}
