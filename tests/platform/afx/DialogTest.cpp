// CDialog: data exchange, binding through DDX_Control, the modal loop that keeps the
// rest of the thread running, where a modal dialog comes up, modeless dialogs and
// their keyboard handling.
#include <gtest/gtest.h>

#include "WndTestApp.h"
#include "WndTestResource.h"

namespace {

#define WM_TEST_OTHER (WM_USER + 30)
#define ID_TIMER_TICK 1
#define ID_TIMER_GIVE_UP 2

// A static bound by the dialog's data exchange, counting its set-ups.
class CCountingLabel : public CWnd {
public:
  int m_nPreSubclass = 0;

protected:
  void PreSubclassWindow() override { ++m_nPreSubclass; }
};

class CDdxDialog : public CDialog {
public:
  CDdxDialog() : CDialog(IDD_TEST_DDX) {}
  CString m_strName;
  int m_nCount = 0;
  int m_nCheck = 0;
  CCountingLabel m_label;

protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_TEST_LABEL, m_label);
    DDX_Text(pDX, IDC_TEST_NAME, m_strName);
    DDX_Text(pDX, IDC_TEST_COUNT, m_nCount);
    DDX_Check(pDX, IDC_TEST_CHECK, m_nCheck);
  }
};

// Another window of the thread, busy while the modal dialog runs.
class COtherWnd : public CWnd {
public:
  int m_nOther = 0;

protected:
  afx_msg LRESULT OnOther(WPARAM, LPARAM) {
    ++m_nOther;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COtherWnd, CWnd)
  ON_MESSAGE(WM_TEST_OTHER, OnOther)
END_MESSAGE_MAP()

// Ends itself from its timer once the posted message to the other window and a
// thread message have been handled behind it.
class CTimedDialog : public CDialog {
public:
  CTimedDialog(CWnd* pParent, COtherWnd* pOther) : CDialog(IDD_TEST_MODAL, pParent), m_pOther(pOther) {}
  COtherWnd* m_pOther;
  int m_nTicks = 0;
  bool m_bOwnerDisabled = false;

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_pOther->PostMessage(WM_TEST_OTHER);
    ::PostThreadMessage(::GetCurrentThreadId(), WM_TEST_APP_PING, 0, 0);
    SetTimer(ID_TIMER_TICK, 10);
    SetTimer(ID_TIMER_GIVE_UP, 10000);
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == ID_TIMER_GIVE_UP) {
      EndDialog(IDABORT);
      return;
    }
    ++m_nTicks;
    m_bOwnerDisabled = m_pParentWnd != nullptr && !m_pParentWnd->IsWindowEnabled();
    if (m_pOther->m_nOther > 0 && theTestApp.m_nPings > 0) {
      KillTimer(ID_TIMER_TICK);
      EndDialog(IDOK);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimedDialog, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

// A modeless dialog that reports how it was closed.
class CModelessDialog : public CDialog {
public:
  int m_nOk = 0;
  int m_nCancel = 0;

protected:
  void OnOK() override { ++m_nOk; }
  void OnCancel() override { ++m_nCancel; }
};

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL,
                                 NULL));
    ASSERT_TRUE(m_other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  }
  void TearDown() override {
    theTestApp.m_pMainWnd = nullptr;
    m_other.DestroyWindow();
    m_owner.DestroyWindow();
  }
  CWnd m_owner;
  COtherWnd m_other;
};

}  // namespace

TEST_F(DialogTest, DataExchangeRoundTrip) {
  CDdxDialog dlg;
  dlg.m_strName = "\xCB\xAB\xBF\xDB player";  // GBK text
  dlg.m_nCount = -42;
  dlg.m_nCheck = 1;
  ASSERT_TRUE(dlg.Create(IDD_TEST_DDX, &m_owner));  // OnInitDialog fills the controls
  EXPECT_EQ(dlg.m_label.m_nPreSubclass, 1);

  CString text;
  dlg.GetDlgItemText(IDC_TEST_NAME, text);
  EXPECT_STREQ((LPCTSTR)text, "\xCB\xAB\xBF\xDB player");
  dlg.GetDlgItemText(IDC_TEST_COUNT, text);
  EXPECT_STREQ((LPCTSTR)text, "-42");
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TEST_CHECK), (UINT)BST_CHECKED);

  dlg.SetDlgItemText(IDC_TEST_NAME, "changed");
  dlg.SetDlgItemText(IDC_TEST_COUNT, " 17 ");
  dlg.CheckDlgButton(IDC_TEST_CHECK, BST_UNCHECKED);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_STREQ((LPCTSTR)dlg.m_strName, "changed");
  EXPECT_EQ(dlg.m_nCount, 17);
  EXPECT_EQ(dlg.m_nCheck, 0);
  // The control object stays bound; its set-up does not run again.
  EXPECT_EQ(dlg.m_label.m_nPreSubclass, 1);
  EXPECT_EQ(dlg.GetDlgItem(IDC_TEST_LABEL), &dlg.m_label);
  dlg.DestroyWindow();
}

TEST_F(DialogTest, ModalLoopKeepsTimersAndPostedMessagesOfTheThreadGoing) {
  theTestApp.m_nPings = 0;
  CTimedDialog dlg(&m_owner, &m_other);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_GE(dlg.m_nTicks, 1);
  EXPECT_EQ(m_other.m_nOther, 1);
  EXPECT_EQ(theTestApp.m_nPings, 1);
  EXPECT_TRUE(dlg.m_bOwnerDisabled);
  EXPECT_TRUE(m_owner.IsWindowEnabled());  // given back afterwards
  EXPECT_EQ(dlg.m_hWnd, (HWND)NULL);
}

