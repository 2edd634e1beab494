// The collection templates (CArray, CList, CMap, the typed pointer collections), as
// MFC code includes them.
#pragma once

#include "afxcoll.h"
#include "TypedPtrCollections.h"
