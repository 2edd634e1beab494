/*
 * Turns setting texts into binary keys and a status naming the first fault found. KeysFromTexts
 * hands the texts to ParseHexKey, which decodes into a local buffer and copies out only a complete
 * key. The caller owns the resulting GameKeys and wipes them with ClearGameKeys.
 */
#include "client/GameKeys.h"

#include <cstring>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Wipe(void* p, size_t n) {
  // Volatile writes keep the compiler from dropping a wipe of memory that is not read again.
  volatile BYTE* b = static_cast<volatile BYTE*>(p);
  while (n--) *b++ = 0;
}

bool IsMissing(const char* text) {
  if (!text) return true;
  while (*text == ' ') ++text;
  return *text == '\0';
}

}  // namespace

BOOL ParseHexKey(const char* text, BYTE* key) {
  if (!key) return FALSE;
  Wipe(key, kKeyBytes);
  if (!text) return FALSE;
  while (*text == ' ') ++text;
  BYTE parsed[kKeyBytes];
  for (int i = 0; i < kKeyBytes; ++i) {
    int hi = HexValue(text[2 * i]);
    // The second digit is read only after a valid first one, so a short text is never read past
    // its terminator.
    int lo = hi < 0 ? -1 : HexValue(text[2 * i + 1]);
    if (lo < 0) {
      Wipe(parsed, sizeof parsed);
      return FALSE;
    }
    parsed[i] = static_cast<BYTE>(hi << 4 | lo);
  }
  const char* after = text + 2 * kKeyBytes;
  while (*after == ' ') ++after;
  if (*after != '\0') {
    Wipe(parsed, sizeof parsed);
    return FALSE;
  }
  memcpy(key, parsed, kKeyBytes);
  Wipe(parsed, sizeof parsed);
  return TRUE;
}

void ClearGameKeys(GameKeys* keys) {
  if (keys) Wipe(keys, sizeof *keys);
}

KeyStatus KeysFromTexts(const char* server, const char* lobby, const char* domain, GameKeys* keys) {
  ClearGameKeys(keys);
  KeyStatus status = KEYS_OK;
  if (IsMissing(server))
    status = KEYS_SERVER_MISSING;
  else if (!ParseHexKey(server, keys->ServerKey))
    status = KEYS_SERVER_MALFORMED;
  else if (IsMissing(lobby))
    status = KEYS_LOBBY_MISSING;
  else if (!ParseHexKey(lobby, keys->LobbyKey))
    status = KEYS_LOBBY_MALFORMED;
  // A lobby failure comes after the server key was stored, so the whole structure is cleared
  // again.
  if (status != KEYS_OK) {
    ClearGameKeys(keys);
    return status;
  }
  // A bad domain key leaves the status at KEYS_OK.
  keys->HasDomainKey = ParseHexKey(domain, keys->DomainKey);
  return KEYS_OK;
}

const char* DescribeKeyStatus(KeyStatus status) {
  switch (status) {
    case KEYS_OK:
      return "";
    case KEYS_SERVER_MISSING:
      return "游戏配置不完整：dorq.ini 的 [KEYS] 中缺少 ServerKey。请重新安装游戏。";
    case KEYS_SERVER_MALFORMED:
      return "游戏配置有误：dorq.ini 的 [KEYS] 中 ServerKey 必须是 32 位十六进制数字。请重新安装游戏。";
    case KEYS_LOBBY_MISSING:
      return "游戏配置不完整：dorq.ini 的 [KEYS] 中缺少 LobbyKey。请重新安装游戏。";
    case KEYS_LOBBY_MALFORMED:
      return "游戏配置有误：dorq.ini 的 [KEYS] 中 LobbyKey 必须是 32 位十六进制数字。请重新安装游戏。";
  }
  return "";
}
