// CHtmlView: hosting the WebBrowser control and unpacking its events.
#include "HtmlView.h"

#include <exdispid.h>

#include <vector>

#include "Exceptions.h"
#include "afxwin.h"

// Hosts the system's WebBrowser control in a view window, carrying calls one way and events the
// other. Create makes the view window first, then the control host in it, takes the browser
// interface from that host and connects an event sink. The navigation calls work through this
// interface and do nothing while it is null. Events reach the sink as variants, are turned into
// ANSI texts, numbers and bytes, and go to the view's virtual handlers, whose cancel answer is
// written back. ReleaseBrowser undoes the connection and can run twice, since it nulls what it
// lets go.
IMPLEMENT_DYNCREATE(CHtmlView, CFormView)

BEGIN_MESSAGE_MAP(CHtmlView, CFormView)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// ---- texts between the ANSI code page and BSTR ----
BSTR ToBstr(LPCTSTR lpsz) {
  // A null text becomes an empty BSTR, not a null one. The caller owns the result.
  if (lpsz == NULL) return ::SysAllocString(L"");
  // A length of -1 makes the count include the terminating zero: "abc" gives n = 4. The BSTR is
  // allocated for 3 characters, and SysAllocStringLen adds the place for the terminator that the
  // second conversion writes.
  int n = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
  if (n <= 0) return ::SysAllocString(L"");
  BSTR b = ::SysAllocStringLen(NULL, (UINT)(n - 1));
  if (b != NULL) ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, b, n);
  return b;
}

// The length is explicit, so the input needs no terminator. Null or empty input and a failed
// conversion give an empty string.
CString FromWide(const wchar_t* pw, int nLen) {
  CString s;
  if (pw == nullptr || nLen <= 0) return s;
  int n = ::WideCharToMultiByte(CP_ACP, 0, pw, nLen, NULL, 0, NULL, NULL);
  if (n <= 0) return s;
  std::vector<char> buf((size_t)n + 1, '\0');
  ::WideCharToMultiByte(CP_ACP, 0, pw, nLen, buf.data(), n, NULL, NULL);
  s = CString(buf.data(), n);
  return s;
}

// The text of a string the browser handed over, which is freed here.
CString TakeBstr(BSTR b) {
  // A null BSTR is a valid empty string, with nothing to convert or free.
  if (b == NULL) return CString();
  CString s = FromWide(b, (int)::SysStringLen(b));
  ::SysFreeString(b);
  return s;
}

