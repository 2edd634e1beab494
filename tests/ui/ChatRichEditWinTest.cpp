// The chat history on real rich edit windows of both classes: formats read back per
// character range, face pictures counted as objects, failed insertions that leave
// nothing behind, and a long session that keeps showing its lines.
// DORQ_UI_HOLD=seconds keeps a filled history on screen for a look.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/WindowPump.h"
#include "ui/BitmapDataObject.h"
#include "ui/ChatRichEdit.h"
#include "ui/HandleTrace.h"

namespace {

// A folder of the test's own with face pictures n.bmp (2 x 2, 24 bits).
class FaceFolder {
public:
  // The process id and tick count in the name keep test programs that run at the same time out of
  // each other's folder.
  FaceFolder() {
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    char name[MAX_PATH];
    // The temp path already ends in a backslash, so the name follows directly. The backslash added
    // at the end lets AddFace and the control append a file name the same way.
    _snprintf(name, sizeof name, "%sdorqfaces%lu_%lu\\", temp, ::GetCurrentProcessId(), ::GetTickCount());
    path_ = name;
    ::CreateDirectoryA(path_.c_str(), NULL);
  }
  // The files go first, because RemoveDirectory fails on a folder that still holds something.
  ~FaceFolder() {
    for (const std::string& f : files_) ::DeleteFileA(f.c_str());
    ::RemoveDirectoryA(path_.c_str());
  }
  // A square of the colour with a black frame, side pixels wide.
  void AddFace(int n, COLORREF colour, int side = 2) {
    std::string file = path_ + std::to_string(n) + ".bmp";
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    // Bitmap rows are padded to a multiple of four bytes: a side of 2 needs 6 bytes and takes 8, a
    // side of 20 takes exactly 60.
    const int rowBytes = (side * 3 + 3) / 4 * 4;
    ih.biSize = sizeof ih;
    ih.biWidth = side;
    // A positive height means the rows are stored bottom up. The picture is symmetrical, so the
    // row order makes no difference here.
    ih.biHeight = side;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biSizeImage = side * rowBytes;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    // For a side of 2 this is 14 + 40 bytes of headers and 2 rows of 8, 70 in all.
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    std::vector<BYTE> pixels(ih.biSizeImage, 0);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // With a side of 2 every pixel lies on the edge, so a frame would leave nothing of the
        // colour. Such small faces go without one.
        bool frame = side > 2 && (x == 0 || y == 0 || x == side - 1 || y == side - 1);
        BYTE* p = &pixels[y * rowBytes + x * 3];
        // A 24-bit bitmap stores blue first, then green and red, the reverse of a COLORREF's byte
        // order.
        p[0] = frame ? 0 : GetBValue(colour);
        p[1] = frame ? 0 : GetGValue(colour);
        p[2] = frame ? 0 : GetRValue(colour);
      }
    FILE* out = fopen(file.c_str(), "wb");
    // A failed ASSERT leaves only AddFace; the calling test goes on without the picture.
    ASSERT_NE(nullptr, out);
    fwrite(&fh, sizeof fh, 1, out);
    fwrite(&ih, sizeof ih, 1, out);
    fwrite(pixels.data(), pixels.size(), 1, out);
    fclose(out);
    files_.push_back(file);
  }
  // The pointer belongs to this object and is good only while the folder object lives.
  const char* path() const { return path_.c_str(); }

private:
  std::string path_;
  std::vector<std::string> files_;
};

// A history whose picture steps can be made to fail: the client site (through a
// wrapper of the control's own IRichEditOle) or the storage.
class CRecordingChat : public CChatRichEdit {
public:
  // The step that is to fail. Set it before AppendMarkup, since both overrides read it at the
  // moment they are called.
  enum Failure { NONE, CLIENT_SITE, STORAGE };
  Failure failure = NONE;

protected:
  IRichEditOle* AcquireRichEditOle() override;
  // On failure both outputs are nulled and the base is not called, so no storage exists that
  // somebody would have to release.
  HRESULT CreateObjectStorage(ILockBytes** ppLockBytes, IStorage** ppStorage) override {
    if (failure == STORAGE) {
      *ppLockBytes = nullptr;
      *ppStorage = nullptr;
      return STG_E_INSUFFICIENTMEMORY;
    }
    return CChatRichEdit::CreateObjectStorage(ppLockBytes, ppStorage);
  }
};

