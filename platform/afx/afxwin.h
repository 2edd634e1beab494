// The layer's window classes, included as MFC code includes them.
#pragma once

#include "afx.h"

#include <commctrl.h>

#include "CObject.h"
#include "Geometry.h"
#include "GdiObjects.h"
#include "SysColorBitmap.h"
#include "DC.h"
#include "Exceptions.h"
#include "File.h"
#include "FileFind.h"
#include "AfxGlobals.h"
#include "CmdTarget.h"
#include "MessageMap.h"
#include "Menu.h"
#include "Wnd.h"
#include "WinThread.h"
#include "WinApp.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "StdCtrls.h"
#include "CreateContext.h"
#include "Document.h"
#include "View.h"
#include "ScrollView.h"
#include "FormView.h"
#include "FrameWnd.h"
#include "DocTemplate.h"
#include "DocManager.h"
