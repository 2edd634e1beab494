#include "client/panes/LookRequestDlg.h"

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "client/panes/PlayerDialogIds.h"
#include "client/panes/PortraitFile.h"
#include "net/ResourceSound.h"
#include "net/TextUtil.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CLookRequestDlg, CSlideNotifyDlg)
  ON_STN_CLICKED(IDC_LOOK_AGREE, OnAgree)
  ON_STN_CLICKED(IDC_LOOK_REFUSE, OnRefuse)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLookNoticeList CLookRequestDlg::s_open;

CLookRequestDlg::CLookRequestDlg(CWnd* owner)
    : m_hOwner(owner != NULL ? owner->GetSafeHwnd() : NULL), m_hLoaded(NULL), m_hShown(NULL), m_askerId(0) {
  m_defaultPortrait.LoadBitmap(IDB_DEFAULT_PORTRAIT);
}

CLookRequestDlg::~CLookRequestDlg() {
  // The static lets go of the pictures when the window goes; a notice that never
  // had a window still holds the file's.
  if (m_hLoaded != NULL) ::DeleteObject(m_hLoaded);
}

void CLookRequestDlg::DoDataExchange(CDataExchange* pDX) {
  CSlideNotifyDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOOK_NAME, m_name);
  DDX_Control(pDX, IDC_LOOK_REFUSE, m_refuse);
  DDX_Control(pDX, IDC_LOOK_AGREE, m_agree);
}

BOOL CLookRequestDlg::OnInitDialog() {
  CSlideNotifyDlg::OnInitDialog();
  s_open.Add(this, m_askerId);
  CGameApp* app = CGameApp::Get();
  // An asker who is not (or no longer) listed as a watcher shows the default
  // portrait and no name: never another watcher's.
  int slot = app != NULL ? app->FindLookOnIndex(m_askerId) : -1;
  CString name;
  if (slot >= 0) {
    const PlayerInfo& asker = app->LookOns[slot];
    name = FieldText(asker.UserName, sizeof asker.UserName);
    m_hLoaded = LoadPortraitBitmap(app->GetPortraitFolder(), asker.Portrait);
  }
  ShowPortrait(m_hLoaded != NULL ? m_hLoaded : (HBITMAP)m_defaultPortrait.GetSafeHandle());

  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  m_agree.SetColors(black, black, white);
  m_refuse.SetColors(black, black, white);
  m_name.SetColors(white, white, white);
  m_name.SetHoverCursor(NULL);
  m_name.SetWindowText(name);
  return TRUE;
}

void CLookRequestDlg::ShowPortrait(HBITMAP bitmap) {
  HBITMAP previous = (HBITMAP)SendDlgItemMessage(IDC_LOOK_PORTRAIT, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
  m_hShown = bitmap;
  // A picture that the static made of its own (a template's bitmap) is freed with
  // it replaced; the dialog's own two are freed by the dialog.
  if (previous != NULL && previous != bitmap && previous != m_hLoaded &&
      previous != (HBITMAP)m_defaultPortrait.GetSafeHandle())
    ::DeleteObject(previous);
}

void CLookRequestDlg::CloseNoticeOf(int32_t askerId) {
  // Only notices with a window are listed, each by the object itself.
  CLookRequestDlg* notice = static_cast<CLookRequestDlg*>(s_open.Find(askerId));
  if (notice != nullptr && notice->m_hWnd != NULL) notice->DestroyWindow();
}

void CLookRequestDlg::OnDestroy() {
  s_open.Remove(this);
  ShowPortrait(NULL);
  if (m_hLoaded != NULL) ::DeleteObject(m_hLoaded);
  m_hLoaded = NULL;
  CSlideNotifyDlg::OnDestroy();
}

void CLookRequestDlg::Answer(BOOL agree) {
  ::ReleaseCapture();
  PlayResourceSound(IDW_CLICK);
  StartHide();
  if (agree && m_hOwner != NULL && ::IsWindow(m_hOwner))
    ::PostMessage(m_hOwner, WM_ALLOW_LOOK, (WPARAM)(uint32_t)m_askerId, 1);
}

void CLookRequestDlg::OnAgree() { Answer(TRUE); }

void CLookRequestDlg::OnRefuse() { Answer(FALSE); }
