// CWnd: map dispatch, reflection to child controls, binding, the exception barrier,
// the deferred delete, and menu items routed to their menu objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WndTestApp.h"
#include "WndTestResource.h"

namespace {

#define WM_TEST_PLAIN (WM_USER + 10)
#define WM_TEST_THROW_INT (WM_USER + 11)
#define WM_TEST_THROW_LAYER (WM_USER + 12)
#define WM_TEST_DESTROY_SELF (WM_USER + 13)
#define WM_TEST_MODAL_CLOSE (WM_USER + 14)
#define IDC_CHILD 300
#define IDC_EATING_CHILD 301
// Both ends belong to the range. 4000 to 4009 go to the range handler, 4100 to the single command
// handler, and 4010 has no entry at all.
#define ID_CMD_FIRST 4000
#define ID_CMD_LAST 4009

// The system picks the number at run time, so it cannot be a constant in the map; the
// registered-message entry refers to this variable instead.
UINT g_nRegistered = ::RegisterWindowMessageA("DorqAfxWndTestRegistered");

// A top-level window that records what its map receives.
class CRecorderWnd : public CWnd {
public:
  std::vector<std::string> m_log;
  // Counts the calls of PreSubclassWindow, which has to run once for a binding whichever way the
  // window was bound.
  int m_nPreSubclass = 0;

