/* A page of links behind fake browser and document objects (C vtables of the
   WebBrowser and HTML document interfaces), for walking a document without a
   browser engine. Each object counts its references; the page holds one of each. */
#pragma once

#include <windows.h>
#include <exdisp.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FakeHtmlPage FakeHtmlPage;

enum {
  FAKE_FAIL_NONE = 0,
  FAKE_FAIL_DOCUMENT = 1, /* get_Document fails */
  FAKE_FAIL_LINKS = 2,    /* get_links fails */
  FAKE_FAIL_LENGTH = 3,   /* the collection's get_length fails */
};

/* At most 8 links with these inner texts, in document order. */
FakeHtmlPage* FakeHtmlPageCreate(const wchar_t* const* texts, int count);
void FakeHtmlPageDestroy(FakeHtmlPage* page);
void FakeHtmlPageSetFailure(FakeHtmlPage* page, int failure);
/* The item of this index fails (-1: none); the element of this index answers no
   IHTMLElement (-1: none). */
void FakeHtmlPageFailItem(FakeHtmlPage* page, int index, int noElementIndex);
/* The browser, without a reference for the caller. */
IWebBrowser2* FakeHtmlPageBrowser(FakeHtmlPage* page);
/* How many clicks there were, and the link index of click k. */
int FakeHtmlPageClickCount(const FakeHtmlPage* page);
int FakeHtmlPageClickAt(const FakeHtmlPage* page, int k);
/* References held beyond the page's own, over the document, the collection and the
   elements; and the browser's own count. */
long FakeHtmlPageExtraReferences(const FakeHtmlPage* page);
long FakeHtmlPageBrowserReferences(const FakeHtmlPage* page);
/* Strings handed out by get_innerText and not freed yet cannot be seen from here;
   the number handed out is. */
int FakeHtmlPageTextsHandedOut(const FakeHtmlPage* page);

#ifdef __cplusplus
}
#endif
