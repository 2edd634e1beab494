// CGameApp: the client's application object. It owns the launch parameters, the
// settings, the installation's keys, the game connection, the table's records and
// the pending notice downloads, and offers its windows the request helpers, the
// lookups over the table's records, the notice thread's helpers, the game sounds,
// the portraits, the folders, the timed message box and the settings dialog. It
// starts the client from the lobby's command line, keeps the link with the lobby,
// and hosts the link commands of its HTML pages (the prize-exchange page).
#pragma once

#include <afxwin.h>
#include <afxcmn.h>
#include <afxtempl.h>

#include <cstdint>
#include <vector>

#include "client/GameConnection.h"
#include "client/GameKeys.h"
#include "client/GameMessages.h"
#include "client/GameRecords.h"
#include "client/GameSettings.h"
#include "client/LaunchParams.h"
#include "client/TableRoster.h"
#include "frame/LinkHostApp.h"

struct NoticeDownload;
class CCommThread;

class CGameApp : public CWinApp, public ILinkHostApp {
public:
  // frameClass: the main frame that start-up creates (the program's CMainFrame);
  // without it start-up ends before any window is made.
  explicit CGameApp(CRuntimeClass* frameClass = nullptr);
  ~CGameApp() override;

  // The one application object of the process, or null.
  static CGameApp* Get() { return s_pApp; }

  // ---- records and flags ----
  CList<NoticeDownload*, NoticeDownload*> NoticeDownloads;  // main thread only
  CImageList PortraitsLarge;  // 32 x 32, entry i the portrait of chair i
  CImageList PortraitsSmall;  // 16 x 16
  int SmallScreen;            // the screen is at most 800 pixels wide
  CString ExeFolder;          // with its trailing backslash
  CString GameIniPath;
  int32_t UpdateVersion;
  int32_t ProgramTooOld;
  // The game server's connection. Its records are the application's own (wired
  // in the constructor), pushed messages go to the notice thread while it runs,
  // and its key comes from LoadKeys.
  CGameConnection Connection;
  int EnteredRunningGame;
  int LostWhileSeated;
  int RelaunchPending;
  GameSettings Settings;
  // The settings under the names the windows use (the same storage as Settings).
  int32_t& SortFlag;
  int32_t& Silence;
  int32_t& SilenceForPass;
  int32_t& RejectKanPaiAsk;
  PlayerInfo Players[kSeatCount];
  PlayerInfo LookOns[kLookOnSlots];
  TableSnapshot Snapshot;
  RoomInfo Room;
  struct TableBlock TableBlock;
  LaunchParams Launch;
  // Section WEB of dorq.ini: the platform's web site root of the rules page (ends
  // with '/'), and the prize-exchange page's host.
  CString WebSiteRoot;
  CString ExchangeHost;

  // ---- start-up and exit ----
  // Parses the launch line, starts the notice thread, reads the settings and keys,
  // connects and checks the version, then creates the main frame and tells the
  // lobby. A failure after the notice thread started shows its text in the notice
  // for 3 s and sends the lobby the exit notice.
  BOOL InitInstance() override;
  // Closes the connection, drops the downloads, writes the settings, stops the
  // notice thread; then starts the new copy when a relaunch is pending.
  int ExitInstance() override;
  // Request 20001: TRUE when the server accepts this version; otherwise *text
  // holds the verdict to show (and ProgramTooOld or UpdateVersion are set).
  BOOL CheckVersion(CString* text);
  // The version this program is (the verdict code that accepts it).
  static const int32_t kClientVersion = 12;
  // How long a failed start-up leaves its text in the notice.
  static const DWORD kStartupFailurePauseMs = 3000;

  // ---- the lobby link ----
  // The lobby's window from the launch line, or NULL when it names no window.
  HWND GetLobbyWindow() const;
  // WM_LOBBY_GAMEWND to the lobby (5000 ms): the frame exists.
  void RegisterGameWindow(HWND hFrame);
  // The exit notice (type 5 after a connection lost while seated, else 2) to the
  // lobby, in the clear; hFrame NULL when start-up failed before the frame existed.
  // Nothing while a relaunch is pending, nor once the lobby's window is gone.
  void NotifyLobbyExit(HWND hFrame);
  // A lobby payload deciphered into out (DecipherLobbyPayload); FALSE without the
  // lobby key or data. Any thread.
  BOOL DecipherLobbyData(const void* data, DWORD size, std::vector<BYTE>* out) const;
  // Whether a signed address may go to this address's host: the exchange host, or
  // a host of the link allow list.
  BOOL IsSignedHost(LPCTSTR url) const;
  // Starts a new copy of the client with the launch line of a relaunched copy
  // (watcher flag 0, relaunched flag 1), maximised. FALSE when it could not start.
  BOOL Relaunch();
  // The relaunch's start of a program with its whole command line (a seam for the
  // tests).
  virtual BOOL StartProcess(LPCTSTR exePath, const CString& commandLine, int show);

