// The layer's HTML view, included as MFC code includes it (with the document
// interfaces of the page).
#pragma once

#include "afxwin.h"
#include "afxext.h"

#include <mshtml.h>

#include "HtmlView.h"
