// Every text, the icon and every sound of the client's resource script, as the
// program sees them under code page 936.
#include <afx.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/ResourceSound.h"
#include "res/resource.h"

namespace {

TEST(Resources, EveryStringTableText) {
  const struct {
    UINT id;
    const char* text;
  } texts[] = {
      {104, "Windows 通信端口初始化失败。"},
      {57666, "该程序必须从游戏大厅中启动,是否启动游戏大厅？"},
      {57671, "请求发送失败"},
      {57672, "请求处理超时"},
      {57673, "与服务器连接已经断开"},
      {57674, "无法连接游戏服务器，请稍后再试。"},
      {57675, "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？"},
      {57676, "%s的银子不够了，这一桌游戏结束。"},
      {57677, "服务器繁忙，请稍候再试。"},
      {57679, "您的游戏程序太旧了,必须下载新的程序才能玩游戏。"},
      {57680, "服务正在更新中，请稍候再试。"},
      {57681, "生命不息，战斗不止，请继续游戏。\r\n(如果游戏中有玩家长时间不活动，请您等待2分钟后再退出。)"},
      {57682, "您的游戏程序需要更新。"},
      {57683, "%s的积分不够了，这一桌游戏结束。"},
      {57684, "%s的积分超出限制，这一桌游戏结束。"},
  };
  for (const auto& t : texts) {
    char buffer[512] = "";
    int n = LoadStringA(GetModuleHandleA(nullptr), t.id, buffer, sizeof buffer);
    EXPECT_EQ(static_cast<int>(strlen(t.text)), n) << t.id;
    EXPECT_STREQ(t.text, buffer) << t.id;
    CString s;
    EXPECT_TRUE(s.LoadString(t.id));
    EXPECT_STREQ(t.text, s) << t.id;
  }
  char buffer[16];
  EXPECT_EQ(0, LoadStringA(GetModuleHandleA(nullptr), 57678, buffer, sizeof buffer));
}

TEST(Resources, Icon) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_GAME));
  ASSERT_NE(nullptr, icon);
  HICON small = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_GAME), IMAGE_ICON, 16,
                                              16, 0));
  EXPECT_NE(nullptr, small);
  if (small) DestroyIcon(small);
}

// Every icon of the program keeps its own pictures, wherever its script lies: the
// game's icon shows its green felt at the top edge (and not another icon's image).
TEST(Resources, TheGamesIconIsItsOwn) {
  HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_GAME), IMAGE_ICON, 32,
                                             32, 0));
  ASSERT_NE(nullptr, icon);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, 32, 32};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(RGB(30, 156, 50), GetPixel(dc, 16, 2));
  EXPECT_EQ(RGB(250, 250, 250), GetPixel(dc, 24, 10)) << "the front card";
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyIcon(icon);
}

// A WAV file image: RIFF/WAVE, PCM, and a data chunk that fits the resource.
void ExpectWave(const BYTE* p, DWORD size, int id) {
  ASSERT_GE(size, 44u) << id;
  EXPECT_EQ(0, memcmp(p, "RIFF", 4)) << id;
  EXPECT_EQ(0, memcmp(p + 8, "WAVEfmt ", 8)) << id;
  DWORD riffSize;
  memcpy(&riffSize, p + 4, 4);
  EXPECT_EQ(size, riffSize + 8) << id;
  WORD format, channels;
  DWORD rate;
  memcpy(&format, p + 20, 2);
  memcpy(&channels, p + 22, 2);
  memcpy(&rate, p + 24, 4);
  EXPECT_EQ(1, format) << id;
  EXPECT_EQ(1, channels) << id;
  EXPECT_EQ(22050u, rate) << id;
  DWORD dataSize;
  memcpy(&dataSize, p + 40, 4);
  EXPECT_EQ(0, memcmp(p + 36, "data", 4)) << id;
  EXPECT_EQ(size - 44, dataSize) << id;
  // Short: under a second each.
  EXPECT_LT(dataSize, 22050u * 2) << id;
}

TEST(Resources, EverySoundIsAShortWave) {
  const int ids[] = {2003, 2004, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2015, 2016, 2017, 2018, 2019,
                     2020, 2021, 2022, 2023, 2024, 2025, 2026, 2027, 2028, 2029, 29000, 29001, 29002, 29003};
  static_assert(sizeof ids / sizeof ids[0] == 28, "the 28 sounds");
  for (int id : ids) {
    EXPECT_NE(nullptr, FindResourceA(nullptr, MAKEINTRESOURCEA(id), "SOUND")) << id;
    EXPECT_NE(nullptr, FindResourceA(nullptr, MAKEINTRESOURCEA(id), "sound")) << id;
    DWORD size = 0;
    const void* image = FindSoundResource(static_cast<WORD>(id), &size);
    ASSERT_NE(nullptr, image) << id;
    ExpectWave(static_cast<const BYTE*>(image), size, id);
  }
  for (int missing : {2005, 2013, 2014, 2030, 28999, 29004}) {
    DWORD size = 7;
    EXPECT_EQ(nullptr, FindSoundResource(static_cast<WORD>(missing), &size)) << missing;
    EXPECT_EQ(0u, size);
  }
}

// Whether a sound is heard depends on the machine's audio (often none here), so
// only the roads are run: an asynchronous play, a missing sound that plays nothing
// and stops the one playing, and a play that waits for its end.
TEST(Resources, SoundsPlayInBothModesAndAMissingOnePlaysNothing) {
  PlayResourceSound(IDW_CLICK);
  EXPECT_FALSE(PlaySoundResource(2005, SND_ASYNC));  // also stops the click
  PlaySoundResource(IDW_PASS_KNOCK, SND_SYNC);      // the game-over style of play
}

}  // namespace
