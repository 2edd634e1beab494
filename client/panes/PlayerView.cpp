/*
 * Shows seated players and watchers as rows of a report list and turns clicks and menu commands
 * into chat text, table requests and look notices. WM_GAME_ENTERED refills the list; later changes
 * add, delete or edit single rows, found by the user id in their item data. Menu commands act on
 * m_menuUser, a user id and not a row number, because rows may move or go before the command runs.
 * m_allowed holds the watchers let in until the next result, and m_askLocks the wait of each asked
 * chair. Chat and connection may be absent, so both are tested before use.
 */
#include "client/panes/PlayerView.h"

#include <cstring>
#include <vector>

#include "client/AppMessages.h"
#include "client/GameApp.h"
#include "client/panes/LookRequestDlg.h"
#include "client/panes/PlayerDialogIds.h"
#include "client/panes/PlayerRows.h"
#include "client/panes/ShowUserRequest.h"
#include "net/Dpi.h"
#include "net/ResourceSound.h"
#include "net/TextUtil.h"
#include "res/MenuIds.h"
#include "res/resource.h"
#include "ui/ColumnSpec.h"
#include "ui/OwnerDrawMenu.h"

IMPLEMENT_DYNCREATE(CPlayerView, CFormView)

BEGIN_MESSAGE_MAP(CPlayerView, CFormView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
  ON_MESSAGE(WM_ALLOW_LOOK, OnAllowLook)
  ON_NOTIFY(NM_CLICK, IDC_PLAYER_LIST, OnListClick)
  ON_NOTIFY(NM_DBLCLK, IDC_PLAYER_LIST, OnListDoubleClick)
  ON_NOTIFY(NM_CUSTOMDRAW, IDC_PLAYER_LIST, OnListCustomDraw)
  ON_COMMAND(ID_PLAYER_NAME, OnNameToChat)
  ON_COMMAND(ID_PLAYER_DETAILS, OnDetails)
  ON_COMMAND(ID_PLAYER_CALL, OnCallPlayer)
  ON_COMMAND(ID_PLAYER_ALLOW_LOOK, OnAllowItem)
  ON_COMMAND(ID_PLAYER_ASK_LOOK, OnAskToSee)
END_MESSAGE_MAP()

namespace {

// Each column takes two parts, a title and a width, so 12 parts make room for 6 columns, as many
// as kPlayerColumnCount.
const int kMaxColumnParts = 12;
const COLORREF kLookNoticeColour = 0x808000;  // red 0, green 128, blue 128
const int kLookNoticeWidth = 160;
const int kLookNoticeHeight = 80;
const int kLookNoticeSeconds = 30;

}  // namespace

CPlayerView::CPlayerView()
    : CFormView(IDD_PLAYER_VIEW),
      m_menuUser(0),
      m_pOpenMenu(NULL),
      m_pHost(NULL),
      m_pConnection(NULL) {
  // The bold font is the stock GUI font with only its weight changed. If this fails m_boldFont
  // stays empty, and the custom drawing falls back to the stock font.
  LOGFONTA logFont;
  if (::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont) != 0) {
    logFont.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirect(&logFont);
  }
}

CPlayerView::~CPlayerView() {}

IPlayerListChat* CPlayerView::Chat() const { return m_pHost != NULL ? m_pHost->GetPlayerListChat() : NULL; }

int CPlayerView::BottomHandCards() const { return m_pHost != NULL ? m_pHost->CountBottomHandCards() : 0; }

// A connection set on the view goes before the application's own; the result is null only when
// there is neither.
CGameConnection* CPlayerView::Connection() const {
  if (m_pConnection != NULL) return m_pConnection;
  CGameApp* app = CGameApp::Get();
  return app != NULL ? &app->Connection : NULL;
}

