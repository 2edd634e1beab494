#include "client/panes/GameCtrlBar.h"

#include <mmsystem.h>

#include "client/GameApp.h"
#include "client/panes/AdvertPages.h"
#include "client/panes/ChatBarResources.h"
#include "client/panes/ChatMessages.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CGameCtrlBar, CPictureDialogBar)

BEGIN_MESSAGE_MAP(CGameCtrlBar, CPictureDialogBar)
  ON_WM_SIZE()
  ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
END_MESSAGE_MAP()

namespace {

// The ids and pictures of the buttons, in the bar's order.
const UINT kButtonIds[kCtrlBarButtons] = {IDC_BAR_RULES, IDC_BAR_SETTINGS, IDC_BAR_HELP, IDC_BAR_EXIT};
const UINT kButtonBitmaps[kCtrlBarButtons] = {IDB_BAR_RULES, IDB_BAR_SETTINGS, IDB_BAR_HELP, IDB_BAR_EXIT};
// The pictures hold no pure red: they are drawn opaque over the bar's copy.
const COLORREF kTransparent = 0x0000FF;

}  // namespace

CGameCtrlBar::CGameCtrlBar() : m_nBannerRight(0), m_nButtonWidth(0) {
  m_buttons[0] = &m_rules;
  m_buttons[1] = &m_settings;
  m_buttons[2] = &m_help;
  m_buttons[3] = &m_exit;
}

CGameCtrlBar::~CGameCtrlBar() {}

BOOL CGameCtrlBar::CreateBar(CWnd* pParent, UINT nID) {
  return Create(pParent, IDD_CTRLBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, nID);
}

void CGameCtrlBar::DoDataExchange(CDataExchange* pDX) {
  CPictureDialogBar::DoDataExchange(pDX);
  for (int i = 0; i < kCtrlBarButtons; ++i) DDX_Control(pDX, kButtonIds[i], *m_buttons[i]);
}

int CGameCtrlBar::GetScreenWidth() const { return ::GetSystemMetrics(SM_CXSCREEN); }

void CGameCtrlBar::OnInitBar() {
  SetBkColor(kBarColour, 1);
  SetDrawMode(0, 0);
  HMODULE module = AfxGetResourceHandle();
  for (int i = 0; i < kCtrlBarButtons; ++i) {
    m_buttons[i]->SetBitmapImages(kButtonBitmaps[i], kTransparent, kButtonBitmaps[i], kTransparent);
    m_buttons[i]->SetTransparent(FALSE);
    // Each button takes its picture's size: the template's dialog units follow the
    // dialog font's metrics, which differ from system to system, and wider buttons
    // would no longer fit beside the banner on a screen 800 pixels wide.
    if (m_buttons[i]->m_hWnd != NULL)
      m_buttons[i]->SetWindowPos(NULL, 0, 0, kBarPictureWidth, kBarPictureHeight, SWP_NOMOVE | SWP_NOZORDER);
  }
  for (int i = 0; i < kCtrlBarButtons; ++i)
    m_buttons[i]->SetButtonSound(MAKEINTRESOURCEA(IDW_BAR_BUTTON), module, 0, TRUE);
  m_banner.ReplaceStatic(IDC_BAR_BANNER, this);
  m_nBannerRight = BannerRightEdge(GetScreenWidth());
  CRect banner = BannerRect(m_nBannerRight);
  if (m_banner.m_hWnd != NULL)
    m_banner.SetWindowPos(NULL, banner.left, banner.top, banner.Width(), banner.Height(), SWP_NOZORDER);
  CRect help;
  m_help.GetClientRect(&help);
  m_nButtonWidth = help.Width();
  CRect client;
  GetClientRect(&client);
  LayoutButtons(client.Width(), kCtrlBarButtonTop);
}

void CGameCtrlBar::LayoutButtons(int w, int y) {
  int lefts[kCtrlBarButtons];
  CtrlBarButtonLefts(w, m_nBannerRight, m_nButtonWidth, lefts);
  for (int i = 0; i < kCtrlBarButtons; ++i) {
    if (m_buttons[i]->m_hWnd == NULL) continue;
    m_buttons[i]->SetWindowPos(NULL, lefts[i], y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  }
}

void CGameCtrlBar::OnDrawBar(CDC* pDC) {
  // The buttons copy what was just painted beneath them; a copy that cannot be taken
  // leaves a button on its colours, never the paint unfinished.
  for (int i = 0; i < kCtrlBarButtons; ++i) {
    try {
      if (m_buttons[i]->m_hWnd != NULL) m_buttons[i]->CaptureBackground(pDC);
    } catch (CException* e) {
      e->Delete();
    } catch (...) {
    }
  }
}

void CGameCtrlBar::OnSize(UINT nType, int cx, int cy) {
  CPictureDialogBar::OnSize(nType, cx, cy);
  if (!CtrlBarFitsButtons(cx, m_nBannerRight, m_nButtonWidth)) return;
  LayoutButtons(cx, kCtrlBarButtonTop);
  CRect right(m_nBannerRight, 0, cx, cy);
  InvalidateRect(&right, TRUE);
}

LRESULT CGameCtrlBar::OnGameEntered(WPARAM, LPARAM) {
  CGameApp* app = CGameApp::Get();
  if (app == nullptr || m_banner.m_hWnd == NULL) return 0;
  m_strBanner = ChooseAdvertPage(ReadAdvertUrl(app->GameIniPath, TRUE), app->Room, app->Launch.GameId, TRUE);
  if (!m_strBanner.IsEmpty()) m_banner.Navigate2(m_strBanner, 0, NULL, NULL, NULL, 0);
  return 0;
}
