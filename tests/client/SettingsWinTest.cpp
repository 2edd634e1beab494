// The client's ini settings, the lobby's proxy settings and the keys, each round
// tripped through a temporary ini file.
#include <gtest/gtest.h>

#include "tests/support/TempIni.h"

#include <cstring>
#include <string>

#include "client/GameKeys.h"
#include "client/GameSettings.h"
#include "client/ProxySettings.h"
#include "net/LobbyPaths.h"

namespace {

TEST(GameSettings, DefaultsAndRoundTrip) {
  TempIni ini;
  GameSettings s;
  // The 0x55 fill makes a field that the read leaves untouched show up as garbage instead of
  // passing as a default of 0.
  memset(&s, 0x55, sizeof s);
  ReadGameSettings(ini.path(), &s);
  EXPECT_EQ(0, s.SortFlag);
  EXPECT_EQ(0, s.Silence);
  EXPECT_EQ(0, s.SilenceForPass);
  EXPECT_EQ(0, s.RejectKanPaiAsk);

  // Neighbouring fields get different values, so a swap of two neighbours would show in the ini
  // text below.
  GameSettings written = {2, 1, 0, 1};
  WriteGameSettings(ini.path(), written);
  EXPECT_EQ("2", ini.Read("GAMESET", "SortFlag"));
  EXPECT_EQ("1", ini.Read("GAMESET", "Silence"));
  EXPECT_EQ("0", ini.Read("GAMESET", "SilenceForPass"));
  EXPECT_EQ("1", ini.Read("GAMESET", "RejectKanPaiAsk"));
  ReadGameSettings(ini.path(), &s);
  // Until this read s held only defaults, so the 2 and the 1s can come from nowhere but the ini.
  // The comparison covers the whole struct, including fields without a check of their own.
  EXPECT_EQ(0, memcmp(&written, &s, sizeof s));

  ini.Write("GAMESET", "SortFlag", "7");  // no such sort mode
  ReadGameSettings(ini.path(), &s);
  EXPECT_EQ(0, s.SortFlag);

  // The last read took Silence = 1 from the real ini, so the 0 expected below proves that a read
  // without a path resets the struct rather than leaving it alone.
  WriteGameSettings("", written);  // no path: nothing is written anywhere
  ReadGameSettings("", &s);
  EXPECT_EQ(0, s.Silence);
}

TEST(GameSettings, PathsAndAdvertPages) {
  EXPECT_STREQ("C:\\Game\\dorq.ini", MakeGameIniPath("C:\\Game\\"));
  EXPECT_STREQ("http://ad.host/advert/window/7/qd.htm", DefaultAdvertUrl(FALSE, "ad.host", 7));
  EXPECT_STREQ("http://ad.host/advert/banner/7/qd.htm", DefaultAdvertUrl(TRUE, "ad.host", 7));
  TempIni ini;
  EXPECT_STREQ("", ReadAdvertUrl(ini.path(), TRUE));
  // A profile read drops the pair of quotes but keeps the blanks inside them, so the blanks get as
  // far as the trimming. A value of blanks alone counts as no page.
  ini.Write("ADVERT", "WWW1", "\"   \"");
  EXPECT_STREQ("", ReadAdvertUrl(ini.path(), TRUE));
  // The flag picks the key: TRUE, the banner, was read from WWW1 above, while FALSE, the window,
  // reads WWW3.
  ini.Write("ADVERT", "WWW3", "\"  http://x/page  \"");
  EXPECT_STREQ("http://x/page", ReadAdvertUrl(ini.path(), FALSE));
}

TEST(ProxySettings, DefaultsAndBounds) {
  TempIni ini;
  ProxySettings p;
  memset(&p, 0x55, sizeof p);
  ReadProxySettings(ini.path(), &p);
  EXPECT_EQ(0, p.Need);
  EXPECT_EQ(1080, p.Port);
  EXPECT_EQ(PROXY_SOCKS5, p.Sock);
  EXPECT_STREQ("", p.Host);
  EXPECT_STREQ("", p.User);
  EXPECT_STREQ("", p.pwd);

  ini.Write("PROXY", "Need", "1");
  ini.Write("PROXY", "Host", "proxy.example");
  ini.Write("PROXY", "Port", "8080");
  ini.Write("PROXY", "Sock", "4");
  ini.Write("PROXY", "User", "u");
  // An overlong text is cut, not refused: of 50 characters 31 are kept, followed by the
  // terminator.
  ini.Write("PROXY", "pwd", std::string(50, 'p').c_str());
  ReadProxySettings(ini.path(), &p);
  EXPECT_EQ(1, p.Need);
  EXPECT_EQ(8080, p.Port);
  EXPECT_EQ(PROXY_HTTP11, p.Sock);
  EXPECT_STREQ("proxy.example", p.Host);
  EXPECT_STREQ("u", p.User);
  EXPECT_EQ(std::string(31, 'p'), p.pwd);

  // 70000 is above the highest port, 65535. Cut to 16 bits it would become 4464, so the test
  // insists on the default instead.
  ini.Write("PROXY", "Port", "70000");
  ini.Write("PROXY", "Sock", "9");
  ReadProxySettings(ini.path(), &p);
  EXPECT_EQ(1080, p.Port);
  EXPECT_EQ(PROXY_SOCKS5, p.Sock);
}

TEST(ProxySettings, WithoutALobbyTheConnectionIsDirect) {
  ProxySettings p;
  memset(&p, 0x55, sizeof p);
  // The lobby installation of the lobby tests may be laid out in this prefix (before
  // or while this runs): mefa.ini of the system folder is read before and after.
  auto installed = [] {
    char exe[MAX_PATH] = "";
    GetPrivateProfileStringA("SYSTEM", "ExePath", "", exe, MAX_PATH, GetMefaIniPath());
    return exe[0] != 0;
  };
  if (installed()) GTEST_SKIP() << "a lobby is installed here";
  // The result is only judged after the second look at mefa.ini, since a lobby appearing during
  // the call could rightly change it.
  BOOL loaded = LoadLobbyProxySettings(&p);
  if (installed()) GTEST_SKIP() << "a lobby was installed meanwhile";
  EXPECT_FALSE(loaded);
  EXPECT_EQ(0, p.Need);
  EXPECT_EQ(1080, p.Port);
}

TEST(GameKeys, LoadedFromTheIni) {
  TempIni ini;
  GameKeys keys;
  // The server key is judged before the lobby key, so each write below moves the result one step
  // further.
  EXPECT_EQ(KEYS_SERVER_MISSING, LoadGameKeys(ini.path(), &keys));
  ini.Write("KEYS", "ServerKey", "00112233445566778899aabbccddeeff");
  EXPECT_EQ(KEYS_LOBBY_MISSING, LoadGameKeys(ini.path(), &keys));
  ini.Write("KEYS", "LobbyKey", "00112233445566778899aabbccddeeff00");  // 34 digits
  EXPECT_EQ(KEYS_LOBBY_MALFORMED, LoadGameKeys(ini.path(), &keys));
  // Longer than the read buffer: still malformed, never cut to a key.
  ini.Write("KEYS", "LobbyKey", std::string(96, 'a').c_str());
  EXPECT_EQ(KEYS_LOBBY_MALFORMED, LoadGameKeys(ini.path(), &keys));
  ini.Write("KEYS", "LobbyKey", "ffeeddccbbaa99887766554433221100");
  ASSERT_EQ(KEYS_OK, LoadGameKeys(ini.path(), &keys));
  // The domain key is optional: without it the load still succeeds and only the flag tells.
  EXPECT_FALSE(keys.HasDomainKey);
  EXPECT_EQ(0x11, keys.ServerKey[1]);
  EXPECT_EQ(0xEE, keys.LobbyKey[1]);
  // Upper and lower case digits are mixed on purpose; both must be accepted.
  ini.Write("KEYS", "DomainKey", "0123456789ABCDEF0123456789abcdef");
  ASSERT_EQ(KEYS_OK, LoadGameKeys(ini.path(), &keys));
  EXPECT_TRUE(keys.HasDomainKey);
  EXPECT_EQ(0xEF, keys.DomainKey[15]);
  // keys still holds a complete set from the load before, yet an empty path must report a missing
  // key.
  EXPECT_EQ(KEYS_SERVER_MISSING, LoadGameKeys("", &keys));
}

}  // namespace