// An event argument, through any by-reference variant around it.
const VARIANT* Deref(const VARIANT* v) {
  while (v != nullptr && v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  return v;
}

// Reads a BSTR directly or by reference, and converts other types into a local variant, so a VT_I4
// of 404 becomes "404". The argument stays the browser's and is not freed here. A value that
// cannot be converted gives an empty text.
CString ArgText(const VARIANT* v) {
  v = Deref(v);
  if (v == nullptr) return CString();
  if (v->vt == VT_BSTR) return FromWide(v->bstrVal, (int)::SysStringLen(v->bstrVal));
  if (v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal != nullptr)
    return FromWide(*v->pbstrVal, (int)::SysStringLen(*v->pbstrVal));
  VARIANT t;
  ::VariantInit(&t);
  CString s;
  if (SUCCEEDED(::VariantChangeType(&t, const_cast<VARIANT*>(v), 0, VT_BSTR)))
    s = FromWide(t.bstrVal, (int)::SysStringLen(t.bstrVal));
  ::VariantClear(&t);
  return s;
}

DWORD ArgDword(const VARIANT* v) {
  v = Deref(v);
  if (v == nullptr) return 0;
  // These four types share the same 32 bits of the VARIANT union, so reading lVal serves them all.
  if (v->vt == VT_I4 || v->vt == VT_UI4 || v->vt == VT_INT || v->vt == VT_UINT) return (DWORD)v->lVal;
  if (v->vt == (VT_BYREF | VT_I4) && v->plVal != nullptr) return (DWORD)*v->plVal;
  VARIANT t;
  ::VariantInit(&t);
  DWORD d = 0;
  if (SUCCEEDED(::VariantChangeType(&t, const_cast<VARIANT*>(v), 0, VT_I4))) d = (DWORD)t.lVal;
  ::VariantClear(&t);
  return d;
}

// Leaves the array empty unless the argument is a one-dimensional VT_UI1 array, direct or by
// reference. The bytes are copied, so a handler that changes them does not alter the browser's
// data.
void ArgBytes(const VARIANT* v, CByteArray& bytes) {
  bytes.RemoveAll();
  v = Deref(v);
  if (v == nullptr) return;
  SAFEARRAY* psa = nullptr;
  if (v->vt == (VT_ARRAY | VT_UI1))
    psa = v->parray;
  else if (v->vt == (VT_BYREF | VT_ARRAY | VT_UI1) && v->pparray != nullptr)
    psa = *v->pparray;
  if (psa == nullptr || ::SafeArrayGetDim(psa) != 1) return;
  LONG lo = 0, hi = -1;
  ::SafeArrayGetLBound(psa, 1, &lo);
  ::SafeArrayGetUBound(psa, 1, &hi);
  // Bounds are inclusive: 0 to 9 means 10 bytes, while an empty vector has 0 to -1 and stops here.
  if (hi < lo) return;
  void* pData = nullptr;
  if (FAILED(::SafeArrayAccessData(psa, &pData))) return;
  bytes.SetSize(hi - lo + 1);
  memcpy(bytes.GetData(), pData, (size_t)(hi - lo + 1));
  ::SafeArrayUnaccessData(psa);
}

// The cancel flag: a by-reference VARIANT_BOOL.
void SetCancel(VARIANT* v, BOOL bCancel) {
  if (v == nullptr) return;
  if (v->vt == (VT_BYREF | VT_BOOL) && v->pboolVal != nullptr) {
    *v->pboolVal = bCancel ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal != nullptr) {
    VARIANT* inner = v->pvarVal;
    // The inner variant is written only when it already holds a VT_BOOL, so its type does not
    // change.
    if (inner->vt == VT_BOOL) inner->boolVal = bCancel ? VARIANT_TRUE : VARIANT_FALSE;
  }
}

// Gives the handler the flag as the event delivered it. Forms other than a by-reference
// VARIANT_BOOL read as not cancelled.
BOOL GetCancel(const VARIANT* v) {
  if (v == nullptr) return FALSE;
  if (v->vt == (VT_BYREF | VT_BOOL) && v->pboolVal != nullptr) return *v->pboolVal != VARIANT_FALSE;
  return FALSE;
}

// The arguments after the address that both of the browser's navigations take:
// the flags, the target frame and headers when given, and the posted bytes (up to
// their terminating zero when no length is given), freed when the call is done.
struct NavigateArgs {
  VARIANT vFlags, vTarget, vPost, vHeaders;

  NavigateArgs(DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders, const void* pPostData,
               DWORD dwPostDataLen) {
    ::VariantInit(&vFlags);
    ::VariantInit(&vTarget);
    ::VariantInit(&vPost);
    ::VariantInit(&vHeaders);
    vFlags.vt = VT_I4;
    vFlags.lVal = (LONG)dwFlags;
    // A null frame name or header text leaves its variant VT_EMPTY, which stands for an argument
    // not given, instead of passing an empty string.
    if (lpszTargetFrameName != NULL) {
      vTarget.vt = VT_BSTR;
      vTarget.bstrVal = ToBstr(lpszTargetFrameName);
    }
    if (lpszHeaders != NULL) {
      vHeaders.vt = VT_BSTR;
      vHeaders.bstrVal = ToBstr(lpszHeaders);
    }
    if (pPostData != nullptr) {
      // The text "a=1" gives 3 bytes, without its terminator. Binary data needs its real length,
      // as strlen stops at the first zero byte.
      if (dwPostDataLen == 0) dwPostDataLen = (DWORD)strlen((const char*)pPostData);
      SAFEARRAY* psa = ::SafeArrayCreateVector(VT_UI1, 0, dwPostDataLen);
      if (psa != nullptr) {
        void* pData = nullptr;
        if (SUCCEEDED(::SafeArrayAccessData(psa, &pData))) {
          memcpy(pData, pPostData, dwPostDataLen);
          ::SafeArrayUnaccessData(psa);
        }
        // From here the variant owns the array, and VariantClear in the destructor destroys it.
        vPost.vt = VT_ARRAY | VT_UI1;
        vPost.parray = psa;
      }
    }
  }
  ~NavigateArgs() {
    ::VariantClear(&vFlags);
    ::VariantClear(&vTarget);
    ::VariantClear(&vPost);
    ::VariantClear(&vHeaders);
  }
  // A copy would hold the same BSTRs and array, and both destructors would free them.
  NavigateArgs(const NavigateArgs&) = delete;
  NavigateArgs& operator=(const NavigateArgs&) = delete;
};

typedef BOOL(WINAPI* PFN_ATLAXWININIT)();
typedef HRESULT(WINAPI* PFN_ATLAXGETCONTROL)(HWND, IUnknown**);

struct AtlHost {
  HMODULE hModule = NULL;
  PFN_ATLAXGETCONTROL pfnGetControl = nullptr;
  BOOL bReady = FALSE;
};

// The system's control host, loaded and registered once per process.
const AtlHost& GetAtlHost() {
  // The first call decides for the whole process: a failure is remembered too and not tried again.
  // The module stays loaded, because the registered window class and pfnGetControl live in it.
  static AtlHost host = [] {
    AtlHost h;
    h.hModule = ::LoadLibraryA("atl.dll");
    if (h.hModule == NULL) return h;
    PFN_ATLAXWININIT pfnInit = (PFN_ATLAXWININIT)(void*)::GetProcAddress(h.hModule, "AtlAxWinInit");
    h.pfnGetControl = (PFN_ATLAXGETCONTROL)(void*)::GetProcAddress(h.hModule, "AtlAxGetControl");
    h.bReady = pfnInit != nullptr && h.pfnGetControl != nullptr && pfnInit();
    return h;
  }();
  return host;
}

}  // namespace

