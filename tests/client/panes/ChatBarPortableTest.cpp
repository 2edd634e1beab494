// The chat pane's, the control bar's and the exchange dialog's window-free parts:
// the event lines as the markup parser reads them, the send throttle over the tick
// count's wrap, the input's cut, the face picker's grid, the bar's button places at
// two screen widths, the dialog's place and the advert pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/panes/AdvertPages.h"
#include "client/panes/ChatLines.h"
#include "client/panes/ChatThrottle.h"
#include "client/panes/CtrlBarLayout.h"
#include "client/panes/ExchangeLayout.h"
#include "client/panes/FaceGrid.h"
#include "ui/ChatMarkup.h"

namespace {

// Checks the portable parts of the panes as plain input and output, with no window created. Most
// tests hold a table of named cases and loop over it, so a failure message says which case broke.
// Chat lines are checked twice: S turns a CString into a std::string for exact comparison of the
// raw markup, and Show runs the same line through the real parser to see what would reach the
// reader. The layout tests compare whole rectangles, sizes and points. The tests share no mutable
// state, so they can run in any order.
std::string S(const CString& s) { return std::string((LPCTSTR)s, s.GetLength()); }

// What a line shows: its visible text, and whether any tag in it made a link, a
// link record or a face picture.
struct Shown {
  std::string text;
  bool link = false;
  bool picture = false;
  std::vector<uint32_t> colours;
};
// Text runs are joined in order, while pictures and link records only set a flag and add no text.
// A colour is recorded once for each text run whose format came from a tag, so text standing
// before the first tag adds nothing to the list. The welcome line therefore yields one colour
// although its greeting and its names are separate runs.
Shown Show(const CString& line) {
  Shown shown;
  for (const ChatMarkupOp& op : ParseChatMarkup(line, line.GetLength(), 300)) {
    if (op.kind == ChatMarkupOp::Picture) shown.picture = true;
    if (op.kind == ChatMarkupOp::LinkRecord) shown.link = true;
    if (op.kind != ChatMarkupOp::Text) continue;
    shown.text += op.text;
    // A link can show itself as the link effect bit or as a target stored in the format, so either
    // one counts.
    if ((op.format.effects & kChatLink) || op.format.link[0] != '\0') shown.link = true;
    if (op.format.fromTag) shown.colours.push_back(op.format.color);
  }
  return shown;
}

TEST(ChatLines, EventLinesAsTheHistoryShowsThem) {
  struct Case {
    const char* name;
    CString line;
    const char* shown;
    std::vector<uint32_t> colours;
  };
  const Case cases[] = {
      {"welcome", MakeWelcomeLine("新手房", "一号桌"), " 欢迎来到新手房 一号桌\r\n", {10715996}},
      {"joined", MakeLookOnJoinedLine("li[小李]"), " li[小李]进入旁观 \n", {2906200}},
      {"left", MakeLookOnLeftLine("li"), " li退出旁观 \n", {2906200}},
      {"allowed", MakeLookPermissionLine("zhang", 1, "li"), " zhang允许li看牌 \n", {2906200}},
      {"forbidden", MakeLookPermissionLine("zhang", 0, "li"), " zhang禁止li看牌 \n", {2906200}},
      {"call", MakeCallPlayerLine("zhang", "wang"), " zhang呼叫 wang\n", {32768}},
      {"look request", MakeLookRequestLine("wang"), " 请求wang给我看牌\n", {2906200}},
      {"started", MakePlayerStartedLine("zhao"), " zhao 已经开始\n", {8421504}},
      {"own line", MakeOwnLineEcho("hi"), " 我说: hi\n", {8421440}},
  };
  for (const Case& c : cases) {
    Shown shown = Show(c.line);
    EXPECT_EQ(c.shown, shown.text) << c.name;
    EXPECT_EQ(c.colours, shown.colours) << c.name;
    EXPECT_FALSE(shown.link) << c.name;
  }
  // The parsed view above hides where a tag stands, so the raw strings are compared as well. In
  // the welcome line the tag follows the greeting and styles only the room and table names; in the
  // started line it comes first and colours everything.
  EXPECT_EQ(" 欢迎来到<s=180,c=10715996,e=b>新手房 一号桌\r\n", S(MakeWelcomeLine("新手房", "一号桌")));
  EXPECT_EQ(" <c=2906200>li进入旁观 \n", S(MakeLookOnJoinedLine("li")));
  EXPECT_EQ("<c=8421504> zhao 已经开始\n", S(MakePlayerStartedLine("zhao")));
}

TEST(ChatLines, NamesHoldingTagsShowLiterally) {
  // The name carries both a link tag and a face tag, so one string covers both ways a name could
  // turn into something other than text.
  const char* evil = "x<l=http://evil.example/,e=l>y<z=3>";
  const char* literal = "x＜l=http://evil.example/,e=l>y＜z=3>";
  EXPECT_EQ(literal, S(MarkupSafeName(evil)));
  const CString lines[] = {
      MakeWelcomeLine(evil, evil),       MakeLookOnJoinedLine(evil),      MakeLookOnLeftLine(evil),
      MakeLookPermissionLine(evil, 1, evil), MakeCallPlayerLine(evil, evil), MakeLookRequestLine(evil),
      MakePlayerStartedLine(evil),
  };
  for (const CString& line : lines) {
    Shown shown = Show(line);
    EXPECT_FALSE(shown.link) << S(line);
    EXPECT_FALSE(shown.picture) << S(line);
    // Absence of links and pictures is not enough, since a line that dropped the name would pass
    // too; the whole name must still be readable in the visible text.
    EXPECT_NE(std::string::npos, shown.text.find(literal)) << S(line);
  }
  // A double-byte name keeps its characters; only the tag opener changes.
  EXPECT_EQ("张＜三", S(MarkupSafeName("张<三")));
  EXPECT_EQ("", S(MarkupSafeName(nullptr)));
}

TEST(ChatLines, WhatTheUserSendsKeepsItsTags) {
  // His own echo is his: a face tag in it shows the face.
  EXPECT_TRUE(Show(MakeOwnLineEcho("a<z=5>")).picture);
  // The face text opens with an empty tag before the face tag, and that exact form is also what
  // the echo carries after its prefix. The echo's prefix has a full-width colon, unlike the ASCII
  // colon and space of a typed line's echo.
  EXPECT_EQ("<><z=12>", S(MakeFaceText(12)));
  EXPECT_EQ(" 我说：<><z=12>\n", S(MakeFaceEcho(12)));
  EXPECT_TRUE(Show(MakeFaceEcho(12)).picture);
}

TEST(ChatLines, InputIsCutAtACharacterBoundary) {
  const std::string ascii62(62, 'a');
  // The limit is 62 bytes, not characters: 65 bytes go in and the last three are dropped.
  EXPECT_EQ(ascii62, S(CutChatInput((ascii62 + "bcd").c_str())));
  // 61 single bytes and then a double-byte character: the character does not fit
  // whole and is left out.
  const std::string odd = std::string(61, 'a') + "\xD5\xC5" + "z";
  EXPECT_EQ(std::string(61, 'a'), S(CutChatInput(odd.c_str())));
  // 31 characters of two bytes fit exactly.
  std::string wide;
  for (int i = 0; i < 32; ++i) wide += "\xD5\xC5";
  // 32 characters make 64 bytes, so just the last character goes and 31 remain.
  EXPECT_EQ(wide.substr(0, 62), S(CutChatInput(wide.c_str())));
  EXPECT_EQ("", S(CutChatInput("")));
  EXPECT_EQ("", S(CutChatInput(nullptr)));
}

TEST(ChatThrottle, TwoSecondsBetweenLinesAcrossTheTickWrap) {
  struct Case {
    const char* name;
    uint32_t sent;
    uint32_t now;
    bool may;
  };
  // The elapsed time is the unsigned difference now - sent, which stays right over the wrap. From
  // 0xFFFFFF00 to 0x100 is 0x200, or 512 ms, which is too soon; to 0x6D0 it is 0x7D0, exactly 2000
  // ms, which is enough. A clock one tick back gives 0xFFFFFFFF, a huge difference, so sending is
  // allowed rather than blocked.
  const Case cases[] = {
      {"right after", 5000, 5001, false},
      {"just short", 5000, 6999, false},
      {"exactly two seconds", 5000, 7000, true},
      {"later", 5000, 90000, true},
      {"sent before the wrap, now just after", 0xFFFFFF00u, 0x00000100u, false},
      {"two seconds across the wrap", 0xFFFFFF00u, 0x000006D0u, true},
      {"sent at tick 0 counts as sent", 0, 1999, false},
      {"a clock that went back by a little", 5000, 4999, true},
  };
  for (const Case& c : cases) {
    CChatThrottle t;
    // A new throttle must allow the first line at any tick. Whether something was sent has to be
    // kept apart from the tick value, or a line sent at tick 0 would look like none.
    EXPECT_TRUE(t.MaySend(c.sent)) << c.name << ": nothing sent yet";
    t.NoteSent(c.sent);
    EXPECT_TRUE(t.HasSent());
    EXPECT_EQ(c.may, t.MaySend(c.now)) << c.name;
  }
}

TEST(FaceGrid, NumbersPlacesAndSizes) {
  struct Name {
    const char* file;
    int face;
  };
  // Zero means the file is no face. 65535 is the largest number accepted here; 65537 must give 0
  // and not the 1 it would become if cut to 16 bits, and a number too long for an integer must
  // give 0 as well.
  const Name names[] = {{"7.bmp", 7},   {"12.bmp", 12},    {"abc.bmp", 0},       {"0.bmp", 0}, {"-3.bmp", 0},
                        {"300.bmp", 300}, {"65535.bmp", 65535}, {"65537.bmp", 0}, {"99999999999999999999.bmp", 0},
                        {"", 0}};
  for (const Name& n : names) EXPECT_EQ(n.face, FaceNumberOfFile(n.file)) << n.file;
  EXPECT_EQ(0, FaceNumberOfFile(nullptr));

  // Ten squares of 24 pixels make a row, so index 9 ends the first row at x 240 and index 10
  // starts the second at y 24.
  EXPECT_EQ(CRect(0, 0, 24, 24), FaceButtonRect(0));
  EXPECT_EQ(CRect(216, 0, 240, 24), FaceButtonRect(9));
  EXPECT_EQ(CRect(0, 24, 24, 48), FaceButtonRect(10));
  // The width stays at ten columns however few faces there are, and the rows are rounded up: 11
  // faces need 2 rows, and 256 need 26, which is 26 * 24 = 624 pixels.
  EXPECT_EQ(CSize(240, 0), FacePickerSize(0));
  EXPECT_EQ(CSize(240, 24), FacePickerSize(10));
  EXPECT_EQ(CSize(240, 48), FacePickerSize(11));
  EXPECT_EQ(CSize(240, 624), FacePickerSize(256));
  EXPECT_EQ(CPoint(780 - 240, 500 - 48), FacePickerOrigin(CRect(760, 500, 780, 520), CSize(240, 48)));
}

// The picker's bottom-right corner at the button's top-right corner, moved just
// enough to lie inside the work area of the button's monitor.
TEST(FaceGrid, ThePickerLiesInsideTheWorkArea) {
  struct Case {
    const char* name;
    CRect button;
    CSize picker;
    CRect work;
    CPoint origin;
  };
  const CRect screen1280(0, 0, 1280, 1024), screen800(0, 0, 800, 600);
  // The wanted origin is the button's right minus the picker's width, and the button's top minus
  // its height; each axis is then clamped on its own. At 1280 the button's right of 1284 would
  // give x 1044, which is pulled back to 1280 - 240 = 1040, while y stays 1000 - 48 = 952. Where
  // the picker is larger than the work area the left or top edge wins: 576 - 624 is -48, so y
  // becomes 0 and the bottom hangs over.
  const Case cases[] = {
      {"inside: the place beside the button", CRect(760, 500, 780, 520), CSize(240, 48), screen1280, CPoint(540, 452)},
      {"maximised at 1280: the button's rectangle past the right edge", CRect(1264, 1000, 1284, 1020), CSize(240, 48),
       screen1280, CPoint(1040, 952)},
      {"maximised at 800", CRect(784, 576, 804, 596), CSize(240, 48), screen800, CPoint(560, 528)},
      {"just inside the right edge stays", CRect(1260, 900, 1280, 920), CSize(240, 48), screen1280, CPoint(1040, 852)},
      {"past the left edge", CRect(-30, 500, 100, 520), CSize(240, 48), screen1280, CPoint(0, 452)},
      {"near the top: moved down", CRect(760, 20, 780, 40), CSize(240, 48), screen1280, CPoint(540, 0)},
      {"above the screen's top", CRect(760, -60, 780, -40), CSize(240, 48), screen1280, CPoint(540, 0)},
      {"below the work area (a task bar at the bottom)", CRect(760, 1000, 780, 1020), CSize(240, 48),
       CRect(0, 0, 1280, 984), CPoint(540, 936)},
      {"a work area to the right of a task bar at the left", CRect(10, 500, 30, 520), CSize(240, 48),
       CRect(60, 0, 1280, 1024), CPoint(60, 452)},
      {"a second monitor to the right", CRect(2544, 1000, 2564, 1020), CSize(240, 48), CRect(1280, 0, 2560, 1024),
       CPoint(2320, 952)},
      {"a monitor to the left of the primary", CRect(-20, 500, 0, 520), CSize(240, 48), CRect(-1024, 0, 0, 768),
       CPoint(-240, 452)},
      {"all 256 faces on a short screen: the top stays inside", CRect(784, 576, 804, 596), CSize(240, 624), screen800,
       CPoint(560, 0)},
      {"a picker wider than the work area: the left stays inside", CRect(100, 300, 120, 320), CSize(240, 24),
       CRect(0, 0, 200, 400), CPoint(0, 276)},
      {"no faces: height 0 at the button's top", CRect(1264, 1000, 1284, 1020), CSize(240, 0), screen1280,
       CPoint(1040, 1000)},
  };
  for (const Case& c : cases) {
    CPoint origin = FacePickerOriginInside(c.button, c.picker, c.work);
    EXPECT_EQ(c.origin, origin) << c.name;
    CRect placed(origin, c.picker);
    // Containment can only be asked of an axis on which the picker fits; the oversized cases rely
    // on the exact origin checked above.
    if (c.picker.cx <= c.work.Width()) EXPECT_TRUE(placed.left >= c.work.left && placed.right <= c.work.right) << c.name;
    if (c.picker.cy <= c.work.Height()) EXPECT_TRUE(placed.top >= c.work.top && placed.bottom <= c.work.bottom) << c.name;
  }
}

TEST(CtrlBarLayout, ButtonsAtBothScreenSizes) {
  struct Case {
    int screen;
    int bar;
    int button;
    int edge;
    int lefts[4];
  };
  // 800: edge 602, gap (800 - 180 - 602) / 5 = 3; 1280: edge 962, gap 27.
  const Case cases[] = {
      {800, 800, 45, 602, {605, 653, 701, 749}},
      {1280, 1280, 45, 962, {989, 1061, 1133, 1205}},
      {1024, 1024, 45, 770, {784, 843, 902, 961}},
  };
  // Each left is the one before plus a button and a gap. At 1024 the gap is (1024 - 180 - 770) / 5
  // = 14, so the first button stands at 784 and the others follow in steps of 59.
  for (const Case& c : cases) {
    EXPECT_EQ(c.edge, BannerRightEdge(c.screen)) << c.screen;
    EXPECT_EQ(CRect(0, 2, c.edge, 60), BannerRect(c.edge));
    ASSERT_TRUE(CtrlBarFitsButtons(c.bar, c.edge, c.button)) << c.screen;
    int lefts[4];
    CtrlBarButtonLefts(c.bar, c.edge, c.button, lefts);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.lefts[i], lefts[i]) << c.screen << " button " << i;
    // Five equal gaps: before the first, between, and after the last.
    int gap = lefts[0] - c.edge;
    // Dividing by five leaves a remainder of 0 to 4 pixels, and it all lands after the last
    // button. At 1024 the sum is 74 = 5 * 14 + 4, so the last space is 4 pixels wider than the
    // others.
    EXPECT_LE(c.bar - (lefts[3] + c.button) - gap, 4) << "what the division leaves over";
  }
  // A gap that divides to a negative number truncates toward zero.
  int lefts[4];
  CtrlBarButtonLefts(790, 602, 45, lefts);
  EXPECT_EQ(602 + (790 - 180 - 602) / 5, lefts[0]);
  // Four buttons of 45 and the banner take 180 + 602 = 782 pixels. The bar must be strictly wider
  // than that, so 783 passes even though its gap divides down to 0.
  EXPECT_FALSE(CtrlBarFitsButtons(782, 602, 45)) << "exactly banner and buttons";
  EXPECT_TRUE(CtrlBarFitsButtons(783, 602, 45));
  EXPECT_FALSE(CtrlBarFitsButtons(0, 602, 45));
  EXPECT_FALSE(CtrlBarFitsButtons(900, 0, 45)) << "not initialised";
}

