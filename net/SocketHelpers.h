// Socket helpers of the message connection: the window class of the hidden window
// on which each connection's network thread receives its socket events, host name
// resolution and the connected-socket test.
#pragma once

#include "platform/afx/WinTypes.h"

// The class name of the connections' hidden socket windows.
#define SOCKET_WINDOW_CLASS "Ksr Socket Window"

// Registers the class once per process (at start-up, before the first
// connection); 1 when the system accepted it.
BOOL RegisterSocketWindowClass();
// Unregisters it for the executable's module (after the last connection closed).
BOOL UnregisterSocketWindowClass();

// Fills an IPv4 address from a host text (at most its first 127 characters) and
// a port. An empty or null host gives 0.0.0.0; a dotted address is read as it
// is, anything else is looked up by name. 0 with WSAEINVAL when no address is
// found.
BOOL ResolveAddress(LPCSTR host, int port, sockaddr_in* address);

// Seconds the socket has been connected, as the system reports it: -1 (0xFFFFFFFF)
// for an invalid socket, a failed query or a socket that is not connected; 1 on
// systems of the 9x family, which cannot tell.
DWORD GetSocketConnectTime(SOCKET s);
BOOL IsSocketConnected(SOCKET s);
