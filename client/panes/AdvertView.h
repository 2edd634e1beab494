// CAdvertView: the top pane of the right-hand column, a web view of the room's
// advert page. It stays blank until the client has entered its table
// (WM_GAME_ENTERED), and navigates again on every later entry.
#pragma once

#include <afxhtml.h>

class CAdvertView : public CHtmlView {
  DECLARE_DYNCREATE(CAdvertView)

public:
  CAdvertView();
  ~CAdvertView() override;

  // Navigates to WWW3 of section ADVERT in dorq.ini, or by default to
  // "http://<room's advert host>/advert/window/<game id>/qd.htm".
  void OnGameEntered();
  // The address it navigated to last (empty before the first entry).
  const CString& GetPageUrl() const { return m_strPage; }

  // Nothing is shown before the table is entered.
  void OnInitialUpdate() override {}

protected:
  afx_msg LRESULT OnGameEnteredMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  CString m_strPage;
};
