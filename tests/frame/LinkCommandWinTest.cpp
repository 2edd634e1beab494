// The link commands under Wine, through the control's navigation hook and through
// real navigation: a recording lobby window of the class "RoomdeckFrame", a host of
// the commands that records what it is asked, a parent that owns what it is handed,
// two local web servers (DORQ_HTTP_ALLOWED, DORQ_HTTP_REFUSED) whose logs tell what
// the browser fetched, and fake document objects for clicking links by their text.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

#include "frame/LinkHtmlCtrl.h"
#include "frame/LinkUrl.h"
#include "tests/frame/FakeHtmlPage.h"
#include "tests/support/WindowPump.h"
#include "tests/ui/HtmlTestSupport.h"

namespace {

using htmltest::AllowListFile;
using htmltest::WebServer;

// The lobby messages carry this number as their wParam; the query that BuildPageUrl appends spells
// the same number out as text.
const int kUserId = 4242;
// The child id that ReplaceStatic looks for. A static with this id has to exist under the parent
// before each call of it.
const UINT kPlaceholder = 3002;

// The lobby's main window as the commands find it: by its class. It notes every
// private message it is posted.
class RecordingLobby {
public:
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The message list is static, so it is emptied here or a test would see what an earlier lobby
  // received. From the second lobby of a run on, the registration fails because the class exists
  // already; the window is then made from that class, which has the same Proc.
  RecordingLobby() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandle(NULL);
    wc.lpszClassName = kLobbyFrameClass;
    ::RegisterClassA(&wc);
    s_messages.clear();
    hWnd = ::CreateWindowExA(0, kLobbyFrameClass, "lobby", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                             ::GetModuleHandle(NULL), NULL);
  }
  ~RecordingLobby() { Close(); }
  // The handle is cleared, so the destructor does nothing after a test has closed the lobby
  // itself.
  void Close() {
    if (hWnd != NULL) ::DestroyWindow(hWnd);
    hWnd = NULL;
  }
  static const std::vector<Message>& Messages() { return s_messages; }
  HWND hWnd;

private:
  // A window procedure gets no object pointer, which is why the list it fills is static. Messages
  // below WM_APP, such as those of creation and destruction, are not noted, so an empty list means
  // that no private message came.
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_APP) s_messages.push_back({m, w, l});
    return ::DefWindowProcA(h, m, w, l);
  }
  static std::vector<Message> s_messages;
};
std::vector<RecordingLobby::Message> RecordingLobby::s_messages;

// A host that records what the commands ask of it and signs as the client does.
class RecordingHost : public ILinkHostApp {
public:
  struct Call {
    std::string url;
    int bSigned;
  };
  std::vector<Call> built, opened;
  std::vector<int> posts;  // PostToLobby's answers
  int standalone = 0;

  int GetUserId() override { return kUserId; }
  int IsStandalone() override { return standalone; }
  // The signed form goes through AppendUrlQuery, so a fragment stays last: "/old.htm#top" becomes
  // "/old.htm?uid=4242&sign=s1#top". The call is noted with the address as it was before signing.
  CString BuildPageUrl(LPCTSTR lpszUrl, int bSigned) override {
    built.push_back({lpszUrl, bSigned});
    return bSigned ? AppendUrlQuery(lpszUrl, "uid=4242&sign=s1") : CString(lpszUrl);
  }
  void OpenUrlInBrowser(LPCTSTR lpszUrl, int bSigned) override { opened.push_back({lpszUrl, bSigned}); }
  // The message really goes through PostToLobbyWindow, which looks for a RecordingLobby or finds
  // none; its answer is kept as 1 for posted and 0 for no lobby.
  int PostToLobby(UINT message, WPARAM wParam, LPARAM lParam) override {
    posts.push_back(PostToLobbyWindow(message, wParam, lParam));
    return posts.back();
  }
};

// The dialog that holds the control: it owns the commands it is handed, and those
// still queued for it when it goes.
class CRecordingParent : public CWnd {
public:
  std::vector<std::string> handed;
  // OLE has to be initialised on this thread before a browser control can be hosted in the window.
  // The static gets its id through the menu argument, which for a child window means the child id.
  BOOL CreateParent() {
    AfxOleInit();
    if (!CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), "exchange", WS_POPUP | WS_VISIBLE,
                  480, 300, 420, 260, NULL, NULL))
      return FALSE;
    return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 5, 30, 400, 220, m_hWnd,
                             (HMENU)(UINT_PTR)kPlaceholder, ::GetModuleHandle(NULL), NULL) != NULL;
  }

