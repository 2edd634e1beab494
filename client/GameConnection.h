// CGameConnection: the client's one connection to its game server. It is the
// network library's message connection with the lobby's proxy settings, a
// blocking proxy connector for the connect, one synchronous SendRequest that turns
// a request id and a body into a reply code and a reply body, and one wrapper per
// request of the game protocol. Requests are made from the main thread, which
// blocks under the wait cursor until the reply or the time-out.
#pragma once

#include <cstdint>

#include "client/GameMessages.h"
#include "client/GameRecords.h"
#include "client/LaunchParams.h"
#include "client/TableRoster.h"
#include "net/MsgConnection.h"
#include "platform/afx/CString.h"

// The proxy classes are kept out of this header: their kind constants share names
// with the lobby's proxy settings, and both must be usable beside this class.
class CProxyConnector;

// The application's records that the wrappers read and fill. The application
// keeps them for the connection's whole life.
struct GameConnectionRecords {
  const LaunchParams* Launch;       // the request heads, LookOn of the enter reply
  const SeatTable* Players;         // the display name of the deal-finished request
  const LookOnTable* LookOns;
  TableSnapshot* Snapshot;          // filled by the enter and table replies
  int* EnteredRunningGame;          // set when a seated player enters a running game
};

// The greeting handed to the library: 20 characters and the terminating zero. The
// server speaks first, so it is never sent.
extern const char kGameGreeting[21];

// Time-outs of the connect road.
const int kGameConnectTimeoutSeconds = 5;     // TCP connect, and the proxy handshake
const DWORD kGameGreetingWaitMs = 10000;      // the server's first data

// The notice that an enter result calls for, or null: a watcher who came before
// the game started, or a refusal (100502, 100503). A seated user gets no notice
// for 100501.
const char* EnterResultNotice(int32_t code, BOOL lookOn);
// How long a refusal's notice is left to be read before the caller goes on.
const DWORD kEnterNoticePauseMs = 2000;

class CGameConnection;
// Shows a status notice (the application's notice thread does it).
typedef void (*EnterNoticeFunc)(LPCTSTR text, void* context);
// The application's enter road: the enter request with the given body and, when
// the result calls for one, its notice shown and left up pauseMs before the call
// returns (the notice stays; the caller closes on FALSE). Whether the user is a
// watcher comes from the connection's records. TRUE only for result code 10.
BOOL EnterGameWithNotice(CGameConnection& connection, const EnterGameRequest& body,
                         EnterNoticeFunc showNotice, void* context,
                         DWORD pauseMs = kEnterNoticePauseMs);

class CGameConnection : public CMsgConnection {
public:
  CGameConnection();
  // Closes the connection and the proxy connector, then wipes the key copy.
  ~CGameConnection() override;

  // ---- set-up ----
  // The records of the application (see GameConnectionRecords); null members
  // make the wrappers that need them skip that part.
  void SetRecords(const GameConnectionRecords& records) { m_records = records; }
  const GameConnectionRecords& GetRecords() const { return m_records; }
  // The codec parameters: a 16-byte AES-128 key (copied: the caller may wipe its
  // own), the cipher layer on and the compression layer stored.
  BOOL SetServerKey(const BYTE* key);
  // Where pushed messages and the connection's notices go (WM_NET_MESSAGE): the
  // notice thread.
  void SetNotifyThread(DWORD threadId) { m_notifyThreadId = threadId; }
  DWORD GetNotifyThread() const { return m_notifyThreadId; }

  // Reads section PROXY of the lobby's Roomdeck.ini; without a lobby folder the
  // defaults (a direct connection) stay and the result is FALSE.
  BOOL LoadProxySettings();
  // The same from a given ini file.
  void LoadProxySettings(LPCTSTR iniPath);

  // ---- connecting ----
  // Directly, or through the proxy when Need is set; then waits for the server's
  // first data. *proxyFailed is 1 only when the proxy connect failed.
  BOOL ConnectServer(LPCTSTR host, int port, int* proxyFailed);
  // Closes the proxy connector, then the connection. Safe at any time and again.
  void Disconnect();

