// CGameTableView: the base of a game's card-table view. It keeps the game's
// background picture stretched to the view's size (rebuilt on each real size
// change, released with the view) and shows one of three cursors by its mode.
#pragma once

#include "frame/GameFormView.h"

class CGameTableView : public CGameFormView {
  DECLARE_DYNAMIC(CGameTableView)

public:
  explicit CGameTableView(UINT nIDTemplate);
  ~CGameTableView() override;

  // Stops the table's play (a lost connection, a player who left).
  virtual void StopTable() {}

  // 0 without a background; 1 when the stretched background was rebuilt. A failed
  // bitmap leaves none, and the view shows its plain colour.
  int RebuildBackground();

  // The game's own; the view only reads them. The background stays the game's.
  int m_nCursorMode;
  HBITMAP m_hBackground;
  HCURSOR m_hCursor1;
  HCURSOR m_hCursor0;
  HCURSOR m_hCursor2;
  int m_bWaitingForStart;

  HBITMAP GetStretchedBackground() const { return m_hStretched; }

protected:
  int HandleSize(UINT nType, int cx, int cy) override;
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  HBITMAP m_hStretched;  // owned by the view

private:
  void FreeStretched();
};