protected:
  // Ownership comes with the message: whoever handles a command deletes it. FromWParam answers
  // null for a value that is no living command, and then nothing is noted and the delete has no
  // effect.
  afx_msg LRESULT OnLinkCommand(WPARAM wParam, LPARAM) {
    CLinkCommand* pCommand = CLinkCommand::FromWParam(wParam);
    if (pCommand != nullptr) handed.push_back((LPCTSTR)pCommand->GetUrl());
    delete pCommand;
    return 0;
  }
  // Messages still queued for a window are dropped when it is destroyed, and the commands they
  // point to would never be deleted. They are discarded while m_hWnd still names the window.
  afx_msg void OnDestroy() {
    CLinkCommand::DiscardQueued(m_hWnd);
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRecordingParent, CWnd)
  ON_MESSAGE(WM_LINK_COMMAND, OnLinkCommand)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// The control as the prize-exchange dialog sets it up, with its navigations noted.
typedef htmltest::CRecordingNavigation<CLinkHtmlCtrl> CRecordingLinkCtrl;

// Each test gets a fresh parent, control and host, with the filter off until FilterOn is called
// and with the parent asking to be notified.
class LinkCommands : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateParent());
    ASSERT_TRUE(ctrl.ReplaceStatic(kPlaceholder, &parent));
    ctrl.SetLinkHost(&host);
    ctrl.SetNotifyParent(1);
  }
  // The windows go here, while host still exists. Members are destroyed in reverse order, so host
  // would otherwise be gone before the control that holds its address.
  void TearDown() override {
    parent.DestroyWindow();
    EXPECT_EQ(0, CLinkCommand::GetLiveCount()) << "every command is deleted";
  }
  // Filter on, with the allowed server and "allowed.example" listed.
  void FilterOn(const WebServer& allowed) {
    // The control is given only a path, so the list object is kept in the fixture until the test
    // is over.
    file.reset(new AllowListFile({htmltest::Record(allowed.Host()), htmltest::Record("allowed.example")}));
    ctrl.EnableLinkFilter(TRUE);
    ctrl.SetAllowListFile(file->path());
    ctrl.SetAllowListKey(htmltest::kTestKey);
  }
  // Posted messages are handled only while the thread pumps. Checks that nothing happened come
  // after this, or they would pass merely because the messages were still waiting.
  void PumpPosted() { PumpFor(50); }

  CRecordingParent parent;
  CRecordingLinkCtrl ctrl;
  RecordingHost host;
  std::unique_ptr<AllowListFile> file;
};

TEST_F(LinkCommands, AppCommandsReachTheLobbyAsTheirMessages) {
  RecordingLobby lobby;
  const struct {
    const char* url;
    UINT message;
  } cases[] = {
      {"vltapp://changeclothing/", WM_LOBBY_CHANGECLOTHING},
      {"VLTAPP://ChangeClothing/", WM_LOBBY_CHANGECLOTHING},
      {"vltapp://becomemember/", WM_LOBBY_BECOMEMEMBER},
  };
  for (const auto& c : cases) {
    // The list grows over all the cases, so each case waits for one more entry than there was
    // before its own visit.
    size_t before = RecordingLobby::Messages().size();
    EXPECT_TRUE(ctrl.Visit(c.url)) << c.url;
    ASSERT_TRUE(PumpUntil([&] { return RecordingLobby::Messages().size() > before; }, 5000)) << c.url;
    const RecordingLobby::Message& m = RecordingLobby::Messages().back();
    EXPECT_EQ(c.message, m.message) << c.url;
    EXPECT_EQ((WPARAM)kUserId, m.wParam);
    EXPECT_EQ(0, m.lParam);
  }
  // One post for each case, and each found the lobby. No command is left alive, since these are
  // sent on to the lobby during the visit instead of being queued for a window.
  EXPECT_EQ((std::vector<int>{1, 1, 1}), host.posts);
  EXPECT_EQ(0, CLinkCommand::GetLiveCount());
  EXPECT_TRUE(parent.handed.empty());

  // The same from a real navigation of the browser.
  size_t before = RecordingLobby::Messages().size();
  // The browser raises its navigation event only while messages are pumped, hence the longer wait.
  // The cancelled flag then shows that the browser did not try to open the address itself.
  ctrl.Navigate2("vltapp://becomemember/");
  ASSERT_TRUE(PumpUntil([&] { return RecordingLobby::Messages().size() > before; }, 20000));
  EXPECT_EQ(WM_LOBBY_BECOMEMEMBER, RecordingLobby::Messages().back().message);
  ASSERT_FALSE(ctrl.seen.empty());
  EXPECT_TRUE(ctrl.seen.back().cancelled);
}

