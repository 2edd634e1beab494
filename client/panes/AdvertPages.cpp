#include "client/panes/AdvertPages.h"

#include "client/GameSettings.h"
#include "net/TextUtil.h"

CString ChooseAdvertPage(const CString& configured, const RoomInfo& room, int32_t gameId, BOOL banner) {
  if (!configured.IsEmpty()) return configured;
  CString host = FieldText(room.AdvertHost, sizeof room.AdvertHost);
  return DefaultAdvertUrl(banner, host, gameId);
}
