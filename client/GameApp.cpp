#include "client/GameApp.h"

#include <cstring>

#include "client/AppMessages.h"
#include "client/CommThread.h"
#include "client/DialogIds.h"
#include "client/GameSounds.h"
#include "client/LobbySign.h"
#include "client/NoticeDlg.h"
#include "net/NoticeDownload.h"
#include "net/NoticeFile.h"
#include "client/panes/GameSetDlg.h"
#include "client/panes/TimedMsgDlg.h"
#include "net/LobbyPaths.h"
#include "net/MachineId.h"
#include "net/NetUtil.h"
#include "net/ResourceSound.h"
#include "net/TextUtil.h"
#include "res/resource.h"

CGameApp* CGameApp::s_pApp = nullptr;

namespace {

const char kGameName[] = "dorq";
const char kLobbyName[] = "Roomdeck";
// How long start-up waits for the notice to exist.
const DWORD kCommThreadStartWaitMs = 5000;
const DWORD kCommThreadStopWaitMs = 1000;

// The context is the application pointer that EnterGame passes along with this callback; the cast
// relies on that.
void ShowEnterNotice(LPCTSTR text, void* context) { static_cast<CGameApp*>(context)->ShowNotice(text, TRUE); }

}  // namespace

CGameApp::CGameApp(CRuntimeClass* frameClass)
    : SmallScreen(0), UpdateVersion(0), ProgramTooOld(0), EnteredRunningGame(0), LostWhileSeated(0),
      RelaunchPending(0), SortFlag(Settings.SortFlag), Silence(Settings.Silence),
      SilenceForPass(Settings.SilenceForPass), RejectKanPaiAsk(Settings.RejectKanPaiAsk), SignWaitMs(kSignWaitMs),
      m_pCommThread(nullptr), m_nCommThreadId(0), m_hNoticeWnd(NULL), m_nDownloadSequence(0),
      m_bHaveKeys(FALSE), m_pFrameClass(frameClass), m_pPendingSign(nullptr), m_nSignTokens(0) {
  ::InitializeCriticalSection(&m_signLock);
  // The four setting references are bound to fields of this struct, so this clears them too.
  memset(&Settings, 0, sizeof(Settings));
  memset(Players, 0, sizeof(Players));
  memset(LookOns, 0, sizeof(LookOns));
  memset(&Snapshot, 0, sizeof(Snapshot));
  memset(&Room, 0, sizeof(Room));
  memset(&TableBlock, 0, sizeof(TableBlock));
  ResetLaunchParams(&Launch);
  ClearGameKeys(&m_keys);
  // A width of 800 gives 1, a width of 1024 gives 0.
  SmallScreen = ::GetSystemMetrics(SM_CXSCREEN) <= 800 ? 1 : 0;
  // The records live as long as the application, so the connection may keep them.
  GameConnectionRecords records;
  records.Launch = &Launch;
  records.Players = &Players;
  records.LookOns = &LookOns;
  records.Snapshot = &Snapshot;
  records.EnteredRunningGame = &EnteredRunningGame;
  Connection.SetRecords(records);
  s_pApp = this;
  // Installed after s_pApp is set, because OnSignAnswer finds the application through that
  // pointer.
  CNoticeDlg::SetSignAnswerHandler(&CGameApp::OnSignAnswer);
}

CGameApp::~CGameApp() {
  // The network thread must be gone before the records it fills go.
  Connection.Disconnect();
  ClearGameKeys(&m_keys);
  m_bHaveKeys = FALSE;
  // Another application object made later would have taken over the pointer and the handler; then
  // both are left alone.
  if (s_pApp == this) {
    CNoticeDlg::SetSignAnswerHandler(nullptr);
    s_pApp = nullptr;
  }
  ::DeleteCriticalSection(&m_signLock);
}

// ---- the installation's keys ----

BOOL CGameApp::LoadKeys(CString* error) { return LoadKeys(GameIniPath, error); }

