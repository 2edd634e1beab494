/*
 * Turns a static control into a link that reacts to the pointer. Binding prepares the font, the
 * cursor and the tooltip; after that the first mouse move takes the capture, so that moves outside
 * the control still arrive and can end the hover. The hover flag joins the handlers: mouse and
 * capture messages change it and repaint at once, and the colour handler reads it during that
 * repaint.
 */
#include "ui/LinkStatic.h"

#include "ui/HandleTrace.h"
#include "ui/UiTypes.h"

IMPLEMENT_DYNAMIC(CLinkStatic, CStatic)

BEGIN_MESSAGE_MAP(CLinkStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

const char CLinkStatic::kHelpProgram[] = "\\winhlp32.exe";

CLinkStatic::CLinkStatic()
    : m_linkColor(RGB(0, 0, 238)),
      m_visitedColor(RGB(85, 26, 139)),
      m_hoverColor(::GetSysColor(COLOR_HIGHLIGHT)),
      m_bHovered(FALSE),
      m_hHoverCursor(NULL),
      m_bOwnsCursor(FALSE) {}

CLinkStatic::~CLinkStatic() { ReleaseCursor(); }

void CLinkStatic::ReleaseCursor() {
  if (m_bOwnsCursor && m_hHoverCursor != NULL) ::DestroyCursor(m_hHoverCursor);
  m_hHoverCursor = NULL;
  m_bOwnsCursor = FALSE;
}

void CLinkStatic::SetColors(COLORREF link, COLORREF visited, COLORREF hover) {
  m_linkColor = link;
  m_visitedColor = visited;
  m_hoverColor = hover == (COLORREF)-1 ? ::GetSysColor(COLOR_HIGHLIGHT) : hover;
  if (m_hWnd != NULL) Invalidate();
}

void CLinkStatic::SetHoverCursor(HCURSOR cursor) {
  ReleaseCursor();
  m_hHoverCursor = cursor;
}

void CLinkStatic::PreSubclassWindow() {
  // Without SS_NOTIFY a static control sends its parent no click notifications and lets mouse
  // messages pass through to the window beneath.
  ModifyStyle(0, SS_NOTIFY);
  if (m_tipText.IsEmpty()) GetWindowText(m_tipText);

  // The control's own font, not underlined; a control without one (WM_GETFONT
  // answers NULL for the system font) starts from the default GUI font.
  HFONT current = (HFONT)SendMessage(WM_GETFONT);
  if (current == NULL) current = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
  LOGFONTA logFont;
  if (::GetObjectA(current, sizeof(logFont), &logFont) != 0) {
    logFont.lfUnderline = FALSE;
    // The font object can hold only one handle, so one left from an earlier binding goes before a
    // new one is created.
    m_font.DeleteObject();
    if (m_font.CreateFontIndirect(&logFont)) {
      CUiHandleTrace::NoteGdi(m_font);
      SetFont(&m_font, TRUE);
    }
  }

  if (m_hHoverCursor == NULL) LoadHandCursor();

  if (m_tooltip.m_hWnd == NULL && m_tooltip.Create(this)) {
    CRect client;
    GetClientRect(&client);
    m_tooltip.AddTool(this, m_tipText, &client, 1);
  }
  CStatic::PreSubclassWindow();
}

void CLinkStatic::LoadHandCursor() {
  char path[MAX_PATH];
  UINT length = ::GetWindowsDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  // sizeof counts the terminating zero, which the copy below brings along: a folder path of 10
  // characters needs 10 + 14 = 24 bytes.
  if (length + sizeof(kHelpProgram) > MAX_PATH) return;
  memcpy(path + length, kHelpProgram, sizeof(kHelpProgram));
  // As data only: none of the program's code runs in this process.
  HMODULE module = ::LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (module == NULL) return;
  HCURSOR found = ::LoadCursorA(module, MAKEINTRESOURCEA(kHandCursorId));
  if (found != NULL) {
    // The loaded cursor belongs to the module, so a copy is kept that outlives FreeLibrary.
    m_hHoverCursor = (HCURSOR)::CopyIcon((HICON)found);
    m_bOwnsCursor = m_hHoverCursor != NULL;
    CUiHandleTrace::NoteIcon((HICON)m_hHoverCursor);
  }
  ::FreeLibrary(module);
}

BOOL CLinkStatic::PreTranslateMessage(MSG* pMsg) {
  // The tooltip gets the control's mouse messages through this relay and could not time its
  // appearance without it.
  if (m_tooltip.m_hWnd != NULL) m_tooltip.RelayEvent(pMsg);
  return CStatic::PreTranslateMessage(pMsg);
}

HBRUSH CLinkStatic::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_bHovered ? m_hoverColor : m_linkColor);
  pDC->SetBkMode(TRANSPARENT);
  return (HBRUSH)::GetStockObject(NULL_BRUSH);
}

BOOL CLinkStatic::OnSetCursor(CWnd*, UINT, UINT) {
  if (m_hHoverCursor == NULL) return FALSE;
  ::SetCursor(m_hHoverCursor);
  return TRUE;
}

void CLinkStatic::Redraw() { RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CLinkStatic::OnMouseMove(UINT, CPoint point) {
  Default();
  // No position test is needed here: without the capture, moves arrive only while the pointer is
  // over the control.
  if (!m_bHovered) {
    m_bHovered = TRUE;
    Redraw();
    SetCapture();
    return;
  }
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(point)) return;
  // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once;
  // OnCaptureChanged then finds no hover and does not repaint a second time.
  m_bHovered = FALSE;
  ::ReleaseCapture();
  Redraw();
}

void CLinkStatic::OnCaptureChanged(CWnd* pWnd) {
  Default();
  // Someone else took the capture (a parent releases it before acting on a
  // click): the pointer is no longer followed, so the hover ends.
  if (m_bHovered && (pWnd == NULL || pWnd->m_hWnd != m_hWnd)) {
    m_bHovered = FALSE;
    Redraw();
  }
}
