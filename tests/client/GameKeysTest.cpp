// The cipher keys as settings: 32 hex digits each, the server's and the lobby's
// required.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/GameKeys.h"

namespace {

// One key is in lower case and the other in upper case, so the tests cover both spellings of the
// hex digits.
const char kKeyA[] = "00112233445566778899aabbccddeeff";
const char kKeyB[] = "0F1E2D3C4B5A69788796A5B4C3D2E1F0";

// Blanks around the key are dropped, but a blank inside it is an error. The 0x row is exactly 32
// characters long, so it is the x that fails it and not the length.
TEST(GameKeys, HexKeyTable) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {kKeyA, true},
      {kKeyB, true},
      {"  00112233445566778899aabbccddeeff  ", true},
      {"00112233445566778899aabbccddeef", false},    // 31 digits
      {"00112233445566778899aabbccddeeff0", false},  // 33 digits
      {"00112233445566778899aabbccddeefg", false},
      {"0011223344556677 8899aabbccddeeff", false},
      {"0x112233445566778899aabbccddeeff", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    BYTE key[kKeyBytes];
    // The non-zero fill makes the check below meaningful: a rejected text must leave all the key's
    // bytes zero, not merely untouched.
    memset(key, 0xCC, sizeof key);
    EXPECT_EQ(c.ok ? TRUE : FALSE, ParseHexKey(c.text, key)) << (c.text ? c.text : "(null)");
    if (!c.ok) {
      for (BYTE b : key) EXPECT_EQ(0, b);
    }
  }
  BYTE key[kKeyBytes];
  ASSERT_TRUE(ParseHexKey(kKeyB, key));
  // Bytes come out in text order: digits 0 and 1 give key[0], digits 20 and 21 give key[10], here
  // A5.
  EXPECT_EQ(0x0F, key[0]);
  EXPECT_EQ(0xA5, key[10]);
  EXPECT_EQ(0xF0, key[15]);
}

// A missing or malformed domain key is no error and only leaves HasDomainKey FALSE. For the
// required keys, blank text counts as missing, while text that is present but unusable is
// malformed.
TEST(GameKeys, ServerAndLobbyKeysAreRequired) {
  const struct {
    const char* server;
    const char* lobby;
    const char* domain;
    KeyStatus status;
    BOOL hasDomain;
  } cases[] = {
      {kKeyA, kKeyB, kKeyA, KEYS_OK, TRUE},
      {kKeyA, kKeyB, "", KEYS_OK, FALSE},
      {kKeyA, kKeyB, "bad", KEYS_OK, FALSE},
      {"", kKeyB, kKeyA, KEYS_SERVER_MISSING, FALSE},
      {"   ", kKeyB, kKeyA, KEYS_SERVER_MISSING, FALSE},
      {nullptr, kKeyB, kKeyA, KEYS_SERVER_MISSING, FALSE},
      {"12", kKeyB, kKeyA, KEYS_SERVER_MALFORMED, FALSE},
      {kKeyA, nullptr, kKeyA, KEYS_LOBBY_MISSING, FALSE},
      {kKeyA, "zz", kKeyA, KEYS_LOBBY_MALFORMED, FALSE},
  };
  for (const auto& c : cases) {
    GameKeys keys;
    memset(&keys, 0xCC, sizeof keys);
    EXPECT_EQ(c.status, KeysFromTexts(c.server, c.lobby, c.domain, &keys));
    EXPECT_EQ(c.hasDomain, keys.HasDomainKey);
    if (c.status != KEYS_OK) {
      // The whole struct is checked as raw bytes, so the flag and any padding must be cleared as
      // well.
      const BYTE* b = reinterpret_cast<const BYTE*>(&keys);
      for (size_t i = 0; i < sizeof keys; ++i) ASSERT_EQ(0, b[i]) << "keys are cleared on failure";
      // The error names the setting and never carries a key's digits.
      std::string text = DescribeKeyStatus(c.status);
      EXPECT_NE(std::string::npos, text.find("KEYS"));
      EXPECT_EQ(std::string::npos, text.find("0011223344"));
      EXPECT_EQ(std::string::npos, text.find("0F1E2D"));
    }
  }
  GameKeys keys;
  ASSERT_EQ(KEYS_OK, KeysFromTexts(kKeyA, kKeyB, nullptr, &keys));
  EXPECT_EQ(0x00, keys.ServerKey[0]);
  EXPECT_EQ(0xFF, keys.ServerKey[15]);
  EXPECT_EQ(0x0F, keys.LobbyKey[0]);
  ClearGameKeys(&keys);
  EXPECT_EQ(0, keys.LobbyKey[0]);
  EXPECT_STREQ("", DescribeKeyStatus(KEYS_OK));
}

}  // namespace
