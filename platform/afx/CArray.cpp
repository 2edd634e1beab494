// The typed arrays are instantiated here once, so that every member is compiled
// (and checked) even before code of the program uses it.
#include "CArray.h"

template class CArray<BYTE, BYTE>;
template class CArray<WORD, WORD>;
template class CArray<DWORD, DWORD>;
#ifdef _WIN32
template class CArray<UINT, UINT>;  // natively UINT and DWORD are one type
#endif
template class CArray<void*, void*>;
template class CArray<CString, const CString&>;
