/*
 * Ties GDI handles to their C++ wrappers through two maps kept per thread: one for objects that
 * own their handle, one for temporary wrappers of handles owned elsewhere. The create functions
 * pass a new handle to Attach, which records the owner; DeleteObject and the destructor go through
 * Detach, which drops the record before GDI deletes the handle. FromHandle looks among the owners
 * first, then the temporary wrappers, and makes a wrapper only when neither map knows the handle.
 * DeleteTempMap must not run while a temporary pointer from FromHandle is still in use.
 */
#include "GdiObjects.h"

#include <cstdlib>
#include <unordered_map>

#include "AfxGlobals.h"
#include "DC.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

struct GdiMaps {
  std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
  std::unordered_map<HGDIOBJ, CGdiObject*> temporary;
};

// Made on first use by Maps(). An owner has to be detached on the thread that attached it, since
// no other thread's map holds its entry.
thread_local GdiMaps* t_maps = NULL;

GdiMaps& Maps() {
  if (t_maps == NULL) {
    t_maps = new GdiMaps;
  }
  return *t_maps;
}

// A wrapper of the handle's own kind, so that a CPen* from FromHandle is a CPen.
CGdiObject* NewWrapper(HGDIOBJ h) {
  switch (::GetObjectType(h)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_PAL: return new CPalette;
    case OBJ_REGION: return new CRgn;
    default: return new CGdiObject;
  }
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
  if (hObject == NULL)
    return NULL;
  GdiMaps& m = Maps();
  auto it = m.permanent.find(hObject);
  if (it != m.permanent.end())
    return it->second;
  it = m.temporary.find(hObject);
  if (it != m.temporary.end())
    return it->second;
  CGdiObject* p = NewWrapper(hObject);
  // Set directly rather than through Attach, which would enter the wrapper as an owner.
  p->m_hObject = hObject;
  m.temporary[hObject] = p;
  return p;
}

void PASCAL CGdiObject::DeleteTempMap() {
  if (t_maps == NULL)
    return;
  std::unordered_map<HGDIOBJ, CGdiObject*> temps;
  // The map is emptied before the wrappers are destroyed, so no lookup can find a dying one.
  temps.swap(t_maps->temporary);
  for (auto& e : temps) {
    e.second->m_hObject = NULL;  // the handle belongs to someone else
    delete e.second;
  }
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == NULL)
    return FALSE;
  // A null handle has returned above, so a failed create leaves the object with the handle it had.
  if (m_hObject != NULL)
    DeleteObject();
  m_hObject = hObject;
  GdiMaps& m = Maps();
  m.permanent[hObject] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h != NULL && t_maps != NULL) {
    auto it = t_maps->permanent.find(h);
    // A later Attach of the same handle, such as a stock object's, may have made another wrapper
    // its owner; that entry must stay.
    if (it != t_maps->permanent.end() && it->second == this)
      t_maps->permanent.erase(it);
  }
  m_hObject = NULL;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == NULL)
    return FALSE;
  // Detach runs first, so the map keeps no entry for a handle value that GDI may use again.
  return ::DeleteObject(Detach());
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
}

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONTA lf;
  ZeroMemory(&lf, sizeof(lf));
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = nPointSize;
  if (lpszFaceName != NULL)
    lstrcpynA(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
  return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  HDC hDC = pDC != NULL ? pDC->m_hAttribDC : ::GetDC(NULL);
  LOGFONTA lf = *lpLogFont;
  // Tenths of a point to logical units of the device, as a negative (character) height.
  POINT pt;
  // 720 is 72 points per inch times ten: 120 tenths at 96 dpi give 96 * 120 / 720 = 16 pixels.
  pt.y = ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), lf.lfHeight, 720);
  pt.x = 0;
  ::DPtoLP(hDC, &pt, 1);
  // Subtracting the mapped origin leaves a pure length, whatever origin the DC has set.
  POINT ptOrg = {0, 0};
  ::DPtoLP(hDC, &ptOrg, 1);
  lf.lfHeight = -abs(pt.y - ptOrg.y);
  if (pDC == NULL)
    ::ReleaseDC(NULL, hDC);
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCTSTR)RT_BITMAP);
  return Attach(::LoadBitmapA(hInst, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight) {
  SIZE size = {0, 0};
  ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &size);
  return CSize(size);
}

CSize CBitmap::GetBitmapDimension() const {
  SIZE size = {0, 0};
  ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
  return CSize(size);
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC) {
  return Attach(::CreateHalftonePalette(pDC != NULL ? pDC->m_hDC : NULL));
}

int CPalette::GetEntryCount() {
  // GetObject stores a palette's entry count as one WORD; n stays 0 if the call fails.
  WORD n = 0;
  ::GetObjectA(m_hObject, sizeof(WORD), &n);
  return n;
}