TEST_F(DialogTest, ModelessDialogWithoutParentIsOwnedByTheMainWindow) {
  theTestApp.m_pMainWnd = &m_owner;
  CModelessDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_MODELESS));
  EXPECT_EQ(::GetWindow(dlg.m_hWnd, GW_OWNER), m_owner.m_hWnd);

  // Enter and Esc typed into the edit go through IsDialogMessage.
  HWND hEdit = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_NAME);
  ::PostMessage(hEdit, WM_KEYDOWN, VK_RETURN, 1);
  ::PostMessage(hEdit, WM_KEYDOWN, VK_ESCAPE, 1);
  PumpPending();
  EXPECT_EQ(dlg.m_nOk, 1);
  EXPECT_EQ(dlg.m_nCancel, 1);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  dlg.DestroyWindow();
}

namespace {

#define WM_TEST_PLACED (WM_USER + 31)

// A modal dialog that notes where it was made and where it came up, and may move
// itself during its set-up.
class CPlacementDialog : public CDialog {
public:
  explicit CPlacementDialog(CWnd* pParent) : CDialog(IDD_TEST_MODAL, pParent) {}
  bool m_bMove = false;
  POINT m_moveTo = {0, 0};
  RECT m_atInit = {0, 0, 0, 0};
  RECT m_shown = {0, 0, 0, 0};

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GetWindowRect(&m_atInit);
    if (m_bMove) SetWindowPos(NULL, m_moveTo.x, m_moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessage(WM_TEST_PLACED);
    return TRUE;
  }
  afx_msg LRESULT OnPlaced(WPARAM, LPARAM) {
    GetWindowRect(&m_shown);
    EndDialog(IDOK);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlacementDialog, CDialog)
  ON_MESSAGE(WM_TEST_PLACED, OnPlaced)
END_MESSAGE_MAP()

POINT CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The dialog's centre lies on the area's (within rounding).
void ExpectCentredOn(const RECT& dialog, const RECT& area) {
  POINT d = CentreOf(dialog), a = CentreOf(area);
  EXPECT_NEAR(d.x, a.x, 1) << "dialog " << dialog.left << "," << dialog.top;
  EXPECT_NEAR(d.y, a.y, 1) << "dialog " << dialog.left << "," << dialog.top;
}

RECT WorkArea() {
  RECT r;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

}  // namespace

TEST_F(DialogTest, AModalDialogComesUpCentredOnItsOwnerOrTheScreen) {
  // An owner well away from the screen's centre.
  m_owner.SetWindowPos(NULL, 20, 30, 420, 320, SWP_NOZORDER | SWP_NOACTIVATE);
  m_owner.ShowWindow(SW_SHOWNOACTIVATE);
  RECT owner;
  m_owner.GetWindowRect(&owner);
  {
    CPlacementDialog dlg(&m_owner);
    ASSERT_EQ(IDOK, dlg.DoModal());
    ExpectCentredOn(dlg.m_shown, owner);
    EXPECT_EQ(dlg.m_atInit.right - dlg.m_atInit.left, dlg.m_shown.right - dlg.m_shown.left) << "size kept";
  }
  {
    SCOPED_TRACE("an owner that is not shown: the work area");
    m_owner.ShowWindow(SW_HIDE);
    CPlacementDialog dlg(&m_owner);
    ASSERT_EQ(IDOK, dlg.DoModal());
    ExpectCentredOn(dlg.m_shown, WorkArea());
  }
  {
    SCOPED_TRACE("no owner at all: the work area");
    CPlacementDialog dlg(nullptr);
    ASSERT_EQ(IDOK, dlg.DoModal());
    ExpectCentredOn(dlg.m_shown, WorkArea());
  }
}

TEST_F(DialogTest, AModalDialogThatPlacesItselfIsLeftWhereItIs) {
  m_owner.SetWindowPos(NULL, 300, 200, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  m_owner.ShowWindow(SW_SHOWNOACTIVATE);
  {
    SCOPED_TRACE("moved during its set-up");
    CPlacementDialog dlg(&m_owner);
    dlg.m_bMove = true;
    dlg.m_moveTo = {7, 9};
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(7, dlg.m_shown.left);
    EXPECT_EQ(9, dlg.m_shown.top);
  }
  {
    SCOPED_TRACE("a template in screen coordinates");
    // A caption-only template with DS_ABSALIGN at (0, 0): menu, class and title
    // words follow the header.
    struct {
      DLGTEMPLATE header;
      WORD menu, windowClass, title;
      WORD pad;
    } tmpl = {};
    tmpl.header.style = DS_ABSALIGN | DS_MODALFRAME | WS_POPUP | WS_CAPTION;
    tmpl.header.cx = 120;
    tmpl.header.cy = 50;
    CPlacementDialog dlg(&m_owner);
    ASSERT_TRUE(dlg.InitModalIndirect(&tmpl.header, &m_owner));
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(::EqualRect(&dlg.m_atInit, &dlg.m_shown))
        << "made at " << dlg.m_atInit.left << "," << dlg.m_atInit.top << ", shown at " << dlg.m_shown.left << ","
        << dlg.m_shown.top;
  }
}
