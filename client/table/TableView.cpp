#include "client/table/TableView.h"

#include <mmsystem.h>

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "client/panes/ExchangeDlg.h"
#include "client/panes/TimedMsgStyle.h"
#include "net/HandOutList.h"
#include "net/ResourceSound.h"
#include "net/TextUtil.h"
#include "net/WinUtil.h"
#include "res/resource.h"

namespace {
// The handlers that RunHandler is sending now: only one of these is ever called.
CHandOutList& RunningHandlers() {
  static CHandOutList handlers;
  return handlers;
}

// The timed box's style for an icon of the table's boxes.
int TimedBoxStyle(TableBoxIcon icon) {
  switch (icon) {
  case kBoxInformation: return 0;
  case kBoxExclamation: return MB_ICONEXCLAMATION;
  default: return kTimedMsgPlainStyle;
  }
}
}  // namespace

// Lets the framework create the view by its runtime class, which needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CTableView, CFormView)

BEGIN_MESSAGE_MAP(CTableView, CFormView)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_BN_CLICKED(IDC_TABLE_SORT_VALUE_DOWN, OnSortByValue)
  ON_BN_CLICKED(IDC_TABLE_SORT_VALUE_UP, OnSortReverse)
  ON_BN_CLICKED(IDC_TABLE_SORT_BY_COUNT, OnSortByCount)
  ON_BN_CLICKED(IDC_TABLE_SELECT_SINGLES, OnSelectSingles)
  ON_BN_CLICKED(IDC_TABLE_SELECT_PAIRS, OnSelectPairs)
  ON_BN_CLICKED(IDC_TABLE_SELECT_TRIPLES, OnSelectTriples)
  ON_BN_CLICKED(IDC_TABLE_SELECT_BOMBS, OnSelectBombs)
  ON_BN_CLICKED(IDC_TABLE_START, OnStart)
  ON_BN_CLICKED(IDC_TABLE_PASS, OnPass)
  ON_BN_CLICKED(IDC_TABLE_PLAY, OnPlay)
  ON_BN_CLICKED(IDC_TABLE_ASK_TO_SEE, OnAskToSee)
  ON_BN_CLICKED(IDC_TABLE_EXCHANGE, OnExchange)
  ON_WM_TIMER()
  ON_MESSAGE(WM_TABLE_RUN_HANDLER, OnRunHandler)
END_MESSAGE_MAP()

namespace {

// The tool buttons and their icons (the same icon for both looks).
struct ToolButton {
  unsigned id;
  UINT icon;
};
// The order matters: OnInitialUpdate pairs entry i with element i of its own tools array. A row
// moved here without the same move there puts an icon on the wrong button.
const ToolButton kToolButtons[] = {
    {IDC_TABLE_SORT_VALUE_DOWN, IDI_TOOL_SORT_VALUE_DOWN}, {IDC_TABLE_SORT_VALUE_UP, IDI_TOOL_SORT_VALUE_UP},
    {IDC_TABLE_SORT_BY_COUNT, IDI_TOOL_SORT_BY_COUNT},     {IDC_TABLE_SELECT_SINGLES, IDI_TOOL_SINGLES},
    {IDC_TABLE_SELECT_PAIRS, IDI_TOOL_PAIRS},              {IDC_TABLE_SELECT_TRIPLES, IDI_TOOL_TRIPLES},
    {IDC_TABLE_SELECT_BOMBS, IDI_TOOL_BOMBS},
};

// Every control the view places when its size changes.
const unsigned kPlacedControls[] = {
    IDC_TABLE_PASS,         IDC_TABLE_PLAY,           IDC_TABLE_START,          IDC_TABLE_ASK_TO_SEE,
    IDC_TABLE_SORT_VALUE_DOWN, IDC_TABLE_SORT_VALUE_UP, IDC_TABLE_SORT_BY_COUNT, IDC_TABLE_SELECT_SINGLES,
    IDC_TABLE_SELECT_PAIRS, IDC_TABLE_SELECT_TRIPLES, IDC_TABLE_SELECT_BOMBS,  IDC_TABLE_EXCHANGE,
};

const COLORREF kExchangeKeyColour = RGB(255, 0, 255);

}  // namespace

