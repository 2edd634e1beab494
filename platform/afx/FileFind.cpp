// CFileFind over FindFirstFile/FindNextFile.
#include "FileFind.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_bHaveNext(FALSE), m_bHaveCurrent(FALSE) {
  std::memset(&m_found, 0, sizeof(m_found));
  std::memset(&m_next, 0, sizeof(m_next));
}

CFileFind::~CFileFind() { Close(); }

// May be called repeatedly. Clearing both flags makes the getters return empty or zero values, and
// FindFile starts with it so that one object can serve several searches.
void CFileFind::Close() {
  if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
  m_bHaveNext = m_bHaveCurrent = FALSE;
  m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD) {
  Close();
  if (pstrName == NULL || *pstrName == '\0') pstrName = "*.*";
  m_hFind = ::FindFirstFileA(pstrName, &m_next);
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  m_bHaveNext = TRUE;
  // The root is the pattern up to its last separator; a bare pattern has none, and its
  // matches lie in the current folder.
  CString pattern(pstrName);
  // The later of the two separators wins. "C:\dir\*.bmp" has its last one at index 6, so the root
  // is "C:\dir\"; "C:*.bmp" has none and gives "C:".
  int nSlash = pattern.ReverseFind('\\');
  int nForward = pattern.ReverseFind('/');
  if (nForward > nSlash) nSlash = nForward;
  if (nSlash >= 0) {
    m_strRoot = pattern.Left(nSlash + 1);
  } else if (pattern.GetLength() >= 2 && pattern[1] == ':') {
    m_strRoot = pattern.Left(2);
  }
  return TRUE;
}

// The search runs one match ahead. With two matches, the first call makes the first current and
// returns TRUE; the second makes the last one current and returns FALSE, though its data is valid.
// Further calls return FALSE and keep it current.
BOOL CFileFind::FindNextFile() {
  if (!m_bHaveNext) return FALSE;
  m_found = m_next;
  m_bHaveCurrent = TRUE;
  m_bHaveNext = ::FindNextFileA(m_hFind, &m_next);
  return m_bHaveNext;
}

CString CFileFind::GetFileName() const { return m_bHaveCurrent ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const { return m_bHaveCurrent ? m_strRoot + m_found.cFileName : CString(); }

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  int nDot = name.ReverseFind('.');
  return nDot > 0 ? name.Left(nDot) : name;
}

CString CFileFind::GetRoot() const { return m_strRoot; }

ULONGLONG CFileFind::GetLength() const {
  if (!m_bHaveCurrent) return 0;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  return ((ULONGLONG)m_found.nFileSizeHigh << 32) | m_found.nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
  if (!m_bHaveCurrent || pTimeStamp == nullptr) return FALSE;
  *pTimeStamp = m_found.ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
  if (!m_bHaveCurrent || pTimeStamp == nullptr) return FALSE;
  *pTimeStamp = m_found.ftCreationTime;
  return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTimeStamp) const {
  if (!m_bHaveCurrent || pTimeStamp == nullptr) return FALSE;
  *pTimeStamp = m_found.ftLastAccessTime;
  return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
  // All bits of the mask must be set, not just one; a mask of 0 matches whenever there is a
  // current match.
  return m_bHaveCurrent && (m_found.dwFileAttributes & dwMask) == dwMask;
}

BOOL CFileFind::IsDots() const {
  if (!m_bHaveCurrent || !IsDirectory()) return FALSE;
  const char* p = m_found.cFileName;
  // Each test stops at the first mismatch, so nothing is read past the terminator. A folder named
  // ".git" does not match.
  return (p[0] == '.' && p[1] == '\0') || (p[0] == '.' && p[1] == '.' && p[2] == '\0');
}
