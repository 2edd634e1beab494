// The lobby's proxy settings: section PROXY of Roomdeck.ini in the lobby's folder.
#pragma once

#include <cstdint>

#include "net/ProxyHandshake.h"  // the proxy kinds: PROXY_NONE .. PROXY_HTTP11
#include "platform/afx/WinTypes.h"

const int32_t kDefaultProxyPort = 1080;
const int32_t kDefaultProxyKind = PROXY_SOCKS5;

struct ProxySettings {
  int32_t Need;  // nonzero: connect through the proxy
  int32_t Port;
  int32_t Sock;  // a proxy kind, PROXY_NONE .. PROXY_HTTP11
  char Host[32];
  char User[32];
  char pwd[32];
};

// Direct connection, port 1080, SOCKS5, empty texts.
void ResetProxySettings(ProxySettings* settings);

#ifdef _WIN32
// Reads the section; missing keys keep their defaults, a port outside 1..65535
// reads as 1080 and a kind outside 0..4 as SOCKS5; texts keep at most 31 chars.
void ReadProxySettings(LPCTSTR iniPath, ProxySettings* settings);
// From the lobby's Roomdeck.ini. Without a lobby folder nothing is read: the
// defaults (a direct connection) stay and the result is 0.
BOOL LoadLobbyProxySettings(ProxySettings* settings);
#endif