// Passes every call to the real interface except a client site that fails.
class CFailingRichEditOle : public IRichEditOle {
public:
  // Takes over the caller's reference to the real interface instead of adding one, and starts with
  // one reference of its own for whoever receives the wrapper.
  explicit CFailingRichEditOle(IRichEditOle* pReal) : m_cRef(1), m_pReal(pReal) {}
  // Other interfaces are refused even if the real object has them, so a query through the wrapper
  // cannot lead past it to the real client site.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOle)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because the member is gone after delete this.
    ULONG n = --m_cRef;
    if (n == 0) {
      m_pReal->Release();
      delete this;
    }
    return n;
  }
  // The one call that does not reach the control. The output is nulled as COM expects of a failed
  // call.
  STDMETHODIMP GetClientSite(LPOLECLIENTSITE* site) override {
    *site = nullptr;
    return E_FAIL;
  }
  // From here on calls go straight through, so object counts and insertions act on the real
  // control.
  STDMETHODIMP_(LONG) GetObjectCount() override { return m_pReal->GetObjectCount(); }
  STDMETHODIMP_(LONG) GetLinkCount() override { return m_pReal->GetLinkCount(); }
  STDMETHODIMP GetObject(LONG i, REOBJECT* o, DWORD f) override { return m_pReal->GetObject(i, o, f); }
  STDMETHODIMP InsertObject(REOBJECT* o) override { return m_pReal->InsertObject(o); }
  STDMETHODIMP ConvertObject(LONG i, REFCLSID c, LPCSTR s) override { return m_pReal->ConvertObject(i, c, s); }
  STDMETHODIMP ActivateAs(REFCLSID a, REFCLSID b) override { return m_pReal->ActivateAs(a, b); }
  STDMETHODIMP SetHostNames(LPCSTR a, LPCSTR b) override { return m_pReal->SetHostNames(a, b); }
  STDMETHODIMP SetLinkAvailable(LONG i, BOOL b) override { return m_pReal->SetLinkAvailable(i, b); }
  STDMETHODIMP SetDvaspect(LONG i, DWORD a) override { return m_pReal->SetDvaspect(i, a); }
  STDMETHODIMP HandsOffStorage(LONG i) override { return m_pReal->HandsOffStorage(i); }
  STDMETHODIMP SaveCompleted(LONG i, LPSTORAGE s) override { return m_pReal->SaveCompleted(i, s); }
  STDMETHODIMP InPlaceDeactivate() override { return m_pReal->InPlaceDeactivate(); }
  STDMETHODIMP ContextSensitiveHelp(BOOL b) override { return m_pReal->ContextSensitiveHelp(b); }
  STDMETHODIMP GetClipboardData(CHARRANGE* r, DWORD d, LPDATAOBJECT* o) override {
    return m_pReal->GetClipboardData(r, d, o);
  }
  STDMETHODIMP ImportDataObject(LPDATAOBJECT o, CLIPFORMAT f, HGLOBAL h) override {
    return m_pReal->ImportDataObject(o, f, h);
  }

private:
  // Private, so the wrapper cannot live on the stack or be deleted from outside; Release is the
  // way it ends.
  virtual ~CFailingRichEditOle() {}
  ULONG m_cRef;
  IRichEditOle* m_pReal;
};

// Defined down here because it needs the complete wrapper class. A null interface is passed on
// unwrapped, since the wrapper calls through its pointer unchecked.
IRichEditOle* CRecordingChat::AcquireRichEditOle() {
  IRichEditOle* pReal = CChatRichEdit::AcquireRichEditOle();
  if (failure != CLIENT_SITE || pReal == nullptr) return pReal;
  // The reference just acquired moves into the wrapper, whose last Release gives it back.
  return new CFailingRichEditOle(pReal);
}

