// Message maps: the tables that bind window messages, commands, control
// notifications and thread messages to the member functions that handle them.
//
// Each entry carries a small thunk (a capture-less lambda written by the entry's
// macro inside the class's own map function) that unpacks the message and calls the
// handler with its usual parameters. The thunk is compiled in the class's scope, so
// handlers may be protected, may take the parameter types the class prefers
// (UINT or UINT_PTR for a timer id) and a misspelt handler is a compile error.
#pragma once

#include "WinTypes.h"

class CCmdTarget;
class CCmdUI;

#ifndef afx_msg
#define afx_msg
#endif

// Messages that a parent hands back to the child control they concern ("reflection")
// are looked up in the child's map as AFX_WM_REFLECT_BASE + the message.
#define AFX_WM_REFLECT_BASE 0xBC00
// The old single colour message; every WM_CTLCOLORxxx is looked up under it.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
// Sent at idle time to windows so that control bars can refresh their buttons.
#define WM_IDLEUPDATECMDUI 0x0363
// Command codes of OnCmdMsg: a command (menu, accelerator, or BN_CLICKED which has the
// same value) and the update of its user-interface state.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// Everything a thunk may need to call its handler.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;         // command or control id for routed entries
  void* pExtra;     // CCmdUI* for update entries, NMHDR* for notifications
  LRESULT* pResult; // the answer to the message (starts at 0)
};

// TRUE when the message counts as handled; plain handlers always say so, the _EX
// forms pass on their own BOOL.
typedef BOOL (*AFX_PTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;           // window message, WM_COMMAND, WM_NOTIFY, or reflected form
  UINT nCode;              // control notification code (low 16 bits) for routed entries
  UINT nID;                // first control or command id
  UINT nLastID;            // last id of a range (equal to nID otherwise)
  const UINT* pnRegistered; // for registered messages: the variable holding the number
  AFX_PTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Passed as pExtra with WM_NOTIFY entries.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  const AFX_MSGMAP_ENTRY* pEntry;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() { \
    typedef theClass ThisClass [[maybe_unused]]; \
    typedef baseClass TheBaseClass; \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
      {0, 0, 0, 0, nullptr, nullptr}}; \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap; \
  }

// The thunk of an entry: `body` sees the target as `p` (already ThisClass*) and the
// message as `c`; it returns TRUE unless stated.
#define AFX_THUNK(body) \
  [](CCmdTarget* t_, AFX_MSGCALL& c) -> BOOL { \
    ThisClass* p = static_cast<ThisClass*>(t_); \
    (void)c; \
    body \
  }
#define AFX_MSG_ENTRY(msg, body) {(UINT)(msg), 0, 0, 0, nullptr, AFX_THUNK(body)},
#define AFX_RESULT(expr) (*c.pResult = (LRESULT)(expr))
#define AFX_PT() CPoint((short)LOWORD(c.lParam), (short)HIWORD(c.lParam))
#define AFX_WND(h) CWnd::FromHandle((HWND)(h))

// ---- general messages ----
#define ON_MESSAGE(message, memberFxn) \
  AFX_MSG_ENTRY(message, AFX_RESULT(p->memberFxn(c.wParam, c.lParam)); return TRUE;)
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, &(nMessageVariable), \
   AFX_THUNK(AFX_RESULT(p->memberFxn(c.wParam, c.lParam)); return TRUE;)},
// Thread messages (posted with PostThreadMessage): handled by the thread object.
#define ON_THREAD_MESSAGE(message, memberFxn) \
  AFX_MSG_ENTRY(message, p->memberFxn(c.wParam, c.lParam); return TRUE;)
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, &(nMessageVariable), AFX_THUNK(p->memberFxn(c.wParam, c.lParam); return TRUE;)},

// ---- commands and control notifications (WM_COMMAND) ----
#define AFX_CMD_ENTRY(code, id, idLast, body) \
  {WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), nullptr, AFX_THUNK(body)},
