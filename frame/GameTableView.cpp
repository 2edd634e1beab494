/*
 * Paints no picture itself but keeps a copy of the game's background stretched to the client area,
 * and sets the cursor by mode. A size change accepted by the base class leads from HandleSize to
 * RebuildBackground, which replaces the copy. The copy belongs to the view, while the source
 * picture and the cursors are only used.
 */
#include "frame/GameTableView.h"

IMPLEMENT_DYNAMIC(CGameTableView, CGameFormView)

BEGIN_MESSAGE_MAP(CGameTableView, CGameFormView)
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CGameTableView::CGameTableView(UINT nIDTemplate)
    : CGameFormView(nIDTemplate),
      m_nCursorMode(0),
      m_hBackground(NULL),
      m_hCursor1(NULL),
      m_hCursor0(NULL),
      m_hCursor2(NULL),
      m_bWaitingForStart(0),
      m_hStretched(NULL) {}

CGameTableView::~CGameTableView() { FreeStretched(); }

void CGameTableView::FreeStretched() {
  if (m_hStretched != NULL) {
    ::DeleteObject(m_hStretched);
    // Cleared so that the destructor can call this again after OnDestroy without deleting the
    // bitmap twice.
    m_hStretched = NULL;
  }
}

BOOL CGameTableView::OnSetCursor(CWnd*, UINT, UINT) {
  HCURSOR cursor = NULL;
  switch (m_nCursorMode) {
    case 0: cursor = m_hCursor0; break;
    case 1: cursor = m_hCursor1; break;
    case 2: cursor = m_hCursor2; break;
    // An unknown mode leaves the current cursor as it is.
    default: return TRUE;
  }
  ::SetCursor(cursor);
  // TRUE ends the processing, so Windows does not put the class cursor back.
  return TRUE;
}

int CGameTableView::HandleSize(UINT nType, int cx, int cy) {
  if (!CGameFormView::HandleSize(nType, cx, cy)) return 0;
  CRect rect(0, 0, cx, cy);
  InvalidateRect(&rect, TRUE);
  RebuildBackground();
  return 1;
}

int CGameTableView::RebuildBackground() {
  if (m_hBackground == NULL) return 0;
  // The old copy goes first, so a failure further down leaves none rather than one of the wrong
  // size.
  FreeStretched();
  BITMAP info;
  if (::GetObjectA(m_hBackground, sizeof(info), &info) == 0) return 0;
  HDC screen = ::GetDC(m_hWnd);
  if (screen == NULL) return 0;
  // Made from the screen context: a fresh memory context holds a monochrome bitmap and would give
  // a monochrome copy.
  HBITMAP stretched = ::CreateCompatibleBitmap(screen, m_nClientWidth, m_nClientHeight);
  HDC source = ::CreateCompatibleDC(screen);
  HDC target = ::CreateCompatibleDC(screen);
  int done = 0;
  if (stretched != NULL && source != NULL && target != NULL) {
    HGDIOBJ oldSource = ::SelectObject(source, m_hBackground);
    HGDIOBJ oldTarget = ::SelectObject(target, stretched);
    // Averaged rather than repeated pixels: a small picture stretched far shows
    // no blocks.
    ::SetStretchBltMode(target, HALFTONE);
    ::SetBrushOrgEx(target, 0, 0, NULL);
    ::StretchBlt(target, 0, 0, m_nClientWidth, m_nClientHeight, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(source, oldSource);
    ::SelectObject(target, oldTarget);
    // The view takes ownership only after the bitmap is selected out of its context; DeleteObject
    // fails on one still selected.
    m_hStretched = stretched;
    done = 1;
  } else if (stretched != NULL) {
    ::DeleteObject(stretched);
  }
  if (source != NULL) ::DeleteDC(source);
  if (target != NULL) ::DeleteDC(target);
  ::ReleaseDC(m_hWnd, screen);
  return done;
}

void CGameTableView::OnDestroy() {
  CGameFormView::OnDestroy();
  FreeStretched();
}