TEST_F(LinkCommands, WithoutALobbyACommandIsConsumedAndPostsNothing) {
  // Making and closing a lobby leaves the class registered but without a window, so the search by
  // class comes back empty.
  RecordingLobby lobby;
  lobby.Close();
  EXPECT_TRUE(ctrl.Visit("vltapp://changeclothing/"));
  // The post was tried once and answered 0, yet the visit above still counts as consumed: a
  // missing lobby does not turn the command back into a page address.
  EXPECT_EQ((std::vector<int>{0}), host.posts);
  EXPECT_EQ(0, CLinkCommand::GetLiveCount());
}

TEST_F(LinkCommands, AddressesThatOnlyResembleCommandsGoToTheFilter) {
  WebServer allowed("DORQ_HTTP_ALLOWED");
  RecordingLobby lobby;
  // The first and third lack the closing slash, the second adds a query and the fourth names an
  // unknown command; the last two have other schemes. A command has to match whole, apart from
  // case.
  const char* resembling[] = {"vltapp://changeclothing", "vltapp://changeclothing/?x=1", "vltapp://memberclose",
                        "vltapp://other/",         "about:blank",                  "http://evil.example/"};
  for (const char* url : resembling) EXPECT_FALSE(ctrl.Visit(url)) << url << ": the filter is off";
  FilterOn(allowed);
  for (const char* url : resembling) EXPECT_TRUE(ctrl.Visit(url)) << url << ": refused by the filter";
  // An address on the listed server passes, so the refusals above come from the list and not from
  // a filter that stops everything.
  EXPECT_FALSE(ctrl.Visit(allowed.Url("/allowed.html")));
  PumpPosted();
  EXPECT_TRUE(RecordingLobby::Messages().empty());
  EXPECT_TRUE(host.posts.empty());
  EXPECT_TRUE(parent.handed.empty());
}

TEST_F(LinkCommands, MemberCloseGoesToTheParentOnlyWhenAsked) {
  // Without the wish to notify, the command is still consumed, but it is neither queued nor left
  // alive.
  ctrl.SetNotifyParent(0);
  EXPECT_TRUE(ctrl.Visit("vltapp://memberclose/"));
  PumpPosted();
  EXPECT_TRUE(parent.handed.empty());
  EXPECT_EQ(0, CLinkCommand::GetLiveCount());
  ctrl.SetNotifyParent(1);
  // The comparison ignores case, but the parent is handed the address exactly as the link wrote
  // it.
  EXPECT_TRUE(ctrl.Visit("vltapp://MemberClose/"));
  // Visit has only queued the command. It lives until the pump below runs the parent's handler,
  // which deletes it.
  EXPECT_EQ(1, CLinkCommand::GetLiveCount()) << "queued for the parent";
  PumpPosted();
  EXPECT_EQ(std::vector<std::string>{"vltapp://MemberClose/"}, parent.handed);
}

