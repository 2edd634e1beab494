// The game-frame window's arithmetic and texts: panel heights in both display
// modes, timer periods, the countdown's steps and look, the end-of-game records,
// skin commands and the menu's place, the opening notice, and the skin's busy-bar
// look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "frame/FrameRules.h"
#include "net/NoticeFile.h"

namespace {

// COLORREF keeps red in the lowest byte and blue in the third, so Rgb(250, 220, 120) is
// 0x0078DCFA.
constexpr COLORREF Rgb(int r, int g, int b) { return (COLORREF)(r | (g << 8) | (b << 16)); }

TEST(FrameRules, PanelHeightsInBothDisplayModes) {
  struct Case {
    int mode;
    BOOL fixed, lookOn;
    int rows, expect;
  };
  // In mode 0 the height is 72 plus 32 for each row, with rows held to 0..4: 2 rows give 72 + 64 =
  // 136, 7 rows stop at 200, and -3 counts as none. Mode 1 is lower: one row still fits in 72 and
  // the height stops at 120. The fixed flag makes 2 rows count as one (104 in mode 0, 72 in mode
  // 1) unless lookOn is set too. Mode 2 gives the mode 0 height for one row.
  const Case cases[] = {
      {0, FALSE, FALSE, 0, 72},   {0, FALSE, FALSE, 2, 136}, {0, FALSE, FALSE, 4, 200}, {0, FALSE, FALSE, 7, 200},
      {1, FALSE, FALSE, 7, 120},  {1, FALSE, FALSE, 1, 72},  {0, FALSE, FALSE, -3, 72}, {0, TRUE, FALSE, 2, 104},
      {1, TRUE, FALSE, 2, 72},    {0, TRUE, TRUE, 2, 136},   {1, TRUE, TRUE, 4, 120},   {2, FALSE, FALSE, 1, 104},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expect, FramePanelHeight(c.mode, c.fixed, c.lookOn, c.rows)) << c.mode << c.fixed << c.lookOn << c.rows;
}

TEST(FrameRules, CountdownEndsAtTheFirstTickThatLeavesNothing) {
  struct Case {
    int32_t start;
    int ticks;  // ticks until the count has run out
  };
  // Starts of zero or below end at the first tick and leave exactly 0. The lowest int32_t is
  // included because simply subtracting one from it would overflow.
  const Case cases[] = {{5, 5}, {1, 1}, {0, 1}, {-1, 1}, {-2147483647 - 1, 1}};
  for (const Case& c : cases) {
    int32_t seconds = c.start;
    std::string shown;
    int ticks = 0;
    // The tick that ends the count does not enter the body, hence the ticks + 1 below. From 5 the
    // body sees 4, 3, 2 and 1, and the fifth call returns true. The ASSERT_LT keeps a count that
    // never ends from hanging the run.
    while (!CountdownTick(&seconds)) {
      shown += (LPCTSTR)CountdownText(seconds);
      ASSERT_LT(++ticks, 100);
    }
    EXPECT_EQ(c.ticks, ticks + 1) << c.start;
    EXPECT_EQ(0, seconds) << c.start;
    if (c.start == 5) {
      EXPECT_EQ("4321", shown);
    }
  }
  // Zero and negative seconds fall back to the first argument; a positive value is used as it is,
  // even when it is above that default.
  EXPECT_EQ(10, CountdownWindowSeconds(10, 0));
  EXPECT_EQ(10, CountdownWindowSeconds(10, -1));
  EXPECT_EQ(1, CountdownWindowSeconds(10, 1));
  EXPECT_EQ(30, CountdownWindowSeconds(10, 30));
}

TEST(FrameRules, CountdownIconsAndClosingByType) {
  struct Case {
    int type, icon;
    BOOL closeDisabled;
  };
  // Types 0, 16 and 48 have an icon and block closing; 65 and 33 have an icon but may be closed.
  // Types outside these five, -1 among them, get no icon and leave closing enabled.
  const Case cases[] = {{0, 32516, TRUE},  {16, 32513, TRUE}, {48, 32515, TRUE}, {65, 32516, FALSE},
                        {33, 32514, FALSE}, {7, 0, FALSE},     {1, 0, FALSE},     {-1, 0, FALSE}};
  for (const Case& c : cases) {
    CountdownLook look = GetCountdownLook(c.type);
    EXPECT_EQ(c.icon, look.SystemIcon) << c.type;
    EXPECT_EQ(c.closeDisabled, look.CloseDisabled) << c.type;
  }
}

TEST(FrameRules, ExitNoticeBytes) {
  // The nine values must come out as consecutive 32-bit integers in this order, 36 bytes from the
  // start of the notice. Whatever follows them in the struct has to be zero, so no stray memory
  // travels with the notice.
  ExitNoticeValues values = {0x00123456, 1001, 3, 2, 1, 0, 1, 77, 9};
  ExitNotice notice = MakeExitNotice(values);
  const BYTE* b = reinterpret_cast<const BYTE*>(&notice);
  const int32_t expect[9] = {0x00123456, 1001, 3, 2, 1, 0, 1, 77, 9};
  EXPECT_EQ(0, memcmp(b, expect, sizeof expect));
  for (size_t i = sizeof expect; i < sizeof notice; ++i) ASSERT_EQ(0, b[i]) << i;
  EXPECT_EQ(5u, ExitNoticeType(1));
  EXPECT_EQ(2u, ExitNoticeType(0));
}

TEST(FrameRules, PlayerLeftMustBeOfThisTableAndLobby) {
  // The record is four 32-bit integers: the lobby value, the user id, the table and the chair.
  // Table and lobby value must both equal the caller's before the user and chair are handed out.
  const int32_t record[4] = {0x1234, 1002, 3, 1};
  PlayerLeftData left;
  EXPECT_TRUE(IsOwnPlayerLeft(record, sizeof record, 3, 0x1234, &left));
  EXPECT_EQ(1002, left.UserId);
  EXPECT_EQ(1, left.Chair);
  EXPECT_FALSE(IsOwnPlayerLeft(record, sizeof record, 4, 0x1234, &left));
  EXPECT_FALSE(IsOwnPlayerLeft(record, sizeof record, 3, 0x1235, &left));
  // Four integers need 16 bytes, so 15 is refused rather than read past its end.
  EXPECT_FALSE(IsOwnPlayerLeft(record, 15, 3, 0x1234, &left));
  EXPECT_FALSE(IsOwnPlayerLeft(nullptr, 16, 3, 0x1234, &left));
  // Chairs run from 0 to 7. The values just outside and the largest int32_t are refused, so the
  // chair can serve as an index into eight seats.
  for (int32_t chair : {-1, 8, 0x7fffffff}) {
    const int32_t offSeat[4] = {0x1234, 1002, 3, chair};
    EXPECT_FALSE(IsOwnPlayerLeft(offSeat, sizeof offSeat, 3, 0x1234, &left)) << chair;
  }
  const int32_t lastSeat[4] = {0x1234, 1002, 3, 7};
  EXPECT_TRUE(IsOwnPlayerLeft(lastSeat, sizeof lastSeat, 3, 0x1234, &left));
}

TEST(FrameRules, SkinCommandsAndTheMenusPlace) {
  // Commands 20001 to 20064 map to the indices 0 to 63 by subtracting 20001. 20000 gives -1, a
  // result of its own, and numbers on either side of the range give -2.
  EXPECT_EQ(-2, SkinCommandIndex(19999));
  EXPECT_EQ(-1, SkinCommandIndex(20000));
  EXPECT_EQ(0, SkinCommandIndex(20001));
  EXPECT_EQ(63, SkinCommandIndex(20064));
  EXPECT_EQ(-2, SkinCommandIndex(20065));
  int x = 0, y = 0;
  RECT frame = {100, 50, 900, 650};
  // The menu point is the frame's right edge and its top plus the given offset: 50 + 30 = 80. The
  // right edge is limited to the screen width, so 1290 becomes 1280 in the second case, while y is
  // -8 + 24 = 16.
  SkinMenuPoint(frame, 30, 1024, &x, &y);
  EXPECT_EQ(900, x);
  EXPECT_EQ(80, y);
  RECT wide = {-8, -8, 1290, 1000};
  SkinMenuPoint(wide, 24, 1280, &x, &y);
  EXPECT_EQ(1280, x) << "a frame reaching past the screen";
  EXPECT_EQ(16, y);
}

TEST(FrameRules, PageAddressesAndTheOpeningNotice) {
  EXPECT_STREQ("http://www.example/skin/framesample/", MakeSkinWebUrl("http://www.example/", "framesample"));
  EXPECT_STREQ("正在打开http://a.example/...", MakeOpeningNotice("http://a.example/"));
  // The address is 17 bytes plus 200 more; the notice keeps the first 32 bytes, which is the 17
  // and 15 of the p's, and adds the dots.
  std::string longUrl = "http://a.example/" + std::string(200, 'p');
  CString notice = MakeOpeningNotice(longUrl.c_str());
  EXPECT_STREQ(("正在打开" + longUrl.substr(0, 32) + "...").c_str(), notice);
  // A double-byte character is never halved at the cut.
  std::string gbk = std::string(31, 'a') + "\xB0\xA1" + "zz";
  // The pair's lead byte is the 32nd byte, so a plain cut at 32 would keep it without its trail
  // byte. The cut moves back to 31 and drops the whole character.
  EXPECT_STREQ(("正在打开" + std::string(31, 'a') + "...").c_str(), MakeOpeningNotice(gbk.c_str()));
  EXPECT_STREQ("正在打开...", MakeOpeningNotice(nullptr));
}

TEST(FrameRules, DisconnectTexts) {
  // Starting from -1 shows that the function writes the 0 itself and does not leave the caller's
  // value standing.
  int extra = -1;
  EXPECT_STREQ("与服务器连接断开。", MakeDisconnectText(FALSE, FALSE, "r", "t", &extra));
  EXPECT_EQ(0, extra);
  EXPECT_STREQ("与服务器连接断开。", MakeDisconnectText(TRUE, TRUE, "r", "t", &extra)) << "a watcher";
  // The long text with room and table appears only when the first flag is set and the second is
  // not; this is also the one case that returns extra height.
  EXPECT_STREQ("断线了！请尽快重入房间续玩。\r\n\r\n您的位置【房间_一号桌】。",
               MakeDisconnectText(TRUE, FALSE, "房间", "一号桌", &extra));
  EXPECT_EQ(16, extra);
}

TEST(FrameRules, TheSkinsBusyBarLook) {
  // The background's folder is the ini path up to its last backslash, with the bitmap name put
  // behind it.
  WaitBarSkinLook look = MakeWaitBarSkinLook("C:\\game\\skins\\jade\\skin.ini", "commbk.bmp", "250 220 120", "30 90 70");
  EXPECT_STREQ("C:\\game\\skins\\jade\\commbk.bmp", look.BackgroundPath);
  EXPECT_EQ(Rgb(250, 220, 120), look.Peak);
  EXPECT_EQ(Rgb(30, 90, 70), look.Base);
  // Empty settings fall back one by one: no bitmap name means no path, and an empty colour means
  // its default.
  look = MakeWaitBarSkinLook("C:\\game\\skins\\jade\\skin.ini", "", "", "");
  EXPECT_TRUE(look.BackgroundPath.IsEmpty());
  EXPECT_EQ(kWaitBarPeakDefault, look.Peak);
  EXPECT_EQ(kWaitBarBaseDefault, look.Base);
  // A colour text with a single number uses it for all three channels, so "128" is a mid grey.
  look = MakeWaitBarSkinLook("", "commbk.bmp", "128", nullptr);
  EXPECT_TRUE(look.BackgroundPath.IsEmpty()) << "no skin ini, no folder";
  EXPECT_EQ(Rgb(128, 128, 128), look.Peak);
  // The folder has 19 characters, so with this name the path comes to 269, more than MAX_PATH's
  // 260. The result is an empty path, not a shortened one that would name another file.
  std::string longName(250, 'n');
  look = MakeWaitBarSkinLook("C:\\game\\skins\\jade\\skin.ini", longName.c_str(), "", "");
  EXPECT_TRUE(look.BackgroundPath.IsEmpty()) << "a path past the buffer is no path";
  std::string longIni = "C:\\" + std::string(300, 'd') + "\\skin.ini";
  look = MakeWaitBarSkinLook(longIni.c_str(), "a.bmp", "", "");
  EXPECT_TRUE(look.BackgroundPath.IsEmpty());
}

// The box is centred on the game, then pushed into the work area. For the first game x is (820 -
// 300) / 2 = 260 and y is (560 - 60) / 2 = 250. The second would put it at 1150, 970, but the last
// place that fits is 1280 - 300 = 980 and 994 - 60 = 934.
TEST(FrameRules, TheNoticeBoxIsCentredOverTheGameInsideTheWorkArea) {
  const RECT work = {0, 0, 1280, 994};
  const RECT box = {0, 0, 300, 60};
  struct Case {
    bool hasGame;
    RECT game;
    LONG x, y;
  } cases[] = {
      {true, {0, 0, 820, 560}, 260, 250},         // over the game
      {true, {1100, 900, 1500, 1100}, 980, 934},  // a game partly off screen: kept on screen
      {true, {-400, -300, 100, 100}, 0, 0},
      {true, {10, 10, 10, 400}, 490, 467},        // no area: the work area's centre
      {false, {0, 0, 0, 0}, 490, 467},
  };
  for (const Case& c : cases) {
    POINT at = PlaceNoticeBox(box, c.hasGame ? &c.game : nullptr, work);
    EXPECT_EQ(c.x, at.x) << c.game.left << "," << c.game.top;
    EXPECT_EQ(c.y, at.y) << c.game.left << "," << c.game.top;
  }
  // A box larger than the work area keeps its corner in it.
  const RECT huge = {0, 0, 2000, 1200};
  // Centring 2000 in 1280 would give x = -360. The top left corner wins over the far edges, so the
  // result is 0, 0.
  POINT at = PlaceNoticeBox(huge, nullptr, work);
  EXPECT_EQ(0, at.x);
  EXPECT_EQ(0, at.y);
}

TEST(FrameRules, ViewSizesChangeOnlyForRealChanges) {
  int w = 0, h = 0;
  EXPECT_TRUE(RecordViewSize(&w, &h, 640, 480));
  EXPECT_FALSE(RecordViewSize(&w, &h, 640, 480));
  EXPECT_FALSE(RecordViewSize(&w, &h, 0, 480)) << "minimised";
  EXPECT_FALSE(RecordViewSize(&w, &h, 640, 0));
  // A size with a zero side is neither reported nor stored, so a window restored to 640 by 480
  // does not count as changed.
  EXPECT_EQ(640, w);
  EXPECT_TRUE(RecordViewSize(&w, &h, 641, 480));
}

TEST(FrameRules, OversizedNoticesAreCutWhenTheCollectorCuts) {
  // The tag is 8 bytes, so the text is 8 bytes over the limit and the overflow falls in the last
  // pieces of 1023 bytes.
  std::string big = "<notify>" + std::string(kMaxNoticeBytes, 'x');
  CNoticeAccumulator refusing;
  size_t read = 0;
  while (read < big.size() && refusing.Append(big.data() + read, std::min<size_t>(1023, big.size() - read))) read += 1023;
  EXPECT_EQ(CNoticeAccumulator::REFUSED_SIZE, refusing.GetState());
  // The TRUE makes the collector keep the first kMaxNoticeBytes and still finish; the default one
  // above refuses the whole notice for the same input.
  CNoticeAccumulator cutting(TRUE);
  size_t at = 0;
  while (at < big.size() && cutting.Append(big.data() + at, std::min<size_t>(1023, big.size() - at))) at += 1023;
  EXPECT_EQ(CNoticeAccumulator::CUT, cutting.GetState());
  EXPECT_TRUE(cutting.Finish());
  EXPECT_EQ(kMaxNoticeBytes, cutting.GetSize());
  EXPECT_EQ(0, memcmp(cutting.GetBytes().data(), "<notify>", 8));
  // Cutting forgives only the size. Bytes that do not begin with the notice tag are refused at the
  // first Append, however long they are.
  CNoticeAccumulator wrongTag(TRUE);
  std::string page = "<html>" + std::string(kMaxNoticeBytes + 10, 'x');
  EXPECT_FALSE(wrongTag.Append(page.data(), page.size()));
  EXPECT_FALSE(wrongTag.Finish());
  CNoticeAccumulator empty(TRUE);
  EXPECT_FALSE(empty.Finish()) << "an empty file is no notice";
}

}  // namespace
