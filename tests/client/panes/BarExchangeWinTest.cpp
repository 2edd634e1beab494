// The control bar, the advert pane and the prize-exchange dialog on real windows
// under Wine: the bar's buttons at two screen widths and their commands, the pictures
// of the program, the two web surfaces navigating on entering the table (asked of a
// local web server), and the exchange dialog's place, page, filter, skins, messages
// and closing.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <afxext.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/GameApp.h"
#include "client/panes/AdvertView.h"
#include "client/panes/ChatBarResources.h"
#include "client/panes/ChatMessages.h"
#include "client/panes/ExchangeDlg.h"
#include "client/panes/GameCtrlBar.h"
#include "tests/client/AppWinTestSupport.h"
#include "tests/client/panes/PaneTestSupport.h"
#include "tests/support/WindowPump.h"
#include "tests/ui/HtmlTestSupport.h"

using htmltest::WebServer;

namespace {

int g_screenWidth = 1280;

class CTestCtrlBar : public CGameCtrlBar {
protected:
  int GetScreenWidth() const override { return g_screenWidth; }
};

// A frame with the control bar on top and the advert pane below it; it counts the
// bar's commands.
class CBarFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CBarFrame)

public:
  CTestCtrlBar bar;
  int commands[4] = {0, 0, 0, 0};  // rules, settings, help, exit

protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    return bar.CreateBar(this, IDD_CTRLBAR) ? 0 : -1;
  }
  afx_msg void OnRules() { ++commands[0]; }
  afx_msg void OnSettings() { ++commands[1]; }
  afx_msg void OnHelp() { ++commands[2]; }
  afx_msg void OnExit() { ++commands[3]; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CBarFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(IDC_BAR_RULES, OnRules)
  ON_COMMAND(IDC_BAR_SETTINGS, OnSettings)
  ON_COMMAND(IDC_BAR_HELP, OnHelp)
  ON_COMMAND(IDC_BAR_EXIT, OnExit)
END_MESSAGE_MAP()

CBarFrame* MakeBarFrame(int width) {
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CAdvertView);
  CBarFrame* frame = new CBarFrame;
  // Shown without taking the activation from whatever window another test uses.
  if (!frame->Create(NULL, "bar", WS_POPUP | WS_BORDER, CRect(panetest::kOffScreen, 40, panetest::kOffScreen + width, 340),
                     NULL, NULL, WS_EX_NOACTIVATE, &context))
    return nullptr;
  frame->InitialUpdateFrame(NULL, FALSE);
  frame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  frame->ShowWindow(SW_SHOWNOACTIVATE);
  PumpUntil([&] { return frame->bar.IsInitialised(); }, 5000);
  PumpFor(50);
  return frame;
}

