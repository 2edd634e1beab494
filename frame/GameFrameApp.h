// CGameFrameApp: the application class of a card game built on the game-frame
// library. It keeps what the lobby tells the game (the launch values, the table
// data with the room, the seats and the watchers) and offers the services that the
// library's windows use: the exit notice, the notice thread's texts, the web
// browser, the portraits, the game's paths and ini file, the countdown boxes, and
// the hooks the game fills in (connection, message handler, skin).
#pragma once

#include <afxwin.h>
#include <commctrl.h>

#include <functional>
#include <vector>

#include "frame/FrameTableData.h"
#include "frame/GameFrameHooks.h"
#include "frame/LinkHostApp.h"

class CGameCommThread;

// The record of one opening of a page in the browser, from the opener to its
// worker and back to the window that asked (WM_FRAME_BROWSER_DONE).
//
// Ownership: while the worker runs the job is its own. Once the worker is done
// with it, it posts only the job's address and the job belongs to the
// application's list, which frees it when the window reports it or when the
// window's jobs are let go. A job the application lets go of while its worker
// still runs (the game closing during a slow open) is freed by the worker as it
// ends, and the worker then touches nothing of the application. A job opened
// without a window is never listed: its worker frees it.
struct FrameBrowserJob {
  FrameBrowserJob();
  ~FrameBrowserJob();
  FrameBrowserJob(const FrameBrowserJob&) = delete;
  FrameBrowserJob& operator=(const FrameBrowserJob&) = delete;

  HWND Window;  // the thread's main window when it asked; 0 for none
  CString Url;  // the page address, whole
  HANDLE Worker;         // the worker thread of a listed job, closed by the application
  volatile LONG State;   // BrowserJobState

  // Jobs that exist now, wherever they are.
  static LONG GetLiveCount();
};

enum BrowserJobState {
  BROWSER_JOB_RUNNING = 0,    // the worker owns the job
  BROWSER_JOB_FINISHED = 1,   // the worker is done with it; the application frees it
  BROWSER_JOB_ABANDONED = 2,  // the application let go; the worker frees it
};

class CGameFrameApp : public CWinApp, public ILinkHostApp {
public:
  CGameFrameApp();
  ~CGameFrameApp() override;

  // ---- the game's hooks (a game overrides them; none is required) ----
  virtual int IsGameRunning() { return 0; }
  virtual IGameMessageHandler* GetMessageHandler() { return nullptr; }
  virtual CGameSkin* GetSkin() { return nullptr; }
  virtual CGameFrameConnection* GetConnection() { return nullptr; }
  // The page address for a link's http address; by default the address itself.
  CString BuildPageUrl(LPCTSTR lpszUrl, int bSigned) override;
  virtual int GetPanelRows() { return 0; }

  // ---- launch values and the lobby's records ----
  int GetDisplayMode() const { return m_nDisplayMode; }
  int GetUserId() override { return m_nUserId; }
  int GetChair() const { return m_nChair; }
  int GetTableNumber() const { return m_nTableNo; }
  int IsLookOn() const { return m_nLookOn; }
  int IsStandalone() override { return m_bStandalone; }
  int GetGameId() const { return m_nGameId; }
  int GetNoticeId() const { return m_table.Room.NoticeFileNo; }
  HWND GetLobbyWindow() const { return m_hLobbyWnd; }
  uint32_t GetRoomOptions() const { return m_table.Room.RoomOptions; }
  uint32_t GetRoomOptions2() const { return m_table.Room.TableOptions; }
  int IsLeaveRefused() const { return (GetRoomOptions() & kRoomOptionRefusesLeave) != 0 ? 1 : 0; }
  int IsRoomBit6() const { return (GetRoomOptions2() & kRoomOption2Bit6) != 0 ? 1 : 0; }
  int IsRoomBit1() const { return (GetRoomOptions2() & kRoomOption2Bit1) != 0 ? 1 : 0; }
  int IsRoomBit3() const { return (GetRoomOptions2() & kRoomOption2Bit3) != 0 ? 1 : 0; }

  CString GetGameCode() const { return m_strGameCode; }
  CString GetRoomName() const;
  CString GetTableName() const;
  CString GetNoticeHost() const;
  CString GetTitle() const { return m_strTitle; }
  // "<program folder>temp\", made when missing.
  CString GetTempFolder() const;
  // "<program folder><game code>.ini".
  CString GetIniPath() const;
  // [SKIN] Path of the game's ini: the current skin's own ini file.
  CString GetSkinPath() const;
  CString GetSkinWebUrl() const;
  CString GetPortraitFolder() const;
  CString GetChairDisplayName(int chair) const { return m_table.GetChairDisplayName(chair); }

