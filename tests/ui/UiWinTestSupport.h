// What the controls' window tests share: a 32-bit DIB canvas to paint into and
// probe, a host window that counts its children's notifications, a message pump
// that runs the layer's PreTranslateMessage, posted clicks that hold when another
// program takes the focus, and solid test icons and bitmaps.
#pragma once

#include <afxwin.h>

#include <functional>
#include <vector>

namespace uitest {

inline COLORREF Rgb(COLORREF c) { return c & 0xFFFFFF; }

// A top-down 32-bit DIB section selected into a memory DC: what is painted there
// reads back exactly.
class DibCanvas {
public:
  DibCanvas(int width, int height, COLORREF fill = RGB(1, 2, 3)) : m_width(width), m_height(height) {
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    m_bits = static_cast<DWORD*>(bits);
    dc.CreateCompatibleDC(NULL);
    m_old = ::SelectObject(dc.m_hDC, m_bitmap);
    dc.FillSolidRect(0, 0, width, height, fill);
  }
  ~DibCanvas() {
    ::SelectObject(dc.m_hDC, m_old);
    dc.DeleteDC();
    ::DeleteObject(m_bitmap);
  }
  COLORREF Pixel(int x, int y) const {
    ::GdiFlush();
    DWORD v = m_bits[y * m_width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // How many pixels of rect have the colour.
  int Count(const CRect& rect, COLORREF colour) const {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        if (Pixel(x, y) == Rgb(colour)) ++n;
    return n;
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const DWORD* Bits() const { return m_bits; }
  HBITMAP Bitmap() const { return m_bitmap; }
  CDC dc;

private:
  int m_width;
  int m_height;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  DWORD* m_bits;
};

// Runs every queued message through the layer's PreTranslateMessage and dispatch.
inline void PumpPending() {
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    if (!AfxPreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

// Notes whether a window of this thread lost the keyboard focus while the watch
// lived (one watch at a time).
class FocusLossWatch {
public:
  explicit FocusLossWatch(HWND window) {
    s_window = window;
    s_lost = false;
    m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, Watch, NULL, ::GetCurrentThreadId());
  }
  ~FocusLossWatch() {
    if (m_hook != NULL) ::UnhookWindowsHookEx(m_hook);
    s_window = NULL;
  }
  FocusLossWatch(const FocusLossWatch&) = delete;
  FocusLossWatch& operator=(const FocusLossWatch&) = delete;
  bool Lost() const { return s_lost; }

private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && sent->hwnd == s_window && sent->message == WM_KILLFOCUS) s_lost = true;
    return ::CallNextHookEx(NULL, code, wParam, lParam);
  }
  static inline HWND s_window = NULL;
  static inline bool s_lost = false;
  HHOOK m_hook;
};

// Makes a click of posted mouse messages (gesture posts and handles them) until it
// had its effect (done), again only when the window lost the keyboard focus on the
// way. The display is shared with other programs: one that takes the foreground
// between the press and the release makes the system cancel the press (the button
// loses the focus and the capture), and no click comes, as for a person whose
// click a window popping up interrupted. A gesture without effect while the window
// kept the focus is not repeated: the caller's checks then fail as they should.
inline void ClickAgainIfFocusLost(HWND window, const std::function<void()>& gesture,
                                  const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    FocusLossWatch watch(window);
    gesture();
    if (done() || !watch.Lost()) return;
  }
}

// A visible top-level window that records the WM_COMMAND notifications of its
// children (code, id) and lets them reflect as usual.
class HostWindow : public CWnd {
public:
  struct Command {
    UINT code;
    UINT id;
  };
  BOOL CreateHost(int x, int y, int cx, int cy, DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1)),
                    "ui test host", style | WS_CLIPCHILDREN, x, y, cx, cy, NULL, NULL);
  }
  int CountCommands(UINT code, UINT id) const {
    int n = 0;
    for (const Command& c : commands)
      if (c.code == code && c.id == id) ++n;
    return n;
  }
  std::vector<Command> commands;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    Command c = {HIWORD(wParam), LOWORD(wParam)};
    commands.push_back(c);
    return CWnd::OnCommand(wParam, lParam);
  }
};

// An icon of size x size in one colour (a full mask), owned by the caller.
inline HICON MakeSolidIcon(int size, COLORREF colour) {
  HDC screen = ::GetDC(NULL);
  HBITMAP colourBitmap = ::CreateCompatibleBitmap(screen, size, size);
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(NULL, screen);
  HGDIOBJ old = ::SelectObject(dc, colourBitmap);
  RECT all = {0, 0, size, size};
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &all, brush);
  ::DeleteObject(brush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  std::vector<BYTE> maskBits(((size + 15) / 16) * 2 * size, 0);  // 0: opaque
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, maskBits.data());
  ICONINFO info = {TRUE, (DWORD)size / 2, (DWORD)size / 2, mask, colourBitmap};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(mask);
  ::DeleteObject(colourBitmap);
  return icon;
}

// A screen-compatible bitmap of width x height in frame colour with an inner
// rectangle of (1, 1) to (width - 1, height - 1) in centre colour.
inline HBITMAP MakeFramedBitmap(int width, int height, COLORREF frame, COLORREF centre) {
  HDC screen = ::GetDC(NULL);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(NULL, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  HBRUSH a = ::CreateSolidBrush(frame);
  HBRUSH b = ::CreateSolidBrush(centre);
  RECT all = {0, 0, width, height};
  RECT inner = {1, 1, width - 1, height - 1};
  ::FillRect(dc, &all, a);
  ::FillRect(dc, &inner, b);
  ::DeleteObject(a);
  ::DeleteObject(b);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return bitmap;
}

}  // namespace uitest

namespace uitest {

// An in-memory dialog template (DLGTEMPLATE with DLGITEMTEMPLATE items), for
// controls that must be bound the way a dialog's data exchange binds them.
class DialogTemplate {
public:
  DialogTemplate(DWORD style, DWORD exStyle, short cx, short cy) {
    PutDword(style);
    PutDword(exStyle);
    m_countAt = m_words.size();
    m_words.push_back(0);
    PutShorts(0, 0, cx, cy);
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the standard dialog class
    m_words.push_back(0);  // no title
  }
  // classAtom: 0x0080 button, 0x0081 edit, 0x0082 static; className for others.
  void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const char* text,
               const char* className = nullptr) {
    while (m_words.size() % 2 != 0) m_words.push_back(0);
    PutDword(style | WS_CHILD);
    PutDword(0);
    PutShorts(x, y, cx, cy);
    m_words.push_back(id);
    if (className != nullptr) {
      PutText(className);
    } else {
      m_words.push_back(0xFFFF);
      m_words.push_back(classAtom);
    }
    PutText(text);
    m_words.push_back(0);  // no creation data
    ++m_words[m_countAt];
  }
  LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
  void PutDword(DWORD v) {
    m_words.push_back(LOWORD(v));
    m_words.push_back(HIWORD(v));
  }
  void PutShorts(short a, short b, short c, short d) {
    m_words.push_back((WORD)a);
    m_words.push_back((WORD)b);
    m_words.push_back((WORD)c);
    m_words.push_back((WORD)d);
  }
  // ASCII only: each byte becomes one UTF-16 unit.
  void PutText(const char* text) {
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) m_words.push_back((BYTE)*p);
    m_words.push_back(0);
  }
  std::vector<WORD> m_words;
  size_t m_countAt;
};

}  // namespace uitest