// Members are built in the order the class declares them, so m_model and m_art exist before
// m_painter binds references to them, and m_server before m_game receives it. No window exists
// yet: only data, pictures and fonts are prepared here, and whatever needs a control waits for
// OnInitialUpdate.
CTableView::CTableView()
    : CFormView(IDD_TABLE), m_painter(m_model, m_art), m_game(m_model, *this, m_server), m_pExchange(nullptr) {
  m_hArrow = ::LoadCursor(NULL, IDC_ARROW);
  m_hHand = ::LoadCursor(NULL, IDC_HAND);
  CGameApp* app = CGameApp::Get();
  // Without an application object the table takes the metrics of the normal screen.
  m_model.SetMetrics(MakeTableMetrics(app ? app->SmallScreen : FALSE));
  if (app) m_game.SetLaunch(app->Launch);
  m_model.ResetCardAreas();
  m_art.LoadClockDigits();
  if (app) {
    m_art.LoadCardPictures(app->GetLobbyFolder());
    m_art.LoadTicketsPictures(app->GetExeFolder());
  }
  m_art.CreateFonts();
  // Measured last, once the tickets pictures and the fonts have been loaded.
  m_model.SetTicketsTipSize(m_art.TipSize());
}

// The exchange page is owned through a raw pointer, so it is closed and deleted here. The body
// runs before the members are destroyed, so m_art is still whole when it is released.
CTableView::~CTableView() {
  if (m_pExchange != nullptr) {
    m_pExchange->Close();
    delete m_pExchange;
  }
  m_art.Release();
}

// Binding gives each button member its window handle. Until then GetSafeHwnd on m_btnStart is
// null, which OnSize takes as the sign that there is nothing to place yet.
void CTableView::DoDataExchange(CDataExchange* pDX) {
  CFormView::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TABLE_START, m_btnStart);
  DDX_Control(pDX, IDC_TABLE_PASS, m_btnPass);
  DDX_Control(pDX, IDC_TABLE_PLAY, m_btnPlay);
  DDX_Control(pDX, IDC_TABLE_ASK_TO_SEE, m_btnAskToSee);
  DDX_Control(pDX, IDC_TABLE_SORT_VALUE_DOWN, m_btnSortValueDown);
  DDX_Control(pDX, IDC_TABLE_SORT_VALUE_UP, m_btnSortValueUp);
  DDX_Control(pDX, IDC_TABLE_SORT_BY_COUNT, m_btnSortByCount);
  DDX_Control(pDX, IDC_TABLE_SELECT_SINGLES, m_btnSelectSingles);
  DDX_Control(pDX, IDC_TABLE_SELECT_PAIRS, m_btnSelectPairs);
  DDX_Control(pDX, IDC_TABLE_SELECT_TRIPLES, m_btnSelectTriples);
  DDX_Control(pDX, IDC_TABLE_SELECT_BOMBS, m_btnSelectBombs);
  DDX_Control(pDX, IDC_TABLE_EXCHANGE, m_btnExchange);
}

void CTableView::OnInitialUpdate() {
  // Must come first: the base class runs the data exchange that binds the buttons, and the font
  // and icon calls below need their handles.
  CFormView::OnInitialUpdate();
  // The table fills its pane whatever its size: it never scrolls.
  SetScrollSizes(MM_TEXT, CSize(0, 0));
  CGameApp* app = CGameApp::Get();
  if (app) m_game.SetLaunch(app->Launch);
  m_model.ResetCardAreas();
  m_btnStart.SetFont(m_art.ButtonFont());
  m_btnPass.SetFont(m_art.ButtonFont());
  m_btnPlay.SetFont(m_art.ButtonFont());
  CImageButton* tools[] = {&m_btnSortValueDown, &m_btnSortValueUp, &m_btnSortByCount, &m_btnSelectSingles,
                           &m_btnSelectPairs,   &m_btnSelectTriples, &m_btnSelectBombs};
  // The count comes from tools, so kToolButtons must have at least as many rows, in the same
  // order.
  for (int i = 0; i < (int)(sizeof tools / sizeof tools[0]); ++i) {
    tools[i]->SetFlatLook(FALSE, FALSE);
    tools[i]->SetIcons(kToolButtons[i].icon, kToolButtons[i].icon);
  }
  m_btnExchange.SetBitmapImages(IDB_TABLE_EXCHANGE, kExchangeKeyColour, IDB_TABLE_EXCHANGE, kExchangeKeyColour,
                                FALSE);
  m_btnExchange.SetFlatLook(FALSE, FALSE);
  // The size came before the controls were bound; they go to their places now.
  CRect client;
  GetClientRect(&client);
  m_model.SetClientSize(client.Width(), client.Height());
  MoveControls(client.Width(), client.Height());
}

