#include "client/GameKeys.h"

#include "net/IniFileLock.h"

namespace {

void WipeText(char* text, size_t n) {
  volatile char* p = text;
  while (n--) *p++ = 0;
}

}  // namespace

KeyStatus LoadGameKeys(LPCTSTR iniPath, GameKeys* keys) {
  // Room for a few more characters than a key, so that a longer text is seen as
  // malformed rather than cut to a valid-looking key.
  char server[64] = "", lobby[64] = "", domain[64] = "";
  if (iniPath && *iniPath) {
    CIniFileLock lock(iniPath);
    GetPrivateProfileStringA("KEYS", "ServerKey", "", server, sizeof server, iniPath);
    GetPrivateProfileStringA("KEYS", "LobbyKey", "", lobby, sizeof lobby, iniPath);
    GetPrivateProfileStringA("KEYS", "DomainKey", "", domain, sizeof domain, iniPath);
  }
  KeyStatus status = KeysFromTexts(server, lobby, domain, keys);
  WipeText(server, sizeof server);
  WipeText(lobby, sizeof lobby);
  WipeText(domain, sizeof domain);
  return status;
}
