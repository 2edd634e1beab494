/*
 * Wraps WinINet sessions and opened addresses in objects that own their handles and report failed
 * opens, reads and writes as exceptions. The session is opened in its constructor; OpenURL then
 * returns a local file, an HTTP file or a plain internet file, which the caller owns. Line reads
 * go through a buffer in the file object, which Read empties before it asks WinINet directly, and
 * which Seek and Abort discard. Opened handles are counted in one process-wide counter, so they
 * must be closed through CloseCounted to keep it right.
 */
#include "InternetSession.h"

#include <cstring>

namespace {

// WinINet handles that the layer's sessions and files hold open now.
volatile LONG g_openHandles = 0;

// NULL passes through uncounted, so a failed open can be wrapped directly and tested afterwards.
HINTERNET Counted(HINTERNET h) {
  if (h != NULL)
    ::InterlockedIncrement(&g_openHandles);
  return h;
}

void CloseCounted(HINTERNET h) {
  if (h == NULL)
    return;
  ::InternetCloseHandle(h);
  ::InterlockedDecrement(&g_openHandles);
}

}  // namespace

// Exchanging 0 for 0 changes nothing and gives an atomic read.
LONG AfxGetOpenInternetHandleCount() { return ::InterlockedCompareExchange(&g_openHandles, 0, 0); }

IMPLEMENT_DYNAMIC(CInternetFile, CStdioFile)
IMPLEMENT_DYNAMIC(CHttpFile, CInternetFile)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)

// ---- CInternetFile

CInternetFile::CInternetFile(HINTERNET hFile, LPCTSTR lpszUrl, DWORD_PTR dwContext)
    : m_hInternetFile(hFile), m_dwContext(dwContext), m_strURL(lpszUrl), m_bufPos(0), m_bufLen(0),
      m_dwPosition(0) {
  m_strFileName = lpszUrl;
}

CInternetFile::~CInternetFile() { Abort(); }

UINT CInternetFile::ReadRaw(void* lpBuf, UINT nCount) {
  // One WinINet read may return less than asked while more is coming; only a read of
  // 0 bytes means the end.
  char* out = static_cast<char*>(lpBuf);
  UINT total = 0;
  // Asked for 1000 bytes, this may get 600 and then 400; if the second read gives 0, it returns
  // 600.
  while (total < nCount) {
    DWORD got = 0;
    if (!::InternetReadFile(m_hInternetFile, out + total, nCount - total, &got))
      AfxThrowInternetException(m_dwContext);
    if (got == 0)
      break;
    total += got;
  }
  return total;
}

UINT CInternetFile::Read(void* lpBuf, UINT nCount) {
  if (m_hInternetFile == NULL)
    AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
  if (nCount == 0)
    return 0;
  UINT n = 0;
  // Bytes that line reads fetched ahead must come out first to keep the order. With 10 buffered
  // and 100 asked, 10 are copied and ReadRaw gets the other 90.
  if (m_bufPos < m_bufLen) {
    n = m_bufLen - m_bufPos;
    if (n > nCount)
      n = nCount;
    memcpy(lpBuf, m_buf + m_bufPos, n);
    m_bufPos += n;
  }
  if (n < nCount)
    n += ReadRaw(static_cast<char*>(lpBuf) + n, nCount - n);
  m_dwPosition += n;
  return n;
}

// Overwrites the buffer, so it may run only when all buffered bytes are used. FALSE means the end
// of the data.
BOOL CInternetFile::FillBuffer() {
  DWORD got = 0;
  if (!::InternetReadFile(m_hInternetFile, m_buf, sizeof(m_buf), &got))
    AfxThrowInternetException(m_dwContext);
  m_bufPos = 0;
  m_bufLen = got;
  return got != 0;
}

BOOL CInternetFile::TakeByte(char& c) {
  if (m_bufPos >= m_bufLen && !FillBuffer())
    return FALSE;
  c = m_buf[m_bufPos++];
  // The position counts bytes handed out, not bytes fetched into the buffer.
  ++m_dwPosition;
  return TRUE;
}

