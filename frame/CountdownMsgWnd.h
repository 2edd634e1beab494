// CCountdownMsgWnd: the modeless twin of the countdown box, announcing the end of
// a game. It lives on the heap and owns itself: however it ends (OK, Cancel,
// Enter, Space or the count), its window is destroyed once, the object deleted,
// and the application's main window is asked to close once. Created through
// CGameFrameApp::ShowCountdownWnd.
#pragma once

#include "frame/CountdownDlgBase.h"

class CCountdownMsgWnd : public CCountdownDlgBase {
public:
  CCountdownMsgWnd();

  // Values below 1 keep the current count (10 seconds by default).
  void SetSeconds(int seconds);
  // Modeless on template 143, as a child of the calling thread's main window.
  BOOL CreateAndShow();

  // Windows alive in the process (for the tests).
  static LONG GetLiveCount();

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;

  // When not empty, OK opens this page (through the application's BuildPageUrl
  // with the address flag) in the web browser. Nothing sets them today.
  CString m_strPageUrl;
  int m_nPageFlag;

private:
  ~CCountdownMsgWnd() override;
  void Finish();
  BOOL m_bFinished;
  // Set while CreateAndShow creates the window: PostNcDestroy marks there that the
  // object is gone.
  BOOL* m_pDeleted;
};
