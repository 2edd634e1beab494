// Element helpers shared by the collection templates. MFC code may specialise
// CompareElements for its own types, as with MFC.
#pragma once

#include "WinTypes.h"

// Calling-convention markers that MFC-style declarations carry; nothing here.
#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef AFX_INLINE
#define AFX_INLINE inline
#endif

template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// A default value handed out where MFC would read outside the collection (an index or
// position that names no element). It is not part of any collection; writes to it
// are lost.
template <class TYPE>
inline TYPE& AfxCollectionScratch()
{
    static thread_local TYPE scratch;
    scratch = TYPE();
    return scratch;
}