  BOOL CreateHidden() {
    return CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_POPUP, 0, 0, 200, 100, NULL, NULL);
  }

protected:
  void PreSubclassWindow() override { ++m_nPreSubclass; }
  afx_msg void OnTimer(UINT nIDEvent) { m_log.push_back("timer " + std::to_string(nIDEvent)); }
  afx_msg LRESULT OnPlain(WPARAM wParam, LPARAM lParam) {
    m_log.push_back("plain " + std::to_string(wParam) + " " + std::to_string(lParam));
    // Differs from the 0 of default handling, so the sender can tell that the handler's own result
    // came back.
    return 42;
  }
  afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) {
    m_log.push_back("registered " + std::to_string(wParam));
    return 7;
  }
  afx_msg void OnCommandOne() { m_log.push_back("command"); }
  // Logs the distance from the start of the range: command 4003 gives "range 3".
  afx_msg void OnCommandRange(UINT nID) { m_log.push_back("range " + std::to_string(nID - ID_CMD_FIRST)); }
  afx_msg void OnChildClicked() { m_log.push_back("parent sees click"); }
  afx_msg void OnEatingChildClicked() { m_log.push_back("parent sees eaten click"); }
  // Answers 1 where the reflecting button answers 5, so the result of WM_NOTIFY tells which of the
  // two handled it.
  afx_msg void OnChildNotify(NMHDR*, LRESULT* pResult) {
    m_log.push_back("parent notify");
    *pResult = 1;
  }
  afx_msg void OnSize(UINT, int cx, int cy) {
    m_log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    CWnd::OnSize(0, cx, cy);
  }
  afx_msg void OnLButtonDown(UINT, CPoint point) {
    m_log.push_back("lbutton " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecorderWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_TEST_PLAIN, OnPlain)
  ON_REGISTERED_MESSAGE(g_nRegistered, OnRegistered)
  ON_COMMAND(ID_CMD_FIRST + 100, OnCommandOne)
  ON_COMMAND_RANGE(ID_CMD_FIRST, ID_CMD_LAST, OnCommandRange)
  ON_BN_CLICKED(IDC_CHILD, OnChildClicked)
  ON_BN_CLICKED(IDC_EATING_CHILD, OnEatingChildClicked)
  ON_NOTIFY(NM_CLICK, IDC_CHILD, OnChildNotify)
END_MESSAGE_MAP()

// A button that takes its own notifications; its click goes on to the parent.
class CReflectingButton : public CWnd {
public:
  // Borrowed from the test, which points it at a log before binding the button. The handlers use
  // it unchecked, and sharing the parent's log makes the order of child and parent visible.
  std::vector<std::string>* m_pLog = nullptr;
  int m_nPreSubclass = 0;

protected:
  void PreSubclassWindow() override { ++m_nPreSubclass; }
  afx_msg BOOL OnClicked() {
    m_pLog->push_back("child sees click");
    // FALSE means not finished: the _EX form of the reflect entry then lets the parent's handler
    // run too.
    return FALSE;
  }
  afx_msg void OnNotifyReflect(NMHDR* pNMHDR, LRESULT* pResult) {
    m_pLog->push_back("child notify " + std::to_string((int)pNMHDR->code));
    *pResult = 5;
  }
  // Returning a brush settles the colour here, without the parent. It is a stock object, so nobody
  // has to delete it.
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) {
    m_pLog->push_back("child colour " + std::to_string(nCtlColor) + (pDC != nullptr ? " dc" : ""));
    return (HBRUSH)::GetStockObject(GRAY_BRUSH);
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) { m_pLog->push_back("child draws " + std::to_string(lpDIS->itemID)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
  ON_NOTIFY_REFLECT(NM_CLICK, OnNotifyReflect)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

// A button that keeps its clicks to itself.
class CEatingButton : public CWnd {
public:
  std::vector<std::string>* m_pLog = nullptr;

protected:
  // Returns void, which the plain reflect entry takes as handled, so the parent's handler for this
  // button stays silent.
  afx_msg void OnClicked() { m_pLog->push_back("child eats click"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEatingButton, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()


// A window whose handlers throw, to show that the barrier keeps the default handling.
class CThrowingWnd : public CRecorderWnd {
protected:
  // Throws a plain int, which is no CException, so a barrier that caught the library's own
  // exceptions alone would let it through.
  afx_msg LRESULT OnSetText(WPARAM, LPARAM) { throw 17; }
  // Throws a pointer to a heap object, the usual MFC form, to cover the other kind of exception.
  afx_msg LRESULT OnThrowLayer(WPARAM, LPARAM) { throw new CMemoryException; }
  DECLARE_MESSAGE_MAP()
};

// Chains to the recorder's map, so messages without an entry here, such as WM_TEST_PLAIN, still
// reach the inherited handlers.
BEGIN_MESSAGE_MAP(CThrowingWnd, CRecorderWnd)
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_TEST_THROW_LAYER, OnThrowLayer)
END_MESSAGE_MAP()

// A heap window that deletes itself after its last message.
class CSelfDeletingWnd : public CRecorderWnd {
public:
  // Static, since the test reads it when the object is already gone. It must be set to 0 before a
  // window is tried, because the handlers take 0 to mean "not deleted yet".
  static int s_nDeleted;
  bool m_bStillHereAfterDestroy = false;
  bool m_bUnboundAfterDestroy = false;

protected:
  // Nothing may touch a member after the delete, and an object of this class has to come from new.
  void PostNcDestroy() override {
    ++s_nDeleted;
    delete this;
  }
  // Destroys its own window from inside one of its handlers, here through a message
  // that the default handling turns into DestroyWindow.
  afx_msg LRESULT OnDestroySelf(WPARAM, LPARAM) {
    // Sent, not posted, so the window is already destroyed when this call returns. The lines below
    // still use members, which works because the delete waits until the handler is left.
    SendMessage(WM_CLOSE);
    m_bStillHereAfterDestroy = s_nDeleted == 0;
    m_bUnboundAfterDestroy = m_hWnd == NULL;
    // Copied to statics because the members vanish with the object before the test can look at
    // them.
    s_bResultStillHere = m_bStillHereAfterDestroy;
    s_bResultUnbound = m_bUnboundAfterDestroy;
    return 1;
  }
  // Runs a modal dialog during which the window itself is closed.
  afx_msg LRESULT OnModalClose(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

public:
  static bool s_bResultStillHere;
  static bool s_bResultUnbound;
};
int CSelfDeletingWnd::s_nDeleted = 0;
bool CSelfDeletingWnd::s_bResultStillHere = false;
bool CSelfDeletingWnd::s_bResultUnbound = false;

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CRecorderWnd)
  ON_MESSAGE(WM_TEST_DESTROY_SELF, OnDestroySelf)
  ON_MESSAGE(WM_TEST_MODAL_CLOSE, OnModalClose)
END_MESSAGE_MAP()

// A modal box whose owner is closed behind it (as the lobby closes the frame while a
// timed box is up); a timer gives up should that never happen.
class CClosingOwnerDialog : public CDialog {
public:
  explicit CClosingOwnerDialog(CWnd* pParent) : CDialog(IDD_TEST_MODAL, pParent) {}

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Posted so that the close is handled by the dialog's modal loop, after initialisation is
    // over; sending it would destroy the owner in the middle of this function.
    m_pParentWnd->PostMessage(WM_CLOSE);
    // Ten seconds. If the timer has to end the dialog, the owner is still bound and the test fails
    // on s_bResultUnbound instead of hanging.
    SetTimer(1, 10000, NULL);
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR) { EndDialog(IDABORT); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingOwnerDialog, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

LRESULT CSelfDeletingWnd::OnModalClose(WPARAM, LPARAM) {
  // Defined down here because it needs the complete dialog class, which in turn is given this
  // window as its parent.
  CClosingOwnerDialog dlg(this);
  // Runs a nested message loop in which the posted WM_CLOSE destroys this window while its handler
  // is still on the call stack.
  INT_PTR nResult = dlg.DoModal();
  s_bResultStillHere = s_nDeleted == 0;
  s_bResultUnbound = m_hWnd == NULL;
  // Writes to a member of a window that is already destroyed; this relies on the object being kept
  // until the outermost handler returns.
  m_log.push_back("modal " + std::to_string((int)nResult));
  return 1;
}

// A popup menu whose owner-drawn items are measured and drawn by the object itself.
class CDrawingMenu : public CMenu {
public:
  std::vector<std::string> m_log;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    m_log.push_back("measure " + std::to_string(lpMIS->itemID));
    // The test reads this width back from the structure it sent, which shows that the answer
    // reached the sender.
    lpMIS->itemWidth = 80;
    lpMIS->itemHeight = 20;
  }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { m_log.push_back("draw " + std::to_string(lpDIS->itemID)); }
};

// A menu class with records of its own: its loading and freeing must run also
// when the menu is reached through a CMenu*.
class CRecordingMenu : public CMenu {
public:
  using CMenu::LoadMenu;
  int m_nLoads = 0;
  int m_nDestroys = 0;
  // Ignores the name and makes an empty popup, so no menu resource is needed. Loading by id
  // through the base class has to end up here as well.
  BOOL LoadMenu(LPCTSTR) override {
    ++m_nLoads;
    return CreatePopupMenu();
  }
  BOOL DestroyMenu() override {
    // Counted before the base is called, so a call on a menu that holds no handle counts too.
    ++m_nDestroys;
    return CMenu::DestroyMenu();
  }
  // While the base destructor runs, virtual calls no longer reach this class, so the override has
  // to be called from here.
  ~CRecordingMenu() override { DestroyMenu(); }
};

class WndTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.CreateHidden());
    m_parent.m_log.clear();  // what creation itself sent
  }
  void TearDown() override {
    // Covers a window that was not created or is already gone.
    if (m_parent.m_hWnd != NULL) m_parent.DestroyWindow();
    // Frees the temporary wrappers, so that a handle value reused by the system in the next test
    // cannot meet an old one.
    CWnd::DeleteTempMap();
  }
  // Makes a bare system control with no CWnd bound to it. The tests bind it themselves when they
  // need to; as a child it is destroyed along with m_parent.
  HWND MakeButton(UINT nID, DWORD dwStyle = BS_PUSHBUTTON) {
    return ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 50, 20, m_parent.m_hWnd,
                             (HMENU)(UINT_PTR)nID, AfxGetInstanceHandle(), NULL);
  }
  CRecorderWnd m_parent;
};

}  // namespace

