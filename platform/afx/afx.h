// The layer's basics, included as MFC code includes them: the Windows types, the
// diagnostic macros, CString and the resource handle.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WinTypes.h"
#include "AfxDiagnostics.h"
#include "AfxResource.h"
#include "CString.h"
#include "Position.h"
