// The layer's socket classes.
#pragma once

#if __has_include(<afx.h>)
#include <afx.h>
#else
#include "CString.h"
#endif

#include "AsyncSocket.h"