// One message for each kind of map entry, with the log compared as a whole at the end.
TEST_F(WndTest, MapEntriesGetTheirUnpackedParameters) {
  EXPECT_EQ(m_parent.m_nPreSubclass, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(m_parent.m_hWnd), &m_parent);

  m_parent.SendMessage(WM_TIMER, 7);
  EXPECT_EQ(m_parent.SendMessage(WM_TEST_PLAIN, 3, 4), 42);
  EXPECT_EQ(m_parent.SendMessage(g_nRegistered, 9), 7);
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_FIRST + 100, 0));
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_FIRST + 3, 0));
  // 4010 lies just past the range, so it must leave no line in the log.
  m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_LAST + 1, 0));  // no handler
  m_parent.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
  // Size is the one thing changed; move, order and activation are switched off.
  m_parent.SetWindowPos(NULL, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect rc;
  // The client size is asked for instead of assuming 120 by 60, so the expected line is what the
  // window really has.
  m_parent.GetClientRect(&rc);

  std::vector<std::string> expected = {"timer 7",   "plain 3 4",        "registered 9", "command",
                                       "range 3",   "lbutton 12,34",
                                       "size " + std::to_string(rc.Width()) + "x" + std::to_string(rc.Height())};
  // Comparing the whole vector catches extra, missing and reordered calls alike.
  EXPECT_EQ(m_parent.m_log, expected);
}