// The DWebBrowserEvents2 sink: a plain IDispatch that hands each event to its view.
class CHtmlEventSink : public IDispatch {
public:
  // The count starts at 1 for the view that creates the sink; Advise adds the connection's own
  // reference. The pointer back to the view is not counted, so Detach must clear it before the
  // view goes.
  explicit CHtmlEventSink(CHtmlView* pView) : m_cRef(1), m_pView(pView) {}
  virtual ~CHtmlEventSink() {}

  void Detach() { m_pView = nullptr; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    // The event interface's own id is answered as well, since a connection point may ask for it in
    // Advise. It is a dispatch interface, so the IDispatch pointer serves for it.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, DIID_DWebBrowserEvents2)) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)::InterlockedIncrement(&m_cRef); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG n = ::InterlockedDecrement(&m_cRef);
    if (n == 0) delete this;
    // The count comes from the local n, as m_cRef may be gone with the object.
    return (ULONG)n;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override {
    if (pctinfo != nullptr) *pctinfo = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispId, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    CHtmlView* pView = m_pView;
    if (pView == nullptr || pParams == nullptr) return S_OK;
    AddRef();  // the handler may release the view and with it this sink
    // A C++ exception must not pass through the COM caller, so it ends here and the event still
    // reports S_OK. When a handler throws, SetCancel is skipped and the flag keeps the browser's
    // value.
    try {
      Dispatch(pView, dispId, pParams->rgvarg, pParams->cArgs);
    } catch (...) {
      AfxDiscardCaughtException();
    }
    Release();
    return S_OK;
  }

private:
  // The arguments come last first: rgvarg[0] is the event's last parameter.
  static void Dispatch(CHtmlView* pView, DISPID dispId, VARIANT* a, UINT n) {
    // Cases that read arguments check the count first, and an event with too few is dropped.
    switch (dispId) {
      case DISPID_BEFORENAVIGATE2:
        // Of the seven arguments a[6], the browser object, is not passed on; the address is a[5]
        // and the cancel flag a[0].
        if (n >= 7) {
          CString url = ArgText(&a[5]);
          DWORD flags = ArgDword(&a[4]);
          CString target = ArgText(&a[3]);
          CByteArray post;
          ArgBytes(&a[2], post);
          CString headers = ArgText(&a[1]);
          BOOL bCancel = GetCancel(&a[0]);
          pView->OnBeforeNavigate2(url, flags, target, post, headers, &bCancel);
          // This writes to the event's argument and not to the view, so it works even if the
          // handler destroyed the view.
          SetCancel(&a[0], bCancel);
        }
        break;
      case DISPID_NAVIGATECOMPLETE2:
        if (n >= 2) pView->OnNavigateComplete2(ArgText(&a[0]));
        break;
      case DISPID_DOCUMENTCOMPLETE:
        if (n >= 2) pView->OnDocumentComplete(ArgText(&a[0]));
        break;
      case DISPID_NAVIGATEERROR:
        if (n >= 5) {
          BOOL bCancel = GetCancel(&a[0]);
          pView->OnNavigateError(ArgText(&a[3]), ArgText(&a[2]), ArgDword(&a[1]), &bCancel);
          SetCancel(&a[0], bCancel);
        }
        break;
      case DISPID_TITLECHANGE:
        if (n >= 1) pView->OnTitleChange(ArgText(&a[0]));
        break;
      case DISPID_STATUSTEXTCHANGE:
        if (n >= 1) pView->OnStatusTextChange(ArgText(&a[0]));
        break;
      case DISPID_PROGRESSCHANGE:
        // A progress of -1 passes through ArgDword as 0xFFFFFFFF and is -1 again after the cast to
        // long.
        if (n >= 2) pView->OnProgressChange((long)ArgDword(&a[1]), (long)ArgDword(&a[0]));
        break;
      case DISPID_DOWNLOADBEGIN:
        pView->OnDownloadBegin();
        break;
      case DISPID_DOWNLOADCOMPLETE:
        pView->OnDownloadComplete();
        break;
      case DISPID_NEWWINDOW2:
        // The handler gets the browser's own pointer slot, so an IDispatch stored there is the one
        // used for the new window. The type is checked because ppdispVal is valid only in this
        // form.
        if (n >= 2 && a[1].vt == (VT_BYREF | VT_DISPATCH)) {
          BOOL bCancel = GetCancel(&a[0]);
          pView->OnNewWindow2(a[1].ppdispVal, &bCancel);
          SetCancel(&a[0], bCancel);
        }
        break;
      case DISPID_ONQUIT:
        pView->OnQuit();
        break;
      default:
        break;
    }
  }

  LONG m_cRef;
  CHtmlView* m_pView;
};

// ---------------------------------------------------------------------------

CHtmlView::CHtmlView()
    : CFormView((LPCTSTR)NULL), m_pBrowserApp(nullptr), m_pSink(nullptr), m_pConnectionPoint(nullptr),
      m_dwCookie(0) {}

// After a WM_DESTROY handled by OnDestroy the pointers are already null and nothing is released
// twice.
CHtmlView::~CHtmlView() { ReleaseBrowser(); }

BOOL CHtmlView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, void* pContext) {
  AfxEnableControlContainer();
  // Tested before the window is made, so there is nothing to undo on this failure.
  if (!GetAtlHost().bReady) return FALSE;
  // A plain view window (not a dialog) that the browser's host fills.
  if (!CView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID, pContext))
    return FALSE;
  // A failed CreateBrowser may leave the host window or the interface behind; destroying the view
  // window cleans them up. No member may be touched after that.
  if (!CreateBrowser()) {
    DestroyWindow();  // may delete the object (a view's PostNcDestroy)
    return FALSE;
  }
  return TRUE;
}

