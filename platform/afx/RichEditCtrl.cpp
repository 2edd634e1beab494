#include "RichEditCtrl.h"

#include <cstring>

#include "AfxGlobals.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPCTSTR lpszClassName) {
  if (lpszClassName == NULL)
    lpszClassName = "RICHEDIT";
  BOOL loaded = lstrcmpiA(lpszClassName, "RICHEDIT") == 0 ? AfxInitRichEdit() : AfxInitRichEdit2();
  if (!loaded)
    return FALSE;
  return CWnd::Create(lpszClassName, NULL, dwStyle, rect, pParentWnd, nID);
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  CHARRANGE cr = {nStartChar, nEndChar};
  ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, (LPARAM)&cr);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
  CHARRANGE cr = {0, 0};
  ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&cr);
  nStartChar = cr.cpMin;
  nEndChar = cr.cpMax;
}

CString CRichEditCtrl::GetSelText() const {
  CHARRANGE cr = {0, 0};
  ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&cr);
  // A selection of n characters may take up to 2n bytes (GBK), and a 1.0 control
  // counts a line end as two characters while writing one.
  long n = cr.cpMax - cr.cpMin;
  CString text;
  if (n <= 0)
    return text;
  char* p = text.GetBuffer((int)(2 * n + 2));
  p[0] = 0;
  ::SendMessageA(m_hWnd, EM_GETSELTEXT, 0, (LPARAM)p);
  // The count returned is of characters on some versions and of bytes on others; the
  // terminating zero is the same on all.
  text.ReleaseBuffer(-1);
  return text;
}

long CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
  refString.Empty();
  long total = GetTextLength();
  if (nLast >= 0 && nLast <= nFirst)
    return 0;
  // To the end is cpMax -1: the versions disagree on whether the length counts bytes
  // or characters, but all take -1. The buffer holds either count of double bytes.
  TEXTRANGEA tr;
  tr.chrg.cpMin = nFirst;
  tr.chrg.cpMax = nLast;
  long span = (nLast < 0 || nLast > total ? total : nLast) - nFirst;
  if (span < 0)
    span = 0;
  tr.lpstrText = refString.GetBuffer((int)(2 * (nLast < 0 ? total : span) + 2));
  tr.lpstrText[0] = 0;
  ::SendMessageA(m_hWnd, EM_GETTEXTRANGE, 0, (LPARAM)&tr);
  refString.ReleaseBuffer(-1);  // see GetSelText
  return refString.GetLength();
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const {
  cf.cbSize = sizeof(cf);
  return (DWORD)::SendMessageA(m_hWnd, EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const {
  cf.cbSize = sizeof(cf);
  return (DWORD)::SendMessageA(m_hWnd, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) {
  cf.cbSize = sizeof(cf);
  return (BOOL)::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) {
  cf.cbSize = sizeof(cf);
  return (BOOL)::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
}

BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf) {
  cf.cbSize = sizeof(cf);
  return (BOOL)::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, (LPARAM)&cf);
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const {
  pf.cbSize = sizeof(pf);
  return (DWORD)::SendMessageA(m_hWnd, EM_GETPARAFORMAT, 0, (LPARAM)&pf);
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf) {
  pf.cbSize = sizeof(pf);
  return (BOOL)::SendMessageA(m_hWnd, EM_SETPARAFORMAT, 0, (LPARAM)&pf);
}

IRichEditOle* CRichEditCtrl::GetIRichEditOle() const {
  IRichEditOle* p = NULL;
  ::SendMessageA(m_hWnd, EM_GETOLEINTERFACE, 0, (LPARAM)&p);
  return p;
}

int CRichEditCtrl::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  if (lpszBuffer == NULL || nMaxLength < (int)sizeof(WORD))
    return 0;
  // The control reads the buffer's size from its first word.
  *(WORD*)lpszBuffer = (WORD)(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
  return (int)::SendMessageA(m_hWnd, EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const {
  POINTL pt = {0, 0};
  ::SendMessageA(m_hWnd, EM_POSFROMCHAR, (WPARAM)&pt, lChar);
  return CPoint((int)pt.x, (int)pt.y);
}

int CRichEditCtrl::CharFromPos(CPoint pt) const {
  POINTL p = {pt.x, pt.y};
  return (int)::SendMessageA(m_hWnd, EM_CHARFROMPOS, 0, (LPARAM)&p);
}
