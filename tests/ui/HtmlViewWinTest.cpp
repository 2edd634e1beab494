// The HTML views under Wine: the control that takes a placeholder's place, the
// allow list read from its file, and the link filter against real navigation to two
// local web servers (DORQ_HTTP_ALLOWED, DORQ_HTTP_REFUSED), whose request logs tell
// what the browser fetched. Pages stay blank without Gecko; navigation is real.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/AesCipher.h"
#include "tests/net/HexBytes.h"
#include "tests/support/WindowPump.h"
#include "tests/ui/HtmlTestSupport.h"
#include "ui/HtmlCtrl.h"

namespace {

using htmltest::AllowListFile;
using htmltest::WebServer;
using htmltest::kTestKey;

typedef htmltest::CRecordingNavigation<CHtmlCtrl> CRecordingHtml;

const UINT kPlaceholder = 3002;

// A popup with a static placeholder, as a dialog's template has it.
class PlaceholderHost {
public:
  PlaceholderHost() {
    AfxOleInit();
    EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), "html host",
                             WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 300, 420, 260, NULL, NULL));
    ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 400, 230, wnd.m_hWnd,
                      (HMENU)(UINT_PTR)kPlaceholder, ::GetModuleHandle(NULL), NULL);
  }
  ~PlaceholderHost() { wnd.DestroyWindow(); }
  CWnd wnd;
};

TEST(HtmlCtrl, TakesThePlaceholdersPlaceAndStaysItsOwners) {
  PlaceholderHost host;
  HWND hStatic = ::GetDlgItem(host.wnd.m_hWnd, kPlaceholder);
  CHtmlCtrl ctrl;
  EXPECT_FALSE(ctrl.ReplaceStatic(999, &host.wnd)) << "no such item";
  EXPECT_EQ((HWND)NULL, ctrl.m_hWnd);
  ASSERT_TRUE(ctrl.ReplaceStatic(kPlaceholder, &host.wnd));
  EXPECT_FALSE(::IsWindow(hStatic));
  EXPECT_EQ(ctrl.m_hWnd, ::GetDlgItem(host.wnd.m_hWnd, kPlaceholder));
  CRect rect;
  ctrl.GetWindowRect(&rect);
  host.wnd.ScreenToClient(&rect);
  EXPECT_EQ(CRect(10, 20, 410, 250), rect);
  EXPECT_TRUE(ctrl.GetStyle() & WS_VISIBLE);
  EXPECT_NE(nullptr, ctrl.GetBrowser());
  EXPECT_TRUE(ctrl.IsKindOf(RUNTIME_CLASS(CFixHtmlView)));
  // Its window goes, the object stays (it is a member of its owner).
  ctrl.DestroyWindow();
  EXPECT_EQ((HWND)NULL, ctrl.m_hWnd);
  EXPECT_EQ(nullptr, ctrl.GetBrowser()) << "the browser went with the window";
}

TEST(FixHtmlView, TheAllowListComesFromItsFileWithTheKey) {
  std::vector<uint8_t> bytes = nettest::Hex(htmltest::kDomainDat130);
  AllowListFile file(bytes);
  CFixHtmlView view;
  CStringList list;
  view.SetAllowListFile(file.path());
  EXPECT_EQ(0, view.LoadAllowList(list)) << "no key: no list";
  view.SetAllowListKey(kTestKey);
  EXPECT_EQ(2, view.LoadAllowList(list)) << "130 bytes: two whole records";
  EXPECT_STREQ("allowed.example", list.GetHead());
  EXPECT_STREQ("second.example", list.GetTail());
  EXPECT_TRUE(view.IsUrlAllowed("http://www.second.example/a.htm"));
  EXPECT_FALSE(view.IsUrlAllowed("http://evil.example?.allowed.example"));
  view.SetAllowListKey(NULL);
  EXPECT_FALSE(view.IsUrlAllowed("http://allowed.example/")) << "a forgotten key: no list";
  EXPECT_TRUE(view.IsUrlAllowed("javascript:void(0)"));
  view.SetAllowListKey(kTestKey);
  view.SetAllowListFile("C:\\no such folder\\domain.dat");
  CStringList none;
  EXPECT_EQ(0, view.LoadAllowList(none));
  EXPECT_FALSE(view.IsUrlAllowed("http://allowed.example/"));
}

TEST(FixHtmlView, TheFilterDecidesWhatTheBrowserFetches) {
  WebServer allowed("DORQ_HTTP_ALLOWED"), refused("DORQ_HTTP_REFUSED");
  ASSERT_TRUE(allowed.Running() && refused.Running()) << "the web server fixtures are not running";
  AllowListFile file({htmltest::Record(allowed.Host()), htmltest::Record("allowed.example")});

  PlaceholderHost host;
  CRecordingHtml ctrl;
  ASSERT_TRUE(ctrl.ReplaceStatic(kPlaceholder, &host.wnd));
  ctrl.EnableLinkFilter(TRUE);
  ctrl.SetAllowListFile(file.path());
  ctrl.SetAllowListKey(kTestKey);

  // Each shape puts an allowed name where an old filter took it for the host, while
  // the browser goes to the refused server.
  const std::string b = refused.Host();
  const std::string shapes[] = {
      "http://" + b + "?.allowed.example",
      "http://" + b + "#.allowed.example",
      "http://" + b + "\\.allowed.example",
      "http://javascript:x@" + b + "/",
      "http://allowed.example@" + b + "/",
      "http://" + b + "/allowed.example",
      "https://" + b + "/",
      "about:blank",
  };
  for (const std::string& url : shapes) {
    size_t before = ctrl.seen.size();
    ctrl.Navigate2(url.c_str());
    ASSERT_TRUE(PumpUntil([&] { return ctrl.seen.size() > before; }, 20000)) << url;
    EXPECT_TRUE(ctrl.seen.back().cancelled) << url << " reached the filter as " << ctrl.seen.back().url;
  }
  ctrl.Navigate2(allowed.Url("/allowed.html").c_str());
  EXPECT_TRUE(PumpUntil([&] { return allowed.Log().find("GET /allowed.html") != std::string::npos; }, 20000))
      << allowed.Log();
  EXPECT_FALSE(ctrl.seen.back().cancelled);
  EXPECT_FALSE(refused.WasAsked()) << refused.Log();

  // With the filter off every navigation proceeds, to the same server.
  ctrl.EnableLinkFilter(FALSE);
  ctrl.Navigate2(refused.Url("/open.html").c_str());
  EXPECT_TRUE(PumpUntil([&] { return refused.Log().find("GET /open.html") != std::string::npos; }, 20000))
      << refused.Log();
  HoldForALook("DORQ_UI_HOLD");
}

}  // namespace