// Selects how ChatWindow makes the control: RICHEDIT_20 through the class's own Create,
// RICHEDIT_10 as a plain window that is subclassed afterwards.
enum RichClass { RICHEDIT_10, RICHEDIT_20 };

// A popup holding one history of the chosen class, as the chat pane makes it.
class ChatWindow {
public:
  // Keeps a reference to the history without owning it. The tests declare the CChatRichEdit before
  // its ChatWindow, so the windows are destroyed while the object still exists.
  ChatWindow(RichClass cls, CChatRichEdit& chat, int x = 0, int y = 0, BOOL bVisible = TRUE) : chat_(chat) {
    AfxOleInit();
    // EXPECT throughout, because GoogleTest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "chat", WS_POPUP | (bVisible ? WS_VISIBLE : 0), x, y, 300, 200, NULL,
                                 NULL));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
    if (cls == RICHEDIT_20) {
      EXPECT_TRUE(chat.Create(style, CRect(0, 0, 300, 200), &parent_, 1004));
    } else {
      // The chat form's control is a "RICHEDIT" of its template, bound afterwards.
      EXPECT_TRUE(InitRichEdit2());
      HWND h = ::CreateWindowExA(0, "RICHEDIT", "", style, 0, 0, 300, 200, parent_.m_hWnd, (HMENU)1004,
                                 ::GetModuleHandle(NULL), NULL);
      EXPECT_NE((HWND)NULL, h);
      // Binds the C++ object to the existing window, so the control's messages go through
      // CChatRichEdit although its Create did not run.
      EXPECT_TRUE(chat.SubclassWindow(h));
    }
    // This makes the font the handle trace sees. A test that starts the trace before its
    // ChatWindow therefore counts one handle more than the pictures account for.
    chat.SetDefaultFont();
  }
  // The child goes before its parent. A test may have destroyed the history already, so this can
  // meet a control without a window.
  ~ChatWindow() {
    chat_.DestroyWindow();
    parent_.DestroyWindow();
  }

  std::string Text() const {
    CString s;
    chat_.GetTextRange(0, -1, s);
    return (LPCTSTR)s;
  }
  // Returns -1 when the control gives no interface, so that cannot pass for a history without
  // pictures. The Release balances the reference GetIRichEditOle handed out.
  LONG Objects() const {
    IRichEditOle* p = chat_.GetIRichEditOle();
    LONG n = p != nullptr ? p->GetObjectCount() : -1;
    if (p != nullptr) p->Release();
    return n;
  }
  // Reading a format moves the control's selection to the range, and it stays there afterwards.
  // The structure's size must be set before the message, as the control tells the versions apart
  // by it.
  CHARFORMATA FormatOf(long first, long last) {
    chat_.SetSel(first, last);
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    chat_.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    return cf;
  }
  // Leaves the selection alone. FormatsReadBackPerRange uses it to fill in what a run leaves to
  // the default.
  CHARFORMATA DefaultFormat() {
    CHARFORMATA cf = {};
    cf.cbSize = sizeof cf;
    chat_.SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&cf);
    return cf;
  }

  CWnd parent_;

private:
  CChatRichEdit& chat_;
};

// What one stretch of characters must look like. The end is exclusive, so {0, 5} and {5, 10} meet
// without overlapping.
struct FormatRun {
  long first, last;  // character range
  LONG height;       // twips; -1: the default format's
  COLORREF colour;
  const char* face;  // nullptr: the default format's
  DWORD effects;     // of bold, italic, underline, link
};

// A markup, the height bound set for it, the text the control must then hold, and the formats of
// its ranges.
struct FormatCase {
  const char* markup;
  int maxHeight;
  const char* text;
  std::vector<FormatRun> runs;
};

// Limits the comparison to these four bits; the automatic colour bit is checked separately.
const DWORD kEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_LINK;

// The parameter is the window class, so each TEST_P below runs once per class.
class ChatRichEditOnBothClasses : public ::testing::TestWithParam<RichClass> {};

