// CToolBar: a control bar of buttons over the system's toolbar control, loaded from a
// toolbar resource (RT_TOOLBAR: version 1, image width and height, the command ids,
// 0 for a separator) and the bitmap strip of the same id. Buttons send their commands
// to the bar's owner (the frame) like menu items.
#pragma once

#include "ControlBar.h"

#include <commctrl.h>

#ifndef RT_TOOLBAR
#define RT_TOOLBAR MAKEINTRESOURCE(241)
#endif

// Button styles of GetButtonInfo/SetButtonInfo: the control's style in the low word,
// its state in the high word, with the enabled bit turned round into "disabled".
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

public:
  CToolBar();
  ~CToolBar() override;

  // dwStyle mixes window styles and CBRS_ bar styles.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  // dwCtrlStyle: the control's TBSTYLE_ styles (flat, tooltips...).
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                        UINT nID = AFX_IDW_TOOLBAR);

  // The buttons and the image strip of a toolbar resource (searched like any resource
  // of the application); FALSE when either is missing or malformed.
  BOOL LoadToolBar(LPCTSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
  // The image strip alone, with the button colours mapped to the system's.
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
  // Takes ownership of the strip.
  BOOL SetBitmap(HBITMAP hbmImageWell);
  // One button per id (0 a separator), images numbered in order over the buttons;
  // lpIDArray NULL makes nIDCount separators to be filled with SetButtonInfo.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  void SetHeight(int cyHeight) { m_cyHeight = cyHeight; }

  int GetCount() const;
  // The index of the button with the command, or -1.
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  CString GetButtonText(int nIndex) const;
  BOOL SetButtonText(int nIndex, LPCTSTR lpszText);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
  BOOL GetButton(int nIndex, TBBUTTON* pButton) const;
  CSize m_sizeButton;
  CSize m_sizeImage;
  int m_cyHeight;           // 0: the buttons' height plus the borders
  HBITMAP m_hbmImageWell;   // the strip the control shows (owned)
  BOOL m_bBitmapAdded;
};
