// CFile: a Win32 file handle with MFC's open flags; failures of Read, Write and Seek
// throw CFileException (by pointer), Open reports them through its result.
// CStdioFile: a C runtime stream over such a file, with line reads and writes.
#pragma once

#include <cstdio>

#include "CObject.h"
#include "CString.h"
#include "Exceptions.h"
#include "WinTypes.h"

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = (int)0x8000
  };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);
  // Opens at once; throws CFileException on failure.
  CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CFile() override;

  HANDLE m_hFile;
  BOOL m_bCloseOnDelete;
  operator HANDLE() const { return m_hFile; }

  // FALSE on failure, with the cause in *pError when given. modeCreate makes the file
  // (emptied unless modeNoTruncate); without it the file must exist.
  virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
  virtual void Close();
  // Closes without throwing, whatever the state.
  virtual void Abort();

  // Bytes read, 0 at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Writes all nCount bytes or throws.
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual void Flush();
  virtual LONG Seek(LONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  DWORD SeekToEnd() { return (DWORD)Seek(0, end); }
  virtual DWORD GetPosition() const;
  virtual DWORD GetLength() const;
  // Cuts or extends the file to dwNewLen bytes; the position is kept where possible.
  virtual void SetLength(DWORD dwNewLen);
  virtual void LockRange(DWORD dwPos, DWORD dwCount);
  virtual void UnlockRange(DWORD dwPos, DWORD dwCount);

  virtual CString GetFileName() const;
  virtual CString GetFilePath() const { return m_strFileName; }
  virtual CString GetFileTitle() const;
  virtual void SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

  static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
  static void PASCAL Remove(LPCTSTR lpszFileName);

protected:
  CString m_strFileName;
};

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)

public:
  CStdioFile();
  explicit CStdioFile(FILE* pOpenStream);
  CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CStdioFile() override;

  FILE* m_pStream;

  // Text mode (CR LF on disk, LF in memory) unless typeBinary is given.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;
  void Close() override;
  void Abort() override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Flush() override;
  LONG Seek(LONG lOff, UINT nFrom) override;
  DWORD GetPosition() const override;
  DWORD GetLength() const override;
  void SetLength(DWORD dwNewLen) override;

  // One line without its line end (LF, or CR LF in binary mode); FALSE at the end of
  // the file when nothing was read.
  virtual BOOL ReadString(CString& rString);
  // Up to nMax - 1 bytes of one line, the LF kept; NULL at the end of the file.
  virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  // Writes the text as it stands (no line end added).
  virtual void WriteString(LPCTSTR lpsz);
};
