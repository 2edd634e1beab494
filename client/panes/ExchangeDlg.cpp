/*
 * Runs the exchange popup from creation to teardown. The window is placed, skinned and shown
 * first, without a page; the HTML control is made only when the first address message is handled.
 * Each address travels as a heap copy that is entered in one process-wide list before it is
 * posted, and whoever takes it out of that list frees it. Painting, printing and sizing draw on
 * the same layout functions, so the borders, title and controls keep to one set of rectangles.
 */
#include "client/panes/ExchangeDlg.h"

#include <cstring>

#include "client/GameApp.h"
#include "client/panes/ChatBarResources.h"
#include "client/panes/ExchangeLayout.h"
#include "net/HandOutList.h"
#include "net/LobbyPaths.h"

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
  ON_MESSAGE(WM_EXCHANGE_NAVIGATE, OnNavigate)
  ON_MESSAGE(WM_LINK_COMMAND, OnLinkCommand)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_NCHITTEST()
  ON_BN_CLICKED(IDC_EXCHANGE_CLOSE, OnCloseButton)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// In the order of the ExchangeSkin values: one index picks the file, the image and the rectangle
// it is stretched to.
const char* const kSkinFiles[EXCH_SKIN_COUNT] = {"ExchAct_Top.bmp", "ExchAct_Bottom.bmp", "ExchAct_Left.bmp",
                                                 "ExchAct_Right.bmp"};
const COLORREF kCloseTransparent = 0xFF00FF;  // magenta: not in the picture
const char kTitle[] = "奖品兑换";

// The page addresses handed over by PostNavigate and not yet taken.
CHandOutList& Pending() {
  static CHandOutList pending;
  return pending;
}

// Copies the terminator too (n + 1 bytes) and lists the copy before the caller posts it, so the
// handler can find it.
char* NewPending(LPCTSTR url) {
  size_t n = strlen(url);
  char* copy = new char[n + 1];
  memcpy(copy, url, n + 1);
  Pending().Add(copy);
  return copy;
}

// The copy that wParam names, taken out of the list; null for any other value.
char* TakePending(WPARAM wParam) { return Pending().TakeAs<char>(wParam); }

}  // namespace

CExchangeDlg::CExchangeDlg(CWnd* pParent)
    : CDialog(IDD_EXCHANGE, pParent), m_tableRect(0, 0, 0, 0), m_bHasTableRect(FALSE) {
  // Made once and used by each Paint; the negative height asks for 13-unit characters, not 13-unit
  // cells.
  m_titleFont.CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, OUT_STRING_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY,
                         FIXED_PITCH, "宋体");
}

// The window must go while this is still a CExchangeDlg: in a base destructor, this class's
// OnDestroy would no longer run and queued addresses would stay in the list.
CExchangeDlg::~CExchangeDlg() {
  if (IsOpen()) DestroyWindow();
}

CExchangeDlg* CExchangeDlg::Open(const CRect& tablePane) {
  CExchangeDlg* dlg = new CExchangeDlg;
  if (!dlg->ShowOn(tablePane)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

BOOL CExchangeDlg::ShowOn(const CRect& tablePane) {
  // Must precede Create, because OnInitDialog reads the rectangle during creation.
  SetTableRect(tablePane);
  if (!Create()) return FALSE;
  ShowAndRedraw();
  return TRUE;
}

BOOL CExchangeDlg::OpenOn(const CRect& tablePane, LPCTSTR url) {
  if (!ShowOn(tablePane)) return FALSE;
  PostNavigate(url);
  return TRUE;
}

BOOL CExchangeDlg::Create(CWnd* pParent) { return CDialog::Create(IDD_EXCHANGE, pParent); }

int CExchangeDlg::GetPendingNavigateCount() { return (int)Pending().GetCount(); }

void CExchangeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_EXCHANGE_CLOSE, m_close);
}

CString CExchangeDlg::GetSkinFolder() const {
  CGameApp* app = CGameApp::Get();
  // The stored folder wins and the computed one is used when it is empty. The skin path is
  // appended without a separator, so the folder has to end in a backslash. With no folder, the
  // borders are not loaded.
  CString exe = app != nullptr ? (app->ExeFolder.IsEmpty() ? app->GetExeFolder() : app->ExeFolder) : CString();
  if (exe.IsEmpty()) return CString();
  return exe + "skins\\skin1\\";
}

CString CExchangeDlg::GetAllowListFile() const { return GetAdvertDomainFilePath(); }

const BYTE* CExchangeDlg::GetAllowListKey() const {
  CGameApp* app = CGameApp::Get();
  return app != nullptr ? app->GetDomainKey() : nullptr;
}

BOOL CExchangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect table = m_tableRect;
  if (!m_bHasTableRect) {
    CWnd* main = AfxGetMainWnd();
    // The dialog itself can be what AfxGetMainWnd returns; it is ruled out so that the window is
    // not centred on itself, and the whole screen is used instead.
    if (main != nullptr && main->GetSafeHwnd() != NULL && main->GetSafeHwnd() != m_hWnd)
      main->GetWindowRect(&table);
    else
      table = CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  }
  CPoint origin = ExchangeDialogOrigin(table);
  SetWindowPos(NULL, origin.x, origin.y, kExchangeWidth, kExchangeHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  CString folder = GetSkinFolder();
  for (int i = 0; i < EXCH_SKIN_COUNT; ++i) {
    // A border that does not load stays empty and is not drawn.
    if (!folder.IsEmpty()) m_skins[i].Load(folder + kSkinFiles[i], CXIMAGE_FORMAT_BMP);
  }
  m_close.SetFlatLook(FALSE, FALSE);
  m_close.SetBitmapImages(IDB_EXCHANGE_CLOSE, kCloseTransparent, IDB_EXCHANGE_CLOSE, kCloseTransparent, TRUE);
  PlaceControls();
  return TRUE;
}

