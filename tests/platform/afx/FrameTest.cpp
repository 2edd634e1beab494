// A small program of real windows: a frame made by a single-document template, a
// dialog bar on top, a 1x2 static splitter whose right pane is a 3x1 splitter holding
// a form view, an HTML view and a list. Checks the pane rectangles after resizes,
// command routing, Enter in the form, drawing of the bars through an overridden
// OnDrawSplitter, dragging a bar, and navigation with a cancelling BeforeNavigate2
// against a local web server (DORQ_HTTP_FIXTURE, whose request log shows what was
// fetched). DORQ_FRAME_HOLD=seconds keeps the program on screen before it closes.
#include <gtest/gtest.h>

#include <afxhtml.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const UINT ID_CMD_VIEW = 40001;
const UINT ID_CMD_DOC = 40002;
const UINT ID_CMD_APP = 40003;
const UINT ID_CMD_FRAME = 40004;
const UINT ID_CMD_BOTH = 40005;  // frame and view both handle it
const UINT IDC_BAR_GO = 2001;
const UINT IDC_FORM_EDIT = 1001;

struct Counters {
  int view = 0, doc = 0, app = 0, frame = 0, bothFrame = 0, bothView = 0, barGo = 0, formOk = 0;
};
Counters g_count;

// Runs the thread's messages (with the layer's PreTranslateMessage walk) until pred
// holds or the time is up.
template <class Pred>
bool PumpUntil(Pred pred, DWORD ms) {
  DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
      }
    }
    if (pred()) return true;
    if (::GetTickCount() - start > ms) return false;
    ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
  }
}
void Pump(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace
// Readable rectangles in failure messages.
inline std::ostream& operator<<(std::ostream& os, const CRect& r) {
  return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
namespace {

CRect RectInParent(CWnd* pWnd) {
  CRect rc;
  pWnd->GetWindowRect(&rc);
  ::MapWindowPoints(NULL, ::GetParent(pWnd->m_hWnd), (LPPOINT)&rc, 2);
  return rc;
}

// ---- the application, document and views ----

class CTestApp : public CWinApp {
public:
  afx_msg void OnAppCmd() { ++g_count.app; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(ID_CMD_APP, OnAppCmd)
END_MESSAGE_MAP()
CTestApp theApp;

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)
public:
  static int s_nLive;
  CTestDoc() { ++s_nLive; }
  ~CTestDoc() override { --s_nLive; }
  afx_msg void OnDocCmd() { ++g_count.doc; }
  DECLARE_MESSAGE_MAP()
};
int CTestDoc::s_nLive = 0;
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
  ON_COMMAND(ID_CMD_DOC, OnDocCmd)
END_MESSAGE_MAP()

class CLeftView : public CView {
  DECLARE_DYNCREATE(CLeftView)
public:
  int m_nInitialUpdates = 0;
  void OnDraw(CDC* pDC) override {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(0, 96, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->TextOut(10, 10, "table view");
  }
  void OnInitialUpdate() override {
    ++m_nInitialUpdates;
    CView::OnInitialUpdate();
  }
  afx_msg void OnViewCmd() { ++g_count.view; }
  afx_msg void OnBothCmd() { ++g_count.bothView; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CLeftView, CView)
BEGIN_MESSAGE_MAP(CLeftView, CView)
  ON_COMMAND(ID_CMD_VIEW, OnViewCmd)
  ON_COMMAND(ID_CMD_BOTH, OnBothCmd)
END_MESSAGE_MAP()

class CTestForm : public CFormView {
  DECLARE_DYNCREATE(CTestForm)
public:
  CTestForm() : CFormView(130u) {}
  CString m_strText;
  CString m_strOkText;
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_FORM_EDIT, m_strText); }
  afx_msg void OnOK() {
    ++g_count.formOk;
    UpdateData(TRUE);
    m_strOkText = m_strText;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestForm, CFormView)
BEGIN_MESSAGE_MAP(CTestForm, CFormView)
  ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

struct NavRecord {
  std::string url, target, headers;
  std::vector<BYTE> post;
  DWORD flags = 0;
};

class CTestHtml : public CHtmlView {
  DECLARE_DYNCREATE(CTestHtml)
public:
  std::vector<NavRecord> before;
  std::vector<std::string> completed, documents, errors;
  void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, CByteArray& baPostedData,
                         LPCTSTR lpszHeaders, BOOL* pbCancel) override {
    NavRecord r;
    r.url = lpszURL;
    r.flags = nFlags;
    r.target = lpszTargetFrameName;
    r.headers = lpszHeaders;
    r.post.assign(baPostedData.GetData(), baPostedData.GetData() + baPostedData.GetSize());
    before.push_back(r);
    // Anything under /blocked is refused.
    if (strstr(lpszURL, "/blocked") != nullptr) *pbCancel = TRUE;
  }
  void OnNavigateComplete2(LPCTSTR url) override { completed.push_back(url); }
  void OnDocumentComplete(LPCTSTR url) override { documents.push_back(url); }
  void OnNavigateError(LPCTSTR url, LPCTSTR, DWORD, BOOL*) override { errors.push_back(url); }
};
IMPLEMENT_DYNCREATE(CTestHtml, CHtmlView)

// The list pane: an empty form whose view makes a report list over its whole area.
class CListPane : public CFormView {
  DECLARE_DYNCREATE(CListPane)
public:
  CListPane() : CFormView(172u) {}
  HWND m_hList = NULL;
  void OnInitialUpdate() override {
    CFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (m_hList != NULL) return;
    CRect rc;
    GetClientRect(&rc);
    m_hList = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, rc.Width(),
                                rc.Height(), m_hWnd, (HMENU)2, ::GetModuleHandle(NULL), NULL);
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 120;
    col.pszText = (LPSTR) "Player";
    ::SendMessage(m_hList, LVM_INSERTCOLUMNA, 0, (LPARAM)&col);
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.pszText = (LPSTR) "first row";
    ::SendMessage(m_hList, LVM_INSERTITEMA, 0, (LPARAM)&item);
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    if (m_hList != NULL) ::MoveWindow(m_hList, 0, 0, cx, cy, TRUE);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CListPane, CFormView)
BEGIN_MESSAGE_MAP(CListPane, CFormView)
  ON_WM_SIZE()
END_MESSAGE_MAP()

// A splitter that paints its bars in a colour of its own and remembers each call.
class CPaintedSplitter : public CSplitterWnd {
public:
  struct Call {
    ESplitType type;
    CRect rect;
    bool painted;
  };
  std::vector<Call> calls;
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override {
    calls.push_back({nType, rect, pDC != nullptr});
    if (pDC != nullptr && nType == splitBar) {
      pDC->FillSolidRect(&rect, RGB(200, 0, 0));
      return;
    }
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
  }
};

class CTestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CTestFrame)
public:
  CDialogBar m_wndBar;
  CSplitterWnd m_wndOuter;
  CPaintedSplitter m_wndRight;
  BOOL m_bBarControlsAtCreate = FALSE;
  LRESULT m_nNotifyCount = 0;

  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndBar.Create(this, 131u, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, 131)) return -1;
    m_bBarControlsAtCreate = ::GetDlgItem(m_wndBar.m_hWnd, IDC_BAR_GO) != NULL;
    return 0;
  }
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override {
    if (!m_wndOuter.CreateStatic(this, 1, 2)) return FALSE;
    if (!m_wndOuter.CreateView(0, 0, RUNTIME_CLASS(CLeftView), CSize(300, 0), pContext)) return FALSE;
    if (!m_wndRight.CreateStatic(&m_wndOuter, 3, 1, WS_CHILD | WS_VISIBLE, m_wndOuter.IdFromRowCol(0, 1)))
      return FALSE;
    if (!m_wndRight.CreateView(0, 0, RUNTIME_CLASS(CTestForm), CSize(0, 100), pContext)) return FALSE;
    if (!m_wndRight.CreateView(1, 0, RUNTIME_CLASS(CTestHtml), CSize(0, 150), pContext)) return FALSE;
    if (!m_wndRight.CreateView(2, 0, RUNTIME_CLASS(CListPane), CSize(0, 0), pContext)) return FALSE;
    return TRUE;
  }
  // The system keeps a window within the display's size plus its borders: on a small
  // display the sizes the layout is checked at would be cut, so this frame may grow
  // past the display, as a frame on any display may be sized by its program.
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CFrameWnd::OnGetMinMaxInfo(lpMMI);
    lpMMI->ptMaxTrackSize.x = (std::max)(lpMMI->ptMaxTrackSize.x, 4096L);
    lpMMI->ptMaxTrackSize.y = (std::max)(lpMMI->ptMaxTrackSize.y, 4096L);
  }
  afx_msg void OnFrameCmd() { ++g_count.frame; }
  afx_msg void OnBothCmd() { ++g_count.bothFrame; }
  afx_msg void OnBarGo() { ++g_count.barGo; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_GETMINMAXINFO()
  ON_COMMAND(ID_CMD_FRAME, OnFrameCmd)
  ON_COMMAND(ID_CMD_BOTH, OnBothCmd)
  ON_COMMAND(IDC_BAR_GO, OnBarGo)
END_MESSAGE_MAP()

CTestFrame* Frame() { return static_cast<CTestFrame*>(AfxGetApp()->m_pMainWnd); }

std::string FixturePath(const char* suffix) {
  const char* dir = getenv("DORQ_HTTP_FIXTURE");
  return dir == nullptr ? std::string() : std::string("Z:") + dir + suffix;
}
std::string BaseUrl() {
  std::ifstream in(FixturePath(".port"));
  int port = 0;
  in >> port;
  return port > 0 ? "http://127.0.0.1:" + std::to_string(port) : "";
}
std::string ServerLog() {
  std::ifstream in(FixturePath(".log"));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- the tests, in the order the program lives ----

TEST(FrameProgram, TemplateMakesDocumentFrameAndViews) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
  AfxAddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                           RUNTIME_CLASS(CLeftView)));
  CCommandLineInfo cmdInfo;  // no file: a new document
  ASSERT_TRUE(AfxProcessShellCommand(cmdInfo));
  CTestFrame* pFrame = Frame();
  ASSERT_NE(nullptr, pFrame);
  ASSERT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CTestFrame)));
  EXPECT_TRUE(pFrame->IsWindowVisible());
  EXPECT_TRUE(pFrame->m_bBarControlsAtCreate);
  EXPECT_EQ(1, CTestDoc::s_nLive);

  // Every view joined the one document; the first pane is the active view.
  CDocument* pDoc = pFrame->GetActiveDocument();
  ASSERT_NE(nullptr, pDoc);
  int nViews = 0;
  for (POSITION pos = pDoc->GetFirstViewPosition(); pos != NULL; pDoc->GetNextView(pos)) ++nViews;
  EXPECT_EQ(4, nViews);
  EXPECT_EQ(pFrame->m_wndOuter.GetPane(0, 0), pFrame->GetActiveView());
  EXPECT_EQ(1, static_cast<CLeftView*>(pFrame->GetActiveView())->m_nInitialUpdates);
  // The title with FWS_ADDTOTITLE: the document's name, then the frame's.
  CString title;
  pFrame->GetWindowText(title);
  EXPECT_STREQ("TestDoc - Frame test", (LPCTSTR)title);
  // The frame's own view class was never made: the splitters took its place.
  EXPECT_TRUE(pFrame->m_wndOuter.IsKindOf(RUNTIME_CLASS(CSplitterWnd)));
  EXPECT_TRUE(pFrame->m_wndRight.GetPane(0, 0)->IsKindOf(RUNTIME_CLASS(CFormView)));
  EXPECT_TRUE(pFrame->m_wndRight.GetPane(1, 0)->IsKindOf(RUNTIME_CLASS(CHtmlView)));
}

