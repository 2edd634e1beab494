// CExchangeDlg: the prize-exchange page, a skinned captionless popup of 580 by 460
// pixels over the card table. It holds the link-aware HTML control with its
// navigation filter on (only hosts of the platform's allow list are visited), is
// dragged by any point of its client area and closed with the button at its top
// right. The card table owns it: it opens one with Open and closes it with Close;
// the object outlives its window until the owner deletes it.
//
// The page's address reaches the dialog as WM_EXCHANGE_NAVIGATE with a heap copy
// that the dialog frees. Only copies made by PostNavigate are taken: any other
// value in that message is ignored, so a stray message never names memory to free.
#pragma once

#include <afxwin.h>

#include "frame/LinkHtmlCtrl.h"
#include "platform/imagekit/CxImage.h"
#include "ui/ImageButton.h"

// To the exchange dialog: wParam a page address made by CExchangeDlg::PostNavigate
// (the dialog frees it), lParam 0. The same value as WM_GAME_ENTERED, which goes to
// other windows.
#define WM_EXCHANGE_NAVIGATE (WM_APP + 3356)

class CExchangeDlg : public CDialog {
public:
  explicit CExchangeDlg(CWnd* pParent = NULL);
  ~CExchangeDlg() override;

  // The table's exchange button, before the page's address exists: a new dialog
  // centred over the table pane's window rectangle, shown and redrawn at once, so
  // that the user sees it while the address is being signed (up to seconds); the
  // address follows with PostNavigate. Null (and nothing left behind) when the
  // window cannot be made.
  static CExchangeDlg* Open(const CRect& tablePane);
  // The same on this object: FALSE when its window cannot be made.
  BOOL ShowOn(const CRect& tablePane);
  // ShowOn, then the address: FALSE when the window cannot be made.
  BOOL OpenOn(const CRect& tablePane, LPCTSTR url);

  // Where OnInitDialog centres the window (the table pane's window rectangle);
  // without it, over the main window.
  void SetTableRect(const CRect& rect) { m_tableRect = rect; m_bHasTableRect = TRUE; }
  // Modeless from template 3001, with no parent: the main window owns it.
  BOOL Create(CWnd* pParent = NULL);
  // Shows the window and repaints it at once; nothing once it is closed.
  void ShowAndRedraw();
  // Hands the page's address over: a heap copy posted as WM_EXCHANGE_NAVIGATE. FALSE
  // (the copy freed) when the window is gone or the post fails.
  BOOL PostNavigate(LPCTSTR url);
  // Hides and destroys the window when it still exists (the close button's work).
  void Close();
  BOOL IsOpen() const { return m_hWnd != NULL && ::IsWindow(m_hWnd); }
  BOOL IsShown() const { return IsOpen() && ::IsWindowVisible(m_hWnd); }

  // The borders and the title on a device context of the client area (the window's
  // paint and its printing use it).
  void Paint(CDC* pDC);

  CLinkHtmlCtrl& GetPage() { return m_page; }
  CImageButton& GetCloseButton() { return m_close; }
  // The address the page was last sent to.
  const CString& GetPageUrl() const { return m_strPage; }
  // Page addresses handed over and not yet taken, in the process.
  static int GetPendingNavigateCount();

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter belongs to the page; Esc closes like the close button.
  void OnOK() override {}
  void OnCancel() override { Close(); }
  // The object is the owner's: nothing is deleted with the window.
  void PostNcDestroy() override {}

  // Seams: the folder of the border pictures and the allow list with its key.
  virtual CString GetSkinFolder() const;
  virtual CString GetAllowListFile() const;
  virtual const BYTE* GetAllowListKey() const;
  // How ShowAndRedraw shows the window (SW_SHOW).
  virtual int GetShowCommand() const { return SW_SHOW; }

  afx_msg LRESULT OnNavigate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLinkCommand(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnCloseButton();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  void OpenPage(const CString& url);

private:
  void PlaceControls();

  CxImage m_skins[4];
  CLinkHtmlCtrl m_page;
  CFont m_titleFont;
  CImageButton m_close;
  CRect m_tableRect;
  BOOL m_bHasTableRect;
  CString m_strPage;
};
