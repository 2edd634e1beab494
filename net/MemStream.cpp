#include "net/MemStream.h"

#include <climits>
#include <cstring>

#ifndef _WIN32
// The interface ids of the system, for the stand-in declaration.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ISequentialStream = {
    0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
#endif

HRESULT STDMETHODCALLTYPE CMemStreamBase::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_INVALIDARG;
  *ppvObject = nullptr;
  if (!IsEqualIID(riid, IID_ISequentialStream)) return E_NOINTERFACE;
  AddRef();
  *ppvObject = static_cast<ISequentialStream*>(this);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMemReadStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  ULONG left = m_nSize - m_nPosition;
  ULONG n = cb < left ? cb : left;
  if (n && !pv) return E_INVALIDARG;
  if (n) memcpy(pv, m_pData + m_nPosition, n);
  m_nPosition += n;
  if (!pcbRead) return S_FALSE;
  *pcbRead = n;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CMemReadStream::Write(const void*, ULONG, ULONG*) {
  return E_ACCESSDENIED;
}

HRESULT STDMETHODCALLTYPE CMemWriteStream::Read(void*, ULONG, ULONG*) { return E_ACCESSDENIED; }

HRESULT STDMETHODCALLTYPE CMemWriteStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  if (pcbWritten) *pcbWritten = 0;
  if (!m_pTarget || (cb && !pv)) return E_INVALIDARG;
  // The array counts in int: the end of the write must fit.
  unsigned long long end = static_cast<unsigned long long>(m_nPosition) + cb;
  if (end > static_cast<unsigned long long>(INT_MAX)) return E_OUTOFMEMORY;
  if (static_cast<unsigned long long>(m_pTarget->GetSize()) < end) {
    // Grow by the size held so far (at least 4 KB): a pump writes many chunks,
    // and growing by the chunk alone would copy the whole output again each time.
    int held = m_pTarget->GetSize();
    int growBy = held < 4096 ? 4096 : (held > (16 << 20) ? (16 << 20) : held);
    m_pTarget->SetSize(static_cast<int>(end), growBy);
    if (static_cast<unsigned long long>(m_pTarget->GetSize()) < end) return E_OUTOFMEMORY;
  }
  if (cb) memcpy(m_pTarget->GetData() + m_nPosition, pv, cb);
  m_nPosition += cb;
  if (pcbWritten) *pcbWritten = cb;
  return S_OK;
}
