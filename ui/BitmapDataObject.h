// CBitmapDataObject: the smallest IDataObject that serves one bitmap, from which
// OleCreateStaticFromData makes a static picture for a rich edit.
#pragma once

#include <afxwin.h>

#include <ole2.h>

class CBitmapDataObject : public IDataObject {
public:
  CBitmapDataObject();

  // ---- IUnknown ----
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  // The last release frees the held medium when the object owns it.
  STDMETHODIMP_(ULONG) Release() override;

  // ---- IDataObject ----
  // A copy of the bitmap as TYMED_GDI for CF_BITMAP requests whose tymed has the
  // TYMED_GDI bit (index and aspect do not matter); DV_E_FORMATETC otherwise,
  // E_HANDLE when the copy fails.
  STDMETHODIMP GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override;
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  // S_OK for what GetData serves, DV_E_FORMATETC otherwise.
  STDMETHODIMP QueryGetData(FORMATETC* pFormat) override;
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  // Keeps the format and the medium; owns the medium when fRelease is TRUE.
  STDMETHODIMP SetData(FORMATETC* pFormat, STGMEDIUM* pMedium, BOOL fRelease) override;
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  const FORMATETC& GetFormat() const { return m_format; }

  // Objects alive in the process (for the tests' reference checks).
  static LONG GetLiveCount();

private:
  virtual ~CBitmapDataObject();
  static bool Serves(const FORMATETC* pFormat);

  ULONG m_cRef;
  BOOL m_bOwnsMedium;
  STGMEDIUM m_medium;
  FORMATETC m_format;
};
