#include "frame/GameFrameApp.h"

#include <process.h>
#include <shellapi.h>

#include <cstring>
#include <functional>

#include "frame/CountdownMsgBox.h"
#include "frame/CountdownMsgWnd.h"
#include "frame/FrameMessages.h"
#include "frame/FrameRules.h"
#include "frame/GameCommThread.h"
#include "net/AesCodec.h"
#include "net/IniFileLock.h"
#include "net/PacketCodec.h"
#include "net/LobbyPaths.h"
#include "net/NetMessage.h"
#include "net/NetUtil.h"
#include "net/NoticeFile.h"
#include "net/WinUtil.h"

namespace {

const COLORREF kPortraitMask = 0x808000;
const UINT kDefaultPortraitIcon = 151;
const int kNoticeOpeningSeconds = 15;

CString ProgramFolder() {
  char module[MAX_PATH] = "";
  DWORD n = ::GetModuleFileNameA(NULL, module, sizeof(module));
  // A result equal to the buffer size means a cut path, which could name a wrong folder, so it
  // counts as a failure.
  if (n == 0 || n >= sizeof(module)) return CString();
  char folder[MAX_PATH] = "";
  if (!GetPathPart(module, PATH_DRIVE | PATH_DIR, folder)) return CString();
  return CString(folder);
}

// Posts a heap text to the notice thread; the text is freed here when the post
// fails (the thread frees it otherwise).
void PostNoticeText(DWORD threadId, LPCTSTR text, int seconds) {
  // A listed copy: the thread frees only texts handed out this way.
  char* copy = NewWholeNoticeText(text);
  if (threadId == 0 || !::PostThreadMessageA(threadId, WM_FRAME_NOTICE_SHOW, (WPARAM)copy, (LPARAM)seconds))
    FreeNoticeText(copy);
}

}  // namespace

CGameFrameApp* GetGameFrameApp() { return dynamic_cast<CGameFrameApp*>(AfxGetApp()); }

CGameFrameApp::CGameFrameApp()
    : m_nDisplayMode(0),
      m_bStandalone(0),
      m_bExitNoticeOff(0),
      m_nProgramTooOld(0),
      m_nUpdateVersion(0),
      m_bLostWhileSeated(0),
      m_nGameId(0),
      m_hLobbyWnd(NULL),
      m_nUserId(0),
      m_nTableNo(0),
      m_nChair(0),
      m_nLookOn(0),
      m_hPortraits(NULL),
      m_hPortraits2(NULL),
      m_bHaveLobbyKey(FALSE) {
  memset(m_lobbyKey, 0, sizeof(m_lobbyKey));
  ::InitializeCriticalSection(&m_csJobs);
}

CGameFrameApp::~CGameFrameApp() {
  // The frame's end has waited for its openings already: what is done is freed
  // here, what still runs is left to its worker, which never touches the list or
  // its lock.
  ReleaseBrowserJobs(NULL, 0);
  ::DeleteCriticalSection(&m_csJobs);
  ::SecureZeroMemory(m_lobbyKey, sizeof(m_lobbyKey));
}

CString CGameFrameApp::BuildPageUrl(LPCTSTR lpszUrl, int bSigned) { return CString(lpszUrl != nullptr ? lpszUrl : ""); }

// ---- texts and paths ----

CString CGameFrameApp::GetRoomName() const { return FrameFieldText(m_table.Room.RoomName, sizeof(m_table.Room.RoomName)); }

CString CGameFrameApp::GetTableName() const {
  return FrameFieldText(m_table.Room.TableName, sizeof(m_table.Room.TableName));
}

CString CGameFrameApp::GetNoticeHost() const {
  return FrameFieldText(m_table.Room.NoticeHost, sizeof(m_table.Room.NoticeHost));
}

CString CGameFrameApp::GetTempFolder() const {
  CString folder = ProgramFolder();
  // Without this return the temp folder would be made relative to the current directory.
  if (folder.IsEmpty()) return folder;
  folder += "temp\\";
  ::CreateDirectoryA(folder, NULL);
  return folder;
}