// Reads into a local copy and takes it over only when the file was good and the connection
// accepted the server key. On a failure the keys held before are wiped, so HasKeys and the key
// getters agree with the result.
BOOL CGameApp::LoadKeys(LPCTSTR iniPath, CString* error) {
  if (error != nullptr) error->Empty();
  GameKeys keys;
  KeyStatus status = LoadGameKeys(iniPath, &keys);  // wipes what it read
  // The && keeps SetServerKey from being called with keys that failed to load.
  BOOL loaded = status == KEYS_OK && Connection.SetServerKey(keys.ServerKey);
  if (loaded) {
    memcpy(&m_keys, &keys, sizeof m_keys);
  } else {
    ClearGameKeys(&m_keys);
    // The text says which setting to mend and where, never what it holds.
    if (error != nullptr) *error = DescribeKeyStatus(status != KEYS_OK ? status : KEYS_SERVER_MALFORMED);
  }
  m_bHaveKeys = loaded;
  // The local copy is wiped on both paths, so that no key stays behind on the stack.
  ClearGameKeys(&keys);
  return loaded;
}

// ---- requests ----

void CGameApp::FillEnterRequest(EnterGameRequest* body) {
  if (body == nullptr) return;
  char machineId[kMachineIdSize] = {0};
  GetMachineUniqueID(machineId);
  // Ends the text inside the buffer whatever was written to its last byte.
  machineId[kMachineIdSize - 1] = '\0';
  const PlayerInfo* own = FindOwnRecord(Players, LookOns, Launch.UserId, Launch.ChairNo, Launch.LookOn);
  BuildEnterGameRequest(Launch, Room, own, machineId, body);
}

BOOL CGameApp::EnterGame() {
  EnterGameRequest body;
  FillEnterRequest(&body);
  return EnterGameWithNotice(Connection, body, ShowEnterNotice, this);
}

int CGameApp::QueryGameRunning() {
  TableRequest body;
  BuildGameRunning(Launch, &body);
  CString error;
  return Connection.QueryGameRunning(error, &body);
}

BOOL CGameApp::LeaveTable(int32_t kind, int32_t chair, int32_t userId) {
  LeaveTableRequest body;
  BuildLeaveTable(Launch, kind, chair, userId, &body);
  CString error;
  return Connection.LeaveTable(error, &body);
}

BOOL CGameApp::RefreshTableSnapshot() {
  GetTableRequest body;
  BuildGetTable(Launch, &body);
  CString error;
  return Connection.GetTableSnapshot(error, &body);
}

// ---- launch parameters, folders and settings ----

BOOL CGameApp::ParseLaunchParams() {
  if (ParseLaunchLine(::GetCommandLineA(), &Launch) == LAUNCH_OK) return TRUE;
  CString prompt;
  prompt.LoadString(IDS_START_FROM_LOBBY);
  // The answer decides only whether the lobby is started; the result is FALSE either way.
  if (AfxMessageBox(prompt, MB_YESNO | MB_ICONINFORMATION) == IDYES) StartLobby();
  return FALSE;
}

