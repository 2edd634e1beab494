/*
 * These two classes read, write and position files, and share m_hFile, m_bCloseOnDelete and the
 * stored file name. CFile calls Win32 directly on the handle. CStdioFile lets CFile::Open do the
 * opening, then puts a C runtime stream over the handle, and from then on the stream owns the
 * handle and has to be the one closed. Open must succeed, or a handle or stream must be attached,
 * before data can move. A failed Open returns FALSE with the cause, while failed reads, writes and
 * seeks throw.
 */
#include "File.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {}

// An attached handle stays the caller's: with m_bCloseOnDelete FALSE the destructor leaves it
// open. An explicit Close or Abort still closes it.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE) {
  // This local exception only carries the cause out of Open. Its fields are copied into a new
  // exception, since the one thrown is caught by pointer and must outlive this constructor.
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e))
    AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Abort is used because Close can throw, which a destructor must not do. At this point the call
// reaches CFile::Abort even for a derived object, so CStdioFile needs its own destructor to close
// the stream.
CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
    Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // Opening again first closes the handle held so far, even an attached one.
  if (m_hFile != INVALID_HANDLE_VALUE)
    Abort();
  m_strFileName = lpszFileName;

  DWORD access;
  // The access mode sits in the two lowest bits. With flags 0x0041, the mask gives 1 (modeWrite)
  // here and 0x40 (shareDenyNone) in the share switch below.
  switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    default: access = GENERIC_READ | GENERIC_WRITE; break;
  }
  DWORD share;
  switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;  // compatibility and exclusive modes share nothing
  }
  DWORD disposition = OPEN_EXISTING;
  // modeNoTruncate counts only together with modeCreate: both give OPEN_ALWAYS, which keeps
  // existing contents, while modeCreate alone gives CREATE_ALWAYS, which empties the file.
  if (nOpenFlags & modeCreate)
    disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  // Child processes can inherit the handle unless modeNoInherit is given.
  SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};

  HANDLE h = ::CreateFileA(lpszFileName, access, share, &sa, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    // The error code is fetched before anything else, as a later system call could overwrite it.
    DWORD err = ::GetLastError();
    if (pError != NULL) {
      pError->m_lOsError = (LONG)err;
      pError->m_cause = CFileException::OsErrorToException((LONG)err);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_hFile = h;
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

void CFile::Close() {
  BOOL failed = FALSE;
  DWORD err = 0;
  if (m_hFile != INVALID_HANDLE_VALUE && !::CloseHandle(m_hFile)) {
    failed = TRUE;
    err = ::GetLastError();
  }
  // The members are reset before the throw, so the object counts as closed even when CloseHandle
  // failed and a second Close does nothing.
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  if (failed)
    CFileException::ThrowOsError((LONG)err, m_strFileName);
}

void CFile::Abort() {
  if (m_hFile != INVALID_HANDLE_VALUE)
    ::CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0)
    return 0;
  DWORD got = 0;
  if (!::ReadFile(m_hFile, lpBuf, nCount, &got, NULL))
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
  return got;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0)
    return;
  DWORD put = 0;
  if (!::WriteFile(m_hFile, lpBuf, nCount, &put, NULL))
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
  // WriteFile can succeed with fewer bytes than asked; that is reported as a full disk, with -1
  // because there is no system error code.
  if (put != nCount)
    AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush() {
  if (m_hFile != INVALID_HANDLE_VALUE && !::FlushFileBuffers(m_hFile))
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
  DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
  DWORD pos = ::SetFilePointer(m_hFile, lOff, NULL, method);
  // 0xFFFFFFFF is the failure value but could also be a real position, so GetLastError has to
  // confirm the failure.
  if (pos == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR)
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
  // Positions from 2 GB up come back negative: 3000000000 becomes -1294967296. SeekToEnd casts the
  // result back to DWORD and so recovers it.
  return (LONG)pos;
}

DWORD CFile::GetPosition() const {
  DWORD pos = ::SetFilePointer(m_hFile, 0, NULL, FILE_CURRENT);
  if (pos == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR)
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
  return pos;
}

DWORD CFile::GetLength() const {
  DWORD size = ::GetFileSize(m_hFile, NULL);
  if (size == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR)
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
  return size;
}

void CFile::SetLength(DWORD dwNewLen) {
  DWORD pos = GetPosition();
  // SetEndOfFile cuts or extends at the current position, so the pointer has to move there first.
  // Afterwards it returns only if the old place is still inside: from position 10 a cut to 40 goes
  // back to 10, from position 100 it stays at 40.
  Seek((LONG)dwNewLen, begin);
  if (!::SetEndOfFile(m_hFile))
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
  if (pos < dwNewLen)
    Seek((LONG)pos, begin);
}

void CFile::LockRange(DWORD dwPos, DWORD dwCount) {
  if (!::LockFile(m_hFile, dwPos, 0, dwCount, 0))
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::UnlockRange(DWORD dwPos, DWORD dwCount) {
  if (!::UnlockFile(m_hFile, dwPos, 0, dwCount, 0))
    CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

CString CFile::GetFileName() const {
  // For "C:\dir\a.txt" the last separator is at index 6, so Mid(7) gives "a.txt". With no
  // separator the index stays -1 and the whole name is returned.
  int slash = -1;
  for (int i = 0; i < m_strFileName.GetLength(); ++i) {
    unsigned char c = (unsigned char)m_strFileName[i];
    if (AfxIsGbkLeadByte(c) && i + 1 < m_strFileName.GetLength()) {
      ++i;  // a trail byte may be 0x5C and is no separator
      continue;
    }
    if (c == '\\' || c == '/' || c == ':')
      slash = i;
  }
  return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // A dot in first place starts the name and is no extension: ".profile" stays whole, while
  // "a.tar.gz" becomes "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  if (!::MoveFileA(lpszOldName, lpszNewName))
    CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName) {
  if (!::DeleteFileA(lpszFileName))
    CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}

// ---- CStdioFile

CStdioFile::CStdioFile() : m_pStream(NULL) {}

// The attached stream is not closed by the destructor, as m_bCloseOnDelete stays FALSE. Its handle
// is fetched so that inherited methods such as LockRange work on the same file.
CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream) {
  if (pOpenStream != NULL)
    m_hFile = (HANDLE)_get_osfhandle(_fileno(pOpenStream));
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e))
    AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// The stream must be closed here, before the base destructor runs. Abort resets m_hFile, so the
// base finds nothing left to close.
CStdioFile::~CStdioFile() {
  if (m_pStream != NULL && m_bCloseOnDelete)
    Abort();
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_pStream != NULL)
    Abort();
  // The handle does the opening (sharing, creating, truncating); the stream only
  // buffers it, so "w" here never truncates a second time.
  if (!CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError))
    return FALSE;
  bool binary = (nOpenFlags & typeBinary) != 0;
  const char* mode;
  int osFlags = binary ? _O_BINARY : _O_TEXT;
  switch (nOpenFlags & 3) {
    case modeRead: mode = binary ? "rb" : "rt"; osFlags |= _O_RDONLY; break;
    case modeWrite: mode = binary ? "wb" : "wt"; osFlags |= _O_WRONLY; break;
    default: mode = binary ? "r+b" : "r+t"; osFlags |= _O_RDWR; break;
  }
  // Each step passes ownership on: the descriptor takes over the handle, then the stream takes
  // over the descriptor. Closing the outermost layer closes those beneath it.
  int fd = _open_osfhandle((intptr_t)m_hFile, osFlags);
  FILE* stream = fd == -1 ? NULL : _fdopen(fd, mode);
  if (stream == NULL) {
    // errno is saved before the clean-up calls can change it. Closing the descriptor also closes
    // the handle, so CloseHandle is called only when no descriptor was made.
    int err = errno;
    if (fd != -1)
      _close(fd);
    else
      ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    if (pError != NULL) {
      // Here m_lOsError holds an errno value, not a Win32 code as after a failure in CFile::Open.
      pError->m_lOsError = err;
      pError->m_cause = CFileException::ErrnoToException(err);
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_pStream = stream;
  return TRUE;
}

void CStdioFile::Close() {
  int rc = 0;
  if (m_pStream != NULL)
    rc = fclose(m_pStream);  // closes the handle too
  m_pStream = NULL;
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
  // fclose writes out what is still buffered, so bytes accepted by an earlier Write can fail only
  // now.
  if (rc != 0)
    AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CStdioFile::Abort() {
  if (m_pStream != NULL)
    fclose(m_pStream);
  else if (m_hFile != INVALID_HANDLE_VALUE)
    ::CloseHandle(m_hFile);
  m_pStream = NULL;
  m_hFile = INVALID_HANDLE_VALUE;
  m_bCloseOnDelete = FALSE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0)
    return 0;
  size_t n = fread(lpBuf, 1, nCount, m_pStream);
  // An error is thrown only when nothing was read; otherwise the bytes already obtained are
  // returned. Clearing the error flag keeps it from being taken for a failure of a later read.
  if (n == 0 && ferror(m_pStream)) {
    clearerr(m_pStream);
    AfxThrowFileException(CFileException::generic, errno, m_strFileName);
  }
  return (UINT)n;
}

// The bytes may stay in the stream's buffer until Flush, Seek or Close. On a stream open for both
// directions, C requires a Flush or Seek between writing and then reading.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount != 0 && fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
    AfxThrowFileException(CFileException::generic, errno, m_strFileName);
}

