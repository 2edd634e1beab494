// CFileFind: walks the files that match a pattern ("C:\dir\*.bmp").
//
// FindFile finds the first match without making it current; each FindNextFile makes
// the next match current and answers whether another one follows, so the usual loop
// is `BOOL more = ff.FindFile(p); while (more) { more = ff.FindNextFile(); ... }`.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "WinTypes.h"

class CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)

public:
  CFileFind();
  ~CFileFind() override;

  // NULL looks for "*.*". FALSE when nothing matches (GetLastError tells why).
  virtual BOOL FindFile(LPCTSTR pstrName = NULL, DWORD dwUnused = 0);
  virtual BOOL FindNextFile();
  void Close();

  // Of the current match (valid after the first FindNextFile).
  CString GetFileName() const;
  // The folder of the pattern followed by the file name.
  CString GetFilePath() const;
  // The file name without its last extension.
  CString GetFileTitle() const;
  // The folder of the pattern, with its trailing backslash.
  CString GetRoot() const;
  ULONGLONG GetLength() const;
  BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
  BOOL GetCreationTime(FILETIME* pTimeStamp) const;
  BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;

  // TRUE when the current match has every attribute bit of dwMask.
  BOOL MatchesMask(DWORD dwMask) const;
  // "." and "..", the folder itself and its parent.
  BOOL IsDots() const;
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
  BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  HANDLE m_hFind;
  BOOL m_bHaveNext;     // m_next holds a match not yet made current
  BOOL m_bHaveCurrent;  // m_found holds the current match
  WIN32_FIND_DATAA m_found;
  WIN32_FIND_DATAA m_next;
  CString m_strRoot;
};
