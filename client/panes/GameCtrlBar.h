// CGameCtrlBar: the main frame's control bar (dialog bar 131) on the bar's steel
// blue: a web banner over the left three quarters of the screen's width and four
// picture buttons (rules, settings, help, exit) spread evenly over the rest. The
// buttons' commands (1003, 1004, 1001, 1002) go to the frame. The banner stays blank
// until the client has entered its table (WM_GAME_ENTERED).
#pragma once

#include <afxext.h>

#include "client/panes/CtrlBarLayout.h"
#include "ui/HtmlCtrl.h"
#include "ui/ImageButton.h"
#include "ui/PictureDialogBar.h"

class CGameCtrlBar : public CPictureDialogBar {
  DECLARE_DYNAMIC(CGameCtrlBar)

public:
  CGameCtrlBar();
  ~CGameCtrlBar() override;

  // Dialog bar 131, docked at the top of the frame, with the given id.
  BOOL CreateBar(CWnd* pParent, UINT nID);

  // Navigates the banner to WWW1 of section ADVERT in dorq.ini, or by default to
  // "http://<room's advert host>/advert/banner/<game id>/qd.htm".
  LRESULT OnGameEntered(WPARAM wParam = 0, LPARAM lParam = 0);

  // Places the buttons over the bar's width w at the height y (five equal gaps
  // between the banner and the right edge) and shows them.
  void LayoutButtons(int w, int y);

  int GetBannerRightEdge() const { return m_nBannerRight; }
  int GetButtonWidth() const { return m_nButtonWidth; }
  CHtmlCtrl& GetBanner() { return m_banner; }
  const CString& GetBannerUrl() const { return m_strBanner; }
  // 0 rules, 1 settings, 2 help, 3 exit.
  CImageButton& GetButton(int index) { return *m_buttons[index]; }

  static constexpr COLORREF kBarColour = 0xA3835C;  // red 92, green 131, blue 163

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitBar() override;
  void OnDrawBar(CDC* pDC) override;
  // Seam: the width the banner's share is taken of.
  virtual int GetScreenWidth() const;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  int m_nBannerRight;
  int m_nButtonWidth;
  CHtmlCtrl m_banner;
  CImageButton m_rules;
  CImageButton m_settings;
  CImageButton m_help;
  CImageButton m_exit;
  CImageButton* m_buttons[kCtrlBarButtons];
  CString m_strBanner;
};
