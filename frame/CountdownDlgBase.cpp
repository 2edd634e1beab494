/*
 * Sets up a dialog with text, icon, captions and a running count, then ends it through the virtual
 * OnOK or OnCancel. Text, captions, type, extras and flags have to be set before the window is
 * made, because OnInitDialog applies them once. It measures the text, enlarges the box and only
 * then places OK, as each step uses the size left by the one before. Afterwards OnTimer lowers
 * m_nSeconds at each tick, and the tick that uses it up stops the timer and ends the box.
 */
#include "frame/CountdownDlgBase.h"

#include "frame/FrameRules.h"
#include "frame/GameFrameApp.h"
#include "net/ResourceSound.h"

UINT CCountdownDlgBase::s_nTickMs = 1000;

BEGIN_MESSAGE_MAP(CCountdownDlgBase, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCountdownDlgBase::CCountdownDlgBase(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent),
      m_nOkFocused(0),
      m_nOkOnly(0),
      m_nExtraHeight(0),
      m_nExtraWidth(0),
      m_nSeconds(10),
      m_crText(0),
      m_nTimer(0),
      m_nType(0) {}

CCountdownDlgBase::~CCountdownDlgBase() {}

BOOL CCountdownDlgBase::OnInitDialog() {
  CDialog::OnInitDialog();
  CGameFrameApp* app = GetGameFrameApp();
  if (app != nullptr) SetWindowText(app->GetTitle());
  CountdownLook look = GetCountdownLook(m_nType);
  if (look.CloseDisabled) DisableClose();
  if (look.SystemIcon != 0) {
    // A NULL instance loads one of the system's shared icons, which must not be destroyed, so no
    // handle is kept.
    HICON icon = ::LoadIconA(NULL, MAKEINTRESOURCEA(look.SystemIcon));
    SendDlgItemMessage(kCountdownIconId, STM_SETICON, (WPARAM)icon, 0);
  }
  SetDlgItemText(kCountdownTextId, m_strText);
  // An empty caption leaves the button with the text from its template.
  if (!m_strOk.IsEmpty()) SetDlgItemText(IDOK, m_strOk);
  if (!m_strCancel.IsEmpty()) SetDlgItemText(IDCANCEL, m_strCancel);
  // The first tick comes a full period later, so a count of 10 shows 10 first and ends at the
  // tenth tick. If SetTimer fails, m_nTimer is 0 and the box waits for a button.
  m_nTimer = SetTimer(kCountTimer, s_nTickMs);
  SetDlgItemText(kCountdownSecondsId, CountdownText(m_nSeconds));
  MeasureText();
  GrowHeight();
  GrowWidth();
  CenterOkButton();
  if (m_nOkFocused) {
    CWnd* ok = GetDlgItem(IDOK);
    if (ok != nullptr) ok->SetFocus();
  }
  PlayResourceSound(kCountdownSound);
  return TRUE;
}

void CCountdownDlgBase::DisableClose() {
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (cancel != nullptr) cancel->EnableWindow(FALSE);
  // FALSE gives this window its own copy of the system menu, so greying Close affects no other
  // window.
  HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
  if (menu != NULL) ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

void CCountdownDlgBase::MeasureText() {
  // Either extra given by the creator turns measuring off: a width of 20 alone leaves the height
  // as it was.
  if (m_nExtraHeight != 0 || m_nExtraWidth != 0) return;
  CWnd* text = GetDlgItem(kCountdownTextId);
  if (text == nullptr) return;
  CRect box;
  text->GetWindowRect(&box);
  CRect measured(0, 0, box.Width(), 0);
  CClientDC dc(this);
  // Measured in the static's own font, the one it is drawn with.
  CFont* font = text->GetFont();
  CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
  // DT_CALCRECT draws nothing and only sizes the rectangle. A text 48 pixels high in a static of
  // 32 gives an extra height of 16.
  dc.DrawText(m_strText, &measured, DT_CALCRECT);
  if (old != nullptr) dc.SelectObject(old);
  if (measured.Height() > box.Height()) m_nExtraHeight = measured.Height() - box.Height();
}

void CCountdownDlgBase::MoveItem(UINT id, int dx, int dy, int dw, int dh) {
  CWnd* item = GetDlgItem(id);
  if (item == nullptr) return;
  CRect rect;
  item->GetWindowRect(&rect);
  // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
  // client coordinates.
  ScreenToClient(&rect);
  item->MoveWindow(rect.left + dx, rect.top + dy, rect.Width() + dw, rect.Height() + dh);
}

// With an extra of 16 the box and the text static become 16 taller, and the buttons and the
// seconds move down by 16.
void CCountdownDlgBase::GrowHeight() {
  if (m_nExtraHeight == 0) return;
  CRect rect;
  GetWindowRect(&rect);
  SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height() + m_nExtraHeight, SWP_NOMOVE | SWP_NOZORDER);
  MoveItem(IDOK, 0, m_nExtraHeight, 0, 0);
  MoveItem(IDCANCEL, 0, m_nExtraHeight, 0, 0);
  MoveItem(kCountdownSecondsId, 0, m_nExtraHeight, 0, 0);
  MoveItem(kCountdownTextId, 0, 0, 0, m_nExtraHeight);
}

void CCountdownDlgBase::GrowWidth() {
  if (m_nExtraWidth == 0) return;
  CRect rect;
  GetWindowRect(&rect);
  SetWindowPos(nullptr, 0, 0, rect.Width() + m_nExtraWidth, rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
  MoveItem(kCountdownTextId, 0, 0, m_nExtraWidth, 0);
  MoveItem(kCountdownSecondsId, m_nExtraWidth, 0, 0, 0);
  MoveItem(IDOK, m_nExtraWidth, 0, 0, 0);
  MoveItem(IDCANCEL, m_nExtraWidth, 0, 0, 0);
}

// Has to run after GrowWidth, which changes the box's width and shifts OK. A box 300 wide with a
// button of 80 puts OK at 110.
void CCountdownDlgBase::CenterOkButton() {
  if (!m_nOkOnly) return;
  CWnd* cancel = GetDlgItem(IDCANCEL);
  // Hiding does not disable, so IsCancelEnabled still decides how the count ends: a box of type 65
  // with only OK showing ends as Cancel.
  if (cancel != nullptr) cancel->ShowWindow(SW_HIDE);
  CWnd* ok = GetDlgItem(IDOK);
  if (ok == nullptr) return;
  CRect box, button;
  GetWindowRect(&box);
  ok->GetWindowRect(&button);
  ScreenToClient(&button);
  ok->MoveWindow((box.Width() - button.Width()) / 2, button.top, button.Width(), button.Height());
}

BOOL CCountdownDlgBase::IsCancelEnabled() {
  CWnd* cancel = GetDlgItem(IDCANCEL);
  // A template without a Cancel button counts as disabled, so the count then ends in OK.
  return cancel != nullptr && cancel->IsWindowEnabled();
}

BOOL CCountdownDlgBase::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE) && m_hWnd != NULL &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    // Keys aimed at any child are caught, so Enter on a focused Cancel also presses OK. A derived
    // OnOK may delete the object during this call, so no member is used after it.
    SendMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CCountdownDlgBase::EndByCount() {
  if (IsCancelEnabled())
    OnCancel();
  else
    OnOK();
}

void CCountdownDlgBase::OnTimer(UINT_PTR nIDEvent) {
  // KillTimer does not remove a WM_TIMER already queued; the zero id keeps such a late tick from
  // counting.
  if (m_nTimer == 0 || nIDEvent != m_nTimer) {
    Default();
    return;
  }
  if (CountdownTick(&m_nSeconds)) {
    // The timer stops before the box ends, and the method returns at once because EndByCount may
    // have deleted the object.
    KillCount();
    EndByCount();
    return;
  }
  SetDlgItemText(kCountdownSecondsId, CountdownText(m_nSeconds));
}

// Can be called repeatedly: the id is zeroed, so later calls do nothing.
void CCountdownDlgBase::KillCount() {
  if (m_nTimer != 0 && m_hWnd != NULL) KillTimer(m_nTimer);
  m_nTimer = 0;
}

void CCountdownDlgBase::OnDestroy() {
  CDialog::OnDestroy();
  KillCount();
}

HBRUSH CCountdownDlgBase::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd != nullptr && pWnd->GetDlgCtrlID() == (int)kCountdownTextId) pDC->SetTextColor(m_crText);
  return brush;
}
