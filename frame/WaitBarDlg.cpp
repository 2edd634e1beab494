#include "frame/WaitBarDlg.h"

#include <cstring>
#include <vector>

#include "frame/FrameMessages.h"
#include "frame/FrameRules.h"
#include "frame/FrameSignRequests.h"
#include "frame/GameCommThread.h"
#include "frame/GameFrameApp.h"
#include "net/HandOutList.h"

namespace {
const UINT kBarPeriodMs = 200;
const DWORD kSkinValueChars = 258;

// The path copies sent to the dialogs and not yet taken. Never destroyed: the
// notice thread may still take one while the process ends.
CHandOutList& SkinPaths() {
  static CHandOutList* paths = new CHandOutList;
  return *paths;
}
}  // namespace

BEGIN_MESSAGE_MAP(CWaitBarDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_FRAME_SKINPATH, OnSkinPath)
  ON_WM_COPYDATA()
END_MESSAGE_MAP()

CWaitBarDlg::CWaitBarDlg() : m_nHideTimer(0), m_hBackground(NULL) {}

CWaitBarDlg::~CWaitBarDlg() {
  if (m_hBackground != NULL) ::DeleteObject(m_hBackground);
}

BOOL CWaitBarDlg::Create(CWnd* pParent) { return CDialog::Create(kWaitBarDlgTemplate, pParent); }

void CWaitBarDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kWaitBarDlgBarId, m_bar);
}

BOOL CWaitBarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bar.Start(kBarPeriodMs);
  CGameFrameApp* app = GetGameFrameApp();
  SendSkinPath(m_hWnd, app != nullptr ? (LPCTSTR)app->GetSkinPath() : "");
  return TRUE;
}

void CWaitBarDlg::ShowText(LPCTSTR text, int seconds) {
  Invalidate(TRUE);
  SetDlgItemText(kWaitBarDlgTextId, text);
  PlaceOverGame();
  SetForegroundWindow();
  ShowWindow(SW_SHOWNORMAL);
  UINT period = TimerPeriodMs(seconds);
  if (period != 0) {
    // Restarts the countdown, so that an earlier notice's timer does not hide this one too soon.
    if (m_nHideTimer != 0) KillTimer(m_nHideTimer);
    m_nHideTimer = SetTimer(kHideTimer, period);
  }
}

