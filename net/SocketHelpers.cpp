/*
 * Registers the class of the hidden socket windows, turns host texts into IPv4 addresses and tests
 * whether a socket is connected. The connection test rests on the connect time, with 0xFFFFFFFF as
 * its one value for "not connected".
 */
#include "net/SocketHelpers.h"

#include <cstring>

#include "net/WinUtil.h"

#ifndef SO_CONNECT_TIME
// Supplies the Winsock option number where the headers do not define it.
#define SO_CONNECT_TIME 0x700C
#endif

namespace {
// Process-wide: the class record outlives every window made from it.
WNDCLASSA g_socketWindowClass;
}  // namespace

BOOL RegisterSocketWindowClass() {
  memset(&g_socketWindowClass, 0, sizeof g_socketWindowClass);
  g_socketWindowClass.style = 0;
  // The network thread handles its socket messages before dispatching; whatever
  // reaches the window gets the default processing.
  g_socketWindowClass.lpfnWndProc = DefWindowProcA;
  g_socketWindowClass.hInstance = GetModuleHandleA(NULL);
  g_socketWindowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  // Windows expects a system colour index plus one here, which keeps index 0 apart from a null
  // brush.
  g_socketWindowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  g_socketWindowClass.lpszClassName = SOCKET_WINDOW_CLASS;
  return RegisterClassA(&g_socketWindowClass) != 0;
}

BOOL UnregisterSocketWindowClass() {
  return UnregisterClassA(SOCKET_WINDOW_CLASS, GetModuleHandleA(NULL));
}

BOOL ResolveAddress(LPCSTR host, int port, sockaddr_in* address) {
  if (address == nullptr) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  char name[128];
  name[0] = 0;
  if (host) {
    // strncpy writes no terminator when it fills its limit, so the last byte is set by hand.
    strncpy(name, host, sizeof name - 1);
    name[sizeof name - 1] = 0;
  }
  memset(address, 0, sizeof *address);
  address->sin_family = AF_INET;
  address->sin_port = htons(u_short(port));
  if (name[0] == 0) {
    address->sin_addr.s_addr = htonl(INADDR_ANY);
    return TRUE;
  }
  unsigned long dotted = inet_addr(name);
  // INADDR_NONE is also the value of the broadcast address, which is therefore compared as text.
  if (dotted != INADDR_NONE || strcmp(name, "255.255.255.255") == 0) {
    address->sin_addr.s_addr = dotted;
    return TRUE;
  }
  hostent* found = gethostbyname(name);
  if (found == nullptr || found->h_addrtype != AF_INET || found->h_addr_list == nullptr ||
      found->h_addr_list[0] == nullptr) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  memcpy(&address->sin_addr, found->h_addr_list[0], sizeof address->sin_addr);
  return TRUE;
}

DWORD GetSocketConnectTime(SOCKET s) {
  if (s == INVALID_SOCKET || s == 0) return DWORD(-1);
  DWORD flags = 0;
  // If the version is unknown or below the NT family, the answer is 1 without a query, and
  // IsSocketConnected then reports any handle but 0 and INVALID_SOCKET as connected.
  if (!GetOSVersionFlags(&flags) || flags < OSV_NT_FAMILY_MIN) return 1;
  DWORD seconds = 0;
  int size = sizeof seconds;
  if (getsockopt(s, SOL_SOCKET, SO_CONNECT_TIME, reinterpret_cast<char*>(&seconds), &size) != 0)
    return DWORD(-1);
  return seconds;
}

BOOL IsSocketConnected(SOCKET s) { return GetSocketConnectTime(s) != DWORD(-1); }