CRect ChildRect(CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

class AppRecords : public ::testing::Test {
protected:
  void SetUp() override {
    AfxOleInit();
    ResetLaunchParams(&theApp.Launch);
    theApp.Launch.GameId = 31;
    theApp.Launch.UserId = 4242;
    memset(&theApp.Room, 0, sizeof theApp.Room);
    ini.reset(new panetest::CTempFolder("dorqini"));
    theApp.GameIniPath = (ini->Path() + "dorq.ini").c_str();
  }
  void TearDown() override { theApp.GameIniPath.Empty(); }
  std::unique_ptr<panetest::CTempFolder> ini;
};

typedef AppRecords CtrlBar;

TEST_F(CtrlBar, ButtonsSpreadOverTheRestAtBothScreenSizes) {
  for (int width : {800, 1280}) {
    g_screenWidth = width;
    CBarFrame* frame = MakeBarFrame(width);
    ASSERT_NE(nullptr, frame);
    CGameCtrlBar& bar = frame->bar;
    const int edge = width * 3 / 4 + 2;
    EXPECT_EQ(edge, bar.GetBannerRightEdge()) << width;
    EXPECT_EQ(CRect(0, 2, edge, 60), ChildRect(bar, bar.GetBanner())) << width;
    CRect help;
    bar.GetButton(2).GetClientRect(&help);
    EXPECT_EQ(help.Width(), bar.GetButtonWidth());
    CRect client;
    bar.GetClientRect(&client);
    int lefts[4];
    CtrlBarButtonLefts(client.Width(), edge, bar.GetButtonWidth(), lefts);
    for (int i = 0; i < 4; ++i) {
      CImageButton& b = bar.GetButton(i);
      EXPECT_TRUE(b.IsWindowVisible()) << width << " button " << i;
      CRect r = ChildRect(bar, b);
      EXPECT_EQ(lefts[i], r.left) << width << " button " << i;
      EXPECT_EQ(3, r.top);
      if (i > 0) {
        EXPECT_GT(r.left, ChildRect(bar, bar.GetButton(i - 1)).right) << "apart";
      }
    }
    EXPECT_GT(lefts[0], edge) << "right of the banner";
    EXPECT_LE(ChildRect(bar, bar.GetButton(3)).right, client.Width());
    // The bar's steel blue between the banner and the buttons, and the pictures'
    // own steel blue around their icons.
    int w = 0, h = 0;
    std::vector<DWORD> shot = panetest::CaptureWindow(bar.m_hWnd, &w, &h);
    ASSERT_GT(w, edge + 2);
    EXPECT_EQ(47, bar.GetButtonWidth()) << "the pictures' width";
    EXPECT_EQ(RGB(92, 131, 163), panetest::PixelAt(shot, w, w - 2, 30)) << width;
    CRect rules = ChildRect(bar, bar.GetButton(0));
    COLORREF corner = panetest::PixelAt(shot, w, rules.left + 1, rules.top + 1);
    EXPECT_LE(abs(GetRValue(corner) - 92) + abs(GetGValue(corner) - 131) + abs(GetBValue(corner) - 164), 12)
        << "the picture's ground";
    panetest::SaveShot(frame->m_hWnd, width == 800 ? "control_bar_800" : "control_bar_1280");

    // Each button's command reaches the frame; help's does nothing more.
    // (As the bar hears them: a real click would activate the test's frame.)
    for (int i = 0; i < 4; ++i)
      bar.SendMessage(WM_COMMAND, MAKEWPARAM(bar.GetButton(i).GetDlgCtrlID(), BN_CLICKED), 0);
    PumpFor(50);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(1, frame->commands[i]) << width << " button " << i;

    // A bar narrower than the banner and four buttons keeps the buttons' places.
    CRect before = ChildRect(bar, bar.GetButton(3));
    frame->SetWindowPos(NULL, 0, 0, edge + 2 * bar.GetButtonWidth(), 300, SWP_NOMOVE | SWP_NOZORDER);
    PumpFor(50);
    EXPECT_EQ(before, ChildRect(bar, bar.GetButton(3))) << width;
    frame->DestroyWindow();
    PumpFor(50);
  }
}

TEST_F(CtrlBar, BannerAndAdvertNavigateOnEnteringTheTable) {
  WebServer server("DORQ_HTTP_ALLOWED");
  ASSERT_TRUE(server.Running());
  strcpy(theApp.Room.AdvertHost, server.Host().c_str());
  // Only what this test makes the browser ask counts.
  const size_t before = server.Log().size();
  auto asked = [&](const char* request) { return server.Log().find(request, before) != std::string::npos; };
  g_screenWidth = 1280;
  CBarFrame* frame = MakeBarFrame(1280);
  ASSERT_NE(nullptr, frame);
  CAdvertView* advert = DYNAMIC_DOWNCAST(CAdvertView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(nullptr, advert);
  PumpFor(200);
  EXPECT_FALSE(asked("/advert/")) << "blank until the table is entered";
  EXPECT_TRUE(advert->GetPageUrl().IsEmpty());

  // The frame posts it to both.
  advert->PostMessage(WM_GAME_ENTERED);
  frame->bar.PostMessage(WM_GAME_ENTERED);
  EXPECT_TRUE(PumpUntil([&] { return asked("GET /advert/window/31/qd.htm"); }, 10000))
      << server.Log();
  EXPECT_TRUE(PumpUntil([&] { return asked("GET /advert/banner/31/qd.htm"); }, 10000))
      << server.Log();
  EXPECT_STREQ(server.Url("/advert/window/31/qd.htm").c_str(), (LPCTSTR)advert->GetPageUrl());

  // Configured pages win; a blank one counts as none.
  ::WritePrivateProfileStringA("ADVERT", "WWW3", ("  " + server.Url("/mine.htm") + " ").c_str(), theApp.GameIniPath);
  ::WritePrivateProfileStringA("ADVERT", "WWW1", "    ", theApp.GameIniPath);
  advert->SendMessage(WM_GAME_ENTERED);
  frame->bar.SendMessage(WM_GAME_ENTERED);
  EXPECT_TRUE(PumpUntil([&] { return asked("GET /mine.htm"); }, 10000));
  EXPECT_STREQ(server.Url("/mine.htm").c_str(), (LPCTSTR)advert->GetPageUrl());
  EXPECT_STREQ(server.Url("/advert/banner/31/qd.htm").c_str(), (LPCTSTR)frame->bar.GetBannerUrl());
  frame->DestroyWindow();
  PumpFor(50);
}

TEST_F(CtrlBar, AHostThatIsNoHostLoadsNoAdvertAndNoBanner) {
  WebServer server("DORQ_HTTP_ALLOWED");
  ASSERT_TRUE(server.Running());
  const size_t before = server.Log().size();
  g_screenWidth = 1280;
  CBarFrame* frame = MakeBarFrame(1280);
  ASSERT_NE(nullptr, frame);
  CAdvertView* advert = DYNAMIC_DOWNCAST(CAdvertView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(nullptr, advert);
  // Each would still reach the test server if it were put into the address.
  const std::string hosts[] = {server.Host() + "/x", server.Host() + "\x01", server.Host() + " ",
                               "nobody@" + server.Host()};
  for (const std::string& host : hosts) {
    memset(theApp.Room.AdvertHost, 0, sizeof theApp.Room.AdvertHost);
    strncpy(theApp.Room.AdvertHost, host.c_str(), sizeof theApp.Room.AdvertHost - 1);
    advert->SendMessage(WM_GAME_ENTERED);
    frame->bar.SendMessage(WM_GAME_ENTERED);
    EXPECT_TRUE(advert->GetPageUrl().IsEmpty()) << host << ": " << (LPCTSTR)advert->GetPageUrl();
    EXPECT_TRUE(frame->bar.GetBannerUrl().IsEmpty()) << host << ": " << (LPCTSTR)frame->bar.GetBannerUrl();
  }
  PumpFor(1500);
  EXPECT_EQ(std::string::npos, server.Log().find("/advert/", before)) << server.Log();
  frame->DestroyWindow();
  PumpFor(50);
}

// The bitmap resource's header and pixels, read from the program's resources.
struct DibResource {
  BITMAPINFOHEADER header = {};
  std::vector<COLORREF> pixels;
  bool Load(UINT id) {
    HRSRC found = ::FindResourceA(NULL, MAKEINTRESOURCEA(id), (LPCSTR)RT_BITMAP);
    if (found == NULL) return false;
    const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(NULL, found)));
    memcpy(&header, data, sizeof header);
    HDC screen = ::GetDC(NULL);
    HBITMAP bitmap = ::LoadBitmapA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(id));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = header.biWidth;
    info.bmiHeader.biHeight = -header.biHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> raw((size_t)header.biWidth * header.biHeight);
    ::GetDIBits(screen, bitmap, 0, header.biHeight, raw.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::ReleaseDC(NULL, screen);
    for (DWORD v : raw) pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    return true;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (COLORREF p : pixels) n += p == c;
    return n;
  }
  int CountLight() const {
    int n = 0;
    for (COLORREF p : pixels) n += GetRValue(p) > 200 && GetGValue(p) > 200 && GetBValue(p) > 200;
    return n;
  }
};

TEST(ChatBarPictures, SizesDepthsAndKeyColours) {
  for (UINT id : {IDB_BAR_SETTINGS, IDB_BAR_EXIT, IDB_BAR_HELP, IDB_BAR_RULES}) {
    DibResource dib;
    ASSERT_TRUE(dib.Load(id)) << id;
    EXPECT_EQ(47, dib.header.biWidth) << id;
    EXPECT_EQ(56, dib.header.biHeight) << id;
    EXPECT_EQ(8, dib.header.biBitCount) << id;
    EXPECT_EQ(0, dib.Count(RGB(255, 0, 0))) << id << ": the bar's transparent red";
    EXPECT_GT(dib.CountLight(), 80) << id << ": a light icon and caption";
    EXPECT_GT(dib.Count(RGB(92, 131, 164)), 500) << id << ": on the bar's steel blue";
  }
  DibResource close;
  ASSERT_TRUE(close.Load(IDB_EXCHANGE_CLOSE));
  EXPECT_EQ(34, close.header.biWidth);
  EXPECT_EQ(23, close.header.biHeight);
  EXPECT_EQ(0, close.Count(RGB(255, 0, 255)));
  HICON face = (HICON)::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_CHAT_FACE), IMAGE_ICON, 0, 0, 0);
  ASSERT_NE((HICON)NULL, face);
  ICONINFO info;
  ASSERT_TRUE(::GetIconInfo(face, &info));
  BITMAP bm;
  ::GetObjectA(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(16, bm.bmWidth);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  ::DestroyIcon(face);
}

