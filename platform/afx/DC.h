// CDC: a device context. m_hDC receives the output, m_hAttribDC answers the queries
// (text extents, colours, metrics); for an ordinary DC both are the same handle and
// the setters apply to both. The destructor deletes a DC that the object made
// (CreateCompatibleDC, CreateDC, Attach); CPaintDC, CClientDC and CWindowDC give
// their window's DC back instead. FromHandle gives a temporary wrapper that never
// deletes its DC and lives until the thread's next idle time.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "GdiObjects.h"
#include "Geometry.h"
#include "WinTypes.h"

// Forwards GDI drawing and query functions through one of two stored handles: the drawing calls
// written out here pass m_hDC, while the colour, mode and mapping getters pass m_hAttribDC.
// Overloads that take a POINT, RECT, SIZE or CString unpack it first; several then call the plain
// form, so an override of a virtual one such as TextOut sees those calls too. The usual order is
// to obtain a DC, select objects and keep what SelectObject returned, draw, then select the old
// objects back before the DC goes away. The derived classes at the end add the window handle and,
// for painting, the PAINTSTRUCT that belong to their DC.
class CWnd;

class CDC : public CObject {
  // DYNCREATE lets the runtime class make a CDC, which works because of the default constructor.
  // The derived window DCs need a window to construct and so declare only DYNAMIC.
  DECLARE_DYNCREATE(CDC)

public:
  CDC();
  ~CDC() override;

  HDC m_hDC;
  HDC m_hAttribDC;
  // Lets a CDC object stand where a GDI function wants an HDC. It yields the output handle, so a
  // direct GDI query made this way bypasses m_hAttribDC.
  operator HDC() const { return GetSafeHdc(); }
  // Meant to work on a null CDC pointer as well. A compiler may assume that "this" is never null
  // and drop a plain test, hence the detour through AfxGdiOpaque.
  HDC GetSafeHdc() const { return AfxGdiOpaque(this) == NULL ? NULL : m_hDC; }

  static CDC* PASCAL FromHandle(HDC hDC);
  // Frees the calling thread's temporary wrappers (their DCs stay).
  static void PASCAL DeleteTempMap();
  BOOL Attach(HDC hDC);
  HDC Detach();
  // These four only store or clear a handle; no DC is created, deleted or released here. Whoever
  // splits the two handles must keep track of who owns each DC. After ReleaseOutputDC the inline
  // drawing calls pass NULL to GDI.
  virtual void SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
  virtual void SetOutputDC(HDC hDC) { m_hDC = hDC; }
  virtual void ReleaseAttribDC() { m_hAttribDC = NULL; }
  virtual void ReleaseOutputDC() { m_hDC = NULL; }

  BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
  // An information context answers queries about a device, such as GetDeviceCaps, but cannot be
  // drawn on.
  BOOL CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
  // A memory DC like pDC (the screen when NULL); it starts with a 1 x 1 monochrome bitmap.
  BOOL CreateCompatibleDC(CDC* pDC);
  // Select the original objects back before this call: GDI does not delete a pen, brush or bitmap
  // properly while a DC still has it selected.
  BOOL DeleteDC();

