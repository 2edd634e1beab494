// CLookRequestDlg: the notice that a watcher asks to see my cards. It rises from
// the bottom-right corner of the work area with the asker's portrait and user name
// and two words to click: 同意 posts WM_ALLOW_LOOK (the asker, 1) to the player
// list that made it, 拒绝 sends nothing; either makes it sink at once, and so does
// the end of its showing time. It deletes itself when it has sunk. Several may be
// open at once, one per asker: every notice with a window is listed by its asker
// (GetOpenNotices), for the player list to decide what a new request does.
#pragma once

#include <afxwin.h>

#include <cstdint>

#include "client/panes/LookNoticeList.h"
#include "ui/LinkStatic.h"
#include "ui/SlideNotifyDlg.h"

class CLookRequestDlg : public CSlideNotifyDlg {
public:
  // owner: the window that receives the answer (the player list). It may be gone
  // by the time the user answers; the answer is then dropped.
  explicit CLookRequestDlg(CWnd* owner);
  ~CLookRequestDlg() override;

  void SetAskerId(int32_t userId) { m_askerId = userId; }
  int32_t GetAskerId() const { return m_askerId; }
  // The picture that the portrait static shows (the default portrait or the
  // asker's own), for the tests.
  HBITMAP GetShownPortrait() const { return m_hShown; }
  HBITMAP GetDefaultPortrait() const { return (HBITMAP)m_defaultPortrait.GetSafeHandle(); }

  // The notices whose windows exist, by the asker each was shown for (main thread).
  static const CLookNoticeList& GetOpenNotices() { return s_open; }
  // Takes the asker's open notice away at once, without sinking (the object goes
  // with its window); nothing when he has none.
  static void CloseNoticeOf(int32_t askerId);

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAgree();
  afx_msg void OnRefuse();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  void ShowPortrait(HBITMAP bitmap);
  void Answer(BOOL agree);

  HWND m_hOwner;
  CBitmap m_defaultPortrait;  // bitmap 219, the dialog's own for its whole life
  HBITMAP m_hLoaded;          // the asker's portrait from its file, or NULL
  HBITMAP m_hShown;
  int32_t m_askerId;
  CLinkStatic m_name;
  CLinkStatic m_refuse;
  CLinkStatic m_agree;

  static CLookNoticeList s_open;
};
