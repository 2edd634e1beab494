// CCountdownMsgBox: the modal message box with a countdown. It ends with the
// button pressed (Enter and Space press OK) or, when the count runs out, with
// Cancel when Cancel is enabled and OK when it is not; the creator then reads the
// seconds left. Created through CGameFrameApp::ShowCountdownBox.
#pragma once

#include "frame/CountdownDlgBase.h"

class CCountdownMsgBox : public CCountdownDlgBase {
public:
  CCountdownMsgBox(UINT nIDTemplate, CWnd* pParent);

  // Any value: the box ends at the first tick that leaves 0 or fewer.
  void SetSeconds(int seconds) { m_nSeconds = seconds; }
  void SetTextColor(COLORREF colour) { m_crText = colour; }

protected:
  void OnOK() override;
  // Ignored while Cancel is disabled (Escape and the greyed close box).
  void OnCancel() override;
};