CString CGameFrameApp::GetIniPath() const {
  CString path;
  path.Format("%s%s.ini", (LPCTSTR)ProgramFolder(), (LPCTSTR)m_strGameCode);
  return path;
}

CString CGameFrameApp::GetSkinPath() const {
  char value[MAX_PATH + 1] = "";
  // The game's ini is shared with its other copies, which may be rewriting it.
  const CString ini = GetIniPath();
  CIniFileLock lock(ini);
  ::GetPrivateProfileStringA("SKIN", "Path", "", value, MAX_PATH, ini);
  return CString(value);
}

CString CGameFrameApp::GetSkinWebUrl() const { return MakeSkinWebUrl(m_strWebRoot, m_strGameCode); }

CString CGameFrameApp::GetPortraitFolder() const {
  CString folder;
  folder.Format("%sShare\\Image\\portrait\\", (LPCTSTR)GetLobbyFolder());
  return folder;
}

// ---- the table data ----

int CGameFrameApp::ApplyTableSnapshot(const void* data, size_t size) {
  return m_table.Apply(data, size, m_nUserId, m_nChair, m_nLookOn);
}

// ---- portraits ----

void CGameFrameApp::LoadSeatPortraits() {
  for (int chair = 0; chair < kFrameSeats; ++chair) {
    const PlayerInfo* seat = m_table.GetSeat(chair);
    // User id 0 marks a free seat. AddPortrait skips numbers it has already mapped, so a repeated
    // call loads just the new ones.
    if (seat != nullptr && seat->UserId != 0) AddPortrait(seat->Portrait);
  }
}

// Tries the portrait's bitmap file first and the default icon second, then maps the portrait
// number to its image index. With five images in the list, portrait 12 is read from 12_0.bmp, gets
// index 5 and is mapped as 12 to 5. When neither source gives an image nothing is mapped, so a
// later call tries again.
void CGameFrameApp::AddPortrait(int portrait) {
  int index = -1;
  if (m_hPortraits == NULL || m_mapPortraits.Lookup(portrait, index)) return;
  CString file;
  file.Format("%s%d_0.bmp", (LPCTSTR)GetPortraitFolder(), portrait);
  if (PathExists(file, FALSE)) {
    HBITMAP bitmap = (HBITMAP)::LoadImageA(NULL, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (bitmap != NULL) {
      index = ImageList_AddMasked(m_hPortraits, bitmap, kPortraitMask);
      ::DeleteObject(bitmap);
    }
  }
  if (index < 0) {
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDefaultPortraitIcon));
    if (icon != NULL) {
      index = ImageList_AddIcon(m_hPortraits, icon);
      ::DestroyIcon(icon);
    }
  }
  if (index < 0) return;
  // The same picture is appended to the second list, so that one index fits both as long as they
  // grow together.
  if (m_hPortraits2 != NULL) {
    HICON copy = ImageList_GetIcon(m_hPortraits, index, ILD_NORMAL);
    if (copy != NULL) {
      ImageList_AddIcon(m_hPortraits2, copy);
      ::DestroyIcon(copy);
    }
  }
  m_mapPortraits.SetAt(portrait, index);
}

int CGameFrameApp::GetPortraitIndex(int portrait) const {
  int index = -1;
  return m_mapPortraits.Lookup(portrait, index) ? index : -1;
}

// ---- the lobby ----

void CGameFrameApp::SetLobbyKey(const BYTE key[16]) {
  memcpy(m_lobbyKey, key, sizeof(m_lobbyKey));
  m_bHaveLobbyKey = TRUE;
}

