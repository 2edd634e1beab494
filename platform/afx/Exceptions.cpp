/*
 * Turns failures into exception objects and exception objects into texts or result codes. The
 * throw helpers raise pointers, so whoever catches one ends with Delete, which works for heap
 * objects and for the static memory exception alike. System and errno codes are reduced to file
 * causes that index a table of texts, while OLE and internet errors ask the system for a text and
 * fall back to printing the number. The message methods pass their text through CopyMessage, which
 * keeps the rules for the caller's buffer in one place.
 */
#include "Exceptions.h"

#include <wininet.h>

#include <cerrno>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(CInternetException, CException)

void CException::Delete() {
  // An object made without auto-delete survives this call, so handlers need not know how the
  // exception was allocated.
  if (m_bAutoDelete)
    delete this;
}

BOOL CException::CopyMessage(LPCTSTR text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  // The help context is cleared even when no text follows, and the buffer is emptied before the
  // text is tested, so a caller that gets FALSE never reads leftovers. nMaxError includes the
  // terminator: a size of 4 turns "Out of memory." into "Out".
  if (pnHelpContext != NULL)
    *pnHelpContext = 0;
  if (lpszError == NULL || nMaxError == 0)
    return FALSE;
  lpszError[0] = 0;
  if (text == NULL || *text == 0)
    return FALSE;
  lstrcpynA(lpszError, text, (int)nMaxError);
  return TRUE;
}

CString CException::SystemErrorText(DWORD dwError, HMODULE hModule) {
  char* buf = NULL;
  // With ALLOCATE_BUFFER the call stores the address of its own buffer in buf, hence the cast and
  // the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone, since no arguments
  // are passed for them.
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                (hModule != NULL ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
  DWORD n = ::FormatMessageA(flags, hModule, dwError, 0, reinterpret_cast<LPSTR>(&buf), 0, NULL);
  CString text;
  if (n != 0 && buf != NULL) {
    // The system's texts end with a line break, which a message box does not want.
    while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == ' '))
      buf[--n] = 0;
    text = buf;
  }
  if (buf != NULL)
    ::LocalFree(buf);
  return text;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  // The base class has no text, but the call still clears the caller's buffer and help context.
  CopyMessage(NULL, lpszError, nMaxError, pnHelpContext);
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char text[512];
  CString shown;
  if (GetErrorMessage(text, sizeof(text)))
    shown = text;
  else if (nMessageID != 0)
    shown.LoadString(nMessageID);
  // Reached with an empty string also when the string resource could not be loaded.
  if (shown.IsEmpty())
    shown = "An unknown error has occurred.";
  return ::MessageBoxA(::GetActiveWindow(), shown, NULL, nType);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  return CopyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

int PASCAL CFileException::OsErrorToException(LONG lOsError) {
  // Many system codes share one cause: an existing file counts as accessDenied, for example. Codes
  // not listed become generic, and ThrowOsError passes the original number along so the detail
  // survives.
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    default: return generic;
  }
}

int PASCAL CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case EMFILE: return tooManyOpenFiles;
    case EACCES: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    // EINVAL counts as a bad seek whichever call produced it.
    case EINVAL: return badSeek;
    default: return generic;
  }
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  // Zero returns normally, so a result can be passed in without testing it first.
  if (lOsError != 0)
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  // The errno value fills the system error argument, so that number must not be read as a Windows
  // code: EACCES is 13, while ERROR_ACCESS_DENIED is 5.
  if (nErrno != 0)
    AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  // The position of a text is its cause value, so a new cause needs its text at the matching
  // index.
  static const char* const kCauses[] = {
      "No error occurred",
      "An unspecified error occurred",
      "The file could not be located",
      "All or part of the path is invalid",
      "The permitted number of open files was exceeded",
      "The file could not be accessed",
      "There was an attempt to use an invalid file handle",
      "The current working directory cannot be removed",
      "There are no more directory entries",
      "There was an error trying to set the file pointer",
      "There was a hardware error",
      "A sharing violation occurred",
      "A locking violation occurred",
      "The disk is full",
      "The end of the file was reached",
  };
  // The table has 15 entries, so a cause of -1 or 15 is shown as generic instead of reading
  // outside it.
  int cause = (m_cause >= 0 && m_cause < (int)(sizeof(kCauses) / sizeof(kCauses[0]))) ? m_cause : generic;
  CString text;
  if (m_strFileName.IsEmpty())
    text.Format("%s.", kCauses[cause]);
  else
    text.Format("%s: %s.", kCauses[cause], (LPCTSTR)m_strFileName);
  return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  CString text = SystemErrorText((DWORD)m_sc);
  // Codes the system has no text for are shown as eight hex digits, the usual way of writing an
  // SCODE.
  if (text.IsEmpty())
    text.Format("OLE error 0x%08lX.", (unsigned long)m_sc);
  return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

SCODE PASCAL COleException::Process(const CException* pAnyException) {
  // Reduces an exception to a result code: an OLE exception keeps its own, a memory exception
  // becomes E_OUTOFMEMORY, and everything else, NULL included, becomes E_UNEXPECTED.
  if (pAnyException == NULL)
    return E_UNEXPECTED;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
    return static_cast<const COleException*>(pAnyException)->m_sc;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
    return E_OUTOFMEMORY;
  return E_UNEXPECTED;
}

BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  CString text;
  // The texts for this range live in wininet.dll and not in the system's table. If the module is
  // not loaded the handle is NULL, and SystemErrorText then asks the system.
  if (m_dwError >= INTERNET_ERROR_BASE && m_dwError <= INTERNET_ERROR_LAST)
    text = SystemErrorText(m_dwError, ::GetModuleHandleA("wininet.dll"));
  if (text.IsEmpty())
    text = SystemErrorText(m_dwError);
  if (text.IsEmpty())
    text.Format("Internet error %lu.", (unsigned long)m_dwError);
  return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowMemoryException() {
  // A fresh allocation may be what just failed; a static object needs none.
  static CMemoryException s_memoryException(FALSE);
  // The address is thrown so that handlers for exception pointers catch it like the heap-made
  // ones.
  throw &s_memoryException;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}

void AFXAPI AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
  // Zero stands for the thread's last error, which is read before the allocation below can change
  // it.
  if (dwError == 0)
    dwError = ::GetLastError();
  CInternetException* e = new CInternetException(dwError);
  e->m_dwContext = dwContext;
  throw e;
}

void AfxDiscardCaughtException() {
  try {
    // Rethrows the exception being handled in order to learn its type, so this must be called from
    // inside a catch block; with no exception active, the bare throw ends the process through
    // std::terminate. Anything that is not a CException pointer is swallowed.
    throw;
  } catch (CException* e) {
    if (e != nullptr) e->Delete();
  } catch (...) {
  }
}
