// One notice-file download: its record, and the worker thread that fetches the
// file into a local file of its own and posts the record back to the window it
// names, with the message it names. Windows only.
//
// Ownership: while the worker runs the record is its own; once it has posted the
// record (or failed to), it never touches it again and the record belongs to the
// application's list, which frees it. When the application gives up a download
// that is still running (at exit), the worker frees the record itself as it ends.
#pragma once

#include <cstdint>

#include "platform/afx/WinTypes.h"

struct NoticeDownload {
  HWND NotifyWindow;
  UINT NotifyMessage;  // posted with the record as wParam
  int32_t Reserved;  // 0
  int32_t Done;      // 1 when the local file holds the whole notice
  char Host[64];
  char Path[260];
  char LocalFile[260];

  // Set by the creator before the start: a notice past the size limit is cut
  // there and kept, rather than refused.
  BOOL CutOversized;
  // Set by the creator before the start: the host may carry its own http:// (see
  // MakeNoticeUrl).
  BOOL HostMayHaveScheme;

  // Bookkeeping between the worker and the application.
  HANDLE Worker;             // the worker thread, closed by the application
  volatile LONG State;       // NoticeDownloadState
  volatile LONG CancelAsked; // the worker stops at its next step
};

enum NoticeDownloadState {
  NOTICE_RUNNING = 0,    // the worker owns the record
  NOTICE_FINISHED = 1,   // the worker is done with it; the application frees it
  NOTICE_ABANDONED = 2,  // the application let go; the worker frees it
};

// A zeroed record for a download of http://host/path into localFile, to notify
// hWnd with message. Texts longer than their fields are refused (null).
NoticeDownload* NewNoticeDownload(HWND hWnd, UINT message, const char* host, const char* path, const char* localFile);

// Starts the worker (the record's Worker is set). FALSE when no thread could be
// started: the record is untouched and still the caller's.
BOOL StartNoticeDownload(NoticeDownload* record);

// The application lets go of a record. TRUE when the worker had finished with
// it (the caller frees it now: FreeNoticeDownload); FALSE when the worker still
// runs: its handle is closed here, it frees the record itself, and the caller
// must not touch the record again.
BOOL ReleaseNoticeDownload(NoticeDownload* record);

// Closes the worker handle, deletes a local file left behind, and frees.
void FreeNoticeDownload(NoticeDownload* record);

// The worker's routine (the record as its argument).
unsigned __stdcall NoticeDownloadThread(void* record);

// The network waits of one download (connect, send, receive), in milliseconds.
const DWORD kNoticeNetTimeoutMs = 10000;
