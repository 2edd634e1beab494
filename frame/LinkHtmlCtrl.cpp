/*
 * Sorts the control's navigations into command links, which are cancelled and turned into
 * CLinkCommand objects, and other addresses, which go on to the base class. A posted command comes
 * back through the message queue to OnLinkCommand, so its work runs after the navigation event has
 * returned. Until a post succeeds the command belongs to this code, afterwards to the window that
 * receives it.
 */
#include "frame/LinkHtmlCtrl.h"

#include <mbstring.h>
#include <mshtml.h>

IMPLEMENT_DYNAMIC(CLinkHtmlCtrl, CHtmlCtrl)

BEGIN_MESSAGE_MAP(CLinkHtmlCtrl, CHtmlCtrl)
  ON_MESSAGE(WM_LINK_COMMAND, OnLinkCommand)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

template <class T>
void ReleaseAndClear(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

// Clicks the links of the document whose inner text is text; a call that fails
// skips its link, or ends the walk when it is the document's own.
void ClickDocumentLinks(IDispatch* pDisp, LPCTSTR text) {
  IHTMLDocument2* pDoc = nullptr;
  if (FAILED(pDisp->QueryInterface(IID_IHTMLDocument2, (void**)&pDoc)) || pDoc == nullptr) return;
  IHTMLElementCollection* pLinks = nullptr;
  long n = 0;
  // Any failure makes the count 0, so the loop is skipped but the interfaces are still released at
  // the end.
  if (FAILED(pDoc->get_links(&pLinks)) || pLinks == nullptr || FAILED(pLinks->get_length(&n))) n = 0;
  for (long i = 0; i < n; ++i) {
    VARIANT vName, vIndex;
    ::VariantInit(&vName);
    ::VariantInit(&vIndex);
    vName.vt = VT_I4;
    vName.lVal = i;
    vIndex.vt = VT_I4;
    vIndex.lVal = 0;
    IDispatch* pItem = nullptr;
    if (FAILED(pLinks->item(vName, vIndex, &pItem)) || pItem == nullptr) {
      ReleaseAndClear(pItem);
      continue;
    }
    IHTMLElement* pElement = nullptr;
    if (SUCCEEDED(pItem->QueryInterface(IID_IHTMLElement, (void**)&pElement)) && pElement != nullptr) {
      BSTR inner = NULL;
      if (SUCCEEDED(pElement->get_innerText(&inner))) {
        // A null BSTR counts as empty text. The wide text becomes a CString first, so that both
        // sides are compared as bytes.
        CString shown(inner != NULL ? (const wchar_t*)inner : L"");
        if (_mbscmp((const unsigned char*)(LPCTSTR)shown, (const unsigned char*)text) == 0) pElement->click();
      }
      ::SysFreeString(inner);
    }
    ReleaseAndClear(pElement);
    ReleaseAndClear(pItem);
  }
  ReleaseAndClear(pLinks);
  ReleaseAndClear(pDoc);
}

}  // namespace

CLinkHtmlCtrl::CLinkHtmlCtrl() : m_nNotifyParent(0), m_pHost(nullptr) {}

CLinkHtmlCtrl::~CLinkHtmlCtrl() {}

void CLinkHtmlCtrl::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                                      CByteArray& baPostedData, LPCTSTR lpszHeaders, BOOL* pbCancel) {
  CLinkCommand* pCommand = new CLinkCommand(this, lpszURL);
  if (pCommand->Dispatch()) {
    // Dispatch leaves memberclose unposted, so this is its only post; if it fails, the command is
    // still owned here and is deleted below.
    if (m_nNotifyParent && pCommand->IsMemberClose()) pCommand->PostTo(::GetParent(m_hWnd));
    // What no window took is done with.
    if (!pCommand->IsHandedOver()) delete pCommand;
    *pbCancel = TRUE;
    return;
  }
  delete pCommand;
  CHtmlCtrl::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

LRESULT CLinkHtmlCtrl::OnLinkCommand(WPARAM wParam, LPARAM) {
  CLinkCommand* pCommand = CLinkCommand::FromWParam(wParam);
  // A message that names no live command is ignored. Execute leaves the command alive, so it is
  // deleted here.
  if (pCommand != nullptr) {
    pCommand->Execute();
    delete pCommand;
  }
  return 0;
}

void CLinkHtmlCtrl::OnDestroy() {
  // Done while m_hWnd is still valid: commands left in the queue would never reach OnLinkCommand
  // and would leak.
  CLinkCommand::DiscardQueued(m_hWnd);
  CHtmlCtrl::OnDestroy();
}

void CLinkHtmlCtrl::ClickLinkByText(CString strText) {
  IWebBrowser2* pBrowser = GetBrowser();
  if (pBrowser == nullptr) return;
  IDispatch* pDisp = nullptr;
  if (SUCCEEDED(pBrowser->get_Document(&pDisp)) && pDisp != nullptr) ClickDocumentLinks(pDisp, strText);
  ReleaseAndClear(pDisp);
}
