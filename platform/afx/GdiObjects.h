// The GDI object wrappers. An object owns its handle: the destructor (or
// DeleteObject) deletes it, Detach gives it up. FromHandle of a handle that no object
// of the calling thread owns gives a temporary wrapper of the handle's own kind
// (CPen for a pen...), which never deletes the handle and lives until the thread's
// next idle time.
#pragma once

#include "CObject.h"
#include "Geometry.h"
#include "WinTypes.h"

class CDC;
class CBitmap;

// Hides a pointer's origin from the optimiser, so that a member function may test its
// own object against null (pDC->GetSafeHdc() style calls on a null object).
inline const void* AfxGdiOpaque(const void* p) {
  // The empty assembly statement claims to read and change p, so the compiler can no longer assume
  // that the value is a non-null this and drop the caller's test.
  __asm__("" : "+r"(p));
  return p;
}

// Base of all the wrappers. An object is either empty (m_hObject is NULL) or holds one handle; the
// derived classes add no data of their own, only typed creation and calls, so cleanup happens
// entirely in this class's destructor.
class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)

public:
  CGdiObject() : m_hObject(NULL) {}
  ~CGdiObject() override;

  // Public for direct reading, but assigning it bypasses the owner map; Attach and Detach keep the
  // two in step.
  HGDIOBJ m_hObject;
  // Gives NULL for an empty object and also for a null object pointer, so the result can go
  // straight to a GDI call.
  operator HGDIOBJ() const { return AfxGdiOpaque(this) == NULL ? NULL : m_hObject; }
  HGDIOBJ GetSafeHandle() const { return AfxGdiOpaque(this) == NULL ? NULL : m_hObject; }

  static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
  // Frees the calling thread's temporary wrappers (their handles stay).
  static void PASCAL DeleteTempMap();
  // Takes ownership and deletes any handle held before. FALSE means that hObject was null and
  // nothing changed.
  BOOL Attach(HGDIOBJ hObject);
  // The caller must delete the returned handle, or hand it to another owner; the object is empty
  // afterwards and can be used again.
  HGDIOBJ Detach();
  BOOL DeleteObject();

  // Returns the number of bytes stored, or 0 on failure. The structure expected in lpObject
  // depends on the kind of object.
  int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
  UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
  // Stock objects belong to the system, and deleting one does no harm, so the usual cleanup can
  // stay as it is.
  BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
  // For a palette, this makes the next realization map its colors afresh.
  BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
  // Compares handles, not contents: two pens of equal style and color differ, while two empty
  // objects are equal.
  BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }

private:
  // A copy would be a second owner, and the same handle would be deleted twice.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)

public:
  CPen() {}
  // When GDI refuses, the object stays empty (a null handle draws nothing).
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = NULL);
  // The cast is unchecked; it relies on FromHandle choosing the wrapper class by the handle's real
  // type.
  static CPen* PASCAL FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }
  operator HPEN() const { return (HPEN)GetSafeHandle(); }

  // The argument is evaluated before Attach runs, so the new pen exists before the old one is
  // deleted. The create functions of the other classes work the same way.
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
  BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = NULL) {
    // nPenStyle combines the type, style, end cap and join flags here. The lpStyle array gives
    // dash and gap lengths and counts only with PS_USERSTYLE; otherwise nStyleCount must be 0.
    return Attach(::ExtCreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle));
  }
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
  int GetLogPen(LOGPEN* pLogPen) { return ::GetObjectA(m_hObject, sizeof(LOGPEN), pLogPen); }
  int GetExtLogPen(EXTLOGPEN* pLogPen) { return ::GetObjectA(m_hObject, sizeof(EXTLOGPEN), pLogPen); }
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

