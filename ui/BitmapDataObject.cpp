/*
 * Holds one storage medium, filled by SetData, and hands out copies of its bitmap; Serves gives
 * GetData and QueryGetData the same test. The reference count starts at zero, so the creator must
 * call AddRef before other code may release the object.
 */
#include "ui/BitmapDataObject.h"

namespace {
LONG g_nLive = 0;
}

CBitmapDataObject::CBitmapDataObject() : m_cRef(0), m_bOwnsMedium(FALSE), m_medium(), m_format() {
  ::InterlockedIncrement(&g_nLive);
}

CBitmapDataObject::~CBitmapDataObject() {
  if (m_bOwnsMedium) ::ReleaseStgMedium(&m_medium);
  ::InterlockedDecrement(&g_nLive);
}

// Exchanging 0 for 0 changes nothing and reads the counter atomically.
LONG CBitmapDataObject::GetLiveCount() { return ::InterlockedCompareExchange(&g_nLive, 0, 0); }

STDMETHODIMP CBitmapDataObject::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
    *ppv = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CBitmapDataObject::AddRef() { return ++m_cRef; }

STDMETHODIMP_(ULONG) CBitmapDataObject::Release() {
  // The count is kept in a local because the member is gone after the delete.
  ULONG n = --m_cRef;
  if (n == 0) delete this;
  return n;
}

bool CBitmapDataObject::Serves(const FORMATETC* pFormat) {
  return pFormat != nullptr && pFormat->cfFormat == CF_BITMAP && (pFormat->tymed & TYMED_GDI) != 0;
}

STDMETHODIMP CBitmapDataObject::GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) {
  if (pMedium == nullptr) return E_POINTER;
  if (!Serves(pFormat)) return DV_E_FORMATETC;
  HANDLE hCopy = ::OleDuplicateData(m_medium.hBitmap, CF_BITMAP, 0);
  if (hCopy == NULL) return E_HANDLE;
  pMedium->tymed = TYMED_GDI;
  pMedium->hBitmap = (HBITMAP)hCopy;
  // With no release object, the receiver frees the copy itself; the held bitmap is unaffected.
  pMedium->pUnkForRelease = nullptr;
  return S_OK;
}

STDMETHODIMP CBitmapDataObject::QueryGetData(FORMATETC* pFormat) { return Serves(pFormat) ? S_OK : DV_E_FORMATETC; }

STDMETHODIMP CBitmapDataObject::SetData(FORMATETC* pFormat, STGMEDIUM* pMedium, BOOL fRelease) {
  if (pFormat == nullptr || pMedium == nullptr) return E_POINTER;
  // An owned medium goes first, since the assignment below would lose its handle.
  if (m_bOwnsMedium) ::ReleaseStgMedium(&m_medium);
  m_format = *pFormat;
  m_medium = *pMedium;
  m_bOwnsMedium = fRelease;
  return S_OK;
}
