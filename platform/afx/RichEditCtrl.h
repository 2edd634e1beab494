// CRichEditCtrl: a wrapper of the Rich Edit messages that works on windows of both
// the "RICHEDIT" (1.0) and the "RichEdit20A" (2.0) classes; messages that only 2.0
// knows (automatic link detection, for one) do nothing on a 1.0 window.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "Wnd.h"

#include <ole2.h>
#include <richedit.h>
#include <richole.h>

// Turns calls into window messages for m_hWnd and hands back the control's answers. Text,
// selection, formats and undo state live in the control and nothing is cached here, so the calls
// need a live window first. Simple messages are sent inline; members that size a buffer, fill in
// cbSize or convert points are defined out of line. Caller's pointers mostly go to the control
// unchecked, so the rules for buffers and structures are those of the message.
class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

public:
  CRichEditCtrl() {}
  using CWnd::Create;
  // Loads the library of the class first ("RICHEDIT" or "RichEdit20A").
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPCTSTR lpszClassName = "RICHEDIT");

  // ---- selection and text ----
  void SetSel(long nStartChar, long nEndChar);
  // A range of 0 to -1 selects the whole text.
  void SetSel(CHARRANGE& cr) { ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, (LPARAM)&cr); }
  void GetSel(long& nStartChar, long& nEndChar) const;
  void GetSel(CHARRANGE& cr) const { ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, (LPARAM)&cr); }
  CString GetSelText() const;
  // The message carries no buffer size: lpBuf must hold the whole selection and its terminating
  // zero. The CString overload reserves 2n + 2 bytes for n characters, so 12 for 5.
  long GetSelText(LPSTR lpBuf) const { return (long)::SendMessageA(m_hWnd, EM_GETSELTEXT, 0, (LPARAM)lpBuf); }
  WORD GetSelectionType() const { return (WORD)::SendMessageA(m_hWnd, EM_SELECTIONTYPE, 0, 0); }
  // With nothing selected the text goes in at the caret. Under the default bCanUndo the change
  // cannot be undone.
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
    ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
  }
  void HideSelection(BOOL bHide, BOOL bPerm) { ::SendMessageA(m_hWnd, EM_HIDESELECTION, bHide, bPerm); }
  long GetTextLength() const { return (long)::SendMessageA(m_hWnd, WM_GETTEXTLENGTH, 0, 0); }
  // nLast -1: to the end. Returns the length in bytes of the text got.
  long GetTextRange(int nFirst, int nLast, CString& refString) const;
  // chrg in pFindText limits the search and chrgText receives the match; -1 means none was found.
  long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
    return (long)::SendMessageA(m_hWnd, EM_FINDTEXTEX, dwFlags, (LPARAM)pFindText);
  }
  // Zero does not lift the limit: it sets the control's default of 64K characters.
  void LimitText(long nChars = 0) { ::SendMessageA(m_hWnd, EM_EXLIMITTEXT, 0, nChars); }
  long GetLimitText() const { return (long)::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0); }

  // ---- formats (cbSize is filled in here) ----
  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
  // The mask returned names the attributes that are the same over the whole selection; a field
  // whose bit is missing varies within it.
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
  // Only the attributes named in cf.dwMask change, so the caller sets the mask along with the
  // values.
  BOOL SetDefaultCharFormat(CHARFORMAT& cf);
  BOOL SetSelectionCharFormat(CHARFORMAT& cf);
  // With an empty selection the format goes to the word at the caret.
  BOOL SetWordCharFormat(CHARFORMAT& cf);
  DWORD GetParaFormat(PARAFORMAT& pf) const;
  BOOL SetParaFormat(PARAFORMAT& pf);
  // A nonzero bSysColor takes the system's window colour and ignores cr. The previous colour is
  // returned.
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    return (COLORREF)::SendMessageA(m_hWnd, EM_SETBKGNDCOLOR, bSysColor, cr);
  }

  // ---- streams ----
  long StreamIn(int nFormat, EDITSTREAM& es) { return (long)::SendMessageA(m_hWnd, EM_STREAMIN, nFormat, (LPARAM)&es); }
  // The control calls es.pfnCallback until the stream ends, all before this returns, so es can be
  // a local. A failure shows in es.dwError, not in the count returned.
  long StreamOut(int nFormat, EDITSTREAM& es) { return (long)::SendMessageA(m_hWnd, EM_STREAMOUT, nFormat, (LPARAM)&es); }

  // ---- OLE: the caller releases the interface ----
  IRichEditOle* GetIRichEditOle() const;
  // The control takes its own reference to the callback; the caller still releases the one it
  // holds.
  BOOL SetOLECallback(IRichEditOleCallback* pCallback) {
    return (BOOL)::SendMessageA(m_hWnd, EM_SETOLECALLBACK, 0, (LPARAM)pCallback);
  }

  // ---- behaviour ----
  DWORD GetEventMask() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETEVENTMASK, 0, 0); }
  // Replaces the whole mask and returns the old one. To add a notification, combine its bit with
  // GetEventMask().
  DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)::SendMessageA(m_hWnd, EM_SETEVENTMASK, 0, dwEventMask); }
  UINT GetOptions() const { return (UINT)::SendMessageA(m_hWnd, EM_GETOPTIONS, 0, 0); }
  void SetOptions(WORD wOp, DWORD dwFlags) { ::SendMessageA(m_hWnd, EM_SETOPTIONS, wOp, dwFlags); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
  // Rich Edit 2.0 and later.
  BOOL SetAutoURLDetect(BOOL bEnable = TRUE) { return ::SendMessageA(m_hWnd, EM_AUTOURLDETECT, bEnable, 0) == 0; }
  // The line width is in twips, 1440 to the inch: a six-inch line is 8640.
  BOOL SetTargetDevice(HDC hDC, long lLineWidth) {
    return (BOOL)::SendMessageA(m_hWnd, EM_SETTARGETDEVICE, (WPARAM)hDC, lLineWidth);
  }
  // The answer comes as an EN_REQUESTRESIZE notification, which needs ENM_REQUESTRESIZE in the
  // event mask.
  void RequestResize() { ::SendMessageA(m_hWnd, EM_REQUESTRESIZE, 0, 0); }

  // ---- lines and positions ----
  int GetLineCount() const { return (int)::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0); }
  int GetFirstVisibleLine() const { return (int)::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
  // The text copied has no terminating zero: the caller ends it at the count returned.
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  int LineIndex(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEINDEX, nLine, 0); }
  // The message takes a character index, not a line number: for line n pass LineIndex(n).
  int LineLength(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINELENGTH, nLine, 0); }
  long LineFromChar(long nIndex) const { return (long)::SendMessageA(m_hWnd, EM_EXLINEFROMCHAR, 0, nIndex); }
  // The message wants the horizontal count first, so the two arguments change places.
  void LineScroll(int nLines, int nChars = 0) { ::SendMessageA(m_hWnd, EM_LINESCROLL, nChars, nLines); }
  CPoint GetCharPos(long lChar) const;
  int CharFromPos(CPoint pt) const;
  void GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
  void SetRect(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect); }

  // ---- editing ----
  BOOL CanUndo() const { return (BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0); }
  BOOL Undo() { return (BOOL)::SendMessageA(m_hWnd, EM_UNDO, 0, 0); }
  void EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
  // Format 0 asks whether anything on the clipboard can be pasted.
  BOOL CanPaste(UINT nFormat = 0) const { return (BOOL)::SendMessageA(m_hWnd, EM_CANPASTE, nFormat, 0); }
  BOOL GetModify() const { return (BOOL)::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0); }
  void SetModify(BOOL bModified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
  void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
};
