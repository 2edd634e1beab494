/*
 * Wraps GDI device contexts in objects that carry two handles: m_hDC, which receives the drawing,
 * and m_hAttribDC, which answers most queries. Attach sets both to the same handle; where they
 * differ, state changes such as colours, mapping and clipping go to both, and the attribute DC's
 * result is returned. Maps kept per thread lead from a handle back to its object, and Attach,
 * Detach and FromHandle keep them current. An object that still holds a handle when it is
 * destroyed deletes that DC, so the paint, client and window classes detach theirs first and give
 * it back in the way it was obtained.
 */
#include "DC.h"

#include <unordered_map>

#include "Wnd.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

// The permanent map holds objects that took a handle through Attach and does not own them. The
// temporary map owns the wrappers that FromHandle makes, until DeleteTempMap.
struct DCMaps {
  std::unordered_map<HDC, CDC*> permanent;
  std::unordered_map<HDC, CDC*> temporary;
};

// Each thread has its own maps, created on first use. An object attached on one thread is not
// found from another, and Detach has to run on the attaching thread to remove the entry.
thread_local DCMaps* t_dcMaps = NULL;

DCMaps& Maps() {
  if (t_dcMaps == NULL) {
    t_dcMaps = new DCMaps;
  }
  return *t_dcMaps;
}

}  // namespace

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}

// Detach runs before ::DeleteDC, so the map entry is gone before Windows can hand out the same
// handle value again. A derived class whose DC must not be deleted has to detach it in its own
// destructor, which runs before this one.
CDC::~CDC() {
  if (m_hDC != NULL)
    ::DeleteDC(Detach());
}

// An attached object wins over a temporary wrapper, so callers get back the object they attached.
// A pointer that may be temporary must not be kept, since DeleteTempMap destroys it.
CDC* PASCAL CDC::FromHandle(HDC hDC) {
  if (hDC == NULL)
    return NULL;
  DCMaps& m = Maps();
  auto it = m.permanent.find(hDC);
  if (it != m.permanent.end())
    return it->second;
  it = m.temporary.find(hDC);
  if (it != m.temporary.end())
    return it->second;
  CDC* p = new CDC;
  // The handles are set directly because Attach would enter the wrapper in the permanent map.
  p->m_hDC = p->m_hAttribDC = hDC;
  m.temporary[hDC] = p;
  return p;
}

// Clears the handles of each temporary wrapper before deleting it, as ~CDC would otherwise delete
// a DC that was only borrowed.
void PASCAL CDC::DeleteTempMap() {
  if (t_dcMaps == NULL)
    return;
  std::unordered_map<HDC, CDC*> temps;
  // The swap empties the live map before the first wrapper dies, so no lookup can return one that
  // is being deleted.
  temps.swap(t_dcMaps->temporary);
  for (auto& e : temps) {
    e.second->m_hDC = e.second->m_hAttribDC = NULL;  // the DC belongs to someone else
    delete e.second;
  }
}

// Takes ownership: a DC already held is deleted, and the new one will be deleted by ~CDC unless it
// is detached. NULL is refused before anything changes, so the Create functions can pass a failed
// result straight in and the object keeps its former DC.
BOOL CDC::Attach(HDC hDC) {
  if (hDC == NULL)
    return FALSE;
  if (m_hDC != NULL)
    ::DeleteDC(Detach());
  m_hDC = m_hAttribDC = hDC;
  Maps().permanent[hDC] = this;
  return TRUE;
}

// Gives up the handle without deleting it; the caller must then free or release it. Both members
// become NULL, so a second call returns NULL.
HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h != NULL && t_dcMaps != NULL) {
    auto it = t_dcMaps->permanent.find(h);
    // The entry is erased only if it names this object. A temporary wrapper can hold the same
    // handle as an attached object and must not remove that object's entry.
    if (it != t_dcMaps->permanent.end() && it->second == this)
      t_dcMaps->permanent.erase(it);
  }
  m_hDC = m_hAttribDC = NULL;
  return h;
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

// A NULL pDC gives a memory DC that matches the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  return Attach(::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL));
}