int CPlayerView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFormView::OnCreate(lpCreateStruct) == -1) return -1;
  // The list shares the application's portrait lists: it must not destroy them.
  DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS;
  // The list starts with no size and gets its real one in OnSize. Returning -1 makes the creation
  // of the whole view fail.
  if (!m_list.Create(style, CRect(0, 0, 0, 0), this, IDC_PLAYER_LIST)) return -1;
  return 0;
}

void CPlayerView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // With a zero scroll size the form shows no scroll bars of its own; the list that covers it does
  // the scrolling.
  SetScrollSizes(MM_TEXT, CSize(0, 0));
  m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
  // Clearing first keeps a second initial update from adding the columns twice.
  m_list.DeleteAllColumns();
  // The split cuts the list in place: a copy of it, which the columns point into.
  std::vector<char> columnList(kPlayerColumnList, kPlayerColumnList + strlen(kPlayerColumnList) + 1);
  COLUMNSPEC columns[kMaxColumnParts / 2];
  int count = SplitColumnList(columnList.data(), columns, kMaxColumnParts / 2);
  m_list.InsertColumns(count, columns);
}

void CPlayerView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  if (m_list.m_hWnd != NULL) m_list.MoveWindow(0, 0, cx, cy);
}

// TRUE claims the background as erased: the list covers the whole client area, and painting
// beneath it would only flicker.
BOOL CPlayerView::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- rows ----

int32_t CPlayerView::RowUser(int row) const {
  // 0 stands for no user, and the callers treat it so.
  if (m_list.m_hWnd == NULL || row < 0 || row >= m_list.GetItemCount()) return 0;
  return (int32_t)(uint32_t)m_list.GetItemData(row);
}

CString CPlayerView::RowText(int row, int column) const { return m_list.GetItemText(row, column); }

void CPlayerView::SetRowText(int row, int column, const CString& text) {
  m_list.SetItemText(row, column, text);
}

void CPlayerView::InsertRow(const PlayerRow& row) {
  LVITEMA item;
  memset(&item, 0, sizeof item);
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  // Appends at the end, which keeps the order that BuildPlayerRows gives.
  item.iItem = m_list.GetItemCount();
  item.pszText = const_cast<char*>((LPCTSTR)row.Columns[PLAYER_COL_NAME]);
  // kNoPortraitImage is -1, which a list control would take as a request to ask its parent for the
  // image; I_IMAGENONE leaves it blank.
  item.iImage = row.Image >= 0 ? row.Image : I_IMAGENONE;
  // Widened through uint32_t, so the id -1 is stored as 0xFFFFFFFF on 64 bits too. The
  // FindItemByData calls use the same cast; a sign-extended value would not match.
  item.lParam = (LPARAM)(uint32_t)row.UserId;
  int index = (int)::SendMessageA(m_list.m_hWnd, LVM_INSERTITEMA, 0, (LPARAM)&item);
  if (index < 0) return;
  for (int column = PLAYER_COL_NICK; column < kPlayerColumnCount; ++column)
    SetRowText(index, column, row.Columns[column]);
}

void CPlayerView::Refill() {
  CGameApp* app = CGameApp::Get();
  if (m_list.m_hWnd == NULL || app == NULL) return;
  m_list.DeleteAllItems();
  CImageList& portraits = app->SmallScreen ? app->PortraitsSmall : app->PortraitsLarge;
  m_list.SetImageList(portraits.GetSafeHandle() != NULL ? &portraits : NULL, LVSIL_SMALL);
  for (const PlayerRow& row : BuildPlayerRows(app->Players, app->LookOns)) InsertRow(row);
}

LRESULT CPlayerView::OnGameEntered(WPARAM, LPARAM) {
  Refill();
  return 0;
}

void CPlayerView::AddLookOnRow(const PlayerInfo& record) {
  CGameApp* app = CGameApp::Get();
  if (m_list.m_hWnd == NULL || app == NULL) return;
  PlayerRow row;
  // Watchers get no portrait, and MakePlayerRow refuses a record without a user name, so such a
  // watcher adds no row.
  if (MakePlayerRow(record, kNoPortraitImage, app->Players, &row)) InsertRow(row);
}

