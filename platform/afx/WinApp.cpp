// CWinApp: the application object, the program's start (WinMain), the command line,
// message boxes, the wait cursor and the profile.
#include "afxwin.h"

#include <cstdlib>

#include "AfxState.h"

// Carries the program from WinMain to its exit code through one global application object. The
// constructor registers the object before WinMain runs, so AfxWinMain can find it, have AfxWinInit
// fill its start-up fields, and then call InitApplication, InitInstance and Run in that order.
// Around this road stand the services a program calls: argument parsing into a CCommandLineInfo,
// message boxes with a chosen owner, a counted wait cursor, resource loading and ini-file values.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
// Null before the application is constructed and after it is destroyed, so AfxGetApp can return
// null.
CWinApp* g_pApp = nullptr;
}

CWinApp* AFXAPI AfxGetApp() { return g_pApp; }

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName), m_hInstance(NULL), m_hPrevInstance(NULL), m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL), m_pszExeName(NULL), m_pszHelpFilePath(NULL), m_pszProfileName(NULL),
      m_pszRegistryKey(NULL), m_nWaitCursorCount(0), m_hcurWaitCursorRestore(NULL) {
  if (lpszAppName != NULL) {
    // The name is copied and the pointer aimed at the copy, so the caller's buffer need not last.
    // A NULL name is filled in later by AfxWinInit.
    m_strAppName = lpszAppName;
    m_pszAppName = m_strAppName;
  }
  // The application object is the main thread's thread object. It is a global of the
  // program, so this runs on the main thread before WinMain.
  g_pApp = this;
  AfxGetThreadState()->pThread = this;
  m_nThreadID = ::GetCurrentThreadId();
  m_hThread = NULL;  // a pseudo handle is not ours to close
  // A global object must not be deleted when its thread ends.
  m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp() {
  // The templates own their documents; they go with the application that was given them.
  if (g_pApp == this) AfxDeleteDocTemplates();
  // Cleared after the templates are gone, so code run by their teardown can still call AfxGetApp.
  // An object that is no longer the registered one leaves the pointer alone.
  if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  // With no main window nothing would ever end the loop.
  if (m_pMainWnd == nullptr) ::PostQuitMessage(0);
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

// Once the loop has ended on WM_QUIT, wParam is the value given to PostQuitMessage.
int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  // Owned by the active window of this thread when there is one, else the main window.
  HWND hWndOwner = ::GetActiveWindow();
  if (hWndOwner == NULL) hWndOwner = AfxGetMainWnd()->GetSafeHwnd();
  if (hWndOwner != NULL) {
    // Moves the owner to the most recently active popup, so the box comes up over an open dialog;
    // a disabled popup is passed over.
    HWND hPopup = ::GetLastActivePopup(hWndOwner);
    if (hPopup != NULL && ::IsWindowEnabled(hPopup)) hWndOwner = hPopup;
  }
  // An icon chosen by the caller is kept. MB_YESNO alone becomes 0x04 | 0x20 = 0x24, while types
  // such as MB_RETRYCANCEL stay without an icon.
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        nType |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        nType |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  return ::MessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

void CWinApp::DoWaitCursor(int nCode) {
  m_nWaitCursorCount += nCode;
  // Surplus ends are absorbed, so a later begin still starts from 0.
  if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
  if (m_nWaitCursorCount > 0) {
    HCURSOR hcurPrev = ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
    // Saved on the step from 0 to 1 alone: at counts 0, 1, 2, 1, 0 a second save would store the
    // wait cursor itself as the one to restore.
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = hcurPrev;
  } else {
    ::SetCursor(m_hcurWaitCursorRestore != NULL ? m_hcurWaitCursorRestore : ::LoadCursor(NULL, IDC_ARROW));
  }
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) { m_pszRegistryKey = lpszRegistryKey; }

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
  // The lookup uses the group type because LoadIcon names an icon group, from which the system
  // picks an image.
  return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(NULL, lpszIconName); }
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
  return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(NULL, lpszCursorName); }

