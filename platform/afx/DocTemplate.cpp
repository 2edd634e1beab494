// CDocTemplate and CSingleDocTemplate: documents, frames and their first update.
#include "DocTemplate.h"

#include "Document.h"
#include "FrameWnd.h"
#include "View.h"
#include "afxwin.h"

// Ties a kind of document to its frame and view classes and carries an open request through: get
// the document, get its frame, fill the document, then run the frame's first update. The base
// class supplies the creation steps, and the single-document template supplies their order and the
// bookkeeping. That bookkeeping is m_pOnlyDoc, set through AddDocument while a document is created
// and cleared by RemoveDocument, which the document's destructor calls.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass),
      m_bAutoDelete(TRUE) {}

CDocTemplate::~CDocTemplate() {}

void CDocTemplate::LoadTemplate() {
  // A string already read is kept. String resources are stored in blocks of 16 numbered from 1, so
  // id 128 is looked up in block (128 >> 4) + 1 = 9.
  if (!m_strDocStrings.IsEmpty() || m_nIDResource == 0) return;
  char buf[1024] = "";
  ::LoadStringA(AfxFindResourceHandle(MAKEINTRESOURCE((m_nIDResource >> 4) + 1), RT_STRING), m_nIDResource, buf,
                sizeof buf);
  m_strDocStrings = buf;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  const_cast<CDocTemplate*>(this)->LoadTemplate();
  rString.Empty();
  int nStart = 0;
  // Skips one '\n' per index. With "App\nDoc\nFile" and docName (1), nStart becomes 4 and nEnd 7,
  // which gives "Doc". The last part has no closing '\n' and runs to the end; a missing or empty
  // part gives FALSE.
  for (int i = 0; i < (int)index; ++i) {
    int nNext = m_strDocStrings.Find('\n', nStart);
    if (nNext < 0) return FALSE;
    nStart = nNext + 1;
  }
  int nEnd = m_strDocStrings.Find('\n', nStart);
  rString = nEnd < 0 ? m_strDocStrings.Mid(nStart) : m_strDocStrings.Mid(nStart, nEnd - nStart);
  return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* pObject = m_pDocClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  // The runtime class is supplied by the application, so the object's type is checked before the
  // static_cast relies on it.
  if (!pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
    delete pObject;
    return nullptr;
  }
  CDocument* pDoc = static_cast<CDocument*>(pObject);
  AddDocument(pDoc);
  return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (m_pFrameClass == nullptr) return nullptr;
  // The context hands the document and view class to the frame, which needs both while LoadFrame
  // runs to build its views.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* pObject = m_pFrameClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  if (!pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    delete pObject;
    return nullptr;
  }
  CFrameWnd* pFrame = static_cast<CFrameWnd*>(pObject);
  // A refused creation has deleted the frame already (PostNcDestroy).
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context)) return nullptr;
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  POSITION pos = GetFirstDocPosition();
  while (pos != NULL) {
    CDocument* pDoc = GetNextDoc(pos);
    // The first document that refuses stops the walk, and the caller takes FALSE as a cancelled
    // close.
    if (pDoc->IsModified() && !pDoc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  POSITION pos = GetFirstDocPosition();
  while (pos != NULL) {
    CDocument* pDoc = GetNextDoc(pos);
    pDoc->OnCloseDocument();
    pos = GetFirstDocPosition();  // the list changed under the walk
  }
}

// ---------------------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  // At the process's end: the document goes without touching windows that may be gone.
  if (m_pOnlyDoc != nullptr) {
    // Both links are cut before the delete; otherwise ~CDocument would call RemoveDocument on a
    // template that is already being destroyed.
    CDocument* pDoc = m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
    pDoc->m_pDocTemplate = nullptr;
    delete pDoc;
  }
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  // BEFORE_START_POSITION is a marker and no list node: GetNextDoc trades it for the document and
  // sets the position to NULL, so a walk makes one round at most.
  return m_pOnlyDoc != nullptr ? BEFORE_START_POSITION : NULL;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* pDoc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
  rPos = NULL;
  return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  if (m_pOnlyDoc != nullptr && m_pOnlyDoc != pDoc) return;  // one document only
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  if (m_pOnlyDoc != pDoc) return;
  CDocTemplate::RemoveDocument(pDoc);
  m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString strDocName;
  if (!GetDocString(strDocName, docName) || strDocName.IsEmpty()) strDocName = "Untitled";
  pDocument->SetTitle(strDocName);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = m_pOnlyDoc;
  CFrameWnd* pFrame = nullptr;
  BOOL bCreated = FALSE;
  if (pDocument != nullptr) {
    // The one document is reused: it must give up its contents first.
    if (!pDocument->SaveModified()) return nullptr;
    POSITION pos = pDocument->GetFirstViewPosition();
    if (pos != NULL) pFrame = pDocument->GetNextView(pos)->GetParentFrame();
  } else {
    pDocument = CreateNewDocument();
    if (pDocument == nullptr) return nullptr;
    bCreated = TRUE;
  }

  if (pFrame == nullptr) {
    // With the flag off, losing the last view does not make OnChangedViewList close and delete the
    // document, so pDocument can still be used after a failed frame.
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;  // a frame that fails takes its views, not the document
    pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
      if (bCreated) delete pDocument;
      return nullptr;
    }
  }

  BOOL bOk;
  // A new document gets its default title before OnNewDocument, so an override may change it. A
  // file's path is taken over only once opening has succeeded, and SetPathName then derives the
  // title.
  if (lpszPathName == NULL) {
    SetDefaultTitle(pDocument);
    bOk = pDocument->OnNewDocument();
  } else {
    bOk = pDocument->OnOpenDocument(lpszPathName);
    if (bOk) pDocument->SetPathName(lpszPathName);
  }
  // Only a document made by this call is undone together with its frame; a reused one stays open.
  if (!bOk) {
    if (bCreated) {
      BOOL bAutoDelete = pDocument->m_bAutoDelete;
      pDocument->m_bAutoDelete = FALSE;
      pFrame->DestroyWindow();
      pDocument->m_bAutoDelete = bAutoDelete;
      // A deleted document would have cleared m_pOnlyDoc through RemoveDocument, so a match means
      // that it still exists.
      if (m_pOnlyDoc == pDocument) delete pDocument;
    }
    return nullptr;
  }

  CWinThread* pThread = AfxGetThread();
  // Set ahead of the first update, so code run by that update already finds the main window. An
  // existing main window is kept.
  if (bCreated && pThread != nullptr && pThread->m_pMainWnd == nullptr) pThread->m_pMainWnd = pFrame;
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}