BOOL CHtmlView::CreateBrowser() {
  const AtlHost& host = GetAtlHost();
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  // The class is the one AtlAxWinInit registered, and the host creates the control named by the
  // window text.
  HWND hWndHost = ::CreateWindowExA(0, "AtlAxWin", "Shell.Explorer.2",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, rc.right,
                                    rc.bottom, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, ::GetModuleHandle(NULL),
                                    NULL);
  if (hWndHost == NULL) return FALSE;
  m_wndBrowser.Attach(hWndHost);

  IUnknown* pUnk = nullptr;
  if (FAILED(host.pfnGetControl(hWndHost, &pUnk)) || pUnk == nullptr) return FALSE;
  // This reference is kept until ReleaseBrowser; the IUnknown served only to reach it and is
  // released either way.
  HRESULT hr = pUnk->QueryInterface(IID_IWebBrowser2, (void**)&m_pBrowserApp);
  pUnk->Release();
  if (FAILED(hr) || m_pBrowserApp == nullptr) {
    m_pBrowserApp = nullptr;
    return FALSE;
  }
  // No dialog of the browser may stop the program (script errors and the like).
  m_pBrowserApp->put_Silent(VARIANT_TRUE);

  IConnectionPointContainer* pCPC = nullptr;
  if (SUCCEEDED(m_pBrowserApp->QueryInterface(IID_IConnectionPointContainer, (void**)&pCPC)) && pCPC != nullptr) {
    if (SUCCEEDED(pCPC->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_pConnectionPoint)) &&
        m_pConnectionPoint != nullptr) {
      m_pSink = new CHtmlEventSink(this);
      // On failure both objects are released and nulled, so ReleaseBrowser later finds no
      // connection to undo.
      if (FAILED(m_pConnectionPoint->Advise(m_pSink, &m_dwCookie))) {
        m_dwCookie = 0;
        m_pSink->Release();
        m_pSink = nullptr;
        m_pConnectionPoint->Release();
        m_pConnectionPoint = nullptr;
      }
    }
    pCPC->Release();
  }
  // A browser that cannot report events counts as a failure, and Create then takes the view down.
  return m_pSink != nullptr;
}