  // ---- launch parameters, folders and settings ----
  // Fills Launch from the command line; with fewer than 9 fields offers to start
  // the lobby and gives FALSE.
  BOOL ParseLaunchParams();
  // Starts "Roomdeck.exe" in the lobby's folder; nothing without a lobby folder.
  void StartLobby();
  void InitPaths();
  void ReadSettings();
  void WriteSettings();

  // ---- the installation's keys ----
  // Reads section KEYS of GameIniPath (or of iniPath) and gives the server key to
  // Connection. A missing or malformed server or lobby key gives FALSE with a
  // start-up error in *error that names the setting, never its value; the keys
  // held before are then wiped and the connection is left as it was.
  BOOL LoadKeys(CString* error);
  BOOL LoadKeys(LPCTSTR iniPath, CString* error);
  BOOL HasKeys() const { return m_bHaveKeys; }
  // The lobby's payload key; null until LoadKeys succeeded.
  const BYTE* GetLobbyKey() const { return m_bHaveKeys ? m_keys.LobbyKey : nullptr; }
  // The link allow list's key; null when the installation has none.
  const BYTE* GetDomainKey() const { return m_bHaveKeys && m_keys.HasDomainKey ? m_keys.DomainKey : nullptr; }

  // ---- requests (the error text is dropped in each) ----
  // The enter body from Launch, Room, the user's own record and the machine id.
  void FillEnterRequest(EnterGameRequest* body);
  // The enter request; a watcher before the game's start and a refused enter get
  // their notice, left up 2000 ms before the call returns. TRUE only for code 10.
  BOOL EnterGame();
  // Nonzero while the table's game runs; 0 also when the query failed.
  int QueryGameRunning();
  // kind 1: the user leaves; 0: he reports that the player of chair (userId) left.
  BOOL LeaveTable(int32_t kind, int32_t chair, int32_t userId);
  // The table snapshot afresh into Snapshot; TRUE for result code 10.
  BOOL RefreshTableSnapshot();

  // ---- lookups over the table's records (user id 0 never matches) ----
  int32_t FindPlayerChair(int32_t userId) const { return ::FindPlayerChair(Players, userId); }
  // -1 when the user is not listed.
  int32_t FindLookOnIndex(int32_t userId) const { return ::FindLookOnIndex(LookOns, userId); }
  BOOL IsLookOnUser(int32_t userId) const { return ::IsLookOnUser(Players, LookOns, userId); }
  int32_t IsUnwelcomeUser(int32_t userId) const { return ::IsUnwelcomeUser(Players, LookOns, userId); }
  CString GetChairDisplayName(int32_t chair) const { return ::GetChairDisplayName(Players, chair); }
  CString GetUserDisplayName(int32_t userId) const { return ::GetUserDisplayName(Players, LookOns, userId); }
  BOOL IsLeaveRefused() const { return ::IsLeaveRefused(Room); }
  BOOL SkipsSeatCheck() const { return ::SkipsSeatCheck(Room); }

  // ---- the notice thread ----
  // Starts it and waits (bounded) until its notice exists; the connection's pushed
  // messages go to it from the next connect on. FALSE when it could not be started.
  // The application owns the thread's object.
  BOOL StartCommThread();
  // The same with a class derived from CCommThread (tests give one that ends slowly).
  BOOL StartCommThread(CRuntimeClass* threadClass);
  // Asks it to end and waits up to 1000 ms: an ended thread's object is deleted; one
  // that is still running is terminated and its object left unfreed, since it may
  // have died holding a lock. Safe to call twice.
  void StopCommThread();
  BOOL HasCommThread() const { return m_pCommThread != nullptr; }
  DWORD GetCommThreadId() const { return m_nCommThreadId; }
  // The notice's window (where the lobby sends sign answers), or NULL.
  HWND GetNoticeWindow() const { return m_hNoticeWnd; }
  // show nonzero: the text (at most 259 bytes) stays shown; 0: hides the notice.
  void ShowNotice(LPCTSTR text, BOOL show);
  // The whole text, hidden again after seconds (0 or less: it stays).
  void ShowNoticeFor(LPCTSTR text, int seconds);
  // Changes the text (at most 259 bytes); visibility and count unchanged.
  void SetNoticeText(LPCTSTR text);

