#include "client/GameConnection.h"

#include <afxwin.h>

#include <cstring>

#include "client/RequestTable.h"
#include "net/PacketCodec.h"
#include "net/ProxyConnector.h"
#include "res/resource.h"

const char kGameGreeting[21] = "dorq client greeting";

namespace {

// Must agree with the size of m_key: 128 bits are its 16 bytes.
const int kKeyBits = 128;
const int kMaxFrame = 4000;

// A text field of the settings as a terminated copy, whatever the field holds.
void CopyField(char (&out)[32], const char (&field)[32]) {
  // All 32 bytes are copied and the last is then overwritten, so a field filled to the end without
  // a terminator keeps its first 31 characters.
  memcpy(out, field, sizeof out);
  out[sizeof out - 1] = '\0';
}

// The writes go through a volatile pointer because a compiler may drop a plain memset on memory
// that is not read again, which is just the case before a buffer goes out of scope.
void Wipe(BYTE* bytes, size_t n) {
  volatile BYTE* p = bytes;
  while (n--) *p++ = 0;
}

}  // namespace

// Null tells the caller neither to show anything nor to pause. The default case covers success as
// well as code 0, which EnterGame leaves when no reply came.
const char* EnterResultNotice(int32_t code, BOOL lookOn) {
  switch (code) {
    case GM_RESULT_NOT_STARTED:
      return lookOn ? "游戏还未正式开始，请稍后旁观" : nullptr;
    case GM_RESULT_ENTER_FAILED:
    case GM_RESULT_ENTER_FAILED2:
      return "进入游戏失败，请重新开始";
    default:
      return nullptr;
  }
}

// A request that got no reply leaves code at 0, so it returns at once without notice or pause and
// its error text is dropped. Missing launch records count as a seated user. The pause blocks the
// calling thread, and it runs even when showNotice is null.
BOOL EnterGameWithNotice(CGameConnection& connection, const EnterGameRequest& body,
                         EnterNoticeFunc showNotice, void* context, DWORD pauseMs) {
  CString error;  // the caller closes on FALSE; the notice says why when it can
  int32_t code = 0;
  BOOL entered = connection.EnterGame(error, &body, &code);
  const LaunchParams* launch = connection.GetRecords().Launch;
  const char* notice = EnterResultNotice(code, launch != nullptr && launch->LookOn != 0);
  if (notice != nullptr) {
    if (showNotice) showNotice(notice, context);
    Sleep(pauseMs);
  }
  return entered;
}

CGameConnection::CGameConnection()
    : CMsgConnection(nullptr, 0, 0, 0, TRUE, kMaxFrame),
      Need(0),
      Port(0),
      Sock(0),
      m_pConnector(nullptr),
      m_records(),
      m_notifyThreadId(0) {
  memset(Host, 0, sizeof Host);
  memset(User, 0, sizeof User);
  memset(pwd, 0, sizeof pwd);
  memset(m_key, 0, sizeof m_key);
}

CGameConnection::~CGameConnection() {
  // The network thread must be gone before the key it encodes with is wiped.
  Disconnect();
  delete m_pConnector;
  m_pConnector = nullptr;
  Wipe(m_key, sizeof m_key);
  Wipe(reinterpret_cast<BYTE*>(pwd), sizeof pwd);
}

// Reads 16 bytes from key, so the caller's buffer must hold that many. The codec is given the
// member copy, not the caller's pointer.
BOOL CGameConnection::SetServerKey(const BYTE* key) {
  if (key == nullptr) return FALSE;
  memcpy(m_key, key, sizeof m_key);
  return SetParams(m_key, kKeyBits, CODEC_AES, 0);
}

// ---------------------------------------------------------------------------
// Connecting

