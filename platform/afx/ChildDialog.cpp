// Dialog templates made into child windows.
#include "ChildDialog.h"

#include <vector>

#include "AfxState.h"
#include "afxwin.h"

// Turns a dialog template into a child window by editing a copy of it in memory and creating the
// window from that copy. The object must have no window yet and the parent must have one. A hook
// held around the creation call ties the new HWND to pWnd, and a failure returns FALSE with
// pSizeTemplate untouched.
BOOL AFXAPI AfxCreateDlgChild(CWnd* pWnd, LPCTSTR lpszTemplateName, CWnd* pParent, UINT nID, CSize* pSizeTemplate) {
  if (pWnd == nullptr || pWnd->m_hWnd != NULL || pParent == nullptr || pParent->m_hWnd == NULL) return FALSE;
  HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  HRSRC hRes = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
  if (hRes == NULL) return FALSE;
  HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
  DWORD cb = ::SizeofResource(hInst, hRes);
  const BYTE* pRes = hGlobal != NULL ? (const BYTE*)::LockResource(hGlobal) : nullptr;
  if (pRes == nullptr || cb < sizeof(DLGTEMPLATE)) return FALSE;

  // A private copy with the styles of a child; the extended form keeps its style at 12.
  std::vector<BYTE> copy(pRes, pRes + cb);
  // Rounds up to a DWORD boundary and adds one zeroed DWORD: a cb of 50 becomes 52, then 56.
  copy.resize(((cb + 3) & ~3u) + 4, 0);
  const WORD* pw = (const WORD*)copy.data();
  // An extended template starts with version 1 and signature 0xFFFF; otherwise the first DWORD is
  // the style itself.
  const bool bEx = pw[0] == 1 && pw[1] == 0xFFFF;
  DWORD* pStyle = (DWORD*)(copy.data() + (bEx ? 12 : 0));
  DWORD* pExStyle = (DWORD*)(copy.data() + (bEx ? 8 : 4));
  *pStyle &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_BORDER | WS_DISABLED |
               WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | DS_SYSMODAL | DS_CENTER | DS_CENTERMOUSE |
               DS_ABSALIGN);
  *pStyle |= WS_CHILD;
  *pExStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_TOPMOST |
                 WS_EX_APPWINDOW | WS_EX_TOOLWINDOW);

  AfxHookWindowCreate(pWnd);
  HWND hWnd = ::CreateDialogIndirectParam(hInst, (LPCDLGTEMPLATE)copy.data(), pParent->m_hWnd, AfxDlgProc, 0);
  // Comes before the result is tested, so that a failed creation does not leave the hook in place.
  AfxUnhookWindowCreate();
  if (hWnd == NULL) return FALSE;
  ::SetWindowLong(hWnd, GWL_ID, (LONG)nID);
  if (pSizeTemplate != nullptr) {
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    *pSizeTemplate = CSize(rc.right - rc.left, rc.bottom - rc.top);
  }
  return TRUE;
}
