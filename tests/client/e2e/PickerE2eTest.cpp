// The emoticon picker of the real client, maximised as the lobby starts it, on the
// screen size that the entry's display has (DORQ_SCREEN, e.g. 800x600): the chat's
// face button opens it inside the work area of its monitor, its bottom at the
// button's top and its right edge at the button's or, where the button reaches past
// the screen, at the work area's. A picture of the screen with the picker open is
// kept beside the test program (picker_<width>x<height>.png).
#include "tests/client/e2e/E2eHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/panes/ChatBarResources.h"
#include "tests/ui/PngWriter.h"

namespace {

// The chat pane's face button: control 1024 beside the pane's history.
BOOL CALLBACK FindFaceButton(HWND child, LPARAM lParam) {
  if (::GetDlgCtrlID(child) != IDC_CHAT_FACE || ::GetDlgItem(::GetParent(child), IDC_CHAT_HISTORY) == NULL)
    return TRUE;
  *reinterpret_cast<HWND*>(lParam) = child;
  return FALSE;
}

// The picker: a visible top-level window of the client, ten faces wide.
HWND FindPicker(DWORD pid) {
  return E2eFindWindow(pid, [](HWND w) {
    RECT r;
    return ::IsWindowVisible(w) && ::GetWindowRect(w, &r) && r.right - r.left == 240;
  });
}

std::string ExeFolder() {
  char path[MAX_PATH] = "";
  ::GetModuleFileNameA(NULL, path, sizeof path);
  std::string s(path);
  return s.substr(0, s.find_last_of("\\/") + 1);
}

// The whole screen, top-down 32-bit pixels.
std::vector<uint32_t> ScreenPixels(int* width, int* height) {
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  std::vector<uint32_t> pixels;
  HDC screen = ::GetDC(NULL);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  if (dib != NULL) {
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    pixels.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + (size_t)w * h);
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
  }
  ::DeleteDC(mem);
  ::ReleaseDC(NULL, screen);
  *width = w;
  *height = h;
  return pixels;
}

BOOL CALLBACK AnyUnpainted(HWND child, LPARAM lParam) {
  if (::IsWindowVisible(child) && ::GetUpdateRect(child, NULL, FALSE)) *reinterpret_cast<bool*>(lParam) = true;
  return TRUE;
}

// A window and its children have painted themselves.
bool Painted(HWND window) {
  bool unpainted = ::GetUpdateRect(window, NULL, FALSE) != FALSE;
  ::EnumChildWindows(window, AnyUnpainted, reinterpret_cast<LPARAM>(&unpainted));
  return !unpainted;
}

// The screen as a PNG file once the picker has painted and the screen has settled
// (three looks alike); its path, or "" when it could not be written. Only the
// picture waits for this: nothing of the test's outcome does.
std::string SaveScreen(HWND picker, const std::string& name) {
  E2eWaitFor([&] { return Painted(picker); }, 10000);
  int w = 0, h = 0, same = 0;
  std::vector<uint32_t> last = ScreenPixels(&w, &h);
  for (int i = 0; i < 50 && same < 2; ++i) {
    ::Sleep(100);
    std::vector<uint32_t> now = ScreenPixels(&w, &h);
    same = now == last ? same + 1 : 0;
    last.swap(now);
  }
  if (last.empty()) return std::string();
  const std::string path = ExeFolder() + name;
  return uitest::WritePng(path, last.data(), w, h) ? path : std::string();
}

TEST(PickerE2eTest, ThePickerOfTheMaximisedClientLiesInsideTheWorkArea) {
  CE2eHarness& h = CE2eHarness::Get();
  ASSERT_TRUE(h.Ready()) << h.Error();
  CE2eGame game;
  ASSERT_TRUE(h.NewGame(R"("config":{"think_ms":null})", &game)) << h.Error();
  CE2eClient c(h, game);
  ASSERT_TRUE(c.Launch()) << c.Error();
  ASSERT_TRUE(c.WaitEntered()) << c.Error();
  HWND frame = c.Driver().Frame();
  ASSERT_TRUE(E2eWaitFor([&] { return ::IsZoomed(frame) != FALSE; }, 20000)) << "the client is maximised";
  HWND button = NULL;
  ::EnumChildWindows(frame, FindFaceButton, reinterpret_cast<LPARAM>(&button));
  ASSERT_NE((HWND)NULL, button) << "the chat's face button";
  HWND pane = ::GetParent(button);
  // The button's click, as the pane hears it.
  ASSERT_TRUE(::PostMessageA(pane, WM_COMMAND, MAKEWPARAM(IDC_CHAT_FACE, BN_CLICKED), (LPARAM)button));
  HWND shown = NULL;
  ASSERT_TRUE(E2eWaitFor([&] { return (shown = FindPicker(c.Pid())) != NULL; }, 20000)) << "the picker did not show";
  RECT picker, face;
  ::GetWindowRect(shown, &picker);
  ::GetWindowRect(button, &face);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(pane, MONITOR_DEFAULTTONEAREST), &info));
  const RECT& work = info.rcWork;
  std::printf("screen %dx%d, work area (%ld,%ld)-(%ld,%ld), face button (%ld,%ld)-(%ld,%ld), picker (%ld,%ld)-(%ld,%ld)\n",
              ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), work.left, work.top, work.right,
              work.bottom, face.left, face.top, face.right, face.bottom, picker.left, picker.top, picker.right,
              picker.bottom);
  EXPECT_GT(picker.bottom - picker.top, 0) << "the lobby's faces";
  EXPECT_GE(picker.left, work.left);
  EXPECT_GE(picker.top, work.top);
  EXPECT_LE(picker.right, work.right);
  EXPECT_LE(picker.bottom, work.bottom);
  EXPECT_EQ(face.top, picker.bottom) << "the picker stands on the button's top";
  EXPECT_EQ(face.right < work.right ? face.right : work.right, picker.right)
      << "at the button's right edge, or as near it as the work area allows";
  const std::string shot = SaveScreen(shown, "picker_" + std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + "x" +
                                      std::to_string(::GetSystemMetrics(SM_CYSCREEN)) + ".png");
  EXPECT_FALSE(shot.empty());
  std::printf("picture: %s\n", shot.c_str());
  // The exit button ends the client with no game running.
  ASSERT_TRUE(c.Driver().Command(1002));
  long long code = -1;
  ASSERT_TRUE(c.WaitExited(30000, &code)) << c.Error();
  EXPECT_EQ(0, code);
}

}  // namespace