// ---- painting ----

BOOL CTableView::OnEraseBkgnd(CDC*) {
  // Everything is painted off-screen in OnDraw; erasing would only flicker.
  return TRUE;
}

// Paints the part of the clip box that lies inside the client area. With a client area of 1000 x
// 700 and a clip box from (900, 600) to (1100, 800), the area becomes (900, 600) to (1000, 700).
// When the clip is empty or misses the table, area keeps its first value, the whole client area.
void CTableView::OnDraw(CDC* pDC) {
  CRect area = m_model.Geometry().ClientRect();
  CRect clip;
  // What the system asks for; a full invalidation asks for the whole table.
  if (pDC->GetClipBox(&clip) != NULLREGION && clip.IntersectRect(&clip, &area)) area = clip;
  m_painter.PaintArea(pDC, area);
}

// Paints at once instead of waiting for WM_PAINT, so a step of the game is visible before the next
// one starts. Without a window, or when the rectangle is empty or outside the client area, it does
// nothing, so callers may change the model and call this without checking first.
void CTableView::RepaintArea(const CRect& rect) {
  if (!GetSafeHwnd()) return;
  CRect area = rect & m_model.Geometry().ClientRect();
  if (area.IsRectEmpty()) return;
  // Whatever is pending is painted first, so that exactly this rectangle is painted
  // (and validated) now.
  UpdateWindow();
  // BeginPaint clips its DC to the invalid region, so the rectangle has to be invalidated first or
  // nothing would reach the screen. EndPaint leaves it validated, and no second paint follows for
  // it.
  InvalidateRect(&area, TRUE);
  PAINTSTRUCT ps;
  CDC* pDC = BeginPaint(&ps);
  if (pDC) m_painter.PaintArea(pDC, area);
  EndPaint(&ps);
}

void CTableView::RepaintPile() { RepaintArea(m_model.Geometry().GetPileRect()); }

void CTableView::RepaintPlate(int seat) { RepaintArea(m_model.Geometry().GetPlateRect(seat)); }

void CTableView::RepaintPlayed(int seat) { RepaintArea(m_model.GetPlayedBounds(seat)); }

// The argument is evaluated first: the cards are already out of the model, and the rectangle they
// covered is returned, when the repaint begins.
void CTableView::ErasePlayed(int seat) { RepaintArea(m_model.ClearPlayedCards(seat)); }

void CTableView::RepaintHand(int seat) { RepaintArea(m_model.Geometry().GetHandRect(seat)); }

void CTableView::RepaintClock() { RepaintArea(m_model.GetShownClockRect()); }

// The clock is switched off only if it stands at this seat; another seat's clock keeps running on
// screen. The seat's clock place is repainted in both cases.
void CTableView::EraseClock(int seat) {
  if (!IsValidSeat(seat)) return;
  if (m_model.Turn.SeatToPlay == seat) m_model.Turn.ClockShown = 0;
  RepaintArea(m_model.Geometry().GetClockRect(seat));
}

void CTableView::RepaintDealtCard(int seat, int slot) { RepaintArea(m_model.GetHandCardRect(seat, slot)); }

void CTableView::RepaintPileCard(int pileIndex) { RepaintArea(m_model.GetPileTakenRect(pileIndex)); }

// ---- layout ----

void CTableView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  // A refused size changes nothing, so neither the repaint nor the moves are needed.
  if (!m_model.SetClientSize(cx, cy)) return;
  Invalidate(TRUE);
  // Sizes also arrive while the form is being created, before the buttons are bound;
  // OnInitialUpdate places them then.
  if (m_btnStart.GetSafeHwnd()) MoveControls(cx, cy);
}