TEST_F(LinkCommands, OldAndNewLinksOfAllowedHostsOpenTheirSignedPages) {
  WebServer allowed("DORQ_HTTP_ALLOWED");
  ASSERT_TRUE(allowed.Running());
  FilterOn(allowed);
  // The new form is opened outside through OpenUrlInBrowser, the old form inside the control
  // through BuildPageUrl. Both are queued by the visit and carried out when the pump runs, hence
  // the wait for both lists.
  EXPECT_TRUE(ctrl.Visit("VLTNEW://" + allowed.Host() + "/new.htm"));
  EXPECT_TRUE(ctrl.Visit("vltold://" + allowed.Host() + "/old.htm#top"));
  ASSERT_TRUE(PumpUntil([&] { return !host.opened.empty() && !host.built.empty(); }, 5000));
  ASSERT_EQ(1u, host.opened.size());
  EXPECT_EQ(allowed.Url("/new.htm"), host.opened[0].url);
  EXPECT_EQ(1, host.opened[0].bSigned);
  ASSERT_EQ(1u, host.built.size());
  EXPECT_EQ(allowed.Url("/old.htm#top"), host.built[0].url);
  // The signed page opens in the control, its query before the fragment.
  EXPECT_TRUE(PumpUntil([&] { return allowed.Log().find("GET /old.htm?uid=4242&sign=s1 ") != std::string::npos; },
                        20000))
      << allowed.Log();
  ASSERT_FALSE(ctrl.seen.empty());
  // A browser keeps the fragment to itself, so the server's log cannot show it; the noted
  // navigation holds the whole address.
  EXPECT_EQ(allowed.Url("/old.htm?uid=4242&sign=s1#top"), ctrl.seen.back().url);
  EXPECT_FALSE(ctrl.seen.back().cancelled);
  // A program without a lobby does not sign.
  host.standalone = 1;
  EXPECT_TRUE(ctrl.Visit("vltnew://" + allowed.Host() + "/plain.htm"));
  ASSERT_TRUE(PumpUntil([&] { return host.opened.size() == 2; }, 5000));
  EXPECT_EQ(0, host.opened[1].bSigned);
}

TEST_F(LinkCommands, LinksToRefusedHostsNeverBuildSignOrOpen) {
  WebServer allowed("DORQ_HTTP_ALLOWED"), refused("DORQ_HTTP_REFUSED");
  ASSERT_TRUE(allowed.Running() && refused.Running());
  FilterOn(allowed);
  const std::string b = refused.Host();
  // The third ends in a listed name, but only inside its query; in the fourth the host begins
  // after the @; the last has no host at all. Each has to be judged by its real host.
  const std::string links[] = {
      "vltold://" + b + "/x.htm",
      "vltnew://" + b + "/x.htm",
      "vltold://" + b + "?.allowed.example",
      "vltnew://javascript:x@" + b + "/",
      "vltold:x.htm",
  };
  for (const std::string& url : links) EXPECT_TRUE(ctrl.Visit(url)) << url;
  ctrl.Navigate2(("vltold://" + b + "#.allowed.example").c_str());  // and through the browser
  // Waiting for this fetch gives the browser time to act on the navigation before it. Otherwise
  // the other server's log could be empty only because nothing had run yet.
  ctrl.Navigate2(allowed.Url("/allowed.html").c_str());
  EXPECT_TRUE(PumpUntil([&] { return allowed.Log().find("GET /allowed.html") != std::string::npos; }, 20000));
  PumpPosted();
  EXPECT_TRUE(host.built.empty()) << "no page address is built, so no sign is asked for";
  EXPECT_TRUE(host.opened.empty());
  EXPECT_FALSE(refused.WasAsked()) << refused.Log();

  // With the filter off, the address is built from the link as it stands.
  ctrl.EnableLinkFilter(FALSE);
  // The same link was refused above while the filter was on. Only the scheme is exchanged, so
  // "vltold:x.htm" becomes "http:x.htm" without slashes being added.
  EXPECT_TRUE(ctrl.Visit("vltold:x.htm"));
  ASSERT_TRUE(PumpUntil([&] { return !host.built.empty(); }, 5000));
  EXPECT_EQ("http:x.htm", host.built[0].url);
}

TEST_F(LinkCommands, QueuedCommandsGoWithTheirWindows) {
  // The control alone goes.
  EXPECT_TRUE(ctrl.Visit("vltnew://a.example/x.htm"));
  EXPECT_EQ(1, CLinkCommand::GetLiveCount());
  ctrl.DestroyWindow();
  EXPECT_EQ(0, CLinkCommand::GetLiveCount());
  // The dialog goes, and the control with it.
  ASSERT_TRUE(::CreateWindowExA(0, "STATIC", "", WS_CHILD, 5, 30, 400, 220, parent.m_hWnd,
                                (HMENU)(UINT_PTR)kPlaceholder, ::GetModuleHandle(NULL), NULL));
  // The same control object gets a second window, made from a new placeholder.
  ASSERT_TRUE(ctrl.ReplaceStatic(kPlaceholder, &parent));
  EXPECT_TRUE(ctrl.Visit("vltold://a.example/x.htm"));  // queued for the control
  EXPECT_TRUE(ctrl.Visit("vltapp://memberclose/"));     // queued for the parent
  EXPECT_EQ(2, CLinkCommand::GetLiveCount());
  parent.DestroyWindow();  // takes the control with it, nothing pumped
  EXPECT_EQ(0, CLinkCommand::GetLiveCount());
  // Pumping after the windows are gone shows that no leftover message still reaches the host.
  PumpPosted();
  EXPECT_TRUE(host.built.empty());
  EXPECT_TRUE(host.opened.empty());
}

