// The process's document templates.
#include "DocManager.h"

#include <vector>

#include "DocTemplate.h"
#include "Document.h"
#include "afxwin.h"

namespace {

// Keeps the process's document templates in one list and runs new, open, save and close requests
// over it. New and open go to the template at index 0, so the order of registration decides which
// kind of document they make, while save and close walk the list. Clear deletes the templates
// whose m_bAutoDelete is set, and empties the list first, so code run by their destructors finds
// no half-deleted entries.
struct TemplateList {
  std::vector<CDocTemplate*> templates;
  ~TemplateList() { Clear(); }
  void Clear() {
    std::vector<CDocTemplate*> doomed;
    doomed.swap(templates);
    for (CDocTemplate* p : doomed)
      if (p->m_bAutoDelete) delete p;
  }
};

TemplateList& Templates() {
  static TemplateList list;
  return list;
}

}  // namespace

void AFXAPI AfxAddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate == nullptr) return;
  // A second entry for the same template would make Clear delete it twice.
  for (CDocTemplate* p : Templates().templates)
    if (p == pTemplate) return;
  pTemplate->LoadTemplate();
  Templates().templates.push_back(pTemplate);
}

int AFXAPI AfxGetDocTemplateCount() { return (int)Templates().templates.size(); }

CDocTemplate* AFXAPI AfxGetDocTemplate(int nIndex) {
  auto& v = Templates().templates;
  return nIndex >= 0 && nIndex < (int)v.size() ? v[(size_t)nIndex] : nullptr;
}

CDocument* AFXAPI AfxDocManagerFileNew() {
  CDocTemplate* pTemplate = AfxGetDocTemplate(0);
  return pTemplate != nullptr ? pTemplate->OpenDocumentFile(NULL) : nullptr;
}

CDocument* AFXAPI AfxOpenDocumentFile(LPCTSTR lpszFileName) {
  CDocTemplate* pTemplate = AfxGetDocTemplate(0);
  if (pTemplate == nullptr || lpszFileName == NULL) return nullptr;
  return pTemplate->OpenDocumentFile(lpszFileName);
}

void AFXAPI AfxCloseAllDocuments(BOOL bEndSession) {
  // Indexing with the size read afresh each round keeps the walk valid if closing a document
  // changes the list.
  for (size_t i = 0; i < Templates().templates.size(); ++i) Templates().templates[i]->CloseAllDocuments(bEndSession);
}

BOOL AFXAPI AfxSaveAllModified() {
  for (CDocTemplate* p : Templates().templates)
    if (!p->SaveAllModified()) return FALSE;
  return TRUE;
}

void AFXAPI AfxDeleteDocTemplates() { Templates().Clear(); }

BOOL AFXAPI AfxProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  CWinApp* pApp = AfxGetApp();
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNothing:
      return TRUE;
    case CCommandLineInfo::FileNew: {
      // An application that handles ID_FILE_NEW itself gets it; otherwise the first
      // template makes the document.
      CDocument* pDoc = nullptr;
      // TRUE only says that a handler ran, so success is judged by whether a main window exists
      // afterwards.
      if (pApp != nullptr && pApp->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, NULL, NULL)) {
        return pApp->m_pMainWnd != nullptr;
      }
      pDoc = AfxDocManagerFileNew();
      return pDoc != nullptr && (pApp == nullptr || pApp->m_pMainWnd != nullptr);
    }
    case CCommandLineInfo::FileOpen:
      return AfxOpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default:
      return FALSE;
  }
}
