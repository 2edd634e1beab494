// Map entries of the menu, non-client, session and palette messages reach their
// handlers with the arguments unpacked as the handlers declare them, and their answers
// go back to the sender; a few CWnd helpers that walk windows.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

namespace {

// Records each handler call as one line of text.
class CMessageRecorder : public CWnd {
public:
  // Grows by one line per handler call; the tests clear it before a send so that its size tells
  // how many handlers ran.
  std::vector<std::string> log;
  // Kept just to show that the handler was given a message. What it points to is not read after
  // the handler returns; seenCopy serves for that.
  const MSG* pSeenMessage = nullptr;
  MSG seenCopy = {};

  // WS_VISIBLE is left out, so the window does not show. Creation can itself send messages that
  // the map logs, which is why SetUp empties the log afterwards.
  BOOL CreateHidden() {
    return CreateEx(0, AfxRegisterWndClass(0), "messages", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, NULL, NULL);
  }
  void Add(const std::string& s) { log.push_back(s); }
  static std::string Pt(CPoint pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); }

protected:
  afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    Add("menuchar " + std::string(1, (char)nChar) + " " + std::to_string(nFlags) + " " +
        (pMenu != nullptr && pMenu->m_hMenu != NULL ? "menu" : "none"));
    // The answer packs two words, the item position 2 in the low one and MNC_EXECUTE in the high
    // one, so a sender that gets half of it fails the comparison.
    return MAKELRESULT(2, MNC_EXECUTE);
  }
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    Add("menuselect " + std::to_string(nItemID) + " " + std::to_string(nFlags) + " " + (hSysMenu ? "menu" : "none"));
  }
  afx_msg void OnEnterMenuLoop(BOOL bTrack) { Add("entermenuloop " + std::to_string(bTrack)); }
  afx_msg void OnExitMenuLoop(BOOL bTrack) { Add("exitmenuloop " + std::to_string(bTrack)); }
  // Compares object addresses, not handles: the window's own handle in lParam has to come back as
  // this very object, since a temporary wrapper for the same handle would log "other".
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho) {
    Add("enteridle " + std::to_string(nWhy) + " " + (pWho == this ? "self" : "other"));
  }
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* p) {
    Add("nccalcsize " + std::to_string(bCalcValidRects));
    // The base lets the system work out the client area. Without this call the rectangle would go
    // back as it came and the client area would cover the whole window.
    CWnd::OnNcCalcSize(bCalcValidRects, p);
  }
  afx_msg BOOL OnNcActivate(BOOL bActive) {
    Add("ncactivate " + std::to_string(bActive));
    // A value other than TRUE shows that the answer is passed on as it is; an answer normalised to
    // a truth value would arrive as 1.
    return 77;
  }
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint pt) { Add("nclbuttondown " + std::to_string(nHitTest) + " " + Pt(pt)); }
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint pt) { Add("nclbuttondblclk " + std::to_string(nHitTest) + " " + Pt(pt)); }
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint pt) { Add("ncmousemove " + std::to_string(nHitTest) + " " + Pt(pt)); }
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint pt) { Add("ncrbuttonup " + std::to_string(nHitTest) + " " + Pt(pt)); }
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint pt) { Add("mbuttondblclk " + std::to_string(nFlags) + " " + Pt(pt)); }
  // The message parameter holds the whole wParam, event in the low word and child id in the high
  // word. MAKEWPARAM(WM_LBUTTONDOWN, 0) with MAKELPARAM(3, 4) logs "parentnotify 513 0 262147", as
  // 4 * 65536 + 3 is 262147.
  afx_msg void OnParentNotify(UINT message, LPARAM lParam) {
    Add("parentnotify " + std::to_string(LOWORD(message)) + " " + std::to_string(HIWORD(message)) + " " +
        std::to_string(lParam));
  }
  afx_msg void OnExitSizeMove() {
    Add("exitsizemove");
    pSeenMessage = GetCurrentMessage();
    // Copied while the handler still runs, because the structure belongs to the dispatcher and may
    // hold something else once the handler has returned.
    seenCopy = *pSeenMessage;
  }
  afx_msg void OnStyleChanged(int nType, LPSTYLESTRUCT p) {
    Add("stylechanged " + std::to_string(nType) + " " + std::to_string(p->styleNew));
  }
  afx_msg BOOL OnQueryEndSession() {
    Add("queryendsession");
    return 5;
  }
  afx_msg void OnEndSession(BOOL bEnding) { Add("endsession " + std::to_string(bEnding)); }
  afx_msg BOOL OnQueryNewPalette() {
    Add("querynewpalette");
    return 3;
  }
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd) { Add(std::string("palettechanged ") + (pFocusWnd == this ? "self" : "other")); }
  DECLARE_MESSAGE_MAP()
};

