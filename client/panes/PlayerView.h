// CPlayerView: the list of the table's four players and of the users who watch
// them, the middle pane of the main window's right column, with a menu per row.
// From it the user puts a name into the chat input, asks the lobby for a user's
// details, calls a player, lets a watcher see his cards or forbids it, and, as a
// watcher, asks the watched player to show his. It also answers a watcher's request
// to see my cards (the look-request notice) and keeps the watchers I allowed.
//
// Rows carry the user id as their data and are always found by it: rows of users
// without a name are skipped, so a row's index says nothing about a chair.
#pragma once

#include <afxcmn.h>
#include <afxext.h>
#include <afxwin.h>

#include <cstdint>

#include "client/GameMessages.h"
#include "client/panes/LookPermissions.h"
#include "client/panes/PlayerListChat.h"
#include "client/panes/PlayerMenuState.h"
#include "ui/LockListCtrl.h"

class CGameConnection;
class COwnerDrawMenu;

// What the player list reaches beyond itself; the main frame hands it down.
class IPlayerViewHost {
public:
  virtual ~IPlayerViewHost() {}
  // The chat pane, or null while the fallback pane stands in its place.
  virtual IPlayerListChat* GetPlayerListChat() = 0;
  // Cards in the bottom hand (mine, or the one I watch): nonzero while a game has
  // dealt that hand cards.
  virtual int CountBottomHandCards() = 0;
};

class CPlayerView : public CFormView {
  DECLARE_DYNCREATE(CPlayerView)

public:
  CPlayerView();
  ~CPlayerView() override;

  // Without a host there is no chat and the bottom hand counts as empty.
  void SetHost(IPlayerViewHost* host) { m_pHost = host; }
  // The connection the requests go through; null: the application's.
  void SetConnection(CGameConnection* connection) { m_pConnection = connection; }

  // ---- what the main frame calls ----
  // Empties the list and fills it from the application's players and watchers
  // (also on WM_GAME_ENTERED); the portrait lists must be built.
  void Refill();
  // A watcher joined: his row at the end.
  void AddLookOnRow(const PlayerInfo& record);
  // A user left: his row goes, and he is no longer allowed to see my cards.
  void RemoveUserRow(const PlayerInfo& record);
  // A game's result: each chair's new level text, and its score and silver (added
  // to the seated records here) on that chair's row; nobody is allowed any more.
  void ApplyGameResult(const GameOverMsg& result);
  // A drawn game: nobody is allowed any more.
  void ClearAllowedWatchers() { m_allowed.Clear(); }
  // A watcher asks to see my cards: the notice, unless the setting RejectKanPaiAsk
  // is on or the asker carries the unwelcome mark.
  void OnLookRequest(const AskLookMsg& request);
  // The notice for an asker: sound 2011, then the look-request notice for 30 s. His
  // notice still open goes first; with CLookNoticeList::kMaxOpen notices of others
  // open, nothing is shown.
  void ShowLookRequestDlg(int32_t askerId);
  // The table's ask button: asks the player of userId (the player I watch) as the
  // menu's ask item does.
  void AskToSeeCards(int32_t userId);

  // ---- state, for the frame and the tests ----
  CLockListCtrl& GetList() { return m_list; }
  const CAllowedWatchers& GetAllowedWatchers() const { return m_allowed; }
  const CLookAskLocks& GetAskLocks() const { return m_askLocks; }
  int32_t GetMenuUser() const { return m_menuUser; }
  // The row menu while it is open (tracked), else null.
  COwnerDrawMenu* GetOpenMenu() const { return m_pOpenMenu; }
  // The row's user id, or 0 for a row outside the list.
  int32_t RowUser(int row) const;

  // The ask sound plays asynchronously from memory (SND_ASYNC | SND_MEMORY).
  static const UINT kAskSoundFlags = 5;

protected:
  void OnInitialUpdate() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAllowLook(WPARAM wParam, LPARAM lParam);
  afx_msg void OnListClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnListDoubleClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnListCustomDraw(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnNameToChat();
  afx_msg void OnDetails();
  afx_msg void OnCallPlayer();
  afx_msg void OnAllowItem();
  afx_msg void OnAskToSee();
  DECLARE_MESSAGE_MAP()

private:
  void InsertRow(const struct PlayerRow& row);
  void SetRowText(int row, int column, const CString& text);
  CString RowText(int row, int column) const;
  // The menu's user when he still has a row, else 0.
  int32_t MenuUserStillListed() const;
  void FillMenuContext(int row, PlayerMenuContext* context) const;
  void OpenRowMenu(int row, CPoint screenPoint);
  IPlayerListChat* Chat() const;
  int BottomHandCards() const;
  CGameConnection* Connection() const;

  CLockListCtrl m_list;
  CFont m_boldFont;
  int32_t m_menuUser;
  CLookAskLocks m_askLocks;
  CAllowedWatchers m_allowed;
  COwnerDrawMenu* m_pOpenMenu;
  IPlayerViewHost* m_pHost;
  CGameConnection* m_pConnection;
};
