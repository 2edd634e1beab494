// The typed lists are instantiated here once, so that every member is compiled.
#include "CList.h"

template class CList<CString, const CString&>;
template class CList<void*, void*>;