// Outer: 300 then the rest; right: 100, 150, the rest. Panes with edges cover the
// 2-pixel border around their cells; the gap between cells is 7.
void ExpectLayout(int cxClient, int cyClient) {
  CTestFrame* pFrame = Frame();
  CRect rcClient;
  pFrame->GetClientRect(&rcClient);
  ASSERT_EQ(cxClient, rcClient.Width());
  ASSERT_EQ(cyClient, rcClient.Height());
  int cyBar = pFrame->m_wndBar.m_sizeDefault.cy;
  ASSERT_GT(cyBar, 10);
  EXPECT_EQ(CRect(0, 0, cxClient, cyBar), RectInParent(&pFrame->m_wndBar));
  EXPECT_EQ(CRect(0, cyBar, cxClient, cyClient), RectInParent(&pFrame->m_wndOuter));

  int cySplit = cyClient - cyBar;
  EXPECT_EQ(CRect(0, 0, 304, cySplit), RectInParent(pFrame->m_wndOuter.GetPane(0, 0)));
  EXPECT_EQ(CRect(307, 0, cxClient, cySplit), RectInParent(&pFrame->m_wndRight));
  int cxRight = cxClient - 307;
  EXPECT_EQ(CRect(0, 0, cxRight, 104), RectInParent(pFrame->m_wndRight.GetPane(0, 0)));
  EXPECT_EQ(CRect(0, 107, cxRight, 261), RectInParent(pFrame->m_wndRight.GetPane(1, 0)));
  EXPECT_EQ(CRect(0, 264, cxRight, cySplit), RectInParent(pFrame->m_wndRight.GetPane(2, 0)));
  int cyCur = 0, cyMin = 0;
  pFrame->m_wndRight.GetRowInfo(2, cyCur, cyMin);
  EXPECT_EQ(cySplit - 4 - 100 - 150 - 14, cyCur);
}