BOOL CDC::DeleteDC() {
  if (m_hDC == NULL)
    return FALSE;
  return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const {
  return m_hDC == NULL ? NULL : CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// With a single DC the result is the saved level, for example 1 for the first save. Two DCs may be
// at different levels, so -1 is returned instead, which tells RestoreDC to undo the latest save on
// each. 0 means that nothing was saved.
int CDC::SaveDC() {
  int n = 0;
  if (m_hAttribDC != NULL)
    n = ::SaveDC(m_hAttribDC);
  if (m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
    n = -1;  // both were saved: restore with -1
  return n;
}

BOOL CDC::RestoreDC(int nSavedDC) {
  BOOL ok = TRUE;
  if (m_hDC != m_hAttribDC)
    ok = ::RestoreDC(m_hDC, nSavedDC);
  // The call stands before "&& ok" so that the attribute DC is restored even when the output DC
  // failed.
  if (m_hAttribDC != NULL)
    ok = ::RestoreDC(m_hAttribDC, nSavedDC) && ok;
  return ok;
}

// ---- objects

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  if (hObject == NULL)
    return NULL;
  HGDIOBJ old = NULL;
  // The output DC is served only if it is a different handle. Selecting twice into one DC would
  // return hObject itself as the old object, and the caller could no longer put the real one back.
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    old = ::SelectObject(m_hDC, hObject);
  if (m_hAttribDC != NULL)
    old = ::SelectObject(m_hAttribDC, hObject);
  return old;
}

// The typed overloads return the former object as a wrapper found by handle. Select it back before
// deleting the new object, because GDI does not delete an object that is still selected in a DC.
CPen* CDC::SelectObject(CPen* pPen) { return CPen::FromHandle((HPEN)SelectObject(pPen->GetSafeHandle())); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return CBrush::FromHandle((HBRUSH)SelectObject(pBrush->GetSafeHandle())); }
CFont* CDC::SelectObject(CFont* pFont) { return CFont::FromHandle((HFONT)SelectObject(pFont->GetSafeHandle())); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return CBitmap::FromHandle((HBITMAP)SelectObject(pBitmap->GetSafeHandle()));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  return CGdiObject::FromHandle(SelectObject(pObject->GetSafeHandle()));
}

int CDC::SelectObject(CRgn* pRgn) {
  // Selecting a region returns its kind, not a handle.
  int kind = ERROR;
  HRGN h = (HRGN)pRgn->GetSafeHandle();
  // GDI selects a copy of the region, so pRgn may be changed or deleted afterwards.
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    kind = (int)(INT_PTR)::SelectObject(m_hDC, h);
  if (m_hAttribDC != NULL)
    kind = (int)(INT_PTR)::SelectObject(m_hAttribDC, h);
  return kind;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex)));
}

// Goes to the output DC only. The colours take effect once the palette is realized.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
}

// ---- attributes: set on both DCs, the attribute DC's old value returned

#define AFX_DC_SET(call)                      \
  auto old = decltype(call(m_hDC))();         \
  if (m_hDC != m_hAttribDC && m_hDC != NULL)  \
    old = call(m_hDC);                        \
  if (m_hAttribDC != NULL)                    \
    old = call(m_hAttribDC);                  \
  return old

// The macro expects a local callable named "call" that takes the DC. It starts from a zero value
// of the call's return type, so 0 comes back if both handles are NULL, and it ends in the return
// statement, so nothing can follow it.
COLORREF CDC::SetTextColor(COLORREF crColor) {
  auto call = [&](HDC h) { return ::SetTextColor(h, crColor); };
  AFX_DC_SET(call);
}
COLORREF CDC::SetBkColor(COLORREF crColor) {
  auto call = [&](HDC h) { return ::SetBkColor(h, crColor); };
  AFX_DC_SET(call);
}
int CDC::SetBkMode(int nBkMode) {
  auto call = [&](HDC h) { return ::SetBkMode(h, nBkMode); };
  AFX_DC_SET(call);
}
int CDC::SetROP2(int nDrawMode) {
  auto call = [&](HDC h) { return ::SetROP2(h, nDrawMode); };
  AFX_DC_SET(call);
}
int CDC::SetStretchBltMode(int nStretchMode) {
  auto call = [&](HDC h) { return ::SetStretchBltMode(h, nStretchMode); };
  AFX_DC_SET(call);
}
int CDC::SetPolyFillMode(int nPolyFillMode) {
  auto call = [&](HDC h) { return ::SetPolyFillMode(h, nPolyFillMode); };
  AFX_DC_SET(call);
}
UINT CDC::SetTextAlign(UINT nFlags) {
  auto call = [&](HDC h) { return ::SetTextAlign(h, nFlags); };
  AFX_DC_SET(call);
}
int CDC::SetTextCharacterExtra(int nCharExtra) {
  auto call = [&](HDC h) { return ::SetTextCharacterExtra(h, nCharExtra); };
  AFX_DC_SET(call);
}
// Both DCs need the same mapping, or text measured on the attribute DC would not fit what is drawn
// on the output DC.
int CDC::SetMapMode(int nMapMode) {
  auto call = [&](HDC h) { return ::SetMapMode(h, nMapMode); };
  AFX_DC_SET(call);
}

