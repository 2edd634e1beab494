// CChatRichEdit: the chat's read-only history. Every line arrives in the chat
// markup (ui/ChatMarkup.h) and is appended at the end with its heights, colours,
// faces, effects and face pictures; links are remembered by their visible text.
// Works on a window of the "RICHEDIT" class (the chat form's control, attached
// with SubclassDlgItem) and on one of "RichEdit20A" made by Create.
#pragma once

#include <afxcmn.h>
#include <afxtempl.h>

#include "ui/ChatMarkup.h"

// The format of one tag: kept for link runs under their text.
struct CHATFORMAT {
  CHARFORMATA cf;
  char szLink[kChatLinkTargetSize];
  int nPFlag;
};
static_assert(sizeof(CHARFORMATA) == 60, "the ANSI character format of Rich Edit 1.0");

// Loads the Rich Edit libraries (RICHED32 as the framework does, then RICHED20,
// held until the process ends; a failed load is tried again next time). TRUE when
// RICHED20 is held.
BOOL InitRichEdit2();

class CChatRichEdit : public CRichEditCtrl {
  DECLARE_DYNAMIC(CChatRichEdit)

public:
  CChatRichEdit();
  ~CChatRichEdit() override;

  // Answers the control's own reply to EM_AUTOURLDETECT (0 when done).
  virtual LRESULT SetAutoUrlDetect(BOOL bEnable);
  // A window of the class "RichEdit20A"; FALSE when the libraries cannot be loaded.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The font 宋体 of 12 pixels (GB2312), sent to the control with WM_SETFONT.
  void SetDefaultFont();
  // The folder (with its trailing backslash) in which face n is "n.bmp".
  void SetFaceFolder(LPCTSTR lpszFolder) { m_strFaceFolder = lpszFolder != NULL ? lpszFolder : ""; }
  // The bound of the heights that tags give, in twips.
  void SetMaxTextHeight(int nTwips) { m_nMaxTextHeight = nTwips; }
  int GetMaxTextHeight() const { return m_nMaxTextHeight; }

  // Appends one marked-up message at the end and scrolls to it. A face picture that
  // is missing or cannot be inserted is left out; the text always shows.
  void AppendMarkup(LPCTSTR lpszMarkup);

  // Inserts the bitmap at the selection as a static picture object. The bitmap
  // belongs to the call whatever the outcome (it is deleted when it is not needed
  // any more). Returns the first failure, S_OK when the picture is in.
  HRESULT InsertBitmapObject(IRichEditOle* pRichEditOle, HBITMAP hBitmap);

  // The record kept for a link run of this visible text.
  BOOL LookupLinkRecord(LPCTSTR lpszText, CHATFORMAT& record) const;
  int GetLinkRecordCount() const { return m_linkRecords.GetCount(); }

  // The text limit that AppendMarkup keeps the control at (characters).
  static constexpr long kTextLimit = 0x7FFFFFFE;

protected:
  // Seams of the picture insertion (tests replace them): the control's OLE
  // interface (with a reference for the caller), and the storage of a new object.
  virtual IRichEditOle* AcquireRichEditOle();
  virtual HRESULT CreateObjectStorage(ILockBytes** ppLockBytes, IStorage** ppStorage);

private:
  void AppendOperation(const ChatMarkupOp& op);
  void InsertFace(int nFace);
  void RaiseTextLimit();

  int m_nMaxTextHeight;
  CFont m_font;
  CString m_strFaceFolder;
  CMap<CString, LPCTSTR, CHATFORMAT, CHATFORMAT&> m_linkRecords;
};