void CGameApp::StartLobby() {
  CString folder = GetLobbyFolder();
  if (folder.IsEmpty()) return;
  CString path;
  // The folder brings its own trailing backslash: "D:\Lobby\" gives "D:\Lobby\Roomdeck.exe".
  path.Format("%s%s.exe", (LPCTSTR)folder, kLobbyName);
  STARTUPINFOA si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi = {};
  char commandLine[1] = {0};
  // Closing the two handles does not end the started process; it only gives up this side's
  // references to it.
  if (::CreateProcessA(path, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
  }
}

void CGameApp::InitPaths() {
  ExeFolder = GetExeFolder();
  // An unknown folder leaves the ini path empty rather than making it a relative one.
  GameIniPath = ExeFolder.IsEmpty() ? CString() : MakeGameIniPath(ExeFolder);
}

void CGameApp::ReadSettings() {
  if (GameIniPath.IsEmpty()) return;
  ReadGameSettings(GameIniPath, &Settings);
  WebSiteRoot = ReadWebSetting(GameIniPath, kWebSiteRootKey);
  ExchangeHost = ReadWebSetting(GameIniPath, kExchangeHostKey);
}

void CGameApp::WriteSettings() {
  if (!GameIniPath.IsEmpty()) WriteGameSettings(GameIniPath, Settings);
}

CString CGameApp::GetExeFolder() const {
  char path[MAX_PATH + 1] = {0};
  DWORD n = ::GetModuleFileNameA(NULL, path, MAX_PATH);
  // A result equal to the size passed in (260) means that the path was cut off, so it is treated
  // as unknown like a failure.
  if (n == 0 || n >= MAX_PATH) return CString();
  char folder[MAX_PATH] = {0};
  if (!GetPathPart(path, PATH_DRIVE | PATH_DIR, folder)) return CString();
  return CString(folder);
}

// The leading :: picks the free function; without it the method would call itself without end.
CString CGameApp::GetLobbyExePath() const { return ::GetLobbyExePath(); }

CString CGameApp::GetLobbyFolder() const { return LobbyFolderOf(GetLobbyExePath()); }

CString CGameApp::GetPortraitFolder() const {
  CString lobby = GetLobbyFolder();
  if (lobby.IsEmpty()) return CString();
  CString folder;
  folder.Format("%sShare\\Image\\portrait\\", (LPCTSTR)lobby);
  return folder;
}

CString CGameApp::GetTempFolder() const {
  // Falls back to asking the system when InitPaths has not filled ExeFolder yet.
  CString exe = ExeFolder.IsEmpty() ? GetExeFolder() : ExeFolder;
  if (exe.IsEmpty()) return CString();
  CString folder;
  folder.Format("%stemp\\", (LPCTSTR)exe);
  ::CreateDirectoryA(folder, NULL);
  return folder;
}

// ---- the notice thread ----

BOOL CGameApp::StartCommThread() { return StartCommThread(RUNTIME_CLASS(CCommThread)); }

// Creates the thread suspended, prepares its object, then lets it run and waits for whichever
// comes first: the notice being ready, the thread ending, or the time limit. A second call while a
// thread is held returns TRUE at once.
BOOL CGameApp::StartCommThread(CRuntimeClass* threadClass) {
  if (m_pCommThread != nullptr) return TRUE;
  // The cast below is valid only for CCommThread or a class derived from it.
  if (threadClass == nullptr || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CCommThread))) return FALSE;
  // Manual reset and not signalled at first, so the signal stays on even if it comes before the
  // wait starts.
  HANDLE hReady = ::CreateEventA(NULL, TRUE, FALSE, NULL);
  if (hReady == NULL) return FALSE;
  // Suspended, because InitInstance reads m_hReady and the auto-delete flag must be off before the
  // thread can end.
  CCommThread* pThread = static_cast<CCommThread*>(
      AfxBeginThread(threadClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
  if (pThread == nullptr) {
    ::CloseHandle(hReady);
    return FALSE;
  }
  // One owner: the application deletes the object, and only once the thread has
  // ended; the thread never deletes itself. Its handle then lives as long as the
  // object, so the waits below need no copy of it.
  pThread->m_bAutoDelete = FALSE;
  pThread->m_hReady = hReady;
  m_pCommThread = pThread;
  m_nCommThreadId = pThread->m_nThreadID;
  Connection.SetNotifyThread(m_nCommThreadId);
  pThread->ResumeThread();
  // The queue exists already; waiting for the notice gives its window to the
  // sign requests. A thread that ends instead never touches the event again.
  HANDLE waits[2] = {hReady, pThread->m_hThread};
  // The result is WAIT_OBJECT_0 for the event and one more for the thread's end. On a timeout the
  // method still returns TRUE, but m_hNoticeWnd stays NULL, so RequestSign gives up at once
  // instead of waiting for an answer.
  DWORD got = ::WaitForMultipleObjects(2, waits, FALSE, kCommThreadStartWaitMs);
  if (got == WAIT_OBJECT_0) m_hNoticeWnd = pThread->GetNoticeWindow();
  if (got == WAIT_OBJECT_0 || got == WAIT_OBJECT_0 + 1) {
    ::CloseHandle(hReady);
  }
  // Otherwise the event stays open (a small leak) rather than be closed under a
  // thread that may still set it.
  if (got == WAIT_OBJECT_0 + 1) {
    // It ended on its own during its start: it is gone, so its object can go.
    delete pThread;
    m_pCommThread = nullptr;
    m_nCommThreadId = 0;
    Connection.SetNotifyThread(0);
    return FALSE;
  }
  return TRUE;
}

void CGameApp::StopCommThread() {
  if (m_pCommThread == nullptr) return;
  ::PostThreadMessageA(m_nCommThreadId, WM_COMM_QUIT, 0, 0);
  // The handle stays signalled once the thread has ended, so a thread that is already gone passes
  // this wait at once.
  if (::WaitForSingleObject(m_pCommThread->m_hThread, kCommThreadStopWaitMs) == WAIT_OBJECT_0) {
    delete m_pCommThread;
  } else {
    // A thread stopped by force may have held any lock, the heap's among them:
    // its object (and handle) are left as they are, never freed.
    ::TerminateThread(m_pCommThread->m_hThread, 0);
  }
  m_pCommThread = nullptr;
  m_nCommThreadId = 0;
  m_hNoticeWnd = NULL;
  // A later connect has nobody to push to.
  Connection.SetNotifyThread(0);
}

// FALSE means that the message was not queued: a heap text in wParam then still belongs to the
// caller, which must free it.
BOOL CGameApp::PostToCommThread(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_nCommThreadId == 0) return FALSE;
  return ::PostThreadMessageA(m_nCommThreadId, message, wParam, lParam);
}