  // ---- sounds ----
  // Plays a game sound resource under the silence settings; flags add SND_ASYNC,
  // SND_LOOP as the caller needs.
  void PlayGameSound(UINT soundId, UINT flags);

  // ---- notice downloads ----
  // Starts a download of the room's notice file, posted back to hWnd as
  // WM_NOTICE_DOWNLOADED. FALSE when none was started (no notice host, too many
  // pending, no thread).
  BOOL QueueNoticeDownload(HWND hWnd);
  // Unlinks a record and frees it (a worker that still runs frees it itself); a
  // record not in the list is left alone.
  void RemoveNoticeDownload(NoticeDownload* record);
  // At exit: asks every worker to stop, waits at most maxWaitMs for them, and
  // lets go of every record.
  void RemoveAllNoticeDownloads(DWORD maxWaitMs = kNoticeExitWaitMs);
  // The frame's WM_NOTICE_DOWNLOADED: takes the record back from the list, reads
  // and deletes its local file. TRUE with the notice's text when the download was
  // a notice; FALSE for a failed download or a record that is not ours.
  BOOL TakeDownloadedNotice(WPARAM wParam, CString* text);
  int GetPendingDownloadCount() const { return NoticeDownloads.GetCount(); }

  static const DWORD kNoticeExitWaitMs = 1500;
  static const int kMaxPendingDownloads = 8;

  // ---- portraits ----
  void BuildPortraitLists();

  // ---- folders (each with a trailing backslash, or empty when unknown) ----
  // Virtual, so that a test's application can stand a lobby's folder of its own in
  // for the one the machine's mefa.ini names.
  virtual CString GetExeFolder() const;
  CString GetLobbyExePath() const;  // a file: no trailing backslash
  virtual CString GetLobbyFolder() const;
  CString GetPortraitFolder() const;
  // "temp\" in the executable's folder, made when missing.
  CString GetTempFolder() const;

  // ---- the lobby's sign and signed page addresses ----
  // Asks the lobby for the user's sign (WM_LOBBY_GETSIGN, answered to the notice's
  // window) and waits up to SignWaitMs for it under the wait cursor. "" when the
  // lobby's window is gone, no answer came in time or it was not the user's; at
  // once when there is no notice window for the answer to reach.
  CString RequestSign();
  // Without bSign, or for a host that may not learn who the user is (IsSignedHost),
  // the address unchanged; otherwise "uid=<user>&sign=<sign>" is added to its query
  // with the lobby's sign, percent-encoded (an empty sign still gives "sign=").
  CString MakeSignedUrl(LPCTSTR url, BOOL bSign);
  // The notice thread's handler of the lobby's sign answers: deciphered with the
  // lobby's key and matched to the pending request by token and user id only.
  static void OnSignAnswer(const void* data, DWORD size);
  static const DWORD kSignWaitMs = 6000;
  DWORD SignWaitMs;

  // ---- ILinkHostApp: what the exchange page's link commands ask ----
  int GetUserId() override { return Launch.UserId; }
  // The client runs only beside the lobby: its page addresses are always signed.
  int IsStandalone() override { return 0; }
  CString BuildPageUrl(LPCTSTR lpszUrl, int bSigned) override { return MakeSignedUrl(lpszUrl, bSigned); }
  // A short notice, then the signed address in the web browser (only http:// and
  // https:// addresses are opened).
  void OpenUrlInBrowser(LPCTSTR lpszUrl, int bSigned) override;
  int PostToLobby(UINT message, WPARAM wParam, LPARAM lParam) override {
    return PostToLobbyWindow(message, wParam, lParam);
  }

  // ---- dialogs ----
  // A modal box with a countdown; IDOK or IDCANCEL (also when the time runs out).
  int TimedMessageBox(LPCTSTR text, int seconds, int style);
  // The settings dialog over the four settings; on IDOK they are taken over.
  INT_PTR RunSettingsDialog(CWnd* pParent);

private:
  static CGameApp* s_pApp;
  CCommThread* m_pCommThread;  // ours (no auto-delete) from start to stop
  DWORD m_nCommThreadId;
  HWND m_hNoticeWnd;
  uint32_t m_nDownloadSequence;
  GameKeys m_keys;
  BOOL m_bHaveKeys;
  CRuntimeClass* m_pFrameClass;
  // The one pending sign request; the main thread makes and withdraws it, the notice
  // thread completes it, both under the lock.
  struct PendingSign;
  PendingSign* m_pPendingSign;
  CRITICAL_SECTION m_signLock;
  uint32_t m_nSignTokens;

  BOOL PostToCommThread(UINT message, WPARAM wParam, LPARAM lParam);
};