#define ON_COMMAND(id, memberFxn) AFX_CMD_ENTRY(CN_COMMAND, id, id, p->memberFxn(); return TRUE;)
#define ON_COMMAND_EX(id, memberFxn) AFX_CMD_ENTRY(CN_COMMAND, id, id, return p->memberFxn(c.nID);)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  AFX_CMD_ENTRY(CN_COMMAND, id, idLast, p->memberFxn(c.nID); return TRUE;)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  AFX_CMD_ENTRY(CN_COMMAND, id, idLast, return p->memberFxn(c.nID);)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, id, id, p->memberFxn(static_cast<CCmdUI*>(c.pExtra)); return TRUE;)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, id, idLast, p->memberFxn(static_cast<CCmdUI*>(c.pExtra)); return TRUE;)
#define ON_CONTROL(wNotifyCode, id, memberFxn) AFX_CMD_ENTRY(wNotifyCode, id, id, p->memberFxn(); return TRUE;)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_CMD_ENTRY(wNotifyCode, id, idLast, p->memberFxn(c.nID); return TRUE;)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---- notifications (WM_NOTIFY) ----
#define AFX_NOTIFY_ENTRY(code, id, idLast, body) \
  {WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), nullptr, \
   AFX_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra); (void)n; body)},
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  AFX_NOTIFY_ENTRY(wNotifyCode, id, id, p->memberFxn(n->pNMHDR, n->pResult); return TRUE;)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_NOTIFY_ENTRY(wNotifyCode, id, idLast, p->memberFxn(c.nID, n->pNMHDR, n->pResult); return TRUE;)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
  AFX_NOTIFY_ENTRY(wNotifyCode, id, id, return p->memberFxn(c.nID, n->pNMHDR, n->pResult);)
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_NOTIFY_ENTRY(wNotifyCode, id, idLast, return p->memberFxn(c.nID, n->pNMHDR, n->pResult);)

// ---- reflected to the child control itself ----
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {AFX_WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, nullptr, AFX_THUNK(p->memberFxn(); return TRUE;)},
// The handler's FALSE lets the parent see the notification as well.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  {AFX_WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, nullptr, AFX_THUNK(return p->memberFxn();)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  {AFX_WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(wNotifyCode), 0, 0, nullptr, \
   AFX_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra); p->memberFxn(n->pNMHDR, n->pResult); return TRUE;)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
  {AFX_WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(wNotifyCode), 0, 0, nullptr, \
   AFX_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra); return p->memberFxn(n->pNMHDR, n->pResult);)},
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor); a NULL brush leaves the colours to the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
  AFX_MSG_ENTRY(AFX_WM_REFLECT_BASE + WM_CTLCOLOR, \
      HBRUSH hbr = p->CtlColor(CDC::FromHandle((HDC)c.wParam), (UINT)c.nID); \
      AFX_RESULT(hbr); return hbr != NULL;)
// void DrawItem(LPDRAWITEMSTRUCT) and friends, for a control that paints its own items.
#define ON_WM_DRAWITEM_REFLECT() \
  AFX_MSG_ENTRY(AFX_WM_REFLECT_BASE + WM_DRAWITEM, p->DrawItem((LPDRAWITEMSTRUCT)c.lParam); AFX_RESULT(TRUE); return TRUE;)
#define ON_WM_MEASUREITEM_REFLECT() \
  AFX_MSG_ENTRY(AFX_WM_REFLECT_BASE + WM_MEASUREITEM, p->MeasureItem((LPMEASUREITEMSTRUCT)c.lParam); AFX_RESULT(TRUE); return TRUE;)
#define ON_WM_COMPAREITEM_REFLECT() \
  AFX_MSG_ENTRY(AFX_WM_REFLECT_BASE + WM_COMPAREITEM, AFX_RESULT(p->CompareItem((LPCOMPAREITEMSTRUCT)c.lParam)); return TRUE;)
#define ON_WM_DELETEITEM_REFLECT() \
  AFX_MSG_ENTRY(AFX_WM_REFLECT_BASE + WM_DELETEITEM, p->DeleteItem((LPDELETEITEMSTRUCT)c.lParam); AFX_RESULT(TRUE); return TRUE;)