TEST_F(WndTest, NotificationsReachTheChildFirstAndThenTheParent) {
  CReflectingButton button;
  // The button writes to the parent's log, which gives one common order of events.
  button.m_pLog = &m_parent.m_log;
  ASSERT_TRUE(button.SubclassWindow(MakeButton(IDC_CHILD)));
  EXPECT_EQ(button.m_nPreSubclass, 1);
  CEatingButton eating;
  eating.m_pLog = &m_parent.m_log;
  ASSERT_TRUE(eating.SubclassWindow(MakeButton(IDC_EATING_CHILD)));

  // BM_CLICK makes the button notify its parent, which offers the notification to the child first.
  // This button lets it go on and logs two lines in all; the eating one below logs a single line.
  button.SendMessage(BM_CLICK);
  eating.SendMessage(BM_CLICK);

  NMHDR nm = {button.m_hWnd, IDC_CHILD, (UINT)NM_CLICK};
  // 5 is the child's result. Had the parent's own entry run, the answer would be 1 and the log
  // would hold "parent notify".
  EXPECT_EQ(m_parent.SendMessage(WM_NOTIFY, IDC_CHILD, (LPARAM)&nm), 5);

  HDC hdc = ::GetDC(m_parent.m_hWnd);
  LRESULT hbr = m_parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)hdc, (LPARAM)button.m_hWnd);
  ::ReleaseDC(m_parent.m_hWnd, hdc);
  EXPECT_EQ((HBRUSH)hbr, (HBRUSH)::GetStockObject(GRAY_BRUSH));

  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = IDC_CHILD;
  dis.itemID = 6;
  dis.hwndItem = button.m_hWnd;
  // The hand-filled structure names the button in hwndItem, and TRUE says that the drawing was
  // done.
  EXPECT_EQ(m_parent.SendMessage(WM_DRAWITEM, IDC_CHILD, (LPARAM)&dis), TRUE);

  // NM_CLICK is -2. The colour type 3 is CTLCOLOR_BTN, the distance of WM_CTLCOLORBTN from
  // WM_CTLCOLORMSGBOX.
  std::vector<std::string> expected = {"child sees click",  "parent sees click", "child eats click",
                                       "child notify -2",   "child colour 3 dc", "child draws 6"};
  EXPECT_EQ(m_parent.m_log, expected);
}

TEST_F(WndTest, PreSubclassWindowRunsOnceOnEitherRoad) {
  // Created through the object.
  CReflectingButton created;
  std::vector<std::string> log;
  created.m_pLog = &log;
  ASSERT_TRUE(created.Create("BUTTON", "c", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &m_parent, 310));
  EXPECT_EQ(created.m_nPreSubclass, 1);
  // A second binding of the same window is refused and runs nothing.
  CReflectingButton again;
  again.m_pLog = &log;
  // The window already has a permanent object, and a handle can belong to one such object at a
  // time.
  EXPECT_FALSE(again.SubclassWindow(created.m_hWnd));
  EXPECT_EQ(again.m_nPreSubclass, 0);

  // Bound to an existing control of a parent.
  MakeButton(311);
  CReflectingButton bound;
  bound.m_pLog = &log;
  ASSERT_TRUE(bound.SubclassDlgItem(311, &m_parent));
  EXPECT_EQ(bound.m_nPreSubclass, 1);
  // The lookup by id returns the bound object itself, not a wrapper, which proves the permanent
  // binding.
  EXPECT_EQ(m_parent.GetDlgItem(311), &bound);

  // Unbound and bound again: once more, since it is a new binding.
  HWND hWnd = bound.UnsubclassWindow();
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
  ASSERT_TRUE(bound.SubclassWindow(hWnd));
  // The count goes by bindings, not by objects: one for SubclassDlgItem and one for
  // SubclassWindow.
  EXPECT_EQ(bound.m_nPreSubclass, 2);
}

