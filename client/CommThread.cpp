#include "client/CommThread.h"

#include "client/AppMessages.h"
#include "net/NetMessageRelay.h"
#include "net/MsgConnection.h"
#include "net/NoticeFile.h"

IMPLEMENT_DYNCREATE(CCommThread, CWinThread)

BEGIN_MESSAGE_MAP(CCommThread, CWinThread)
  ON_THREAD_MESSAGE(WM_COMM_QUIT, OnQuit)
  ON_THREAD_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
  ON_THREAD_MESSAGE(WM_NOTICE_SHOW, OnShowNotice)
  ON_THREAD_MESSAGE(WM_NOTICE_HIDE, OnHideNotice)
  ON_THREAD_MESSAGE(WM_NOTICE_TEXT, OnSetNoticeText)
END_MESSAGE_MAP()

namespace {

// Takes a heap text of a thread message: its copy, the block freed. A value that
// names no block the application posted (another process's message) gives no
// text, and nothing is read or freed.
BOOL TakeText(WPARAM wParam, CString* text) {
  char* block = TakeNoticeText(wParam);
  if (block == nullptr) return FALSE;
  *text = block;
  delete[] block;
  return TRUE;
}

}  // namespace

CCommThread::CCommThread() : m_hReady(NULL), m_hNoticeWnd(NULL) {}

CCommThread::~CCommThread() {}

BOOL CCommThread::InitInstance() {
  BOOL made = m_wndHidden.CreateEx(0, AfxRegisterWndClass(0), "", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL);
  if (made) {
    m_pMainWnd = &m_wndHidden;
    // A failed dialog leaves m_hNoticeWnd NULL, which is how the creator learns of it.
    if (m_dlg.Create(&m_wndHidden)) m_hNoticeWnd = m_dlg.m_hWnd;
  }
  if (m_hReady != NULL) ::SetEvent(m_hReady);
  // Without its hidden window the thread still relays server messages; the
  // notice calls then find no dialog and do nothing.
  return TRUE;
}

void CCommThread::OnQuit(WPARAM, LPARAM) {
  if (m_dlg.m_hWnd != NULL) m_dlg.DestroyWindow();
  // Cleared first because MFC posts a quit message when a thread's main window is destroyed;
  // AfxEndThread below does the ending.
  m_pMainWnd = nullptr;
  if (m_wndHidden.m_hWnd != NULL) m_wndHidden.DestroyWindow();
  AfxEndThread(0);
}

void CCommThread::OnNetMessage(WPARAM wParam, LPARAM lParam) { RelayNetMessage(wParam, lParam); }

void CCommThread::OnShowNotice(WPARAM wParam, LPARAM lParam) {
  CString text;
  if (!TakeText(wParam, &text)) return;
  if (m_dlg.m_hWnd != NULL) m_dlg.ShowText(text, (int)lParam);
}

void CCommThread::OnHideNotice(WPARAM, LPARAM) {
  if (m_dlg.m_hWnd != NULL) m_dlg.HideNotice();
}

void CCommThread::OnSetNoticeText(WPARAM wParam, LPARAM) {
  CString text;
  if (!TakeText(wParam, &text)) return;
  if (m_dlg.m_hWnd != NULL) m_dlg.SetText(text);
}