void CWaitBarDlg::PlaceOverGame() {
  // The dialog's parent is the thread's hidden window, which lies anywhere: the
  // notice goes over the game's frame (the window the thread relays to), or over
  // the middle of the screen while there is none.
  RECT work;
  if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return;
  RECT box, game;
  if (!::GetWindowRect(m_hWnd, &box)) return;
  HWND frame = CGameCommThread::GetForwardWindow();
  // The game's rectangle is filled only when every test before it holds; a minimised or hidden
  // frame would give a useless position, so the box is then placed without it.
  BOOL overGame = frame != NULL && ::IsWindowVisible(frame) && !::IsIconic(frame) && ::GetWindowRect(frame, &game);
  POINT at = PlaceNoticeBox(box, overGame ? &game : nullptr, work);
  ::SetWindowPos(m_hWnd, NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWaitBarDlg::SendSkinPath(HWND dialog, LPCTSTR path) {
  if (dialog == NULL || !::IsWindow(dialog)) return FALSE;
  char* copy = new char[MAX_PATH];
  memset(copy, 0, MAX_PATH);
  lstrcpynA(copy, path != nullptr ? path : "", MAX_PATH);
  SkinPaths().Add(copy);
  ::SendMessageA(dialog, WM_FRAME_SKINPATH, (WPARAM)copy, 0);
  // Still listed: the dialog never took it, and it is still ours.
  if (SkinPaths().Take(copy)) {
    delete[] copy;
    return FALSE;
  }
  return TRUE;
}

LRESULT CWaitBarDlg::OnSkinPath(WPARAM wParam, LPARAM) {
  // A value that is no copy of SendSkinPath names nothing to write or free.
  char* path = SkinPaths().TakeAs<char>(wParam);
  if (wParam != 0 && path == nullptr) return 0;
  if (path != nullptr) {
    path[MAX_PATH - 1] = 0;
    m_strSkinIni = path;
    delete[] path;
  } else {
    m_strSkinIni.Empty();
  }
  LoadSkin();
  Invalidate(TRUE);
  return 0;
}

void CWaitBarDlg::LoadSkin() {
  char background[kSkinValueChars + 1] = "", peak[kSkinValueChars + 1] = "", base[kSkinValueChars + 1] = "";
  if (!m_strSkinIni.IsEmpty()) {
    ::GetPrivateProfileStringA("BitmapResource", "CommDlgBK", "", background, kSkinValueChars, m_strSkinIni);
    ::GetPrivateProfileStringA("CommColors", "WaitBarfg", "", peak, kSkinValueChars, m_strSkinIni);
    ::GetPrivateProfileStringA("CommColors", "WaitBarbg", "", base, kSkinValueChars, m_strSkinIni);
  }
  WaitBarSkinLook look = MakeWaitBarSkinLook(m_strSkinIni, background, peak, base);
  if (m_hBackground != NULL) {
    ::DeleteObject(m_hBackground);
    // Cleared at once, so that a skin without a background leaves no handle to a deleted bitmap.
    m_hBackground = NULL;
  }
  if (!look.BackgroundPath.IsEmpty())
    m_hBackground = (HBITMAP)::LoadImageA(NULL, look.BackgroundPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  m_bar.SetColors(look.Peak, look.Base);
}

void CWaitBarDlg::DrawBackground(CDC* pDC, const CRect& rect) {
  BITMAP info;
  // Without a bitmap, or if its size cannot be read or no memory DC can be made, the rectangle
  // gets the plain button colour.
  if (m_hBackground != NULL && ::GetObjectA(m_hBackground, sizeof(info), &info) != 0 && info.bmWidth != 0) {
    CDC memory;
    if (memory.CreateCompatibleDC(pDC)) {
      // The previous object is selected back after the copy, since a bitmap still selected into a
      // DC cannot be deleted, and LoadSkin and OnDestroy delete this one.
      HGDIOBJ old = ::SelectObject(memory.m_hDC, m_hBackground);
      pDC->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, info.bmWidth, info.bmHeight,
                      SRCCOPY);
      ::SelectObject(memory.m_hDC, old);
      return;
    }
  }
  pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
}

BOOL CWaitBarDlg::OnEraseBkgnd(CDC* pDC) {
  if (m_hBackground == NULL) return (BOOL)Default();
  CRect rect;
  GetClientRect(&rect);
  DrawBackground(pDC, rect);
  return TRUE;
}

void CWaitBarDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  // The background covers the whole client area, so the bar has to be drawn after it.
  DrawBackground(&dc, rect);
  m_bar.Draw();
}

HBRUSH CWaitBarDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Transparent text and a hollow brush let the background show behind the static controls.
  if (nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)::GetStockObject(NULL_BRUSH);
  }
  return brush;
}

void CWaitBarDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  Default();
  // The bar runs only while the dialog is visible.
  if (bShow)
    m_bar.Start(kBarPeriodMs);
  else
    m_bar.Stop();
}

void CWaitBarDlg::OnTimer(UINT_PTR nIDEvent) {
  // Other timer events pass to the default handling untouched.
  if (m_nHideTimer != 0 && nIDEvent == m_nHideTimer) {
    ShowWindow(SW_HIDE);
    KillTimer(m_nHideTimer);
    m_nHideTimer = 0;
  }
  Default();
}

void CWaitBarDlg::OnDestroy() {
  if (m_hBackground != NULL) {
    ::DeleteObject(m_hBackground);
    // Set to NULL because the destructor also deletes a bitmap that is still set.
    m_hBackground = NULL;
  }
  if (m_nHideTimer != 0) {
    KillTimer(m_nHideTimer);
    m_nHideTimer = 0;
  }
  CDialog::OnDestroy();
}

BOOL CWaitBarDlg::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  CGameFrameApp* app = GetGameFrameApp();
  // Data with another dwData, or data that fails to decipher, completes no request; the default
  // handling follows in every case.
  if (pCopyDataStruct != nullptr && pCopyDataStruct->dwData == FRAME_LOBBY_SIGN && app != nullptr) {
    std::vector<BYTE> answer;
    if (app->DecipherLobbyData(pCopyDataStruct->lpData, pCopyDataStruct->cbData, &answer))
      CompleteFrameSignRequest(answer.data(), answer.size());
  }
  return (BOOL)Default();
}
