// The installation's cipher keys: the game server's, the lobby's and the link
// allow list's, each 16 bytes written as 32 hex digits in dorq.ini, section KEYS.
// Keys are never logged or shown; error texts name the setting, never its value.
#pragma once

#include "platform/afx/WinTypes.h"

const int kKeyBytes = 16;

struct GameKeys {
  BYTE ServerKey[kKeyBytes];
  BYTE LobbyKey[kKeyBytes];
  BYTE DomainKey[kKeyBytes];
  BOOL HasDomainKey;  // without it the link allow list cannot be read
};

enum KeyStatus {
  KEYS_OK = 0,
  KEYS_SERVER_MISSING,
  KEYS_SERVER_MALFORMED,
  KEYS_LOBBY_MISSING,
  KEYS_LOBBY_MALFORMED,
};

// Exactly 32 hex digits (either case), spaces around them allowed, into key.
// Anything else gives 0 and leaves key zeroed.
BOOL ParseHexKey(const char* text, BYTE* key);

// The keys from their setting texts (null or empty: missing). The server and the
// lobby key are required; a missing or malformed domain key only clears
// HasDomainKey. On any failure keys is zeroed.
KeyStatus KeysFromTexts(const char* server, const char* lobby, const char* domain, GameKeys* keys);

// Overwrites the keys (also through an optimising compiler).
void ClearGameKeys(GameKeys* keys);

// A text for the start-up error box that says which setting is wrong and where.
const char* DescribeKeyStatus(KeyStatus status);

#ifdef _WIN32
// Reads section KEYS of the ini file (ServerKey, LobbyKey, DomainKey). The texts
// read are wiped before returning.
KeyStatus LoadGameKeys(LPCTSTR iniPath, GameKeys* keys);
#endif