void CPlayerView::RemoveUserRow(const PlayerInfo& record) {
  if (m_list.m_hWnd != NULL) {
    // Loops until no row is left, because a refill and a later AddLookOnRow can both have listed
    // the same user.
    int row;
    while ((row = m_list.FindItemByData((DWORD_PTR)(uint32_t)record.UserId)) >= 0) m_list.DeleteItem(row);
  }
  // Done even without a list, so a user who comes back under the same id must be allowed again.
  m_allowed.Remove(record.UserId);
}

void CPlayerView::ApplyGameResult(const GameOverMsg& result) {
  CGameApp* app = CGameApp::Get();
  if (app == NULL) return;
  // The records change first, also when there is no list, because the score and silver texts below
  // are read back from them.
  ApplyGameResultToPlayers(result, app->Players);
  for (int chair = 0; chair < kSeatCount && m_list.m_hWnd != NULL; ++chair) {
    const PlayerInfo& player = app->Players[chair];
    if (player.UserId == 0) continue;  // an empty chair has no row
    int row = m_list.FindItemByData((DWORD_PTR)(uint32_t)player.UserId);
    if (row < 0) continue;
    SetRowText(row, PLAYER_COL_LEVEL, GameOverLevelText(result, chair));
    SetRowText(row, PLAYER_COL_SCORE, IntToString(player.Score));
    SetRowText(row, PLAYER_COL_SILVER, IntToString(player.Silver));
  }
  // A permission lasts only until a game's result; after it each watcher has to be allowed anew.
  m_allowed.Clear();
}

// ---- the list's notifications ----

void CPlayerView::OnListClick(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  const NMITEMACTIVATE* activate = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
  int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
  // A click beside the rows gives item -1 while an earlier row may still hold the focus, so both
  // are tested.
  if (activate->iItem < 0 || focused < 0) return;
  IPlayerListChat* chat = Chat();
  if (chat == NULL) return;
  CString text;
  text.Format("%s,", (LPCTSTR)RowText(focused, PLAYER_COL_NAME));
  chat->SetChatInput(text);
}

void CPlayerView::OnListDoubleClick(NMHDR* pNotify, LRESULT* pResult) {
  *pResult = 0;
  const NMITEMACTIVATE* activate = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
  int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
  if (activate->iItem < 0 || focused < 0) return;
  m_menuUser = RowUser(focused);
  PostShowUserRequest(m_menuUser);
}

void CPlayerView::OnListCustomDraw(NMHDR* pNotify, LRESULT* pResult) {
  NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNotify);
  // The control reports a finer stage only when the one before asks for it: without the first two
  // answers the subitem case, where the font is chosen, would not be reached.
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *pResult = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      *pResult = CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      // Every row gets its font here, so one row's bold never carries into the next.
      CGameApp* app = CGameApp::Get();
      // A zero Launch.UserId matches no row, not even one whose item data is 0.
      BOOL mine = app != NULL && app->Launch.UserId != 0 &&
                  (int32_t)(uint32_t)draw->nmcd.lItemlParam == app->Launch.UserId;
      HFONT font = mine ? (HFONT)m_boldFont.GetSafeHandle() : (HFONT)m_list.SendMessage(WM_GETFONT);
      // WM_GETFONT returns null for the system font, and the bold font is null if it could not be
      // made.
      if (font == NULL) font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
      ::SelectObject(draw->nmcd.hdc, font);
      *pResult = CDRF_NEWFONT;
      return;
    }
    default:
      *pResult = 0;
  }
}

// ---- the row menu ----

