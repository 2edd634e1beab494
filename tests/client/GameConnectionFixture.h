// The game connection against the test peers: a connection with its own key copy
// and records, a private server per test, and helpers to read what the server
// received.
#pragma once

#include <afx.h>
#include <afxsock.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/GameConnection.h"
#include "net/SocketHelpers.h"
#include "res/resource.h"
#include "tests/support/AfxSocketEnvironment.h"
#include "tests/support/NetMessagePump.h"
#include "tests/support/PeerControl.h"

namespace gameconn {

using SocketEnvironment = AfxSocketEnvironment;

inline CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

inline std::string Hex(const void* data, size_t size) { return PeerHex(data, size); }
template <class T>
std::string HexOf(const T& record) {
  return PeerHex(&record, sizeof record);
}

// The records that the connection reads and fills, with sentinel values.
struct Records {
  LaunchParams Launch;
  SeatTable Players;
  LookOnTable LookOns;
  TableSnapshot Snapshot;
  int EnteredRunningGame = 0;

  Records() {
    ResetLaunchParams(&Launch);
    Launch.GameId = 31;
    Launch.RoomId = 0x0102;
    Launch.UserId = 0x0A0B0C0D;
    Launch.TableNo = 7;
    Launch.ChairNo = 2;
    memset(Players, 0, sizeof Players);
    memset(LookOns, 0, sizeof LookOns);
    memset(&Snapshot, 0x5A, sizeof Snapshot);
  }
  GameConnectionRecords Wire() {
    GameConnectionRecords r;
    r.Launch = &Launch;
    r.Players = &Players;
    r.LookOns = &LookOns;
    r.Snapshot = &Snapshot;
    r.EnteredRunningGame = &EnteredRunningGame;
    return r;
  }
};

class GameConnectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_info.Load()) << m_info.Error();
    ASSERT_TRUE(m_control.Open(m_info)) << m_control.LastError();
    m_key = m_info.GetHex("key");
    ASSERT_EQ(16u, m_key.size());
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // this thread gets its queue
    m_conn.reset(new CGameConnection);
    // The connection keeps its own copy: the caller's buffer may be wiped.
    std::vector<unsigned char> key = m_key;
    ASSERT_TRUE(m_conn->SetServerKey(key.data()));
    memset(key.data(), 0, key.size());
    m_conn->SetNotifyThread(GetCurrentThreadId());
    m_conn->SetRecords(m_records.Wire());
  }
  void TearDown() override {
    if (m_conn) m_conn->Disconnect();
    DrainNetMessages(0);
  }

  int NewServer(const std::string& script) {
    int port = m_control.NewServer(script);
    EXPECT_GT(port, 0) << m_control.LastError();
    return port;
  }

  BOOL ConnectDirect(int port) {
    m_conn->Need = 0;
    int proxyFailed = -1;
    BOOL ok = m_conn->ConnectServer("127.0.0.1", port, &proxyFailed);
    EXPECT_EQ(0, proxyFailed);
    return ok;
  }

  void UseProxy(int kind, int port, const std::string& user = "", const std::string& password = "") {
    m_conn->Need = 1;
    m_conn->Sock = kind;
    m_conn->Port = port;
    strcpy(m_conn->Host, "127.0.0.1");
    strncpy(m_conn->User, user.c_str(), sizeof m_conn->User - 1);
    strncpy(m_conn->pwd, password.c_str(), sizeof m_conn->pwd - 1);
  }

  bool Command(const std::string& json, CPeerJson* answer = nullptr) {
    bool ok = m_control.Ok(json, answer);
    EXPECT_TRUE(ok) << json << ": " << m_control.LastError();
    return ok;
  }

  // Every message that the newest connection of the bound server received,
  // after waiting until at least `count` have come.
  CPeerJson Received(int count) {
    if (count > 0)
      Command("{\"cmd\":\"wait\",\"messages\":" + std::to_string(count) + "}");
    CPeerJson got;
    Command("{\"cmd\":\"received\"}", &got);
    EXPECT_EQ(0u, got["errors"].Size()) << got.Dump();
    return got;
  }

  // Pumps this thread's queue for up to ms (until count net messages came, when
  // count > 0); returns the ids of the WM_NET_MESSAGE records, freed.
  std::vector<int32_t> DrainNetMessages(DWORD ms, size_t count = 0, std::vector<int32_t>* serials = nullptr) {
    std::vector<int32_t> ids;
    PumpNetMessages(ms, count, [&](const MSG&, const DeliveryHeader& h, const NetMessage& m) {
      ids.push_back(m.header[1]);
      if (serials) serials->push_back(h.serial);
    });
    return ids;
  }

  CPeerInfo m_info;
  CPeerControl m_control;
  std::vector<unsigned char> m_key;
  Records m_records;
  std::unique_ptr<CGameConnection> m_conn;
};

}  // namespace gameconn
