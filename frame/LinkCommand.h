// CLinkCommand: one navigation of a CLinkHtmlCtrl, classified and acted on. The
// platform's pages offer actions by links of their own schemes: "vltold:" opens
// the http form of the address in the same control, "vltnew:" in the web browser,
// and vltapp://changeclothing/, vltapp://becomemember/ and vltapp://memberclose/
// are commands for the lobby or for the control's parent. Prefix and whole-address
// tests ignore case; an address that only resembles a command is no command.
//
// A command handed to a window as WM_LINK_COMMAND belongs to that window, which
// deletes it; a receiver takes it with FromWParam, which answers only for live
// commands, so that a stray or foreign message can never name another object.
#pragma once

#include <afxwin.h>

class CLinkHtmlCtrl;

// wParam: the CLinkCommand (the receiver owns it); lParam 0.
const UINT WM_LINK_COMMAND = WM_APP + 1465;
// To the lobby's main window; wParam: the user id; lParam 0.
const UINT WM_LOBBY_CHANGECLOTHING = WM_APP + 1775;
const UINT WM_LOBBY_BECOMEMEMBER = WM_APP + 1776;

class CLinkCommand {
public:
  CLinkCommand(CLinkHtmlCtrl* pOwner, LPCTSTR lpszUrl);
  virtual ~CLinkCommand();
  CLinkCommand(const CLinkCommand&) = delete;
  CLinkCommand& operator=(const CLinkCommand&) = delete;

  virtual int IsOld();    // "vltold:..."
  virtual int IsNew();    // "vltnew:..."
  virtual int IsBlank();  // "about:blank"
  virtual int IsHttp();   // "http:..."
  virtual int IsApp();    // "vltapp:..."
  // 1 when the address is a command link (the navigation is to be cancelled): a
  // vltold: or vltnew: link is posted to the owner control, changeclothing and
  // becomemember go to the lobby, memberclose is left to the control. 0 otherwise.
  virtual int Dispatch();
  // Carries out a posted vltold: or vltnew: link. With the owner's filter on, an
  // http form that the filter refuses is dropped before any page address is built
  // (a signed one would tell a foreign host who the user is). Returns 1.
  virtual int Execute();
  virtual CString ToHttp();
  int IsChangeClothing();
  int IsBecomeMember();
  int IsMemberClose();

  const CString& GetUrl() const { return m_strUrl; }

  // Posts the command to hWnd when it is a window; TRUE when the window now owns it
  // (otherwise it stays the caller's).
  BOOL PostTo(HWND hWnd);
  BOOL IsHandedOver() const { return m_bHandedOver; }

  // The command a WM_LINK_COMMAND names, when it is a live command; NULL otherwise.
  static CLinkCommand* FromWParam(WPARAM wParam);
  // Removes the WM_LINK_COMMAND messages still queued for hWnd (a window that is
  // being destroyed) and deletes their commands; returns how many. Call it from the
  // window's WM_DESTROY, on its own thread.
  static int DiscardQueued(HWND hWnd);
  // Commands alive in the process.
  static LONG GetLiveCount();

private:
  CString m_strUrl;
  CLinkHtmlCtrl* m_pOwner;
  BOOL m_bHandedOver;
};