void CGameApp::ShowNotice(LPCTSTR text, BOOL show) {
  if (m_nCommThreadId == 0) return;
  if (!show) {
    PostToCommThread(WM_NOTICE_HIDE, 0, 0);
    return;
  }
  char* block = NewNoticeBlock(text);
  if (!PostToCommThread(WM_NOTICE_SHOW, (WPARAM)block, 0)) FreeNoticeText(block);
}

void CGameApp::ShowNoticeFor(LPCTSTR text, int seconds) {
  if (m_nCommThreadId == 0) return;
  char* block = NewWholeNoticeText(text);
  if (!PostToCommThread(WM_NOTICE_SHOW, (WPARAM)block, seconds > 0 ? seconds : 0)) FreeNoticeText(block);
}

void CGameApp::SetNoticeText(LPCTSTR text) {
  if (m_nCommThreadId == 0) return;
  char* block = NewNoticeBlock(text);
  if (!PostToCommThread(WM_NOTICE_TEXT, (WPARAM)block, 0)) FreeNoticeText(block);
}

// ---- sounds ----

void CGameApp::PlayGameSound(UINT soundId, UINT flags) {
  // Resource ids are 16 bits wide; without the range test the cast below would turn 0x10001 into
  // sound 1.
  if (IsGameSoundSilenced(Settings, soundId) || soundId > 0xFFFF) return;
  PlaySoundResource((WORD)soundId, flags);
}

// ---- notice downloads ----

BOOL CGameApp::QueueNoticeDownload(HWND hWnd) {
  // With eight records pending a ninth is refused.
  if (NoticeDownloads.GetCount() >= kMaxPendingDownloads) return FALSE;
  CString host = FieldText(Room.NoticeHost, sizeof(Room.NoticeHost));
  host.TrimLeft();
  host.TrimRight();
  if (host.IsEmpty()) return FALSE;
  CString folder = GetTempFolder();
  if (folder.IsEmpty()) return FALSE;
  // The counter goes up with each call that gets this far, so repeated downloads of one notice
  // file pass different numbers for the local name.
  CString local = MakeNoticeLocalName(folder, Room.NoticeFileNo, Launch.GameId, ++m_nDownloadSequence);
  NoticeDownload* record = NewNoticeDownload(hWnd, WM_NOTICE_DOWNLOADED, host, MakeNoticePath(Launch.GameId), local);
  if (record == nullptr) return FALSE;
  // Listed before the worker starts, since TakeDownloadedNotice accepts only listed records. If
  // the start fails, pos takes the entry out again and the record is freed here.
  POSITION pos = NoticeDownloads.AddTail(record);
  if (!StartNoticeDownload(record)) {
    NoticeDownloads.RemoveAt(pos);
    FreeNoticeDownload(record);
    return FALSE;
  }
  return TRUE;
}

