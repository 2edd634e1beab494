/*
 * Ends the modal dialog with IDOK or IDCANCEL, stopping the count first so that no later tick ends
 * it again.
 */
#include "frame/CountdownMsgBox.h"

CCountdownMsgBox::CCountdownMsgBox(UINT nIDTemplate, CWnd* pParent) : CCountdownDlgBase(nIDTemplate, pParent) {}

void CCountdownMsgBox::OnOK() {
  KillCount();
  EndDialog(IDOK);
}

void CCountdownMsgBox::OnCancel() {
  if (!IsCancelEnabled()) return;
  KillCount();
  EndDialog(IDCANCEL);
}