void SizeClient(int cx, int cy) {
  CTestFrame* pFrame = Frame();
  CRect rcWnd, rcClient;
  pFrame->GetWindowRect(&rcWnd);
  pFrame->GetClientRect(&rcClient);
  pFrame->SetWindowPos(NULL, 0, 0, cx + rcWnd.Width() - rcClient.Width(), cy + rcWnd.Height() - rcClient.Height(),
                       SWP_NOZORDER);
  Pump(100);
}

TEST(FrameProgram, PaneRectanglesFollowResizes) {
  SizeClient(800, 600);
  ExpectLayout(800, 600);
  SizeClient(1000, 720);
  ExpectLayout(1000, 720);
}

TEST(FrameProgram, CommandsRouteThroughFrameViewDocumentAndApplication) {
  CTestFrame* pFrame = Frame();
  pFrame->SetActiveView(static_cast<CView*>(pFrame->m_wndOuter.GetPane(0, 0)));
  g_count = Counters();
  pFrame->SendMessage(WM_COMMAND, ID_CMD_VIEW);
  pFrame->SendMessage(WM_COMMAND, ID_CMD_DOC);
  pFrame->SendMessage(WM_COMMAND, ID_CMD_APP);
  pFrame->SendMessage(WM_COMMAND, ID_CMD_FRAME);
  pFrame->SendMessage(WM_COMMAND, ID_CMD_BOTH);
  EXPECT_EQ(1, g_count.view);
  EXPECT_EQ(1, g_count.doc);
  EXPECT_EQ(1, g_count.app);
  EXPECT_EQ(1, g_count.frame);
  // The frame comes before the view.
  EXPECT_EQ(1, g_count.bothFrame);
  EXPECT_EQ(0, g_count.bothView);

  // Another active view: the left view's command finds no handler, the document's
  // still does (through the new view).
  pFrame->SetActiveView(static_cast<CView*>(pFrame->m_wndRight.GetPane(0, 0)));
  pFrame->SendMessage(WM_COMMAND, ID_CMD_VIEW);
  pFrame->SendMessage(WM_COMMAND, ID_CMD_DOC);
  EXPECT_EQ(1, g_count.view);
  EXPECT_EQ(2, g_count.doc);

  // A button of the dialog bar reaches the frame's map.
  ::SendMessage(::GetDlgItem(pFrame->m_wndBar.m_hWnd, IDC_BAR_GO), BM_CLICK, 0, 0);
  Pump(50);
  EXPECT_EQ(1, g_count.barGo);
}

