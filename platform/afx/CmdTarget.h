// CCmdTarget: an object with a message map. Windows, threads and the application
// derive from it; commands are routed between such objects through OnCmdMsg.
#pragma once

#include "CObject.h"
#include "MessageMap.h"

class CWnd;
class CMenu;

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

public:
  CCmdTarget() {}

  // Looks a command (nCode CN_COMMAND, a control notification, CN_UPDATE_COMMAND_UI)
  // or, with MAKELONG(code, WM_NOTIFY) as nCode, a notification up this object's map
  // chain and runs its handler. With pHandlerInfo the handler is only looked for.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // Finds the entry for a message in a map chain (nCode and nID only for routed
  // entries), or nullptr. Registered messages are compared through their variable.
  static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);
  // Runs an entry's thunk on this object; TRUE when it counts as handled.
  BOOL CallEntry(const AFX_MSGMAP_ENTRY* pEntry, AFX_MSGCALL& call) { return pEntry->pfn(this, call); }

protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The user-interface state of one command (menu item, control-bar button or any
// window), handed to ON_UPDATE_COMMAND_UI handlers.
class CCmdUI {
public:
  CCmdUI();
  virtual ~CCmdUI() {}

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  // Asks pTarget's map for a handler; without one, a menu item whose command has no
  // handler is disabled when bDisableIfNoHndler. TRUE when a handler ran.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID;
  UINT m_nIndex;
  CMenu* m_pMenu;
  CMenu* m_pSubMenu;
  CWnd* m_pOther;
  BOOL m_bEnableChanged;
  BOOL m_bContinueRouting;
  UINT m_nIndexMax;
  CMenu* m_pParentMenu;
};

// Shows the wait cursor for the lifetime of the object (nests).
class CWaitCursor {
public:
  CWaitCursor();
  ~CWaitCursor();
  void Restore();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