// The brush origin only shifts patterns while drawing, so this pair works on the output DC alone.
CPoint CDC::GetBrushOrg() const {
  POINT pt = {0, 0};
  ::GetBrushOrgEx(m_hDC, &pt);
  return CPoint(pt);
}

CPoint CDC::SetBrushOrg(int x, int y) {
  POINT pt = {0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &pt);
  return CPoint(pt);
}

// ---- mapping

#define AFX_DC_SET_POINT(fn)                     \
  POINT pt = {0, 0};                             \
  if (m_hDC != m_hAttribDC && m_hDC != NULL)     \
    fn(m_hDC, x, y, &pt);                        \
  if (m_hAttribDC != NULL)                       \
    fn(m_hAttribDC, x, y, &pt);                  \
  return CPoint(pt)

// Like the point macro, this uses the parameter names x and y of the enclosing method, so they
// must not be renamed. When the handles differ, the second call overwrites the old value from the
// first.
#define AFX_DC_SET_SIZE(fn)                      \
  SIZE sz = {0, 0};                              \
  if (m_hDC != m_hAttribDC && m_hDC != NULL)     \
    fn(m_hDC, x, y, &sz);                        \
  if (m_hAttribDC != NULL)                       \
    fn(m_hAttribDC, x, y, &sz);                  \
  return CSize(sz)

CPoint CDC::GetViewportOrg() const {
  POINT pt = {0, 0};
  ::GetViewportOrgEx(m_hAttribDC, &pt);
  return CPoint(pt);
}
CPoint CDC::SetViewportOrg(int x, int y) { AFX_DC_SET_POINT(::SetViewportOrgEx); }
CPoint CDC::OffsetViewportOrg(int x, int y) { AFX_DC_SET_POINT(::OffsetViewportOrgEx); }
CSize CDC::GetViewportExt() const {
  SIZE sz = {0, 0};
  ::GetViewportExtEx(m_hAttribDC, &sz);
  return CSize(sz);
}
// Extents count only in the MM_ISOTROPIC and MM_ANISOTROPIC modes; in the isotropic mode, set the
// window extent before this one.
CSize CDC::SetViewportExt(int x, int y) { AFX_DC_SET_SIZE(::SetViewportExtEx); }
CPoint CDC::GetWindowOrg() const {
  POINT pt = {0, 0};
  ::GetWindowOrgEx(m_hAttribDC, &pt);
  return CPoint(pt);
}
CPoint CDC::SetWindowOrg(int x, int y) { AFX_DC_SET_POINT(::SetWindowOrgEx); }
CPoint CDC::OffsetWindowOrg(int x, int y) { AFX_DC_SET_POINT(::OffsetWindowOrgEx); }
CSize CDC::GetWindowExt() const {
  SIZE sz = {0, 0};
  ::GetWindowExtEx(m_hAttribDC, &sz);
  return CSize(sz);
}
CSize CDC::SetWindowExt(int x, int y) { AFX_DC_SET_SIZE(::SetWindowExtEx); }

// Converts a size by mapping (0,0) and the far corner and subtracting, so that the origins cancel
// out. With window origin 50 and two pixels per unit, a width of 200 pixels maps to 50 and 150,
// which gives 100. In a mode whose y axis points up, cy changes sign.
void CDC::DPtoLP(LPSIZE lpSize) const {
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::DPtoLP(m_hAttribDC, pts, 2);
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}

