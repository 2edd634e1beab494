// CUserInfoDlg: the modeless window with one user's details: portrait, names,
// wealth title, silver, level, score, experience, disconnect rate, network speed,
// wins, losses, draws, win rate, the friend and unwelcome marks and whom he
// watches. The main frame creates it once and refills it whenever the lobby sends
// a user's record; 关闭 and Escape only hide it, 刷新 asks the lobby for the
// record again. The object deletes itself when its window is destroyed, and then
// clears the pointer its holder keeps (Open), so that pointer never names a freed
// object: the frame's popups are destroyed before the frame's own WM_DESTROY.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include "client/GameRecords.h"
#include "ui/LinkStatic.h"

class CUserInfoDlg : public CDialog {
public:
  CUserInfoDlg();
  ~CUserInfoDlg() override;

  // A new dialog whose window (hidden) is owned by parent, kept in holder: from now
  // on holder names the object until it deletes itself, when it becomes null. Null
  // (holder null, nothing left behind) when no window could be made.
  static CUserInfoDlg* Open(CWnd* parent, CUserInfoDlg*& holder);
  // The holder is no longer the object's to clear (the holder goes first).
  void ReleaseHolder() { m_ppHolder = nullptr; }

  // Creates the window (hidden) from its template, owned by parent.
  BOOL Create(CWnd* parent);
  // Copies the record, loads its portrait (icon 187 when it has none) and fills
  // the fields; the portrait is repainted.
  void SetUserInfo(const PlayerInfo& record);
  const PlayerInfo& GetUserInfo() const { return m_info; }
  CImageList& GetPortraitList() { return m_portrait; }

  static const int kPortraitX = 10;
  static const int kPortraitY = 4;
  // The portrait list's mask colour: RGB(0, 128, 128).
  static const COLORREF kPortraitMask = 0x808000;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnCloseClicked();
  afx_msg void OnRefreshClicked();
  DECLARE_MESSAGE_MAP()

private:
  void LoadPortrait();

  // Where the owner keeps the object, or null.
  CUserInfoDlg** m_ppHolder;
  PlayerInfo m_info;
  CImageList m_portrait;
  // The ground of the texts: read-only edits erase with it, so a shorter text
  // never leaves a longer one's end behind.
  CBrush m_white;
  CLinkStatic m_refresh;
  CLinkStatic m_close;
};
