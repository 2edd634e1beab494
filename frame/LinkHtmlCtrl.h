// CLinkHtmlCtrl: an HTML control for dialogs that recognises the platform's command
// links (frame/LinkCommand.h) in the pages it shows. Command links never load
// anything; every other address goes on to the link filter of CHtmlCtrl.
#pragma once

#include "frame/LinkCommand.h"
#include "frame/LinkHostApp.h"
#include "ui/HtmlCtrl.h"

class CLinkHtmlCtrl : public CHtmlCtrl {
  DECLARE_DYNAMIC(CLinkHtmlCtrl)

public:
  CLinkHtmlCtrl();
  ~CLinkHtmlCtrl() override;

  // Nonzero: a vltapp://memberclose/ link is handed to the parent window as
  // WM_LINK_COMMAND (the parent owns and deletes the command).
  void SetNotifyParent(int nFlag) { m_nNotifyParent = nFlag; }
  // The host of the commands; NULL (the default) means the application object.
  void SetLinkHost(ILinkHostApp* pHost) { m_pHost = pHost; }
  ILinkHostApp* GetLinkHost() const { return m_pHost != nullptr ? m_pHost : GetLinkHostApp(); }

  void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                         LPCTSTR lpszHeaders, BOOL* pbCancel) override;

  // Clicks every link of the shown document whose inner text equals strText (byte
  // for byte), in document order.
  virtual void ClickLinkByText(CString strText);

protected:
  afx_msg LRESULT OnLinkCommand(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int m_nNotifyParent;

private:
  ILinkHostApp* m_pHost;
};
