#include "frame/LinkUrl.h"

#include <cstring>

namespace {

BOOL HasPrefixNoCase(LPCTSTR text, const char* prefix) {
  CString head(text, (int)strnlen(text, strlen(prefix)));
  return head.CompareNoCase(prefix) == 0;
}

}  // namespace

CString AppendUrlQuery(LPCTSTR lpszUrl, const CString& strQuery) {
  CString result = lpszUrl != NULL ? lpszUrl : "";
  if (strQuery.IsEmpty()) return result;
  // The fragment stays behind the query, or the server never sees the query.
  CString fragment;
  int hash = result.Find('#');
  if (hash >= 0) {
    fragment = result.Mid(hash);
    result = result.Left(hash);
  }
  result += result.Find('?') < 0 ? "?" : "&";
  result += strQuery;
  result += fragment;
  return result;
}

CString LinkUrlToHttp(LPCTSTR lpszUrl) {
  CString url = lpszUrl != NULL ? lpszUrl : "";
  int colon = url.Find(':');
  CString result = "http";
  if (colon >= 0) result += url.Mid(colon);
  return result;
}

BOOL MakeBrowserArgument(LPCTSTR lpszUrl, CString& arg) {
  arg.Empty();
  if (lpszUrl == NULL || !(HasPrefixNoCase(lpszUrl, "http://") || HasPrefixNoCase(lpszUrl, "https://")))
    return FALSE;
  for (const unsigned char* p = (const unsigned char*)lpszUrl; *p != 0; ++p) {
    if (*p == '"' || *p <= 0x20 || *p == 0x7F) return FALSE;
  }
  // Backslashes right before the closing quote are doubled, or the quote would be
  // read as part of the address.
  int slashes = 0;
  for (const unsigned char* p = (const unsigned char*)lpszUrl; *p != 0; ++p) {
    if (AfxIsGbkLeadByte(*p) && p[1] != 0) {
      ++p;  // a trail byte may look like a backslash
      slashes = 0;
    } else {
      slashes = *p == '\\' ? slashes + 1 : 0;
    }
  }
  arg.Format("\"%s%s\"", lpszUrl, (LPCTSTR)CString('\\', slashes));
  return TRUE;
}