TEST(ExchangeLayout, CentredOverTheTableAndKeptOnScreen) {
  struct Case {
    const char* name;
    CRect pane;
    CPoint origin;
  };
  // The expected origins follow from a dialog of 580 by 460 centred on the pane, with negative
  // results raised to 0. The first pane's centre is (480, 542), which gives (190, 312); the
  // second's centre x is 50, and 50 - 290 is below zero, so x becomes 0.
  const Case cases[] = {
      {"centred", CRect(0, 60, 960, 1024), CPoint(190, 312)},
      {"near the left edge", CRect(-400, 60, 500, 1024), CPoint(0, 312)},
      {"near the top edge", CRect(100, -300, 900, 400), CPoint(210, 0)},
      {"smaller than the dialog", CRect(0, 0, 300, 200), CPoint(0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.origin, ExchangeDialogOrigin(c.pane)) << c.name;
  EXPECT_EQ(CRect(5, 30, 575, 456), ExchangePageRect());
  EXPECT_EQ(CRect(540, 1, 572, 22), ExchangeCloseRect());
  EXPECT_EQ(CRect(0, 456, 580, 460), ExchangeSkinRect(EXCH_SKIN_BOTTOM));
  EXPECT_EQ(CRect(575, 0, 580, 480), ExchangeSkinRect(EXCH_SKIN_RIGHT));
}

TEST(AdvertPages, ConfiguredOrTheRoomsHost) {
  RoomInfo room;
  memset(&room, 0, sizeof room);
  strcpy(room.AdvertHost, "ads.example");
  // An empty first argument means no page is configured, so the address is built from the room's
  // host and the number; the last argument picks the banner folder over the window one.
  EXPECT_EQ("http://ads.example/advert/window/31/qd.htm", S(ChooseAdvertPage("", room, 31, FALSE)));
  EXPECT_EQ("http://ads.example/advert/banner/31/qd.htm", S(ChooseAdvertPage("", room, 31, TRUE)));
  EXPECT_EQ("http://mine.example/x.htm", S(ChooseAdvertPage("http://mine.example/x.htm", room, 31, TRUE)));
  // Without a host in the room there is nothing to load, unless the ini names a page.
  RoomInfo noHost;
  memset(&noHost, 0, sizeof noHost);
  EXPECT_EQ("", S(ChooseAdvertPage("", noHost, 31, FALSE)));
  EXPECT_EQ("", S(ChooseAdvertPage("", noHost, 31, TRUE)));
  EXPECT_EQ("http://mine.example/x.htm", S(ChooseAdvertPage("http://mine.example/x.htm", noHost, 31, FALSE)));
  // A host that fills its field has no terminator: it is read up to the field's end
  // and never into the notice host behind it.
  memset(room.AdvertHost, 'h', sizeof room.AdvertHost);
  // This text sits directly behind the full host field, so reading past the field's end would show
  // up in the address. The expected host is exactly 64 letters.
  strcpy(room.NoticeHost, "notice.example");
  EXPECT_EQ("http://" + std::string(64, 'h') + "/advert/window/2/qd.htm", S(ChooseAdvertPage("", room, 2, FALSE)));
  // A host that is no host names no advert either; a page of the ini still wins.
  for (const char* bad : {"ads.example/x", "ads example", "ads\x01", " ads.example", "evil@ads.example"}) {
    RoomInfo hostile;
    memset(&hostile, 0, sizeof hostile);
    strcpy(hostile.AdvertHost, bad);
    EXPECT_EQ("", S(ChooseAdvertPage("", hostile, 31, FALSE))) << bad;
    EXPECT_EQ("", S(ChooseAdvertPage("", hostile, 31, TRUE))) << bad;
    EXPECT_EQ("http://mine.example/x.htm", S(ChooseAdvertPage("http://mine.example/x.htm", hostile, 31, TRUE)));
  }
}

}  // namespace