TEST_F(WndTest, TemporaryObjectsAreNeverPermanentAndGoAtIdleTime) {
  HWND hButton = MakeButton(320);
  CWnd* pTemp = CWnd::FromHandle(hButton);
  ASSERT_NE(pTemp, nullptr);
  // Until idle time a second lookup returns the same wrapper and makes no new one.
  EXPECT_EQ(CWnd::FromHandle(hButton), pTemp);
  EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
  EXPECT_EQ(pTemp->GetDlgCtrlID(), 320);
  // pTemp must not be used from here on, as the object behind it is freed.
  theTestApp.OnIdle(1);  // frees the temporaries; the window stays
  EXPECT_TRUE(::IsWindow(hButton));
  EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
}

TEST(WndSafety, AnExceptionInAHandlerGetsTheDefaultHandling) {
  CThrowingWnd wnd;
  ASSERT_TRUE(wnd.CreateHidden());
  // The handler of WM_SETTEXT throws; the default handling still sets the text.
  ::SendMessageA(wnd.m_hWnd, WM_SETTEXT, 0, (LPARAM) "after");
  CString text;
  wnd.GetWindowText(text);
  EXPECT_STREQ((LPCTSTR)text, "after");
  // A private message has no default action, so default handling after the exception answers 0.
  EXPECT_EQ(wnd.SendMessage(WM_TEST_THROW_LAYER), 0);
  // The window keeps working.
  EXPECT_EQ(wnd.SendMessage(WM_TEST_PLAIN, 1, 2), 42);
  // The object lives on the stack, so its window is destroyed before it goes out of scope.
  wnd.DestroyWindow();
}

TEST(WndSafety, AWindowDestroyedInItsOwnHandlerIsDeletedAfterTheHandler) {
  CSelfDeletingWnd::s_nDeleted = 0;
  CSelfDeletingWnd* pWnd = new CSelfDeletingWnd;
  ASSERT_TRUE(pWnd->CreateHidden());
  // Saved first, since pWnd may no longer be used once the message has been sent.
  HWND hWnd = pWnd->m_hWnd;
  // 1 is the handler's own return value, which still arrives although the window was destroyed
  // halfway through it.
  EXPECT_EQ(::SendMessage(hWnd, WM_TEST_DESTROY_SELF, 0, 0), 1);
  EXPECT_TRUE(CSelfDeletingWnd::s_bResultStillHere);
  EXPECT_TRUE(CSelfDeletingWnd::s_bResultUnbound);
  // Exactly one: the deferred delete took place, and it did not happen twice.
  EXPECT_EQ(CSelfDeletingWnd::s_nDeleted, 1);
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);

  // The same through a nested modal loop: the dialog ends with its owner.
  CSelfDeletingWnd::s_nDeleted = 0;
  // Cleared so that the results of the first part cannot make this one pass.
  CSelfDeletingWnd::s_bResultStillHere = CSelfDeletingWnd::s_bResultUnbound = false;
  pWnd = new CSelfDeletingWnd;
  ASSERT_TRUE(pWnd->CreateHidden());
  hWnd = pWnd->m_hWnd;
  EXPECT_EQ(::SendMessage(hWnd, WM_TEST_MODAL_CLOSE, 0, 0), 1);
  EXPECT_TRUE(CSelfDeletingWnd::s_bResultStillHere);
  EXPECT_TRUE(CSelfDeletingWnd::s_bResultUnbound);
  EXPECT_EQ(CSelfDeletingWnd::s_nDeleted, 1);
  EXPECT_FALSE(::IsWindow(hWnd));

  // Destroyed from outside its handlers: deleted at once.
  CSelfDeletingWnd::s_nDeleted = 0;
  pWnd = new CSelfDeletingWnd;
  ASSERT_TRUE(pWnd->CreateHidden());
  // No handler of this window is on the call stack, so PostNcDestroy and its delete run within
  // this call and pWnd is invalid after it.
  pWnd->DestroyWindow();
  EXPECT_EQ(CSelfDeletingWnd::s_nDeleted, 1);
}