void CStdioFile::Flush() {
  if (m_pStream != NULL && fflush(m_pStream) != 0)
    AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom) {
  int origin = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
  if (fseek(m_pStream, lOff, origin) != 0)
    AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
  return ftell(m_pStream);
}

DWORD CStdioFile::GetPosition() const {
  long pos = ftell(m_pStream);
  if (pos == -1)
    AfxThrowFileException(CFileException::invalidFile, errno, m_strFileName);
  return (DWORD)pos;
}

// The result counts bytes on disk: after writing "ab\n" to an empty file in text mode it is 4, as
// the LF became CR LF.
DWORD CStdioFile::GetLength() const {
  // The stream may hold written bytes that the handle does not have yet.
  fflush(m_pStream);
  return CFile::GetLength();
}

void CStdioFile::SetLength(DWORD dwNewLen) {
  // Buffered bytes must reach the file before its size changes, or a later flush could write them
  // beyond the new end.
  fflush(m_pStream);
  long pos = ftell(m_pStream);
  if (_chsize(_fileno(m_pStream), (long)dwNewLen) != 0)
    AfxThrowFileException(CFileException::generic, errno, m_strFileName);
  // A position past the new end is pulled back to it: 100 becomes 40 when the file is cut to 40
  // bytes.
  if (pos >= 0 && (DWORD)pos > dwNewLen)
    pos = (long)dwNewLen;
  fseek(m_pStream, pos, SEEK_SET);
}

