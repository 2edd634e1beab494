#include "ui/ChatRichEdit.h"

#include <cstring>
#include <new>

#include "net/WinUtil.h"
#include "ui/BitmapDataObject.h"
#include "ui/HandleTrace.h"

IMPLEMENT_DYNAMIC(CChatRichEdit, CRichEditCtrl)

namespace {

// RICHED20.DLL, held from the first successful load to the end of the process.
class CRichEditLibrary {
public:
  ~CRichEditLibrary() {
    if (m_hModule != NULL) ::FreeLibrary(m_hModule);
  }
  HMODULE m_hModule = NULL;
};
CRichEditLibrary g_richEditLibrary;

const BYTE kGb2312Charset = 134;

CHATFORMAT MakeFormat(HWND hWnd, const ChatTextFormat& text) {
  CHATFORMAT f;
  memset(&f, 0, sizeof f);
  f.cf.cbSize = sizeof f.cf;
  ::SendMessageA(hWnd, EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&f.cf);
  f.cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET;
  f.cf.dwEffects &= ~(DWORD)(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK | CFE_AUTOCOLOR);
  f.cf.bCharSet = kGb2312Charset;
  if (!text.fromTag) return f;
  f.cf.yHeight = text.height;
  f.cf.crTextColor = (COLORREF)text.color;
  lstrcpynA(f.cf.szFaceName, text.face, sizeof f.cf.szFaceName);
  lstrcpynA(f.szLink, text.link, sizeof f.szLink);
  f.nPFlag = text.pFlag ? 1 : 0;
  if (text.effects & kChatUnderline) f.cf.dwEffects |= CFE_UNDERLINE;
  if (text.effects & kChatBold) f.cf.dwEffects |= CFE_BOLD;
  if (text.effects & kChatItalic) f.cf.dwEffects |= CFE_ITALIC;
  if (text.effects & kChatLink) f.cf.dwEffects |= CFE_LINK;
  return f;
}

template <class T>
void ReleaseAndClear(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

}  // namespace

BOOL InitRichEdit2() {
  if (!AfxInitRichEdit()) return FALSE;
  if (g_richEditLibrary.m_hModule == NULL) g_richEditLibrary.m_hModule = ::LoadLibraryA("RICHED20.DLL");
  return g_richEditLibrary.m_hModule != NULL;
}

CChatRichEdit::CChatRichEdit() : m_nMaxTextHeight(kChatDefaultMaxHeight) {}

CChatRichEdit::~CChatRichEdit() {}

BOOL CChatRichEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!InitRichEdit2()) return FALSE;
  return CWnd::Create("RichEdit20A", NULL, dwStyle, rect, pParentWnd, nID);
}

LRESULT CChatRichEdit::SetAutoUrlDetect(BOOL bEnable) {
  return ::SendMessageA(m_hWnd, EM_AUTOURLDETECT, bEnable, 0);
}

void CChatRichEdit::SetDefaultFont() {
  m_font.DeleteObject();
  m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, kGb2312Charset, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
                    DRAFT_QUALITY, VARIABLE_PITCH, "宋体");
  CUiHandleTrace::NoteGdi(m_font);
  if (m_hWnd != NULL) ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
}

void CChatRichEdit::RaiseTextLimit() {
  // The control's own limit (64K characters or less) would silently drop every line
  // of a long session once it is reached.
  if (::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0) < kTextLimit)
    ::SendMessageA(m_hWnd, EM_EXLIMITTEXT, 0, kTextLimit);
}

void CChatRichEdit::AppendMarkup(LPCTSTR lpszMarkup) {
  if (m_hWnd == NULL || lpszMarkup == NULL) return;
  RaiseTextLimit();
  // Old systems scroll by the lines added; the others go to the bottom (and need no
  // line count, which costs a walk over the whole text).
  DWORD dwFlags = 0;
  GetOSVersionFlags(&dwFlags);
  bool byLines = dwFlags < OSV_NT_FAMILY_MIN;
  int nLinesBefore = byLines ? GetLineCount() : 0;
  for (const ChatMarkupOp& op : ParseChatMarkup(lpszMarkup, strlen(lpszMarkup), m_nMaxTextHeight))
    AppendOperation(op);
  if (byLines)
    LineScroll(GetLineCount() - nLinesBefore, 0);
  else
    ::SendMessageA(m_hWnd, WM_VSCROLL, SB_BOTTOM, 0);
}

void CChatRichEdit::AppendOperation(const ChatMarkupOp& op) {
  switch (op.kind) {
    case ChatMarkupOp::Picture:
      InsertFace(op.face);
      break;
    case ChatMarkupOp::Text: {
      // The format is given to the caret at the end, and the text inserted there takes
      // it: formatting the inserted range instead would make the control look the
      // range up from the start of the text, a cost that grows with the history.
      CHATFORMAT f = MakeFormat(m_hWnd, op.format);
      SetSel(-1, -1);
      ::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&f.cf);
      ReplaceSel(op.text.c_str(), FALSE);
      HideSelection(TRUE, FALSE);
      break;
    }
    case ChatMarkupOp::LinkRecord: {
      CHATFORMAT f = MakeFormat(m_hWnd, op.format);
      m_linkRecords.SetAt(op.text.c_str(), f);
      break;
    }
  }
}

