/*
 * Finds the application's link host, posts messages to the lobby's window and starts the web
 * browser, reporting each failure through the return value.
 */
#include "frame/LinkHostApp.h"

#include <shellapi.h>

#include "frame/LinkUrl.h"

const char kLobbyFrameClass[] = "RoomdeckFrame";

// NULL both when there is no application object and when it does not implement the interface.
ILinkHostApp* GetLinkHostApp() { return dynamic_cast<ILinkHostApp*>(AfxGetApp()); }

int PostToLobbyWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hLobby = ::FindWindowA(kLobbyFrameClass, NULL);
  if (hLobby == NULL || !::IsWindow(hLobby)) return 0;
  return ::PostMessageA(hLobby, message, wParam, lParam) ? 1 : 0;
}

BOOL OpenUrlInWebBrowser(LPCTSTR lpszUrl, BOOL bOpenFallback) {
  CString arg;
  if (!MakeBrowserArgument(lpszUrl, arg)) return FALSE;
  HINSTANCE h = ::ShellExecuteA(NULL, NULL, "iexplore", arg, NULL, SW_SHOWNORMAL);
  // ShellExecute signals success with a value above 32; lower values are error codes.
  if ((INT_PTR)h > 32) return TRUE;
  if (!bOpenFallback) return FALSE;
  // The same checked address, handed to the shell as a document, not a command line.
  h = ::ShellExecuteA(NULL, "open", lpszUrl, NULL, NULL, SW_SHOWNORMAL);
  return (INT_PTR)h > 32;
}