#define ON_WM_HSCROLL_REFLECT() \
  AFX_MSG_ENTRY(AFX_WM_REFLECT_BASE + WM_HSCROLL, p->HScroll(LOWORD(c.wParam), (short)HIWORD(c.wParam)); return TRUE;)
#define ON_WM_VSCROLL_REFLECT() \
  AFX_MSG_ENTRY(AFX_WM_REFLECT_BASE + WM_VSCROLL, p->VScroll(LOWORD(c.wParam), (short)HIWORD(c.wParam)); return TRUE;)

// ---- window messages with their unpacked parameters ----
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, AFX_RESULT(p->OnCreate((LPCREATESTRUCT)c.lParam)); return TRUE;)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, p->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, p->OnNcDestroy(); return TRUE;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, p->OnClose(); return TRUE;)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, p->OnTimer((UINT_PTR)c.wParam); return TRUE;)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, p->OnPaint(); return TRUE;)
#define ON_WM_NCPAINT() AFX_MSG_ENTRY(WM_NCPAINT, p->OnNcPaint(); return TRUE;)
#define ON_WM_ERASEBKGND() \
  AFX_MSG_ENTRY(WM_ERASEBKGND, AFX_RESULT(p->OnEraseBkgnd(CDC::FromHandle((HDC)c.wParam))); return TRUE;)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, p->OnSize((UINT)c.wParam, (short)LOWORD(c.lParam), (short)HIWORD(c.lParam)); return TRUE;)
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, p->OnMove((short)LOWORD(c.lParam), (short)HIWORD(c.lParam)); return TRUE;)
#define ON_WM_SIZING() AFX_MSG_ENTRY(WM_SIZING, p->OnSizing((UINT)c.wParam, (LPRECT)c.lParam); AFX_RESULT(TRUE); return TRUE;)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, p->OnShowWindow((BOOL)c.wParam, (UINT)c.lParam); return TRUE;)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, p->OnEnable((BOOL)c.wParam); return TRUE;)
#define ON_WM_ACTIVATE() \
  AFX_MSG_ENTRY(WM_ACTIVATE, p->OnActivate(LOWORD(c.wParam), AFX_WND(c.lParam), (BOOL)HIWORD(c.wParam)); return TRUE;)
#define ON_WM_ACTIVATEAPP() AFX_MSG_ENTRY(WM_ACTIVATEAPP, p->OnActivateApp((BOOL)c.wParam, (DWORD)c.lParam); return TRUE;)
#define ON_WM_MOUSEACTIVATE() \
  AFX_MSG_ENTRY(WM_MOUSEACTIVATE, AFX_RESULT(p->OnMouseActivate(AFX_WND(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam))); return TRUE;)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, p->OnSetFocus(AFX_WND(c.wParam)); return TRUE;)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, p->OnKillFocus(AFX_WND(c.wParam)); return TRUE;)
#define ON_WM_CAPTURECHANGED() AFX_MSG_ENTRY(WM_CAPTURECHANGED, p->OnCaptureChanged(AFX_WND(c.lParam)); return TRUE;)
#define ON_WM_CANCELMODE() AFX_MSG_ENTRY(WM_CANCELMODE, p->OnCancelMode(); return TRUE;)
#define ON_WM_GETMINMAXINFO() AFX_MSG_ENTRY(WM_GETMINMAXINFO, p->OnGetMinMaxInfo((MINMAXINFO*)c.lParam); return TRUE;)
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, p->OnWindowPosChanging((WINDOWPOS*)c.lParam); return TRUE;)
#define ON_WM_WINDOWPOSCHANGED() \
  AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, p->OnWindowPosChanged((WINDOWPOS*)c.lParam); return TRUE;)
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, p->OnSysColorChange(); return TRUE;)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, p->OnSysCommand((UINT)c.wParam, c.lParam); return TRUE;)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, AFX_RESULT(p->OnGetDlgCode()); return TRUE;)
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, AFX_RESULT(p->OnNcHitTest(AFX_PT())); return TRUE;)
#define ON_WM_SETCURSOR() \
  AFX_MSG_ENTRY(WM_SETCURSOR, AFX_RESULT(p->OnSetCursor(AFX_WND(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam))); return TRUE;)
