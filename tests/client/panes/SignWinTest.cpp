// The lobby's sign and signed page addresses under Wine: a lobby window on a thread of
// its own answers WM_LOBBY_GETSIGN to the notice's window with an enciphered answer,
// as the lobby does, and the application waits for it on the main thread.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "client/GameApp.h"
#include "client/LobbySign.h"
#include "frame/LinkHostApp.h"
#include "net/AesCipher.h"
#include "tests/client/AppWinTestSupport.h"
#include "tests/client/panes/PaneTestSupport.h"

namespace {

// Both sides must use the same key: SetUp writes it to the ini file that the application loads,
// and FakeLobby enciphers its answers with it.
const BYTE kLobbyKey[16] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                            0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
const int32_t kUser = 4242;

// The lobby's window, on its own thread: it answers every sign request with the
// given user id and sign, or stays silent.
class FakeLobby {
public:
  // The thread starts in the body, when all members are initialised, and the wait makes Window()
  // valid as soon as the constructor returns.
  FakeLobby(int32_t answerUser, const char* sign, bool answers)
      : m_answerUser(answerUser), m_sign(sign), m_answers(answers) {
    m_thread = std::thread([this] { Run(); });
    while (m_hWnd.load() == NULL) ::Sleep(5);
  }
  // A window can be destroyed only by the thread that created it, so WM_CLOSE is posted.
  // DefWindowProc then destroys the window, WM_DESTROY posts the quit message, the loop in Run
  // ends and join returns.
  ~FakeLobby() {
    ::PostMessageA(m_hWnd.load(), WM_CLOSE, 0, 0);
    m_thread.join();
  }
  HWND Window() const { return m_hWnd.load(); }
  int Requests() const { return m_requests.load(); }
  int32_t LastToken() const { return m_token.load(); }

private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Null for the messages that arrive while CreateWindowExA is still running, before Run has
    // stored the pointer.
    FakeLobby* self = reinterpret_cast<FakeLobby*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (m == WM_LOBBY_GETSIGN && self != nullptr) {
      // The count and token are stored before the answer goes out, so a test that has received the
      // answer reads current values. A silent lobby counts its requests too.
      ++self->m_requests;
      self->m_token = (int32_t)l;
      if (self->m_answers) self->Answer((HWND)w, (int32_t)l);
      return 0;
    }
    if (m == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcA(h, m, w, l);
  }
  void Answer(HWND notice, int32_t token) {
    SignAnswer answer;
    memset(&answer, 0, sizeof answer);
    answer.UserId = m_answerUser;
    // At most size - 1 characters are copied into the zeroed struct, so Sign stays terminated even
    // when the text is cut.
    strncpy(answer.Sign, m_sign.c_str(), sizeof answer.Sign - 1);
    answer.Token = token;
    CAesCipher aes;
    aes.SetKey(kLobbyKey, 128);
    // 280 bytes are 17.5 blocks: the lobby enciphers them filled with zeros to 288.
    std::vector<BYTE> payload(288, 0);
    std::vector<BYTE> padded(288, 0);
    memcpy(padded.data(), &answer, sizeof answer);
    // Each 16-byte block is enciphered by itself, with no chaining: 288 bytes take 18 calls.
    for (size_t at = 0; at < padded.size(); at += 16) aes.EncryptBlock(&padded[at], &payload[at]);
    // WM_COPYDATA has to be sent, not posted: SendMessage returns only after the receiver has
    // handled it, so the local payload lives long enough.
    COPYDATASTRUCT cds = {kLobbySignAnswerType, (DWORD)payload.size(), payload.data()};
    ::SendMessageA(notice, WM_COPYDATA, (WPARAM)m_hWnd.load(), (LPARAM)&cds);
  }
  void Run() {
    // The class stays registered for later tests in the same process. Registering it again fails,
    // but the window is still created by its name.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "DorqTestSignLobby";
    ::RegisterClassA(&wc);
    HWND h = ::CreateWindowExA(0, wc.lpszClassName, "lobby", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
    ::SetWindowLongPtrA(h, GWLP_USERDATA, (LONG_PTR)this);
    // Published only after the user data is set, because the constructor returns on seeing it and
    // requests may follow at once. The window is created here since its messages go to the thread
    // that made it.
    m_hWnd = h;
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }

  int32_t m_answerUser;
  std::string m_sign;
  bool m_answers;
  // The lobby thread writes these three while the test's thread reads them, hence the atomics.
  std::atomic<HWND> m_hWnd{NULL};
  std::atomic<int> m_requests{0};
  std::atomic<int32_t> m_token{0};
  std::thread m_thread;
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
  // The lobby stays silent, so this call lasts the whole wait; 300 ms keeps the test short.
  theApp.SignWaitMs = 300;
  EXPECT_STREQ("", (LPCTSTR)theApp.RequestSign());
  EXPECT_EQ(1, lobby.Requests());
  // An answer that comes after the wait, or that is too short, changes nothing.
  SignAnswer late;
  // User, token and key all match the last request, so only the time of arrival sets this answer
  // apart from a good one.
  memset(&late, 0, sizeof late);
  late.UserId = kUser;
  late.Token = lobby.LastToken();
  strcpy(late.Sign, "late");
  std::vector<BYTE> payload(288, 0);
  memcpy(payload.data(), &late, sizeof late);
  CAesCipher aes;
  aes.SetKey(kLobbyKey, 128);
  for (size_t at = 0; at < payload.size(); at += 16) aes.EncryptBlock(&payload[at], &payload[at]);
  CGameApp::OnSignAnswer(payload.data(), (DWORD)payload.size());
  CGameApp::OnSignAnswer(payload.data(), 100);
  CGameApp::OnSignAnswer(nullptr, 0);
  SUCCEED();
}

}  // namespace
