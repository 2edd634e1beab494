// Which pages the two web surfaces of the main window show: the advert pane and
// the control bar's banner. A page configured in dorq.ini (section ADVERT, WWW3 for
// the pane, WWW1 for the banner) wins; otherwise the room's advert host serves the
// game's page. Portable.
#pragma once

#include <cstdint>

#include "client/GameRecords.h"
#include "platform/afx/CString.h"

// configured: the ini value without its surrounding spaces ("" when missing). The
// host is read only inside its field, which the lobby may fill without a
// terminator.
// Empty when neither names a page: a room without an advert host has none, and
// neither has one whose host is no host name (IsWebHostName, net/WebHost.h).
CString ChooseAdvertPage(const CString& configured, const RoomInfo& room, int32_t gameId, BOOL banner);
