// CFaceWnd: the chat's emoticon picker, a bordered popup with a grid of face
// buttons. The faces are the lobby's numbered bitmaps, loaded once when the window is
// created; clicking one hides the picker and sends WM_CHAT_FACE with its number to
// the owner window. The picker hides when it loses the focus while the pointer is
// outside it.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include <memory>

#include "client/panes/FaceGrid.h"
#include "ui/ImageButton.h"

class CFaceWnd : public CWnd {
public:
  CFaceWnd();
  ~CFaceWnd() override;

  // The window that gets WM_CHAT_FACE (none: a click only hides the picker).
  void SetOwnerWindow(CWnd* pOwner) { m_pOwnerWnd = pOwner; }
  // The face folder, with its trailing backslash; read when the window is created.
  void SetFaceFolder(LPCTSTR folder) { m_strFolder = folder != NULL ? folder : ""; }
  const CString& GetFaceFolder() const { return m_strFolder; }

  // The hidden popup over pParent (its top-level window owns it); loads the faces.
  BOOL CreatePicker(CWnd* pParent);

  int GetFaceCount() const { return m_nFaces; }
  // The button of face i in load order, or null.
  CImageButton* GetFaceButton(int index) const;
  // Its size for the faces loaded.
  CSize GetPickerSize() const { return FacePickerSize(m_nFaces); }

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  // Enumerates the folder's "*.bmp" and adds a button for each face, at most 256.
  void LoadFaces();
  // Seam of the pointer test of the focus loss.
  virtual BOOL IsPointerInside();

private:
  BOOL AddFace(HBITMAP hBitmap, int face);

  CWnd* m_pOwnerWnd;
  CString m_strFolder;
  CImageList m_images;
  std::unique_ptr<CImageButton> m_buttons[kMaxFaces];
  int m_nFaces;
};