BOOL CGameConnection::ConnectServer(LPCTSTR host, int port, int* proxyFailed) {
  CWaitCursor waitCursor;
  if (proxyFailed) *proxyFailed = 0;
  // The old connection goes first, even when the host then proves to be null: a failed call never
  // leaves an earlier connection in use.
  Close();
  if (host == nullptr) return FALSE;

  if (Need) {
    if (m_pConnector == nullptr) m_pConnector = new CProxyConnector;
    char proxyHost[32], user[32], password[32];
    CopyField(proxyHost, Host);
    CopyField(user, User);
    CopyField(password, pwd);
    // An empty user name means no credentials at all, not an empty login.
    BOOL through = m_pConnector->ConnectViaProxy(host, UINT(port), Sock, proxyHost, UINT(Port),
                                                 user[0] ? user : nullptr, password,
                                                 kGameConnectTimeoutSeconds, 0);
    // The handshake is over by now, so the stack copy of the password is cleared on success and
    // failure alike, before either return.
    Wipe(reinterpret_cast<BYTE*>(password), sizeof password);
    // From here the socket is the message connection's: the connector keeps no
    // handle, so that closing it later closes nothing twice.
    SOCKET s = through ? m_pConnector->Detach() : INVALID_SOCKET;
    if (s == INVALID_SOCKET) {
      if (proxyFailed) *proxyFailed = 1;
      return FALSE;
    }
    // A failure here leaves *proxyFailed at 0, since the proxy did its part. If the proxy connects
    // but the server's first data does not come, the caller sees FALSE with 0 and can blame the
    // server, not the proxy.
    return Attach(s, NULL, m_notifyThreadId, TRUE, kGameGreeting, sizeof kGameGreeting,
                  kGameGreetingWaitMs, host, port, kGameConnectTimeoutSeconds);
  }
  return ConnectTo(host, port, kGameConnectTimeoutSeconds, NULL, m_notifyThreadId, TRUE,
                   kGameGreeting, sizeof kGameGreeting, kGameGreetingWaitMs, 0);
}

void CGameConnection::Disconnect() {
  if (m_pConnector) m_pConnector->Close();
  Close();
}

// ---------------------------------------------------------------------------
// Requests

DWORD CGameConnection::GetReplyTimeout(int32_t id) const { return ::GetReplyTimeout(id); }

// Null is allowed, as delete[] ignores it; Post and the destructor of Reply rely on that when
// there is no body.
void CGameConnection::FreeReplyBody(BYTE* replyBody) { delete[] replyBody; }

// size works both ways: the body's length going in, the reply's length coming out. On FALSE, size
// and code keep what the caller put there, while *replyBody is null.
BOOL CGameConnection::SendRequest(CString& error, int32_t id, int32_t& size, const void* body,
                                  int32_t& code, BYTE** replyBody, BOOL wait) {
  CWaitCursor waitCursor;
  if (replyBody) *replyBody = nullptr;
  if (!IsConnected()) {
    error.LoadString(IDS_DISCONNECTED);
    return FALSE;
  }

  DeliveryHeader target;
  memset(&target, 0, sizeof target);
  target.socket = static_cast<int32_t>(GetSocket());
  target.replyWanted = wait ? 1 : 0;
  NetMessage request;
  memset(&request, 0, sizeof request);
  // The second header word carries the request id on the way out and the result code on the way
  // back.
  request.header[1] = id;
  if (body != nullptr && size > 0) {
    request.length = size;
    // The library sends the data as it is and neither changes nor frees it.
    request.data = static_cast<BYTE*>(const_cast<void*>(body));
  }
  NetMessage reply;
  memset(&reply, 0, sizeof reply);
  BOOL timedOut = FALSE;
  if (!Request(&target, &request, &reply, &timedOut, GetReplyTimeout(id), 0, 0, TRUE, NULL, 0)) {
    // A failed request may still have left data in the reply, and nobody else will free it.
    FreeNetMessageData(&reply);
    // A wait ended by the connection's quit event reports timed-out as well.
    error.LoadString(timedOut ? IDS_REQUEST_TIMEOUT : IDS_SEND_FAILED);
    return FALSE;
  }
  // A missing body or a negative length becomes 0, so callers can compare sizes and cast them to
  // DWORD without a wrap to a huge value.
  size = (reply.data != nullptr && reply.length > 0) ? reply.length : 0;
  code = reply.header[1];
  // The body gets exactly one owner: the caller when it asked for it and there is one, otherwise
  // it is freed here.
  if (size > 0 && replyBody) {
    *replyBody = reply.data;
  } else {
    FreeNetMessageData(&reply);
  }
  return TRUE;
}