TEST_F(LinkCommands, ForeignMessagesNameNoCommand) {
  ::PostMessageA(ctrl.m_hWnd, WM_LINK_COMMAND, 0, 0);
  ::PostMessageA(ctrl.m_hWnd, WM_LINK_COMMAND, (WPARAM)0x12345678, 0);
  ::PostMessageA(parent.m_hWnd, WM_LINK_COMMAND, (WPARAM)&host, 0);
  // Zero, a number that belongs to no command and the address of another object were posted.
  // FromWParam has to answer null for the last, or the parent's handler would delete host.
  PumpPosted();
  EXPECT_TRUE(host.built.empty());
  EXPECT_TRUE(parent.handed.empty());
}

TEST(LinkCommand, WithoutAWindowNothingIsPostedAndNothingIsLeft) {
  // A control without a window: its own posts and its parent's have nowhere to go.
  CRecordingLinkCtrl lonely;
  RecordingHost host;
  lonely.SetLinkHost(&host);
  lonely.SetNotifyParent(1);
  // Consumed even though the post must fail. The command that could not be queued is deleted at
  // once, as the count below shows.
  EXPECT_TRUE(lonely.Visit("vltapp://memberclose/"));
  EXPECT_TRUE(lonely.Visit("vltold://a.example/x.htm"));
  EXPECT_EQ(0, CLinkCommand::GetLiveCount());
  // A destroyed window is no window either.
  CWnd gone;
  ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), "gone", WS_POPUP, 0, 0, 1, 1, NULL, NULL));
  // The handle is copied first, because MFC clears m_hWnd when the window is destroyed.
  HWND hGone = gone.m_hWnd;
  gone.DestroyWindow();
  // This command lives on the stack, so it must never be handed over. A failed PostTo leaves
  // ownership with the caller, which IsHandedOver confirms.
  CLinkCommand command(&lonely, "vltapp://memberclose/");
  EXPECT_FALSE(command.PostTo(hGone));
  EXPECT_FALSE(command.PostTo(NULL));
  EXPECT_FALSE(command.IsHandedOver());
  EXPECT_EQ(nullptr, CLinkCommand::FromWParam((WPARAM)&host));
  // A living command is recognised by its address whether or not it was ever posted.
  EXPECT_EQ(&command, CLinkCommand::FromWParam((WPARAM)&command));
}

TEST(LinkCommand, SchemesAndCommandsAreTestedIgnoringCase) {
  const struct {
    const char* url;
    int old_, new_, app, blank, http, dispatch;
    const char* toHttp;
  } cases[] = {
      {"vltold://x/y.htm", 1, 0, 0, 0, 0, 1, "http://x/y.htm"},
      {"VLTNEW://x/y.htm", 0, 1, 0, 0, 0, 1, "http://x/y.htm"},
      {"vltold:x.htm", 1, 0, 0, 0, 0, 1, "http:x.htm"},
      {"vltapp://memberclose/", 0, 0, 1, 0, 0, 1, "http://memberclose/"},
      {"vltapp://changeclothing", 0, 0, 1, 0, 0, 0, "http://changeclothing"},
      {"vltapp://other/", 0, 0, 1, 0, 0, 0, "http://other/"},
      {"About:Blank", 0, 0, 0, 1, 0, 0, "http:Blank"},
      {"HTTP://a.example/", 0, 0, 0, 0, 1, 0, "http://a.example/"},
      {"noscheme", 0, 0, 0, 0, 0, 0, "http"},
  };
  for (const auto& c : cases) {
    CLinkCommand command(nullptr, c.url);  // no owner: posts go nowhere
    EXPECT_EQ(c.old_, command.IsOld()) << c.url;
    EXPECT_EQ(c.new_, command.IsNew()) << c.url;
    EXPECT_EQ(c.app, command.IsApp()) << c.url;
    EXPECT_EQ(c.blank, command.IsBlank()) << c.url;
    EXPECT_EQ(c.http, command.IsHttp()) << c.url;
    EXPECT_EQ(c.dispatch, command.Dispatch()) << c.url;
    // The text from the first colon on is kept behind "http": "About:Blank" gives "http:Blank",
    // and "noscheme", having no colon, gives just "http".
    EXPECT_STREQ(c.toHttp, command.ToHttp()) << c.url;
    EXPECT_FALSE(command.IsHandedOver());
  }
  CLinkCommand a(nullptr, "vltapp://changeclothing/"), b(nullptr, "vltapp://becomemember/"),
      m(nullptr, "vltapp://memberclose/");
  EXPECT_EQ(1, a.IsChangeClothing());
  EXPECT_EQ(1, b.IsBecomeMember());
  EXPECT_EQ(1, m.IsMemberClose());
  EXPECT_EQ(0, m.IsChangeClothing());
}

