/*
 * Checks that the application and a live lobby window exist, then posts the request without
 * waiting; the result tells only whether it was queued.
 */
#include "client/panes/ShowUserRequest.h"

#include "client/AppMessages.h"
#include "client/GameApp.h"

BOOL PostShowUserRequest(int32_t userId) {
  CGameApp* app = CGameApp::Get();
  if (app == NULL) return FALSE;
  HWND lobby = (HWND)(UINT_PTR)app->Launch.LobbyWindow;
  if (lobby == NULL || !::IsWindow(lobby)) return FALSE;
  CWnd* main = AfxGetMainWnd();
  return ::PostMessage(lobby, WM_LOBBY_SHOWUSER, (WPARAM)(main != NULL ? main->GetSafeHwnd() : NULL),
                       (LPARAM)(uint32_t)userId);
}
