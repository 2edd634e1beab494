// CDocument: views, updates, closing.
#include "Document.h"

#include "DocTemplate.h"
#include "FrameWnd.h"
#include "View.h"

// Keeps a document's views, its title and path, and its tie to the template, and runs the
// teardown. Adding or removing a view ends in OnChangedViewList, which refreshes the frame titles
// or, once the last view has gone and m_bAutoDelete is set, closes and deletes the document. Code
// that destroys frames but still needs the document therefore clears that flag for the duration.
// The view list and the views' m_pDocument pointers have to change together.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() : m_bAutoDelete(TRUE), m_pDocTemplate(nullptr), m_bModified(FALSE), m_bEmbedded(FALSE) {}

CDocument::~CDocument() {
  // Views outliving their document must not reach it any more.
  POSITION pos = m_viewList.GetHeadPosition();
  while (pos != NULL) {
    CView* pView = static_cast<CView*>(m_viewList.GetNext(pos));
    if (pView->m_pDocument == this) pView->m_pDocument = nullptr;
  }
  m_viewList.RemoveAll();
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle != NULL ? lpszTitle : "";
  POSITION pos = GetFirstViewPosition();
  while (pos != NULL) {
    CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
    if (pFrame != nullptr) pFrame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
  m_strPathName = lpszPathName != NULL ? lpszPathName : "";
  // The title is the file's name without its folder.
  CString name = m_strPathName;
  // The later of the two separators counts: in C:\data/a.txt they stand at 2 and 7, so the title
  // is a.txt. Without either, the result stays -1 and the whole name is used.
  int nSlash = name.ReverseFind('\\');
  int nSlash2 = name.ReverseFind('/');
  if (nSlash2 > nSlash) nSlash = nSlash2;
  if (nSlash >= 0) name = name.Mid(nSlash + 1);
  SetTitle(name);
}

void CDocument::AddView(CView* pView) {
  if (pView == nullptr || m_viewList.Find(pView) != NULL) return;
  // A view belongs to one document at a time. Leaving the former one may close and delete it, if
  // this was its last view.
  if (pView->m_pDocument != nullptr && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  POSITION pos = m_viewList.Find(pView);
  if (pos == NULL) return;
  m_viewList.RemoveAt(pos);
  pView->m_pDocument = nullptr;
  OnChangedViewList();  // may delete this document
}

void CDocument::OnChangedViewList() {
  if (m_viewList.IsEmpty() && m_bAutoDelete) {
    OnCloseDocument();
    return;
  }
  POSITION pos = GetFirstViewPosition();
  while (pos != NULL) {
    CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
    if (pFrame != nullptr) pFrame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  POSITION pos = GetFirstViewPosition();
  while (pos != NULL) {
    // pos has moved on before OnUpdate runs, so a view that removes itself there does not break
    // the walk.
    CView* pView = GetNextView(pos);
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  if (lpszPathName == NULL) return FALSE;
  HANDLE hFile = ::CreateFileA(lpszPathName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  // The file is opened only to test that it can be read. Returning before DeleteContents leaves
  // the present contents intact when it cannot.
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;
  ::CloseHandle(hFile);
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
  // Another frame still showing the document lets this one go without asking.
  POSITION pos = GetFirstViewPosition();
  while (pos != NULL) {
    CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
    if (pFrame != nullptr && pFrame != pFrameArg) return TRUE;
  }
  return SaveModified();
}

void CDocument::OnCloseDocument() {
  // Keep the document while its frames go: destroying them removes the views.
  BOOL bAutoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  // Every round takes the head view off the list, by destruction or by RemoveView, so the loop
  // ends. After the destruction pView is first only compared as a pointer, because the view object
  // may be gone.
  while (!m_viewList.IsEmpty()) {
    CView* pView = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame != nullptr && pFrame->m_hWnd != NULL) {
      PreCloseFrame(pFrame);
      pFrame->DestroyWindow();
    } else if (pView->m_hWnd != NULL) {
      pView->DestroyWindow();
    }
    // A view that did not leave the list by its destruction is taken off here.
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
  }
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  // No member may be touched after this. OnChangedViewList and RemoveView return at once for that
  // reason.
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
