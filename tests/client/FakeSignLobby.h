// The lobby's window for sign requests, on a thread of its own: it answers every
// WM_LOBBY_GETSIGN to the notice's window with an enciphered answer (the given user
// id and sign, the request's token), as the lobby does, or stays silent. A hook runs
// on its thread when a request arrives, before any answer: what the client shows
// while it waits can be looked at there.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/GameApp.h"
#include "client/LobbySign.h"
#include "net/AesCipher.h"

class CFakeSignLobby {
public:
  CFakeSignLobby(const BYTE key[16], int32_t answerUser, const char* sign, bool answers,
                 std::function<void()> onRequest = nullptr)
      : m_answerUser(answerUser), m_sign(sign), m_answers(answers), m_onRequest(std::move(onRequest)) {
    memcpy(m_key, key, sizeof m_key);
    m_thread = std::thread([this] { Run(); });
    while (m_hWnd.load() == NULL) ::Sleep(5);
  }
  ~CFakeSignLobby() {
    ::PostMessageA(m_hWnd.load(), WM_CLOSE, 0, 0);
    m_thread.join();
  }
  CFakeSignLobby(const CFakeSignLobby&) = delete;
  CFakeSignLobby& operator=(const CFakeSignLobby&) = delete;

  HWND Window() const { return m_hWnd.load(); }
  int Requests() const { return m_requests.load(); }
  int32_t LastToken() const { return m_token.load(); }

  // The answer as the lobby enciphers it: 280 bytes are 17.5 blocks, filled with
  // zeros to 288.
  static std::vector<BYTE> Encipher(const BYTE key[16], const SignAnswer& answer) {
    CAesCipher aes;
    aes.SetKey(key, 128);
    std::vector<BYTE> padded(288, 0), payload(288, 0);
    memcpy(padded.data(), &answer, sizeof answer);
    for (size_t at = 0; at < padded.size(); at += 16) aes.EncryptBlock(&padded[at], &payload[at]);
    return payload;
  }

private:
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    CFakeSignLobby* self = reinterpret_cast<CFakeSignLobby*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (m == WM_LOBBY_GETSIGN && self != nullptr) {
      ++self->m_requests;
      self->m_token = (int32_t)l;
      if (self->m_onRequest) self->m_onRequest();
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
    strncpy(answer.Sign, m_sign.c_str(), sizeof answer.Sign - 1);
    answer.Token = token;
    std::vector<BYTE> payload = Encipher(m_key, answer);
    COPYDATASTRUCT cds = {kLobbySignAnswerType, (DWORD)payload.size(), payload.data()};
    ::SendMessageA(notice, WM_COPYDATA, (WPARAM)m_hWnd.load(), (LPARAM)&cds);
  }
  void Run() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "DorqTestSignLobby";
    ::RegisterClassA(&wc);
    HWND h = ::CreateWindowExA(0, wc.lpszClassName, "lobby", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
    ::SetWindowLongPtrA(h, GWLP_USERDATA, (LONG_PTR)this);
    m_hWnd = h;
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }

  BYTE m_key[16];
  int32_t m_answerUser;
  std::string m_sign;
  bool m_answers;
  std::function<void()> m_onRequest;
  std::atomic<HWND> m_hWnd{NULL};
  std::atomic<int> m_requests{0};
  std::atomic<int32_t> m_token{0};
  std::thread m_thread;
};
