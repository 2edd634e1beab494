// The frame, document and view classes, control bars and splitters, included as MFC
// code includes them.
#pragma once

#include "afxwin.h"

#include "AfxFrameIds.h"
#include "CreateContext.h"
#include "ControlBar.h"
#include "DialogBar.h"
#include "DocManager.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FormView.h"
#include "FrameWnd.h"
#include "ScrollView.h"
#include "SplitterWnd.h"
#include "ToolBar.h"
#include "View.h"