TEST(FrameProgram, EnterInTheFormsEditReachesItsOk) {
  CTestFrame* pFrame = Frame();
  CTestForm* pForm = static_cast<CTestForm*>(pFrame->m_wndRight.GetPane(0, 0));
  pFrame->SetForegroundWindow();
  pFrame->SetActiveView(pForm);
  HWND hEdit = ::GetDlgItem(pForm->m_hWnd, IDC_FORM_EDIT);
  ASSERT_NE((HWND)NULL, hEdit);
  ::SetWindowTextA(hEdit, "typed text");
  // The keys are posted to the edit as a keyboard would send them to the focus; the
  // focus itself is not checked, since other programs on the test display may take it.
  ::SetFocus(hEdit);
  Pump(50);
  g_count.formOk = 0;
  ::PostMessage(hEdit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ::PostMessage(hEdit, WM_KEYUP, VK_RETURN, 0xC01C0001);
  ASSERT_TRUE(PumpUntil([] { return g_count.formOk > 0; }, 2000));
  EXPECT_EQ(1, g_count.formOk);
  EXPECT_STREQ("typed text", (LPCTSTR)pForm->m_strOkText);
}

TEST(FrameProgram, SplitterDrawsItsBarsThroughTheOverride) {
  CTestFrame* pFrame = Frame();
  CPaintedSplitter& split = pFrame->m_wndRight;
  split.calls.clear();
  split.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  Pump(50);
  CRect rc;
  split.GetClientRect(&rc);
  std::vector<CRect> bars;
  int nBorders = 0;
  for (const auto& c : split.calls) {
    if (!c.painted) continue;
    if (c.type == CSplitterWnd::splitBar) bars.push_back(c.rect);
    if (c.type == CSplitterWnd::splitBorder) ++nBorders;
  }
  ASSERT_EQ(2u, bars.size());
  EXPECT_EQ(CRect(0, 102, rc.right, 109), bars[0]);
  EXPECT_EQ(CRect(0, 259, rc.right, 266), bars[1]);
  EXPECT_EQ(3, nBorders);
  // The override's colour is on the screen between the panes.
  HDC hdc = ::GetDC(split.m_hWnd);
  COLORREF clr = ::GetPixel(hdc, rc.Width() / 2, 105);
  ::ReleaseDC(split.m_hWnd, hdc);
  EXPECT_EQ(RGB(200, 0, 0), clr);
}

TEST(FrameProgram, DraggingTheBarResizesTheColumns) {
  CTestFrame* pFrame = Frame();
  CSplitterWnd& outer = pFrame->m_wndOuter;
  int cxBefore = 0, cxMin = 0;
  outer.GetColumnInfo(0, cxBefore, cxMin);
  ASSERT_EQ(300, cxBefore);
  int x = 2 + 300 + 3;  // inside the gap after column 0
  outer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 50));
  outer.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, 50));
  outer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 60, 50));
  Pump(50);
  int cxAfter = 0;
  outer.GetColumnInfo(0, cxAfter, cxMin);
  EXPECT_EQ(300 + 60, cxAfter);
  EXPECT_EQ(CRect(0, 0, 364, RectInParent(&outer).Height()), RectInParent(outer.GetPane(0, 0)));
  EXPECT_EQ(367, RectInParent(&pFrame->m_wndRight).left);
  // A click beside the bar does not start a drag.
  outer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 50));
  outer.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 50));
  outer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 50));
  outer.GetColumnInfo(0, cxAfter, cxMin);
  EXPECT_EQ(360, cxAfter);
}