TEST_F(WndTest, OwnerDrawnMenuItemsReachTheirMenuObject) {
  CDrawingMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  // With MF_OWNERDRAW the last argument is not a text but a value of the caller's, which comes
  // back as itemData.
  ASSERT_TRUE(popup.AppendMenu(MF_OWNERDRAW, 5001, (LPCTSTR)(void*)0x1234));
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  ASSERT_TRUE(bar.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, "popup"));
  // The lookup has to give the CDrawingMenu object itself; a plain CMenu wrapper would not reach
  // its MeasureItem and DrawItem.
  EXPECT_EQ(bar.GetSubMenu(0), &popup);
  EXPECT_EQ(CMenu::FromHandle(popup.m_hMenu), &popup);

  MEASUREITEMSTRUCT mis = {};
  mis.CtlType = ODT_MENU;
  mis.itemID = 5001;
  mis.itemData = 0x1234;
  // Sent first, as the system does before a popup shows. A MEASUREITEMSTRUCT has no field for the
  // menu, so it cannot tell by itself which popup is meant.
  m_parent.SendMessage(WM_INITMENUPOPUP, (WPARAM)popup.m_hMenu, 0);
  m_parent.SendMessage(WM_MEASUREITEM, 0, (LPARAM)&mis);
  EXPECT_EQ(mis.itemWidth, 80u);

  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_MENU;
  dis.itemID = 5001;
  // For menu items this field carries the menu's handle and not a window.
  dis.hwndItem = (HWND)popup.m_hMenu;
  dis.itemData = 0x1234;
  m_parent.SendMessage(WM_DRAWITEM, 0, (LPARAM)&dis);

  std::vector<std::string> expected = {"measure 5001", "draw 5001"};
  EXPECT_EQ(popup.m_log, expected);
  // RemoveMenu takes the popup off without destroying it. Otherwise destroying the bar would
  // destroy the popup's handle as well, and the popup object would do so again.
  bar.RemoveMenu(0, MF_BYPOSITION);  // the popup object destroys its own handle
}

TEST(WndMenus, LoadAndDestroyReachADerivedMenuThroughTheBase) {
  CRecordingMenu menu;
  CMenu* base = &menu;
  // The unsigned argument picks the overload by id, while the class overrides the one by name; the
  // count of loads shows that the first leads to the second.
  EXPECT_TRUE(base->LoadMenu(42u)) << "by id, through the by-name form";
  EXPECT_TRUE(base->DestroyMenu());
  EXPECT_TRUE(base->LoadMenu("name"));
  EXPECT_TRUE(base->DestroyMenu());
  EXPECT_EQ(2, menu.m_nLoads);
  // Read while the menu still exists, because its destructor adds one more call.
  EXPECT_EQ(2, menu.m_nDestroys);
  EXPECT_EQ(NULL, menu.m_hMenu);
}

TEST(WndNull, ANullWindowGivesTheScreensDeviceContext) {
  CWnd* none = nullptr;
  CDC* dc = none->GetDC();
  ASSERT_NE(nullptr, dc);
  ASSERT_NE((HDC)NULL, dc->m_hDC);
  // The width of the device context matches the primary screen, so it belongs to the screen and
  // not to some window.
  EXPECT_EQ(::GetDeviceCaps(dc->m_hDC, HORZRES), ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(1, none->ReleaseDC(dc));
  CDC* whole = none->GetWindowDC();
  ASSERT_NE(nullptr, whole);
  EXPECT_EQ(1, none->ReleaseDC(whole));
  // With nothing to release the answer is 0, against 1 for a context that was given back.
  EXPECT_EQ(0, none->ReleaseDC(nullptr));
  CDC::DeleteTempMap();
}