// The reverse of DPtoLP: in the same mapping, 100 units map to -100 and 100, which gives 200
// pixels.
void CDC::LPtoDP(LPSIZE lpSize) const {
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::LPtoDP(m_hAttribDC, pts, 2);
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}

// ---- clipping

int CDC::SelectClipRgn(CRgn* pRgn) {
  // The region is taken in device units, not logical ones. A NULL region handle removes the
  // clipping.
  HRGN h = (HRGN)pRgn->GetSafeHandle();
  int kind = ERROR;
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    kind = ::SelectClipRgn(m_hDC, h);
  if (m_hAttribDC != NULL)
    kind = ::SelectClipRgn(m_hAttribDC, h);
  return kind;
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  // nMode says how the region combines with the current clip. A NULL handle is accepted only with
  // RGN_COPY.
  HRGN h = (HRGN)pRgn->GetSafeHandle();
  int kind = ERROR;
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    kind = ::ExtSelectClipRgn(m_hDC, h, nMode);
  if (m_hAttribDC != NULL)
    kind = ::ExtSelectClipRgn(m_hAttribDC, h, nMode);
  return kind;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  // ERROR is returned if there is no DC to clip; otherwise it is the kind of the resulting region.
  int kind = ERROR;
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    kind = ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC != NULL)
    kind = ::ExcludeClipRect(m_hAttribDC, x1, y1, x2, y2);
  return kind;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  int kind = ERROR;
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    kind = ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
  if (m_hAttribDC != NULL)
    kind = ::IntersectClipRect(m_hAttribDC, x1, y1, x2, y2);
  return kind;
}

int CDC::OffsetClipRgn(int x, int y) {
  int kind = ERROR;
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    kind = ::OffsetClipRgn(m_hDC, x, y);
  if (m_hAttribDC != NULL)
    kind = ::OffsetClipRgn(m_hAttribDC, x, y);
  return kind;
}

int CDC::ExcludeUpdateRgn(CWnd* pWnd) { return ::ExcludeUpdateRgn(m_hDC, pWnd->GetSafeHwnd()); }

// ---- lines

CPoint CDC::GetCurrentPosition() const {
  POINT pt = {0, 0};
  ::GetCurrentPositionEx(m_hAttribDC, &pt);
  return CPoint(pt);
}

// Moves both DCs and returns the position the attribute DC had before, the one GetCurrentPosition
// reports.
CPoint CDC::MoveTo(int x, int y) {
  POINT pt = {0, 0};
  if (m_hDC != m_hAttribDC && m_hDC != NULL)
    ::MoveToEx(m_hDC, x, y, &pt);
  if (m_hAttribDC != NULL)
    ::MoveToEx(m_hAttribDC, x, y, &pt);
  return CPoint(pt);
}

BOOL CDC::LineTo(int x, int y) {
  // The attribute DC keeps the current position in step with the output DC.
  if (m_hAttribDC != NULL && m_hAttribDC != m_hDC)
    ::MoveToEx(m_hAttribDC, x, y, NULL);
  // With one shared handle the move above must be skipped: it would put the starting point at (x,
  // y), and the line would have no length.
  return ::LineTo(m_hDC, x, y);
}

// ---- filling

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  // An opaque text call without text fills the rectangle with the background colour, so no brush
  // has to be created. The old colour is put back because it belongs to the caller's state.
  COLORREF old = ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
  ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // cx and cy may be negative, which puts the right or bottom edge before the left or top one;
  // Draw3dRect uses this.
  RECT r = {x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// Draws a frame one unit thick inside the rectangle. For x = 10, y = 10, cx = 100, cy = 50, the
// top strip covers columns 10 to 108 and the left strip rows 10 to 58. The -1 sizes reach back
// from the far edges, to column 109 and row 59. The top-right and bottom-left corners thus get
// clrBottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

// ---- states

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
  // nFlags should carry only the DSS_ state; each overload adds its own DST_ type. The brush
  // matters only with DSS_MONO.
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, (HBITMAP)pBitmap->GetSafeHandle(), nFlags, (HBRUSH)pBrush->GetSafeHandle());
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, hIcon, nFlags, (HBRUSH)pBrush->GetSafeHandle());
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
  // The text travels as lParam and its length as wParam, where 0 means that the string ends at its
  // terminator. With bPrefixText, an ampersand underlines the next character.
  return ::DrawStateA(m_hDC, hBrush, NULL, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
                      nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush) {
  return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, (HBRUSH)pBrush->GetSafeHandle());
}

