// CDocument: the data a template's views show. It knows its views and its template,
// tells the views when it changes, and closes the frames that show it when it closes.
#pragma once

#include "CList.h"
#include "CString.h"
#include "CmdTarget.h"

class CView;
class CDocTemplate;
class CFrameWnd;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // The views, in the order they were added.
  virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  virtual CView* GetNextView(POSITION& rPosition) const {
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
  }
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  // OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = NULL);

  // A new, empty document: DeleteContents, then not modified.
  virtual BOOL OnNewDocument();
  // The layer keeps no file format: the base only checks that the file can be read
  // and takes its path; documents with contents read them here.
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  // Destroys the frames that show the document, then deletes it when m_bAutoDelete.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  virtual BOOL SaveModified() { return TRUE; }
  virtual void PreCloseFrame(CFrameWnd* pFrame) {}
  // Routes a command to the document, then to its template.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  BOOL m_bAutoDelete;  // deleted when its last view goes
  CDocTemplate* m_pDocTemplate;

protected:
  // After a view came or went: a document without views closes.
  virtual void OnChangedViewList();

  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified;
  BOOL m_bEmbedded;
  CPtrList m_viewList;

  DECLARE_MESSAGE_MAP()
};