// Calls the codec twice: without an output buffer to learn the size needed, then to write. On
// FALSE, out is left empty. A length of 40 is refused (40 % 16 is 8), while 48 passes; 0x7FFFFFF0
// is the largest multiple of 16 that still fits the int the codec takes.
BOOL CGameFrameApp::DecipherLobbyData(const void* data, size_t size, std::vector<BYTE>* out) const {
  out->clear();
  if (!m_bHaveLobbyKey || data == nullptr || size == 0 || size % 16 != 0 || size > 0x7FFFFFF0) return FALSE;
  CAesCodec codec;
  int needed = 0;
  const int flags = CODEC_AES | CODEC_DECODE;
  if (!codec.Transform(m_lobbyKey, 128, static_cast<const BYTE*>(data), (int)size, nullptr, &needed, flags) ||
      needed < (int)size)
    return FALSE;
  out->resize((size_t)needed);
  if (!codec.Transform(m_lobbyKey, 128, static_cast<const BYTE*>(data), (int)size, out->data(), &needed, flags)) {
    out->clear();
    return FALSE;
  }
  // The codec may ask for more room than the data fills, so the result is cut back to the input's
  // length.
  out->resize(size);
  return TRUE;
}

void CGameFrameApp::NotifyLobby(HWND hGameWnd) {
  if (m_bExitNoticeOff || m_bStandalone) return;
  ExitNoticeValues values = {WindowToken(hGameWnd), m_nUserId, m_nTableNo, m_nChair, m_nProgramTooOld,
                             m_nLookOn, m_bLostWhileSeated, m_nGameId, m_nUpdateVersion};
  ExitNotice notice = MakeExitNotice(values);
  if (m_hLobbyWnd == NULL || !::IsWindow(m_hLobbyWnd)) return;
  // WM_COPYDATA has to be sent, not posted: the notice lies on this stack and is valid just during
  // the call. The limit of 5000 ms keeps a lobby that does not answer from holding up the game's
  // exit.
  COPYDATASTRUCT cds;
  cds.dwData = ExitNoticeType(m_bLostWhileSeated);
  cds.cbData = sizeof(notice);
  cds.lpData = &notice;
  DWORD_PTR result = 0;
  ::SendMessageTimeoutA(m_hLobbyWnd, WM_COPYDATA, (WPARAM)hGameWnd, (LPARAM)&cds, SMTO_NORMAL, 5000, &result);
}

int CGameFrameApp::PostToLobby(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostToLobbyWindow(message, wParam, lParam);
}

// ---- the notice thread ----

BOOL CGameFrameApp::StartNoticeThread() { return CGameCommThread::Start(); }

CGameCommThread* CGameFrameApp::GetNoticeThread() const { return CGameCommThread::GetRunning(); }

void CGameFrameApp::ShowNotice(LPCTSTR text, int show) {
  DWORD id = CGameCommThread::GetRunningId();
  if (id == 0) return;
  if (!show) {
    ::PostThreadMessageA(id, WM_FRAME_NOTICE_SHOW, 0, 0);
    return;
  }
  PostNoticeText(id, text, 0);
}

void CGameFrameApp::ShowNoticeFor(LPCTSTR text, int seconds) {
  DWORD id = CGameCommThread::GetRunningId();
  if (id == 0) return;
  PostNoticeText(id, text, seconds > 0 ? seconds : 0);
}

void CGameFrameApp::StopNoticeThread() { CGameCommThread::Stop(1000); }

// ---- the browser ----

namespace {

volatile LONG g_liveBrowserJobs = 0;

// The worker is done with the job: the application's to free.
bool IsFinished(FrameBrowserJob* job) {
  return ::InterlockedCompareExchange(&job->State, BROWSER_JOB_FINISHED, BROWSER_JOB_FINISHED) == BROWSER_JOB_FINISHED;
}

}  // namespace

FrameBrowserJob::FrameBrowserJob() : Window(NULL), Worker(NULL), State(BROWSER_JOB_RUNNING) {
  ::InterlockedIncrement(&g_liveBrowserJobs);
}

FrameBrowserJob::~FrameBrowserJob() { ::InterlockedDecrement(&g_liveBrowserJobs); }