// ---- the prize-exchange dialog ----

const COLORREF kTopSkin = RGB(30, 60, 200);
const COLORREF kSideSkin = RGB(20, 160, 40);

class CTestExchangeDlg : public CExchangeDlg {
public:
  std::string skins;
  std::string allowList;

protected:
  CString GetSkinFolder() const override { return skins.c_str(); }
  CString GetAllowListFile() const override { return allowList.c_str(); }
  const BYTE* GetAllowListKey() const override { return htmltest::kTestKey; }
  int GetShowCommand() const override { return SW_SHOWNOACTIVATE; }
};

class ExchangeDialog : public AppRecords {
protected:
  void SetUp() override {
    AppRecords::SetUp();
    ASSERT_TRUE(allowed.Running());
    ASSERT_TRUE(refused.Running());
    folder.reset(new panetest::CTempFolder("dorqexch"));
    // Three of the four borders: the bottom one is missing.
    folder->WriteFile("ExchAct_Top.bmp", panetest::MakeBmp(58, 3, kTopSkin, false));
    folder->WriteFile("ExchAct_Left.bmp", panetest::MakeBmp(1, 48, kSideSkin, false));
    folder->WriteFile("ExchAct_Right.bmp", panetest::MakeBmp(1, 48, kSideSkin, false));
    list.reset(new htmltest::AllowListFile({htmltest::Record(allowed.Host())}));
    dlg.skins = folder->Path();
    dlg.allowList = list->path();
  }
  void TearDown() override {
    dlg.Close();
    PumpFor(50);
    EXPECT_EQ(0, CExchangeDlg::GetPendingNavigateCount()) << "every address handed over is freed";
    EXPECT_EQ(0, CLinkCommand::GetLiveCount());
    AppRecords::TearDown();
  }
  WebServer allowed{"DORQ_HTTP_ALLOWED"};
  WebServer refused{"DORQ_HTTP_REFUSED"};
  std::unique_ptr<panetest::CTempFolder> folder;
  std::unique_ptr<htmltest::AllowListFile> list;
  CTestExchangeDlg dlg;
};

