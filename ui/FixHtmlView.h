// CFixHtmlView: an HTML view with its own navigation call and a link filter that,
// when switched on, cancels every navigation to a host that is not on the allow
// list (ui/LinkFilter.h). The list is the platform's domain.dat, read anew for
// every check with the allow-list key that the owner hands down; without a key the
// list counts as missing.
#pragma once

#include <afxhtml.h>

#include "ui/LinkFilter.h"

class CFixHtmlView : public CHtmlView {
  DECLARE_DYNCREATE(CFixHtmlView)

public:
  CFixHtmlView();
  ~CFixHtmlView() override;

  // Navigates with the browser's Navigate (post data of length 0 is taken as a
  // zero-terminated text).
  using CHtmlView::Navigate2;
  void Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = NULL,
                 LPCTSTR lpszHeaders = NULL, LPVOID lpvPostData = NULL, DWORD dwPostDataLen = 0);

  void EnableLinkFilter(BOOL bOn) { m_bFilterOn = bOn; }
  BOOL IsLinkFilterOn() const { return m_bFilterOn; }
  void SetAllowListFile(LPCTSTR lpszPath);
  // The 16-byte key of the allow list (copied; NULL forgets it).
  void SetAllowListKey(const BYTE* pKey);

  // Cancels a navigation that the filter refuses; otherwise the view's handling.
  void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                         LPCTSTR lpszHeaders, BOOL* pbCancel) override;

  virtual BOOL IsUrlAllowed(LPCTSTR lpszURL);
  // Appends the entries of the allow-list file; returns the list's count (0 without
  // a file or a key).
  virtual int LoadAllowList(CStringList& list);

protected:
  BOOL m_bFilterOn;
  CString m_strAllowListFile;

private:
  void ForgetKey();

  BYTE m_key[kAllowListKeySize];
  BOOL m_bHasKey;
};
