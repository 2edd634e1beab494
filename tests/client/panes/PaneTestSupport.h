// What the Wine tests of the chat pane, the control bar and the exchange dialog
// share: a game connection that records the requests instead of sending them, a
// lobby folder of the test's own with generated face pictures and BMP files, and
// screenshots of windows saved as PNG files.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

#include "client/GameConnection.h"

namespace panetest {

// A connection that is always up and keeps every request it is asked to send.
class CRecordingConnection : public CGameConnection {
public:
  struct Sent {
    int32_t id;
    BOOL wait;
    std::vector<BYTE> body;
  };
  std::vector<Sent> sent;

  BOOL IsConnected() override { return TRUE; }
  SOCKET GetSocket() override { return (SOCKET)1; }
  BOOL Request(const DeliveryHeader* target, const NetMessage* request, NetMessage* reply, BOOL* timedOut,
               DWORD timeoutMs, int cipherFlags, int compressFlags, BOOL crc, LPCSTR host, int port) override;
  // The requests of one id, in order.
  std::vector<Sent> Of(int32_t id) const;
};

// A folder of the test's own (in the temp folder), removed with its files.
class CTempFolder {
public:
  explicit CTempFolder(const char* prefix);
  ~CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;
  // The folder with its trailing backslash.
  const std::string& Path() const { return m_path; }
  // Makes a subfolder (and those above it); returns its path with a backslash.
  std::string MakeFolder(const std::string& relative);
  // Writes a file (made read-only when asked); returns its path.
  std::string WriteFile(const std::string& relative, const std::vector<BYTE>& bytes, bool readOnly = false);

private:
  std::string m_path;
  std::vector<std::string> m_files;
  std::vector<std::string> m_folders;
};

// A 24-bit BMP file of width x height: a disc of the colour on white (the faces'
// mask colour), or a plain fill when disc is false.
std::vector<BYTE> MakeBmp(int width, int height, COLORREF colour, bool disc = true);

// A window and its children as they paint themselves (printed, so that the window
// may lie off the screen, where it covers no other test's window), with a popup of
// its own printed over it where it lies.
std::vector<DWORD> CaptureWindow(HWND hWnd, int* width, int* height, HWND overlay = NULL);

// Saves such a picture of the window as shots/NAME.png beside the test program; the
// path, or empty on failure.
std::string SaveShot(HWND hWnd, const char* name, HWND overlay = NULL);

// Where the tests' windows lie: off the screen.
const int kOffScreen = -4000;

// The colour of a pixel of a captured picture, as a COLORREF.
inline COLORREF PixelAt(const std::vector<DWORD>& pixels, int width, int x, int y) {
  DWORD v = pixels[(size_t)y * width + x];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// "0a0b..." of bytes.
std::string Hex(const void* data, size_t size);

}  // namespace panetest