// Collects a line of any length in pieces of up to 255 bytes: 600 characters and an LF arrive as
// 255, 255 and 91. An empty line gives TRUE with an empty string, so callers must test the result
// and not the text. A last line without LF also gives TRUE, and the next call FALSE.
BOOL CStdioFile::ReadString(CString& rString) {
  rString.Empty();
  char buf[256];
  bool any = false;
  for (;;) {
    if (fgets(buf, sizeof(buf), m_pStream) == NULL) {
      if (ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::generic, errno, m_strFileName);
      }
      break;
    }
    any = true;
    size_t n = strlen(buf);
    bool lineEnd = n > 0 && buf[n - 1] == '\n';
    if (lineEnd) {
      buf[--n] = 0;
      if (n > 0 && buf[n - 1] == '\r')
        buf[--n] = 0;
    }
    rString += buf;
    if (lineEnd)
      break;
  }
  return any;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == NULL || nMax == 0)
    return NULL;
  // A line longer than nMax - 1 bytes is continued by the next call; a piece without LF is either
  // such a part or the file's unterminated last line.
  LPTSTR p = fgets(lpsz, (int)nMax, m_pStream);
  if (p == NULL && ferror(m_pStream)) {
    clearerr(m_pStream);
    AfxThrowFileException(CFileException::generic, errno, m_strFileName);
  }
  return p;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (lpsz != NULL && fputs(lpsz, m_pStream) == EOF)
    AfxThrowFileException(CFileException::diskFull, errno, m_strFileName);
}