// Checks the control's own answer and not the parsed operations. For " me: <c=255>hello" the five
// characters before the tag keep the default format, and characters 5 to 10 read back with height
// 180 and colour 255.
TEST_P(ChatRichEditOnBothClasses, FormatsReadBackPerRange) {
  const FormatCase cases[] = {
      {" me: <c=255>hello", 300, " me: hello", {{0, 5, -1, 0, nullptr, 0}, {5, 10, 180, 255, "宋体", 0}}},
      {"<s=5000,c=0>x", 300, "x", {{0, 1, 300, 0, "宋体", 0}}},
      {"<c=0>x", 100, "x", {{0, 1, 180, 0, "宋体", 0}}},
      {"<l=a?c=5,c=255>x", 300, "x", {{0, 1, 180, 0, "宋体", 0}}},
      {"<s=200 f=Arial c=255>x", 300, "x", {{0, 1, 200, 255, "Arial c=255", 0}}},
      {"a<b", 300, "a<b", {{0, 3, -1, 0, nullptr, 0}}},
      {"<b>c", 300, "c", {{0, 1, 180, 0, "宋体", 0}}},
      {"<e=bui,c=65280>ab<>cd", 300, "abcd",
       {{0, 2, 180, 65280, "宋体", CFE_BOLD | CFE_UNDERLINE | CFE_ITALIC}, {2, 4, 180, 0, "宋体", 0}}},
      {"<e=l>link", 300, "link", {{0, 4, 180, 0, "宋体", CFE_LINK}}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.markup);
    // A new control for every row, so positions start at 0 and no format is left over from the row
    // before.
    CChatRichEdit chat;
    ChatWindow w(GetParam(), chat);
    // Has to come before the append: the second row's height of 5000 is to arrive as 300.
    chat.SetMaxTextHeight(c.maxHeight);
    chat.AppendMarkup(c.markup);
    EXPECT_EQ(c.text, w.Text());
    CHARFORMATA def = w.DefaultFormat();
    for (const FormatRun& r : c.runs) {
      SCOPED_TRACE(r.first);
      CHARFORMATA cf = w.FormatOf(r.first, r.last);
      EXPECT_EQ(r.height < 0 ? def.yHeight : r.height, cf.yHeight);
      EXPECT_EQ(r.colour, cf.crTextColor);
      EXPECT_STREQ(r.face != nullptr ? r.face : def.szFaceName, cf.szFaceName);
      EXPECT_EQ(r.effects, cf.dwEffects & kEffects);
      // With the automatic colour bit set, the control would draw in the system's text colour and
      // ignore crTextColor.
      EXPECT_EQ(0u, cf.dwEffects & CFE_AUTOCOLOR);
      // The same character set is expected of every run, untagged text and the Arial run included.
      EXPECT_EQ(134, cf.bCharSet);
    }
  }
}

// Records are keyed by the shown text, not by the address. The second "link" has no l key, so its
// record loses the address, gains the underline, and the count stays at 1.
TEST_P(ChatRichEditOnBothClasses, LinkRunsAreRememberedByTheirText) {
  CChatRichEdit chat;
  ChatWindow w(GetParam(), chat);
  chat.AppendMarkup("<e=l,l=http://a.example/>link");
  CHATFORMAT rec;
  // ASSERT, because the record's fields are read next and mean nothing after a failed lookup.
  ASSERT_TRUE(chat.LookupLinkRecord("link", rec));
  EXPECT_STREQ("http://a.example/", rec.szLink);
  EXPECT_EQ((DWORD)CFE_LINK, rec.cf.dwEffects & kEffects);
  chat.AppendMarkup("<e=lu>link<>plain");
  ASSERT_TRUE(chat.LookupLinkRecord("link", rec));
  EXPECT_EQ((DWORD)(CFE_LINK | CFE_UNDERLINE), rec.cf.dwEffects & kEffects) << "the same text replaces its record";
  EXPECT_STREQ("", rec.szLink);
  EXPECT_EQ(1, chat.GetLinkRecordCount());
  EXPECT_FALSE(chat.LookupLinkRecord("plain", rec));
}

