// CDialog: dialogs from templates, modal (DoModal) or modeless (Create).
//
// The modal loop is the layer's own: it keeps dispatching every message of the thread
// (timers and posted messages of all its windows, thread messages) through the usual
// PreTranslateMessage walk, while the owner is disabled. Keyboard input in a dialog
// goes through IsDialogMessage, so Enter, Esc and Tab work in modeless ones too.
#pragma once

#include "Wnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

public:
  CDialog();
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  ~CDialog() override;

  // Modeless. Without a parent the dialog is owned by the main window.
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL);
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);

  // Runs the dialog until EndDialog; the result is EndDialog's value, or -1 when the
  // dialog could not be made.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  // Runs the data exchange into the controls (UpdateData(FALSE)); TRUE lets the
  // system give the focus to the first control. Afterwards a modal dialog that did
  // not move itself (and whose template is not DS_ABSALIGN) is centred on its
  // owner, or on the work area without a visible owner.
  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont) {}

  BOOL PreTranslateMessage(MSG* pMsg) override;

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;
  BOOL IsModal() const { return m_bModal; }

  LPCTSTR m_lpszTemplateName;
  UINT m_nIDHelp;
  LPCDLGTEMPLATE m_lpDialogTemplate;
  CWnd* m_pParentWnd;

protected:
  // IDOK: UpdateData(TRUE), then EndDialog(IDOK) when it succeeded; IDCANCEL:
  // EndDialog(IDCANCEL).
  virtual void OnOK();
  virtual void OnCancel();
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

private:
  LPCDLGTEMPLATE LoadTemplate() const;
  HWND CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, HWND hWndOwner);
  BOOL m_bModal;
};

// The dialog procedure of the layer's dialogs: the real work is done by the window
// procedure that every dialog of the layer is subclassed with.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
