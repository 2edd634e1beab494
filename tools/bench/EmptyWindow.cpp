// The floor of the start-up benchmark: the least a Windows program does to show
// itself under Wine (one window, shown and painted, a message loop), started the
// way the lobby starts the client.
#include <windows.h>

namespace {

LRESULT CALLBACK EmptyProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      ::BeginPaint(hWnd, &ps);
      ::FillRect(ps.hdc, &ps.rcPaint, (HBRUSH)(COLOR_WINDOW + 1));
      ::EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = EmptyProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.lpszClassName = "DorqBenchEmpty";
  if (!::RegisterClassA(&wc)) return 1;
  HWND hWnd = ::CreateWindowA("DorqBenchEmpty", "empty", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL, instance,
                              NULL);
  if (hWnd == NULL) return 1;
  ::ShowWindow(hWnd, SW_SHOWMAXIMIZED);
  ::UpdateWindow(hWnd);
  MSG m;
  while (::GetMessageA(&m, NULL, 0, 0) > 0) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
  return 0;
}
