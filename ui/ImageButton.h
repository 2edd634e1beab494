// CImageButton: an owner-drawn push button that shows one of two icons or two
// bitmaps (the active look when hovered or pressed, the resting look otherwise)
// with an optional caption. It draws itself flat (no edge unless a subclass's
// PaintBorder draws one) or with a classic 3-D edge, paints six configurable
// colours or a copy of its parent's background beneath itself, plays a sound on
// hover and on click, can act as a check box and can open a target through the
// shell when clicked. Set-up runs in PreSubclassWindow, so a template button bound
// by data exchange and a button created by its owner behave alike.
//
// The button owns every icon, bitmap and mask it is given: they are destroyed
// when they are replaced and with the button (a handle held in both looks once).
#pragma once

#include <afxwin.h>

#include "ui/ImageButtonLayout.h"

class CImageButton : public CButton {
  DECLARE_DYNAMIC(CImageButton)

public:
  CImageButton();
  ~CImageButton() override;

  // Resting id 0: no resting icon; (UINT)-2: a grey copy of the active icon. Both
  // come from the module that holds the active icon. A status of ImageButtonStatus.
  int SetIcons(UINT activeId, UINT restingId);
  // restingIcon may be NULL or kGreyIcon. A NULL active icon leaves the button
  // without images.
  int SetIcons(HICON activeIcon, HICON restingIcon);
  static const HICON kGreyIcon;
  static const UINT kGreyIconId = (UINT)-2;

  // Each bitmap's pixels of its transparent colour are shown as the background
  // (the bitmap itself is changed: those pixels become black).
  int SetBitmapImages(UINT activeId, COLORREF activeTransparent, UINT restingId, COLORREF restingTransparent,
                      BOOL repaint = TRUE);
  int SetBitmapImages(HBITMAP active, COLORREF activeTransparent, HBITMAP resting, COLORREF restingTransparent,
                      BOOL repaint = TRUE);

  int SetFlatLook(BOOL flat, BOOL repaint = TRUE);
  BOOL IsFlatLook() const { return m_bFlat; }
  int SetStateColor(BYTE index, COLORREF colour, BOOL repaint = TRUE);
  int AdjustColor(BYTE index, short offset, BOOL repaint = TRUE);
  int ResetColors(BOOL repaint = TRUE);
  COLORREF GetStateColor(int index) const;
  // 0: pressed images and captions move by (1, 1); 1: by (0, 2).
  int SetPressedOffset(int style, BOOL repaint = TRUE);
  int SetChecked(BOOL checked, BOOL repaint = TRUE);
  BOOL IsChecked() const { return m_bChecked; }
  BOOL IsCheckBox() const { return m_bCheckBox; }
  BOOL IsDefaultButton() const { return m_bDefault; }
  BOOL IsHovered() const { return m_bHovered; }

  // Paints the parent's background beneath the button from now on; the next paint
  // (or CaptureBackground) takes a fresh copy of it.
  int SetTransparent(BOOL repaint = TRUE);
  // In transparent mode, copies the part of the parent's freshly painted client
  // area that the button covers from pDC (the parent's own device context).
  int CaptureBackground(CDC* pDC);

  // Opened with the shell when the button is clicked; NULL clears it. A target of
  // MAX_PATH bytes or more is refused (IMAGEBUTTON_TOO_LONG, target cleared).
  int SetClickUrl(LPCTSTR target);
  // which 0: the hover sound, else the click sound. With a module the sound is a
  // resource of it (an id or a name, of the type "WAVE" or "SOUND"); without, a
  // file. NULL clears the slot; an over-long name is refused and clears it too.
  int SetButtonSound(LPCTSTR sound, HMODULE module = NULL, int which = 0, BOOL async = TRUE);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  void PreSubclassWindow() override;

  // Painting steps that subclasses may replace; each takes the device context first.
  virtual void PaintBackground(CDC* pDC, const CRect& rect);
  virtual void PaintBorder(CDC* pDC, const CRect& rect);
  virtual void PaintIcon(CDC* pDC, BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed, BOOL disabled);
  virtual void PaintBitmap(CDC* pDC, BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed,
                           BOOL disabled);
  virtual void PaintCaption(CDC* pDC, const CString& text, const CRect& item, const CRect& caption, BOOL pressed,
                            BOOL disabled);
  // Whether the window under a point of the client area (where the pointer is) is
  // this button; a seam for tests, since other programs' windows share the screen.
  virtual BOOL IsWindowUnderPointer(CPoint point) const;

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnCancelMode();
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnSysColorChange();
  afx_msg UINT OnGetDlgCode();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg BOOL OnClicked();
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  struct IconImage {
    HICON icon;
    int width;
    int height;
  };
  struct BitmapImage {
    HBITMAP bitmap;
    int width;
    int height;
    HBITMAP mask;
    COLORREF transparent;
  };
  struct ButtonSound {
    char name[MAX_PATH];
    LPCSTR sound;  // name, or a resource id, or NULL for none
    HMODULE module;
    DWORD flags;
  };

  // State read by the painting steps, taken from the item state at each paint.
  BOOL m_bPressed;
  BOOL m_bFocused;
  BOOL m_bDisabled;
  BOOL m_bHovered;
  BOOL m_bFlat;
  BOOL m_bTransparent;
  BOOL m_bDefault;
  BOOL m_bCheckBox;
  BOOL m_bChecked;
  CPoint m_pressedOffset;
  COLORREF m_colors[IMAGEBUTTON_COLORS];
  IconImage m_icons[2];
  BitmapImage m_bitmaps[2];

private:
  void ReleaseImages();
  void DiscardBackground();
  void EndHover();
  void Repaint(BOOL repaint);
  void PaintParentCopy(CDC* pDC);
  void PlayButtonSound(const ButtonSound& sound, DWORD extraFlags);
  int ChosenImage() const;
  CRect PlaceImage(BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed, int width, int height) const;
  BOOL CopyParentArea(CDC* pSource, const CRect& area);
  CRect AreaInParent() const;
  static HBITMAP BuildMask(HBITMAP bitmap, int width, int height, COLORREF transparent);
  static HICON MakeGreyIcon(HICON icon);

  CDC m_bgDC;
  CBitmap m_bgBitmap;
  HGDIOBJ m_hOldBg;
  char m_clickUrl[MAX_PATH];
  ButtonSound m_sounds[2];
};