// The executable's name has lost its extension in AfxWinInit, so tool.exe gives tool.ini. Windows
// looks for a name without a path in its own directory.
static CString ProfilePath(const CWinApp* pApp) {
  if (pApp->m_pszProfileName != NULL) return CString(pApp->m_pszProfileName);
  CString exe = pApp->m_pszExeName != NULL ? CString(pApp->m_pszExeName) : CString("app");
  return exe + ".ini";
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, ProfilePath(this));
}
BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  // The longest value, -2147483648, needs 12 characters with its terminator.
  char buf[16];
  wsprintfA(buf, "%d", nValue);
  return ::WritePrivateProfileString(lpszSection, lpszEntry, buf, ProfilePath(this));
}
CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  // Longer values are cut to 4095 characters.
  char buf[4096];
  ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault != NULL ? lpszDefault : "", buf, sizeof buf,
                            ProfilePath(this));
  return CString(buf);
}
// A NULL value deletes the entry, and a NULL entry deletes the whole section.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, ProfilePath(this));
}

// ---------------------------------------------------------------------------
// The command line

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL) {
  // Flags match without regard to case, and unknown ones are ignored.
  if (bFlag) {
    if (lstrcmpiA(pszParam, "pt") == 0) {
      m_nShellCommand = FilePrintTo;
    } else if (lstrcmpiA(pszParam, "p") == 0) {
      m_nShellCommand = FilePrint;
    } else if (lstrcmpiA(pszParam, "dde") == 0) {
      m_nShellCommand = FileDDE;
    } else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0) {
      m_nShellCommand = AppUnregister;
    } else if (lstrcmpiA(pszParam, "Embedding") == 0) {
      m_bRunEmbedded = TRUE;
      m_bShowSplash = FALSE;
    } else if (lstrcmpiA(pszParam, "Automation") == 0) {
      m_bRunAutomated = TRUE;
      m_bShowSplash = FALSE;
    }
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = pszParam;
    // Only the default command changes, so "/p a.txt" stays FilePrint with a.txt as its file.
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  } else if (m_nShellCommand == FilePrintTo) {
    if (m_strPrinterName.IsEmpty())
      m_strPrinterName = pszParam;
    else if (m_strDriverName.IsEmpty())
      m_strDriverName = pszParam;
    else if (m_strPortName.IsEmpty())
      m_strPortName = pszParam;
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  // Argument 0 is the program itself.
  for (int i = 1; i < __argc; i++) {
    const char* pszParam = __argv[i];
    BOOL bFlag = FALSE;
    // One lead character is removed, so "--p" arrives as "-p" and matches no flag.
    if (pszParam[0] == '-' || pszParam[0] == '/') {
      bFlag = TRUE;
      ++pszParam;
    }
    rCmdInfo.ParseParam(pszParam, bFlag, i == __argc - 1);
  }
}

// ---------------------------------------------------------------------------
// Start-up

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return FALSE;
  pApp->m_hInstance = hInstance;
  pApp->m_hPrevInstance = hPrevInstance;
  pApp->m_lpCmdLine = lpCmdLine;
  pApp->m_nCmdShow = nCmdShow;
  // Static because the application keeps bare pointers into it; it must not change once they are
  // taken.
  static CString strExe;
  char path[MAX_PATH] = "";
  ::GetModuleFileNameA(hInstance, path, MAX_PATH);
  const char* base = path;
  // CharNextA steps over double-byte characters, whose second byte can equal a backslash.
  for (const char* p = path; *p != 0; p = ::CharNextA(p))
    if (*p == '\\' || *p == '/') base = p + 1;
  strExe = base;
  int dot = strExe.ReverseFind('.');
  // Cuts at the last dot, so tool.exe becomes tool; a name whose only dot comes first is kept
  // whole.
  if (dot > 0) strExe = strExe.Left(dot);
  // Names the program has already set win over those taken from the file.
  if (pApp->m_pszExeName == NULL) pApp->m_pszExeName = strExe;
  if (pApp->m_pszAppName == NULL) pApp->m_pszAppName = strExe;
  AfxInstallMsgFilter();
  return TRUE;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
  // Stays -1 when there is no application, InitApplication fails or an exception ends the run.
  int nReturnCode = -1;
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return nReturnCode;
  try {
    if (pApp->InitApplication()) {
      if (!pApp->InitInstance()) {
        // A failed InitInstance may have made its main window already; it is destroyed here
        // because Run is skipped.
        if (pApp->m_pMainWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
        nReturnCode = pApp->ExitInstance();
      } else {
        nReturnCode = pApp->Run();
      }
    }
  } catch (...) {
    AfxDiscardCaughtException();
  }
  // Reached after a normal run, a failed start and a caught exception alike.
  AfxDeleteTempObjects();
  return nReturnCode;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