void CGameApp::RemoveNoticeDownload(NoticeDownload* record) {
  POSITION pos = record != nullptr ? NoticeDownloads.Find(record) : NULL;
  if (pos == NULL) return;
  NoticeDownloads.RemoveAt(pos);
  // The record is freed here only when the release says so; otherwise the worker that still uses
  // it does that.
  if (ReleaseNoticeDownload(record)) FreeNoticeDownload(record);
}

// Works in two passes: the first asks all workers to stop, so that they wind down side by side
// under one shared wait; the second empties the list. Three slow workers thus cost at most
// maxWaitMs together, not three times that.
void CGameApp::RemoveAllNoticeDownloads(DWORD maxWaitMs) {
  HANDLE workers[MAXIMUM_WAIT_OBJECTS];
  DWORD count = 0;
  for (POSITION pos = NoticeDownloads.GetHeadPosition(); pos != NULL;) {
    NoticeDownload* record = NoticeDownloads.GetNext(pos);
    ::InterlockedExchange(&record->CancelAsked, 1);
    // One wait takes at most MAXIMUM_WAIT_OBJECTS handles (64); the queue limit of 8 stays well
    // below that.
    if (record->Worker != NULL && count < MAXIMUM_WAIT_OBJECTS) workers[count++] = record->Worker;
  }
  // Skipped for no handles, since the call fails on a count of 0. TRUE waits for all of them, and
  // the result is ignored because the release below deals with workers that still run.
  if (count > 0) ::WaitForMultipleObjects(count, workers, TRUE, maxWaitMs);
  while (!NoticeDownloads.IsEmpty()) {
    NoticeDownload* record = NoticeDownloads.RemoveHead();
    if (ReleaseNoticeDownload(record)) FreeNoticeDownload(record);
  }
}

// Checks that the posted address is in the list and that its worker has finished, and only then
// takes the record out. From that point the record is freed whatever becomes of the file. *text is
// filled only on success.
BOOL CGameApp::TakeDownloadedNotice(WPARAM wParam, CString* text) {
  if (text != nullptr) text->Empty();
  // Only an address from our own list is ever looked at.
  NoticeDownload* record = reinterpret_cast<NoticeDownload*>(wParam);
  POSITION pos = record != nullptr ? NoticeDownloads.Find(record) : NULL;
  if (pos == NULL) return FALSE;
  // Exchanging a value for itself changes nothing: this is an atomic read of State.
  if (::InterlockedCompareExchange(&record->State, NOTICE_FINISHED, NOTICE_FINISHED) != NOTICE_FINISHED)
    return FALSE;  // its worker has not posted it: not this message's to take
  NoticeDownloads.RemoveAt(pos);
  BOOL got = FALSE;
  if (record->Done == 1 && record->Reserved == 0) {
    HANDLE h = ::CreateFileA(record->LocalFile, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD size = ::GetFileSize(h, NULL);
      // INVALID_FILE_SIZE marks a failed query; empty files and those above kMaxNoticeBytes are
      // refused before a buffer is asked for.
      if (size != INVALID_FILE_SIZE && size > 0 && size <= kMaxNoticeBytes && text != nullptr) {
        char* buffer = text->GetBuffer((int)size);
        DWORD read = 0;
        if (::ReadFile(h, buffer, size, &read, NULL) && read == size) {
          // The length is given because the bytes read have no terminating zero that could be
          // searched for.
          text->ReleaseBuffer((int)size);
          got = TRUE;
        } else {
          // A failed or short read leaves the text empty, not half filled.
          text->ReleaseBuffer(0);
        }
      }
      ::CloseHandle(h);
    }
  }
  // The file handle is closed by now; it was opened without delete sharing, so an open one would
  // block the deletion.
  FreeNoticeDownload(record);  // also deletes the local file
  return got;
}

