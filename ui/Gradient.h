// CGradient: paints a rectangle with a multi-stop gradient of solid bands. A plain
// object, not a window: its owner sets the stops and the orientation and calls Draw
// from its paint handler. It adapts to the display: below 8 bits per pixel it
// (the device's, or a memory DC's own bitmap's) fills with the first stop; on a palette display it uses at most 236 bands and,
// when asked to, a palette of its own colours.
#pragma once

#include <afxwin.h>

#include "ui/GradientBase.h"

class CGradient : public CGradientBase {
public:
  CGradient();
  ~CGradient() override;

  // Paints [from, to) of the gradient (to -1: the whole length) over the rectangle,
  // rotated by phase pixels. Nothing without stops or for an empty or inverted
  // rectangle.
  virtual void Draw(CDC* pDC, int left, int top, int right, int bottom, int from = 0, int to = -1, int phase = 0);
  void Draw(CDC* pDC, const CRect& rect) { Draw(pDC, rect.left, rect.top, rect.right, rect.bottom); }

  // On a palette display, draw through a palette of the gradient's own colours.
  void SetUsePalette(BOOL usePalette) { m_bUsePalette = usePalette; }
  BOOL GetUsePalette() const { return m_bUsePalette; }
  // Creates the palette when asked for and none exists yet.
  void EnsurePalette();
  CPalette* GetPalette() { return m_palette.m_hObject != NULL ? &m_palette : NULL; }

  // Bands on a palette display.
  static const unsigned kPaletteSteps = 236;

protected:
  void OnColorsChanged() override;

private:
  int32_t m_bUsePalette;
  CPalette m_palette;
};
