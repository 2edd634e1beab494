// The prize-exchange dialog's arithmetic: a 580 by 460 window centred over the card
// table's pane and kept on the screen's top-left side, its page, close button,
// border skins and title. Portable.
#pragma once

#include "platform/afx/Geometry.h"

const int kExchangeWidth = 580;
const int kExchangeHeight = 460;

// Centred over the table pane's window rectangle; a negative coordinate becomes 0.
CPoint ExchangeDialogOrigin(const CRect& tablePane);

// The page control: (5, 30), 570 x 426.
CRect ExchangePageRect();
// The close button: (540, 1), 32 x 21.
CRect ExchangeCloseRect();
// Where the four border pictures are stretched: top, bottom, left, right.
enum ExchangeSkin { EXCH_SKIN_TOP = 0, EXCH_SKIN_BOTTOM, EXCH_SKIN_LEFT, EXCH_SKIN_RIGHT, EXCH_SKIN_COUNT };
CRect ExchangeSkinRect(int skin);
// The title "奖品兑换" is drawn from here.
CPoint ExchangeTitleOrigin();
