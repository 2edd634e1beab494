// CToolBar over the common toolbar control.
#include "ToolBar.h"

#include <vector>

#include "AfxGlobals.h"
#include "SysColorBitmap.h"

// Drives the system's toolbar control by messages: the window holds the buttons, while the object
// keeps the sizes, borders and image strip. CreateEx has to succeed before buttons or images can
// be loaded. LoadToolBar then checks the resource, sets the sizes, fills the buttons and passes
// the strip of the same name through LoadBitmap to SetBitmap. The button accessors translate
// between the control's state and a style word with the enabled bit inverted. CalcFixedLayout
// measures the buttons as the control has placed them.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// The toolbar resource as it is stored.
struct ToolBarResource {
  WORD wVersion;
  WORD wWidth;
  WORD wHeight;
  // Four WORDs take 8 bytes without padding, so the ids begin exactly at pData + 1.
  WORD wItemCount;
  // followed by wItemCount command ids
};

}  // namespace

// The default button is the 16x15 image plus 7 pixels each way, the same margin LoadToolBar adds.
CToolBar::CToolBar()
    : m_sizeButton(23, 22), m_sizeImage(16, 15), m_cyHeight(0), m_hbmImageWell(NULL), m_bBitmapAdded(FALSE) {
  // These borders last until CreateEx overwrites them with rcBorders.
  m_cxLeftBorder = m_cxRightBorder = 2;
  m_cyTopBorder = m_cyBottomBorder = 2;
}

CToolBar::~CToolBar() {
  // The window goes before the strip, so the control is no longer using the bitmap when it is
  // deleted.
  if (m_hWnd != NULL) DestroyWindow();
  if (m_hbmImageWell != NULL) ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  // A bar that already has a window refuses a second one.
  if (pParentWnd == nullptr || m_hWnd != NULL) return FALSE;
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);
  // The CBRS_ bits describe the bar, not the window, so they are kept here and masked out of the
  // window style below.
  m_dwStyle = dwStyle & CBRS_ALL;
  m_cxLeftBorder = rcBorders.left;
  m_cyTopBorder = rcBorders.top;
  m_cxRightBorder = rcBorders.right;
  m_cyBottomBorder = rcBorders.bottom;
  // The frame places the bar itself: the control must neither move nor size itself.
  DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER |
                     CCS_NORESIZE;
  if (!CWnd::Create(TOOLBARCLASSNAME, NULL, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  ::SendMessage(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // The control needs its bitmap and button sizes before images and buttons are added; sizes set
  // before creation are sent here.
  SetSizes(m_sizeButton, m_sizeImage);
  return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  // Without a window the sizes are just remembered, and CreateEx sends them later.
  if (m_hWnd == NULL) return;
  ::SendMessage(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
  ::SendMessage(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
}

// The buttons are replaced before the strip is loaded, so a missing bitmap returns FALSE with the
// new buttons already in place.
BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
  if (m_hWnd == NULL) return FALSE;
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
  HRSRC hRsrc = ::FindResource(hInst, lpszResourceName, RT_TOOLBAR);
  if (hRsrc == NULL) return FALSE;
  HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
  DWORD cb = ::SizeofResource(hInst, hRsrc);
  const ToolBarResource* pData = hGlobal == NULL ? nullptr : static_cast<const ToolBarResource*>(::LockResource(hGlobal));
  // The header's size is tested before its fields are read, then the id count against the real
  // size: 5 items need 8 + 10 = 18 bytes.
  if (pData == nullptr || cb < sizeof(ToolBarResource) || pData->wVersion != 1 ||
      cb < sizeof(ToolBarResource) + pData->wItemCount * sizeof(WORD))
    return FALSE;
  const WORD* pItems = reinterpret_cast<const WORD*>(pData + 1);
  std::vector<UINT> ids(pItems, pItems + pData->wItemCount);
  SetSizes(CSize(pData->wWidth + 7, pData->wHeight + 7), CSize(pData->wWidth, pData->wHeight));
  if (!SetButtons(ids.empty() ? nullptr : ids.data(), (int)ids.size())) return FALSE;
  return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
  HBITMAP hBitmap = AfxLoadSysColorBitmap(hInst, ::FindResource(hInst, lpszResourceName, RT_BITMAP));
  if (hBitmap == NULL) return FALSE;
  return SetBitmap(hBitmap);
}

// The first strip is added and later ones replace it, so image numbers keep counting from 0.
BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
  if (m_hWnd == NULL || hbmImageWell == NULL) return FALSE;
  BITMAP bm;
  if (::GetObject(hbmImageWell, sizeof(bm), &bm) == 0) return FALSE;
  // An 80-pixel strip of 16-pixel images holds 5; the test avoids a division by zero.
  int nImages = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
  BOOL bOk;
  if (!m_bBitmapAdded) {
    // With a NULL instance the control takes the second field as a bitmap handle, not a resource
    // id.
    TBADDBITMAP tbab = {NULL, (UINT_PTR)hbmImageWell};
    bOk = ::SendMessage(m_hWnd, TB_ADDBITMAP, nImages, (LPARAM)&tbab) != -1;
    m_bBitmapAdded = bOk;
  } else {
    // The old strip is named by its handle, so it must stay alive until the control has answered.
    TBREPLACEBITMAP tbrb = {NULL, (UINT_PTR)m_hbmImageWell, NULL, (UINT_PTR)hbmImageWell, nImages};
    bOk = (BOOL)::SendMessage(m_hWnd, TB_REPLACEBITMAP, 0, (LPARAM)&tbrb);
  }
  if (!bOk) {
    ::DeleteObject(hbmImageWell);
    return FALSE;
  }
  // The old strip is freed only after the control has switched; passing the current handle again
  // must not delete it.
  if (m_hbmImageWell != NULL && m_hbmImageWell != hbmImageWell) ::DeleteObject(m_hbmImageWell);
  m_hbmImageWell = hbmImageWell;
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (m_hWnd == NULL || nIDCount < 0) return FALSE;
  // Deletes the first button until the control reports failure, which means none are left.
  while (::SendMessage(m_hWnd, TB_DELETEBUTTON, 0, 0)) {
  }
  // The vector zeroes its elements, so fields not set below stay 0, a separator's state among
  // them.
  std::vector<TBBUTTON> buttons((size_t)nIDCount);
  int nImage = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON& b = buttons[(size_t)i];
    UINT nID = lpIDArray == nullptr ? 0 : lpIDArray[i];
    b.idCommand = (int)nID;
    if (nID == 0) {
      b.fsStyle = TBSTYLE_SEP;
      b.iBitmap = 6;  // a separator's width
    } else {
      b.fsStyle = TBSTYLE_BUTTON;
      b.fsState = TBSTATE_ENABLED;
      // The image number moves on for real buttons alone: ids 100, 0, 101 get image 0, a
      // separator, image 1.
      b.iBitmap = nImage++;
    }
  }
  if (nIDCount == 0) return TRUE;
  return (BOOL)::SendMessage(m_hWnd, TB_ADDBUTTONS, (WPARAM)nIDCount, (LPARAM)buttons.data());
}

int CToolBar::GetCount() const { return m_hWnd == NULL ? 0 : (int)::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0); }