// The ON_WM_ macros name no handler; each binds a member of a fixed name and signature, so
// renaming a handler or changing its parameters breaks the build here.
BEGIN_MESSAGE_MAP(CMessageRecorder, CWnd)
  ON_WM_MENUCHAR()
  ON_WM_MENUSELECT()
  ON_WM_ENTERMENULOOP()
  ON_WM_EXITMENULOOP()
  ON_WM_ENTERIDLE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCACTIVATE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCRBUTTONUP()
  ON_WM_MBUTTONDBLCLK()
  ON_WM_PARENTNOTIFY()
  ON_WM_EXITSIZEMOVE()
  ON_WM_STYLECHANGED()
  ON_WM_QUERYENDSESSION()
  ON_WM_ENDSESSION()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

class WndMessagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(wnd.CreateHidden());
    // Must come after creation, or lines logged while the window was being made would be counted
    // in the first test step.
    wnd.log.clear();
    ASSERT_TRUE(menu.CreatePopupMenu());
  }
  void TearDown() override {
    // The menu is never attached to the window, so destroying the window would not free it.
    menu.DestroyMenu();
    wnd.DestroyWindow();
  }
  CMessageRecorder wnd;
  CMenu menu;
};

// Sends through the system's SendMessage, so each case passes the window procedure, the map
// lookup, the unpacking and the return of the answer.
TEST_F(WndMessagesTest, HandlersGetTheirUnpackedArgumentsAndTheirAnswersReachTheSender) {
  HWND h = wnd.m_hWnd;
  // Its address travels in the lParam of the WM_STYLECHANGED case, so it has to live until the
  // loop is over.
  STYLESTRUCT ss = {WS_POPUP, WS_POPUP | WS_BORDER};
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;  // what the sender gets back
    std::string line;
  };
  // Handlers that return void answer 0. The negative points check sign extension: MAKELPARAM(-5,
  // 300) stores 0xFFFB in the low word, which must be read as -5 and not as 65531.
  const Case cases[] = {
      {WM_MENUCHAR, MAKEWPARAM('x', MF_POPUP), (LPARAM)menu.m_hMenu, MAKELRESULT(2, MNC_EXECUTE),
       "menuchar x " + std::to_string(MF_POPUP) + " menu"},
      {WM_MENUSELECT, MAKEWPARAM(1234, MF_HILITE), (LPARAM)menu.m_hMenu, 0,
       "menuselect 1234 " + std::to_string(MF_HILITE) + " menu"},
      {WM_ENTERMENULOOP, TRUE, 0, 0, "entermenuloop 1"},
      {WM_EXITMENULOOP, FALSE, 0, 0, "exitmenuloop 0"},
      {WM_ENTERIDLE, MSGF_MENU, (LPARAM)h, 0, "enteridle " + std::to_string(MSGF_MENU) + " self"},
      {WM_NCACTIVATE, TRUE, 0, 77, "ncactivate 1"},
      // Screen points may be negative (a second monitor on the left).
      {WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(-5, 300), 0, "nclbuttondown " + std::to_string(HTCAPTION) + " -5,300"},
      {WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(20, -7), 0, "nclbuttondblclk " + std::to_string(HTCAPTION) + " 20,-7"},
      {WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(1, 2), 0, "ncmousemove " + std::to_string(HTBORDER) + " 1,2"},
      {WM_NCRBUTTONUP, HTSYSMENU, MAKELPARAM(3, 4), 0, "ncrbuttonup " + std::to_string(HTSYSMENU) + " 3,4"},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(-1, 9), 0, "mbuttondblclk " + std::to_string(MK_MBUTTON) + " -1,9"},
      {WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(3, 4), 0,
       "parentnotify " + std::to_string(WM_LBUTTONDOWN) + " 0 " + std::to_string(MAKELPARAM(3, 4))},
      {WM_STYLECHANGED, (WPARAM)GWL_STYLE, (LPARAM)&ss, 0,
       "stylechanged " + std::to_string(GWL_STYLE) + " " + std::to_string(ss.styleNew)},
      {WM_QUERYENDSESSION, 0, 0, 5, "queryendsession"},
      {WM_ENDSESSION, FALSE, 0, 0, "endsession 0"},
      {WM_QUERYNEWPALETTE, 0, 0, 3, "querynewpalette"},
      {WM_PALETTECHANGED, (WPARAM)h, 0, 0, "palettechanged self"},
  };
  for (const Case& c : cases) {
    wnd.log.clear();
    EXPECT_EQ(c.answer, ::SendMessage(h, c.message, c.wParam, c.lParam)) << c.line;
    // Exactly one line means that the right handler ran once and no other logged anything; the
    // assertion also guards the access to log[0] below.
    ASSERT_EQ(1u, wnd.log.size()) << c.line;
    EXPECT_EQ(c.line, wnd.log[0]);
  }
}