// ---- blocks

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop) {
  return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, (HBITMAP)maskBitmap.m_hObject,
                   xMask, yMask, dwRop);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth,
                          nSrcHeight, clrTransparent);
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
  return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth,
                      nSrcHeight, blend);
}

// ---- text

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
  if (lpszString == NULL)
    return FALSE;
  // A negative count stands for a null-terminated string. TextOutA has no such convention, so the
  // length is measured here.
  if (nCount < 0)
    nCount = lstrlenA(lpszString);
  return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths) {
  // nCount is unsigned and passed on as it is, so -1 cannot be used here for "up to the
  // terminator".
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin) {
  LONG r = ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
  // The result packs the width into the low word and the height into the high word: 0x00100064 is
  // 100 wide and 16 high.
  return CSize(LOWORD(r), HIWORD(r));
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  if (lpszString == NULL)
    return 0;
  // DrawTextA itself accepts -1 for a null-terminated string. With DT_CALCRECT it draws nothing
  // and writes the needed size to lpRect.
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawTextW(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  if (lpszString == NULL)
    return 0;
  return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
}

CSize CDC::GetTextExtentW(LPCWSTR lpszString, int nCount) const {
  SIZE size = {0, 0};
  // A NULL string measures as 0 x 0. The attribute DC is used, so the font must be selected there,
  // as SelectObject does.
  if (lpszString != NULL) {
    if (nCount < 0)
      nCount = lstrlenW(lpszString);
    ::GetTextExtentPoint32W(m_hAttribDC, lpszString, nCount, &size);
  }
  return CSize(size);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size = {0, 0};
  if (lpszString != NULL) {
    if (nCount < 0)
      nCount = lstrlenA(lpszString);
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  }
  return CSize(size);
}

// Measures on the output DC, so it can differ from GetTextExtent when the two handles differ.
CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size = {0, 0};
  if (lpszString != NULL) {
    if (nCount < 0)
      nCount = lstrlenA(lpszString);
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
  }
  return CSize(size);
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const {
  DWORD r = ::GetTabbedTextExtentA(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
  return CSize(LOWORD(r), HIWORD(r));
}

int CDC::GetTextFace(CString& rString) const {
  char face[LF_FACESIZE];
  int n = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, face);
  // On failure the buffer is not filled, so it is read only when the count is positive. Names
  // longer than LF_FACESIZE - 1 characters are cut.
  rString = n > 0 ? face : "";
  return n;
}

// ---- window DCs

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
  // Zeroed so that EndPaint in the destructor gets defined data even if BeginPaint fails.
  ZeroMemory(&m_ps, sizeof(m_ps));
  HDC h = ::BeginPaint(m_hWnd, &m_ps);
  if (h != NULL)
    Attach(h);
}

// EndPaint releases the DC, so the handle is only detached here; otherwise ~CDC would delete it.
// The object has to live for the whole of the painting, since its end closes the paint cycle.
CPaintDC::~CPaintDC() {
  if (m_hDC != NULL)
    Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

// The window handle is kept because ReleaseDC needs the one used here. A NULL handle yields the DC
// of the whole screen.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
  HDC h = ::GetDC(m_hWnd);
  if (h != NULL)
    Attach(h);
}

// A DC from GetDC must be released, not deleted. Detach leaves m_hDC NULL, so ~CDC has nothing to
// do.
CClientDC::~CClientDC() {
  if (m_hDC != NULL)
    ::ReleaseDC(m_hWnd, Detach());
}

// This DC covers the frame and caption too, with its origin at the window's top-left corner
// instead of the client area's.
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
  HDC h = ::GetWindowDC(m_hWnd);
  if (h != NULL)
    Attach(h);
}

// Released in the same way as in CClientDC, on the thread that obtained it.
CWindowDC::~CWindowDC() {
  if (m_hDC != NULL)
    ::ReleaseDC(m_hWnd, Detach());
}
