// Dialog data exchange between member variables and controls.
#include "afxwin.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// Moves values between dialog controls and variables, in the direction given by
// m_bSaveAndValidate, and checks what the user entered. Each DDX function first calls PrepareCtrl
// or PrepareEditCtrl, which finds the control and records it as the last one. The DDV checks take
// no control ID and rely on that record, so call them directly after the DDX call for the same
// control. A failed check shows a message and calls Fail, which throws and so skips the remaining
// exchanges; values stored before it stay changed.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  // Fail throws, so the lines below run only with a real window. At this point the last control is
  // still the one prepared before, and when saving, the focus goes there.
  if (hWndCtrl == NULL) Fail();
  m_hWndLastControl = hWndCtrl;
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears the flag. It tells Fail and DDV_MaxChars that edit
  // messages make sense for this control.
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

void CDataExchange::Fail() {
  // When filling the controls there is no user entry to correct, so the focus is left alone and
  // only the exception is thrown.
  if (m_bSaveAndValidate && m_hWndLastControl != NULL) {
    // Back to the control that failed, its text selected for typing over.
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw AfxDataExchangeFailure();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // The exchange runs many times in a dialog's life, but a window may be subclassed by its object
  // only once.
  if (rControl.m_hWnd != NULL) return;  // bound already by an earlier exchange
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) pDX->Fail();
}

