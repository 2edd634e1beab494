/* The fake browser, document, link collection and elements of FakeHtmlPage.h. Only
   the slots that a walk over the links uses are filled; the others stay empty. */
#include "FakeHtmlPage.h"

#include <mshtml.h>
#include <stdlib.h>
#include <string.h>

/* Bounds the links of one page; FakeHtmlPageCreate cuts a longer list to this. */
#define MAX_LINKS 8

/* In all four fakes lpVtbl must stay the first member: COM callers find the method table at the
   object's address, and the casts between fake and interface rely on it. The page pointer leads
   from any object back to the shared state. */
typedef struct FakeBrowser { IWebBrowser2Vtbl* lpVtbl; LONG refs; FakeHtmlPage* page; } FakeBrowser;
typedef struct FakeDocument { IHTMLDocument2Vtbl* lpVtbl; LONG refs; FakeHtmlPage* page; } FakeDocument;
typedef struct FakeLinks { IHTMLElementCollectionVtbl* lpVtbl; LONG refs; FakeHtmlPage* page; } FakeLinks;
typedef struct FakeElement { IHTMLElementVtbl* lpVtbl; LONG refs; FakeHtmlPage* page; int index; } FakeElement;

/* One allocation holds all the objects, so their reference counts only record what callers do and
   never free anything. */
struct FakeHtmlPage {
  FakeBrowser browser;
  FakeDocument document;
  FakeLinks links;
  FakeElement elements[MAX_LINKS];
  /* Borrowed from the caller: the strings must outlive the page. */
  const wchar_t* texts[MAX_LINKS];
  int count;
  /* The one stage that answers E_FAIL: document, links or length. */
  int failure;
  int failItem;
  int noElement;
  /* Link indices in the order they were clicked, with room for 32. */
  int clicks[4 * MAX_LINKS];
  int nClicks;
  int textsHandedOut;
};

/* In C a REFIID is a pointer, so it goes straight to memcmp. */
static BOOL Same(REFIID a, const IID* b) { return memcmp(a, b, sizeof(IID)) == 0; }

/* ---- browser ---- */
static HRESULT STDMETHODCALLTYPE BrowserQI(IWebBrowser2* This, REFIID riid, void** ppv) {
  FakeBrowser* self = (FakeBrowser*)This;
  /* One method table serves all three interfaces, so the same pointer answers each. Success adds a
     reference the caller must release; any other id gets NULL. The document and the collection
     follow the same pattern. */
  if (Same(riid, &IID_IUnknown) || Same(riid, &IID_IDispatch) || Same(riid, &IID_IWebBrowser2)) {
    *ppv = This;
    InterlockedIncrement(&self->refs);
    return S_OK;
  }
  *ppv = NULL;
  return E_NOINTERFACE;
}
static ULONG STDMETHODCALLTYPE BrowserAddRef(IWebBrowser2* This) { return InterlockedIncrement(&((FakeBrowser*)This)->refs); }
/* Reaching zero frees nothing, so the counts can still be read after the walk. */
static ULONG STDMETHODCALLTYPE BrowserRelease(IWebBrowser2* This) { return InterlockedDecrement(&((FakeBrowser*)This)->refs); }
static HRESULT STDMETHODCALLTYPE BrowserGetDocument(IWebBrowser2* This, IDispatch** ppDisp) {
  FakeHtmlPage* page = ((FakeBrowser*)This)->page;
  *ppDisp = NULL;
  if (page->failure == FAKE_FAIL_DOCUMENT) return E_FAIL;
  *ppDisp = (IDispatch*)&page->document;
  /* The caller receives its own reference, which FakeHtmlPageExtraReferences reports until it is
     released. */
  InterlockedIncrement(&page->document.refs);
  return S_OK;
}

/* ---- document ---- */
static HRESULT STDMETHODCALLTYPE DocumentQI(IHTMLDocument2* This, REFIID riid, void** ppv) {
  FakeDocument* self = (FakeDocument*)This;
  if (Same(riid, &IID_IUnknown) || Same(riid, &IID_IDispatch) || Same(riid, &IID_IHTMLDocument2)) {
    *ppv = This;
    InterlockedIncrement(&self->refs);
    return S_OK;
  }
  *ppv = NULL;
  return E_NOINTERFACE;
}
static ULONG STDMETHODCALLTYPE DocumentAddRef(IHTMLDocument2* This) { return InterlockedIncrement(&((FakeDocument*)This)->refs); }
static ULONG STDMETHODCALLTYPE DocumentRelease(IHTMLDocument2* This) { return InterlockedDecrement(&((FakeDocument*)This)->refs); }
static HRESULT STDMETHODCALLTYPE DocumentGetLinks(IHTMLDocument2* This, IHTMLElementCollection** p) {
  FakeHtmlPage* page = ((FakeDocument*)This)->page;
  *p = NULL;
  if (page->failure == FAKE_FAIL_LINKS) return E_FAIL;
  *p = (IHTMLElementCollection*)&page->links;
  InterlockedIncrement(&page->links.refs);
  return S_OK;
}

