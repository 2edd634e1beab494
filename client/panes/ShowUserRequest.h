// Asking the lobby for a user's details: WM_LOBBY_SHOWUSER posted to the lobby's
// window with the main window and the user id; the lobby answers with the user's
// record, which the main frame shows in the details dialog.
#pragma once

#include <afxwin.h>

#include <cstdint>

// FALSE when there is no lobby window to ask (nothing is posted).
BOOL PostShowUserRequest(int32_t userId);