public:
  CBrush() {}
  // Explicit, because COLORREF is a plain integer and any number could otherwise turn into a brush
  // unnoticed.
  explicit CBrush(COLORREF crColor);
  CBrush(int nIndex, COLORREF crColor);
  explicit CBrush(CBitmap* pBitmap);
  static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
  operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }

  BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  BOOL CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage) {
    // A packed DIB has its header, color table and pixels in one block. nUsage tells whether the
    // table holds RGB values or indexes into the DC's palette.
    return Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
  }
  // The handle is the system's shared brush for that color index, not a new one.
  BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
  int GetLogBrush(LOGBRUSH* pLogBrush) { return ::GetObjectA(m_hObject, sizeof(LOGBRUSH), pLogBrush); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

public:
  CFont() {}
  static CFont* PASCAL FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }
  operator HFONT() const { return (HFONT)GetSafeHandle(); }

  // A negative lfHeight asks for a character height, a positive one for a cell height that
  // includes internal leading.
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
  }
  // nPointSize in tenths of a point, measured on pDC (the screen when NULL).
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = NULL);
  int GetLogFont(LOGFONT* pLogFont) { return ::GetObjectA(m_hObject, sizeof(LOGFONT), pLogFont); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

public:
  CBitmap() {}
  static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap)); }
  operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }

  // From the application's resources (the module that holds the resource).
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  // The id travels in the pointer argument, which is why the string overload can serve both forms.
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }
  // A null module selects the system's predefined bitmaps instead of the application's resources.
  BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(NULL, MAKEINTRESOURCEA(nIDBitmap))); }
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    // Rows in lpBits must be aligned to 16 bits: a monochrome row of 10 pixels takes 2 bytes. With
    // a null lpBits the contents start undefined.
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);

  int GetBitmap(BITMAP* pBitMap) { return ::GetObjectA(m_hObject, sizeof(BITMAP), pBitMap); }
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) { return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const { return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
  CSize SetBitmapDimension(int nWidth, int nHeight);
  CSize GetBitmapDimension() const;
};

class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)

public:
  CPalette() {}
  static CPalette* PASCAL FromHandle(HPALETTE hPalette) { return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette)); }
  operator HPALETTE() const { return (HPALETTE)GetSafeHandle(); }

  BOOL CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
  BOOL CreateHalftonePalette(CDC* pDC);
  int GetEntryCount();
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
  }
  UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
    return ::SetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
  }
  // Changes only entries that were created with the PC_RESERVED flag; others keep their color.
  void AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
    ::AnimatePalette((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
  }
  UINT GetNearestPaletteIndex(COLORREF crColor) const { return ::GetNearestPaletteIndex((HPALETTE)m_hObject, crColor); }
  BOOL ResizePalette(UINT nNumEntries) { return ::ResizePalette((HPALETTE)m_hObject, nNumEntries); }
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)

public:
  CRgn() {}
  static CRgn* PASCAL FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
  operator HRGN() const { return (HRGN)GetSafeHandle(); }

  // The right and bottom edges are outside the region: (0, 0, 10, 10) contains the point (9, 9)
  // but not (10, 10).
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
  BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
  BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) { return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode)); }
  BOOL CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode) {
    // The polygons lie one after another in lpPoints: counts of 3 and 4 use points 0 to 2 and then
    // 3 to 6.
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
  }
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    // x3 and y3 are the width and height of the corner ellipse, not a third point.
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
  }
  BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData) {
    // nCount is the size of pRgnData in bytes; a null lpXForm means no transformation.
    return Attach(::ExtCreateRegion(lpXForm, nCount, pRgnData));
  }
  // Reshapes the existing region and keeps its handle, whereas CreateRectRgn replaces the handle.
  // An empty object has nothing to reshape.
  void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
  void SetRectRgn(LPCRECT lpRect) { ::SetRectRgn((HRGN)m_hObject, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  // The region must exist already (e.g. CreateRectRgn(0, 0, 0, 0)).
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgn1->GetSafeHandle(), (HRGN)pRgn2->GetSafeHandle(), nCombineMode);
  }
  // RGN_COPY reads only the first source, hence the NULL. As with CombineRgn, this object must
  // already hold a region to receive the copy.
  int CopyRgn(const CRgn* pRgnSrc) { return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgnSrc->GetSafeHandle(), NULL, RGN_COPY); }
  BOOL EqualRgn(const CRgn* pRgn) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->GetSafeHandle()); }
  int OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
  int OffsetRgn(POINT point) { return ::OffsetRgn((HRGN)m_hObject, point.x, point.y); }
  int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
  BOOL PtInRegion(POINT point) const { return ::PtInRegion((HRGN)m_hObject, point.x, point.y); }
  BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion((HRGN)m_hObject, lpRect); }
  // The arguments are swapped to suit the system call. With a null lpRgnData the result is the
  // buffer size needed in bytes.
  int GetRegionData(LPRGNDATA lpRgnData, int nCount) const { return (int)::GetRegionData((HRGN)m_hObject, nCount, lpRgnData); }
};
