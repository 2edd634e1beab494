/*
 * Pins down the edges of the helpers for hex text, string copies, path parts and timer periods:
 * full buffers, null and negative arguments, overlong input. The tests share no state. Where a
 * missing or stray write matters, the output buffer is filled beforehand, so the check can tell
 * bytes left alone from bytes written.
 */
#include "net/NetUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(NetUtil, BytesToHexStringAppends) {
  const BYTE bytes[] = {0x00, 0xAB};
  char text[16] = "x";
  EXPECT_EQ(2, BytesToHexString(bytes, 2, text, sizeof text));
  EXPECT_STREQ("x00ab", text);
  // A count of zero or less appends nothing and leaves the existing text as it was.
  EXPECT_EQ(0, BytesToHexString(bytes, 0, text, sizeof text));
  EXPECT_EQ(0, BytesToHexString(bytes, -3, text, sizeof text));
  EXPECT_STREQ("x00ab", text);
}

TEST(NetUtil, BytesToHexStringStopsAtTheBufferEnd) {
  const BYTE bytes[] = {0x12, 0x34, 0x56};
  char exact[6] = "x";  // room for x + two bytes + terminator
  EXPECT_EQ(2, BytesToHexString(bytes, 3, exact, sizeof exact));
  EXPECT_STREQ("x1234", exact);
  char guarded[8];
  memset(guarded, '#', sizeof guarded);
  strcpy(guarded, "x");
  // The size covers the text already there: x, two digits and the terminator take 4 of the 5
  // chars, and a second pair would need 6, so only one byte is converted.
  EXPECT_EQ(1, BytesToHexString(bytes, 3, guarded, 5));
  EXPECT_STREQ("x12", guarded);
  EXPECT_EQ('#', guarded[5]);  // nothing past the given size
}

TEST(NetUtil, SafeStrCopyFollowsStrncpy) {
  char d[8];
  memset(d, '#', sizeof d);
  SafeStrCopy(d, "abcdef", 3);
  EXPECT_EQ(std::string("abc#####"), std::string(d, 8));  // no terminator at n
  memset(d, '#', sizeof d);
  SafeStrCopy(d, "ab", 5);
  EXPECT_EQ(std::string("ab\0\0\0###", 8), std::string(d, 8));  // zero-filled up to n
  memset(d, '#', sizeof d);
  // A count of -1 copies the whole string with its terminator and, unlike a count of 5 for a
  // shorter text, fills nothing behind it.
  SafeStrCopy(d, "whole", -1);
  EXPECT_EQ(std::string("whole\0##", 8), std::string(d, 8));
  // A null on either side makes the call do nothing; the buffer still holds the previous copy.
  SafeStrCopy(nullptr, "x", 1);
  SafeStrCopy(d, nullptr, 1);
  EXPECT_EQ(std::string("whole\0##", 8), std::string(d, 8));
}

// parts is a sum of bits: 1 drive, 2 directory, 4 name, 8 extension. So 3 asks for drive and
// directory, 12 for the file name with its extension, and 0 for nothing.
struct PathCase {
  const char* path;
  int parts;
  const char* expected;
};

TEST(NetUtil, GetPathPartSplitsLikeTheRuntime) {
  const PathCase cases[] = {
      {"C:\\games\\client\\run.exe", 3, "C:\\games\\client\\"},
      {"C:\\games\\client\\run.exe", 12, "run.exe"},
      {"C:\\games\\client\\run.exe", 1, "C:"},
      {"C:\\games\\client\\run.exe", 2, "\\games\\client\\"},
      {"C:\\games\\client\\run.exe", 4, "run"},
      {"C:\\games\\client\\run.exe", 8, ".exe"},
      {"C:\\games\\client\\run.exe", 15, "C:\\games\\client\\run.exe"},
      {"C:\\games\\client\\run.exe", 0, ""},
      {"run.exe", 3, ""},
      {"run.exe", 4, "run"},
      {"C:run.exe", 3, "C:"},
      {"dir.d\\file", 4, "file"},  // a dot in the directory is no extension
      {"dir.d\\file", 8, ""},
      {"a/b.tar.gz", 2, "a/"},     // forward slashes separate too
      {"a/b.tar.gz", 4, "b.tar"},
      {"a/b.tar.gz", 8, ".gz"},
      {"\\\\server\\share\\x", 3, "\\\\server\\share\\"},
      {"C:\\dir\\", 4, ""},
      {"", 15, ""},
      // GBK: 0x81 0x5C is one character; its trail byte is no separator.
      {"C:\\dir\\\x81\x5C", 2, "\\dir\\"},
      {"C:\\dir\\\x81\x5C", 4, "\x81\x5C"},
      {"C:\\\xCB\xAB\\\x81\x5C.txt", 3, "C:\\\xCB\xAB\\"},
  };
  for (const PathCase& c : cases) {
    // The old text shows that a part which is absent is written as an empty string, not skipped.
    char out[MAX_PATH] = "junk";
    EXPECT_TRUE(GetPathPart(c.path, c.parts, out));
    EXPECT_STREQ(c.expected, out) << c.path << " parts " << c.parts;
  }
}

TEST(NetUtil, GetPathPartRefusesOverlongPaths) {
  // The fixed pieces take 3 + 6 = 9 chars, so the path has MAX_PATH - 1 and just fits with its
  // terminator. One more char is refused, and the output is emptied.
  std::string ok = "C:\\" + std::string(MAX_PATH - 1 - 9, 'a') + "\\b.txt";
  ASSERT_EQ(size_t(MAX_PATH - 1), ok.size());
  char out[MAX_PATH] = "junk";
  EXPECT_TRUE(GetPathPart(ok.c_str(), 15, out));
  EXPECT_EQ(ok, out);
  std::string tooLong = ok + "x";
  EXPECT_FALSE(GetPathPart(tooLong.c_str(), 15, out));
  EXPECT_STREQ("", out);
  strcpy(out, "junk");
  EXPECT_FALSE(GetPathPart(nullptr, 15, out));
  EXPECT_STREQ("", out);
}

// Periods come from room records, the server and the lobby: none starts no timer,
// and a long one is bounded before the product can overflow.
TEST(NetUtil, TimerPeriodsStartOnlyWhenPositiveAndNeverOverflow) {
  struct Case {
    int64_t seconds;
    UINT ms;
  };
  // Anything above 86400 seconds is held at 86400000 ms. Without the bound, 4294968 seconds would
  // be 4294968000 ms, which wraps to 704 in 32 bits.
  const Case cases[] = {{0, 0},          {-1, 0},          {-2147483647LL - 1, 0}, {1, 1000},
                        {60, 60000},     {300, 300000},    {86400, 86400000},      {86401, 86400000},
                        {4294968, 86400000}, {0x7fffffff, 86400000}, {INT64_MAX, 86400000}};
  for (const Case& c : cases) EXPECT_EQ(c.ms, TimerPeriodMs(c.seconds)) << c.seconds;
}

}  // namespace