BOOL CGameConnection::Exchange(CString& error, int32_t id, const void* body, int32_t bodySize,
                               Reply* reply) {
  error.Empty();
  // The wrappers pass sizeof *body, which does not read the pointer, so a null body arrives here
  // with a positive size. SendRequest would send it as a request without data; it is refused
  // instead.
  if (bodySize > 0 && body == nullptr) {
    error.LoadString(IDS_SEND_FAILED);
    return FALSE;
  }
  int32_t size = bodySize;
  if (!SendRequest(error, id, size, body, reply->Code, &reply->Data, TRUE)) return FALSE;
  reply->Size = size;
  return TRUE;
}

// TRUE means only that the sending succeeded. The server's verdict is not waited for, so a refusal
// does not show here.
BOOL CGameConnection::Post(CString& error, int32_t id, const void* body, int32_t bodySize) {
  error.Empty();
  if (bodySize > 0 && body == nullptr) {
    error.LoadString(IDS_SEND_FAILED);
    return FALSE;
  }
  int32_t size = bodySize;
  int32_t code = 0;
  BYTE* replyBody = nullptr;
  BOOL sent = SendRequest(error, id, size, body, code, &replyBody, FALSE);
  FreeReplyBody(replyBody);
  return sent;
}

BOOL CGameConnection::TakeSnapshot(const BYTE* data, int32_t size) {
  if (data == nullptr || size <= 0 || m_records.Snapshot == nullptr) return FALSE;
  // The table indexes its seats, hands and counts with what the snapshot says: only
  // the bounded record reaches the application.
  return ReadTableSnapshot(data, DWORD(size), m_records.Snapshot);
}

BOOL CGameConnection::CheckVersion(CString& error, VersionReply* reply) {
  Reply r;
  if (!Exchange(error, GM_CHECK_VERSION, nullptr, 0, &r)) return FALSE;
  // The result code is not looked at: the body alone decides. A reply of 27 bytes, one short of
  // the record, gives FALSE with error still empty, so callers cannot take an empty error for
  // success.
  const BYTE* body = r.Body(sizeof(VersionReply));
  if (body == nullptr) return FALSE;
  if (reply) memcpy(reply, body, sizeof *reply);
  return TRUE;
}

BOOL CGameConnection::EnterGame(CString& error, const EnterGameRequest* body, int32_t* code) {
  if (code) *code = 0;
  // Whether this entry joined a running game is this entry's reply's to say: a flag
  // left by an earlier entry would rebuild an old game from table data that comes
  // later.
  if (m_records.EnteredRunningGame) *m_records.EnteredRunningGame = 0;
  Reply r;
  if (!Exchange(error, GM_ENTER_GAME, body, sizeof *body, &r)) return FALSE;
  if (code) *code = r.Code;
  // Only an accepted enter carries the table: a refusal's body is not a snapshot.
  if (r.Code != GM_RESULT_OK) return FALSE;
  if (TakeSnapshot(r.Body(sizeof(TableSnapshot)), r.Size)) {
    if (m_records.Launch && m_records.Launch->LookOn == 0 && m_records.EnteredRunningGame)
      *m_records.EnteredRunningGame = 1;
  }
  return TRUE;
}

BOOL CGameConnection::SendStart(CString& error, const EnterGameRequest* body) {
  return Post(error, GM_START, body, sizeof *body);
}