// The browser's event as the control raises it, handed to the view's sink: seven
// arguments, last first, each by reference.
TEST(FrameProgram, SinkUnpacksBeforeNavigate2AndWritesTheCancelFlag) {
  CTestHtml* pHtml = static_cast<CTestHtml*>(Frame()->m_wndRight.GetPane(1, 0));
  ASSERT_NE(nullptr, pHtml->GetBrowser());
  IConnectionPointContainer* pCPC = nullptr;
  ASSERT_EQ(S_OK, pHtml->GetBrowser()->QueryInterface(IID_IConnectionPointContainer, (void**)&pCPC));
  IConnectionPoint* pCP = nullptr;
  ASSERT_EQ(S_OK, pCPC->FindConnectionPoint(DIID_DWebBrowserEvents2, &pCP));
  pCPC->Release();
  IEnumConnections* pEnum = nullptr;
  ASSERT_EQ(S_OK, pCP->EnumConnections(&pEnum));
  pCP->Release();
  CONNECTDATA cd = {};
  ULONG nGot = 0;
  ASSERT_EQ(S_OK, pEnum->Next(1, &cd, &nGot));
  pEnum->Release();
  // Wine's enumerator hands out the connection's sink without adding the reference
  // that the caller would release: the test holds one of its own and releases only
  // that, or the view's sink would be freed while the view and the browser still
  // hold it (and the view would release it again when the frame closes).
  IDispatch* pSink = nullptr;
  ASSERT_EQ(S_OK, cd.pUnk->QueryInterface(IID_IDispatch, (void**)&pSink));

  struct Case {
    const wchar_t* url;
    VARIANT_BOOL expectCancel;
  } cases[] = {{L"http://example.test/blocked/page.htm", VARIANT_TRUE}, {L"http://example.test/ok.htm", VARIANT_FALSE}};
  for (const Case& c : cases) {
    pHtml->before.clear();
    VARIANT url, flags, target, post, headers, inner[5];
    for (VARIANT* v : {&url, &flags, &target, &post, &headers}) ::VariantInit(v);
    for (VARIANT& v : inner) ::VariantInit(&v);
    inner[0].vt = VT_BSTR;
    inner[0].bstrVal = ::SysAllocString(c.url);
    inner[1].vt = VT_I4;
    inner[1].lVal = 0x40;
    inner[2].vt = VT_BSTR;
    inner[2].bstrVal = ::SysAllocString(L"_top");
    SAFEARRAY* psa = ::SafeArrayCreateVector(VT_UI1, 0, 5);
    BYTE* pData = nullptr;
    ::SafeArrayAccessData(psa, (void**)&pData);
    memcpy(pData, "x=\0\1y", 5);
    ::SafeArrayUnaccessData(psa);
    inner[3].vt = VT_ARRAY | VT_UI1;
    inner[3].parray = psa;
    inner[4].vt = VT_BSTR;
    inner[4].bstrVal = ::SysAllocString(L"Referer: x\r\n");
    VARIANT* outer[5] = {&url, &flags, &target, &post, &headers};
    for (int i = 0; i < 5; ++i) {
      outer[i]->vt = VT_BYREF | VT_VARIANT;
      outer[i]->pvarVal = &inner[i];
    }
    VARIANT_BOOL bCancel = VARIANT_FALSE;
    VARIANT args[7];
    for (VARIANT& v : args) ::VariantInit(&v);
    args[6].vt = VT_DISPATCH;
    args[6].pdispVal = nullptr;
    args[5] = url;
    args[4] = flags;
    args[3] = target;
    args[2] = post;
    args[1] = headers;
    args[0].vt = VT_BYREF | VT_BOOL;
    args[0].pboolVal = &bCancel;
    DISPPARAMS dp = {args, NULL, 7, 0};
    EXPECT_EQ(S_OK, pSink->Invoke(250, IID_NULL, 0, DISPATCH_METHOD, &dp, NULL, NULL, NULL));
    for (VARIANT& v : inner) ::VariantClear(&v);
    ASSERT_EQ(1u, pHtml->before.size());
    const NavRecord& r = pHtml->before[0];
    EXPECT_EQ(0x40u, r.flags);
    EXPECT_EQ("_top", r.target);
    EXPECT_EQ("Referer: x\r\n", r.headers);
    EXPECT_EQ(std::vector<BYTE>({'x', '=', 0, 1, 'y'}), r.post);
    EXPECT_EQ(c.expectCancel, bCancel);
  }
  pSink->Release();
}

