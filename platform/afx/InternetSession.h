// CInternetSession: a WinINet session that opens addresses (OpenURL) and hands back a
// file object to read. Failures to open throw CInternetException (by pointer).
#pragma once

#include "File.h"
#include "WinTypes.h"

#include <wininet.h>

class CInternetSession;

// A file read from an address. Read fills the whole buffer unless the data ends first
// (0 means the end); ReadString reads lines as CStdioFile does.
class CInternetFile : public CStdioFile {
  DECLARE_DYNAMIC(CInternetFile)

public:
  CInternetFile(HINTERNET hFile, LPCTSTR lpszUrl, DWORD_PTR dwContext);
  ~CInternetFile() override;

  HINTERNET m_hInternetFile;
  DWORD_PTR m_dwContext;
  operator HINTERNET() const { return m_hInternetFile; }

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  BOOL ReadString(CString& rString) override;
  LPTSTR ReadString(LPTSTR lpsz, UINT nMax) override;
  void WriteString(LPCTSTR lpsz) override;
  void Close() override;
  void Abort() override;
  void Flush() override {}
  LONG Seek(LONG lOff, UINT nFrom) override;
  // Bytes that can be read now without waiting.
  DWORD GetLength() const override;
  DWORD GetPosition() const override { return m_dwPosition; }
  void SetLength(DWORD) override;
  CString GetFileURL() const { return m_strURL; }

protected:
  CString m_strURL;

private:
  // Reads up to nCount bytes; FALSE when the source has ended.
  UINT ReadRaw(void* lpBuf, UINT nCount);
  BOOL FillBuffer();
  BOOL TakeByte(char& c);
  char m_buf[4096];
  UINT m_bufPos, m_bufLen;
  DWORD m_dwPosition;
};

// An HTTP answer: the body through the CInternetFile members, the headers through
// QueryInfo.
class CHttpFile : public CInternetFile {
  DECLARE_DYNAMIC(CHttpFile)

public:
  CHttpFile(HINTERNET hFile, LPCTSTR lpszUrl, DWORD_PTR dwContext)
      : CInternetFile(hFile, lpszUrl, dwContext) {}
  BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex = NULL) const;
  BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex = NULL) const;
  BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;
};

class CInternetSession : public CObject {
  DECLARE_DYNAMIC(CInternetSession)

public:
  // Throws CInternetException when WinINet cannot start a session.
  explicit CInternetSession(LPCTSTR pstrAgent = NULL, DWORD_PTR dwContext = 1,
                            DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS,
                            LPCTSTR pstrProxyName = NULL, LPCTSTR pstrProxyBypass = NULL,
                            DWORD dwFlags = 0);
  ~CInternetSession() override;

  // Opens http, https and ftp addresses through WinINet, file:// ones as local files.
  // The caller closes and deletes the file. Throws CInternetException on failure.
  CStdioFile* OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext = 1, DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII,
                      LPCTSTR pstrHeaders = NULL, DWORD dwHeadersLength = 0);
  virtual void Close();

  BOOL SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength);
  BOOL SetOption(DWORD dwOption, DWORD dwValue) { return SetOption(dwOption, &dwValue, sizeof(dwValue)); }
  BOOL QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const;
  BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;

  DWORD_PTR GetContext() const { return m_dwContext; }
  operator HINTERNET() const { return m_hSession; }

protected:
  HINTERNET m_hSession;
  DWORD_PTR m_dwContext;
};

// The WinINet handles that sessions and files of the layer hold open at this
// moment, process-wide: what a piece leaves open shows here.
LONG AfxGetOpenInternetHandleCount();
