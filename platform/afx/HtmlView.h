// CHtmlView: a view that hosts the WebBrowser control. The control lives in the
// system's control host window ("AtlAxWin" of atl.dll) that fills the view; an event
// sink of the view's own unpacks the control's DWebBrowserEvents2 into the virtual
// handlers below (BeforeNavigate2 with a cancel flag that really stops the
// navigation, NavigateComplete2, DocumentComplete, NavigateError...). The same view
// also serves as a child control of a dialog or a bar.
#pragma once

#include "CArray.h"
#include "FormView.h"

#include <ole2.h>
#include <exdisp.h>

class CHtmlEventSink;

class CHtmlView : public CFormView {
  DECLARE_DYNCREATE(CHtmlView)

public:
  CHtmlView();
  ~CHtmlView() override;

  // Creates the view and the browser in it; FALSE (and no window) when the browser
  // cannot be made.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, void* pContext = NULL) override;
  void OnDraw(CDC* pDC) override {}
  void OnInitialUpdate() override {}
  // Keys go to the browser first (Tab, accelerators inside the page).
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- navigation (texts in the ANSI code page) ----
  // Post data of length 0 is taken as a zero-terminated text.
  void Navigate(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = NULL,
                LPCTSTR lpszHeaders = NULL, LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0);
  void Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = NULL,
                 LPCTSTR lpszHeaders = NULL, LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0);
  void Navigate2(LPCTSTR lpszURL, DWORD dwFlags, CByteArray& baPostedData, LPCTSTR lpszTargetFrameName = NULL,
                 LPCTSTR lpszHeaders = NULL);
  void Stop();
  void Refresh();
  void GoBack();
  void GoForward();
  void GoHome();
  BOOL GetBusy() const;
  CString GetLocationURL() const;
  CString GetLocationName() const;
  // The shown document's IDispatch (IHTMLDocument2 through QueryInterface), with a
  // reference the caller releases; NULL when there is none.
  LPDISPATCH GetHtmlDocument() const;
  // The browser itself, for callers that need its other interfaces (not AddRef'ed).
  IWebBrowser2* GetBrowser() const { return m_pBrowserApp; }

  // ---- events (the base handlers do nothing; *pbCancel starts FALSE) ----
  virtual void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                                 CByteArray& baPostedData, LPCTSTR lpszHeaders, BOOL* pbCancel);
  virtual void OnNavigateComplete2(LPCTSTR strURL);
  virtual void OnDocumentComplete(LPCTSTR lpszURL);
  virtual void OnNavigateError(LPCTSTR lpszURL, LPCTSTR lpszFrame, DWORD dwError, BOOL* pbCancel);
  virtual void OnTitleChange(LPCTSTR lpszText);
  virtual void OnStatusTextChange(LPCTSTR lpszText);
  virtual void OnProgressChange(long nProgress, long nProgressMax);
  virtual void OnDownloadBegin();
  virtual void OnDownloadComplete();
  virtual void OnNewWindow2(LPDISPATCH* ppDisp, BOOL* pbCancel);
  virtual void OnQuit();

  IWebBrowser2* m_pBrowserApp;
  CWnd m_wndBrowser;  // the control's host window (not rerouted through the layer)

protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  // Disconnects the events and lets the browser go; runs from WM_DESTROY and from
  // the destructor (a derived control may skip the view's WM_DESTROY).
  void ReleaseBrowser();

  DECLARE_MESSAGE_MAP()

private:
  BOOL CreateBrowser();
  void DoNavigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                   const BYTE* pPostData, DWORD dwPostDataLen);

  CHtmlEventSink* m_pSink;
  IConnectionPoint* m_pConnectionPoint;
  DWORD m_dwCookie;

  friend class CHtmlEventSink;
};