// The places come from the model's geometry, so SetClientSize must have taken the new size before
// this call.
void CTableView::MoveControls(int cx, int cy) {
  for (unsigned id : kPlacedControls) {
    CWnd* control = GetDlgItem(id);
    if (control && control->GetSafeHwnd()) control->MoveWindow(m_model.Geometry().GetControlRect(id), TRUE);
  }
}

// Needs the view's window to exist; ShowButton makes that check for calls coming from the game.
void CTableView::ShowControl(unsigned id, BOOL show) {
  CWnd* control = GetDlgItem(id);
  if (control) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTableView::ShowPlayButtons(BOOL show) {
  // A watcher has no turn, so for him the buttons stay hidden even when show is TRUE.
  BOOL visible = show && !m_model.IsWatcher();
  ShowControl(IDC_TABLE_PASS, visible);
  ShowControl(IDC_TABLE_PLAY, visible);
}

// The two value sorts share one spot in the row of tools: at most one shows, and it offers the
// opposite of the current mode. With kSortValueUp the down button shows; with kSortValueDown or
// kSortByCount the up button does.
void CTableView::ShowToolButtons(BOOL show) {
  const BOOL valueUpMode = SortFlag() == kSortValueUp;
  ShowControl(IDC_TABLE_SORT_VALUE_DOWN, show && valueUpMode);
  ShowControl(IDC_TABLE_SORT_VALUE_UP, show && !valueUpMode);
  for (unsigned id : {IDC_TABLE_SORT_BY_COUNT, IDC_TABLE_SELECT_SINGLES, IDC_TABLE_SELECT_PAIRS,
                      IDC_TABLE_SELECT_TRIPLES, IDC_TABLE_SELECT_BOMBS})
    ShowControl(id, show);
}

void CTableView::EnablePlayButton() { m_game.EnablePlayButton(); }

// The mode is kept in the application object, not in the view. Without one it reads as
// kSortValueDown, and SetSortFlag has no effect.
int CTableView::SortFlag() const {
  CGameApp* app = CGameApp::Get();
  return app ? app->SortFlag : kSortValueDown;
}

void CTableView::SetSortFlag(int mode) {
  CGameApp* app = CGameApp::Get();
  if (app) app->SortFlag = mode;
}

void CTableView::PlayClick() {
  CGameApp* app = CGameApp::Get();
  if (app) app->PlayGameSound(IDW_CLICK, SND_ASYNC);
}

// ---- the mouse ----

void CTableView::OnLButtonDown(UINT nFlags, CPoint point) {
  CFormView::OnLButtonDown(nFlags, point);
  // Selecting works at any time, also when it is not my turn, but only on my own
  // cards face up.
  if (!m_model.IsHandFaceUp(kSeatMine)) return;
  int slot = m_model.HitTestMyCardAt(point);
  // A click beside the cards, or one the model does not accept, ends here without sound or
  // repaint.
  if (slot < 0 || !m_model.ToggleCard(slot)) return;
  RepaintHand(kSeatMine);
  PlayClick();
  EnablePlayButton();
}

// A shortcut for two actions: beside the cards it lowers the whole selection, on a card it plays
// the selection.
void CTableView::OnRButtonDown(UINT nFlags, CPoint point) {
  CFormView::OnRButtonDown(nFlags, point);
  if (!m_model.IsHandFaceUp(kSeatMine)) return;
  if (m_model.HitTestMyCardAt(point) < 0) {
    DeselectAll();
    return;
  }
  // The button's state stands for the rule: a play by right click is possible just when a click on
  // Play would be.
  if (m_btnPlay.GetSafeHwnd() && m_btnPlay.IsWindowVisible() && m_btnPlay.IsWindowEnabled()) PlayCards();
}

void CTableView::OnMouseMove(UINT nFlags, CPoint point) {
  CFormView::OnMouseMove(nFlags, point);
  // The model gets each position; OnSetCursor later reads only the model's CursorState and does no
  // hit test itself.
  m_model.TrackPointer(point);
}

BOOL CTableView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // The buttons keep their own cursor; over the table it is the hand on my cards.
  if (pWnd != this) return CFormView::OnSetCursor(pWnd, nHitTest, message);
  ::SetCursor(m_model.Game.CursorState ? m_hHand : m_hArrow);
  // TRUE ends the processing; otherwise the default handling could put the class cursor back.
  return TRUE;
}