void CPlayerView::OnContextMenu(CWnd*, CPoint point) {
  if (m_list.m_hWnd == NULL) return;
  CRect listRect;
  m_list.GetWindowRect(&listRect);
  // The menu key and Shift+F10 send the point (-1, -1); the menu then opens over the icon of the
  // selected row, or not at all without one.
  if (point.x == -1 && point.y == -1) {
    int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0) return;
    CRect icon;
    if (!m_list.GetItemRect(selected, &icon, LVIR_ICON)) return;
    CPoint centre = icon.CenterPoint();
    m_list.ClientToScreen(&centre);
    OpenRowMenu(selected, centre);
    return;
  }
  if (!listRect.PtInRect(point)) {
    m_list.ClearSelection();
    return;
  }
  CPoint client = point;
  m_list.ScreenToClient(&client);
  CRect headerItem;
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  // The column titles lie inside the list's rectangle too: with a title 20 pixels high, y = 19
  // opens nothing and y = 20 goes on to the hit test.
  if (header != NULL && header->GetItemRect(0, &headerItem) && client.y < headerItem.Height()) return;
  int row = m_list.HitTest(client);
  if (row < 0) return;
  OpenRowMenu(row, point);
}

// Uses the application without a test of its own; OpenRowMenu has made sure that it exists.
void CPlayerView::FillMenuContext(int row, PlayerMenuContext* c) const {
  CGameApp* app = CGameApp::Get();
  int32_t user = RowUser(row);
  c->RowIsMe = user != 0 && user == app->Launch.UserId;
  c->RowIsWatcher = app->IsLookOnUser(user);
  if (c->RowIsWatcher) {
    int32_t slot = app->FindLookOnIndex(user);
    c->RowChair = slot >= 0 ? SanitizeChair(app->LookOns[slot].Chair) : -1;
  } else {
    c->RowChair = SanitizeChair(app->FindPlayerChair(user));
  }
  c->DisplayName = app->GetUserDisplayName(user);
  // Read from the row and not from the records, so the menu agrees with what the list shows;
  // ApplyGameResult writes a new level into the row text alone.
  c->UserName = RowText(row, PLAYER_COL_NAME);
  c->Level = RowText(row, PLAYER_COL_LEVEL);
  c->Score = RowText(row, PLAYER_COL_SCORE);
  c->Silver = RowText(row, PLAYER_COL_SILVER);
  c->RowAllowed = m_allowed.Contains(user);
  c->IAmWatcher = app->Launch.LookOn != 0;
  c->MyChair = SanitizeChair(app->Launch.ChairNo);
  c->HandCards = BottomHandCards();
  c->MayAsk = m_askLocks.MayAsk(c->RowChair);
}

