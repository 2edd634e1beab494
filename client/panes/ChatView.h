// CChatView: the chat pane at the bottom of the right-hand column. It shows the
// table's chat history (a read-only CChatRichEdit that renders the chat markup), lets
// the user send a line or an emoticon to the table, and writes the table's event
// lines that the other panes and the card table hand it (IPlayerListChat for the
// player list, ITableChat for the table, and the frame's calls). Chat is not relayed by the server: the history shows
// the user's own lines and the client's event lines.
//
// The form's "RICHEDIT" control needs the rich edit library loaded (InitRichEdit2)
// before the view is made; without it the view cannot be created and the main frame
// puts CChatView2 in its place.
#pragma once

#include <afxwin.h>
#include <afxext.h>

#include "client/GameMessages.h"
#include "client/panes/ChatMessages.h"
#include "client/panes/ChatThrottle.h"
#include "client/panes/FaceWnd.h"
#include "client/panes/PlayerListChat.h"
#include "client/table/TableChat.h"
#include "ui/ChatRichEdit.h"
#include "ui/ImageButton.h"

class CGameConnection;

class CChatView : public CFormView, public ITableChat, public IPlayerListChat {
  DECLARE_DYNCREATE(CChatView)

public:
  CChatView();
  ~CChatView() override;

  // ---- lines that other parts of the client write ----
  // The welcome line with the room's and the table's names (WM_GAME_ENTERED).
  void OnGameEntered();
  void ShowLookOnJoined(const PlayerInfo& watcher);
  void ShowLookOnLeft(const PlayerInfo& watcher);
  // The player allowed (allow nonzero) or forbade the watcher to see his cards.
  void ShowLookPermission(int32_t playerId, int32_t watcherId, int32_t allow);
  // The same from a look answer: [0] the player, [2] the watcher, [3] the flag.
  void ShowLookPermission(const LookAnswerMsg& answer) override;
  // Only when both are chairs 0..3; when the called chair is mine, sound 29002.
  void ShowCallPlayer(int32_t callerChair, int32_t calledChair) override;
  // "请求<the player of my chair>给我看牌" (a watcher's chair is the watched one).
  void ShowLookRequest() override;
  // Replaces the input's text (WM_CHAT_SETINPUT).
  void SetChatInput(const char* text) override;
  // ITableChat: the table's texts (the round header) and Start.
  void AppendChat(const char* markup) override;
  void ShowPlayerStarted(const EnterGameRequest& request) override;

  // Sends the pane WM_CHAT_APPEND or WM_CHAT_SETINPUT with text, from the pane's
  // own thread. The text is listed for the length of the send: a text message of
  // any other sender (another thread or process, or a post) names nothing that the
  // pane reads, and is ignored.
  static LRESULT SendText(HWND chat, UINT message, const char* text);

  // ---- the history's settings ----
  // The bound of the heights that tags give, in twips (300 normally).
  void SetMaxTextHeight(int twips);
  // Links become clickable in text appended from now on while enabled (the event
  // mask keeps ENM_LINK afterwards; only the URL detection follows the flag).
  void EnableLinks(BOOL enable);
  // A downloaded notice file (markup by design): appended with the height cap at 3000
  // and its links live, then the cap goes back to 300 and links off.
  void AppendNotice(const char* text);

  // ---- sending ----
  // Enter in the input: at most 62 bytes of it, at most one line or face every two
  // seconds (a line too early stays in the input).
  void SendChatText();
  // Face n under the same rule.
  void SendFace(int face);
  // GM_CHAT with the text (cut at 71 bytes); its result is not looked at.
  BOOL SendChatRequest(const char* text);

  // The connection that the chat requests go through; null (the default) means the
  // application's.
  void SetConnection(CGameConnection* pConnection) { m_pConnection = pConnection; }

  CChatRichEdit& GetHistory() { return m_history; }
  CComboBox& GetInput() { return m_input; }
  CImageButton& GetFaceButton() { return m_faceButton; }
  CFaceWnd& GetPicker() { return m_picker; }

  static constexpr int kInputHeight = 20;
  static constexpr int kNormalTextHeight = 300;
  static constexpr int kNoticeTextHeight = 3000;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnInitialUpdate() override;

  // Seams: where the lobby is, the tick count, and the start of the web browser
  // with an argument that MakeBrowserArgument made.
  virtual CString GetLobbyFolder() const;
  virtual DWORD Now() const;
  virtual BOOL StartBrowser(const CString& argument);
  // Shows the placed picker (SW_SHOW: it takes the focus, and hides when it loses it).
  virtual void ShowPicker();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnEnterPressed();
  afx_msg void OnFaceButton();
  afx_msg void OnHistoryLink(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnGameEnteredMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChatClear(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChatAppend(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChatSetInput(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChatFace(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // Opens a clicked link's text in the web browser when it is an http:// or
  // https:// address; anything else is left alone.
  void OpenLink(const CString& text);

private:
  void Append(const CString& line) { AppendChat(line); }
  void PlacePicker();

  CFaceWnd m_picker;
  CImageButton m_faceButton;
  CChatRichEdit m_history;
  CComboBox m_input;
  CChatThrottle m_throttle;
  CGameConnection* m_pConnection;
  BOOL m_bInitialised;
};
