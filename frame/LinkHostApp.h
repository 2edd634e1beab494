// ILinkHostApp: what the link commands of an HTML page ask of the application that
// hosts the page: the user, signed page addresses, the web browser and the lobby.
// The application object implements it beside CWinApp (GetLinkHostApp finds it);
// a control may be given another host instead.
#pragma once

#include <afxwin.h>

class ILinkHostApp {
public:
  virtual ~ILinkHostApp() {}
  // The id of the user of the program.
  virtual int GetUserId() = 0;
  // Nonzero when the program runs without a lobby.
  virtual int IsStandalone() = 0;
  // The address to open for a link's http address; bSigned asks for the form that
  // identifies the user to the web server.
  virtual CString BuildPageUrl(LPCTSTR lpszUrl, int bSigned) = 0;
  // Shows a short notice and opens BuildPageUrl(lpszUrl, bSigned) in the user's web
  // browser without blocking the caller (OpenUrlInWebBrowser does the opening).
  virtual void OpenUrlInBrowser(LPCTSTR lpszUrl, int bSigned) = 0;
  // Posts the message to the lobby's main window (PostToLobbyWindow); 0 when there
  // is none.
  virtual int PostToLobby(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The process's application object as a link host, or NULL when it is none.
ILinkHostApp* GetLinkHostApp();

// The window class of the lobby's main window.
extern const char kLobbyFrameClass[];

// Posts the message to the lobby's main window, found by its class; 0 when there
// is no such window or the post fails.
int PostToLobbyWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Starts the web browser ("iexplore") with the address as its one quoted argument.
// Only http:// and https:// addresses are opened (MakeBrowserArgument); FALSE for
// any other or when the browser cannot be started. With bOpenFallback, a browser
// that cannot be started is replaced by the shell's "open" of the same address.
BOOL OpenUrlInWebBrowser(LPCTSTR lpszUrl, BOOL bOpenFallback = FALSE);
