#include "net/NoticeDownload.h"

#include <afxinet.h>
#include <process.h>

#include <cstring>

#include "net/NoticeFile.h"

namespace {

// Refuses text that does not fit instead of truncating it: with the terminator counted, an 8-byte
// field takes at most 7 characters. Null counts as empty text.
BOOL CopyField(char* dest, size_t destSize, const char* src) {
  if (src == nullptr) src = "";
  size_t length = strlen(src);
  if (length >= destSize) return FALSE;
  memcpy(dest, src, length + 1);
  return TRUE;
}

// Exchanging 0 for 0 changes nothing and serves as an atomic read.
BOOL Cancelled(NoticeDownload* record) { return ::InterlockedCompareExchange(&record->CancelAsked, 0, 0) != 0; }

// The session and the file of one fetch, closed and deleted however the fetch
// ends: a failed allocation or a thrown exception included.
class CFetchHandles {
public:
  CFetchHandles() : session(nullptr), file(nullptr) {}
  ~CFetchHandles() {
    // The file goes before the session it was opened from. Its Close may throw, and an exception
    // leaving a destructor during unwinding would end the process.
    if (file != nullptr) {
      try {
        file->Close();
      } catch (...) {
        AfxDiscardCaughtException();
      }
      delete file;
    }
    if (session != nullptr) {
      session->Close();
      delete session;
    }
  }
  CFetchHandles(const CFetchHandles&) = delete;
  CFetchHandles& operator=(const CFetchHandles&) = delete;

  CInternetSession* session;
  CStdioFile* file;
};

// Reads the download into collector; FALSE when it is no notice (or failed).
BOOL FetchNotice(NoticeDownload* record, CNoticeAccumulator* collector) {
  BOOL accepted = FALSE;
  try {
    CString url = MakeNoticeUrl(record->Host, record->Path, record->HostMayHaveScheme);
    CFetchHandles handles;
    handles.session = new CInternetSession(NULL, 1, PRE_CONFIG_INTERNET_ACCESS);
    handles.session->SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, kNoticeNetTimeoutMs);
    handles.session->SetOption(INTERNET_OPTION_SEND_TIMEOUT, kNoticeNetTimeoutMs);
    handles.session->SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, kNoticeNetTimeoutMs);
    handles.file = handles.session->OpenURL(url, 1, INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD);
    char piece[1023];
    for (;;) {
      if (Cancelled(record)) break;
      UINT n = handles.file->Read(piece, sizeof(piece));
      if (n == 0) {
        accepted = collector->Finish();
        break;
      }
      if (!collector->Append(piece, n)) {
        if (collector->GetState() == CNoticeAccumulator::CUT) accepted = collector->Finish();
        break;
      }
    }
  } catch (...) {
    // A download that threw (a network error, memory) is no notice.
    AfxDiscardCaughtException();
    accepted = FALSE;
  }
  return accepted;
}

BOOL StoreNotice(const char* localFile, const std::string& bytes) {
  HANDLE h = ::CreateFileA(localFile, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  BOOL ok = ::WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, NULL) && written == bytes.size();
  ::CloseHandle(h);
  // A short write counts as failure too, so no partial notice stays on disk.
  if (!ok) ::DeleteFileA(localFile);
  return ok;
}

}  // namespace

NoticeDownload* NewNoticeDownload(HWND hWnd, UINT message, const char* host, const char* path, const char* localFile) {
  NoticeDownload* record = new NoticeDownload();
  // Leaves Worker null and LocalFile empty, the values FreeNoticeDownload tests for. This suits
  // plain data members only.
  memset(record, 0, sizeof(*record));
  record->NotifyWindow = hWnd;
  record->NotifyMessage = message;
  if (!CopyField(record->Host, sizeof(record->Host), host) || !CopyField(record->Path, sizeof(record->Path), path) ||
      !CopyField(record->LocalFile, sizeof(record->LocalFile), localFile)) {
    delete record;
    return nullptr;
  }
  return record;
}

BOOL StartNoticeDownload(NoticeDownload* record) {
  unsigned id = 0;
  // Created suspended so that Worker is set before the thread can finish and hand over the record.
  // On failure the record stays with the caller.
  uintptr_t h = _beginthreadex(NULL, 0, NoticeDownloadThread, record, CREATE_SUSPENDED, &id);
  if (h == 0) return FALSE;
  record->Worker = (HANDLE)h;
  ::ResumeThread(record->Worker);
  return TRUE;
}

BOOL ReleaseNoticeDownload(NoticeDownload* record) {
  // Read before letting go: an abandoned record may be gone at once.
  HANDLE worker = record->Worker;
  // TRUE means the worker had already finished and the caller must still free the record; after
  // FALSE the worker deletes it.
  if (::InterlockedCompareExchange(&record->State, NOTICE_ABANDONED, NOTICE_RUNNING) != NOTICE_RUNNING) return TRUE;
  if (worker != NULL) ::CloseHandle(worker);
  return FALSE;
}

void FreeNoticeDownload(NoticeDownload* record) {
  if (record == nullptr) return;
  if (record->Worker != NULL) ::CloseHandle(record->Worker);
  // The downloaded file goes with the record, so its content must be used before this call.
  if (record->LocalFile[0] != 0) ::DeleteFileA(record->LocalFile);
  delete record;
}

unsigned __stdcall NoticeDownloadThread(void* param) {
  NoticeDownload* record = static_cast<NoticeDownload*>(param);
  try {
    CNoticeAccumulator collector(record->CutOversized);
    if (FetchNotice(record, &collector) && !Cancelled(record) && StoreNotice(record->LocalFile, collector.GetBytes()))
      record->Done = 1;
  } catch (...) {
    record->Done = 0;
  }
  // Copied first, because the application may free the record as soon as State reads
  // NOTICE_FINISHED.
  HWND hWnd = record->NotifyWindow;
  UINT message = record->NotifyMessage;
  if (::InterlockedCompareExchange(&record->State, NOTICE_FINISHED, NOTICE_RUNNING) != NOTICE_RUNNING) {
    // Given up by the application, which closed the thread handle: nobody else
    // will free the record.
    if (record->LocalFile[0] != 0) ::DeleteFileA(record->LocalFile);
    delete record;
    return 0;
  }
  // From here on the record is the application's; only its address goes out.
  ::PostMessage(hWnd, message, (WPARAM)record, 0);
  return 0;
}