// When no card was raised nothing is heard or repainted. Otherwise Play is disabled directly,
// without asking the game, since an empty selection cannot be played.
void CTableView::DeselectAll() {
  if (m_model.DeselectAll()) {
    PlayClick();
    if (m_btnPlay.GetSafeHwnd()) m_btnPlay.EnableWindow(FALSE);
    RepaintHand(kSeatMine);
  }
}

void CTableView::PlayCards() { m_game.PlayCards(); }

// ---- the tool buttons ----

void CTableView::SortMyHand(int mode, unsigned hide, unsigned show) {
  // For hide and show, 0 means leave the buttons alone, as the count sort does. The mode is stored
  // so that the next ShowToolButtons agrees: OnSortReverse stores kSortValueUp and shows the down
  // button, which is the one ShowToolButtons picks for that mode.
  PlayClick();
  m_model.SortHand(kSeatMine, mode);
  RepaintHand(kSeatMine);
  SetSortFlag(mode);
  if (hide) ShowControl(hide, FALSE);
  if (show) ShowControl(show, TRUE);
}

void CTableView::OnSortByValue() { SortMyHand(kSortValueDown, IDC_TABLE_SORT_VALUE_DOWN, IDC_TABLE_SORT_VALUE_UP); }

void CTableView::OnSortReverse() { SortMyHand(kSortValueUp, IDC_TABLE_SORT_VALUE_UP, IDC_TABLE_SORT_VALUE_DOWN); }

void CTableView::OnSortByCount() { SortMyHand(kSortByCount, 0, 0); }

// The selection changes first, because EnablePlayButton judges the cards that are raised at that
// moment.
void CTableView::PressSelect(int kind) {
  PlayClick();
  m_model.PressSelectButton(kind);
  RepaintHand(kSeatMine);
  EnablePlayButton();
}

void CTableView::OnSelectSingles() { PressSelect(kSelectSingles); }

void CTableView::OnSelectPairs() { PressSelect(kSelectPairs); }

void CTableView::OnSelectTriples() { PressSelect(kSelectTriples); }

void CTableView::OnSelectBombs() { PressSelect(kSelectBombs); }

// ---- lifetime ----

void CTableView::OnDestroy() {
  // The game ends first, while the window and its controls can still be reached through the host
  // methods.
  m_game.OnDestroy();
  CFormView::OnDestroy();
}

// ---- the game's commands, timers and handlers ----

void CTableView::OnStart() { m_game.OnStart(); }

void CTableView::OnPass() { m_game.PassTurn(); }

void CTableView::OnPlay() { m_game.PlayCards(); }

void CTableView::OnAskToSee() { m_game.OnAskToSee(); }

void CTableView::AskToSeeCards(int32_t userId) {
  // Calling an empty std::function would throw, so without an asker the request is dropped.
  if (m_lookAsker) m_lookAsker(userId);
}

void CTableView::OnExchange() {
  const int32_t activity = m_model.Game.ExchangeActivityId;
  if (activity < 0) {
    RunBox("兑换活动已失效！", MB_OK);
    return;
  }
  if (m_pExchange != nullptr) {
    // The button closes a page that shows; a page closed by its own button (its
    // window gone, the object kept) makes way for a fresh one.
    const BOOL shown = m_pExchange->IsShown();
    m_pExchange->Close();
    delete m_pExchange;
    m_pExchange = nullptr;
    if (shown) return;
  }
  if (!GetSafeHwnd()) return;
  CRect pane;
  GetWindowRect(&pane);
  // The page shows first: the sign below keeps this thread waiting for the lobby
  // for up to seconds. Null when the window cannot be made: nothing is left behind.
  CExchangeDlg* dlg = CExchangeDlg::Open(pane);
  if (dlg == nullptr) return;
  m_pExchange = dlg;
  CGameApp* app = CGameApp::Get();
  const uint32_t tick = m_tickSource ? m_tickSource() : (uint32_t)::GetTickCount();
  CString url = CTableGame::BuildExchangeUrl(app ? (const char*)app->ExchangeHost : "", activity, tick);
  if (app) url = app->MakeSignedUrl(url, TRUE);
  // The wait runs no messages, but the page gets the address only while it is the
  // one this click opened and its window still stands.
  if (m_pExchange == dlg) dlg->PostNavigate(url);
}

