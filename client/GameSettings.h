// The client's own settings in dorq.ini beside the executable: section GAMESET
// (read at start-up, written back at exit) and the advert pages of section ADVERT
// (read only).
#pragma once

#include <cstdint>

#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

struct GameSettings {
  int32_t SortFlag;         // sort mode of the hand: 0, 1 or 2
  int32_t Silence;          // no game sounds at all
  int32_t SilenceForPass;   // no pass knock
  int32_t RejectKanPaiAsk;  // refuse watchers' requests to see the cards without asking
};

// The highest sort mode; a value from the file outside 0..kMaxSortFlag reads as 0.
const int32_t kMaxSortFlag = 2;

// "%s%s.ini" of the folder (with its trailing backslash) and "dorq".
CString MakeGameIniPath(LPCTSTR exeFolder);

// The default address of the advert pane ("http://%s/advert/window/%d/qd.htm") or
// of the banner ("http://%s/advert/banner/%d/qd.htm"), host and game id filled in.
CString DefaultAdvertUrl(BOOL banner, LPCTSTR host, int32_t gameId);

#ifdef _WIN32
// All keys default to 0; values are bounded as above.
void ReadGameSettings(LPCTSTR iniPath, GameSettings* settings);
// Writes the four keys as decimal text; nothing without a path.
void WriteGameSettings(LPCTSTR iniPath, const GameSettings& settings);

// Section WEB: the platform's web site root of the rules page (an address that
// ends with '/') and the prize-exchange page's host (a host name, its port allowed).
extern const char kWebSiteRootKey[];
extern const char kExchangeHostKey[];
// At most 259 characters, without surrounding spaces; empty when missing.
CString ReadWebSetting(LPCTSTR iniPath, LPCTSTR key);

// Key WWW3 (advert pane) or WWW1 (banner) of section ADVERT, at most 259
// characters, without surrounding spaces; empty when missing or blank.
CString ReadAdvertUrl(LPCTSTR iniPath, BOOL banner);
#endif