LONG FrameBrowserJob::GetLiveCount() { return ::InterlockedCompareExchange(&g_liveBrowserJobs, 0, 0); }

void CGameFrameApp::OpenUrlInBrowser(LPCTSTR lpszUrl, int bSigned) {
  BeginWaitCursor();
  ShowNoticeFor(MakeOpeningNotice(lpszUrl), kNoticeOpeningSeconds);
  FreeUnreportedBrowserJobs();
  FrameBrowserJob* job = new FrameBrowserJob;
  CWnd* main = AfxGetMainWnd();
  job->Window = main != nullptr ? main->m_hWnd : NULL;
  job->Url = BuildPageUrl(lpszUrl, bSigned);
  // The worker starts once the job is listed with its handle: from then on the
  // application may let go of it at any time.
  uintptr_t thread = _beginthreadex(NULL, 0, BrowserThread, job, CREATE_SUSPENDED, NULL);
  if (thread == 0) {
    delete job;
  } else if (job->Window == NULL) {
    // Nobody would report it: the worker's alone, from start to end.
    ::ResumeThread((HANDLE)thread);
    ::CloseHandle((HANDLE)thread);
  } else {
    job->Worker = (HANDLE)thread;
    ::EnterCriticalSection(&m_csJobs);
    m_jobs.push_back(job);
    ::LeaveCriticalSection(&m_csJobs);
    ::ResumeThread((HANDLE)thread);
  }
  EndWaitCursor();
}

UINT __stdcall CGameFrameApp::BrowserThread(void* param) {
  FrameBrowserJob* job = static_cast<FrameBrowserJob*>(param);
  OpenUrlInWebBrowser(job->Url, TRUE);
  HWND window = job->Window;
  if (window == NULL) {
    delete job;  // never listed
    return 0;
  }
  if (::InterlockedCompareExchange(&job->State, BROWSER_JOB_FINISHED, BROWSER_JOB_RUNNING) != BROWSER_JOB_RUNNING) {
    // Given up by the application, which closed our handle: nobody else will
    // free the job, and the application may be gone.
    delete job;
    return 0;
  }
  // From here on the job is the application's; only its address goes out. A post
  // that fails leaves it listed, to be freed with its window's jobs.
  ::PostMessageA(window, WM_FRAME_BROWSER_DONE, (WPARAM)job, 0);
  return 0;
}

int CGameFrameApp::GetPendingBrowserJobs() {
  ::EnterCriticalSection(&m_csJobs);
  int count = (int)m_jobs.size();
  ::LeaveCriticalSection(&m_csJobs);
  return count;
}

const FrameBrowserJob* CGameFrameApp::GetPendingBrowserJob(int index) {
  ::EnterCriticalSection(&m_csJobs);
  const FrameBrowserJob* job = index >= 0 && (size_t)index < m_jobs.size() ? m_jobs[(size_t)index] : nullptr;
  ::LeaveCriticalSection(&m_csJobs);
  return job;
}

std::vector<FrameBrowserJob*> CGameFrameApp::UnlistBrowserJobs(const std::function<bool(FrameBrowserJob*)>& which) {
  std::vector<FrameBrowserJob*> unlisted;
  ::EnterCriticalSection(&m_csJobs);
  for (size_t i = 0; i < m_jobs.size();) {
    if (which(m_jobs[i])) {
      unlisted.push_back(m_jobs[i]);
      m_jobs.erase(m_jobs.begin() + (ptrdiff_t)i);
    } else {
      ++i;
    }
  }
  ::LeaveCriticalSection(&m_csJobs);
  return unlisted;
}

FrameBrowserJob* CGameFrameApp::TakeBrowserJob(WPARAM wParam) {
  FrameBrowserJob* named = reinterpret_cast<FrameBrowserJob*>(wParam);
  if (named == nullptr) return nullptr;
  // A job whose worker still runs is not taken, whoever names it.
  std::vector<FrameBrowserJob*> taken =
      UnlistBrowserJobs([named](FrameBrowserJob* job) { return job == named && IsFinished(job); });
  if (taken.empty()) return nullptr;
  if (named->Worker != NULL) {
    ::CloseHandle(named->Worker);
    named->Worker = NULL;
  }
  return named;
}