BOOL CInternetFile::ReadString(CString& rString) {
  rString.Empty();
  if (m_hInternetFile == NULL)
    AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
  char line[256];
  int n = 0;
  // Tells an empty line from the end: a lone line feed gives TRUE and an empty string, no byte at
  // all gives FALSE.
  bool any = false;
  char c;
  while (TakeByte(c)) {
    any = true;
    if (c == '\n')
      break;
    line[n++] = c;
    // Long lines are appended in pieces: 600 characters go in as 256, 256 and 88.
    if (n == (int)sizeof(line)) {
      rString += CString(line, n);
      n = 0;
    }
  }
  if (n > 0)
    rString += CString(line, n);
  // Lines from the network end in CR LF more often than not.
  int len = rString.GetLength();
  // Done on the joined line, so it works even when the CR was the last byte of a piece. Only one
  // CR is removed.
  if (len > 0 && rString[len - 1] == '\r')
    rString = rString.Left(len - 1);
  return any;
}

LPTSTR CInternetFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == NULL || nMax == 0)
    return NULL;
  if (m_hInternetFile == NULL)
    AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
  UINT n = 0;
  char c;
  // Leaves room for the terminator: an nMax of 10 takes at most 9 bytes, and the rest of the line
  // waits for the next call. Unlike the CString form, the line feed and a CR before it are kept.
  while (n + 1 < nMax && TakeByte(c)) {
    lpsz[n++] = c;
    if (c == '\n')
      break;
  }
  lpsz[n] = 0;
  // NULL means the end of the data, or an nMax of 1, which has room for the terminator only.
  return n == 0 ? NULL : lpsz;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount) {
  if (m_hInternetFile == NULL)
    AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
  DWORD put = 0;
  // A write that takes fewer bytes than given counts as a failure; zero bytes make no call.
  if (nCount != 0 && (!::InternetWriteFile(m_hInternetFile, lpBuf, nCount, &put) || put != nCount))
    AfxThrowInternetException(m_dwContext);
}

void CInternetFile::WriteString(LPCTSTR lpsz) {
  if (lpsz != NULL)
    Write(lpsz, (UINT)strlen(lpsz));
}

void CInternetFile::Close() { Abort(); }

void CInternetFile::Abort() {
  CloseCounted(m_hInternetFile);
  // Cleared so that the destructor does not close the handle again after Close.
  m_hInternetFile = NULL;
  m_bufPos = m_bufLen = 0;
}

LONG CInternetFile::Seek(LONG lOff, UINT nFrom) {
  if (m_hInternetFile == NULL)
    AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
  DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
  // If 1000 bytes were fetched from the start and 100 handed out, Seek(10, current) asks WinINet
  // for 10 - 900 = -890, which lands at 110.
  if (nFrom == current)
    lOff -= (LONG)(m_bufLen - m_bufPos);  // the buffered bytes are not read yet
  DWORD pos = ::InternetSetFilePointer(m_hInternetFile, lOff, NULL, method, 0);
  if (pos == (DWORD)-1)
    AfxThrowInternetException(m_dwContext);
  // The buffer is dropped only after the move succeeded, so a failed seek leaves it usable.
  m_bufPos = m_bufLen = 0;
  m_dwPosition = pos;
  return (LONG)pos;
}

DWORD CInternetFile::GetLength() const {
  if (m_hInternetFile == NULL)
    return 0;
  DWORD avail = 0;
  if (!::InternetQueryDataAvailable(m_hInternetFile, &avail, 0, 0))
    AfxThrowInternetException(m_dwContext);
  // Counts what can be read now, fetched or not, rather than the whole size of the resource.
  return avail + (m_bufLen - m_bufPos);
}

void CInternetFile::SetLength(DWORD) {
  AfxThrowFileException(CFileException::accessDenied, -1, m_strFileName);
}

