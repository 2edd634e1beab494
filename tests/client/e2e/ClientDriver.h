// Plays the client's bottom seat through its windows, as a person with a mouse
// would: the end-to-end tests and the run command's headless game use it. It finds
// the client's main frame and card table in another process, clicks the table's
// buttons, raises the cards of a play by clicking them where the table shows them
// (the table's own layout, computed from the hand the game server holds), and reads
// and presses the client's message boxes. The client itself has no play-for-me
// feature; what to play comes from the game server's hint (game_hint).
#pragma once

// The peers' header first: it brings Winsock in before windows.h.
#include "tests/support/PeerControl.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct DriverBox {
  HWND Window;
  std::string Title;  // GBK, as the client shows it
  std::string Text;   // the texts of its static controls, joined by '\n'
};

class CClientDriver {
public:
  CClientDriver() = default;

  // The main frame ("GameFrame") of the process, waited for; pid 0 takes any.
  bool WaitForFrame(DWORD pid, int timeoutMs);
  // A process whose boxes are read before (or without) a frame.
  void Attach(DWORD pid) { m_pid = pid; }
  HWND Frame() const { return m_frame; }
  HWND Table() const { return m_table; }
  DWORD Pid() const { return m_pid; }
  bool IsAlive() const { return m_frame != NULL && ::IsWindow(m_frame); }

  // Waits until the client's window answers a message that does nothing: its
  // thread answers only between the handlers of its messages, so one that runs now
  // (a play that waits for its reply) has ended then. FALSE when it did not answer.
  bool WaitForHandlers(int timeoutMs) const;

  // The table's buttons (control ids of the table's form).
  bool IsShown(unsigned id) const;
  bool IsEnabled(unsigned id) const;
  // Posted as the table hears a click of the button.
  bool Click(unsigned id) const;
  // The control bar's command (1001..1004) to the frame.
  bool Command(unsigned id) const;

  // Raises exactly the given cards of my hand. hand: the cards the server holds for
  // my chair; sortMode: the client's SortFlag. FALSE when a card is not in the hand
  // or the table cannot be measured.
  bool SelectCards(const std::vector<int>& hand, const std::vector<int>& ids, int sortMode);
  // A right click beside the hand: the table lowers every card.
  bool LowerAll() const;

  // The visible dialog boxes of the client's process.
  std::vector<DriverBox> Boxes() const;
  // Presses a box's button (IDOK, IDCANCEL, IDYES...).
  static bool Press(const DriverBox& box, int button);

private:
  DWORD m_pid = 0;
  HWND m_frame = NULL;
  HWND m_table = NULL;
};

// Waits for a condition, looking every 20 ms; TRUE when it held within the time.
bool E2eWaitFor(const std::function<bool()>& pred, int timeoutMs);

// The first top-level window of the process (of any process for pid 0) that match
// accepts; NULL when none does.
HWND E2eFindWindow(DWORD pid, const std::function<bool(HWND)>& match);

// UTF-8 of a GBK text (for logs and JSON).
std::string GbkToUtf8(const std::string& gbk);

struct PlayOptions {
  std::string Server = "main";  // the game server's name on the control channel
  int Chair = 0;                // my chair
  int Games = 1;                // how many games to play to their end
  int SortMode = 0;
  int TimeoutMs = 180000;
  // How long a score sheet stays up before the driver presses it (for a look).
  int HoldSheetMs = 0;
  // Called for every move the driver makes and every box it presses (UTF-8).
  std::function<void(const std::string&)> Log;
};

struct PlayResult {
  int GamesOver = 0;
  std::vector<std::string> Sheets;  // the score sheets' texts, UTF-8
  int Plays = 0;
  int Passes = 0;
  std::string Error;
};

// Presses Start, plays the hints through the window and closes the score sheets
// until options.Games games are over and their sheets closed (or the time is up,
// or the client is gone). TRUE when all of them were played.
bool PlayGames(CPeerControl& ctl, CClientDriver& driver, const PlayOptions& options, PlayResult* result);
