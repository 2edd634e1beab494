// The road of pushed server messages from a notice thread to a game's main frame.
// The frame's window handle is kept process-wide under a lock: the frame sets it
// when it is created and clears it when it is destroyed, so that the notice thread
// never posts to a window that is gone, and whatever cannot be delivered is freed.
// Windows only.
#pragma once

#include "platform/afx/WinTypes.h"

// The frame's OnCreate.
void SetNetMessageTarget(HWND hWnd);
// The frame's OnDestroy, on the frame's thread: after it returns nothing more is
// posted to hWnd, and the messages already queued for it are freed here.
void ClearNetMessageTarget(HWND hWnd);
HWND GetNetMessageTarget();

// Notice thread: posts WM_NET_MESSAGE with the same records to the target; when
// there is none or the post fails, frees them. TRUE when posted.
BOOL RelayNetMessage(WPARAM wParam, LPARAM lParam);

// Deletes the DeliveryHeader (wParam), the message's data and the NetMessage (lParam).
void FreeNetMessageRecords(WPARAM wParam, LPARAM lParam);
