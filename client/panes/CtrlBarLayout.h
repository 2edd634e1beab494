// The control bar's arithmetic: the web banner takes the left three quarters of the
// screen's width (and two pixels), and the four picture buttons (rules, settings,
// help, exit) are spread over the rest with five equal gaps. Portable.
#pragma once

#include "platform/afx/Geometry.h"

const int kCtrlBarButtons = 4;
const int kBannerTop = 2;
const int kBannerHeight = 58;
const int kCtrlBarButtonTop = 3;
// The buttons' pictures (bitmaps 206 to 209), and so the buttons.
const int kBarPictureWidth = 47;
const int kBarPictureHeight = 56;

// SM_CXSCREEN x 3 / 4 + 2.
int BannerRightEdge(int screenWidth);
// (0, 2) with that width and 58 high.
CRect BannerRect(int bannerRightEdge);

// Whether a bar of this width lays its buttons out again: it must be wider than the
// banner and four buttons (a narrower bar keeps the buttons where they were), and
// both must be known.
bool CtrlBarFitsButtons(int barWidth, int bannerRightEdge, int buttonWidth);

// The buttons' left edges, in the order rules, settings, help, exit: gap = (width
// - 4 buttons - banner) / 5, truncated toward zero; the first at banner + gap, each
// next one button and one gap further.
void CtrlBarButtonLefts(int barWidth, int bannerRightEdge, int buttonWidth, int lefts[kCtrlBarButtons]);
