// The portable platform helpers: text splitting and trimming, address prefixes,
// GBK cuts, wealth titles, colours and DPI arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "net/ColorParse.h"
#include "net/Dpi.h"
#include "net/TextUtil.h"
#include "net/WealthTitle.h"
#include "net/WebHost.h"

namespace {

struct SplitCase {
  const char* text;
  int maxParts;
  std::vector<std::string> parts;
  const char* rest;  // null: the text ran out
};

TEST(SplitString, Table) {
  const SplitCase cases[] = {
      {"1|2|3", 30, {"1", "2", "3"}, nullptr},
      {"", 30, {""}, nullptr},
      {"a|b|", 30, {"a", "b", ""}, nullptr},
      {"a|b|c", 2, {"a", "b"}, "c"},
      {"a|b|c|d", 2, {"a", "b"}, "c|d"},
      {"a|b|", 2, {"a", "b"}, ""},
      {"|", 30, {"", ""}, nullptr},
      {"abc", 1, {"abc"}, nullptr},
      // 0x7C is a valid GBK trail byte: these characters stay whole.
      {"\xB1\x7C|\xCB\xAB", 30, {"\xB1\x7C", "\xCB\xAB"}, nullptr},
      {"x\x81\x7C\x81\x7Cy|z", 30, {"x\x81\x7C\x81\x7Cy", "z"}, nullptr},
      // A lead byte just before the end has no trail byte to take.
      {"a|\x81", 30, {"a", "\x81"}, nullptr},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<char> buffer(c.text, c.text + strlen(c.text) + 1);
    char* parts[32];
    char sentinel = 0;
    char* rest = &sentinel;
    int n = SplitString(buffer.data(), parts, c.maxParts, &rest);
    ASSERT_EQ(static_cast<int>(c.parts.size()), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c.parts[i], parts[i]);
    if (c.rest) {
      ASSERT_NE(nullptr, rest);
      EXPECT_STREQ(c.rest, rest);
    } else {
      EXPECT_EQ(nullptr, rest);
    }
  }
}

TEST(SplitString, NullTextLeavesRestAlone) {
  char* parts[2];
  char sentinel = 0;
  char* rest = &sentinel;
  EXPECT_EQ(0, SplitString(nullptr, parts, 2, &rest));
  EXPECT_EQ(&sentinel, rest);
  char text[] = "a|b";
  EXPECT_EQ(2, SplitString(text, parts, 5, nullptr));  // no rest wanted
}

TEST(TrimSpaces, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},     {"   ", ""},        {"  ab c  ", "ab c"}, {"\tab\t", "\tab\t"},
      {"ab", "ab"}, {" \xCB\xAB ", "\xCB\xAB"},
  };
  for (const auto& c : cases) {
    // Guards on both sides: nothing outside the text and its terminator is written.
    std::vector<char> buffer(strlen(c.in) + 3, '#');
    memcpy(buffer.data() + 1, c.in, strlen(c.in) + 1);
    EXPECT_EQ(buffer.data() + 1, TrimSpaces(buffer.data() + 1));
    EXPECT_STREQ(c.out, buffer.data() + 1) << "[" << c.in << "]";
    EXPECT_EQ('#', buffer.front());
    EXPECT_EQ('#', buffer.back());
  }
  EXPECT_EQ(nullptr, TrimSpaces(nullptr));
}

TEST(EnsureHttpPrefix, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"host/page", "http://host/page"},
      {"HTTP://Host/x", "HTTP://Host/x"},
      {"http://h", "http://h"},
      {"https://secure/x", "https://secure/x"},
      {"HTTPS://secure/x", "HTTPS://secure/x"},
      {"http:/h", "http://http:/h"},
      {"", "http://"},
  };
  for (const auto& c : cases) {
    CString url(c.in);
    EnsureHttpPrefix(url);
    EXPECT_STREQ(c.out, url) << c.in;
  }
}

