// CDialog: dialogs from templates, the layer's own modal loop, keyboard navigation.
#include "afxwin.h"

#include "AfxState.h"

// Creates dialogs from templates and runs modal ones in the layer's own message loop instead of
// the system's. DoModal finds and disables the owner, creates the window, loops until EndDialog
// stores a result, then enables the owner again and destroys the window. During creation
// WM_INITDIALOG arrives at HandleInitDialog, which calls OnInitDialog to fill the controls and may
// centre the dialog. OnOK saves the controls and ends the dialog, while OnCancel ends it without
// saving. Modeless dialogs use Create or CreateIndirect, which share the creating step but neither
// loop nor disable the owner.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM) {
  // Reached only through the system's dialog procedure, after the layer's window
  // procedure has passed the message on: the system's handling is wanted.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_nIDHelp(0), m_lpDialogTemplate(NULL), m_pParentWnd(nullptr), m_bModal(FALSE) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
  m_lpszTemplateName = lpszTemplateName;
  m_pParentWnd = pParentWnd;
  // An integer template ID is carried in the pointer value itself and doubles as the help ID; with
  // a string name the help ID stays 0.
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
  m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
  m_pParentWnd = pParentWnd;
  m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog() {}

LPCDLGTEMPLATE CDialog::LoadTemplate() const {
  // A template given in memory through InitModalIndirect takes precedence over a resource name.
  if (m_lpDialogTemplate != NULL) return m_lpDialogTemplate;
  if (m_lpszTemplateName == NULL) return NULL;
  HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
  if (hResource == NULL) return NULL;
  HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
  return hTemplate == NULL ? NULL : (LPCDLGTEMPLATE)::LockResource(hTemplate);
}

HWND CDialog::CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, HWND hWndOwner) {
  HINSTANCE hInst = m_lpszTemplateName != NULL ? AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG)
                                               : AfxGetInstanceHandle();
  // WM_INITDIALOG is sent before the creating call returns, so the object has to be announced
  // beforehand for its handlers to get it. The hook is removed right after, so that it cannot
  // apply to a later window.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParam(hInst, lpTemplate, hWndOwner, AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  return hWnd;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
  LPCDLGTEMPLATE lpTemplate = LoadTemplate();
  if (lpTemplate == NULL) return FALSE;
  return CreateIndirect(lpTemplate, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void*) {
  // One object holds one window at a time; a second creation is refused while the first exists.
  if (m_hWnd != NULL || lpDialogTemplate == NULL) return FALSE;
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();  // owned by the main window
  m_pParentWnd = pParentWnd;
  m_bModal = FALSE;
  return CreateFromTemplate(lpDialogTemplate, pParentWnd->GetSafeHwnd()) != NULL;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  // Only the pointer is kept, so the template's memory must stay valid until DoModal has created
  // the dialog.
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE lpTemplate = LoadTemplate();
  // -1 stands for a dialog that could not be run, as distinct from results such as IDOK or
  // IDCANCEL.
  if (lpTemplate == NULL || m_hWnd != NULL) return -1;

  // The owner is the top-level window of the parent (the main window by default).
  HWND hWndOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : AfxGetMainWnd()->GetSafeHwnd();
  while (hWndOwner != NULL && (::GetWindowLong(hWndOwner, GWL_STYLE) & WS_CHILD)) hWndOwner = ::GetParent(hWndOwner);
  if (hWndOwner != NULL && !::IsWindow(hWndOwner)) hWndOwner = NULL;
  if (hWndOwner != NULL) {
    // If the owner already has an enabled popup open, such as another dialog, the new dialog is
    // owned by that one and appears above it.
    HWND hPopup = ::GetLastActivePopup(hWndOwner);
    if (hPopup != NULL && ::IsWindowEnabled(hPopup)) hWndOwner = hPopup;
  }
  // Remembers whether this call did the disabling. An owner that was disabled before stays so
  // afterwards.
  BOOL bEnableOwner = FALSE;
  if (hWndOwner != NULL && hWndOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner)) {
    ::EnableWindow(hWndOwner, FALSE);
    bEnableOwner = TRUE;
  }

  m_bModal = TRUE;
  m_bInModalLoop = TRUE;  // EndDialog during OnInitDialog ends it before the loop
  m_nModalResult = -1;
  try {
    if (CreateFromTemplate(lpTemplate, hWndOwner) != NULL && m_hWnd != NULL) {
      DWORD dwFlags = MLF_SHOWONIDLE;
      if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
      // If OnInitDialog has already called EndDialog, the loop is skipped and the stored result is
      // returned.
      if (ContinueModal()) RunModalLoop(dwFlags);
      if (m_hWnd != NULL)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (...) {
    // The exception stops here, so that the steps below still run and the owner does not remain
    // disabled.
    AfxDiscardCaughtException();
    m_nModalResult = -1;
  }
  m_bInModalLoop = FALSE;
  // The owner must be enabled before the dialog is destroyed; otherwise the system may find no
  // window of this program to activate and bring another program to the front.
  if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
  if (hWndOwner != NULL && ::IsWindow(hWndOwner) && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndOwner);
  if (m_hWnd != NULL) DestroyWindow();
  m_bModal = FALSE;
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  // Ends the loop and stores the result that DoModal returns. The window is not destroyed here;
  // for a modal dialog DoModal does that after the loop.
  if (m_bModal) EndModalLoop(nResult);
  if (m_hWnd != NULL) ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  // The position before OnInitDialog is compared with the one after it. A dialog that moved or
  // resized itself, say from left 0 to left 200, fails the EqualRect test and is left where it is.
  RECT before = {0, 0, 0, 0};
  if (m_hWnd != NULL) ::GetWindowRect(m_hWnd, &before);
  BOOL wasVisible = m_hWnd != NULL && ::IsWindowVisible(m_hWnd);
  LRESULT result = OnInitDialog();
  // A modal dialog comes up over its owner (over the screen without one), like a
  // message box, unless it placed itself: it moved during its set-up, it is a
  // child, it was already shown, or its template gives screen coordinates.
  if (m_bModal && m_hWnd != NULL && ::IsWindow(m_hWnd) && !wasVisible) {
    DWORD style = GetStyle();
    RECT after;
    ::GetWindowRect(m_hWnd, &after);
    if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && ::EqualRect(&before, &after)) CenterWindow();
  }
  return result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  // TRUE lets the system put the focus on the first control; an override that sets the focus
  // itself returns FALSE.
  return TRUE;
}

void CDialog::OnOK() {
  // If an exchange or check fails, the dialog stays open with the focus on the control concerned.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Only key messages are passed on, and only for the dialog or a window inside it.
  // IsDialogMessage then handles Tab, arrows, Enter and Esc; when it returns TRUE the message has
  // been dealt with and must not be dispatched again.
  if (m_hWnd == NULL || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessage(m_hWnd, pMsg);
}

// With lParam 0, wParam is a direction: 0 for the next control, 1 for the previous. With lParam 1,
// as in GotoDlgCtrl, wParam is the handle of the control to go to.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl != nullptr && pWndCtrl->m_hWnd != NULL)
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, 1L);
}
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
// The low word is the ID and the high word is DC_HASDEFID; the result is 0 without a default
// button. Apply LOWORD before comparing with an ID.
DWORD CDialog::GetDefID() const { return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0); }
// Converts template units to pixels in place, with 4 horizontal and 8 vertical units to one base
// unit of the dialog's font. At base units of 6 by 13, a width of 40 becomes 60 and a height of 8
// becomes 13.
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
