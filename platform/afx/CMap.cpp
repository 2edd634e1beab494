/*
 * Hashes text keys by content, the same for each string type, and instantiates the typed maps.
 */
#include "CMap.h"

namespace {
UINT HashText(const char* p, size_t n)
{
    UINT nHash = 0;
    // Each step is hash * 33 + byte, wrapping on overflow: "ab" gives 97 * 33 + 98 = 3299.
    for (size_t i = 0; i < n; ++i)
        nHash = (nHash << 5) + nHash + static_cast<unsigned char>(p[i]);
    return nHash;
}
}  // namespace

template <>
UINT HashKey<LPCTSTR>(LPCTSTR key)
{
    return key ? HashText(key, strlen(key)) : 0;
}

template <>
UINT HashKey<const CString&>(const CString& key)
{
    // The pointer form measures with strlen, so text after an embedded NUL doesn't count.
    return HashKey<LPCTSTR>(key);
}

template <>
UINT HashKey<CString>(CString key)
{
    return HashKey<LPCTSTR>(key);
}

// The typed maps are instantiated here once, so that every member is compiled.
template class CMap<CString, LPCTSTR, void*, void*>;
template class CMap<CString, LPCTSTR, CString, LPCTSTR>;
template class CMap<void*, void*, void*, void*>;
template class CMap<WORD, WORD, void*, void*>;
template class CMap<void*, void*, WORD, WORD>;