namespace {

CString WindowText(HWND hWnd) {
  int nLen = ::GetWindowTextLength(hWnd);
  CString s;
  if (nLen <= 0) return s;
  // The length does not count the terminating zero. For "abc" the length is 3, the buffer has 5
  // bytes and at most 4 are written, zero included.
  char* buf = new char[(size_t)nLen + 2];
  ::GetWindowText(hWnd, buf, nLen + 1);
  s = buf;
  delete[] buf;
  return s;
}

void ParseFailure(CDataExchange* pDX, LPCTSTR lpszPrompt) {
  // The message comes first, so that the focus set by Fail is not taken away again by the box.
  // Fail throws, so callers need no return after a ParseFailure.
  AfxMessageBox(lpszPrompt, MB_ICONEXCLAMATION);
  pDX->Fail();
}

// Whole text as a signed or unsigned integer of the given range; blanks around it are
// allowed, anything else is not.
bool ParseInteger(const char* psz, bool bSigned, long long nMin, long long nMax, long long& nOut) {
  while (*psz == ' ' || *psz == '\t') ++psz;
  // An empty or blank field counts as an error, not as 0.
  if (*psz == 0) return false;
  // Rejects any minus sign for unsigned types, so even "-0" fails there although it would pass the
  // range test.
  if (!bSigned && *psz == '-') return false;
  char* pEnd = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise make a
  // good number fail.
  errno = 0;
  long long n = strtoll(psz, &pEnd, 10);
  if (errno != 0 || pEnd == psz) return false;
  while (*pEnd == ' ' || *pEnd == '\t') ++pEnd;
  // Text left after the number or a value out of range fails. For a BYTE, "255 " passes, while
  // "256" and "12a" do not.
  if (*pEnd != 0 || n < nMin || n > nMax) return false;
  nOut = n;
  return true;
}

template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool bSigned, long long nMin, long long nMax) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    CString text = WindowText(hWndCtrl);
    long long n = 0;
    if (!ParseInteger(text, bSigned, nMin, nMax, n)) ParseFailure(pDX, "Please enter an integer.");
    // Reached only after a successful parse, so on bad input the variable keeps its old value. The
    // cast loses nothing because the callers pass limits that fit T.
    value = (T)n;
  } else {
    // The longest 64-bit value takes 20 characters with its sign, so 32 bytes are enough. Widening
    // the value also makes a BYTE appear as a number, not as a character.
    char buf[32];
    if (bSigned)
      snprintf(buf, sizeof buf, "%lld", (long long)value);
    else
      snprintf(buf, sizeof buf, "%llu", (unsigned long long)value);
    ::SetWindowText(hWndCtrl, buf);
  }
}

}  // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = WindowText(hWndCtrl);
  else
    ::SetWindowText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  TextInteger(pDX, nIDC, value, true, INT_MIN, INT_MAX);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextInteger(pDX, nIDC, value, false, 0, UINT_MAX); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  TextInteger(pDX, nIDC, value, true, LONG_MIN, LONG_MAX);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) {
  TextInteger(pDX, nIDC, value, false, 0, 0xFFFFFFFFll);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextInteger(pDX, nIDC, value, false, 0, 255); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  TextInteger(pDX, nIDC, value, true, -32768, 32767);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    CString text = WindowText(hWndCtrl);
    const char* psz = text;
    char* pEnd = nullptr;
    double d = strtod(psz, &pEnd);
    while (pEnd != nullptr && (*pEnd == ' ' || *pEnd == '\t')) ++pEnd;
    // strtod stops at the first character it cannot use; after trailing blanks the text must be at
    // its end, so "12.5kg" is refused.
    if (pEnd == psz || pEnd == nullptr || *pEnd != 0) ParseFailure(pDX, "Please enter a number.");
    value = d;
  } else {
    char buf[64];
    // 15 significant digits show 0.1 as 0.1 and not with its binary rounding error, but a value
    // with more digits is shortened when it is saved back.
    snprintf(buf, sizeof buf, "%.15g", value);
    ::SetWindowText(hWndCtrl, buf);
  }
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = (int)::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0);
  } else {
    // value is a reference, so this also resets the caller's variable: 5 becomes 0 there, not just
    // on the screen.
    if (value < 0 || value > 2) value = 0;  // an unset value shows unchecked
    ::SendMessage(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
  }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  // Stays -1 if no button of the group turns out to be checked. In the other direction, -1 matches
  // no index and so unchecks them all.
  if (pDX->m_bSaveAndValidate) value = -1;
  int iButton = 0;
  // The loop tests for WS_GROUP after stepping on, because the first button normally has that
  // style itself. It ends at the next control with WS_GROUP or at the last sibling, so the tab
  // order of the template defines the group.
  do {
    if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0) value = iButton;
      } else {
        ::SendMessage(hWndCtrl, BM_SETCHECK, (iButton == value), 0);
      }
      // Only radio buttons advance the index. With two buttons, a label and a third button in the
      // group, the third has index 2.
      iButton++;
    }
    hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
  } while (hWndCtrl != NULL && !(::GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// No selection reads as CB_ERR, which is -1, and writing -1 clears the selection, so "nothing
// chosen" survives both directions.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = (int)::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
  else
    ::SendMessage(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Reads the text of the combo box itself, so a typed entry that is not in the list is taken
    // too.
    value = WindowText(hWndCtrl);
  } else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR) {
    ::SetWindowText(hWndCtrl, value);  // not in the list: the edit part shows it
  }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
  else
    ::SendMessage(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Cleared first, so that both early returns, for no selection and for an empty item, leave an
    // empty string.
    value.Empty();
    int nIndex = (int)::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0);
    if (nIndex == LB_ERR) return;
    int nLen = (int)::SendMessage(hWndCtrl, LB_GETTEXTLEN, (WPARAM)nIndex, 0);
    if (nLen <= 0) return;
    char* buf = new char[(size_t)nLen + 2];
    ::SendMessage(hWndCtrl, LB_GETTEXT, (WPARAM)nIndex, (LPARAM)buf);
    value = buf;
    delete[] buf;
  } else {
    ::SendMessage(hWndCtrl, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
  }
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
  if (pDX->m_bSaveAndValidate) {
    // A text of exactly nChars passes. The length is that of the CString, counted in its char
    // units.
    if (value.GetLength() > nChars) ParseFailure(pDX, "The text is too long.");
  } else if (pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl) {
    ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
  }
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // Both limits are allowed: with 1 and 10, the values 1 and 10 pass while 0 and 11 fail. Values
  // are checked only when saving, so an out-of-range variable can still be shown.
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    char buf[96];
    snprintf(buf, sizeof buf, "Please enter an integer between %d and %d.", minVal, maxVal);
    ParseFailure(pDX, buf);
  }
}