void CPlayerView::OpenRowMenu(int row, CPoint screenPoint) {
  CGameApp* app = CGameApp::Get();
  // TrackPopupMenu runs its own message loop, so another request for a menu can arrive while one
  // is open; it is ignored.
  if (app == NULL || m_pOpenMenu != NULL) return;
  COwnerDrawMenu menu;
  if (!menu.LoadMenu(IDR_PLAYER_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == NULL) {
    menu.DestroyMenu();
    return;
  }
  m_menuUser = RowUser(row);

  // The row's portrait as the name item's icon: only player rows show one.
  CImageList icons;
  icons.Create(16, 16, ILC_MASK | ILC_COLORDDB, 1, 1);
  LVITEMA item;
  memset(&item, 0, sizeof item);
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  int image = ::SendMessageA(m_list.m_hWnd, LVM_GETITEMA, 0, (LPARAM)&item) ? item.iImage : -1;
  // The image number is the chair in both portrait lists, so the large list serves even while the
  // rows show small portraits. Watcher rows have a negative image and fail the first test.
  if (image >= 0 && app->PortraitsLarge.GetSafeHandle() != NULL && image < app->PortraitsLarge.GetImageCount()) {
    HICON icon = app->PortraitsLarge.ExtractIcon(image);
    if (icon != NULL) {
      icons.Add(icon);
      ::DestroyIcon(icon);
    }
  }
  menu.ModifyItem(NULL, ID_PLAYER_NAME, icons.GetImageCount() > 0 ? &icons : NULL, 0);

  PlayerMenuContext context;
  FillMenuContext(row, &context);
  PlayerMenuState state;
  BuildPlayerMenu(context, &state);
  // BuildPlayerMenu makes the decisions and this loop only applies them; an item without HasText
  // keeps its text from the resource.
  for (const PlayerMenuItem& entry : state.Items) {
    if (entry.HasText) menu.SetItemText(entry.Command, entry.Text, MF_BYCOMMAND);
    popup->EnableMenuItem(entry.Command, MF_BYCOMMAND | (entry.Enabled ? MF_ENABLED : MF_GRAYED));
  }
  // The popup draws its own items: the bold item is its setting.
  menu.SetBoldItem(ID_PLAYER_DETAILS);
  if (COwnerDrawMenu* drawn = COwnerDrawMenu::FromHandleOwnerDrawn(popup->m_hMenu))
    drawn->SetBoldItem(ID_PLAYER_DETAILS);

  // The menu is a local object, so the pointer is valid only while the popup is tracked and is
  // cleared straight after.
  m_pOpenMenu = &menu;
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
  m_pOpenMenu = NULL;
  // The menu was given a pointer to the icons, so it is destroyed before them.
  menu.DestroyMenu();
  icons.DeleteImageList();
}

// The command arrives after the menu has closed, and by then the user may have left; 0 tells the
// handlers to do nothing.
int32_t CPlayerView::MenuUserStillListed() const {
  if (m_menuUser == 0 || m_list.m_hWnd == NULL) return 0;
  return m_list.FindItemByData((DWORD_PTR)(uint32_t)m_menuUser) >= 0 ? m_menuUser : 0;
}

void CPlayerView::OnNameToChat() {
  int32_t user = MenuUserStillListed();
  IPlayerListChat* chat = Chat();
  if (user == 0 || chat == NULL) return;
  // The menu writes the full display name, while a click on the row writes the user name and a
  // comma.
  chat->SetChatInput(CGameApp::Get()->GetUserDisplayName(user));
}

void CPlayerView::OnDetails() {
  int32_t user = MenuUserStillListed();
  if (user != 0) PostShowUserRequest(user);
}

void CPlayerView::OnAllowItem() {
  int32_t user = MenuUserStillListed();
  // Toggles the permission: 0 for a watcher already allowed, 1 for any other. It takes the same
  // path as the answer from a look notice.
  if (user != 0) SendMessage(WM_ALLOW_LOOK, (WPARAM)(uint32_t)user, m_allowed.Contains(user) ? 0 : 1);
}

void CPlayerView::OnCallPlayer() {
  CGameApp* app = CGameApp::Get();
  int32_t user = MenuUserStillListed();
  if (user == 0 || app == NULL) return;
  // The call goes to the chair the user sits in now, or nowhere.
  int32_t called = app->FindPlayerChair(user);
  if (!IsValidChair(called)) return;
  CallPlayerRequest body;
  BuildCallPlayer(app->Launch, called, &body);
  CString error;
  if (CGameConnection* connection = Connection()) connection->CallPlayer(error, &body);
  // The line is written whatever the request returned, also when there is no connection.
  if (IPlayerListChat* chat = Chat()) chat->ShowCallPlayer(SanitizeChair(app->Launch.ChairNo), called);
}

void CPlayerView::OnAskToSee() {
  CGameApp* app = CGameApp::Get();
  if (app == NULL) return;
  app->PlayGameSound(IDW_ASK_LOOK, kAskSoundFlags);
  // Only a user who sits at the table now can be asked; his chair is locked.
  int32_t chair = m_menuUser != 0 ? app->FindPlayerChair(m_menuUser) : -1;
  // Tested again because the table may have changed since the menu was built, and AskToSeeCards
  // sends the command without any menu.
  if (!IsValidChair(chair) || BottomHandCards() <= 0 || app->Launch.LookOn == 0) return;
  TableRequest body;
  BuildAskLook(app->Launch, &body);
  CString error;
  if (CGameConnection* connection = Connection()) connection->AskToSeeCards(error, &body);
  if (IPlayerListChat* chat = Chat()) chat->ShowLookRequest();
  // Chair 2, for example, gets timer 12, which fires after 15 seconds and unlocks that chair
  // alone.
  UINT_PTR timer = m_askLocks.Lock(chair);
  if (timer != 0) SetTimer(timer, CLookAskLocks::kLockMs, NULL);
}

void CPlayerView::AskToSeeCards(int32_t userId) {
  m_menuUser = userId;
  // Runs OnAskToSee before returning, as if the menu item had been chosen for this user.
  SendMessage(WM_COMMAND, ID_PLAYER_ASK_LOOK, 0);
}

void CPlayerView::OnTimer(UINT_PTR nIDEvent) {
  if (m_askLocks.OnTimer(nIDEvent)) {
    // A window timer repeats until it is killed, and one firing is enough to unlock the chair.
    KillTimer(nIDEvent);
    return;
  }
  CFormView::OnTimer(nIDEvent);
}

// ---- seeing my cards ----

LRESULT CPlayerView::OnAllowLook(WPARAM wParam, LPARAM lParam) {
  CGameApp* app = CGameApp::Get();
  CGameConnection* connection = Connection();
  if (app == NULL || connection == NULL) return 0;
  int32_t watcher = (int32_t)(uint32_t)wParam;
  BOOL allow = lParam != 0;
  AllowLookRequest body;
  BuildAllowLook(app->Launch, watcher, allow, &body);
  CString error;
  // m_allowed and the chat change only after the request succeeded, so the menu does not offer to
  // forbid a watcher who was never allowed.
  if (!connection->AllowLookOn(error, &body)) return 0;
  if (allow)
    m_allowed.Add(watcher);
  else
    m_allowed.Remove(watcher);
  if (IPlayerListChat* chat = Chat()) {
    LookAnswerMsg line;
    // Only three fields are filled; clearing the record first keeps stray values out of the
    // others.
    memset(&line, 0, sizeof line);
    line.PlayerId = app->Launch.UserId;
    line.WatcherId = watcher;
    line.Allowed = allow ? 1 : 0;
    chat->ShowLookPermission(line);
  }
  return 0;
}

void CPlayerView::OnLookRequest(const AskLookMsg& request) {
  CGameApp* app = CGameApp::Get();
  if (app == NULL) return;
  if (!ShowsLookRequest(app->RejectKanPaiAsk, app->IsUnwelcomeUser(request.WatcherId))) return;
  ShowLookRequestDlg(request.WatcherId);
}

void CPlayerView::ShowLookRequestDlg(int32_t askerId) {
  // A stream of requests (a watcher asking again and again, or a server repeating
  // them) must not make a window and a portrait each: his earlier notice goes, and
  // beyond a few open ones nothing more is shown.
  switch (CLookRequestDlg::GetOpenNotices().Decide(askerId, nullptr)) {
    case CLookNoticeList::LOOK_NOTICE_DROP:
      return;
    case CLookNoticeList::LOOK_NOTICE_REPLACE:
      // Destroying the window takes the old notice off the open list at once, so the new one does
      // not stand beside it under the same asker.
      CLookRequestDlg::CloseNoticeOf(askerId);
      break;
    case CLookNoticeList::LOOK_NOTICE_SHOW:
      break;
  }
  PlayResourceSound(IDW_LOOK_REQUEST);
  CLookRequestDlg* notice = new CLookRequestDlg(this);
  // Must come before Show: the dialog's initialisation lists the notice under this id and looks up
  // the name and portrait with it.
  notice->SetAskerId(askerId);
  notice->SetTopColor(kLookNoticeColour);
  notice->SetBottomColor(kLookNoticeColour);
  notice->SetSize(ScaleByDpiX(kLookNoticeWidth), ScaleByDpiY(kLookNoticeHeight));
  notice->SetShowTime(kLookNoticeSeconds);
  // The notice owns itself from here on, also when it cannot be shown.
  notice->Show(IDD_LOOK_REQUEST, ::GetForegroundWindow());
}
