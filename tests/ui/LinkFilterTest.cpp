// The link filter as pure rules: the addresses a filtered page may go to, and the
// allow list read from its enciphered records.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/net/HexBytes.h"
#include "tests/ui/AllowListFixture.h"
#include "ui/LinkFilter.h"

namespace {

using htmltest::kDomainDat130;
using htmltest::kTestKey;
using htmltest::Record;

std::vector<std::string> Entries(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetHeadPosition(); pos != NULL;) out.push_back((LPCTSTR)list.GetNext(pos));
  return out;
}

// The decision with the given entries as the whole allow list (none: no list).
bool Allowed(const char* url, std::initializer_list<const char*> entries, int* loads = nullptr) {
  return IsUrlAllowedWith(url, [&](CStringList& list) {
           if (loads) ++*loads;
           for (const char* e : entries) list.AddTail(e);
           return (int)list.GetCount();
         }) != FALSE;
}

struct UrlCase {
  const char* url;
  bool allowed;
};

TEST(LinkFilter, AddressesAgainstOneListedDomain) {
  const UrlCase cases[] = {
      {"http://allowed.example/", true},
      {"http://allowed.example", true},
      {"HTTP://Allowed.EXAMPLE/Page.htm", true},
      {"http://www.allowed.example/a/b.htm?x=1", true},
      {"hTtP://WWW.allowed.example", true},
      {"allowed.example/page.htm", true},
      {"www.allowed.example/page.htm", true},
      {"http://a.b.c.allowed.example/", true},   // five labels: through the last two
      {"http://a.b.allowed.example/", true},
      {"http://x.allowed.example:8080/", false}, // the last two labels carry the port
      {"http://allowed.example:80/", false},     // ports stay part of the host
      {"https://allowed.example/", false},       // "https:" is the text compared
      {"about:blank", false},
      {"http://", false},
      {"http:///allowed.example", false},
      {"", false},
      {"http://example/", false},
      {"http://notallowed.example/", false},
      {"ftp://allowed.example/", false},
      // Shapes that put an allowed name after the real host.
      {"http://evil.example?.allowed.example", false},
      {"http://evil.example#.allowed.example", false},
      {"http://evil.example\\.allowed.example", false},
      {"http://javascript:x@evil.example/", false},
      {"http://allowed.example@evil", false},
      {"http://x.allowed.example@evil.example/", false},
      {"http://evil/allowed.example", false},
      {"http://evil.example/?.allowed.example", false},
  };
  for (const UrlCase& c : cases) EXPECT_EQ(c.allowed, Allowed(c.url, {"allowed.example"})) << c.url;
}

TEST(LinkFilter, ScriptAddressesPassWithoutAList) {
  int loads = 0;
  for (const char* url : {"javascript:void(0)", "JavaScript:go()", "JAVASCRIPT:"})
    EXPECT_TRUE(Allowed(url, {}, &loads)) << url;
  EXPECT_EQ(0, loads) << "no list is read for them";
  EXPECT_FALSE(Allowed("http://allowed.example/", {}, &loads)) << "no list refuses every other address";
  EXPECT_FALSE(Allowed(" javascript:x", {"allowed.example"}));
  EXPECT_FALSE(Allowed("http://", {"allowed.example"}, &loads));
  EXPECT_EQ(1, loads) << "an empty host is refused before the list is read";
}

TEST(LinkFilter, OtherSchemesPassOnlyWhenTheirTextIsListed) {
  EXPECT_TRUE(Allowed("https://anything.example/", {"https:"}));
  EXPECT_TRUE(Allowed("about:blank", {"about:blank"}));
  EXPECT_FALSE(Allowed("about:blank", {"allowed.example"}));
}

TEST(LinkFilter, SubdomainEntriesAndLongHosts) {
  EXPECT_TRUE(Allowed("http://x.sub.allowed.example/", {"sub.allowed.example"}));
  EXPECT_FALSE(Allowed("http://y.x.sub.allowed.example/", {"sub.allowed.example"}))
      << "only the whole host, the host after its first label and the last two labels are tried";
  EXPECT_TRUE(Allowed("http://h.example:8080/", {"h.example:8080"}));
  EXPECT_TRUE(Allowed("http://127.0.0.1:8080/x", {"127.0.0.1:8080"}));
  EXPECT_FALSE(Allowed("http://127.0.0.1:8081/x", {"127.0.0.1:8080"}));
}

TEST(LinkFilter, EmptyEntriesNeverMatch) {
  EXPECT_FALSE(Allowed("http://allowed.", {""}));
  EXPECT_FALSE(Allowed("http://allowed.", {"", "other.example"}));
  // Read from records, an empty one is not an entry at all.
  std::vector<uint8_t> data = Record("");
  std::vector<uint8_t> second = Record("other.example");
  data.insert(data.end(), second.begin(), second.end());
  CStringList list;
  EXPECT_EQ(1, AppendAllowListRecords(data.data(), data.size(), kTestKey, list));
  EXPECT_EQ(std::vector<std::string>{"other.example"}, Entries(list));
}

TEST(LinkFilter, RecordsOfTheFixtureGiveTwoEntries) {
  std::vector<uint8_t> data = nettest::Hex(kDomainDat130);
  ASSERT_EQ(130u, data.size());
  CStringList list;
  EXPECT_EQ(2, AppendAllowListRecords(data.data(), data.size(), kTestKey, list));
  EXPECT_EQ((std::vector<std::string>{"allowed.example", "second.example"}), Entries(list));
  // Fed in pieces that end inside a record, the same entries come from whole records.
  CStringList pieces;
  AppendAllowListRecords(data.data(), 63, kTestKey, pieces);
  EXPECT_EQ(0, (int)pieces.GetCount());
  AppendAllowListRecords(data.data(), 64, kTestKey, pieces);
  AppendAllowListRecords(data.data() + 64, 66, kTestKey, pieces);
  EXPECT_EQ((std::vector<std::string>{"allowed.example", "second.example"}), Entries(pieces));
}

TEST(LinkFilter, RecordsStayBoundedAndKeyed) {
  // 64 name bytes without a zero: the entry is those 64 bytes, nothing behind them.
  std::string full(64, 'a');
  CStringList list;
  std::vector<uint8_t> rec = Record(full);
  ASSERT_TRUE(AppendAllowListRecord(rec.data(), kTestKey, list));
  EXPECT_EQ(full, (LPCTSTR)list.GetHead());
  // Another key deciphers to bytes that are no such name (an entry all the same).
  BYTE otherKey[16] = {};
  CStringList wrong;
  std::vector<uint8_t> named = Record("allowed.example");
  AppendAllowListRecord(named.data(), otherKey, wrong);
  for (const std::string& e : Entries(wrong)) EXPECT_NE("allowed.example", e);
  EXPECT_EQ((int)wrong.GetCount(), AppendAllowListRecords(nullptr, 64, kTestKey, wrong)) << "no data, no entries";
}

TEST(LinkFilter, TheHostTextEndsWhereTheBrowsersHostEnds) {
  EXPECT_STREQ("a.example", LinkFilterHost("http://a.example/x"));
  EXPECT_STREQ("a.example", LinkFilterHost("HTTP://a.example?q"));
  EXPECT_STREQ("a.example", LinkFilterHost("http://a.example#f"));
  EXPECT_STREQ("a.example", LinkFilterHost("http://a.example\\x"));
  EXPECT_STREQ("https:", LinkFilterHost("https://a.example/"));
  EXPECT_STREQ("about:blank", LinkFilterHost("about:blank"));
  EXPECT_STREQ("", LinkFilterHost(NULL));
}

}  // namespace