void CTableView::OnTimer(UINT_PTR nIDEvent) {
  // Timer ids can be wider than unsigned, so the range is tested before the cast; otherwise a
  // large id could be cut down to one the game knows. TRUE from the game means it has dealt with
  // the timer.
  if (nIDEvent < 0x10000 && m_game.OnTimer(static_cast<unsigned>(nIDEvent))) return;
  // The other steps' timers below the clock's id have their default handling; the
  // ids above it are nobody's.
  if (nIDEvent < kTimerClock) CFormView::OnTimer(nIDEvent);
}

LRESULT CTableView::OnRunHandler(WPARAM, LPARAM lParam) {
  // Only the handler that RunHandler sends from this thread is called: the same
  // message from another thread or process, or posted, names nothing to call.
  const std::function<void()>* handler =
      static_cast<const std::function<void()>*>(FindOwnSentRecord(RunningHandlers(), lParam));
  if (handler && *handler) (*handler)();
  return 0;
}

void CTableView::RunHandler(const std::function<void()>& handler) {
  if (GetSafeHwnd()) {
    CHandOutList::Scope listed(RunningHandlers(), &handler);
    SendMessage(WM_TABLE_RUN_HANDLER, 0, reinterpret_cast<LPARAM>(&handler));
  } else {
    handler();
  }
}

// Like the notifications below, this captures msg by reference, which holds because RunHandler
// returns only after the handler has finished.
void CTableView::OnGameStart(const GameStartMsg& msg) {
  RunHandler([&] { m_game.OnGameStart(msg); });
}

void CTableView::OnCardsPlayed(const CardsPlayedMsg& msg) {
  RunHandler([&] { m_game.OnCardsPlayed(msg); });
}

void CTableView::OnPlayerPassed(const PassedMsg& msg) {
  RunHandler([&] { m_game.OnPlayerPassed(msg); });
}

void CTableView::OnPlayerReady(const EnterGameRequest& msg) {
  RunHandler([&] { m_game.OnPlayerReady(msg); });
}

void CTableView::OnGameOver(const GameOverMsg& msg) {
  RunHandler([&] { m_game.OnGameOver(msg); });
}

void CTableView::OnGameDrawn(const HandShownMsg& msg) {
  RunHandler([&] { m_game.OnGameDrawn(msg); });
}

void CTableView::OnPartnerCards(const HandShownMsg& msg) {
  RunHandler([&] { m_game.OnPartnerCards(msg); });
}

void CTableView::OnLookAnswer(const LookAnswerMsg& msg) {
  RunHandler([&] { m_game.OnLookAnswer(msg); });
}

void CTableView::OnExchangeActivity(const ExchangeActivityMsg& msg) {
  RunHandler([&] { m_game.OnExchangeActivity(msg); });
}

void CTableView::OnTicketsWon(const TicketsWonMsg& msg) {
  RunHandler([&] { m_game.OnTicketsWon(msg); });
}

void CTableView::OnGameEntered() {
  CGameApp* app = CGameApp::Get();
  if (!app) return;
  RunHandler([&] {
    // The launch data is handed over again before entering, so that the game works with the
    // application's current values.
    m_game.SetLaunch(app->Launch);
    m_game.OnGameEntered(app->Players, app->Snapshot, app->EnteredRunningGame);
  });
}

void CTableView::ShowRoundHeader() { m_game.ShowRoundHeader(); }

// ---- ITableHost ----

void CTableView::SetTableTimer(unsigned id, unsigned ms) {
  // Without a callback the timer arrives as WM_TIMER in OnTimer. Setting an id that is already
  // running restarts it with the new interval.
  if (GetSafeHwnd()) SetTimer(id, ms, NULL);
}

void CTableView::KillTableTimer(unsigned id) {
  if (GetSafeHwnd()) KillTimer(id);
}

void CTableView::PlayTableSound(unsigned soundId, TableSoundMode mode) {
  CGameApp* app = CGameApp::Get();
  if (!app) return;
  // 0 plays synchronously and blocks until the sound ends. A loop also needs SND_ASYNC, and it
  // runs until StopTableSound or another sound replaces it.
  UINT flags = mode == kSoundSync ? 0 : mode == kSoundLoop ? (SND_ASYNC | SND_LOOP) : SND_ASYNC;
  app->PlayGameSound(soundId, flags);
}

