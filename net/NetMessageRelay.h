// The road of pushed server messages from a notice thread to a game's main frame.
// The frame's window handle is kept process-wide under a lock: the frame sets it
// when it is created and clears it when it is destroyed, so that the notice thread
// never posts to a window that is gone, and whatever cannot be delivered is freed.
//
// A WM_NET_MESSAGE names its two records by address, and any process can post one
// with any values: the connection lists every pair it posts (CHandOutList), and the
// relay and the frames use, pass on and free only a listed pair. Anything else is
// ignored unread. Windows only.
#pragma once

#include "platform/afx/WinTypes.h"

struct DeliveryHeader;
struct NetMessage;

// The frame's OnCreate.
void SetNetMessageTarget(HWND hWnd);
// The frame's OnDestroy, on the frame's thread: after it returns nothing more is
// posted to hWnd, and the messages already queued for it are freed here.
void ClearNetMessageTarget(HWND hWnd);
HWND GetNetMessageTarget();

// Notice thread: posts WM_NET_MESSAGE with the same records to the target; when
// there is none or the post fails, frees them. TRUE when posted. A pair that no
// connection posted is left alone (FALSE).
BOOL RelayNetMessage(WPARAM wParam, LPARAM lParam);

// A connection, before it posts the pair as WM_NET_MESSAGE: the pair is listed as
// one that a receiver may use and free.
void ListNetMessageRecords(const DeliveryHeader* header, const NetMessage* message);
// TRUE when wParam and lParam are a pair that a connection posted and nobody has
// taken yet; the receiver only looks.
BOOL IsListedNetMessage(WPARAM wParam, LPARAM lParam);
// The last receiver: TRUE when wParam and lParam are a listed pair, which is then
// unlisted and the caller's to use and free. FALSE, and nothing is touched, for any
// other values.
BOOL TakeNetMessageRecords(WPARAM wParam, LPARAM lParam);

// Deletes a pair that the caller took: the DeliveryHeader, the message's data and
// the NetMessage (either may be null).
void DeleteNetMessageRecords(DeliveryHeader* header, NetMessage* message);
// Takes a listed pair and deletes it: the DeliveryHeader (wParam), the message's
// data and the NetMessage (lParam). Values that are no listed pair are left alone:
// FALSE.
BOOL FreeNetMessageRecords(WPARAM wParam, LPARAM lParam);
