/*
 * Moves the client's settings between memory and the ini file through the Win32 profile calls,
 * with a CIniFileLock held across each function's file access. Reads start from zeros or an empty
 * buffer, so a missing path or key yields defaults.
 */
#include "client/GameSettings.h"

#include "net/IniFileLock.h"
#include "net/TextUtil.h"

namespace {

const char kGameSet[] = "GAMESET";

int32_t ReadFlag(LPCTSTR iniPath, const char* key) {
  // The API returns a UINT; the cast can make a large value negative, hence the lower bound test
  // on SortFlag.
  return static_cast<int32_t>(GetPrivateProfileIntA(kGameSet, key, 0, iniPath));
}

void WriteValue(LPCTSTR iniPath, const char* key, int32_t value) {
  WritePrivateProfileStringA(kGameSet, key, IntToString(value), iniPath);
}

}  // namespace

void ReadGameSettings(LPCTSTR iniPath, GameSettings* settings) {
  *settings = GameSettings();
  if (!iniPath || !*iniPath) return;
  CIniFileLock lock(iniPath);
  settings->RejectKanPaiAsk = ReadFlag(iniPath, "RejectKanPaiAsk");
  settings->Silence = ReadFlag(iniPath, "Silence");
  settings->SilenceForPass = ReadFlag(iniPath, "SilenceForPass");
  settings->SortFlag = ReadFlag(iniPath, "SortFlag");
  // Out of range resets rather than clamps: 3 becomes 0, not 2.
  if (settings->SortFlag < 0 || settings->SortFlag > kMaxSortFlag) settings->SortFlag = 0;
}

void WriteGameSettings(LPCTSTR iniPath, const GameSettings& settings) {
  if (!iniPath || !*iniPath) return;
  // Other copies of the client of this installation read and write the file too.
  CIniFileLock lock(iniPath);
  WriteValue(iniPath, "RejectKanPaiAsk", settings.RejectKanPaiAsk);
  WriteValue(iniPath, "Silence", settings.Silence);
  WriteValue(iniPath, "SilenceForPass", settings.SilenceForPass);
  WriteValue(iniPath, "SortFlag", settings.SortFlag);
}

CString ReadAdvertUrl(LPCTSTR iniPath, BOOL banner) {
  char url[260] = "";
  CIniFileLock lock(iniPath);
  if (iniPath && *iniPath) GetPrivateProfileStringA("ADVERT", banner ? "WWW1" : "WWW3", "", url, sizeof url, iniPath);
  return CString(TrimSpaces(url));
}

// Namespace-scope constants are file-local by default; the header's extern declarations make these
// two linkable elsewhere.
const char kWebSiteRootKey[] = "SiteRoot";
const char kExchangeHostKey[] = "ExchangeHost";

CString ReadWebSetting(LPCTSTR iniPath, LPCTSTR key) {
  char value[260] = "";
  CIniFileLock lock(iniPath);
  // A null key would make the API return the section's key names instead of a value.
  if (iniPath && *iniPath && key) GetPrivateProfileStringA("WEB", key, "", value, sizeof value, iniPath);
  return CString(TrimSpaces(value));
}
