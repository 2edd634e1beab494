/*
 * Builds the exit notice and display names, and keeps watchers in a slot array that the caller
 * owns. A joining watcher is looked up by user id before a free slot is sought.
 */
#include "net/LobbyRecords.h"

#include <cstring>

#include "net/TextUtil.h"

ExitNotice MakeExitNotice(const ExitNoticeValues& values) {
  ExitNotice notice;
  // Also clears Reserved36, which no assignment below touches.
  memset(&notice, 0, sizeof(notice));
  notice.GameWindow = values.GameWindow;
  notice.UserId = values.UserId;
  notice.TableNo = values.TableNo;
  notice.Chair = values.Chair;
  notice.ProgramTooOld = values.ProgramTooOld;
  notice.LookOn = values.LookOn;
  notice.LostWhileSeated = values.LostWhileSeated;
  notice.GameId = values.GameId;
  notice.UpdateVersion = values.UpdateVersion;
  return notice;
}

CString MakeDisplayName(const PlayerInfo& record) {
  CString name = FieldText(record.UserName, sizeof record.UserName);
  CString nick = FieldText(record.NickName, sizeof record.NickName);
  if (nick.IsEmpty()) return name;
  return name + "[" + nick + "]";
}

int FindWatcherSlot(const PlayerInfo* slots, int count, int32_t userId) {
  // Without this test, id 0 would match the first free slot.
  if (slots == nullptr || userId == 0) return -1;
  for (int i = 0; i < count; ++i)
    if (slots[i].UserId == userId) return i;
  return -1;
}

int AddWatcherRecord(PlayerInfo* slots, int count, const PlayerInfo& record) {
  if (slots == nullptr || record.UserId == 0) return -1;
  // The whole array is searched first: with ids 0, 7 in the slots, a new record for 7 must replace
  // index 1, not fill index 0.
  int listed = FindWatcherSlot(slots, count, record.UserId);
  if (listed >= 0) {
    slots[listed] = record;
    return listed;
  }
  for (int i = 0; i < count; ++i) {
    if (slots[i].UserId == 0) {
      slots[i] = record;
      return i;
    }
  }
  return -1;
}
