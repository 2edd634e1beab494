/*
 * Forwards the table's requests to the application object and its game connection. Each method
 * looks the application up anew and keeps no state of its own, so it works whether the application
 * exists or not. Playing, passing and starting report success to the caller, while the calls made
 * for the next player drop both result and error text.
 */
#include "client/table/AppTableServer.h"

#include <cstring>

#include "client/GameApp.h"

// Without an application (a table made alone) every request fails quietly.

BOOL CAppTableServer::PlayCards(const PlayCardsRequest& body, PlayReply* reply) {
  CGameApp* app = CGameApp::Get();
  // The error text ends here; the table learns only success or failure.
  CString error;
  return app && app->Connection.PlayCards(error, &body, reply);
}

BOOL CAppTableServer::PassTurn(const TableRequest& body, PlayReply* reply) {
  CGameApp* app = CGameApp::Get();
  CString error;
  return app && app->Connection.PassTurn(error, &body, reply);
}

void CAppTableServer::PassForNext(const TableRequest& body) {
  CString error;
  if (CGameApp* app = CGameApp::Get()) app->Connection.PassForTimedOut(error, &body);
}

void CAppTableServer::PlayForNext(const PlayCardsRequest& body) {
  CString error;
  if (CGameApp* app = CGameApp::Get()) app->Connection.PlayForTimedOut(error, &body);
}

BOOL CAppTableServer::SendStart(const EnterGameRequest& body, CString* error) {
  CGameApp* app = CGameApp::Get();
  CString text;
  BOOL ok = app && app->Connection.SendStart(text, &body);
  // Written on success too, and left empty when there is no application, so the caller never keeps
  // an older text.
  if (error) *error = text;
  return ok;
}

void CAppTableServer::FillEnterRequest(EnterGameRequest* body) {
  // Cleared first so that the body is all zeros, not leftover memory, when no application fills
  // it.
  memset(body, 0, sizeof *body);
  if (CGameApp* app = CGameApp::Get()) app->FillEnterRequest(body);
}

void CAppTableServer::SendDealFinished() {
  if (CGameApp* app = CGameApp::Get()) app->Connection.SendDealFinished();
}

BOOL CAppTableServer::IsLookOnUser(int32_t userId) const {
  CGameApp* app = CGameApp::Get();
  return app && app->IsLookOnUser(userId);
}

void CAppTableServer::LeaveTable(int32_t kind, int32_t chair, int32_t userId) {
  if (CGameApp* app = CGameApp::Get()) app->LeaveTable(kind, chair, userId);
}

BOOL CAppTableServer::RefreshSnapshot(TableSnapshot* snapshot) {
  CGameApp* app = CGameApp::Get();
  // The application's snapshot is refreshed before it is copied; on FALSE the caller's snapshot
  // stays as it was.
  if (!app || !app->RefreshTableSnapshot()) return FALSE;
  *snapshot = app->Snapshot;
  return TRUE;
}

void CAppTableServer::Disconnect() {
  if (CGameApp* app = CGameApp::Get()) app->Connection.Disconnect();
}