// ---- CHttpFile

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex) const {
  str.Empty();
  DWORD len = 0;
  ::HttpQueryInfoA(m_hInternetFile, dwInfoLevel, NULL, &len, lpdwIndex);
  // The first call has no buffer and is meant to fail with the size needed. Another error, such as
  // a missing header, ends in FALSE.
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || len == 0)
    return FALSE;
  char* p = str.GetBuffer((int)len + 1);
  BOOL ok = ::HttpQueryInfoA(m_hInternetFile, dwInfoLevel, p, &len, lpdwIndex);
  // After success len is the text's length without its terminator; after a failure the string is
  // cut to empty.
  str.ReleaseBuffer(ok ? (int)len : 0);
  return ok;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex) const {
  DWORD len = sizeof(dwResult);
  // The number flag makes WinINet convert the header's text into a DWORD.
  return ::HttpQueryInfoA(m_hInternetFile, dwInfoLevel | HTTP_QUERY_FLAG_NUMBER, &dwResult, &len, lpdwIndex);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const {
  return QueryInfo(HTTP_QUERY_STATUS_CODE, dwStatusCode);
}

// ---- CInternetSession

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   LPCTSTR pstrProxyName, LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_hSession(NULL), m_dwContext(dwContext) {
  char agent[MAX_PATH];
  if (pstrAgent == NULL) {
    // The program's own name stands for the agent, as a browser's would.
    DWORD n = ::GetModuleFileNameA(NULL, agent, sizeof(agent));
    agent[n < sizeof(agent) ? n : sizeof(agent) - 1] = 0;
    // Keeps the name without folder and extension: C:\Tools\app.exe becomes app. The folder goes
    // first, so a dot in a folder name is not taken for the extension.
    const char* base = agent;
    for (const char* p = agent; *p; ++p)
      if (*p == '\\' || *p == '/') base = p + 1;
    // The ranges overlap, which memcpy does not allow; the extra byte carries the terminator.
    memmove(agent, base, strlen(base) + 1);
    char* dot = strrchr(agent, '.');
    if (dot != NULL) *dot = 0;
    pstrAgent = agent;
  }
  m_hSession = Counted(::InternetOpenA(pstrAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags));
  // The destructor does not run when a constructor throws, but a NULL handle was neither opened
  // nor counted.
  if (m_hSession == NULL)
    AfxThrowInternetException(dwContext);
}

CInternetSession::~CInternetSession() { Close(); }

void CInternetSession::Close() {
  CloseCounted(m_hSession);
  m_hSession = NULL;
}

CStdioFile* CInternetSession::OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCTSTR pstrHeaders,
                                      DWORD dwHeadersLength) {
  if (m_hSession == NULL)
    AfxThrowInternetException(dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (pstrURL == NULL || *pstrURL == 0)
    AfxThrowInternetException(dwContext, ERROR_INTERNET_INVALID_URL);

  if (_strnicmp(pstrURL, "file://", 7) == 0) {
    const char* path = pstrURL + 7;
    if (*path == '/' && path[1] != 0 && path[2] == ':')
      ++path;  // file:///C:/...
    CStdioFile* file = new CStdioFile;
    UINT mode = CFile::modeRead | CFile::shareDenyWrite |
                ((dwFlags & INTERNET_FLAG_TRANSFER_BINARY) ? CFile::typeBinary : CFile::typeText);
    if (!file->Open(path, mode)) {
      // No one else holds the object yet, so it is deleted before the throw.
      delete file;
      AfxThrowInternetException(dwContext, ERROR_FILE_NOT_FOUND);
    }
    return file;
  }

  // The transfer type bits are for FTP only; WinINet reads everything else as bytes.
  bool http = _strnicmp(pstrURL, "http://", 7) == 0 || _strnicmp(pstrURL, "https://", 8) == 0;
  DWORD openFlags = http ? (dwFlags & ~(DWORD)(INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_TRANSFER_BINARY)) : dwFlags;
  HINTERNET h = Counted(::InternetOpenUrlA(m_hSession, pstrURL, pstrHeaders, pstrHeaders ? dwHeadersLength : 0,
                                           openFlags, dwContext));
  if (h == NULL)
    AfxThrowInternetException(dwContext);
  try {
    // The HTTP type is what gives the caller the header and status queries.
    if (http)
      return new CHttpFile(h, pstrURL, dwContext);
    return new CInternetFile(h, pstrURL, dwContext);
  } catch (...) {
    // No file object took the handle (its allocation failed): it is closed here.
    CloseCounted(h);
    throw;
  }
}

BOOL CInternetSession::SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength) {
  return ::InternetSetOptionA(m_hSession, dwOption, lpBuffer, dwBufferLength);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const {
  return ::InternetQueryOptionA(m_hSession, dwOption, lpBuffer, lpdwBufLen);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const {
  DWORD len = sizeof(dwValue);
  // A failure comes back as FALSE and not as an exception, unlike in OpenURL.
  return ::InternetQueryOptionA(m_hSession, dwOption, &dwValue, &len);
}