TEST(FrameProgram, BeforeNavigate2CancelsAndAllowedPagesAreFetched) {
  std::string base = BaseUrl();
  ASSERT_FALSE(base.empty()) << "DORQ_HTTP_FIXTURE does not name a running server";
  CTestHtml* pHtml = static_cast<CTestHtml*>(Frame()->m_wndRight.GetPane(1, 0));
  ASSERT_NE(nullptr, pHtml->GetBrowser());
  pHtml->before.clear();

  // Refused by the handler: the request never reaches the server.
  std::string blocked = base + "/blocked.html";
  pHtml->Navigate2(blocked.c_str(), 0, NULL, "X-Test: 1\r\n");
  ASSERT_TRUE(PumpUntil([&] { return !pHtml->before.empty(); }, 10000));
  EXPECT_EQ(blocked, pHtml->before[0].url);
  EXPECT_NE(std::string::npos, pHtml->before[0].headers.find("X-Test: 1"));
  Pump(500);

  // Allowed: really fetched, and the browser reports the navigation's end.
  std::string allowed = base + "/allowed.html";
  pHtml->Navigate2(allowed.c_str());
  EXPECT_TRUE(PumpUntil([] { return ServerLog().find("GET /allowed.html") != std::string::npos; }, 10000));
  EXPECT_TRUE(PumpUntil(
      [&] { return !pHtml->completed.empty() || !pHtml->documents.empty() || !pHtml->errors.empty(); }, 10000));
  std::string log = ServerLog();
  EXPECT_NE(std::string::npos, log.find("GET /allowed.html")) << log;
  EXPECT_EQ(std::string::npos, log.find("/blocked.html")) << log;
  ASSERT_GE(pHtml->before.size(), 2u);
  EXPECT_EQ(allowed, pHtml->before.back().url);
  printf("events: %u before, %u complete, %u document, %u error\n", (unsigned)pHtml->before.size(),
         (unsigned)pHtml->completed.size(), (unsigned)pHtml->documents.size(), (unsigned)pHtml->errors.size());
  LPDISPATCH pDoc = pHtml->GetHtmlDocument();
  if (pDoc != nullptr) pDoc->Release();
}

TEST(FrameProgram, ClosingTheMainFrameEndsTheProgram) {
  if (const char* hold = getenv("DORQ_FRAME_HOLD")) Pump((DWORD)atoi(hold) * 1000);
  CTestFrame* pFrame = Frame();
  HWND hFrame = pFrame->m_hWnd;
  pFrame->PostMessage(WM_CLOSE);
  bool bQuit = false;
  DWORD start = ::GetTickCount();
  while (!bQuit && ::GetTickCount() - start < 3000) {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        bQuit = true;
        break;
      }
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
      }
    }
    ::Sleep(10);
  }
  EXPECT_TRUE(bQuit);
  EXPECT_FALSE(::IsWindow(hFrame));
  EXPECT_EQ(nullptr, AfxGetApp()->m_pMainWnd);
  EXPECT_EQ(0, CTestDoc::s_nLive);
}

}  // namespace
