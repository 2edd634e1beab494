// The layer's window classes, included as MFC code includes them.
#pragma once

#include "afx.h"

#include <commctrl.h>

#include "CObject.h"
#include "Geometry.h"
#if __has_include("GdiObjects.h")
#include "GdiObjects.h"
#endif
#if __has_include("DC.h")
#include "DC.h"
#endif
#include "Exceptions.h"
#if __has_include("File.h")
#include "File.h"
#endif
#include "AfxGlobals.h"
#include "CmdTarget.h"
#include "MessageMap.h"
#include "Menu.h"
#include "Wnd.h"
#include "WinThread.h"
#include "WinApp.h"
#include "DataExchange.h"
#include "Dialog.h"
#if __has_include("StdCtrls.h")
#include "StdCtrls.h"
#endif