void CGameFrameApp::ReleaseBrowserJobs(HWND hWnd, DWORD waitMs) {
  std::vector<FrameBrowserJob*> released =
      UnlistBrowserJobs([hWnd](FrameBrowserJob* job) { return hWnd == NULL || job->Window == hWnd; });
  if (waitMs > 0) {
    HANDLE workers[MAXIMUM_WAIT_OBJECTS];
    DWORD count = 0;
    for (FrameBrowserJob* job : released)
      if (job->Worker != NULL && count < MAXIMUM_WAIT_OBJECTS) workers[count++] = job->Worker;
    if (count > 0) ::WaitForMultipleObjects(count, workers, TRUE, waitMs);
  }
  for (FrameBrowserJob* job : released) {
    // Read before letting go: an abandoned job may be gone at once.
    HANDLE worker = job->Worker;
    BOOL finished =
        ::InterlockedCompareExchange(&job->State, BROWSER_JOB_ABANDONED, BROWSER_JOB_RUNNING) != BROWSER_JOB_RUNNING;
    if (worker != NULL) ::CloseHandle(worker);
    if (finished) delete job;
  }
}

void CGameFrameApp::FreeUnreportedBrowserJobs() {
  for (FrameBrowserJob* job :
       UnlistBrowserJobs([](FrameBrowserJob* job) { return IsFinished(job) && !::IsWindow(job->Window); })) {
    if (job->Worker != NULL) ::CloseHandle(job->Worker);
    delete job;
  }
}

// ---- the connection ----

void CGameFrameApp::Disconnect() {
  CGameFrameConnection* connection = GetConnection();
  if (connection != nullptr) connection->Disconnect();
}

// ---- countdown boxes ----

int CGameFrameApp::ShowCountdownBox(LPCTSTR text, LPCTSTR ok, LPCTSTR cancel, int* seconds, int type,
                                    int extraHeight, int extraWidth, int okOnly, int okFocused) {
  // The template is fixed at construction and the setters run before DoModal creates the window.
  // seconds works both ways: a caller passing 20 starts the box at 20 and gets back what the box
  // reports at the end, while null starts it at 10 and returns nothing.
  CCountdownMsgBox box(okFocused ? kCountdownTemplateOkFocused : kCountdownTemplate, AfxGetMainWnd());
  box.SetCaptions(ok, cancel);
  box.SetTextColor(0);
  box.SetText(text);
  box.SetSeconds(seconds != nullptr ? *seconds : 10);
  box.SetType(type);
  box.SetExtraHeight(extraHeight);
  box.SetExtraWidth(extraWidth);
  box.SetOkOnly(okOnly);
  box.SetOkFocused(okFocused);
  int code = (int)box.DoModal();
  if (seconds != nullptr) *seconds = box.GetSeconds();
  return code;
}

void CGameFrameApp::ShowCountdownWnd(LPCTSTR text, LPCTSTR ok, LPCTSTR cancel, int seconds, int type,
                                     int extraHeight, int extraWidth, int okOnly, int okFocused) {
  // Lives on the heap because it outlasts this call. All settings come before CreateAndShow, since
  // the object may already be gone when that returns.
  CCountdownMsgWnd* wnd = new CCountdownMsgWnd;
  wnd->SetCaptions(ok, cancel);
  wnd->SetText(text);
  wnd->SetSeconds(seconds);
  wnd->SetType(type);
  wnd->SetExtraHeight(extraHeight);
  wnd->SetExtraWidth(extraWidth);
  wnd->SetOkOnly(okOnly);
  wnd->SetOkFocused(okFocused);
  wnd->CreateAndShow();  // deletes itself when closed, or at once when it could not be made
}
