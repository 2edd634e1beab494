/*
 * Shows one user's record in a window that is hidden, not destroyed, between uses. SetUserInfo
 * copies the record, rebuilds a one-picture image list and writes the texts; OnEraseBkgnd then
 * paints the white ground and the portrait. The image list is made in OnInitDialog, so a record
 * set before the window exists is stored but neither its portrait nor its texts are loaded.
 */
#include "client/panes/UserInfoDlg.h"

#include <cstring>

#include "client/GameApp.h"
#include "client/panes/PlayerDialogIds.h"
#include "client/panes/PortraitFile.h"
#include "client/panes/ShowUserRequest.h"
#include "client/panes/UserInfoFields.h"
#include "net/ResourceSound.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CUserInfoDlg, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_STN_CLICKED(IDC_INFO_CLOSE, OnCloseClicked)
  ON_STN_CLICKED(IDC_INFO_REFRESH, OnRefreshClicked)
END_MESSAGE_MAP()

CUserInfoDlg::CUserInfoDlg() : CDialog(IDD_USER_INFO), m_ppHolder(nullptr) {
  memset(&m_info, 0, sizeof m_info);
  m_white.CreateSolidBrush(RGB(255, 255, 255));
}

CUserInfoDlg::~CUserInfoDlg() {}

CUserInfoDlg* CUserInfoDlg::Open(CWnd* parent, CUserInfoDlg*& holder) {
  CUserInfoDlg* dlg = new CUserInfoDlg();
  holder = dlg;
  // Set before Create, because a failed creation can already run PostNcDestroy, which clears the
  // holder through this pointer.
  dlg->m_ppHolder = &holder;
  if (dlg->Create(parent)) return dlg;
  // A window that half existed has deleted the object on its way out (and cleared
  // the holder); one that never existed leaves it here.
  if (holder == dlg) {
    holder = nullptr;
    delete dlg;
  }
  return nullptr;
}

BOOL CUserInfoDlg::Create(CWnd* parent) { return CDialog::Create(IDD_USER_INFO, parent); }

void CUserInfoDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INFO_REFRESH, m_refresh);
  DDX_Control(pDX, IDC_INFO_CLOSE, m_close);
}

BOOL CUserInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // ILC_MASK lets the list treat kPortraitMask pixels as transparent when a bitmap is added.
  m_portrait.Create(kPortraitSize, kPortraitSize, ILC_MASK | ILC_COLORDDB, 1, 1);
  return TRUE;
}

void CUserInfoDlg::PostNcDestroy() {
  // A holder that already names another dialog is left alone.
  if (m_ppHolder != nullptr && *m_ppHolder == this) *m_ppHolder = nullptr;
  delete this;
}

void CUserInfoDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CUserInfoDlg::LoadPortrait() {
  // The loop below empties the list so that the next picture gets index 0, the one OnEraseBkgnd
  // draws.
  if (m_portrait.GetSafeHandle() == NULL) return;
  while (m_portrait.GetImageCount() > 0) m_portrait.Remove(0);
  CGameApp* app = CGameApp::Get();
  HBITMAP file = app != NULL ? LoadPortraitBitmap(app->GetPortraitFolder(), m_info.Portrait) : NULL;
  int added = -1;
  if (file != NULL) {
    CBitmap bitmap;
    // The CBitmap now owns the handle and frees it at the end of the block; the list keeps its own
    // copy.
    bitmap.Attach(file);
    added = m_portrait.Add(&bitmap, kPortraitMask);
  }
  // Still -1 when there was no file or the list refused it; both cases fall back to the game's
  // icon.
  if (added < 0) {
    HICON icon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_GAME), IMAGE_ICON,
                                     kPortraitSize, kPortraitSize, 0);
    if (icon != NULL) {
      m_portrait.Add(icon);
      ::DestroyIcon(icon);
    }
  }
}

void CUserInfoDlg::SetUserInfo(const PlayerInfo& record) {
  m_info = record;
  LoadPortrait();
  if (m_hWnd == NULL) return;
  UserInfoField fields[kUserInfoFieldCount];
  BuildUserInfoFields(m_info, fields);
  for (const UserInfoField& field : fields) SetDlgItemText(field.ControlId, field.Text);
  CRect portrait(kPortraitX, kPortraitY, kPortraitX + kPortraitSize, kPortraitY + kPortraitSize);
  // Erasing must be requested, since the portrait is drawn only in OnEraseBkgnd; the area is x 10
  // to 42, y 4 to 36.
  InvalidateRect(&portrait, TRUE);
}

BOOL CUserInfoDlg::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  if (m_portrait.GetSafeHandle() != NULL && m_portrait.GetImageCount() > 0)
    m_portrait.DrawEx(pDC, 0, CPoint(kPortraitX, kPortraitY), CSize(kPortraitSize, kPortraitSize), CLR_DEFAULT,
                      CLR_DEFAULT, ILD_NORMAL);
  return TRUE;
}

HBRUSH CUserInfoDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // The link statics colour themselves; the labels and the read-only fields stand
  // on the white ground.
  LRESULT result = 0;
  if (pWnd != NULL && ReflectLastMsg(pWnd->m_hWnd, &result) && result != 0) return (HBRUSH)result;
  pDC->SetBkColor(RGB(255, 255, 255));
  // The brush is a member because Windows uses it after this call returns.
  return (HBRUSH)m_white.GetSafeHandle();
}

void CUserInfoDlg::OnCloseClicked() {
  ::ReleaseCapture();
  PlayResourceSound(IDW_CLICK);
  ShowWindow(SW_HIDE);
}

void CUserInfoDlg::OnRefreshClicked() {
  ::ReleaseCapture();
  PlayResourceSound(IDW_CLICK);
  // Without a lobby window nothing is posted and the shown record stays.
  PostShowUserRequest(m_info.UserId);
}
