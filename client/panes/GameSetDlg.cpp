/*
 * Copies three settings between the public fields and the check boxes; the fields must be filled
 * before the dialog opens and hold the user's choice once it has ended with IDOK.
 */
#include "client/panes/GameSetDlg.h"

#include "client/DialogIds.h"

BEGIN_MESSAGE_MAP(CGameSetDlg, CDialog)
END_MESSAGE_MAP()

CGameSetDlg::CGameSetDlg(CWnd* pParent)
    : CDialog(IDD_GAMESET, pParent), SortFlag(0), Silence(0), SilenceForPass(0), RejectKanPaiAsk(0) {}

CGameSetDlg::~CGameSetDlg() {}

BOOL CGameSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A value other than 0 or 1 from the file is a plain "on".
  CheckDlgButton(IDC_REJECT_LOOK, RejectKanPaiAsk != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SILENCE, Silence != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SILENCE_PASS, SilenceForPass != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CGameSetDlg::OnOK() {
  // Each box comes back as exactly 0 or 1: a field that came in as 5 and stays ticked leaves as 1.
  RejectKanPaiAsk = IsDlgButtonChecked(IDC_REJECT_LOOK) == BST_CHECKED ? 1 : 0;
  Silence = IsDlgButtonChecked(IDC_SILENCE) == BST_CHECKED ? 1 : 0;
  SilenceForPass = IsDlgButtonChecked(IDC_SILENCE_PASS) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
