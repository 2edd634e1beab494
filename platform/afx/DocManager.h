// The application's document templates and what it does with them: a new document
// from the first template, opening a file, closing everything at the end.
// CWinApp's AddDocTemplate, OnFileNew, OpenDocumentFile, CloseAllDocuments and
// ProcessShellCommand come down to these functions.
#pragma once

#include "CObject.h"
#include "WinTypes.h"

class CCommandLineInfo;
class CDocTemplate;
class CDocument;

// The process keeps the templates it is given and deletes them at its end.
void AFXAPI AfxAddDocTemplate(CDocTemplate* pTemplate);
int AFXAPI AfxGetDocTemplateCount();
CDocTemplate* AFXAPI AfxGetDocTemplate(int nIndex);
// A new document of the first template (its frame and views made and shown).
CDocument* AFXAPI AfxDocManagerFileNew();
CDocument* AFXAPI AfxOpenDocumentFile(LPCTSTR lpszFileName);
void AFXAPI AfxCloseAllDocuments(BOOL bEndSession);
BOOL AFXAPI AfxSaveAllModified();
// FileNew makes a new document, FileOpen opens the named file, FileNothing does
// nothing; every other command is refused. FALSE when the document cannot be made.
BOOL AFXAPI AfxProcessShellCommand(CCommandLineInfo& rCmdInfo);
// Deletes the templates (and so their documents); run once at the process's end.
void AFXAPI AfxDeleteDocTemplates();

#ifndef ID_FILE_NEW
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#endif
#ifndef ID_APP_EXIT
#define ID_APP_EXIT 0xE141
#define ID_APP_ABOUT 0xE140
#endif