TEST_F(ExchangeDialog, OpensItsPageOverTheTableAndKeepsToTheAllowList) {
  std::string page = allowed.Url("/Activity/Index?activityId=5&_t=77&uid=4242&sign=s");
  // A table pane reaching past the screen's left edge: the dialog starts at x 0.
  ASSERT_TRUE(dlg.OpenOn(CRect(-400, 60, 500, 1024), page.c_str()));
  EXPECT_TRUE(dlg.IsShown());
  CRect rect;
  dlg.GetWindowRect(&rect);
  EXPECT_EQ(CRect(0, 312, 580, 772), rect);
  // Off the screen from here on, where it covers no other test's window.
  dlg.SetWindowPos(NULL, panetest::kOffScreen, 312, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  dlg.GetWindowRect(&rect);
  EXPECT_EQ(1, CExchangeDlg::GetPendingNavigateCount()) << "posted, not yet taken";
  ASSERT_TRUE(PumpUntil([&] { return allowed.Log().find("GET /Activity/Index?activityId=5&_t=77") !=
                                     std::string::npos; },
                        10000))
      << allowed.Log();
  EXPECT_EQ(0, CExchangeDlg::GetPendingNavigateCount());
  EXPECT_STREQ(page.c_str(), (LPCTSTR)dlg.GetPageUrl());
  EXPECT_TRUE(dlg.GetPage().IsLinkFilterOn());
  EXPECT_EQ(CRect(5, 30, 575, 456), ChildRect(dlg, dlg.GetPage()));
  EXPECT_TRUE(dlg.GetPage().IsWindowVisible());
  EXPECT_EQ(CRect(540, 1, 572, 22), ChildRect(dlg, dlg.GetCloseButton()));

  // A host off the allow list is never asked.
  dlg.GetPage().Navigate2(refused.Url("/Activity/Index").c_str());
  PumpFor(1500);
  EXPECT_FALSE(refused.WasAsked()) << refused.Log();

  // The borders that loaded and the title; the missing bottom is not painted.
  int w = 0, h = 0;
  std::vector<DWORD> shot = panetest::CaptureWindow(dlg.m_hWnd, &w, &h);
  ASSERT_EQ(580, w);
  EXPECT_EQ(kTopSkin, panetest::PixelAt(shot, w, 300, 2));
  EXPECT_EQ(kSideSkin, panetest::PixelAt(shot, w, 2, 200));
  EXPECT_EQ(kSideSkin, panetest::PixelAt(shot, w, 577, 200));
  EXPECT_NE(kTopSkin, panetest::PixelAt(shot, w, 300, 458));
  int ink = 0;
  for (int y = 7; y < 22; ++y)
    for (int x = 8; x < 70; ++x) ink += panetest::PixelAt(shot, w, x, y) == RGB(0, 0, 0);
  EXPECT_GT(ink, 20) << "the title in black";
  panetest::SaveShot(dlg.m_hWnd, "exchange_dialog");

  // Dragged from any point of its client area.
  EXPECT_EQ(HTCAPTION, dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rect.left + 300, rect.top + 12)));
}