TEST(WebHostName, OnlyAHostStandsBetweenTheSchemeAndThePath) {
  const struct {
    const char* host;
    BOOL ok;
  } cases[] = {
      {"ads.example", TRUE},
      {"127.0.0.1:8080", TRUE},
      {"ad-server_2.example.com", TRUE},
      {"", FALSE},
      {"ads.example/evil", FALSE},
      {"evil.example\\x", FALSE},
      {"ads .example", FALSE},
      {" ads.example", FALSE},
      {"ads.example\t", FALSE},
      {"ads\r\nHost: evil", FALSE},
      {"ads\x01", FALSE},
      {"ads\x7f", FALSE},
      {"ads.example?x=", FALSE},
      {"ads.example#x", FALSE},
      {"user@evil.example", FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(c.ok, IsWebHostName(c.host)) << "[" << c.host << "]";
  EXPECT_FALSE(IsWebHostName(nullptr));
}

TEST(IntToString, Decimal) {
  EXPECT_STREQ("0", IntToString(0));
  EXPECT_STREQ("-2147483648", IntToString(INT_MIN));
  EXPECT_STREQ("31124", IntToString(31124));
}

TEST(GbkCut, KeepsCharactersWhole) {
  // "双扣" is four bytes; a limit of 3 keeps only the first character.
  EXPECT_EQ(2u, GbkCutLength("\xCB\xAB\xBF\xDB", 3));
  EXPECT_EQ(4u, GbkCutLength("\xCB\xAB\xBF\xDB", 4));
  EXPECT_EQ(3u, GbkCutLength("a\xCB\xAB\xBF\xDB", 4));
  EXPECT_EQ(2u, GbkCutLength("ab", 10));
  EXPECT_EQ(0u, GbkCutLength(nullptr, 10));
  char dest[8];
  memset(dest, '#', sizeof dest);
  EXPECT_EQ(5u, CopyGbkText(dest, sizeof dest, "a\xCB\xAB\xBF\xDB\xCB\xAB", 6));
  EXPECT_STREQ("a\xCB\xAB\xBF\xDB", dest);
  for (size_t i = 5; i < sizeof dest; ++i) EXPECT_EQ(0, dest[i]);
  // The limit never runs past the destination.
  EXPECT_EQ(7u, CopyGbkText(dest, sizeof dest, "abcdefghijk", 100));
  EXPECT_STREQ("abcdefg", dest);
  char field[4] = {'a', 'b', 'c', 'd'};
  EXPECT_STREQ("abcd", FieldText(field, sizeof field));
}

TEST(WealthTitle, Bounds) {
  const struct {
    int amount;
    const char* title;
  } cases[] = {
      {-1, "负债"},          {INT_MIN, "负债"},        {0, "待业"},
      {99, "待业"},          {100, "临时工"},          {25599, "副总经理"},
      {25600, "总经理"},     {26214399, "超级大富豪"}, {26214400, "世界首富"},
      {INT_MAX, "世界首富"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.title, GetWealthTitleText(c.amount)) << c.amount;
    char out[kWealthTitleSize + 1];
    memset(out, '#', sizeof out);
    EXPECT_EQ(out, GetWealthTitle(c.amount, out));
#ifdef _WIN32
    EXPECT_STREQ(c.title, out) << c.amount;  // every GBK title fits the buffer
#endif
    EXPECT_EQ('#', out[kWealthTitleSize]) << c.amount;
  }
}

TEST(WealthTitle, EveryDoublingHasItsOwnTitle) {
  // The titles of the bounds 100 * 2^k, k = 0..18.
  const char* titles[] = {"临时工", "合同工",   "正式工", "副主管",   "主管",     "副经理",     "经理",
                          "副总经理", "总经理", "副总裁", "总裁",     "董事",     "副董事长",   "董事长",
                          "富豪",   "大富豪",   "超级富豪", "超级大富豪", "世界首富"};
  static_assert(sizeof titles / sizeof titles[0] == 19, "19 doublings");
  const char* previous = GetWealthTitleText(99);
  for (int k = 0; k <= 18; ++k) {
    int bound = 100 << k;
    EXPECT_STREQ(previous, GetWealthTitleText(bound - 1)) << bound;
    EXPECT_STREQ(titles[k], GetWealthTitleText(bound)) << bound;
    previous = GetWealthTitleText(bound);
  }
}

TEST(ParseColor, Table) {
  const COLORREF def = 0x00123456;
  const struct {
    const char* text;
    COLORREF colour;
  } cases[] = {
      {"255 0 0", 0x0000FF},
      {"0 128 255", 0xFF8000},
      {"", def},
      {"128", 0x808080},
      {"10 20", 0x14140A},
      {"1 2 ", 0x020201},  // trailing blanks are trimmed: the last number is read again
      {"  1   2   3  ", 0x020101},  // the first space cut is the leading one
      {"256 -1 x", 0x00FF00},
      {"a b c", 0},
      {"1\t2 3", 0x030301},  // only a space separates
      {"99999999999999999999 0 0", 0x0000FF},  // low 8 bits of 10^20 - 1
  };
  for (const auto& c : cases) EXPECT_EQ(c.colour, ParseColor(c.text, def)) << "[" << c.text << "]";
  EXPECT_EQ(def, ParseColor(nullptr, def));
}

TEST(Dpi, ScalesAndTruncates) {
  EXPECT_EQ(160, ScaleForPixelsPerInch(160, 96));
  EXPECT_EQ(200, ScaleForPixelsPerInch(160, 120));
  EXPECT_EQ(240, ScaleForPixelsPerInch(160, 144));
  EXPECT_EQ(312, ScaleForPixelsPerInch(250, 120));
  EXPECT_EQ(-312, ScaleForPixelsPerInch(-250, 120));  // toward zero
  EXPECT_EQ(INT_MAX, ScaleForPixelsPerInch(INT_MAX, 192));
}

}  // namespace
