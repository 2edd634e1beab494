/*
 * Checks the Windows helpers for version flags, random ids, paths and window handles. The version
 * logic is tested twice: a function that works on a given record runs through a table of made-up
 * systems, and the one that asks the running system is held only to a lower bound. The other tests
 * use what any run has at hand, such as the program's own path and a window made on the spot.
 * Refused arguments are tested beside the good ones, including what must stay unchanged after a
 * refusal.
 */
#include "net/WinUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One system and the flags expected for it. The product text is given in some of the records whose
// fourth field is FALSE; where that field is TRUE, the product comes from the record itself.
struct VersionCase {
  OsVersionInfo info;
  const char* productText;
  DWORD flags;
};

// The result joins a version bit with a product bit: 6.1 as a workstation gives 0x100 | 0x20000 =
// 0x20100. Either part may be missing, as with 5.2, which has just its product bit, or 4.3 on the
// 9x platform, which gives 0.
TEST(WinUtil, VersionFlagsFromTheRecord) {
  const DWORD NT = VER_PLATFORM_WIN32_NT, W9X = VER_PLATFORM_WIN32_WINDOWS;
  const VersionCase cases[] = {
      {{NT, 6, 1, TRUE, VER_NT_WORKSTATION}, nullptr, 0x100 | 0x20000},  // Windows 7
      {{NT, 5, 1, TRUE, VER_NT_WORKSTATION}, nullptr, 0x40 | 0x20000},   // XP
      {{NT, 5, 0, TRUE, VER_NT_DOMAIN_CONTROLLER}, nullptr, 0x20 | 0x80000},
      {{NT, 6, 0, TRUE, VER_NT_SERVER}, nullptr, 0x80 | 0x40000},
      {{NT, 6, 2, TRUE, VER_NT_WORKSTATION}, nullptr, 0x200 | 0x20000},
      {{NT, 5, 2, TRUE, VER_NT_SERVER}, nullptr, 0x40000},       // no version bit
      {{NT, 6, 3, TRUE, VER_NT_WORKSTATION}, nullptr, 0x20000},  // no version bit
      {{NT, 10, 0, TRUE, VER_NT_WORKSTATION}, nullptr, 0x10000000 | 0x20000},
      {{NT, 4, 0, FALSE, 0}, "WinNT", 0x10 | 0x10000},
      {{NT, 4, 0, FALSE, 0}, "SERVERNT", 0x10 | 0x40000},
      {{NT, 3, 51, FALSE, 0}, "LanmanNT", 0x10},
      {{W9X, 4, 0, FALSE, 0}, nullptr, 0x2},
      {{W9X, 3, 95, FALSE, 0}, nullptr, 0x2},
      {{W9X, 4, 10, FALSE, 0}, nullptr, 0x4},
      {{W9X, 4, 90, FALSE, 0}, nullptr, 0x8},
      {{W9X, 4, 3, FALSE, 0}, nullptr, 0},
      {{VER_PLATFORM_WIN32s, 3, 1, FALSE, 0}, nullptr, 0x1},
  };
  for (const VersionCase& c : cases)
    EXPECT_EQ(c.flags, OsVersionFlagsFrom(c.info, c.productText))
        << c.info.platformId << " " << c.info.major << "." << c.info.minor;
}

TEST(WinUtil, VersionFlagsOfThisSystem) {
  DWORD flags = 0xDEAD;
  ASSERT_TRUE(GetOSVersionFlags(&flags));
  EXPECT_GE(flags, OSV_NT_FAMILY_MIN);
  EXPECT_FALSE(GetOSVersionFlags(nullptr));
}

// The cast is needed because isdigit is undefined for negative char values. An empty string
// passes, so callers must check the length as well.
bool IsLowerHex(const std::string& s) {
  for (char c : s)
    if (!isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'f')) return false;
  return true;
}

TEST(WinUtil, RandomBytesAndIds) {
  BYTE a[40] = {}, b[40] = {};
  ASSERT_TRUE(GetRandomBytes(a, sizeof a));
  ASSERT_TRUE(GetRandomBytes(b, sizeof b));
  // Two equal runs of 40 random bytes are too unlikely to matter, so equality would mean that the
  // buffer was not filled with fresh bytes.
  EXPECT_NE(0, memcmp(a, b, sizeof a));

  // Room for 30 hex digits and the closing zero. The buffer must start as an empty string: one
  // that already holds an id is refused and kept, as the "abc" below shows.
  char id[31] = "";
  ASSERT_TRUE(GenerateRandomID(id));
  EXPECT_EQ(30u, strlen(id));
  EXPECT_TRUE(IsLowerHex(id)) << id;
  char other[31] = "";
  ASSERT_TRUE(GenerateRandomID(other));
  EXPECT_STRNE(id, other);

  char kept[31] = "abc";
  EXPECT_FALSE(GenerateRandomID(kept));
  EXPECT_STREQ("abc", kept);
}

TEST(WinUtil, PathExistsAndModuleDir) {
  char dir[MAX_PATH];
  ASSERT_TRUE(GetModuleDir(dir));
  size_t len = strlen(dir);
  ASSERT_GT(len, 3u);
  EXPECT_EQ('\\', dir[len - 1]);
  EXPECT_EQ(':', dir[1]);

  char module[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, module, MAX_PATH), 0u);
  // The folder comes back with its trailing backslash, so a file name can be appended directly and
  // the module's path starts with exactly these characters.
  EXPECT_EQ(0, strncmp(module, dir, len));
  // The second argument chooses the kind: TRUE accepts a folder, FALSE a file. A path that exists
  // but is of the other kind counts as missing.
  EXPECT_TRUE(PathExists(module, FALSE));
  EXPECT_FALSE(PathExists(module, TRUE));

  std::string folder(dir, len - 1);  // without the trailing backslash
  EXPECT_TRUE(PathExists(folder.c_str(), TRUE));
  EXPECT_FALSE(PathExists(folder.c_str(), FALSE));
  EXPECT_TRUE(PathExists((std::string(dir) + "*.exe").c_str(), FALSE));  // wildcards
  EXPECT_FALSE(PathExists((std::string(dir) + "no-such-file.xyz").c_str(), FALSE));
  EXPECT_FALSE(PathExists((std::string(dir) + "no-such-file.xyz").c_str(), TRUE));
  EXPECT_FALSE(PathExists("", FALSE));
  EXPECT_FALSE(PathExists(nullptr, TRUE));
}

TEST(WinUtil, WindowHandlesSurviveTheirThirtyTwoBitForm) {
  HWND hWnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  ASSERT_NE((HWND)NULL, hWnd);
  // A live window of this process, one owned by the system, and null, which must come back as
  // null.
  for (HWND h : {hWnd, ::GetDesktopWindow(), (HWND)NULL}) {
    uint32_t wire = HwndToWire(h);
    EXPECT_EQ(h, HwndFromWire(wire));
    EXPECT_EQ(::IsWindow(h), ::IsWindow(HwndFromWire(wire)));
  }
  // The upper half of a widened handle is the sign of its lower half.
  EXPECT_EQ((LONG_PTR)-2, (LONG_PTR)HwndFromWire(0xFFFFFFFEu));
  EXPECT_EQ((LONG_PTR)0x7FFFFFFF, (LONG_PTR)HwndFromWire(0x7FFFFFFFu));
  ::DestroyWindow(hWnd);
}

}  // namespace
