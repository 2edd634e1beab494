// Windows made from a dialog template as children of another window (form views and
// dialog bars): the template's controls exist when the call returns, and the window
// is bound to its object before its first message.
#pragma once

#include "Geometry.h"
#include "CObject.h"
#include "WinTypes.h"

class CWnd;

// Creates pWnd's window from template lpszTemplateName as a hidden child of pParent
// (the template's popup, caption and frame styles are dropped), with child id nID.
// pSizeTemplate receives the window's size as the template gives it. FALSE when the
// template is missing or the window cannot be made.
BOOL AFXAPI AfxCreateDlgChild(CWnd* pWnd, LPCTSTR lpszTemplateName, CWnd* pParent, UINT nID,
                              CSize* pSizeTemplate = nullptr);
