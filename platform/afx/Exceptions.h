// The layer's exception classes. As in MFC style code they are thrown by pointer
// (throw new ...) and caught as CException* (or a derived pointer); the catcher ends
// them with Delete(), which frees the object unless it is a static one.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "WinTypes.h"

#include <wtypes.h>  // SCODE

class CException : public CObject {
  DECLARE_DYNAMIC(CException)

public:
  CException() : m_bAutoDelete(TRUE) {}
  explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
  ~CException() override {}

  // Frees a heap exception; does nothing for one with auto-delete off.
  void Delete();
  // Copies a text describing the error into lpszError (at most nMaxError bytes, always
  // terminated); pnHelpContext receives 0. FALSE when there is no text.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
  // Shows the message in a message box (or nIDHelp's text when there is none).
  virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

  BOOL m_bAutoDelete;

protected:
  // Helper for derived classes: copies text into the caller's buffer.
  static BOOL CopyMessage(LPCTSTR text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext);
  // The system's text of a Win32 error (or of an error of module hModule), "" if none.
  static CString SystemErrorText(DWORD dwError, HMODULE hModule = NULL);
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)

public:
  CMemoryException() {}
  explicit CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

public:
  enum {
    none,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = NULL)
      : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

  // Maps a Win32 error code to one of the causes above.
  static int PASCAL OsErrorToException(LONG lOsError);
  static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = NULL);
  static void PASCAL ThrowErrno(int nErrno, LPCTSTR lpszFileName = NULL);
  static int PASCAL ErrnoToException(int nErrno);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class COleException : public CException {
  DECLARE_DYNAMIC(COleException)

public:
  COleException() : m_sc(S_OK) {}
  explicit COleException(SCODE sc) : m_sc(sc) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
  // The status code carried by an exception (E_UNEXPECTED for unknown ones).
  static SCODE PASCAL Process(const CException* pAnyException);

  SCODE m_sc;
};

class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)

public:
  explicit CInternetException(DWORD dwError) : m_dwError(dwError), m_dwContext(0) {}
  // WinINet's own text for its errors, else the system's.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

  DWORD m_dwError;
  DWORD_PTR m_dwContext;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = NULL);
[[noreturn]] void AFXAPI AfxThrowOleException(SCODE sc);
// dwError 0 means the calling thread's last error.
[[noreturn]] void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

// Called inside a catch (...) at a barrier that lets nothing through (a window
// procedure, a thread's entry, a browser event): runs the exception being handled to
// its end, freeing it when it is one of the layer's.
void AfxDiscardCaughtException();