// The trace starts before the window is made, so its counts include the default font. Two appended
// pictures then give three handles noted: the font and one bitmap for each.
TEST_P(ChatRichEditOnBothClasses, FacePicturesAreObjectsBetweenTheTexts) {
  FaceFolder faces;
  faces.AddFace(12, RGB(255, 0, 0));
  CUiHandleTrace::Start();
  CRecordingChat chat;
  ChatWindow w(GetParam(), chat);
  chat.SetFaceFolder(faces.path());
  chat.AppendMarkup("a<z=12>b");
  EXPECT_EQ(1, w.Objects());
  CString between;
  chat.GetTextRange(2, 3, between);
  // A picture takes one character position: a is at 0, the picture at 1 and b at 2.
  EXPECT_STREQ("b", between) << "the picture takes the place between the texts";
  chat.AppendMarkup("<><z=12>");
  EXPECT_EQ(2, w.Objects());
  // The control keeps its own copy: the loaded bitmaps and the data objects are gone;
  // only the default font lives on, with the control.
  EXPECT_EQ(3, CUiHandleTrace::CountNoted());
  EXPECT_EQ(1, CUiHandleTrace::CountLive());
  // The data objects are counted by their class, apart from the handles in the trace.
  EXPECT_EQ(0, CBitmapDataObject::GetLiveCount());

  chat.AppendMarkup("<z=13>missing");  // no such file
  // At most three digits are read, so the 4 is dropped.
  chat.AppendMarkup("<z=1234>");       // face 123: none either
  EXPECT_EQ(2, w.Objects());
  EXPECT_NE(std::string::npos, w.Text().find("missing"));
  chat.DestroyWindow();
  chat.SetDefaultFont();  // a new font replaces the old one, which goes
  // Three from before and the new font. The two missing faces added nothing, which the total
  // confirms as well.
  EXPECT_EQ(4, CUiHandleTrace::CountNoted());
  EXPECT_EQ(1, CUiHandleTrace::CountLive());
  CUiHandleTrace::Stop();
}

TEST(ChatRichEdit, TheDefaultFontGoesWithTheControl) {
  CUiHandleTrace::Start();
  {
    // The inner block ends the window and then the control before the final counts, so a font
    // outliving its control would show as live.
    CChatRichEdit chat;
    ChatWindow w(RICHEDIT_20, chat);
    EXPECT_EQ(1, CUiHandleTrace::CountLive());
  }
  EXPECT_EQ(1, CUiHandleTrace::CountNoted());
  EXPECT_EQ(0, CUiHandleTrace::CountLive());
  CUiHandleTrace::Stop();
}

// Each round breaks one step of inserting a picture and checks that the texts on both sides still
// arrive and that every handle and object made on the way is gone.
TEST_P(ChatRichEditOnBothClasses, AFailedInsertionLeavesTheRestAndNothingBehind) {
  FaceFolder faces;
  faces.AddFace(5, RGB(0, 0, 255));
  for (CRecordingChat::Failure failure : {CRecordingChat::CLIENT_SITE, CRecordingChat::STORAGE}) {
    SCOPED_TRACE(failure);
    CRecordingChat chat;
    ChatWindow w(GetParam(), chat);
    chat.SetFaceFolder(faces.path());
    chat.failure = failure;
    // Started after the window exists, so the default font stays out of the counts and the single
    // handle noted is the picture's bitmap.
    CUiHandleTrace::Start();
    chat.AppendMarkup("<z=5>rest<c=255>more");
    // Stopping ends the recording; the counts are still read after it.
    CUiHandleTrace::Stop();
    EXPECT_EQ("restmore", w.Text());
    EXPECT_EQ(0, w.Objects());
    EXPECT_EQ(1, CUiHandleTrace::CountNoted()) << "the face's bitmap was loaded";
    EXPECT_EQ(0, CUiHandleTrace::CountLive()) << "the bitmap is deleted";
    EXPECT_EQ(0, CBitmapDataObject::GetLiveCount()) << "the data object is released";
  }
}

