/*
 * Supplies the runtime-class data through which MFC can create the view dynamically.
 */
#include "client/GameView.h"

IMPLEMENT_DYNCREATE(CGameView, CView)

CGameView::CGameView() {}

CGameView::~CGameView() {}
