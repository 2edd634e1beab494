/*
 * Pure integer arithmetic: the screen width gives the banner's right edge, which with the bar's
 * width gives the button positions.
 */
#include "client/panes/CtrlBarLayout.h"

int BannerRightEdge(int screenWidth) { return screenWidth * 3 / 4 + 2; }

CRect BannerRect(int bannerRightEdge) { return CRect(0, kBannerTop, bannerRightEdge, kBannerTop + kBannerHeight); }

bool CtrlBarFitsButtons(int barWidth, int bannerRightEdge, int buttonWidth) {
  return barWidth != 0 && bannerRightEdge != 0 && barWidth > bannerRightEdge + kCtrlBarButtons * buttonWidth;
}

void CtrlBarButtonLefts(int barWidth, int bannerRightEdge, int buttonWidth, int lefts[kCtrlBarButtons]) {
  // Bar 1024, banner edge 770, buttons 47: gap (1024 - 188 - 770) / 5 = 13, lefts 783, 843, 903,
  // 963.
  int gap = (barWidth - kCtrlBarButtons * buttonWidth - bannerRightEdge) / (kCtrlBarButtons + 1);
  int step = buttonWidth + gap;
  for (int i = 0; i < kCtrlBarButtons; ++i) lefts[i] = bannerRightEdge + gap + i * step;
}
