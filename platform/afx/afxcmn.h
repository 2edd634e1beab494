// The layer's common controls, included as MFC code includes them.
#pragma once

#include "afxwin.h"

#include "CommonCtrls.h"
#include "RichEditCtrl.h"