// ---- portraits ----

void CGameApp::BuildPortraitLists() {
  // Both lists are dropped first, so a repeated call rebuilds them instead of adding more entries.
  PortraitsLarge.DeleteImageList();
  PortraitsSmall.DeleteImageList();
  UINT flags = ILC_COLORDDB | ILC_MASK;
  PortraitsLarge.Create(32, 32, flags, 4, 1);
  PortraitsSmall.Create(16, 16, flags, 4, 1);
  CString folder = GetPortraitFolder();
  HICON appIcon = LoadIcon(IDI_GAME);
  for (int chair = 0; chair < kSeatCount; ++chair) {
    int index = -1;
    if (!folder.IsEmpty()) {
      CString path;
      // The file name comes from the chair's portrait number: 7 gives "7_0.bmp".
      path.Format("%s%d_0.bmp", (LPCTSTR)folder, Players[chair].Portrait);
      // Loaded at the list's size, so that a picture of another size is one entry.
      HBITMAP hBitmap = (HBITMAP)::LoadImageA(NULL, path, IMAGE_BITMAP, 32, 32, LR_LOADFROMFILE);
      if (hBitmap != NULL) {
        CBitmap bitmap;
        // The CBitmap takes over the handle and deletes it at the end of the block; the image list
        // keeps its own copy of the picture.
        bitmap.Attach(hBitmap);
        // Pixels of this colour become the transparent part of the entry.
        index = PortraitsLarge.Add(&bitmap, RGB(0, 128, 128));
      }
    }
    if (index < 0 && appIcon != NULL) index = PortraitsLarge.Add(appIcon);
    // Entry i must stay chair i's, so a missing icon still takes its place.
    if (index < 0) index = PortraitsLarge.Add(::LoadIconA(NULL, MAKEINTRESOURCEA(32512)));
    // The small picture is made from the large entry, whichever source that came from, so both
    // lists show the same portrait. The extracted icon is a new one and must be destroyed here.
    HICON icon = index >= 0 ? PortraitsLarge.ExtractIcon(index) : NULL;
    if (icon != NULL) {
      PortraitsSmall.Add(icon);
      ::DestroyIcon(icon);
    }
  }
}

// ---- the lobby's sign ----

struct CGameApp::PendingSign {
  int32_t UserId;
  HANDLE Event;
  uint32_t Token;
  char Answer[kSignTextLimit + 1];
};

// Publishes a request, posts its token to the lobby and blocks until OnSignAnswer sets the event
// on the notice thread or SignWaitMs runs out. It must not be called on the notice thread, which
// has to stay free to receive the answer.
CString CGameApp::RequestSign() {
  HWND lobby = GetLobbyWindow();
  // Without a window for the answer to reach no answer can come: nothing to wait for.
  if (lobby == NULL || m_hNoticeWnd == NULL || !::IsWindow(m_hNoticeWnd)) return CString();
  CWaitCursor wait;
  // The request lives on this stack frame, so other threads may reach it only through
  // m_pPendingSign and under the lock.
  PendingSign request;
  memset(&request, 0, sizeof request);
  request.UserId = Launch.UserId;
  request.Event = ::CreateEventA(NULL, TRUE, FALSE, NULL);
  if (request.Event == NULL) return CString();
  ::EnterCriticalSection(&m_signLock);
  // Unique among this client's requests: a late answer to an old one never matches.
  request.Token = ++m_nSignTokens;
  // Zero is skipped when the counter wraps: after 4294967295 comes 1.
  if (request.Token == 0) request.Token = ++m_nSignTokens;
  // Published before the post, so that even an immediate answer finds it.
  m_pPendingSign = &request;
  ::LeaveCriticalSection(&m_signLock);
  // The token travels as a signed value; OnSignAnswer casts it back to unsigned, so tokens above
  // 0x7FFFFFFF still match.
  BOOL posted = ::PostMessageA(lobby, WM_LOBBY_GETSIGN, (WPARAM)m_hNoticeWnd, (LPARAM)(int32_t)request.Token);
  // A failed post is treated like a failed wait and gives an empty sign without delay.
  DWORD got = posted ? ::WaitForSingleObject(request.Event, SignWaitMs) : WAIT_FAILED;
  ::EnterCriticalSection(&m_signLock);
  // Withdrawn under the lock before the event is closed and the frame goes. An answer being stored
  // is finished by then, and a later one finds no request.
  m_pPendingSign = nullptr;
  CString sign = got == WAIT_OBJECT_0 ? CString(request.Answer) : CString();
  ::LeaveCriticalSection(&m_signLock);
  ::CloseHandle(request.Event);
  return sign;
}

