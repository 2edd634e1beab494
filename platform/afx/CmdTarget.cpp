// CCmdTarget: map lookup and command routing; CCmdUI; the wait cursor.
#include "afxwin.h"

// Finds handlers in chained message maps and runs them, and sets the enabled, checked and text
// state of command items. OnCmdMsg splits its code into a message and a notification code, asks
// FindMessageEntry for an entry, and either reports that entry or calls it. CCmdUI::DoUpdate goes
// through the target's OnCmdMsg at most twice: once to run an update handler, then once to ask
// whether the command has a handler at all. The wait cursor calls end in the application's
// DoWaitCursor and do nothing without an application.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  // The null base function ends the chain here, as the entry with a null pfn ends a table.
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
  const bool bRouted = nMessage == WM_COMMAND || nMessage == WM_NOTIFY;
  const bool bReflectedRouted =
      nMessage == AFX_WM_REFLECT_BASE + WM_COMMAND || nMessage == AFX_WM_REFLECT_BASE + WM_NOTIFY;
  // Codes are matched on 16 bits, so a notification code of -2 is looked up as 0xFFFE.
  nCode = (WORD)nCode;
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->pfn != nullptr; ++p) {
      if (p->pnRegistered != nullptr) {
        // A zero variable means that the message is not registered yet; skipping it keeps message
        // 0 from matching.
        if (*p->pnRegistered == 0 || *p->pnRegistered != nMessage) continue;
        return p;
      }
      if (p->nMessage != nMessage) continue;
      if (bRouted) {
        if (p->nCode == nCode && nID >= p->nID && nID <= p->nLastID) return p;
      } else if (bReflectedRouted) {
        // A reflected message comes back to the control that caused it, so no ID range is checked.
        if (p->nCode == nCode) return p;
      } else {
        return p;
      }
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // MAKELONG(-2, WM_NOTIFY) is 0x004EFFFE, which gives message 0x4E and code 0xFFFE. A plain code
  // must have a zero high word to be taken as WM_COMMAND.
  UINT nMsg = HIWORD((DWORD)nCode);
  if (nMsg == 0) nMsg = WM_COMMAND;
  const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(GetMessageMap(), nMsg, LOWORD((DWORD)nCode), nID);
  if (pEntry == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pEntry = pEntry;
    return TRUE;
  }
  LRESULT lDummy = 0;
  AFX_MSGCALL call = {nMsg, 0, 0, nID, pExtra, &lDummy};
  // A notification handler writes its result where the sender reads it; for other messages it
  // lands in lDummy.
  if (nMsg == WM_NOTIFY && pExtra != nullptr) call.pResult = static_cast<AFX_NOTIFY*>(pExtra)->pResult;
  return CallEntry(pEntry, call);
}

void CCmdTarget::BeginWaitCursor() {
  if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(1);
}
void CCmdTarget::EndWaitCursor() {
  if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
  if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(0);
}

CWaitCursor::CWaitCursor() {
  if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
  if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(-1);
}
void CWaitCursor::Restore() {
  if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(0);
}

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr), m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE), m_nIndexMax(0), m_pParentMenu(nullptr) {}

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu == nullptr)
      m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther != nullptr && m_pOther->m_hWnd != NULL) {
    // A control that is losing the focus hands it on first.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      HWND hParent = ::GetParent(m_pOther->m_hWnd);
      if (hParent != NULL) ::SendMessage(hParent, WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  // Set even when no item was touched, because DoUpdate takes it to mean that the handler has
  // decided.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu == nullptr) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther != nullptr && m_pOther->m_hWnd != NULL) {
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) m_pOther->SendMessage(BM_SETCHECK, nCheck);
  }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu != nullptr) return;
    // Drops the type bits so that MF_STRING can replace them, while the checked and grayed bits
    // are kept.
    UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
  } else if (m_pOther != nullptr && m_pOther->m_hWnd != NULL) {
    CString strOld;
    m_pOther->GetWindowText(strOld);
    if (strOld.Compare(lpszText) != 0) m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  // Cleared first, so that afterwards it tells whether this update handler called Enable.
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, NULL);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    // Passing info makes this a query: the command's handler is found but not run.
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}
