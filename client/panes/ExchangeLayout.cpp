/*
 * Fixed rectangles in the dialog's client area, and its computed screen position.
 */
#include "client/panes/ExchangeLayout.h"

CPoint ExchangeDialogOrigin(const CRect& tablePane) {
  // A pane from 0 to 800 gives (800 - 580) / 2 = 110; one from 0 to 400 gives -90, which becomes
  // 0.
  int x = (tablePane.left + tablePane.right - kExchangeWidth) / 2;
  int y = (tablePane.top + tablePane.bottom - kExchangeHeight) / 2;
  return CPoint(x < 0 ? 0 : x, y < 0 ? 0 : y);
}

CRect ExchangePageRect() { return CRect(5, 30, 5 + 570, 30 + 426); }

CRect ExchangeCloseRect() { return CRect(540, 1, 540 + 32, 1 + 21); }

CRect ExchangeSkinRect(int skin) {
  switch (skin) {
    case EXCH_SKIN_TOP:
      return CRect(0, 0, 580, 30);
    case EXCH_SKIN_BOTTOM:
      return CRect(0, 456, 580, 460);
    case EXCH_SKIN_LEFT:
      return CRect(0, 0, 5, 480);
    case EXCH_SKIN_RIGHT:
      return CRect(575, 0, 580, 480);
    default:
      return CRect(0, 0, 0, 0);
  }
}

CPoint ExchangeTitleOrigin() { return CPoint(8, 7); }
