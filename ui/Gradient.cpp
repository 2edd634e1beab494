/*
 * Paints the solid bands computed by CGradientBase onto a device context. Draw first picks a way
 * of painting from the display: one flat colour on shallow surfaces, a limited number of bands on
 * palette displays, and unlimited bands elsewhere. The optional palette is built on first use,
 * kept between calls and dropped when the stops change.
 */
#include "ui/Gradient.h"

#include <vector>

#include "ui/HandleTrace.h"

namespace {

// The colour depth of what the DC draws on: a memory DC's own bitmap (a monochrome
// or 16-colour picture cannot show bands either), else the device's.
int SurfaceDepth(HDC dc) {
  if (::GetObjectType(dc) == OBJ_MEMDC) {
    BITMAP info;
    HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
    if (bitmap != NULL && ::GetObjectA(bitmap, sizeof(info), &info) != 0) return info.bmBitsPixel * info.bmPlanes;
  }
  return ::GetDeviceCaps(dc, BITSPIXEL) * ::GetDeviceCaps(dc, PLANES);
}

}  // namespace

CGradient::CGradient() : m_bUsePalette(0) {}

CGradient::~CGradient() {}

// Only the old palette is deleted here; the next EnsurePalette builds one from the new stops.
void CGradient::OnColorsChanged() { m_palette.DeleteObject(); }

void CGradient::EnsurePalette() {
  if (!m_bUsePalette || m_palette.m_hObject != NULL) return;
  GradientBandList bands;
  // A gradient of 236 pixels in at most 236 steps yields the palette's colours. Every band is at
  // least one pixel wide, so there are never more than 236 entries.
  BuildSegmentBands(bands, kPaletteSteps, 0, kPaletteSteps, kPaletteSteps);
  if (bands.empty()) return;
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + bands.size() * sizeof(PALETTEENTRY));
  LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = (WORD)bands.size();
  for (size_t i = 0; i < bands.size(); ++i) {
    PALETTEENTRY& entry = palette->palPalEntry[i];
    entry.peRed = GetRValue(bands[i].colour);
    entry.peGreen = GetGValue(bands[i].colour);
    entry.peBlue = GetBValue(bands[i].colour);
    entry.peFlags = 0;
  }
  if (m_palette.CreatePalette(palette)) CUiHandleTrace::NoteGdi(m_palette);
}

void CGradient::Draw(CDC* pDC, int left, int top, int right, int bottom, int from, int to, int phase) {
  if (pDC == NULL || m_stops.empty()) return;
  const UiRect rect = {left, top, right, bottom};
  const int length = LengthOf(rect);
  if (length <= 0) return;
  const BOOL paletteDisplay = (::GetDeviceCaps(pDC->m_hAttribDC, RASTERCAPS) & RC_PALETTE) != 0;
  if (!paletteDisplay && SurfaceDepth(pDC->m_hAttribDC) < 8) {
    CRect area(GetBandRect(rect, from < 0 ? 0 : from, to == -1 ? length : to));
    pDC->FillSolidRect(&area, m_stops[0]);
    return;
  }
  if (to == -1) to = length;
  // The scale stretches the gradient, not the painted range: at scale 2 a 100 pixel rectangle
  // shows the first 100 pixels of a 200 pixel gradient.
  const int gradientLength = (int)(length * m_scale);
  GradientBandList bands;
  BuildBands(bands, phase, gradientLength, from, to, paletteDisplay ? kPaletteSteps : kGradientNoLimit);

  CPalette* oldPalette = NULL;
  BOOL paletteSelected = FALSE;
  if (paletteDisplay && m_bUsePalette) {
    EnsurePalette();
    // If the palette could not be created, drawing goes on with the plain colours.
    if (m_palette.m_hObject != NULL) {
      oldPalette = pDC->SelectPalette(&m_palette, FALSE);
      pDC->RealizePalette();
      paletteSelected = TRUE;
    }
  }
  // This must match the clamping of from inside BuildBands, because bands carry widths and no
  // positions.
  int pos = from < 0 ? 0 : from;
  for (const GradientBand& band : bands) {
    const int end = pos + band.width;
    CRect area(GetBandRect(rect, pos, end));
    if (paletteDisplay) {
      COLORREF colour = band.colour;
      // PALETTERGB makes GDI match the colour against the palette selected above.
      if (paletteSelected) colour = PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour));
      CBrush brush(colour);
      CUiHandleTrace::NoteGdi(brush);
      pDC->FillRect(&area, &brush);
    } else {
      pDC->FillSolidRect(&area, band.colour);
    }
    pos = end;
  }
  // The old palette goes back because GDI cannot delete a palette that is still selected, as
  // OnColorsChanged may need to.
  if (paletteSelected) pDC->SelectPalette(oldPalette, TRUE);
}