void CHtmlView::ReleaseBrowser() {
  if (m_pConnectionPoint != nullptr) {
    // The source is disconnected first. Detach then silences a sink that someone still holds, such
    // as a running Invoke, whose extra reference keeps it alive until that call returns.
    if (m_dwCookie != 0) m_pConnectionPoint->Unadvise(m_dwCookie);
    m_pConnectionPoint->Release();
    m_pConnectionPoint = nullptr;
  }
  m_dwCookie = 0;
  if (m_pSink != nullptr) {
    m_pSink->Detach();
    m_pSink->Release();
    m_pSink = nullptr;
  }
  if (m_pBrowserApp != nullptr) {
    m_pBrowserApp->Release();
    m_pBrowserApp = nullptr;
  }
  // The host window goes with the view; the object only forgets it.
  m_wndBrowser.Detach();
}

void CHtmlView::OnDestroy() {
  // WM_DESTROY reaches the parent before its children are destroyed, so the browser is
  // disconnected while its host window still exists.
  ReleaseBrowser();
  CFormView::OnDestroy();
}

void CHtmlView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the view is being created, before there is a host to move.
  if (m_wndBrowser.m_hWnd != NULL) ::MoveWindow(m_wndBrowser.m_hWnd, 0, 0, cx, cy, TRUE);
}

BOOL CHtmlView::OnEraseBkgnd(CDC* pDC) {
  // The browser's host covers the view.
  if (m_wndBrowser.m_hWnd != NULL) return TRUE;
  return CFormView::OnEraseBkgnd(pDC);
}

BOOL CHtmlView::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (m_pBrowserApp == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  // Only keys meant for the host window or a window inside it are offered to the browser.
  if (m_wndBrowser.m_hWnd == NULL || (pMsg->hwnd != m_wndBrowser.m_hWnd && !::IsChild(m_wndBrowser.m_hWnd, pMsg->hwnd)))
    return FALSE;
  IOleInPlaceActiveObject* pActive = nullptr;
  BOOL bTaken = FALSE;
  if (SUCCEEDED(m_pBrowserApp->QueryInterface(IID_IOleInPlaceActiveObject, (void**)&pActive)) && pActive != nullptr) {
    // S_OK means the browser used the key; S_FALSE or an error leaves it to normal dispatching.
    bTaken = pActive->TranslateAccelerator(pMsg) == S_OK;
    pActive->Release();
  }
  return bTaken;
}