  // ---- requests ----
  // 30000 ms for entering the table, 5000 ms for the game-running query, 10000 ms
  // for every other id.
  DWORD GetReplyTimeout(int32_t id) const;
  // Sends one request (the body is not copied) and, with wait set, waits for its
  // reply. On TRUE: size is the reply's length, code its result code and
  // *replyBody its data (null when empty; free it with FreeReplyBody). A request
  // that does not wait gives size 0 and code 0. On FALSE error holds text 57673
  // (not connected), 57672 (no reply in time, or the connection closed during the
  // wait) or 57671 (the sending failed).
  BOOL SendRequest(CString& error, int32_t id, int32_t& size, const void* body, int32_t& code,
                   BYTE** replyBody, BOOL wait);
  static void FreeReplyBody(BYTE* replyBody);

  // The wrappers; each empties error first. Reply bodies shorter than what a
  // wrapper copies count as no body.
  // TRUE only when the reply has a body: its first 28 bytes go to *reply.
  BOOL CheckVersion(CString& error, VersionReply* reply);
  // *code gets the result code; a body of at least 408 bytes becomes the
  // snapshot, and for a seated user EnteredRunningGame becomes 1 (it is cleared
  // before every enter request). TRUE for 10.
  BOOL EnterGame(CString& error, const EnterGameRequest* body, int32_t* code);
  BOOL SendStart(CString& error, const EnterGameRequest* body);
  // A 16-byte reply body goes to *reply; TRUE for result code 10.
  BOOL PlayCards(CString& error, const PlayCardsRequest* body, PlayReply* reply);
  BOOL PassTurn(CString& error, const TableRequest* body, PlayReply* reply);
  BOOL AllowLookOn(CString& error, const AllowLookRequest* body);
  BOOL AskToSeeCards(CString& error, const TableRequest* body);
  BOOL LeaveTable(CString& error, const LeaveTableRequest* body);
  // The reply's first int32 when the result code is 10, else (and without a
  // body) 0.
  int32_t QueryGameRunning(CString& error, const TableRequest* body);
  // With result code 10 a body of at least 408 bytes becomes the snapshot; TRUE
  // only then (code 10 without a whole snapshot fails as another code does).
  BOOL GetTableSnapshot(CString& error, const GetTableRequest* body);
  BOOL PassForTimedOut(CString& error, const TableRequest* body);
  BOOL PlayForTimedOut(CString& error, const PlayCardsRequest* body);
  BOOL CallPlayer(CString& error, const CallPlayerRequest* body);
  BOOL SendChat(CString& error, const ChatRequest* body);
  // Builds its body from the records (the user's head and display name); the
  // error text is dropped. FALSE without the records.
  virtual BOOL SendDealFinished();

  // ---- the lobby's proxy settings ----
  int Need;  // nonzero: connect through the proxy
  int Port;
  int Sock;  // the proxy kind: 0 none, 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 HTTP CONNECT
  char Host[32];
  char User[32];
  char pwd[32];

private:
  CGameConnection(const CGameConnection&) = delete;
  CGameConnection& operator=(const CGameConnection&) = delete;

  // A reply that frees its body when it goes.
  struct Reply {
    int32_t Code = 0;
    int32_t Size = 0;
    BYTE* Data = nullptr;
    Reply() = default;
    ~Reply() { FreeReplyBody(Data); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    // The body when it holds at least n bytes, else null.
    const BYTE* Body(int32_t n) const { return Data && Size >= n ? Data : nullptr; }
  };
  BOOL Exchange(CString& error, int32_t id, const void* body, int32_t bodySize, Reply* reply);
  BOOL Post(CString& error, int32_t id, const void* body, int32_t bodySize);
  // TRUE when a whole snapshot was read into the records.
  BOOL TakeSnapshot(const BYTE* data, int32_t size);

  CProxyConnector* m_pConnector;
  GameConnectionRecords m_records;
  DWORD m_notifyThreadId;
  BYTE m_key[16];
};