// Runs on the notice thread. The payload is deciphered and parsed outside the lock, which is held
// just to match the token, copy the sign and wake the waiting thread.
void CGameApp::OnSignAnswer(const void* data, DWORD size) {
  CGameApp* app = s_pApp;
  if (app == nullptr || data == nullptr) return;
  std::vector<BYTE> plain = DecipherLobbyPayload(app->GetLobbyKey(), data, size);
  SignAnswer answer;
  CString sign;
  if (!ReadSignAnswer(plain, size, &answer, &sign)) return;
  ::EnterCriticalSection(&app->m_signLock);
  PendingSign* request = app->m_pPendingSign;
  if (request != nullptr && request->Token == (uint32_t)answer.Token) {
    // For another user Answer keeps the zeros from RequestSign, so the sign comes out empty. A
    // sign that is too long is cut at kSignTextLimit characters and still terminated.
    if (answer.UserId == request->UserId) lstrcpynA(request->Answer, sign, sizeof request->Answer);
    // Another user's answer ends the wait too, with no sign.
    ::SetEvent(request->Event);
  }
  ::LeaveCriticalSection(&app->m_signLock);
}

CString CGameApp::MakeSignedUrl(LPCTSTR url, BOOL bSign) {
  // The sign tells the web server who the user is: only the platform's own hosts get it.
  if (!bSign || !IsSignedHost(url)) return CString(url != NULL ? url : "");
  // The lobby is asked only at this point, so an address that stays unsigned does not cost the
  // wait.
  return AppendSignQuery(url, Launch.UserId, RequestSign());
}

void CGameApp::OpenUrlInBrowser(LPCTSTR lpszUrl, int bSigned) {
  // Shown before the address is built, because a signed one may block this thread for up to
  // SignWaitMs; the notice has its own thread and can appear meanwhile.
  ShowNoticeFor("正在打开网页，请稍候……", 2);
  OpenUrlInWebBrowser(MakeSignedUrl(lpszUrl, bSigned));
}

// ---- dialogs ----

int CGameApp::TimedMessageBox(LPCTSTR text, int seconds, int style) {
  CTimedMsgDlg dlg(AfxGetMainWnd());
  dlg.SetTitle(FieldText(Launch.WindowTitle, sizeof(Launch.WindowTitle)));
  dlg.SetText(text);
  dlg.SetSeconds(seconds);
  dlg.SetStyle(style);
  // Any result but IDOK becomes IDCANCEL, including the -1 of a dialog that could not be created.
  return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}

// The dialog works on copies of the settings, so leaving it by any way but IDOK changes nothing.
// Accepted values are changed in memory; writing them to the ini file is left to WriteSettings.
INT_PTR CGameApp::RunSettingsDialog(CWnd* pParent) {
  CGameSetDlg dlg(pParent);
  dlg.SortFlag = Settings.SortFlag;
  dlg.Silence = Settings.Silence;
  dlg.SilenceForPass = Settings.SilenceForPass;
  dlg.RejectKanPaiAsk = Settings.RejectKanPaiAsk;
  INT_PTR result = dlg.DoModal();
  if (result == IDOK) {
    Settings.SortFlag = dlg.SortFlag;
    Settings.Silence = dlg.Silence;
    Settings.SilenceForPass = dlg.SilenceForPass;
    Settings.RejectKanPaiAsk = dlg.RejectKanPaiAsk;
  }
  return result;
}