/* ---- link collection ---- */
static HRESULT STDMETHODCALLTYPE LinksQI(IHTMLElementCollection* This, REFIID riid, void** ppv) {
  FakeLinks* self = (FakeLinks*)This;
  if (Same(riid, &IID_IUnknown) || Same(riid, &IID_IDispatch) || Same(riid, &IID_IHTMLElementCollection)) {
    *ppv = This;
    InterlockedIncrement(&self->refs);
    return S_OK;
  }
  *ppv = NULL;
  return E_NOINTERFACE;
}
static ULONG STDMETHODCALLTYPE LinksAddRef(IHTMLElementCollection* This) { return InterlockedIncrement(&((FakeLinks*)This)->refs); }
static ULONG STDMETHODCALLTYPE LinksRelease(IHTMLElementCollection* This) { return InterlockedDecrement(&((FakeLinks*)This)->refs); }
static HRESULT STDMETHODCALLTYPE LinksGetLength(IHTMLElementCollection* This, LONG* p) {
  FakeHtmlPage* page = ((FakeLinks*)This)->page;
  /* The caller's length is left untouched on failure. */
  if (page->failure == FAKE_FAIL_LENGTH) return E_FAIL;
  *p = page->count;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE LinksItem(IHTMLElementCollection* This, VARIANT name, VARIANT index, IDispatch** pp) {
  FakeHtmlPage* page = ((FakeLinks*)This)->page;
  int i;
  (void)index;
  *pp = NULL;
  /* The position is read from the first VARIANT and must be a VT_I4; the second is ignored. */
  if (name.vt != VT_I4) return E_INVALIDARG;
  i = (int)name.lVal;
  if (i < 0 || i >= page->count) return E_INVALIDARG;
  /* Tested after the range check, so the default -1 matches no item. */
  if (i == page->failItem) return E_FAIL;
  *pp = (IDispatch*)&page->elements[i];
  InterlockedIncrement(&page->elements[i].refs);
  return S_OK;
}

/* ---- elements ---- */
static HRESULT STDMETHODCALLTYPE ElementQI(IHTMLElement* This, REFIID riid, void** ppv) {
  FakeElement* self = (FakeElement*)This;
  /* The element at noElement still passes as IUnknown and IDispatch but refuses IHTMLElement,
     which lets a test reach the caller's failed-query branch after item has succeeded. */
  BOOL element = Same(riid, &IID_IHTMLElement) && self->index != self->page->noElement;
  if (Same(riid, &IID_IUnknown) || Same(riid, &IID_IDispatch) || element) {
    *ppv = This;
    InterlockedIncrement(&self->refs);
    return S_OK;
  }
  *ppv = NULL;
  return E_NOINTERFACE;
}
static ULONG STDMETHODCALLTYPE ElementAddRef(IHTMLElement* This) { return InterlockedIncrement(&((FakeElement*)This)->refs); }
static ULONG STDMETHODCALLTYPE ElementRelease(IHTMLElement* This) { return InterlockedDecrement(&((FakeElement*)This)->refs); }
static HRESULT STDMETHODCALLTYPE ElementGetInnerText(IHTMLElement* This, BSTR* p) {
  FakeElement* self = (FakeElement*)This;
  *p = SysAllocString(self->page->texts[self->index]);
  /* Counts the calls. Each string is a fresh BSTR that the caller must release with SysFreeString. */
  self->page->textsHandedOut++;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE ElementClick(IHTMLElement* This) {
  FakeElement* self = (FakeElement*)This;
  FakeHtmlPage* page = self->page;
  /* Clicks past the 32nd are dropped but still answer S_OK, so the click count stops at 32. */
  if (page->nClicks < (int)(sizeof page->clicks / sizeof page->clicks[0])) page->clicks[page->nClicks++] = self->index;
  return S_OK;
}

/* Shared by all pages. Static storage starts zeroed, so calling a slot that FillVtables does not
   set jumps through a null pointer; a walk that needs another method needs its slot filled here
   first. */
static IWebBrowser2Vtbl g_browserVtbl;
static IHTMLDocument2Vtbl g_documentVtbl;
static IHTMLElementCollectionVtbl g_linksVtbl;
static IHTMLElementVtbl g_elementVtbl;

/* Runs on each create and writes the same values again, so pages that already exist are
   unaffected. */
static void FillVtables(void) {
  g_browserVtbl.QueryInterface = BrowserQI;
  g_browserVtbl.AddRef = BrowserAddRef;
  g_browserVtbl.Release = BrowserRelease;
  g_browserVtbl.get_Document = BrowserGetDocument;
  g_documentVtbl.QueryInterface = DocumentQI;
  g_documentVtbl.AddRef = DocumentAddRef;
  g_documentVtbl.Release = DocumentRelease;
  g_documentVtbl.get_links = DocumentGetLinks;
  g_linksVtbl.QueryInterface = LinksQI;
  g_linksVtbl.AddRef = LinksAddRef;
  g_linksVtbl.Release = LinksRelease;
  g_linksVtbl.get_length = LinksGetLength;
  g_linksVtbl.item = LinksItem;
  g_elementVtbl.QueryInterface = ElementQI;
  g_elementVtbl.AddRef = ElementAddRef;
  g_elementVtbl.Release = ElementRelease;
  g_elementVtbl.get_innerText = ElementGetInnerText;
  g_elementVtbl.click = ElementClick;
}

/* Returns NULL when memory runs out. The calloc leaves no failure stage chosen by the caller, no
   clicks and no texts handed out; the caller ends the page with FakeHtmlPageDestroy. */
FakeHtmlPage* FakeHtmlPageCreate(const wchar_t* const* texts, int count) {
  FakeHtmlPage* page = (FakeHtmlPage*)calloc(1, sizeof(FakeHtmlPage));
  int i;
  if (page == NULL) return NULL;
  FillVtables();
  if (count > MAX_LINKS) count = MAX_LINKS;
  page->count = count;
  /* Zero is a valid link index, so "none" has to be set explicitly as -1. */
  page->failItem = -1;
  page->noElement = -1;
  page->browser.lpVtbl = &g_browserVtbl;
  page->document.lpVtbl = &g_documentVtbl;
  page->links.lpVtbl = &g_linksVtbl;
  /* The first reference of each object belongs to the page itself, which is why the leak count
     subtracts one per object. */
  page->browser.refs = page->document.refs = page->links.refs = 1;
  page->browser.page = page->document.page = page->links.page = page;
  for (i = 0; i < count; ++i) {
    page->texts[i] = texts[i];
    page->elements[i].lpVtbl = &g_elementVtbl;
    page->elements[i].refs = 1;
    page->elements[i].page = page;
    page->elements[i].index = i;
  }
  return page;
}

/* Frees every object at once, whatever their counts, so no interface pointer from this page may be
   used afterwards. */
void FakeHtmlPageDestroy(FakeHtmlPage* page) { free(page); }
void FakeHtmlPageSetFailure(FakeHtmlPage* page, int failure) { page->failure = failure; }
/* Sets both positions in one call; pass -1 for the one that should not apply. */
void FakeHtmlPageFailItem(FakeHtmlPage* page, int index, int noElementIndex) {
  page->failItem = index;
  page->noElement = noElementIndex;
}
/* Adds no reference: the pointer is borrowed and lasts as long as the page. */
IWebBrowser2* FakeHtmlPageBrowser(FakeHtmlPage* page) { return (IWebBrowser2*)&page->browser; }
int FakeHtmlPageClickCount(const FakeHtmlPage* page) { return page->nClicks; }
/* A position outside the recorded clicks gives -1, which is no link's index. */
int FakeHtmlPageClickAt(const FakeHtmlPage* page, int k) { return k >= 0 && k < page->nClicks ? page->clicks[k] : -1; }
/* Sums what callers still hold, leaving out the browser. One unreleased document and two
   unreleased elements give 1 + 0 + 2 = 3. An extra Release counts as -1 and can hide a leak
   elsewhere in the sum. */
long FakeHtmlPageExtraReferences(const FakeHtmlPage* page) {
  long n = (page->document.refs - 1) + (page->links.refs - 1);
  int i;
  for (i = 0; i < page->count; ++i) n += page->elements[i].refs - 1;
  return n;
}
/* Starts at 1, so a caller that balances its calls brings it back to 1. */
long FakeHtmlPageBrowserReferences(const FakeHtmlPage* page) { return page->browser.refs; }
int FakeHtmlPageTextsHandedOut(const FakeHtmlPage* page) { return page->textsHandedOut; }