TEST_P(ChatRichEditOnBothClasses, FacePathsBeyondThePathLimitAreSkipped) {
  CRecordingChat chat;
  ChatWindow w(GetParam(), chat);
  // The folder alone has 304 characters, beyond MAX_PATH's 260, before any file name is added.
  chat.SetFaceFolder((std::string("C:\\") + std::string(300, 'd') + "\\").c_str());
  CUiHandleTrace::Start();
  chat.AppendMarkup("<z=1>after");
  CUiHandleTrace::Stop();
  EXPECT_EQ("after", w.Text());
  EXPECT_EQ(0, CUiHandleTrace::CountNoted()) << "nothing was loaded";
}

TEST_P(ChatRichEditOnBothClasses, ALongSessionKeepsShowingItsLines) {
  // Far more text than the control's own limit of 64K characters. The window stays
  // hidden: what is tested is what the control holds, not how fast X draws it.
  CChatRichEdit chat;
  ChatWindow w(GetParam(), chat, 0, 0, FALSE);
  char line[64];
  for (int i = 0; i < 10000; ++i) {
    // Each line holds 25 characters and a newline, so 10000 lines make about 260,000 characters.
    // Odd lines are in colour 255, which includes the last one, 9999.
    _snprintf(line, sizeof line, "<c=%d>line %05d of the session\n", i % 2 ? 255 : 0, i);
    chat.AppendMarkup(line);
  }
  FINDTEXTEXA find = {};
  find.chrg.cpMin = 0;
  // An end of -1 searches to the end of the text.
  find.chrg.cpMax = -1;
  find.lpstrText = "line 09999 of the session";
  long at = (long)chat.SendMessage(EM_FINDTEXTEX, 1 /* FR_DOWN */, (LPARAM)&find);
  // The search answers -1 when nothing is found, and the position is used as a range below.
  ASSERT_GE(at, 0) << "the last line is in the history";
  EXPECT_EQ(255u, w.FormatOf(at, at + 4).crTextColor);
  // The window is 200 pixels high and shows few lines at a time, so a first visible line beyond
  // 9900 of some 10000 means the end is in view.
  EXPECT_GT(chat.GetFirstVisibleLine(), 9900) << "the history is scrolled to its end";
  // Wine's control lets EM_REPLACESEL past its limit where Windows' cuts the text, so
  // the raised limit itself is what shows that no line would be lost there.
  EXPECT_EQ(CChatRichEdit::kTextLimit, chat.GetLimitText());
}

INSTANTIATE_TEST_SUITE_P(Classes, ChatRichEditOnBothClasses, ::testing::Values(RICHEDIT_10, RICHEDIT_20),
                         [](const ::testing::TestParamInfo<RichClass>& i) {
                           // GoogleTest puts this after the test's name, and it accepts only
                           // letters, digits and underscores there.
                           return std::string(i.param == RICHEDIT_10 ? "RichEdit10" : "RichEdit20");
                         });