BOOL CChatRichEdit::LookupLinkRecord(LPCTSTR lpszText, CHATFORMAT& record) const {
  return m_linkRecords.Lookup(lpszText, record);
}

void CChatRichEdit::InsertFace(int nFace) {
  // The folder comes from the lobby's settings: a path that does not fit is no face.
  char szPath[MAX_PATH];
  int n = _snprintf(szPath, sizeof szPath, "%s%d.bmp", (LPCTSTR)m_strFaceFolder, nFace);
  if (n < 0 || n >= (int)sizeof szPath) return;
  if (!PathExists(szPath, FALSE)) return;
  HBITMAP hBitmap = (HBITMAP)::LoadImageA(NULL, szPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (hBitmap == NULL) return;
  CUiHandleTrace::NoteGdi(hBitmap);
  SetSel(-1, -1);
  IRichEditOle* pOle = AcquireRichEditOle();
  if (pOle == nullptr) {
    ::DeleteObject(hBitmap);
    return;
  }
  InsertBitmapObject(pOle, hBitmap);  // a picture that cannot go in is left out
  pOle->Release();
}

IRichEditOle* CChatRichEdit::AcquireRichEditOle() { return GetIRichEditOle(); }

HRESULT CChatRichEdit::CreateObjectStorage(ILockBytes** ppLockBytes, IStorage** ppStorage) {
  *ppLockBytes = nullptr;
  *ppStorage = nullptr;
  HRESULT hr = ::CreateILockBytesOnHGlobal(NULL, TRUE, ppLockBytes);
  if (FAILED(hr)) return hr;
  hr = ::StgCreateDocfileOnILockBytes(*ppLockBytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                      ppStorage);
  if (FAILED(hr)) ReleaseAndClear(*ppLockBytes);
  return hr;
}

HRESULT CChatRichEdit::InsertBitmapObject(IRichEditOle* pRichEditOle, HBITMAP hBitmap) {
  if (hBitmap == NULL) return E_INVALIDARG;
  CBitmapDataObject* pObject = new (std::nothrow) CBitmapDataObject;
  if (pObject == nullptr) {
    ::DeleteObject(hBitmap);
    return E_OUTOFMEMORY;
  }
  IDataObject* pData = pObject;
  pData->AddRef();
  FORMATETC format = {CF_BITMAP, NULL, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM medium = {};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = hBitmap;
  medium.pUnkForRelease = NULL;
  pData->SetData(&format, &medium, TRUE);  // from here the data object owns the bitmap

  IOleClientSite* pSite = nullptr;
  ILockBytes* pLockBytes = nullptr;
  IStorage* pStorage = nullptr;
  IOleObject* pOleObject = nullptr;
  HRESULT hr = pRichEditOle != nullptr ? pRichEditOle->GetClientSite(&pSite) : E_POINTER;
  if (SUCCEEDED(hr) && pSite == nullptr) hr = E_FAIL;
  if (SUCCEEDED(hr)) hr = CreateObjectStorage(&pLockBytes, &pStorage);
  if (SUCCEEDED(hr) && pStorage == nullptr) hr = E_FAIL;
  if (SUCCEEDED(hr)) {
    FORMATETC stored = pObject->GetFormat();
    hr = ::OleCreateStaticFromData(pData, IID_IOleObject, OLERENDER_FORMAT, &stored, pSite, pStorage,
                                   (void**)&pOleObject);
    if (SUCCEEDED(hr) && pOleObject == nullptr) hr = E_FAIL;
  }
  if (SUCCEEDED(hr)) hr = ::OleSetContainedObject(pOleObject, TRUE);
  CLSID clsid = CLSID_NULL;
  if (SUCCEEDED(hr)) hr = pOleObject->GetUserClassID(&clsid);
  if (SUCCEEDED(hr)) {
    REOBJECT reobject;
    memset(&reobject, 0, sizeof reobject);
    reobject.cbStruct = sizeof reobject;
    reobject.cp = REO_CP_SELECTION;
    reobject.clsid = clsid;
    reobject.poleobj = pOleObject;
    reobject.pstg = pStorage;
    reobject.polesite = pSite;
    reobject.dvaspect = DVASPECT_CONTENT;
    reobject.dwFlags = 0;
    hr = pRichEditOle->InsertObject(&reobject);
  }
  // The control keeps its own references to what it took.
  ReleaseAndClear(pOleObject);
  ReleaseAndClear(pSite);
  ReleaseAndClear(pStorage);
  ReleaseAndClear(pLockBytes);
  ReleaseAndClear(pData);
  return hr;
}