#define ON_WM_COPYDATA() \
  AFX_MSG_ENTRY(WM_COPYDATA, AFX_RESULT(p->OnCopyData(AFX_WND(c.wParam), (COPYDATASTRUCT*)c.lParam)); return TRUE;)
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, p->OnContextMenu(AFX_WND(c.wParam), AFX_PT()); return TRUE;)
#define ON_WM_INITMENUPOPUP() \
  AFX_MSG_ENTRY(WM_INITMENUPOPUP, p->OnInitMenuPopup(CMenu::FromHandle((HMENU)c.wParam), LOWORD(c.lParam), (BOOL)HIWORD(c.lParam)); return TRUE;)
#define ON_WM_CTLCOLOR() \
  AFX_MSG_ENTRY(WM_CTLCOLOR, AFX_RESULT(p->OnCtlColor(CDC::FromHandle((HDC)c.wParam), AFX_WND(c.lParam), c.nID)); return TRUE;)
#define ON_WM_DRAWITEM() AFX_MSG_ENTRY(WM_DRAWITEM, p->OnDrawItem((int)c.wParam, (LPDRAWITEMSTRUCT)c.lParam); AFX_RESULT(TRUE); return TRUE;)
#define ON_WM_MEASUREITEM() \
  AFX_MSG_ENTRY(WM_MEASUREITEM, p->OnMeasureItem((int)c.wParam, (LPMEASUREITEMSTRUCT)c.lParam); AFX_RESULT(TRUE); return TRUE;)
#define ON_WM_HSCROLL() \
  AFX_MSG_ENTRY(WM_HSCROLL, p->OnHScroll(LOWORD(c.wParam), (short)HIWORD(c.wParam), (CScrollBar*)AFX_WND(c.lParam)); return TRUE;)
#define ON_WM_VSCROLL() \
  AFX_MSG_ENTRY(WM_VSCROLL, p->OnVScroll(LOWORD(c.wParam), (short)HIWORD(c.wParam), (CScrollBar*)AFX_WND(c.lParam)); return TRUE;)
#define ON_WM_SETTINGCHANGE() AFX_MSG_ENTRY(WM_SETTINGCHANGE, p->OnSettingChange((UINT)c.wParam, (LPCTSTR)c.lParam); return TRUE;)
#define ON_WM_DROPFILES() AFX_MSG_ENTRY(WM_DROPFILES, p->OnDropFiles((HDROP)c.wParam); return TRUE;)

#define AFX_KEY_ENTRY(msg, fn) \
  AFX_MSG_ENTRY(msg, p->fn((UINT)c.wParam, LOWORD(c.lParam), HIWORD(c.lParam)); return TRUE;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)

#define AFX_MOUSE_ENTRY(msg, fn) AFX_MSG_ENTRY(msg, p->fn((UINT)c.wParam, AFX_PT()); return TRUE;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEWHEEL() \
  AFX_MSG_ENTRY(WM_MOUSEWHEEL, AFX_RESULT(p->OnMouseWheel(LOWORD(c.wParam), (short)HIWORD(c.wParam), AFX_PT())); return TRUE;)
// Sent once the pointer leaves a window that asked for it with TrackMouseEvent.
#define ON_WM_MOUSELEAVE() AFX_MSG_ENTRY(WM_MOUSELEAVE, p->OnMouseLeave(); return TRUE;)
#define ON_WM_MOUSEHOVER() AFX_MSG_ENTRY(WM_MOUSEHOVER, p->OnMouseHover((UINT)c.wParam, AFX_PT()); return TRUE;)
#define ON_WM_MBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)

// ---- menus ----
// LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu): MAKELRESULT(item, MNC_xxx).
#define ON_WM_MENUCHAR() \
  AFX_MSG_ENTRY(WM_MENUCHAR, \
      AFX_RESULT(p->OnMenuChar(LOWORD(c.wParam), HIWORD(c.wParam), CMenu::FromHandle((HMENU)c.lParam))); return TRUE;)