TEST(ChatRichEdit, DataObjectServesBitmapsOnly) {
  HBITMAP h = ::CreateBitmap(2, 2, 1, 32, NULL);
  CBitmapDataObject* p = new CBitmapDataObject;
  // The object starts with a count of 0, so this first AddRef makes the test its owner. The
  // Release results further down, 1 and then 0, depend on it.
  p->AddRef();
  FORMATETC fmt = {CF_BITMAP, NULL, DVASPECT_CONTENT, -1, TYMED_GDI};
  STGMEDIUM med = {};
  med.tymed = TYMED_GDI;
  med.hBitmap = h;
  // TRUE hands the bitmap over to the data object, so the test must not delete h itself.
  ASSERT_EQ(S_OK, p->SetData(&fmt, &med, TRUE));

  // The medium is a set of bits; it is enough that TYMED_GDI is among them.
  FORMATETC any = {CF_BITMAP, NULL, DVASPECT_ICON, 7, TYMED_GDI | TYMED_HGLOBAL};
  EXPECT_EQ(S_OK, p->QueryGetData(&any)) << "index and aspect do not matter";
  STGMEDIUM out = {};
  ASSERT_EQ(S_OK, p->GetData(&any, &out));
  EXPECT_EQ((DWORD)TYMED_GDI, out.tymed);
  // The caller gets a bitmap of its own, so releasing the medium below leaves the held one intact.
  EXPECT_NE(h, out.hBitmap);
  EXPECT_EQ((DWORD)OBJ_BITMAP, ::GetObjectType(out.hBitmap));
  ::ReleaseStgMedium(&out);

  FORMATETC text = {CF_TEXT, NULL, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // The right format on the wrong medium. It must be refused just like text, by the query and by
  // GetData alike.
  FORMATETC global = {CF_BITMAP, NULL, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  for (FORMATETC* f : {&text, &global}) {
    EXPECT_EQ(DV_E_FORMATETC, p->QueryGetData(f));
    STGMEDIUM none = {};
    EXPECT_EQ(DV_E_FORMATETC, p->GetData(f, &none));
  }
  IUnknown* pUnk = nullptr;
  EXPECT_EQ(S_OK, p->QueryInterface(IID_IUnknown, (void**)&pUnk));
  // The query added a reference; giving it back leaves the test's own.
  EXPECT_EQ(1u, pUnk->Release());
  IEnumFORMATETC* pEnum = nullptr;
  EXPECT_EQ(E_NOTIMPL, p->EnumFormatEtc(DATADIR_GET, &pEnum));
  // This destroys the object, so p must not be used after it.
  EXPECT_EQ(0u, p->Release());
  // GetObjectType answers 0 for a handle that is no longer a GDI object.
  EXPECT_EQ(0u, ::GetObjectType(h)) << "the owned bitmap goes with the last reference";
  EXPECT_EQ(0, CBitmapDataObject::GetLiveCount());
}

// The message returns 0 on success for turning on and off alike, so the state is asked for
// separately. It exists from rich edit 2.0 on, hence the one class.
TEST(ChatRichEdit, AutomaticLinksAnswerWithTheControlsReply) {
  CChatRichEdit chat;
  ChatWindow w(RICHEDIT_20, chat);
  EXPECT_EQ(0, chat.SetAutoUrlDetect(TRUE));
  EXPECT_NE(0, chat.SendMessage(EM_GETAUTOURLDETECT));
  EXPECT_EQ(0, chat.SetAutoUrlDetect(FALSE));
  EXPECT_EQ(0, chat.SendMessage(EM_GETAUTOURLDETECT));
}

// Both classes side by side with chat lines and faces, for a look.
TEST(ChatRichEdit, ShowsAHistory) {
  FaceFolder faces;
  faces.AddFace(1, RGB(255, 0, 0), 20);
  faces.AddFace(2, RGB(0, 160, 0), 20);
  CChatRichEdit a, b;
  // The windows are 300 wide, so the second at 340 leaves a gap of 20 beside the first, which ends
  // at 320.
  ChatWindow wa(RICHEDIT_10, a, 20, 20), wb(RICHEDIT_20, b, 340, 20);
  for (CChatRichEdit* chat : {&a, &b}) {
    chat->SetFaceFolder(faces.path());
    chat->SetMaxTextHeight(300);
    chat->AppendMarkup("<c=8421440>欢迎来到双扣!\n");
    // Every tag starts again from the plain values: the bold word is black and does not keep the
    // 255 of the tag before it.
    chat->AppendMarkup(" 我说: <c=255>hello <e=b>bold<> <e=i>italic<> <e=u>under\n");
    chat->AppendMarkup("<s=300,c=16711680,f=Arial>Big Arial<> small\n");
    // This line brings the two pictures each history is checked for below.
    chat->AppendMarkup(" 我说：<><z=1><z=2>\n");
    chat->AppendMarkup("<e=l,l=http://x.example/>a link\n");
  }
  EXPECT_EQ(2, wa.Objects());
  EXPECT_EQ(2, wb.Objects());
  // Returns at once unless the variable is set. It must run before the scope ends, as the windows
  // go with wa and wb.
  HoldForALook("DORQ_UI_HOLD");
}

}  // namespace
