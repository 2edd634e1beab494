// CAppTableServer: the table's requests over the application's game connection and
// records (CGameApp). Windows only; the tests give the table a fake instead.
#pragma once

#include "client/table/TableHost.h"

class CAppTableServer : public ITableServer {
public:
  BOOL PlayCards(const PlayCardsRequest& body, PlayReply* reply) override;
  BOOL PassTurn(const TableRequest& body, PlayReply* reply) override;
  void PassForNext(const TableRequest& body) override;
  void PlayForNext(const PlayCardsRequest& body) override;
  BOOL SendStart(const EnterGameRequest& body, CString* error) override;
  void FillEnterRequest(EnterGameRequest* body) override;
  void SendDealFinished() override;
  BOOL IsLookOnUser(int32_t userId) const override;
  void LeaveTable(int32_t kind, int32_t chair, int32_t userId) override;
  BOOL RefreshSnapshot(TableSnapshot* snapshot) override;
  void Disconnect() override;
};
