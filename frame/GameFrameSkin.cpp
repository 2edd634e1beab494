// CGameFrameWnd: skins and notice files.
#include <cstring>

#include "frame/FrameMessages.h"
#include "frame/FrameRules.h"
#include "frame/GameCommThread.h"
#include "frame/GameFrameApp.h"
#include "frame/GameFrameWnd.h"
#include "net/HandOutList.h"
#include "net/NoticeDownload.h"
#include "net/NoticeFile.h"
#include "net/WinUtil.h"
#include "platform/skin/vlSkin.h"

// ---- skins ----

namespace {

// The rectangles that SendSkinMenu is sending now: any other address in the
// message (another process can send it too) names nothing of ours.
CHandOutList& SkinMenuRects() {
  // Built on first use and shared by sender and handler: SendSkinMenu is static, so it has no
  // frame object to keep the list in.
  static CHandOutList rects;
  return rects;
}

}  // namespace

LRESULT CGameFrameWnd::SendSkinMenu(HWND frame, const int32_t rect[4]) {
  if (frame == NULL || rect == nullptr) return 0;
  // The send returns only after the handler has run, so the rectangle stays listed for exactly as
  // long as OnSkinMenu may read it. A posted message would arrive with its address already taken
  // off.
  CHandOutList::Scope listed(SkinMenuRects(), rect);
  return ::SendMessageA(frame, WM_FRAME_SKINMENU, reinterpret_cast<WPARAM>(rect), 0);
}

LRESULT CGameFrameWnd::OnSkinMenu(WPARAM wParam, LPARAM) {
  CGameFrameApp* app = GetGameFrameApp();
  CGameSkin* skin = app != nullptr ? app->GetSkin() : nullptr;
  const int32_t* given = static_cast<const int32_t*>(FindOwnSentRecord(SkinMenuRects(), wParam));
  if (skin == nullptr || given == nullptr) return 1;
  CRect frame;
  GetWindowRect(&frame);
  int x = 0, y = 0;
  // Of the four values only the bottom edge, given[3], goes into the position; left, top and right
  // have no effect on it.
  SkinMenuPoint(frame, given[3], ::GetSystemMetrics(SM_CXSCREEN), &x, &y);
  int command = skin->TrackMenu(x, y, GetSkinMenuFlags());
  // Posted, so the skin change runs from the message loop and not inside the caller's
  // SendSkinMenu. A result of 0 or less posts nothing.
  if (command > 0) PostMessage(WM_FRAME_SKINCMD, (WPARAM)command, 0);
  return 1;
}

LRESULT CGameFrameWnd::OnSkinCommand(WPARAM wParam, LPARAM) {
  CGameFrameApp* app = GetGameFrameApp();
  if (app == nullptr) return 0;
  // -2 is a command to ignore, -1 opens the skin web page, and other values are keys into
  // m_mapSkins.
  int index = SkinCommandIndex((int)wParam);
  if (index == -2) return 0;
  CWaitCursor wait;
  if (index == -1) {
    app->OpenUrlInBrowser(app->GetSkinWebUrl(), 0);
    return 0;
  }
  CGameSkin* skin = app->GetSkin();
  if (skin == nullptr) return 0;
  CString path;
  skin->m_mapSkins.Lookup(index, path);
  // An index missing from the map leaves path empty and ends here, as does choosing the skin
  // already in use, whatever the case of its path.
  if (path.IsEmpty() || !PathExists(path, FALSE) || path.CompareNoCase(skin->GetCurrentPath()) == 0) return 0;
  ShowWindow(SW_MINIMIZE);
  // Stored before the timer starts, because the kSkinTimer branch of OnTimer reads the path back
  // from the skin object and passes it to ApplySkin, which also restores the minimized window.
  skin->m_strCurrentPath = path;
  SetTimer(kSkinTimer, 1);
  return 0;
}

// Gives the path to the skin object, the communication thread's dialog and the skin library in
// turn, then calls the game's hook. An exception skips the steps that remain, but the window is
// still restored.
void CGameFrameWnd::ApplySkin(LPCTSTR iniPath) {
  CGameFrameApp* app = GetGameFrameApp();
  CString path = iniPath != nullptr ? iniPath : "";
  try {
    CGameSkin* skin = app != nullptr ? app->GetSkin() : nullptr;
    if (skin != nullptr) skin->Load(path);
    CGameCommThread* thread = CGameCommThread::GetRunning();
    HWND dialog = thread != nullptr ? thread->GetDialogWindow() : NULL;
    CWaitBarDlg::SendSkinPath(dialog, path);
    SkinApplyPath(path, 1);
    OnSkinApplied();
  } catch (...) {
    AfxDiscardCaughtException();
  }
  ShowWindow(SW_RESTORE);
  CRect rect;
  GetWindowRect(&rect);
  // A frame already in its normal state gets no size change from SW_RESTORE, so WM_SIZE is sent by
  // hand to have it laid out again.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
}

