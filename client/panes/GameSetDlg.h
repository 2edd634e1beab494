// CGameSetDlg: the settings dialog over three of the game settings (quiet play,
// no pass knock, refuse requests to see my cards); SortFlag is carried through.
#pragma once

#include <afxwin.h>

#include <cstdint>

class CGameSetDlg : public CDialog {
public:
  explicit CGameSetDlg(CWnd* pParent = NULL);
  ~CGameSetDlg() override;

  int32_t SortFlag;
  int32_t Silence;
  int32_t SilenceForPass;
  int32_t RejectKanPaiAsk;

protected:
  BOOL OnInitDialog() override;
  // Takes the three check boxes, then ends with IDOK. Cancel leaves all four.
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
