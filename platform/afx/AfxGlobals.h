// The layer's global services: the application and thread objects, instance and
// resource handles, message boxes, window classes and the one-time initialisations.
#pragma once

#include "AfxResource.h"
#include "WinTypes.h"

class CWinApp;
class CWinThread;
class CWnd;

CWinApp* AFXAPI AfxGetApp();
// The calling thread's own main window when it set one, otherwise the application's.
CWnd* AFXAPI AfxGetMainWnd();
HINSTANCE AFXAPI AfxGetInstanceHandle();
// The module that holds resource lpszName of type lpszType: the resource handle when
// it has it, else the executable.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// A message box owned by the active window of the application, titled with the
// application's name.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The name of a window class with these attributes (registered on first use); the
// text stays valid until the thread's next call.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0,
                                    HICON hIcon = 0);
// Registers the class unless a class of that name exists already.
BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass);

// Loads the Rich Edit 1.0 library once ("RICHEDIT" windows); TRUE when it is there.
BOOL AFXAPI AfxInitRichEdit();
// The same for Rich Edit 2.0 ("RichEdit20A").
BOOL AFXAPI AfxInitRichEdit2();
// Initialises OLE on the calling thread, once; hosting ActiveX controls needs it.
void AFXAPI AfxEnableControlContainer();
BOOL AFXAPI AfxOleInit();

// Temporary wrapper objects (FromHandle of a handle that no object owns) live until
// the thread's next idle time. A wrapper family (device contexts, GDI objects...)
// registers a function that frees the calling thread's temporaries; the layer runs
// them at idle time and when a thread of the layer ends.
typedef void (*AFX_TEMP_CLEANUP)();
void AFXAPI AfxRegisterTempCleanup(AFX_TEMP_CLEANUP pfnCleanup);

// One message through the calling thread's PreTranslateMessage and dispatch; FALSE on
// WM_QUIT (left for the caller).
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