TEST_F(ExchangeDialog, StrayMessagesLinkCommandsAndClosing) {
  ASSERT_TRUE(dlg.OpenOn(CRect(2 * panetest::kOffScreen, 0, 0, 800), allowed.Url("/Activity/Index?activityId=1").c_str()));
  dlg.SetWindowPos(NULL, panetest::kOffScreen, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpUntil([&] { return !dlg.GetPageUrl().IsEmpty(); }, 5000);
  CString first = dlg.GetPageUrl();
  // A navigate message that no PostNavigate made names nothing to free or open.
  static char notOurs[] = "http://evil.example/";
  dlg.SendMessage(WM_EXCHANGE_NAVIGATE, (WPARAM)notOurs, 0);
  dlg.SendMessage(WM_EXCHANGE_NAVIGATE, (WPARAM)0x12345678, 0);
  EXPECT_STREQ((LPCTSTR)first, (LPCTSTR)dlg.GetPageUrl());
  // A page-close link: the dialog deletes the command and stays open.
  CLinkCommand* command = new CLinkCommand(&dlg.GetPage(), "vltapp://memberclose/");
  ASSERT_TRUE(command->PostTo(dlg.m_hWnd));
  PumpFor(50);
  EXPECT_EQ(0, CLinkCommand::GetLiveCount());
  EXPECT_TRUE(dlg.IsShown());

  // An address still queued when the window goes is freed with it.
  EXPECT_TRUE(dlg.PostNavigate(allowed.Url("/Activity/Index?activityId=2").c_str()));
  EXPECT_EQ(1, CExchangeDlg::GetPendingNavigateCount());
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXCHANGE_CLOSE, BN_CLICKED), 0);
  EXPECT_FALSE(dlg.IsOpen()) << "the close button destroys the window";
  EXPECT_EQ(0, CExchangeDlg::GetPendingNavigateCount());
  // Once closed nothing is shown, posted or destroyed again.
  dlg.ShowAndRedraw();
  EXPECT_FALSE(dlg.PostNavigate("http://x/"));
  EXPECT_EQ(0, CExchangeDlg::GetPendingNavigateCount());
  dlg.Close();
  // And it opens afresh.
  ASSERT_TRUE(dlg.OpenOn(CRect(0, 0, 1000, 800), allowed.Url("/Activity/Index?activityId=3").c_str()));
  dlg.SetWindowPos(NULL, panetest::kOffScreen, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] { return dlg.GetPageUrl().Find("activityId=3") >= 0; }, 5000));
}

}  // namespace
