#include "client/panes/AdvertPages.h"

#include "client/GameSettings.h"
#include "net/TextUtil.h"
#include "net/WebHost.h"

CString ChooseAdvertPage(const CString& configured, const RoomInfo& room, int32_t gameId, BOOL banner) {
  if (!configured.IsEmpty()) return configured;
  CString host = FieldText(room.AdvertHost, sizeof room.AdvertHost);
  // A room without an advert host has no page: an address without a host would only
  // fail to load. Nor has a room whose host is no host name (control bytes, blanks,
  // a path or a user part): the address would lead somewhere the room never named.
  if (!IsWebHostName(host)) return CString();
  return DefaultAdvertUrl(banner, host, gameId);
}
