/*
 * Fills a ProxySettings record from an ini section, defaults first and then whatever the file
 * holds, so the record is complete on every path. LoadLobbyProxySettings only finds the file;
 * reading and range checks belong to ReadProxySettings.
 */
#include "client/ProxySettings.h"

#include "net/IniFileLock.h"
#include "net/LobbyPaths.h"

namespace {

const char kProxy[] = "PROXY";

void ReadText(LPCTSTR iniPath, const char* key, char* out, DWORD size) {
  GetPrivateProfileStringA(kProxy, key, "", out, size, iniPath);
}

}  // namespace

void ReadProxySettings(LPCTSTR iniPath, ProxySettings* settings) {
  ResetProxySettings(settings);
  if (!iniPath || !*iniPath) return;
  // Lives until the function returns, so all six reads below fall within one lock.
  CIniFileLock lock(iniPath);
  settings->Need = static_cast<int32_t>(GetPrivateProfileIntA(kProxy, "Need", 0, iniPath));
  settings->Port = static_cast<int32_t>(GetPrivateProfileIntA(kProxy, "Port", kDefaultProxyPort, iniPath));
  settings->Sock = static_cast<int32_t>(GetPrivateProfileIntA(kProxy, "Sock", kDefaultProxyKind, iniPath));
  // Port=abc reads as 0, not as the default passed above; this check turns it into 1080.
  if (settings->Port <= 0 || settings->Port > 65535) settings->Port = kDefaultProxyPort;
  if (settings->Sock < PROXY_NONE || settings->Sock > PROXY_HTTP11) settings->Sock = kDefaultProxyKind;
  ReadText(iniPath, "Host", settings->Host, sizeof settings->Host);
  ReadText(iniPath, "User", settings->User, sizeof settings->User);
  ReadText(iniPath, "pwd", settings->pwd, sizeof settings->pwd);
}

BOOL LoadLobbyProxySettings(ProxySettings* settings) {
  CString ini = GetLobbyFilePath("Roomdeck.ini");
  if (ini.IsEmpty()) {
    ResetProxySettings(settings);
    return FALSE;
  }
  ReadProxySettings(ini, settings);
  return TRUE;
}
