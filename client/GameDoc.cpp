/*
 * Supplies the runtime class information behind CGameDoc's dynamic creation.
 */
#include "client/GameDoc.h"

IMPLEMENT_DYNCREATE(CGameDoc, CDocument)

CGameDoc::CGameDoc() {}

CGameDoc::~CGameDoc() {}
