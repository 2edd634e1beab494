// CGameDoc: the empty document of the client's single-document template. It holds
// no data; it exists so that the template can make the main frame.
#pragma once

#include <afxext.h>

class CGameDoc : public CDocument {
  DECLARE_DYNCREATE(CGameDoc)

public:
  CGameDoc();
  ~CGameDoc() override;
};
