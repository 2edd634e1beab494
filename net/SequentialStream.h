// The COM sequential stream interface (ISequentialStream) as the memory streams and
// the zlib pumps use it. On Windows it is the system's own; natively a declaration
// with the same layout and identifiers stands in, so the pumps build and are tested
// there too.
#pragma once

#include "platform/afx/WinTypes.h"

#ifdef _WIN32
#include <objidl.h>
#else
#include <cstring>

#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
#endif
typedef GUID IID;
typedef const IID& REFIID;

inline bool IsEqualIID(REFIID a, REFIID b) { return memcmp(&a, &b, sizeof(IID)) == 0; }

extern const IID IID_IUnknown;
extern const IID IID_ISequentialStream;

#ifndef __IUnknown_INTERFACE_DEFINED__
#define __IUnknown_INTERFACE_DEFINED__
struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
  ~IUnknown() = default;
};
#endif

#ifndef __ISequentialStream_INTERFACE_DEFINED__
#define __ISequentialStream_INTERFACE_DEFINED__
struct ISequentialStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
  virtual HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

protected:
  ~ISequentialStream() = default;
};
#endif

#endif  // _WIN32
