// The owner-drawn menu's template reader: resource 173 whole and in damaged copies.
#include <gtest/gtest.h>

#include "tests/net/HexBytes.h"
#include "tests/ui/Menu173Bytes.h"
#include "ui/MenuTemplate.h"

namespace {

using nettest::Hex;

std::vector<MenuTemplateEntry> Parse(const std::vector<uint8_t>& bytes, bool* ok) {
  std::vector<MenuTemplateEntry> entries;
  *ok = ParseMenuTemplate(bytes.data(), bytes.size(), &entries);
  return entries;
}

TEST(MenuTemplate, Resource173IsOnePopupOfThirteenEntries) {
  std::vector<uint8_t> bytes = Hex(uitest::Menu173Hex());
  ASSERT_EQ(160u, bytes.size());
  bool ok = false;
  std::vector<MenuTemplateEntry> top = Parse(bytes, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(1u, top.size());
  EXPECT_TRUE(top[0].popup);
  EXPECT_EQ(kMenuTemplatePopup, top[0].flags) << "the end flag is not kept";
  EXPECT_EQ("playerlist", MenuTextToAscii(top[0].text));
  const std::vector<MenuTemplateEntry>& items = top[0].children;
  ASSERT_EQ(13u, items.size());
  const unsigned commands[13] = {32773, 0, 32779, 0, 32775, 32774, 32776, 0, 32777, 0, 32772, 0, 32778};
  for (size_t i = 0; i < 13; ++i) {
    EXPECT_EQ(commands[i], items[i].command) << i;
    EXPECT_FALSE(items[i].popup);
    EXPECT_EQ(0u, items[i].flags) << i;
    EXPECT_EQ(commands[i] == 0, items[i].text.empty()) << i;
  }
  EXPECT_EQ(u"hello", items[0].text);
  EXPECT_EQ(u"\u8be6\u7ec6\u4fe1\u606f", items[2].text);  // 详细信息
  EXPECT_EQ(u"\u8bf7\u6c42\u770b\u724c", items[12].text);  // 请求看牌
  // Bytes after the last level's end (resource padding) are not read.
  bytes.push_back(0xAB);
  bytes.push_back(0xCD);
  Parse(bytes, &ok);
  EXPECT_TRUE(ok);
}

TEST(MenuTemplate, DamagedTemplatesAreRefusedWithNothingLeft) {
  const std::vector<uint8_t> good = Hex(uitest::Menu173Hex());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"half a header", std::vector<uint8_t>(good.begin(), good.begin() + 3)},
      {"only the header", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
      {"version 1", Hex("0100 0000") },
      {"an offset beyond the end", Hex("0000 ff00 9000 4100 0000")},
      {"truncated mid-string", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"truncated on an odd byte", std::vector<uint8_t>(good.begin(), good.begin() + 21)},
      {"truncated before a command", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"truncated before a text", std::vector<uint8_t>(good.begin(), good.begin() + 32)},
      {"the popup never ends", std::vector<uint8_t>(good.begin(), good.end() - 2 * 7)},
      {"the top level never ends", Hex("0000 0000 0000 0100 4100 0000 0000 0200 4200 0000")},
  };
  // Version 1 of the whole resource; and the last item without its end flag.
  std::vector<uint8_t> v1 = good;
  v1[0] = 1;
  cases.push_back({"version 1 of 173", v1});
  std::vector<uint8_t> unterminated = good;
  unterminated[good.size() - 14] = 0x00;  // the option word of the last entry
  cases.push_back({"an unterminated popup", unterminated});
  for (const Case& c : cases) {
    std::vector<MenuTemplateEntry> entries(2);
    EXPECT_FALSE(ParseMenuTemplate(c.bytes.data(), c.bytes.size(), &entries)) << c.what;
    EXPECT_TRUE(entries.empty()) << c.what;
  }
  std::vector<MenuTemplateEntry> entries;
  EXPECT_FALSE(ParseMenuTemplate(nullptr, 10, &entries));
}

TEST(MenuTemplate, OffsetNestingAndTheDepthLimit) {
  bool ok = false;
  // Two bytes skipped after the header. Popup A holds popup B, the last of A's
  // entries, which holds C; when C ends B's level, A's ends with it, and D is
  // A's neighbour on the top level, which it ends.
  std::vector<MenuTemplateEntry> top =
      Parse(Hex("0000 0200 eeee  1000 4100 0000  9000 4200 0000  8000 0100 4300 0000  8000 0200 4400 0000"), &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(2u, top.size());
  ASSERT_EQ(1u, top[0].children.size());
  EXPECT_EQ("B", MenuTextToAscii(top[0].children[0].text));
  ASSERT_EQ(1u, top[0].children[0].children.size());
  EXPECT_EQ(1u, top[0].children[0].children[0].command);
  EXPECT_EQ("D", MenuTextToAscii(top[1].text));
  EXPECT_EQ(2u, top[1].command);

  // Popups nested to the limit are read; one more is refused.
  auto nested = [](size_t depth) {
    std::string hex = "0000 0000";
    for (size_t i = 0; i < depth; ++i) hex += "9000 0000";
    hex += "8000 0700 0000";
    return Hex(hex);
  };
  Parse(nested(kMenuTemplateMaxDepth - 1), &ok);
  EXPECT_TRUE(ok);
  Parse(nested(kMenuTemplateMaxDepth), &ok);
  EXPECT_FALSE(ok);
}

TEST(MenuTemplate, AnOddLengthTextKeepsEveryUnit) {
  bool ok = false;
  std::vector<MenuTemplateEntry> top = Parse(Hex("0000 0000 8000 0900 0901 0000"), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::u16string(1, (char16_t)0x0109), top[0].text);
  EXPECT_EQ("?", MenuTextToAscii(top[0].text));
}

}  // namespace
