/*
 * Stands in for the server and the desktop in window tests: requests are recorded in memory, files
 * live in a throw-away folder, and windows are turned into pixels without being on the screen. A
 * picture starts in CaptureWindow, which forces a repaint and hands an empty Canvas to PrintTree.
 * PrintTree prints one window on a Canvas of its own, calls itself for the visible children, and
 * copies the result back into its caller's. SaveShot then writes the finished pixels as a PNG.
 */
#include "tests/client/panes/PaneTestSupport.h"

#include <cstdio>
#include <cstring>

#include "tests/support/WindowPump.h"
#include "tests/ui/PngWriter.h"

namespace panetest {

// Succeeds at once without any traffic, so the calling code goes on as if it had been answered.
// target, timedOut and reply may be null, but request is read without a check.
BOOL CRecordingConnection::Request(const DeliveryHeader* target, const NetMessage* request, NetMessage* reply,
                                   BOOL* timedOut, DWORD, int, int, BOOL, LPCSTR, int) {
  Sent s;
  s.id = request->header[1];
  s.wait = target != nullptr && target->replyWanted != 0;
  // The bytes are copied because the request's buffer belongs to the caller. A request without
  // data is recorded with an empty body.
  if (request->data != nullptr && request->length > 0) s.body.assign(request->data, request->data + request->length);
  sent.push_back(s);
  if (timedOut != nullptr) *timedOut = FALSE;
  if (reply != nullptr) {
    memset(reply, 0, sizeof *reply);
    reply->header[1] = 10;
  }
  return TRUE;
}

std::vector<CRecordingConnection::Sent> CRecordingConnection::Of(int32_t id) const {
  std::vector<Sent> out;
  for (const Sent& s : sent)
    if (s.id == id) out.push_back(s);
  return out;
}

CTempFolder::CTempFolder(const char* prefix) {
  char temp[MAX_PATH];
  ::GetTempPathA(sizeof temp, temp);
  char name[MAX_PATH];
  _snprintf(name, sizeof name, "%s%s%lu_%lu\\", temp, prefix, ::GetCurrentProcessId(), ::GetTickCount());
  m_path = name;
  ::CreateDirectoryA(m_path.c_str(), NULL);
  // The root goes in first, so the destructor's backward walk removes it last, after its
  // subfolders.
  m_folders.push_back(m_path);
}

CTempFolder::~CTempFolder() {
  // Files go before folders because RemoveDirectory refuses a folder that is not empty, and the
  // attribute is reset because DeleteFile refuses a read-only file. Only files made by WriteFile
  // are listed; a test must delete others itself.
  for (const std::string& f : m_files) {
    ::SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(f.c_str());
  }
  for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) ::RemoveDirectoryA(it->c_str());
}

std::string CTempFolder::MakeFolder(const std::string& relative) {
  std::string path = m_path;
  size_t start = 0;
  while (start < relative.size()) {
    size_t end = relative.find('\\', start);
    if (end == std::string::npos) end = relative.size();
    path += relative.substr(start, end - start) + "\\";
    // CreateDirectory fails for a folder that already exists, so a level shared by two calls is
    // listed once.
    if (::CreateDirectoryA(path.c_str(), NULL)) m_folders.push_back(path);
    start = end + 1;
  }
  return path;
}

// The subfolder must exist already, as fopen makes none. The path is returned even when the file
// could not be opened.
std::string CTempFolder::WriteFile(const std::string& relative, const std::vector<BYTE>& bytes, bool readOnly) {
  std::string path = m_path + relative;
  FILE* out = fopen(path.c_str(), "wb");
  if (out != nullptr) {
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
    m_files.push_back(path);
    if (readOnly) ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  }
  return path;
}

std::vector<BYTE> MakeBmp(int width, int height, COLORREF colour, bool disc) {
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 + 3)
  // / 4 * 4 = 16.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  ih.biSize = sizeof ih;
  ih.biWidth = width;
  ih.biHeight = height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = height * rowBytes;
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  std::vector<BYTE> out(fh.bfSize, 0);
  memcpy(out.data(), &fh, sizeof fh);
  memcpy(out.data() + sizeof fh, &ih, sizeof ih);
  BYTE* pixels = out.data() + fh.bfOffBits;
  // The centre lies between pixels when a side is even. For 5 x 5, cx and cy are 2 and r is 1.5,
  // so the middle 3 x 3 pixels are coloured and the outer ring stays white.
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0, r = (width < height ? width : height) / 2.0 - 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool inside = !disc || (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
      COLORREF c = inside ? colour : RGB(255, 255, 255);
      BYTE* p = pixels + y * rowBytes + x * 3;
      // A 24-bit BMP stores blue first, whereas a COLORREF holds red in its lowest byte.
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  return out;
}