  CWnd* GetWindow() const;
  virtual int SaveDC();
  // Takes a level returned by SaveDC, or a negative number counted back from the latest save: -1
  // is the most recent state. Restoring an older level also discards the levels saved after it, so
  // after saves 1, 2 and 3, RestoreDC(1) leaves nothing of 2 and 3 to return to.
  virtual BOOL RestoreDC(int nSavedDC);
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }
  // Set by whoever draws for a printer; the layer itself never prints.
  BOOL m_bPrinting;
  BOOL IsPrinting() const { return m_bPrinting; }

  // ---- objects ----
  // Each returns the object that was selected before (a temporary wrapper unless some
  // object owns it), or NULL on failure.
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  virtual CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  CGdiObject* SelectObject(CGdiObject* pObject);
  // Region selection: the region's kind (SIMPLEREGION...) or ERROR.
  int SelectObject(CRgn* pRgn);
  HGDIOBJ SelectObject(HGDIOBJ hObject);
  virtual CGdiObject* SelectStockObject(int nIndex);
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
  // Has an effect only after SelectPalette has put a logical palette into the DC. The result is
  // the number of entries mapped anew, or GDI_ERROR.
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  // The current objects are read from the output DC, unlike the attribute getters below, which ask
  // m_hAttribDC. The wrappers come from FromHandle, so use them at once rather than storing the
  // pointer.
  CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
  CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
  CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
  CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
  CPalette* GetCurrentPalette() const { return CPalette::FromHandle((HPALETTE)::GetCurrentObject(m_hDC, OBJ_PAL)); }

  // ---- attributes ----
  COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
  virtual COLORREF SetTextColor(COLORREF crColor);
  COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
  virtual COLORREF SetBkColor(COLORREF crColor);
  int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
  int SetBkMode(int nBkMode);
  int GetROP2() const { return ::GetROP2(m_hAttribDC); }
  int SetROP2(int nDrawMode);
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
  // After choosing HALFTONE, GDI requires the brush origin to be set again with SetBrushOrg, or
  // brush patterns can come out misaligned.
  int SetStretchBltMode(int nStretchMode);
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
  // Decides which parts of a self-crossing polygon are filled. For a five-pointed star drawn in
  // one stroke, ALTERNATE leaves the centre empty and WINDING fills it.
  int SetPolyFillMode(int nPolyFillMode);
  UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
  // With TA_UPDATECP the text functions ignore the x and y they are given and write at the current
  // position, which they then advance.
  UINT SetTextAlign(UINT nFlags);
  int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
  int SetTextCharacterExtra(int nCharExtra);
  COLORREF GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }
  CPoint GetBrushOrg() const;
  // The origin is in device units and shifts where a patterned or hatched brush starts. It matters
  // when neighbouring areas are painted separately and their patterns have to join.
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

  // ---- mapping ----
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  // The extents below take effect only in MM_ISOTROPIC and MM_ANISOTROPIC; the other modes have
  // fixed scales. In MM_ISOTROPIC set the window extent before the viewport extent, because GDI
  // adjusts the viewport to keep both axes equal.
  virtual int SetMapMode(int nMapMode);
  CPoint GetViewportOrg() const;
  // Viewport values are device units, window values logical units. In MM_TEXT a viewport origin of
  // 10 puts logical 0 at device 10, whereas a window origin of 10 puts logical 10 at device 0.
  virtual CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
  CSize GetViewportExt() const;
  // The ratio of viewport to window extent is the scale. With a window extent of 1000 and a
  // viewport extent of 500, a logical length of 200 becomes 100 device units.
  virtual CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  CPoint GetWindowOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint OffsetWindowOrg(int nWidth, int nHeight);
  CSize GetWindowExt() const;
  virtual CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
  // A RECT is four LONGs in the order of two POINTs, so it is converted as the two corners
  // left/top and right/bottom. If an axis is flipped, as in MM_LOMETRIC, top can end up greater
  // than bottom; normalize the rectangle before testing points against it.
  void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void DPtoLP(LPSIZE lpSize) const;
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
  void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void LPtoDP(LPSIZE lpSize) const;

  // ---- clipping ----
  virtual int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT point) const { return ::PtVisible(m_hDC, point.x, point.y); }
  // True as soon as some part of the rectangle lies inside the clipping region, not only when it
  // is wholly visible.
  virtual BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
  // A null region removes the clipping.
  int SelectClipRgn(CRgn* pRgn);
  // nMode is one of the RGN_ combine modes, for instance RGN_AND to narrow the present clipping or
  // RGN_DIFF to cut a hole into it.
  int SelectClipRgn(CRgn* pRgn, int nMode);
  int ExcludeClipRect(int x1, int y1, int x2, int y2);
  int ExcludeClipRect(LPCRECT lpRect) { return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  int IntersectClipRect(int x1, int y1, int x2, int y2);
  int IntersectClipRect(LPCRECT lpRect) { return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  int OffsetClipRgn(int x, int y);
  int ExcludeUpdateRgn(CWnd* pWnd);

  // ---- lines and shapes ----
  CPoint GetCurrentPosition() const;
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // GDI leaves out the end point: a line from (0,0) to (10,0) with a one-pixel pen sets x 0 to 9.
  // The current position still moves to the end point, so joined lines have no gap.
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  // The first two points bound the ellipse. The last two only give directions from its centre
  // where the arc starts and ends, so they need not lie on the curve.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  // Neither starts from nor moves the current position; the first element of the array is the
  // starting point.
  BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  // The first curve uses four points and each further one three, starting at the previous end, so
  // nCount has to be 4, 7, 10 and so on.
  BOOL PolyBezier(const POINT* lpPoints, int nCount) { return ::PolyBezier(m_hDC, lpPoints, (DWORD)nCount); }
  // The current pen draws the outline and the current brush fills the inside. In the default
  // graphics mode the right and bottom edges are excluded: 0, 0, 10, 10 covers pixels 0 to 9.
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT lpRect) { return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  // x3 and y3 are the width and height of the ellipse that rounds the corners, not a position; the
  // overload below passes its point in the same sense.
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
  BOOL RoundRect(LPCRECT lpRect, POINT point) {
    return ::RoundRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
  }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(LPCRECT lpRect) { return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
  // lpPoints holds the polygons one after another and lpPolyCounts the number of points of each.
  // With nCount 2 and counts 4 and 3, seven points are read.
  BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
  }

  // ---- filling ----
  void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
  void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
  // Inverting the same rectangle twice brings back the original pixels, which suits temporary
  // marks.
  void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
  // A plain colour; the background colour is left as it was.
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  // A one-pixel frame: top and left in clrTopLeft, bottom and right in clrBottomRight.
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // The rectangle is not const because BF_ADJUST in nFlags shrinks it to the area inside the edge;
  // pass a copy if the original is still needed.
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  // Drawn with XOR, so a second call with the same rectangle erases it. Calls must therefore be
  // paired, with nothing painted over the frame in between.
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle()); }
  BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle(), nWidth, nHeight);
  }
  BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
  BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
  // Here crColor is the border at which filling stops. In ExtFloodFill the flag FLOODFILLSURFACE
  // reverses that: crColor is then the colour of the area to be filled.
  BOOL FloodFill(int x, int y, COLORREF crColor) { return ::FloodFill(m_hDC, x, y, crColor); }
  BOOL ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType) { return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType); }
  // dwMode decides how pMesh is read: GRADIENT_RECT elements for the two rectangle modes,
  // GRADIENT_TRIANGLE for triangles. Their indices refer to pVertices, and the colour channels are
  // 16 bits wide, so full red is 0xff00.
  BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
  }

  // ---- icons and states ----
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
  BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = NULL);
  BOOL DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush = NULL);
  BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = NULL);
  // No default for the brush here: with one, a call that leaves the brush out would fit both icon
  // overloads and be ambiguous. The text overload with a CBrush omits its defaults for the same
  // reason.
  BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush);
  BOOL DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0,
                 HBRUSH hBrush = NULL);
  BOOL DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen, CBrush* pBrush);

  // ---- pixels and blocks ----
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
  COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
  // Reports only success, which spares reading back the colour that SetPixel returns.
  BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
  BOOL SetPixelV(POINT point, COLORREF crColor) { return ::SetPixelV(m_hDC, point.x, point.y, crColor); }
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop);
  BOOL MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
               int xMask, int yMask, DWORD dwRop);
  BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                      int nSrcWidth, int nSrcHeight, UINT clrTransparent);
  // If blend asks for AC_SRC_ALPHA, the source colours must already be multiplied by their alpha:
  // half-transparent pure red is stored with red about 128, not 255.
  BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);

  // ---- text ----
  virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
  // Calls the virtual overload with the string's own length, so overriding that one is enough. A
  // derived class that overrides it hides this form unless it adds a using declaration.
  BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, (LPCTSTR)str, str.GetLength()); }
  // lpRect matters only with ETO_OPAQUE or ETO_CLIPPED in nOptions. lpDxWidths is NULL for normal
  // spacing or gives the distance from each character to the next.
  virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ExtTextOut(x, y, nOptions, lpRect, (LPCTSTR)str, (UINT)str.GetLength(), lpDxWidths);
  }
  virtual CSize TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                              int nTabOrigin);
  // nCount -1: up to the terminating zero. With DT_CALCRECT only the rectangle changes.
  virtual int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText((LPCTSTR)str, str.GetLength(), lpRect, nFormat);
  }
  // Wide texts (DrawTextW, GetTextExtentPoint32W), for the few places that keep
  // their texts in UTF-16; nCount -1: up to the terminating zero.
  int DrawTextW(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  CSize GetTextExtentW(LPCWSTR lpszString, int nCount) const;
  CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
  CSize GetTextExtent(const CString& str) const { return GetTextExtent((LPCTSTR)str, str.GetLength()); }
  CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const;
  CSize GetOutputTextExtent(const CString& str) const { return GetOutputTextExtent((LPCTSTR)str, str.GetLength()); }
  CSize GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const;
  BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }
  // Measures on the output DC, where GetTextMetrics asks the attribute DC. The results can differ
  // when the two handles are different devices or have different fonts selected.
  BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }
  int GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename); }
  int GetTextFace(CString& rString) const;
  // lpBuffer must have room for nLastChar - nFirstChar + 1 integers; for 65 to 90 that is 26.
  BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
    return ::GetCharWidthA(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
  }
  BOOL GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData, int nCount, int x, int y,
                  int nWidth, int nHeight) {
    return ::GrayStringA(m_hDC, (HBRUSH)pBrush->GetSafeHandle(), lpfnOutput, lpData, nCount, x, y, nWidth, nHeight);
  }

private:
  // Copying is ruled out because two objects with the same handle would both try to give up the
  // DC.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
};

// The DC of a WM_PAINT handler: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

public:
  // For use inside a WM_PAINT handler only: BeginPaint also validates the update region, and
  // without that the system would keep sending WM_PAINT.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  // Filled by BeginPaint; rcPaint bounds the area to redraw. EndPaint needs the same structure
  // again, so leave it unchanged while the object lives.
  PAINTSTRUCT m_ps;

protected:
  HWND m_hWnd;
};

// The client area's DC of a window (the screen's for a null window), released at the end.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

protected:
  // Kept because ReleaseDC needs the window along with the DC.
  HWND m_hWnd;
};

// The whole window's DC (frame included), released at the end.
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)

public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

protected:
  HWND m_hWnd;
};