// ---- notice files ----

BOOL CGameFrameWnd::QueueNoticeDownload() {
  CGameFrameApp* app = GetGameFrameApp();
  // A record counts until its completion message is handled: with eight still listed, a ninth
  // request returns FALSE.
  if (app == nullptr || m_downloads.GetCount() >= kMaxPendingDownloads) return FALSE;
  CString host = app->GetNoticeHost();
  host.TrimLeft();
  host.TrimRight();
  CString folder = app->GetTempFolder();
  if (host.IsEmpty() || folder.IsEmpty()) return FALSE;
  // A file of its own per download: two downloads never write one file.
  CString local = MakeNoticeLocalName(folder, app->GetNoticeId(), app->GetGameId(), ++m_nDownloadSequence);
  NoticeDownload* record =
      NewNoticeDownload(m_hWnd, WM_FRAME_NOTICE_DOWNLOADED, host, MakeNoticePath(app->GetGameId()), local);
  if (record == nullptr) return FALSE;
  record->CutOversized = TRUE;
  // A room of the frame's games may store its notice host with the scheme.
  record->HostMayHaveScheme = TRUE;
  // Listed before the worker starts, since OnNoticeDownloaded accepts only listed records; a
  // failed start takes it off again and frees it.
  POSITION pos = m_downloads.AddTail(record);
  if (!StartNoticeDownload(record)) {
    m_downloads.RemoveAt(pos);
    FreeNoticeDownload(record);
    return FALSE;
  }
  return TRUE;
}

LRESULT CGameFrameWnd::OnNoticeDownloaded(WPARAM wParam, LPARAM) {
  // Only a record of this frame's list, and one its worker has let go of.
  NoticeDownload* record = reinterpret_cast<NoticeDownload*>(wParam);
  // Find compares pointer values only, so wParam is not dereferenced until it is known to be a
  // listed record.
  POSITION pos = record != nullptr ? m_downloads.Find(record) : NULL;
  if (pos == NULL) return 0;
  // Swapping a value for itself changes nothing: this is an atomic read with a memory barrier,
  // made before the record's results are read. A record not yet finished stays listed.
  if (::InterlockedCompareExchange(&record->State, NOTICE_FINISHED, NOTICE_FINISHED) != NOTICE_FINISHED) return 0;
  m_downloads.RemoveAt(pos);
  CString text;
  BOOL got = FALSE;
  if (record->Done == 1 && record->Reserved == 0) {
    HANDLE h = ::CreateFileA(record->LocalFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD size = ::GetFileSize(h, NULL);
      // An empty file is refused along with an oversized one, which also keeps &bytes[0] pointing
      // at a real buffer for ReadFile.
      if (size != INVALID_FILE_SIZE && size > 0 && size <= kMaxNoticeBytes) {
        std::string bytes(size, '\0');
        DWORD read = 0;
        if (::ReadFile(h, &bytes[0], size, &read, NULL) && read == size) {
          text = CString(bytes.c_str());  // cut at its first NUL
          got = TRUE;
        }
      }
      ::CloseHandle(h);
    }
  }
  FreeNoticeDownload(record);  // also deletes the local file
  // The text is a copy, so it can be shown after the record and its file are gone.
  if (got) ShowNoticeText(text);
  return 0;
}

void CGameFrameWnd::ShowNoticeText(LPCTSTR text) {
  IGameChatView* chat = GetChatView();
  if (chat != nullptr) chat->AppendNotice(text);
}

// Cancels every download first and then waits once, so waitMs limits the whole wait and not each
// worker. With waitMs 0 it does not wait at all.
void CGameFrameWnd::StopAllDownloads(DWORD waitMs) {
  HANDLE workers[MAXIMUM_WAIT_OBJECTS];
  DWORD count = 0;
  for (POSITION pos = m_downloads.GetHeadPosition(); pos != NULL;) {
    NoticeDownload* record = m_downloads.GetNext(pos);
    ::InterlockedExchange(&record->CancelAsked, 1);
    if (record->Worker != NULL && count < MAXIMUM_WAIT_OBJECTS) workers[count++] = record->Worker;
  }
  if (count > 0 && waitMs > 0) ::WaitForMultipleObjects(count, workers, TRUE, waitMs);
  while (!m_downloads.IsEmpty()) {
    NoticeDownload* record = m_downloads.RemoveHead();
    // The result decides ownership: on nonzero the frame frees the record here, otherwise it only
    // drops its pointer.
    if (ReleaseNoticeDownload(record)) FreeNoticeDownload(record);
  }
}
