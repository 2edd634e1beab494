// The application's side of the lobby link: the messages and the exit notice to
// the lobby's window, the deciphering of the lobby's payloads, and which hosts a
// signed page address may go to.
#include "client/GameApp.h"

#include <cstring>

#include "client/LobbyLink.h"
#include "net/LobbyPaths.h"
#include "net/TextUtil.h"
#include "net/WinUtil.h"
#include "ui/LinkFilter.h"

HWND CGameApp::GetLobbyWindow() const {
  if (Launch.LobbyWindow == 0) return NULL;
  HWND hLobby = HwndFromWire(Launch.LobbyWindow);
  return ::IsWindow(hLobby) ? hLobby : NULL;
}

void CGameApp::RegisterGameWindow(HWND hFrame) {
  HWND hLobby = GetLobbyWindow();
  if (hLobby == NULL) return;
  DWORD_PTR result = 0;
  ::SendMessageTimeoutA(hLobby, WM_LOBBY_GAMEWND, (WPARAM)hFrame, (LPARAM)Launch.TableNo, SMTO_NORMAL,
                        kLobbySendTimeoutMs, &result);
}

void CGameApp::NotifyLobbyExit(HWND hFrame) {
  // The copy that starts as this one ends takes the seat over: the lobby must not
  // see it leave.
  if (RelaunchPending) return;
  ExitNotice notice;
  BuildExitNotice(Launch, HwndToWire(hFrame), ProgramTooOld, LostWhileSeated, UpdateVersion, &notice);
  HWND hLobby = GetLobbyWindow();
  if (hLobby == NULL) return;
  COPYDATASTRUCT cds;
  cds.dwData = ExitNoticeType(LostWhileSeated);
  cds.cbData = sizeof notice;
  cds.lpData = &notice;
  DWORD_PTR result = 0;
  ::SendMessageTimeoutA(hLobby, WM_COPYDATA, (WPARAM)hFrame, (LPARAM)&cds, SMTO_NORMAL, kLobbySendTimeoutMs,
                        &result);
}

BOOL CGameApp::DecipherLobbyData(const void* data, DWORD size, std::vector<BYTE>* out) const {
  if (out == nullptr) return FALSE;
  out->clear();
  if (data == nullptr || size == 0) return FALSE;
  *out = DecipherLobbyPayload(GetLobbyKey(), data, size);
  return !out->empty();
}

BOOL CGameApp::IsSignedHost(LPCTSTR url) const {
  CString host = UrlHostOf(url);
  // A name with user information before the host could make a listed name stand
  // in front of another host.
  if (host.IsEmpty() || host.Find('@') >= 0) return FALSE;
  CString exchange = ExchangeHost;
  exchange.TrimLeft();
  exchange.TrimRight();
  exchange.MakeLower();
  if (!exchange.IsEmpty() && host == exchange) return TRUE;
  CStringList list;
  if (LoadAllowListFile(GetAdvertDomainFilePath(), GetDomainKey(), list) <= 0) return FALSE;
  return IsHostListed(host, list);
}