  PlayerInfo* FindPlayer(int userId) { return m_table.FindPlayer(userId); }
  // Stores the lobby's deciphered table data; 1 when the user's own record is in
  // place (see CFrameTableData::Apply).
  int ApplyTableSnapshot(const void* data, size_t size);
  CFrameTableData& GetTableData() { return m_table; }

  // ---- portraits ----
  void LoadSeatPortraits();
  void AddPortrait(int portrait);
  int GetPortraitIndex(int portrait) const;

  // ---- the lobby ----
  // The lobby's payloads are enciphered with this key (a setting of the game's
  // that must equal the lobby's); without one no lobby record is read.
  void SetLobbyKey(const BYTE key[16]);
  BOOL HasLobbyKey() const { return m_bHaveLobbyKey; }
  // Deciphers a lobby payload whole; FALSE without a key or for a length that is
  // no whole number of blocks.
  BOOL DecipherLobbyData(const void* data, size_t size, std::vector<BYTE>* out) const;
  void NotifyLobby(HWND hGameWnd);
  int PostToLobby(UINT message, WPARAM wParam, LPARAM lParam) override;

  // ---- the notice thread ----
  // Starts the notice thread (the game's start-up calls it); FALSE when it could
  // not start.
  BOOL StartNoticeThread();
  CGameCommThread* GetNoticeThread() const;
  void ShowNotice(LPCTSTR text, int show);
  void ShowNoticeFor(LPCTSTR text, int seconds);
  void StopNoticeThread();

  // ---- the browser ----
  void OpenUrlInBrowser(LPCTSTR lpszUrl, int bSigned) override;
  // WM_FRAME_BROWSER_DONE: the job when it is one this application started, still
  // lists and whose worker is done with it (the caller deletes it), else null.
  FrameBrowserJob* TakeBrowserJob(WPARAM wParam);
  // Openings the application still lists (their window has not taken them yet),
  // and one of them by its place (null past the end).
  int GetPendingBrowserJobs();
  const FrameBrowserJob* GetPendingBrowserJob(int index);
  // Lets go of the jobs that report to hWnd (every job for null): waits up to
  // waitMs for their workers, frees those that are done, and leaves those still
  // running to free themselves.
  void ReleaseBrowserJobs(HWND hWnd, DWORD waitMs);

  // ---- the connection ----
  void Disconnect();

  // ---- countdown boxes ----
  int ShowCountdownBox(LPCTSTR text, LPCTSTR ok, LPCTSTR cancel, int* seconds, int type, int extraHeight,
                       int extraWidth, int okOnly, int okFocused);
  void ShowCountdownWnd(LPCTSTR text, LPCTSTR ok, LPCTSTR cancel, int seconds, int type, int extraHeight,
                        int extraWidth, int okOnly, int okFocused);

  // The platform's web root for the skin page ("http://.../").
  CString m_strWebRoot;

  // Launch values, set by the game's start-up.
  int m_nDisplayMode;
  int m_bStandalone;
  int m_bExitNoticeOff;
  int m_nProgramTooOld;
  int m_nUpdateVersion;
  CString m_strGameCode;
  int m_bLostWhileSeated;
  int m_nGameId;
  HWND m_hLobbyWnd;
  int m_nUserId;
  int m_nTableNo;
  int m_nChair;
  int m_nLookOn;
  CString m_strTitle;

  // The portrait lists (made by the game's start-up; null: portraits are skipped).
  HIMAGELIST m_hPortraits;
  HIMAGELIST m_hPortraits2;

protected:
  CFrameTableData m_table;
  CMap<int, int, int, int> m_mapPortraits;

private:
  static UINT __stdcall BrowserThread(void* param);
  // Frees the finished jobs whose window is gone: nothing will report them.
  void FreeUnreportedBrowserJobs();
  // Takes the listed jobs that which accepts out of the list, in their order.
  std::vector<FrameBrowserJob*> UnlistBrowserJobs(const std::function<bool(FrameBrowserJob*)>& which);

  BYTE m_lobbyKey[16];
  BOOL m_bHaveLobbyKey;
  CRITICAL_SECTION m_csJobs;
  std::vector<FrameBrowserJob*> m_jobs;  // guarded by m_csJobs; never touched by a worker
};

// The process's application as a game-frame application, or null.
CGameFrameApp* GetGameFrameApp();
