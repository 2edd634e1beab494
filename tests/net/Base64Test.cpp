#include "net/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CByteArray* Bytes(const std::string& s, CByteArray& a) {
  a.SetSize(int(s.size()));
  for (size_t i = 0; i < s.size(); ++i) a[int(i)] = BYTE(s[i]);
  return &a;
}

std::string Str(const CByteArray& a) {
  return std::string(reinterpret_cast<const char*>(a.GetData()), size_t(a.GetSize()));
}

std::string Line(char c) { return std::string(72, c); }

TEST(Base64, EncodesGroupsAndPadding) {
  struct Case {
    std::string in, out;
  } cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
               {std::string("\x00\xFF\xFE", 3), "AP/+"}};
  for (const Case& c : cases) {
    CByteArray in, out;
    CString text;
    CBase64 b64;
    EXPECT_TRUE(b64.EncodeToString(*Bytes(c.in, in), text));
    EXPECT_EQ(c.out, std::string(text));
    EXPECT_TRUE(b64.EncodeBytes(in, out));
    EXPECT_EQ(c.out, Str(out));
  }
}

TEST(Base64, LineBreaksAfterEvery72Characters) {
  // 0x00 bytes encode as 'A's, so the lines are easy to spell out.
  struct Case {
    size_t bytes;
    std::string text;
  } cases[] = {
      {54, Line('A') + "\r\n"},
      {55, Line('A') + "\r\nAA=="},
      {56, Line('A') + "\r\nAAA="},
      {57, Line('A') + "\r\nAAAA"},
      {108, Line('A') + "\r\n" + Line('A') + "\r\n"},
      {52, std::string(68, 'A') + "AA=="},  // a padded group ends the line: no break
  };
  for (const Case& c : cases) {
    CByteArray in, out;
    in.SetSize(int(c.bytes));
    CString text;
    CBase64 b64;
    b64.EncodeToString(in, text);
    EXPECT_EQ(c.text, std::string(text)) << c.bytes;
    b64.EncodeBytes(in, out);
    std::string oneLine = c.text;
    for (size_t p; (p = oneLine.find("\r\n")) != std::string::npos;) oneLine.erase(p, 2);
    EXPECT_EQ(oneLine, Str(out)) << c.bytes;  // no breaks, no NUL
  }
}

TEST(Base64, DecoderResultCodes) {
  struct Case {
    std::string in;
    std::string out;
    BOOL result;
  } cases[] = {
      {"YQ==", "a", 1},
      {"YWI=", "ab", 1},
      {"YWJj", "abc", 0},        // ends after a whole group: all bytes, but 0
      {"YW Jj=", "abc", 1},      // blanks inside are skipped
      {"YWJj\r\n", "", 0},       // blanks after the last group: emptied
      {"YW*j", "", 0},           // outside the alphabet
      {"", "", 0},
      {"=", "", 1},
      {"Y=", "", 1},             // a lone digit yields nothing
      {"YWJjYQ", "", 0},         // a group cut short
      {"YWJj=trailing*", "abc", 1},  // after the first "=" nothing counts
      {"YWJj\tYQ==", "abca", 1},
      {"\r\n YQ==", "a", 1},
      {std::string("YW\0j", 4), "", 0},  // NUL is no digit
      {"YWJjZGVm", "abcdef", 0},
  };
  for (const Case& c : cases) {
    CBase64 b64;
    CByteArray in, out;
    out.SetSize(3);
    EXPECT_EQ(c.result, b64.DecodeBytes(*Bytes(c.in, in), out)) << c.in;
    EXPECT_EQ(c.out, Str(out)) << c.in;
    if (c.in.find('\0') == std::string::npos) {  // a CString ends at NUL
      CByteArray out2;
      EXPECT_EQ(c.result, b64.DecodeString(CString(c.in.c_str()), out2)) << c.in;
      EXPECT_EQ(c.out, Str(out2)) << c.in;
    }
  }
}

TEST(Base64, RoundTripThroughBrokenLines) {
  CByteArray all, back;
  all.SetSize(256);
  for (int i = 0; i < 256; ++i) all[i] = BYTE(i);
  CBase64 b64;
  CString text;
  b64.EncodeToString(all, text);
  EXPECT_NE(-1, text.Find("\r\n"));
  EXPECT_TRUE(b64.DecodeString(text, back));  // 256 bytes end with "=="
  EXPECT_EQ(Str(all), Str(back));
}

}  // namespace