void CExchangeDlg::ShowAndRedraw() {
  if (!IsOpen()) return;
  ShowWindow(GetShowCommand());
  // RDW_UPDATENOW paints before the call returns, so the window is drawn even if the caller does
  // not get back to its message loop for a while.
  RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CExchangeDlg::Close() {
  if (!IsOpen()) return;
  ShowWindow(SW_HIDE);
  DestroyWindow();
}

BOOL CExchangeDlg::PostNavigate(LPCTSTR url) {
  if (!IsOpen() || url == NULL) return FALSE;
  char* copy = NewPending(url);
  if (PostMessage(WM_EXCHANGE_NAVIGATE, (WPARAM)copy, 0)) return TRUE;
  // Taking the copy back also clears its list entry; deleting the pointer alone would leave a
  // stale address listed.
  delete[] TakePending((WPARAM)copy);
  return FALSE;
}

// The value is looked up in the list before it is read as text. The CString holds its own copy, so
// the buffer is freed before the page is opened.
LRESULT CExchangeDlg::OnNavigate(WPARAM wParam, LPARAM) {
  char* text = TakePending(wParam);
  if (text == nullptr) return 0;
  CString url(text);
  delete[] text;
  OpenPage(url);
  return 0;
}

// The control replaces the template's static on the first address and is reused for later ones.
// Filter, allow list and key are set before Navigate2, so they are in place when the navigation
// starts. If the control cannot be made, m_strPage keeps its old value.
void CExchangeDlg::OpenPage(const CString& url) {
  if (m_page.m_hWnd == NULL) {
    if (!m_page.ReplaceStatic(IDC_EXCHANGE_PAGE, this)) return;
  }
  m_page.EnableLinkFilter(TRUE);
  m_page.SetAllowListFile(GetAllowListFile());
  m_page.SetAllowListKey(GetAllowListKey());
  m_page.SetNotifyParent(1);
  m_strPage = url;
  m_page.Navigate2(url, 0, NULL, NULL, NULL, 0);
  PlaceControls();
}

// Size messages can arrive before the controls have windows, hence the handle tests. OpenPage
// calls this again because its control may be newer than the last size message.
void CExchangeDlg::PlaceControls() {
  if (m_page.m_hWnd != NULL) {
    CRect page = ExchangePageRect();
    m_page.SetWindowPos(NULL, page.left, page.top, page.Width(), page.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  if (m_close.m_hWnd != NULL) {
    CRect close = ExchangeCloseRect();
    m_close.SetWindowPos(NULL, close.left, close.top, close.Width(), close.Height(), SWP_NOZORDER);
  }
}

void CExchangeDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  PlaceControls();
}

void CExchangeDlg::OnPaint() {
  CPaintDC dc(this);
  Paint(&dc);
}

LRESULT CExchangeDlg::OnPrintClient(WPARAM wParam, LPARAM lParam) {
  CDC* pDC = CDC::FromHandle((HDC)wParam);
  if (pDC == nullptr) return 0;
  if (lParam & PRF_ERASEBKGND) SendMessage(WM_ERASEBKGND, wParam);
  Paint(pDC);
  return 0;
}

void CExchangeDlg::Paint(CDC* pDC) {
  for (int i = 0; i < EXCH_SKIN_COUNT; ++i) m_skins[i].Draw(pDC->m_hDC, ExchangeSkinRect(i), nullptr, false);
  COLORREF oldColour = pDC->SetTextColor(RGB(0, 0, 0));
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* oldFont = pDC->SelectObject(&m_titleFont);
  CPoint title = ExchangeTitleOrigin();
  pDC->TextOut(title.x, title.y, kTitle, (int)strlen(kTitle));
  // The old font goes back in because m_titleFont must not stay selected in a device context that
  // it may not outlive.
  pDC->SelectObject(oldFont);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColour);
}

// The point is in screen coordinates, so the client rectangle is converted first. HTCAPTION makes
// Windows drag the window as if by a title bar; the child windows get their own hit tests.
LRESULT CExchangeDlg::OnNcHitTest(CPoint point) {
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  if (client.PtInRect(point)) return HTCAPTION;
  return CDialog::OnNcHitTest(point);
}

LRESULT CExchangeDlg::OnLinkCommand(WPARAM wParam, LPARAM) {
  // A page-close link: the command is ours to delete; the dialog stays open.
  delete CLinkCommand::FromWParam(wParam);
  return 0;
}

void CExchangeDlg::OnCloseButton() { Close(); }

void CExchangeDlg::OnDestroy() {
  // Both queues are emptied while the window handle is still valid, since the messages are
  // searched for by that handle.
  CLinkCommand::DiscardQueued(m_hWnd);
  // Addresses still queued for this window are freed with it.
  MSG msg;
  while (::PeekMessageA(&msg, m_hWnd, WM_EXCHANGE_NAVIGATE, WM_EXCHANGE_NAVIGATE, PM_REMOVE))
    delete[] TakePending(msg.wParam);
  CDialog::OnDestroy();
}
