// Where the layer finds its resources (string-table texts for CString::LoadString and
// whatever the application layer loads by id).
//
// The resource handle defaults to the executable's own module on Windows (NULL
// natively). A string lookup hook, when set, answers LoadString before the module is
// asked; the native build has no string table, so tests set one there.
#pragma once

#include "WinTypes.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

// Returns the text of string id nID, or NULL when the hook does not know it (the
// module's string table is then asked, on Windows). The text is copied at once.
typedef const char* (*AfxStringLookupProc)(UINT nID);
// Installs the hook (NULL removes it) and returns the previous one.
AfxStringLookupProc AfxSetStringLookup(AfxStringLookupProc pfnLookup);
AfxStringLookupProc AfxGetStringLookup();