namespace {

// A 32-bit top-down DIB selected into a memory DC.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the first row in bits the top one, the order in which the captured
    // pixels are indexed.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = ::CreateCompatibleDC(NULL);
    bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    old = ::SelectObject(dc, bitmap);
  }
  // The old bitmap is selected back first, since GDI does not delete a bitmap that is still
  // selected. bits dies with the bitmap, so pixels must be copied out before this runs.
  ~Canvas() {
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
};

// The window as it paints itself, then each visible child over it where it lies,
// printed on a copy of what is beneath it. Wine prints no frame or caption, so the
// client area is printed where it lies inside the window.
void PrintTree(HWND hWnd, HDC dc, int x, int y) {
  RECT r;
  ::GetWindowRect(hWnd, &r);
  Canvas part(r.right - r.left, r.bottom - r.top);
  ::BitBlt(part.dc, 0, 0, part.width, part.height, dc, x, y, SRCCOPY);
  // The difference between client origin and window corner is the width of the frame and caption:
  // a corner at -4000 and a client origin at -3997 shift the print by 3.
  POINT client = {0, 0};
  ::ClientToScreen(hWnd, &client);
  POINT old;
  ::SetViewportOrgEx(part.dc, client.x - r.left, client.y - r.top, &old);
  ::PrintWindow(hWnd, part.dc, PW_CLIENTONLY);
  ::SetViewportOrgEx(part.dc, old.x, old.y, NULL);
  for (HWND child = ::GetWindow(hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT c;
    ::GetWindowRect(child, &c);
    PrintTree(child, part.dc, c.left - r.left, c.top - r.top);
  }
  ::BitBlt(dc, x, y, part.width, part.height, part.dc, 0, 0, SRCCOPY);
}

}  // namespace

std::vector<DWORD> CaptureWindow(HWND hWnd, int* width, int* height, HWND overlay) {
  std::vector<DWORD> pixels;
  RECT r;
  // On failure the result is empty and width and height are left untouched.
  if (!::GetWindowRect(hWnd, &r)) return pixels;
  ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  PumpFor(100);
  Canvas canvas(r.right - r.left, r.bottom - r.top);
  PrintTree(hWnd, canvas.dc, 0, 0);
  RECT o;
  if (overlay != NULL && ::IsWindowVisible(overlay) && ::GetWindowRect(overlay, &o))
    PrintTree(overlay, canvas.dc, o.left - r.left, o.top - r.top);
  ::GdiFlush();
  // GDI may batch its drawing, so the flush has to come before bits is read directly. Rows of
  // 32-bit pixels need no padding, so width times height values are the whole picture.
  pixels.assign(static_cast<DWORD*>(canvas.bits), static_cast<DWORD*>(canvas.bits) + (size_t)canvas.width * canvas.height);
  *width = canvas.width;
  *height = canvas.height;
  return pixels;
}

std::string SaveShot(HWND hWnd, const char* name, HWND overlay) {
  char exe[MAX_PATH] = {0};
  ::GetModuleFileNameA(NULL, exe, MAX_PATH);
  std::string folder = exe;
  folder = folder.substr(0, folder.find_last_of('\\') + 1) + "shots\\";
  ::CreateDirectoryA(folder.c_str(), NULL);
  int w = 0, h = 0;
  std::vector<DWORD> pixels = CaptureWindow(hWnd, &w, &h, overlay);
  std::string path = folder + name + ".png";
  if (pixels.empty()) return std::string();
  return uitest::WritePng(path, reinterpret_cast<const uint32_t*>(pixels.data()), w, h) ? path : std::string();
}

std::string Hex(const void* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  const BYTE* p = static_cast<const BYTE*>(data);
  for (size_t i = 0; i < size; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

}  // namespace panetest
