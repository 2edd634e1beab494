// The game connection's proxy settings, read from the lobby's ini file. Apart from
// the connect road because the settings' kind constants and the proxy socket's
// share their names.
#include "client/GameConnection.h"

#include <cstring>

#include "client/ProxySettings.h"

namespace {

void Take(CGameConnection* connection, const ProxySettings& settings) {
  connection->Need = settings.Need;
  connection->Port = settings.Port;
  connection->Sock = settings.Sock;
  memcpy(connection->Host, settings.Host, sizeof connection->Host);
  memcpy(connection->User, settings.User, sizeof connection->User);
  memcpy(connection->pwd, settings.pwd, sizeof connection->pwd);
}

void Wipe(ProxySettings* settings) {
  volatile char* p = settings->pwd;
  for (size_t i = 0; i < sizeof settings->pwd; ++i) p[i] = 0;
}

}  // namespace

BOOL CGameConnection::LoadProxySettings() {
  ProxySettings settings;
  BOOL found = LoadLobbyProxySettings(&settings);
  Take(this, settings);
  Wipe(&settings);
  return found;
}

void CGameConnection::LoadProxySettings(LPCTSTR iniPath) {
  ProxySettings settings;
  ReadProxySettings(iniPath, &settings);
  Take(this, settings);
  Wipe(&settings);
}
