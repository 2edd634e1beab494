// The lobby's sign and signed page addresses under Wine: a lobby window on a thread of
// its own answers WM_LOBBY_GETSIGN to the notice's window with an enciphered answer,
// as the lobby does, and the application waits for it on the main thread.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstring>
#include <string>

#include "client/GameApp.h"
#include "client/LobbySign.h"
#include "frame/LinkHostApp.h"
#include "tests/client/AppWinTestSupport.h"
#include "tests/client/FakeSignLobby.h"
#include "tests/client/panes/PaneTestSupport.h"

namespace {

// Both sides must use the same key: SetUp writes it to the ini file that the application loads,
// and FakeLobby enciphers its answers with it.
const BYTE kLobbyKey[16] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                            0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
const int32_t kUser = 4242;

// The lobby's window, on its own thread: it answers every sign request with the
// given user id and sign, or stays silent.
class FakeLobby : public CFakeSignLobby {
public:
  FakeLobby(int32_t answerUser, const char* sign, bool answers) : CFakeSignLobby(kLobbyKey, answerUser, sign, answers) {}
};

class LobbySign : public ::testing::Test {
protected:
  void SetUp() override {
    ini.reset(new panetest::CTempFolder("dorqsign"));
    // The ini file is not written through CTempFolder::WriteFile, so TearDown deletes it by hand.
    // Otherwise the folder would not be empty when the fixture destroys it.
    std::string path = ini->Path() + "dorq.ini";
    ::WritePrivateProfileStringA("KEYS", "ServerKey", "000102030405060708090a0b0c0d0e0f", path.c_str());
    ::WritePrivateProfileStringA("KEYS", "LobbyKey", panetest::Hex(kLobbyKey, 16).c_str(), path.c_str());
    CString error;
    ASSERT_TRUE(theApp.LoadKeys(path.c_str(), &error)) << (LPCTSTR)error;
    ResetLaunchParams(&theApp.Launch);
    theApp.Launch.UserId = kUser;
    ASSERT_TRUE(theApp.StartCommThread());
    ASSERT_NE((HWND)NULL, theApp.GetNoticeWindow());
    // Long enough that a slow machine does not end the wait before the fake lobby has answered.
    theApp.SignWaitMs = 30000;
    // The exchange page's host may learn who the user is; others are not signed.
    theApp.ExchangeHost = "h.example";
  }
  // theApp is shared by the tests of the process, so the settings changed here are put back.
  void TearDown() override {
    theApp.StopCommThread();
    theApp.Launch.LobbyWindow = 0;
    theApp.SignWaitMs = CGameApp::kSignWaitMs;
    theApp.ExchangeHost.Empty();
    ::DeleteFileA((ini->Path() + "dorq.ini").c_str());
  }
  std::unique_ptr<panetest::CTempFolder> ini;
};

TEST_F(LobbySign, TheLobbysAnswerSignsTheAddress) {
  FakeLobby lobby(kUser, "s1gn", true);
  // Window handles have only 32 significant bits, even in 64-bit programs, so the cast loses
  // nothing.
  theApp.Launch.LobbyWindow = (uint32_t)(UINT_PTR)lobby.Window();
  EXPECT_STREQ("s1gn", (LPCTSTR)theApp.RequestSign());
  EXPECT_EQ(1, lobby.Requests());
  // This makes the second request, as the sign is asked for anew and not kept from RequestSign.
  // The address already has a query, so uid is joined with "&"; the one without a query below gets
  // "?".
  EXPECT_STREQ("http://h.example/Activity/Index?activityId=5&_t=9&uid=4242&sign=s1gn",
               (LPCTSTR)theApp.MakeSignedUrl("http://h.example/Activity/Index?activityId=5&_t=9", TRUE));
  EXPECT_STREQ("http://h.example/a.htm", (LPCTSTR)theApp.MakeSignedUrl("http://h.example/a.htm", FALSE));
  EXPECT_EQ(2, lobby.Requests()) << "an unsigned address asks nothing";
  EXPECT_STREQ("http://other.example/a.htm", (LPCTSTR)theApp.MakeSignedUrl("http://other.example/a.htm", TRUE));
  EXPECT_EQ(2, lobby.Requests()) << "a host that may not learn the user asks nothing";
  // The link commands of the exchange page reach the same through the host.
  ILinkHostApp* host = GetLinkHostApp();
  ASSERT_EQ(static_cast<ILinkHostApp*>(&theApp), host);
  EXPECT_EQ(kUser, host->GetUserId());
  EXPECT_EQ(0, host->IsStandalone());
  EXPECT_STREQ("http://h.example/b.htm?uid=4242&sign=s1gn", (LPCTSTR)host->BuildPageUrl("http://h.example/b.htm", 1));
  // Each request has a token of its own.
  int32_t first = lobby.LastToken();
  theApp.RequestSign();
  EXPECT_NE(first, lobby.LastToken());
}

TEST_F(LobbySign, AnAnswerForAnotherUserEndsTheWaitEmpty) {
  FakeLobby lobby(kUser + 1, "theirs", true);
  theApp.Launch.LobbyWindow = (uint32_t)(UINT_PTR)lobby.Window();
  DWORD start = ::GetTickCount();
  EXPECT_STREQ("", (LPCTSTR)theApp.RequestSign());
  // The limit is 30000 / 2 = 15000 ms. The unsigned subtraction stays right even if the tick count
  // wraps in between.
  EXPECT_LT(::GetTickCount() - start, theApp.SignWaitMs / 2) << "ended by the answer, not the wait";
  EXPECT_EQ(1, lobby.Requests());
  // The address still carries the user id, with the sign left empty.
  EXPECT_STREQ("http://h.example/a?uid=4242&sign=", (LPCTSTR)theApp.MakeSignedUrl("http://h.example/a", TRUE));
}

TEST_F(LobbySign, NoLobbyOrNoAnswerGivesNoSign) {
  theApp.Launch.LobbyWindow = 0;
  EXPECT_STREQ("", (LPCTSTR)theApp.RequestSign());
  FakeLobby lobby(kUser, "late", false);
  theApp.Launch.LobbyWindow = (uint32_t)(UINT_PTR)lobby.Window();
  theApp.SignWaitMs = 300;
  EXPECT_STREQ("", (LPCTSTR)theApp.RequestSign());
  EXPECT_EQ(1, lobby.Requests());
  // An answer that comes after the wait, or that is too short, changes nothing.
  SignAnswer late;
  memset(&late, 0, sizeof late);
  late.UserId = kUser;
  late.Token = lobby.LastToken();
  strcpy(late.Sign, "late");
  std::vector<BYTE> payload = CFakeSignLobby::Encipher(kLobbyKey, late);
  CGameApp::OnSignAnswer(payload.data(), (DWORD)payload.size());
  CGameApp::OnSignAnswer(payload.data(), 100);
  CGameApp::OnSignAnswer(nullptr, 0);
  SUCCEED();
}

}  // namespace
