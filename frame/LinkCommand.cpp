/*
 * Sorts a clicked address by its scheme and carries it out in two steps. Dispatch sends the lobby
 * commands at once but posts old and new links to the owner control as WM_LINK_COMMAND; the
 * receiver gets the object back with FromWParam and calls Execute. A process-wide list, kept by
 * constructor and destructor, tells live commands from stray message values.
 */
#include "frame/LinkCommand.h"

#include "frame/LinkHostApp.h"
#include "frame/LinkHtmlCtrl.h"
#include "frame/LinkUrl.h"
#include "net/HandOutList.h"

namespace {

// Every command alive in the process: a receiver takes only one of these.
CHandOutList& LiveCommands() {
  static CHandOutList live;
  return live;
}

int HasPrefix(const CString& url, const char* prefix) {
  return url.Left(lstrlenA(prefix)).CompareNoCase(prefix) == 0 ? 1 : 0;
}

int IsCommand(const CString& url, const char* name) {
  CString command;
  command.Format("%s//%s/", "vltapp:", name);
  return url.CompareNoCase(command) == 0 ? 1 : 0;
}

}  // namespace

CLinkCommand::CLinkCommand(CLinkHtmlCtrl* pOwner, LPCTSTR lpszUrl) : m_pOwner(pOwner), m_bHandedOver(FALSE) {
  // The address is an argument and not the format, so escapes such as %20 are copied unchanged.
  m_strUrl.Format("%s", lpszUrl != NULL ? lpszUrl : "");
  LiveCommands().Add(this);
}

// Once off the list, a message still queued with this address finds no command.
CLinkCommand::~CLinkCommand() { LiveCommands().Take(this); }

int CLinkCommand::IsOld() { return HasPrefix(m_strUrl, "vltold:"); }
int CLinkCommand::IsNew() { return HasPrefix(m_strUrl, "vltnew:"); }
int CLinkCommand::IsApp() { return HasPrefix(m_strUrl, "vltapp:"); }
int CLinkCommand::IsHttp() { return HasPrefix(m_strUrl, "http:"); }
int CLinkCommand::IsBlank() { return m_strUrl.CompareNoCase("about:blank") == 0 ? 1 : 0; }
int CLinkCommand::IsChangeClothing() { return IsCommand(m_strUrl, "changeclothing"); }
int CLinkCommand::IsBecomeMember() { return IsCommand(m_strUrl, "becomemember"); }
int CLinkCommand::IsMemberClose() { return IsCommand(m_strUrl, "memberclose"); }

CString CLinkCommand::ToHttp() { return LinkUrlToHttp(m_strUrl); }

BOOL CLinkCommand::PostTo(HWND hWnd) {
  // A post to no window would become a message of the thread, reported as done.
  if (m_bHandedOver || hWnd == NULL || !::IsWindow(hWnd)) return FALSE;
  m_bHandedOver = ::PostMessageA(hWnd, WM_LINK_COMMAND, (WPARAM)this, 0);
  return m_bHandedOver;
}

int CLinkCommand::Dispatch() {
  if (IsOld() || IsNew()) {
    // Returns 1 even if the post failed; IsHandedOver tells the caller whether it still has to
    // delete the command.
    PostTo(m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : NULL);
    return 1;
  }
  if (!IsApp()) return 0;
  ILinkHostApp* pHost = m_pOwner != nullptr ? m_pOwner->GetLinkHost() : GetLinkHostApp();
  if (IsChangeClothing()) {
    if (pHost != nullptr) pHost->PostToLobby(WM_LOBBY_CHANGECLOTHING, (WPARAM)pHost->GetUserId(), 0);
    return 1;
  }
  if (IsBecomeMember()) {
    if (pHost != nullptr) pHost->PostToLobby(WM_LOBBY_BECOMEMEMBER, (WPARAM)pHost->GetUserId(), 0);
    return 1;
  }
  if (IsMemberClose()) return 1;
  return 0;
}

int CLinkCommand::Execute() {
  if (m_pOwner == nullptr) return 1;
  ILinkHostApp* pHost = m_pOwner->GetLinkHost();
  if (pHost == nullptr) return 1;
  CString http = ToHttp();
  // The filter judges the http form, before either kind of link is opened.
  if (m_pOwner->IsLinkFilterOn() && !m_pOwner->IsUrlAllowed(http)) return 1;
  int bSigned = pHost->IsStandalone() == 0 ? 1 : 0;
  if (IsNew()) {
    pHost->OpenUrlInBrowser(http, bSigned);
  } else if (IsOld()) {
    CString page = pHost->BuildPageUrl(http, bSigned);
    m_pOwner->Navigate2(page);
  }
  return 1;
}

CLinkCommand* CLinkCommand::FromWParam(WPARAM wParam) {
  CLinkCommand* p = reinterpret_cast<CLinkCommand*>(wParam);
  return LiveCommands().Has(p) ? p : nullptr;
}

int CLinkCommand::DiscardQueued(HWND hWnd) {
  if (hWnd == NULL) return 0;
  int n = 0;
  MSG msg;
  while (::PeekMessageA(&msg, hWnd, WM_LINK_COMMAND, WM_LINK_COMMAND, PM_REMOVE)) {
    // A value that names no live command yields null, which delete ignores, but the message is
    // counted all the same.
    delete FromWParam(msg.wParam);
    ++n;
  }
  return n;
}

LONG CLinkCommand::GetLiveCount() { return (LONG)LiveCommands().GetCount(); }
