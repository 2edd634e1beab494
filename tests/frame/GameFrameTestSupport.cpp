/*
 * Stands in for the lobby and for the user in tests of game windows. The lobby side keeps copies
 * of the messages its window gets and sends enciphered WM_COPYDATA records back through the same
 * block padding. The user side watches the test thread for a visible dialog from a helper thread,
 * because a modal box keeps the test thread busy until somebody ends it. Ticks are sent and clicks
 * are posted, so a tick has taken effect when the call returns and a click has not. One lobby
 * object at a time is supported, since the window procedure finds it through a single global
 * pointer.
 */
#include "GameFrameTestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "frame/CountdownDlgBase.h"
#include "net/AesCodec.h"
#include "net/PacketCodec.h"

CSampleGameApp theApp;

const BYTE kTestLobbyKey[16] = {0x31, 0x07, 0xC4, 0x5A, 0x99, 0x12, 0xE0, 0x4B,
                                0x6D, 0x28, 0xF3, 0x80, 0x1C, 0x55, 0xAB, 0x0E};

namespace {
CFakeLobby* g_lobby = nullptr;
}

CFakeLobby::CFakeLobby() : m_hWnd(NULL) {
  WNDCLASSA wc;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = Proc;
  wc.hInstance = ::GetModuleHandleA(NULL);
  // A later lobby object registers the same class again. That call fails because the class exists,
  // and the first registration goes on serving, so the result is not looked at.
  wc.lpszClassName = "RoomdeckFrame";
  ::RegisterClassA(&wc);
  g_lobby = this;
  m_hWnd = ::CreateWindowExA(0, "RoomdeckFrame", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
}

CFakeLobby::~CFakeLobby() {
  Destroy();
  g_lobby = nullptr;
}

void CFakeLobby::Destroy() {
  // The handle is cleared below, so a test may destroy the lobby early and the destructor's second
  // call does nothing.
  if (m_hWnd != NULL) ::DestroyWindow(m_hWnd);
  m_hWnd = NULL;
}

LRESULT CALLBACK CFakeLobby::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_lobby != nullptr && message == WM_COPYDATA) {
    const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    CopyData got;
    got.type = cds->dwData;
    got.from = wParam;
    const BYTE* bytes = static_cast<const BYTE*>(cds->lpData);
    // The sender's buffer is valid only while the message is handled, so the bytes are copied,
    // still enciphered as they came.
    got.bytes.assign(bytes, bytes + cds->cbData);
    g_lobby->Received.push_back(got);
    return TRUE;
  }
  if (g_lobby != nullptr && message == WM_APP + 4357) {
    g_lobby->GameWindows.push_back({wParam, lParam});
    return 1;
  }
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

LRESULT CFakeLobby::SendToGame(HWND game, ULONG_PTR type, const std::vector<BYTE>& payload) {
  // The buffer has to outlive the send; SendMessageA returns only after the game window has
  // handled the record. The receiver sees the padded length, so 200 bytes arrive as 208.
  std::vector<BYTE> sealed = EncipherLobby(payload);
  COPYDATASTRUCT cds;
  cds.dwData = type;
  cds.cbData = (DWORD)sealed.size();
  cds.lpData = sealed.data();
  return ::SendMessageA(game, WM_COPYDATA, (WPARAM)m_hWnd, (LPARAM)&cds);
}

int CFakeLobby::CountType(ULONG_PTR type) const {
  int n = 0;
  for (const CopyData& c : Received) n += c.type == type;
  return n;
}

std::vector<BYTE> EncipherLobby(const std::vector<BYTE>& payload) {
  std::vector<BYTE> padded(payload);
  // Rounds up to whole 16-byte blocks: 17 becomes 32, 16 stays 16, and an empty payload stays
  // empty and skips the codec.
  padded.resize((payload.size() + 15) / 16 * 16);
  if (padded.empty()) return padded;
  CAesCodec codec;
  int needed = 0;
  // The call without an output buffer only asks for the size, which the next lines allocate before
  // the real pass.
  codec.Transform(kTestLobbyKey, 128, padded.data(), (int)padded.size(), nullptr, &needed, CODEC_AES | CODEC_ENCODE);
  std::vector<BYTE> out((size_t)needed);
  codec.Transform(kTestLobbyKey, 128, padded.data(), (int)padded.size(), out.data(), &needed,
                  CODEC_AES | CODEC_ENCODE);
  // The codec may ask for more room than the input has; what is sent is exactly as long as the
  // padded payload.
  out.resize(padded.size());
  return out;
}

namespace {
struct FindDialog {
  HWND found;
};
BOOL CALLBACK FindDialogProc(HWND hWnd, LPARAM lParam) {
  char cls[16] = "";
  ::GetClassNameA(hWnd, cls, sizeof cls);
  // "#32770" is the window class of Windows dialogs. Hidden ones are passed over, and FALSE ends
  // the enumeration at the first match.
  if (strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd)) {
    reinterpret_cast<FindDialog*>(lParam)->found = hWnd;
    return FALSE;
  }
  return TRUE;
}
}  // namespace

HWND FindThreadDialog(DWORD threadId) {
  FindDialog find = {NULL};
  ::EnumThreadWindows(threadId, FindDialogProc, (LPARAM)&find);
  return find.found;
}

CDialogAction::CDialogAction(std::function<void(HWND)> script, DWORD waitMs) : m_found(false) {
  // Taken here because inside the lambda the current thread is the helper, which has no dialogs of
  // its own.
  DWORD thread = ::GetCurrentThreadId();
  m_thread = std::thread([this, script, waitMs, thread] {
    DWORD start = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps around to zero.
    while (::GetTickCount() - start < waitMs) {
      HWND dialog = FindThreadDialog(thread);
      if (dialog != NULL) {
        m_found = true;
        script(dialog);
        return;
      }
      ::Sleep(20);
    }
  });
}

CDialogAction::~CDialogAction() { Join(); }

void CDialogAction::Join() {
  // The check lets a test join by hand and the destructor join again; joining a finished thread
  // object twice would throw.
  if (m_thread.joinable()) m_thread.join();
}

void Tick(HWND dialog) { ::SendMessageA(dialog, WM_TIMER, CCountdownDlgBase::kCountTimer, 0); }

void Click(HWND dialog, int id) {
  ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

CString ItemText(HWND dialog, int id) {
  char text[512] = "";
  ::SendMessageA(::GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, (LPARAM)text);
  return CString(text);
}

std::string ReadFileText(const char* path) {
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return std::string();
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  fclose(f);
  return text;
}

std::string WinPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

bool SaveWindowBitmap(HWND hWnd, const char* path) {
  RECT rect;
  if (!::GetWindowRect(hWnd, &rect)) return false;
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = ::GetDC(NULL);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height means rows from the bottom up, which is also the order in a BMP file, so the
  // bits are written out as they are.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  bool ok = false;
  if (bitmap != NULL) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(memory, old);
    // Rows are filled up to a multiple of four bytes: a width of 10 needs 30 bytes and takes 32.
    DWORD rowBytes = ((DWORD)width * 3 + 3) & ~3u;
    DWORD imageBytes = rowBytes * (DWORD)height;
    BITMAPFILEHEADER file;
    memset(&file, 0, sizeof file);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageBytes;
    FILE* f = fopen(path, "wb");
    if (f != nullptr) {
      fwrite(&file, sizeof file, 1, f);
      fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f);
      fwrite(bits, imageBytes, 1, f);
      fclose(f);
      ok = true;
    }
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  ::ReleaseDC(NULL, screen);
  return ok;
}
