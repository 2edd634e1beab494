// CWinApp: the application object (one per process, a global of the program), its
// command line and start-up road, and the wait cursor.
#pragma once

#include "CString.h"
#include "DocManager.h"
#include "WinThread.h"

class CCommandLineInfo : public CObject {
public:
  CCommandLineInfo();
  ~CCommandLineInfo() override {}

  // Called for each argument; a flag ('-' or '/') comes without its lead character.
  virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);

  BOOL m_bShowSplash;
  BOOL m_bRunEmbedded;
  BOOL m_bRunAutomated;
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

public:
  explicit CWinApp(LPCTSTR lpszAppName = NULL);
  ~CWinApp() override;

  LPCTSTR m_pszAppName;
  HINSTANCE m_hInstance;
  HINSTANCE m_hPrevInstance;
  LPTSTR m_lpCmdLine;
  int m_nCmdShow;
  LPCTSTR m_pszExeName;
  LPCTSTR m_pszHelpFilePath;
  LPCTSTR m_pszProfileName; // the ini file of the profile functions
  LPCTSTR m_pszRegistryKey;

  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  int ExitInstance() override;
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  // nCode 1 shows the wait cursor (nesting), -1 ends one level, 0 shows it again.
  virtual void DoWaitCursor(int nCode);

  void ParseCommandLine(CCommandLineInfo& rCmdInfo);

  // Documents: the application keeps its templates and makes documents from them.
  void AddDocTemplate(CDocTemplate* pTemplate) { AfxAddDocTemplate(pTemplate); }
  virtual void OnFileNew() { AfxDocManagerFileNew(); }
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName) { return AfxOpenDocumentFile(lpszFileName); }
  void CloseAllDocuments(BOOL bEndSession) { AfxCloseAllDocuments(bEndSession); }
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo) { return AfxProcessShellCommand(rCmdInfo); }
  BOOL Enable3dControls() { return TRUE; }
  BOOL Enable3dControlsStatic() { return TRUE; }
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void SetDialogBkColor(COLORREF = 0, COLORREF = 0) {}
  void LoadStdProfileSettings(UINT = 4) {}

  HICON LoadIcon(LPCTSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
  HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

  // Profile values in m_pszProfileName (an ini file; the executable's name + ".ini"
  // when none is set).
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

  int m_nWaitCursorCount;
  HCURSOR m_hcurWaitCursorRestore;

private:
  CString m_strAppName, m_strExeName, m_strProfileName;
};

// Fills the application's start-up fields (instance, command line, names).
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// The program's start: InitApplication, InitInstance, then Run (or ExitInstance when
// InitInstance fails). The layer's WinMain calls it.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
