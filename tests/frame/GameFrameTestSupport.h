// The Wine tests of the game-frame library: the sample game's application object,
// a recording lobby window, the lobby's cipher, a pump that notices WM_QUIT, and a
// helper that acts on the next dialog the test thread shows.
#pragma once

#include <afxwin.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SampleGame.h"
#include "tests/support/WindowPump.h"

extern CSampleGameApp theApp;

// The lobby key of the tests (16 bytes).
extern const BYTE kTestLobbyKey[16];

// A window of the lobby's class that records what reaches it.
class CFakeLobby {
public:
  struct CopyData {
    ULONG_PTR type;
    std::vector<BYTE> bytes;
    WPARAM from;
  };
  CFakeLobby();
  ~CFakeLobby();
  HWND Window() const { return m_hWnd; }
  void Destroy();
  // Sends the game window a WM_COPYDATA record with the payload enciphered.
  LRESULT SendToGame(HWND game, ULONG_PTR type, const std::vector<BYTE>& payload);
  int CountType(ULONG_PTR type) const;

  std::vector<CopyData> Received;
  std::vector<std::pair<WPARAM, LPARAM>> GameWindows;  // WM_APP+4357

private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_hWnd;
};

// The lobby's cipher over a payload filled with zeros to whole blocks.
std::vector<BYTE> EncipherLobby(const std::vector<BYTE>& payload);


// Runs script on a helper thread once a visible dialog of this thread (other than
// the ones in skip) shows, with its window; join after the dialog is done.
class CDialogAction {
public:
  explicit CDialogAction(std::function<void(HWND)> script, DWORD waitMs = 10000);
  ~CDialogAction();
  void Join();
  bool Found() const { return m_found; }

private:
  std::thread m_thread;
  bool m_found;
};
// The visible dialog (class #32770) of a thread; null for none.
HWND FindThreadDialog(DWORD threadId);

CString ItemText(HWND dialog, int id);
// One second of a countdown box, sent by hand.
void Tick(HWND dialog);
// A click on a dialog's button.
void Click(HWND dialog, int id);
// Reads a whole file ("" when missing).
std::string ReadFileText(const char* path);
// A path as Windows sees it: Z: plus the Unix path with backslashes.
std::string WinPath(const std::string& unixPath);
// Saves what the screen shows of a window as a 24-bit BMP.
bool SaveWindowBitmap(HWND hWnd, const char* path);