void CHtmlView::DoNavigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                            const BYTE* pPostData, DWORD dwPostDataLen) {
  if (m_pBrowserApp == nullptr) return;
  NavigateArgs args(dwFlags, lpszTargetFrameName, lpszHeaders, pPostData, dwPostDataLen);
  VARIANT vUrl;
  ::VariantInit(&vUrl);
  vUrl.vt = VT_BSTR;
  vUrl.bstrVal = ToBstr(lpszURL);
  m_pBrowserApp->Navigate2(&vUrl, &args.vFlags, &args.vTarget, &args.vPost, &args.vHeaders);
  ::VariantClear(&vUrl);
}

void CHtmlView::Navigate(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                         LPVOID lpvPostData, DWORD dwPostDataLen) {
  // Same as DoNavigate2 except that this browser method takes the address as a BSTR, not a
  // variant.
  if (m_pBrowserApp == nullptr) return;
  NavigateArgs args(dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, dwPostDataLen);
  BSTR bstrUrl = ToBstr(lpszURL);
  m_pBrowserApp->Navigate(bstrUrl, &args.vFlags, &args.vTarget, &args.vPost, &args.vHeaders);
  ::SysFreeString(bstrUrl);
}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                          LPVOID lpvPostData, DWORD dwPostDataLen) {
  DoNavigate2(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, (const BYTE*)lpvPostData, dwPostDataLen);
}

void CHtmlView::Navigate2(LPCTSTR lpszURL, DWORD dwFlags, CByteArray& baPostedData, LPCTSTR lpszTargetFrameName,
                          LPCTSTR lpszHeaders) {
  // An empty array posts nothing (no zero-terminated reading of an empty buffer).
  DoNavigate2(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders,
              baPostedData.GetSize() > 0 ? baPostedData.GetData() : nullptr, (DWORD)baPostedData.GetSize());
}

void CHtmlView::Stop() {
  if (m_pBrowserApp != nullptr) m_pBrowserApp->Stop();
}
void CHtmlView::Refresh() {
  if (m_pBrowserApp != nullptr) m_pBrowserApp->Refresh();
}
void CHtmlView::GoBack() {
  if (m_pBrowserApp != nullptr) m_pBrowserApp->GoBack();
}
void CHtmlView::GoForward() {
  if (m_pBrowserApp != nullptr) m_pBrowserApp->GoForward();
}
void CHtmlView::GoHome() {
  if (m_pBrowserApp != nullptr) m_pBrowserApp->GoHome();
}

BOOL CHtmlView::GetBusy() const {
  VARIANT_BOOL b = VARIANT_FALSE;
  if (m_pBrowserApp != nullptr) m_pBrowserApp->get_Busy(&b);
  // Without a browser, or when the call fails, b keeps its start value and the answer is not busy.
  return b != VARIANT_FALSE;
}

CString CHtmlView::GetLocationURL() const {
  BSTR b = NULL;
  if (m_pBrowserApp == nullptr || FAILED(m_pBrowserApp->get_LocationURL(&b))) return CString();
  return TakeBstr(b);
}

CString CHtmlView::GetLocationName() const {
  BSTR b = NULL;
  if (m_pBrowserApp == nullptr || FAILED(m_pBrowserApp->get_LocationName(&b))) return CString();
  return TakeBstr(b);
}

LPDISPATCH CHtmlView::GetHtmlDocument() const {
  IDispatch* pDisp = nullptr;
  // A successful call may still leave pDisp null, which is then returned as it is.
  if (m_pBrowserApp == nullptr || FAILED(m_pBrowserApp->get_Document(&pDisp))) return nullptr;
  return pDisp;
}

// The empty base handlers leave the cancel flag as delivered, so a navigation goes on unless an
// override stops it.
void CHtmlView::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL*) {}
void CHtmlView::OnNavigateComplete2(LPCTSTR) {}
void CHtmlView::OnDocumentComplete(LPCTSTR) {}
void CHtmlView::OnNavigateError(LPCTSTR, LPCTSTR, DWORD, BOOL*) {}
void CHtmlView::OnTitleChange(LPCTSTR) {}
void CHtmlView::OnStatusTextChange(LPCTSTR) {}
void CHtmlView::OnProgressChange(long, long) {}
void CHtmlView::OnDownloadBegin() {}
void CHtmlView::OnDownloadComplete() {}
void CHtmlView::OnNewWindow2(LPDISPATCH*, BOOL*) {}
void CHtmlView::OnQuit() {}