void CTableView::StopTableSound() { ::sndPlaySoundA(NULL, 0); }

// Blocks the window's thread, so no message is handled meanwhile; whatever should be seen during
// the pause must have been repainted before it.
void CTableView::Pause(unsigned ms) { ::Sleep(ms); }

void CTableView::RepaintAll() {
  if (!GetSafeHwnd()) return;
  Invalidate(TRUE);
  // Forces the paint now, so the caller continues with the new picture on screen.
  UpdateWindow();
}

void CTableView::ShowButton(unsigned id, BOOL show) {
  if (GetSafeHwnd()) ShowControl(id, show);
}

void CTableView::EnableButton(unsigned id, BOOL enable) {
  CWnd* control = GetSafeHwnd() ? GetDlgItem(id) : nullptr;
  if (control) control->EnableWindow(enable);
}

BOOL CTableView::IsButtonShown(unsigned id) const {
  CWnd* control = GetSafeHwnd() ? GetDlgItem(id) : nullptr;
  // Reads the button's own style bit, so the answer stays TRUE while the frame around it is
  // hidden, unlike IsWindowVisible.
  return control && (control->GetStyle() & WS_VISIBLE) != 0;
}

// The box runs its own message loop, and this window may be destroyed during it. On FALSE the
// caller must stop and leave the window alone.
BOOL CTableView::RunBox(const char* text, UINT style) {
  CGameApp* app = CGameApp::Get();
  CString title = app ? FieldText(app->Launch.WindowTitle, sizeof app->Launch.WindowTitle) : CString();
  // The view is a child window, so its top-level ancestor owns the box and is disabled while it is
  // open.
  HWND owner = GetSafeHwnd() ? ::GetAncestor(GetSafeHwnd(), GA_ROOT) : NULL;
  ::MessageBoxA(owner, text, title, style);
  // The deferred delete keeps this object while the handler's message runs.
  return GetSafeHwnd() != NULL;
}

BOOL CTableView::ShowScoreSheet(const char* text) { return RunBox(text, MB_OK | MB_ICONINFORMATION); }

BOOL CTableView::ShowMessage(const char* text) {
  // The failed start request's box ends the client: it takes its turn with the
  // frame's ending boxes, so that a connection-lost box does not stack on it and
  // the close that follows runs once.
  CWnd* main = AfxGetMainWnd();
  HWND frame = main != nullptr ? main->GetSafeHwnd() : NULL;
  // 1 asks the frame for the turn. On ENDING_BOX_SKIP no box is shown and no turn is given back,
  // but the caller still learns whether the window lives.
  if (frame != NULL && ::SendMessageA(frame, WM_ENDING_BOX, 1, 0) == ENDING_BOX_SKIP) return GetSafeHwnd() != NULL;
  BOOL alive = RunBox(text, MB_OK | MB_ICONINFORMATION);
  // 0 gives the turn back, even when the view is gone. The frame's handle was taken before the box
  // and is tested again, since the frame may have closed meanwhile.
  if (frame != NULL && ::IsWindow(frame)) ::SendMessageA(frame, WM_ENDING_BOX, 0, 0);
  return alive;
}

BOOL CTableView::ShowTimedBox(const char* text, int seconds, TableBoxIcon icon) {
  CGameApp* app = CGameApp::Get();
  if (!app) return GetSafeHwnd() != NULL;
  app->TimedMessageBox(text, seconds, TimedBoxStyle(icon));
  return GetSafeHwnd() != NULL;
}

void CTableView::CloseClient() {
  CWnd* main = AfxGetMainWnd();
  // Posted, not sent, so the close is not carried out inside this call, while the game's code that
  // asked for it is still running.
  if (main && main->GetSafeHwnd()) main->PostMessage(WM_CLOSE);
}

void CTableView::RequestRelaunch() {
  // Only sets the mark; nothing is started or closed here.
  if (CGameApp* app = CGameApp::Get()) app->RelaunchPending = 1;
}

BOOL CTableView::HasMainWindow() const { return AfxGetMainWnd() != NULL; }