#define ON_WM_MENUSELECT() \
  AFX_MSG_ENTRY(WM_MENUSELECT, p->OnMenuSelect(LOWORD(c.wParam), HIWORD(c.wParam), (HMENU)c.lParam); return TRUE;)
#define ON_WM_ENTERMENULOOP() AFX_MSG_ENTRY(WM_ENTERMENULOOP, p->OnEnterMenuLoop((BOOL)c.wParam); return TRUE;)
#define ON_WM_EXITMENULOOP() AFX_MSG_ENTRY(WM_EXITMENULOOP, p->OnExitMenuLoop((BOOL)c.wParam); return TRUE;)
#define ON_WM_ENTERIDLE() AFX_MSG_ENTRY(WM_ENTERIDLE, p->OnEnterIdle((UINT)c.wParam, AFX_WND(c.lParam)); return TRUE;)

// ---- the non-client area ----
#define ON_WM_NCCREATE() AFX_MSG_ENTRY(WM_NCCREATE, AFX_RESULT(p->OnNcCreate((LPCREATESTRUCT)c.lParam)); return TRUE;)
// The answer of WM_NCCALCSIZE is the one the handler's Default() call gave.
#define ON_WM_NCCALCSIZE() \
  AFX_MSG_ENTRY(WM_NCCALCSIZE, p->OnNcCalcSize((BOOL)c.wParam, (NCCALCSIZE_PARAMS*)c.lParam); return TRUE;)
#define ON_WM_NCACTIVATE() AFX_MSG_ENTRY(WM_NCACTIVATE, AFX_RESULT(p->OnNcActivate((BOOL)c.wParam)); return TRUE;)
// The point of the non-client mouse messages is in screen coordinates, the hit-test
// code (HTCAPTION...) comes first.
#define AFX_NCMOUSE_ENTRY(msg, fn) AFX_MSG_ENTRY(msg, p->fn((UINT)c.wParam, AFX_PT()); return TRUE;)
#define ON_WM_NCMOUSEMOVE() AFX_NCMOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_NCMOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_NCMOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)

// ---- windows among windows, the session, palettes ----
#define ON_WM_PARENTNOTIFY() AFX_MSG_ENTRY(WM_PARENTNOTIFY, p->OnParentNotify((UINT)c.wParam, c.lParam); return TRUE;)
#define ON_WM_CHILDACTIVATE() AFX_MSG_ENTRY(WM_CHILDACTIVATE, p->OnChildActivate(); return TRUE;)
#define ON_WM_ENTERSIZEMOVE() AFX_MSG_ENTRY(WM_ENTERSIZEMOVE, p->OnEnterSizeMove(); return TRUE;)
#define ON_WM_EXITSIZEMOVE() AFX_MSG_ENTRY(WM_EXITSIZEMOVE, p->OnExitSizeMove(); return TRUE;)
#define ON_WM_STYLECHANGING() \
  AFX_MSG_ENTRY(WM_STYLECHANGING, p->OnStyleChanging((int)c.wParam, (LPSTYLESTRUCT)c.lParam); return TRUE;)
#define ON_WM_STYLECHANGED() \
  AFX_MSG_ENTRY(WM_STYLECHANGED, p->OnStyleChanged((int)c.wParam, (LPSTYLESTRUCT)c.lParam); return TRUE;)
#define ON_WM_QUERYENDSESSION() AFX_MSG_ENTRY(WM_QUERYENDSESSION, AFX_RESULT(p->OnQueryEndSession()); return TRUE;)
#define ON_WM_ENDSESSION() AFX_MSG_ENTRY(WM_ENDSESSION, p->OnEndSession((BOOL)c.wParam); return TRUE;)
#define ON_WM_QUERYNEWPALETTE() AFX_MSG_ENTRY(WM_QUERYNEWPALETTE, AFX_RESULT(p->OnQueryNewPalette()); return TRUE;)
#define ON_WM_PALETTECHANGED() AFX_MSG_ENTRY(WM_PALETTECHANGED, p->OnPaletteChanged(AFX_WND(c.wParam)); return TRUE;)