TEST_F(WndMessagesTest, NcCalcSizeHandlerThatCallsTheBaseGetsTheSystemsClientArea) {
  CRect rcWindow;
  wnd.GetWindowRect(&rcWindow);
  NCCALCSIZE_PARAMS params = {};
  // With wParam FALSE the lParam is a single RECT, the window rectangle going in and the client
  // rectangle coming out. It is the first member of the structure, so both share one address and
  // the handler's pointer type still fits.
  params.rgrc[0] = rcWindow;
  ::SendMessage(wnd.m_hWnd, WM_NCCALCSIZE, FALSE, (LPARAM)&params.rgrc[0]);
  ASSERT_EQ(1u, wnd.log.size());
  EXPECT_EQ("nccalcsize 0", wnd.log[0]);
  // The caption and frame of an overlapped window are taken off the rectangle.
  EXPECT_GT(params.rgrc[0].top, rcWindow.top);
  EXPECT_GT(params.rgrc[0].left, rcWindow.left);
  EXPECT_LT(params.rgrc[0].right, rcWindow.right);
}

TEST_F(WndMessagesTest, CurrentMessageInsideAHandlerIsTheOneBeingHandled) {
  ::SendMessage(wnd.m_hWnd, WM_EXITSIZEMOVE, 0, 0);
  // The pointer is checked for null alone; the fields are read from the copy taken inside the
  // handler.
  ASSERT_NE(nullptr, wnd.pSeenMessage);
  EXPECT_EQ(wnd.m_hWnd, wnd.seenCopy.hwnd);
  EXPECT_EQ((UINT)WM_EXITSIZEMOVE, wnd.seenCopy.message);
}

TEST_F(WndMessagesTest, DescendantSearchPrefersTheNearestWindowAndCanSkipUnboundOnes) {
  // The tree is wnd, child (10), grandchild (20), deepTwin (10), with the plain control (30) under
  // child. Id 10 occurs twice on purpose, at different depths.
  CWnd child, grandchild, deepTwin;
  ASSERT_TRUE(child.Create(NULL, "child", WS_CHILD, CRect(0, 0, 50, 50), &wnd, 10));
  ASSERT_TRUE(grandchild.Create(NULL, "grandchild", WS_CHILD, CRect(0, 0, 20, 20), &child, 20));
  ASSERT_TRUE(deepTwin.Create(NULL, "deep", WS_CHILD, CRect(0, 0, 10, 10), &grandchild, 10));
  // An unbound (plain system) child with id 30.
  HWND hPlain = ::CreateWindowExA(0, "STATIC", "plain", WS_CHILD, 0, 0, 5, 5, child.m_hWnd, (HMENU)30, NULL, NULL);
  ASSERT_NE((HWND)NULL, hPlain);

  // Both child and deepTwin carry id 10; the direct child has to win over the one two levels
  // further down.
  EXPECT_EQ(&child, wnd.GetDescendantWindow(10));
  EXPECT_EQ(&grandchild, wnd.GetDescendantWindow(20));
  // No CWnd was bound to this control, so the search hands back a wrapper made for it. There is no
  // object to compare with, hence the check of the handle.
  CWnd* pPlain = wnd.GetDescendantWindow(30);
  ASSERT_NE(nullptr, pPlain);
  EXPECT_EQ(hPlain, pPlain->m_hWnd);
  // TRUE limits the search to windows with a permanent object, so the same id now finds nothing.
  EXPECT_EQ(nullptr, wnd.GetDescendantWindow(30, TRUE));
  EXPECT_EQ(nullptr, wnd.GetDescendantWindow(99));
  // The search begins below the window it is called on, so from grandchild the deep window is the
  // one match for id 10.
  EXPECT_EQ(&deepTwin, grandchild.GetDescendantWindow(10));
  // Takes its descendants along, so no window is left when the CWnd objects on the stack go out of
  // scope.
  child.DestroyWindow();
}

}  // namespace