int CToolBar::CommandToIndex(UINT nIDFind) const {
  return m_hWnd == NULL ? -1 : (int)::SendMessage(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0);
}

BOOL CToolBar::GetButton(int nIndex, TBBUTTON* pButton) const {
  *pButton = TBBUTTON();
  return m_hWnd != NULL && ::SendMessage(m_hWnd, TB_GETBUTTON, nIndex, (LPARAM)pButton);
}

// Returns 0 for a separator as well as for a bad index.
UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON b;
  return GetButton(nIndex, &b) ? (UINT)b.idCommand : 0;
}

// The rectangle is emptied first, so a request the control refuses, as it does for a hidden
// button, adds nothing to the sums in CalcFixedLayout.
void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  ::SetRectEmpty(lpRect);
  if (m_hWnd != NULL) ::SendMessage(m_hWnd, TB_GETITEMRECT, nIndex, (LPARAM)lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON b;
  if (!GetButton(nIndex, &b)) return 0;
  // Checked and enabled is state 0x05 and gives high word 0x01; a disabled button with state 0
  // gives 0x04, which is TBBS_DISABLED.
  return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

// Reads the button first so that its id and image can be written back unchanged beside the new
// style.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  UINT nID, nOld;
  int iImage;
  GetButtonInfo(nIndex, nID, nOld, iImage);
  SetButtonInfo(nIndex, nID, nStyle, iImage);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON b;
  if (!GetButton(nIndex, &b)) {
    nID = 0;
    nStyle = 0;
    // Image -1 marks failure, since id 0 alone could also be a separator.
    iImage = -1;
    return;
  }
  nID = (UINT)b.idCommand;
  nStyle = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
  iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (m_hWnd == NULL) return;
  TBBUTTONINFOA info = {};
  info.cbSize = sizeof(info);
  // TBIF_BYINDEX makes the control read wParam as a position; without it the index would be taken
  // for a command id.
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
  info.idCommand = (int)nID;
  info.fsStyle = (BYTE)LOWORD(nStyle);
  // The same XOR undoes the inversion made on reading, so TBBS_DISABLED clears the enabled bit.
  info.fsState = (BYTE)(HIWORD(nStyle) ^ TBSTATE_ENABLED);
  info.iImage = iImage;
  ::SendMessage(m_hWnd, TB_SETBUTTONINFOA, nIndex, (LPARAM)&info);
}

CString CToolBar::GetButtonText(int nIndex) const {
  CString text;
  if (m_hWnd == NULL) return text;
  TBBUTTONINFOA info = {};
  char buffer[256] = "";
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = buffer;
  info.cchText = (int)sizeof(buffer);
  // The control answers with the button's index or -1, so 0 is a success.
  if (::SendMessage(m_hWnd, TB_GETBUTTONINFOA, nIndex, (LPARAM)&info) >= 0) text = buffer;
  return text;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
  if (m_hWnd == NULL) return FALSE;
  TBBUTTONINFOA info = {};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = const_cast<LPSTR>(lpszText);
  return (BOOL)::SendMessage(m_hWnd, TB_SETBUTTONINFOA, nIndex, (LPARAM)&info);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // Horizontal: one row of buttons; vertical: one column.
  int nCount = GetCount();
  int cxButtons = 0, cyButtons = 0;
  for (int i = 0; i < nCount; ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    cxButtons += rc.Width();
    cyButtons += rc.Height();
  }
  if (bHorz) {
    // A height from SetHeight replaces the sum, borders included; otherwise a 22-pixel button with
    // borders of 2 gives 26.
    int cy = m_cyHeight > 0 ? m_cyHeight : m_sizeButton.cy + m_cyTopBorder + m_cyBottomBorder;
    // Stretching asks for 32767 whatever the buttons measure; otherwise three 23-pixel buttons
    // with borders of 2 give 73.
    return CSize(bStretch ? 32767 : cxButtons + m_cxLeftBorder + m_cxRightBorder, cy);
  }
  int cx = m_sizeButton.cx + m_cxLeftBorder + m_cxRightBorder;
  return CSize(cx, bStretch ? 32767 : cyButtons + m_cyTopBorder + m_cyBottomBorder);
}
