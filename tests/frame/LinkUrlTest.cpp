// The address helpers of the link commands as pure functions.
#include <gtest/gtest.h>

#include "frame/LinkUrl.h"

namespace {

TEST(LinkUrl, AQueryGoesBeforeTheFragment) {
  // The joining sign depends only on what stands before the #. In "x.htm?b=2#f?g" the query is
  // already begun, so a=1 follows with &, and the ? inside the fragment does not count. An empty
  // query changes nothing.
  const struct {
    const char* url;
    const char* query;
    const char* result;
  } cases[] = {
      {"x.htm", "", "x.htm"},
      {"x.htm", "a=1", "x.htm?a=1"},
      {"x.htm?b=2", "a=1", "x.htm?b=2&a=1"},
      {"x.htm#a", "a=1", "x.htm?a=1#a"},
      {"x.htm?b=2#f?g", "a=1", "x.htm?b=2&a=1#f?g"},
      {"http://h.example/p#", "uid=1&sign=", "http://h.example/p?uid=1&sign=#"},
      {"", "a=1", "?a=1"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.result, AppendUrlQuery(c.url, c.query)) << c.url << " + " << c.query;
  // A null address counts as an empty one.
  EXPECT_STREQ("?a=1", AppendUrlQuery(NULL, "a=1"));
}

TEST(LinkUrl, TheHttpFormReplacesTheScheme) {
  EXPECT_STREQ("http://x/y.htm", LinkUrlToHttp("vltold://x/y.htm"));
  EXPECT_STREQ("http://x/y.htm", LinkUrlToHttp("VLTNEW://x/y.htm"));
  EXPECT_STREQ("http:x.htm", LinkUrlToHttp("vltold:x.htm"));
  EXPECT_STREQ("http", LinkUrlToHttp("x.htm"));
  EXPECT_STREQ("http", LinkUrlToHttp(NULL));
}

TEST(LinkUrl, OnlyWebAddressesBecomeOneBrowserArgument) {
  CString arg;
  EXPECT_TRUE(MakeBrowserArgument("http://a.example/x?y=1&z=2", arg));
  EXPECT_STREQ("\"http://a.example/x?y=1&z=2\"", arg);
  EXPECT_TRUE(MakeBrowserArgument("HTTPS://a.example/a%20b", arg));
  EXPECT_STREQ("\"HTTPS://a.example/a%20b\"", arg);
  // These literals are escaped: the address ends in two backslashes and the argument in four. An
  // undoubled backslash before the closing quote would take the quote as part of the text.
  EXPECT_TRUE(MakeBrowserArgument("http://a.example/b\\\\", arg));
  EXPECT_STREQ("\"http://a.example/b\\\\\\\\\"", arg) << "trailing backslashes are doubled before the quote";
  // The byte 5c has the value of a backslash, but here it is the second half of a double-byte
  // character, and doubling it would change the text.
  EXPECT_TRUE(MakeBrowserArgument("http://a.example/\x95\x5c", arg));
  EXPECT_STREQ("\"http://a.example/\x95\x5c\"", arg) << "a trail byte is no backslash";
  const char* refused[] = {
      "file:///c:/windows/system32/calc.exe", "javascript:alert(1)", "vltold://a.example/", "",
      "http:a.example", "http://a.example/\" -new \"x", "http://a.example/\r\n", "http://a.example/\t",
      "ftp://a.example/", " http://a.example/", "HTTPS://a.example/a b", "http://a.example/ -new",
  };
  for (const char* url : refused) {
    EXPECT_FALSE(MakeBrowserArgument(url, arg)) << url;
    // A refusal also empties the argument, which still held the last accepted address before the
    // first round.
    EXPECT_TRUE(arg.IsEmpty()) << url;
  }
  EXPECT_FALSE(MakeBrowserArgument(NULL, arg));
}

}  // namespace