BOOL CGameConnection::PlayCards(CString& error, const PlayCardsRequest* body, PlayReply* reply) {
  Reply r;
  if (!Exchange(error, GM_PLAY_CARDS, body, sizeof *body, &r)) return FALSE;
  // Filled before the code is judged, so a refused play also hands its reply body to the caller.
  if (reply) ReadPlayReply(r.Data, DWORD(r.Size), reply);
  return r.Code == GM_RESULT_OK;
}

BOOL CGameConnection::PassTurn(CString& error, const TableRequest* body, PlayReply* reply) {
  Reply r;
  if (!Exchange(error, GM_PASS, body, sizeof *body, &r)) return FALSE;
  if (reply) ReadPlayReply(r.Data, DWORD(r.Size), reply);
  return r.Code == GM_RESULT_OK;
}

BOOL CGameConnection::AllowLookOn(CString& error, const AllowLookRequest* body) {
  return Post(error, GM_ALLOW_LOOK, body, sizeof *body);
}

BOOL CGameConnection::AskToSeeCards(CString& error, const TableRequest* body) {
  return Post(error, GM_ASK_LOOK, body, sizeof *body);
}

BOOL CGameConnection::LeaveTable(CString& error, const LeaveTableRequest* body) {
  return Post(error, GM_LEAVE_TABLE, body, sizeof *body);
}

// 0 has several meanings: the server's own 0, a refusal, a short body or a failed exchange. Only
// the last leaves a text in error.
int32_t CGameConnection::QueryGameRunning(CString& error, const TableRequest* body) {
  Reply r;
  if (!Exchange(error, GM_GAME_RUNNING, body, sizeof *body, &r)) return 0;
  const BYTE* running = r.Body(sizeof(int32_t));
  if (r.Code != GM_RESULT_OK || running == nullptr) return 0;
  int32_t value = 0;
  // Copied out because the body is a plain byte buffer with no promise of int32 alignment.
  memcpy(&value, running, sizeof value);
  return value;
}

BOOL CGameConnection::GetTableSnapshot(CString& error, const GetTableRequest* body) {
  Reply r;
  if (!Exchange(error, GM_GET_TABLE, body, sizeof *body, &r)) return FALSE;
  if (r.Code != GM_RESULT_OK) return FALSE;
  // A re-sync is the table's last chance before the relaunch: an accepted reply
  // without a whole snapshot would rebuild the table from the old one, and every
  // later play would fail onto the same stale state. It fails like a refusal.
  return TakeSnapshot(r.Body(sizeof(TableSnapshot)), r.Size);
}

// Unlike PassTurn, this does not wait, so there is no play reply to read.
BOOL CGameConnection::PassForTimedOut(CString& error, const TableRequest* body) {
  return Post(error, GM_PASS_TIMED_OUT, body, sizeof *body);
}

BOOL CGameConnection::PlayForTimedOut(CString& error, const PlayCardsRequest* body) {
  return Post(error, GM_PLAY_TIMED_OUT, body, sizeof *body);
}

BOOL CGameConnection::CallPlayer(CString& error, const CallPlayerRequest* body) {
  return Post(error, GM_CALL_PLAYER, body, sizeof *body);
}

BOOL CGameConnection::SendChat(CString& error, const ChatRequest* body) {
  return Post(error, GM_CHAT, body, sizeof *body);
}

// Only the launch record is required. Without both player tables the request still goes out, with
// an empty name.
BOOL CGameConnection::SendDealFinished() {
  if (m_records.Launch == nullptr) return FALSE;
  CString name;
  if (m_records.Players && m_records.LookOns)
    name = GetUserDisplayName(*m_records.Players, *m_records.LookOns, m_records.Launch->UserId);
  DealFinishedRequest body;
  BuildDealFinished(*m_records.Launch, name, &body);
  CString error;
  return Post(error, GM_DEAL_FINISHED, &body, sizeof body);
}