TEST(LinkCommand, TheBrowserIsStartedForWebAddressesOnly) {
  // Refused before anything is started (the accepted form is MakeBrowserArgument's).
  for (const char* url : {"file:///c:/windows/notepad.exe", "vltold://a.example/", "http://a.example/\" -x"})
    EXPECT_FALSE(OpenUrlInWebBrowser(url)) << url;
}

TEST(LinkHtmlCtrl, ClicksEveryLinkOfTheTextInDocumentOrder) {
  // Links 0 and 2 match. The last only begins with the wanted text, so it shows that the whole
  // text is compared.
  const wchar_t* texts[] = {L"兑换", L"other", L"兑换", L"兑换x"};
  FakeHtmlPage* page = FakeHtmlPageCreate(texts, 4);
  CLinkHtmlCtrl ctrl;
  ctrl.ClickLinkByText("兑换");  // no browser yet: nothing happens
  ctrl.m_pBrowserApp = FakeHtmlPageBrowser(page);
  // The page holds one reference and this adds the control's, which makes the two that are checked
  // near the end. Any other number there would mean that ClickLinkByText took or gave back one too
  // many.
  ctrl.m_pBrowserApp->AddRef();
  ctrl.ClickLinkByText("兑换");
  ASSERT_EQ(2, FakeHtmlPageClickCount(page));
  EXPECT_EQ(0, FakeHtmlPageClickAt(page, 0));
  EXPECT_EQ(2, FakeHtmlPageClickAt(page, 1));
  EXPECT_EQ(0, FakeHtmlPageExtraReferences(page)) << "every interface obtained is released";
  // The text of each of the four links was read once, whether it matched or not.
  EXPECT_EQ(4, FakeHtmlPageTextsHandedOut(page));

  // A link that fails is skipped; a document without its links ends the walk.
  FakeHtmlPageFailItem(page, 0, 2);
  ctrl.ClickLinkByText("兑换");
  // Still the two clicks from before: neither matching link was clicked this time.
  EXPECT_EQ(2, FakeHtmlPageClickCount(page));
  EXPECT_EQ(0, FakeHtmlPageExtraReferences(page));
  // The failures of single links are lifted first, so that a count staying at 2 below is owed to
  // the document's failure.
  FakeHtmlPageFailItem(page, -1, -1);
  for (int failure : {FAKE_FAIL_DOCUMENT, FAKE_FAIL_LINKS, FAKE_FAIL_LENGTH}) {
    FakeHtmlPageSetFailure(page, failure);
    ctrl.ClickLinkByText("兑换");
    EXPECT_EQ(2, FakeHtmlPageClickCount(page)) << failure;
    EXPECT_EQ(0, FakeHtmlPageExtraReferences(page)) << failure;
  }
  EXPECT_EQ(2, FakeHtmlPageBrowserReferences(page));
  ctrl.m_pBrowserApp->Release();
  // The control is destroyed after the page, so it must not keep a pointer to the page's browser.
  ctrl.m_pBrowserApp = nullptr;
  EXPECT_EQ(1, FakeHtmlPageBrowserReferences(page));
  FakeHtmlPageDestroy(page);
}

}  // namespace
