/*
 * Checks each navigation of an HTML view against an allow list while the filter is on.
 * OnBeforeNavigate2 asks IsUrlAllowed, which fetches the list through LoadAllowList using the
 * stored path and key. Both must therefore be set before the filter has entries to compare with.
 */
#include "ui/FixHtmlView.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CFixHtmlView, CHtmlView)

CFixHtmlView::CFixHtmlView() : m_bFilterOn(FALSE), m_bHasKey(FALSE) { memset(m_key, 0, sizeof m_key); }

CFixHtmlView::~CFixHtmlView() { ForgetKey(); }

// SecureZeroMemory is used because a plain memset of a dying object may be optimised away.
void CFixHtmlView::ForgetKey() {
  ::SecureZeroMemory(m_key, sizeof m_key);
  m_bHasKey = FALSE;
}

void CFixHtmlView::SetAllowListFile(LPCTSTR lpszPath) { m_strAllowListFile.Format("%s", lpszPath != NULL ? lpszPath : ""); }

void CFixHtmlView::SetAllowListKey(const BYTE* pKey) {
  // The old key goes first, so passing NULL leaves the view without one.
  ForgetKey();
  if (pKey == NULL) return;
  memcpy(m_key, pKey, sizeof m_key);
  m_bHasKey = TRUE;
}

void CFixHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                             LPVOID lpvPostData, DWORD dwPostDataLen) {
  Navigate(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, dwPostDataLen);
}

void CFixHtmlView::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                                     CByteArray& baPostedData, LPCTSTR lpszHeaders, BOOL* pbCancel) {
  if (m_bFilterOn && !IsUrlAllowed(lpszURL)) {
    *pbCancel = TRUE;
    // The base class is not told of a cancelled navigation.
    return;
  }
  CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

BOOL CFixHtmlView::IsUrlAllowed(LPCTSTR lpszURL) {
  // The lambda calls the virtual LoadAllowList, so a derived class can supply another list.
  return IsUrlAllowedWith(lpszURL, [this](CStringList& list) { return LoadAllowList(list); });
}

int CFixHtmlView::LoadAllowList(CStringList& list) {
  if (!m_bHasKey || m_strAllowListFile.IsEmpty()) return 0;
  return LoadAllowListFile(m_strAllowListFile, m_key, list);
}
