#include "net/Dpi.h"

namespace {

// Rounded to a double through memory: the x87 unit would otherwise keep extra
// bits and 96 DPI would scale by slightly less than 1.
double FactorFor(int pixelsPerInch) {
  volatile double factor = pixelsPerInch * (1.0 / 96.0);
  return factor;
}

int Apply(int value, double factor) {
  volatile double scaled = value * factor;
  // Out-of-range results are clamped rather than left to an undefined conversion.
  if (scaled >= 2147483647.0) return 2147483647;
  if (scaled <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(scaled);
}

}  // namespace

int ScaleForPixelsPerInch(int value, int pixelsPerInch) {
  return Apply(value, FactorFor(pixelsPerInch));
}

#ifdef _WIN32

namespace {

// Written once on first use (the same value whichever thread gets there first),
// read-only afterwards.
double g_dpiFactorX = 0.0;
double g_dpiFactorY = 0.0;

double ScreenFactor(double* cache, int index) {
  if (*cache == 0.0) {
    HDC screen = GetDC(nullptr);
    int ppi = screen ? GetDeviceCaps(screen, index) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    if (ppi <= 0) ppi = 96;  // no screen: sizes stay as given
    *cache = FactorFor(ppi);
  }
  return *cache;
}

}  // namespace

int ScaleByDpiX(int value) { return Apply(value, ScreenFactor(&g_dpiFactorX, LOGPIXELSX)); }

int ScaleByDpiY(int value) { return Apply(value, ScreenFactor(&g_dpiFactorY, LOGPIXELSY)); }

#endif
