// The sample game as its own program, installed beside the client and started by
// the test lobby against the game server: it announces its frame, takes the
// lobby's table data, enters the table, hands a server message to its handler,
// applies a skin, and ends with one exit notice when closed, or by itself when
// the lobby's window goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameFrameTestSupport.h"
#include "frame/FrameMessages.h"
#include "tests/support/PeerControl.h"
#include "tests/support/TestLobby.h"

namespace {

const DWORD kWait = 30000;

std::string Env(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

bool CopyInto(const std::string& from, const std::string& to) { return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0; }

class SampleWithLobby : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(info.Load()) << info.Error();
    ASSERT_TRUE(ctl.Open(info)) << ctl.LastError();
    ASSERT_TRUE(inst.Load()) << inst.Error;
    // The sample game's own folder beside the client's, with the client's keys.
    folder = inst.ClientFolder + "..\\framesample\\";
    ::CreateDirectoryA(folder.c_str(), NULL);
    std::string built = WinPath(Env("DORQ_SAMPLE_DIR")) + "\\";
    ASSERT_TRUE(CopyInto(built + "frame_sample_game.exe", folder + "framesample.exe"));
    ASSERT_TRUE(CopyInto(built + "vlSkin.dll", folder + "vlSkin.dll"));
    for (const char* skin : {"jade", "plum"}) {
      std::string to = folder + "skins\\" + skin + "\\";
      ::CreateDirectoryA((folder + "skins").c_str(), NULL);
      ::CreateDirectoryA(to.c_str(), NULL);
      ASSERT_TRUE(CopyInto(built + "skins\\" + skin + "\\skin.ini", to + "skin.ini"));
      ASSERT_TRUE(CopyInto(built + "skins\\" + skin + "\\commbk.bmp", to + "commbk.bmp"));
    }
    ini = folder + "framesample.ini";
    ASSERT_TRUE(CopyInto(inst.DorqIni, ini));
    ::WritePrivateProfileStringA("SKIN", "Path", (folder + "skins\\jade\\skin.ini").c_str(), ini.c_str());
    log = folder + "sample-events.txt";
    ::DeleteFileA(log.c_str());
    ::SetEnvironmentVariableA("DORQ_SAMPLE_LOG", log.c_str());
    skinLog = folder + "vlskin-calls.txt";
    ::DeleteFileA(skinLog.c_str());
    ::SetEnvironmentVariableA("DORQ_VLSKIN_LOG", skinLog.c_str());

    CPeerJson game;
    ASSERT_TRUE(ctl.Ok("{\"cmd\":\"new_game\",\"key\":" + CPeerJson::Quote(inst.Key("ServerKey")) + "}", &game));
    server = game["server"].AsString();
    lobby.reset(new CTestLobby(ctl));
    ASSERT_TRUE(lobby->Create(inst, "\"server\":" + CPeerJson::Quote(server) +
                                        ",\"client\":" + CPeerJson::Quote(folder + "framesample.exe")));
    ASSERT_TRUE(lobby->Start()) << lobby->Error();
  }
  void TearDown() override {
    lobby.reset();
    ::SetEnvironmentVariableA("DORQ_SAMPLE_LOG", NULL);
    ::SetEnvironmentVariableA("DORQ_VLSKIN_LOG", NULL);
  }
  bool LogHas(const std::string& line, DWORD ms = kWait) {
    return PumpUntil([&] { return ReadFileText(log.c_str()).find(line) != std::string::npos; }, ms);
  }

  CPeerInfo info;
  CPeerControl ctl;
  CTestInstall inst;
  std::unique_ptr<CTestLobby> lobby;
  std::string folder, ini, log, skinLog, server;
};

TEST_F(SampleWithLobby, EntersTakesAServerMessageAndEndsWithOneExitNotice) {
  CPeerJson launched;
  ASSERT_NE(0u, lobby->Launch("", &launched)) << lobby->Error();
  std::string started = "{\"launch_token\":" + CPeerJson::Quote(launched["launch_token"].AsString()) + "}";
  CPeerJson ev = lobby->Wait("gamewnd");
  ASSERT_FALSE(ev.IsNull()) << lobby->Error();
  HWND frame = (HWND)(uintptr_t)ev[0]["wparam"].AsInt();
  ASSERT_FALSE(lobby->Wait("sent", R"({"type":1})").IsNull());
  ASSERT_TRUE(LogHas("entered 0")) << ReadFileText(log.c_str());
  CPeerJson got;
  ASSERT_TRUE(ctl.Ok(R"({"cmd":"game_wait","server":)" + CPeerJson::Quote(server) +
                         R"(,"log":"enter","count":1,"timeout_ms":20000})",
                     &got));
  EXPECT_EQ(10, got["entries"][0]["code"].AsInt()) << got.Dump();

  // A server message reaches the game's handler through the notice thread.
  ASSERT_TRUE(ctl.Ok(R"({"cmd":"game_push","server":)" + CPeerJson::Quote(server) + R"(,"id":100998,"value":3})"));
  EXPECT_TRUE(LogHas("message 100998")) << ReadFileText(log.c_str());

  // The frame attached to the skin library as it was made; a skin from the
  // sample's menu (its second skin) reaches the library with its path.
  std::string calls = ReadFileText(skinLog.c_str());
  char attach[64];
  snprintf(attach, sizeof attach, "12 %llx 128\r\n", (unsigned long long)(uintptr_t)frame);
  EXPECT_NE(std::string::npos, calls.find(attach)) << calls;
  ::PostMessageA(frame, WM_FRAME_SKINCMD, 20002, 0);
  EXPECT_TRUE(LogHas("skin ")) << ReadFileText(log.c_str());
  EXPECT_TRUE(PumpUntil([&] { return ReadFileText(skinLog.c_str()).find("5 ") != std::string::npos; }, kWait));
  calls = ReadFileText(skinLog.c_str());
  EXPECT_NE(std::string::npos, calls.find("skin.ini 1\r\n")) << calls;
  // The plum felt (120 40 96) on the screen, then a moment for the list beside it.
  EXPECT_TRUE(LogHas("drawn 782860")) << ReadFileText(log.c_str());
  PumpFor(500);
  SaveWindowBitmap(::GetDesktopWindow(), (WinPath(Env("DORQ_SAMPLE_DIR")) + "\\frame_sample_lobby.bmp").c_str());

  // Closing an idle game asks nothing; the lobby hears of it once.
  ::PostMessageA(frame, WM_CLOSE, 0, 0);
  CPeerJson notice = lobby->Wait("exit_notice", R"({"type":2})");
  ASSERT_FALSE(notice.IsNull());
  EXPECT_EQ(1001, notice[0]["user"].AsInt()) << notice.Dump();
  EXPECT_FALSE(lobby->Wait("exited", started).IsNull());
  EXPECT_EQ(1u, lobby->Command("lobby_events", R"("event":"exit_notice")")["events"].Size());
  EXPECT_TRUE(LogHas("exit"));
}

TEST_F(SampleWithLobby, TheLobbysWindowGoneEndsTheGame) {
  CPeerJson launched;
  ASSERT_NE(0u, lobby->Launch("", &launched)) << lobby->Error();
  ASSERT_TRUE(LogHas("entered 0")) << ReadFileText(log.c_str());
  ASSERT_TRUE(lobby->Ok("lobby_destroy"));
  std::string started = "{\"launch_token\":" + CPeerJson::Quote(launched["launch_token"].AsString()) + "}";
  EXPECT_FALSE(lobby->Wait("exited", started, 1, 20000).IsNull());
  EXPECT_TRUE(LogHas("exit"));
}

}  // namespace
