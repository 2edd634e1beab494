// Memory streams for the zlib pumps: CMemReadStream makes a buffer look like a
// sequential stream to read from, CMemWriteStream a growable byte array one to write
// to. They live on the stack of one call and count no references.
#pragma once

#include <afxcoll.h>

#include "net/SequentialStream.h"

// What both streams share: they answer IID_ISequentialStream only, count no
// references, and keep the position they have read or written to.
class CMemStreamBase : public ISequentialStream {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  ULONG GetPosition() const { return m_nPosition; }

protected:
  ULONG m_nPosition = 0;
};

class CMemReadStream : public CMemStreamBase {
public:
  CMemReadStream(const BYTE* data, ULONG size) : m_pData(data), m_nSize(size) {}

  // Copies min(cb, what is left) and advances; S_OK, or S_FALSE when pcbRead is
  // null (the bytes are still copied). At the end it copies and reports 0.
  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  // Read-only: E_ACCESSDENIED.
  HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

private:
  const BYTE* m_pData;
  ULONG m_nSize;
};

class CMemWriteStream : public CMemStreamBase {
public:
  explicit CMemWriteStream(CByteArray* target) : m_pTarget(target) {}

  // Write-only: E_ACCESSDENIED.
  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  // Copies the bytes at the position (growing the array when they do not fit) and
  // advances. An array that cannot hold position + cb bytes gives E_OUTOFMEMORY
  // with nothing written.
  HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

private:
  CByteArray* m_pTarget;
};
