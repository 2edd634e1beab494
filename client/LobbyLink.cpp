#include "client/LobbyLink.h"

#include <cstring>

#include "net/AesCodec.h"
#include "net/PacketCodec.h"
#include "net/TextUtil.h"

namespace {

const size_t kBlock = 16;

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

size_t LobbyRecordMinSize(uint32_t type) {
  switch (type) {
    case LOBBYDATA_TABLE:
      return kTableDataLookOns;
    case LOBBYDATA_LOOKON_JOIN:
    case LOBBYDATA_USER_INFO:
      return sizeof(PlayerInfo);
    case LOBBYDATA_PLAYER_LEFT:
      return sizeof(PlayerLeftData);
    case LOBBYDATA_SIGN:
      return sizeof(SignAnswer);
    default:
      return 0;
  }
}

BOOL DecipherLobbyPayload(const BYTE* key, const void* data, size_t size, std::vector<BYTE>* out) {
  if (out == nullptr) return FALSE;
  out->clear();
  if (key == nullptr || data == nullptr || size == 0 || size > 0x7FFFFFF0u) return FALSE;
  size_t padded = (size + kBlock - 1) / kBlock * kBlock;
  // The cipher writes whole blocks, one more than the whole ones of its input.
  std::vector<BYTE> buffer(size / kBlock * kBlock + kBlock, 0);
  CAesCodec codec;
  int written = 0;
  if (!codec.Transform(key, 128, static_cast<const BYTE*>(data), (int)size, buffer.data(), &written,
                       CODEC_AES | CODEC_DECODE) ||
      written < (int)padded) {
    return FALSE;
  }
  buffer.resize(padded);
  out->swap(buffer);
  return TRUE;
}

void BuildExitNotice(const LaunchParams& launch, uint32_t frameToken, int32_t programTooOld,
                     int32_t lostWhileSeated, int32_t updateVersion, ExitNotice* notice) {
  memset(notice, 0, sizeof *notice);
  notice->GameWindow = frameToken;
  notice->UserId = launch.UserId;
  notice->TableNo = launch.TableNo;
  notice->Chair = launch.ChairNo;
  notice->ProgramTooOld = programTooOld;
  notice->LookOn = launch.LookOn;
  notice->LostWhileSeated = lostWhileSeated;
  notice->GameId = launch.GameId;
  notice->UpdateVersion = updateVersion;
}

BOOL AcceptPlayerLeft(const PlayerLeftData& data, const LaunchParams& launch, BOOL tableGoesOn) {
  return tableGoesOn && data.TableNo == launch.TableNo && data.LobbyWindow == launch.LobbyWindow &&
         IsValidChair(data.Chair);
}

CString SignAnswerText(const SignAnswer& answer) {
  CString text = FieldText(answer.Sign, sizeof answer.Sign);
  if (text.GetLength() > 255) text = text.Left(255);
  return text;
}

CString EncodeSignValue(LPCTSTR sign) {
  CString out;
  if (sign == nullptr) return out;
  static const char kHex[] = "0123456789ABCDEF";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(sign); *p != 0; ++p) {
    if (IsUnreserved(*p)) {
      out += static_cast<char>(*p);
    } else {
      out += '%';
      out += kHex[*p >> 4];
      out += kHex[*p & 15];
    }
  }
  return out;
}

CString MakeSignQuery(int32_t userId, LPCTSTR sign) {
  CString query;
  query.Format("uid=%d&sign=%s", userId, (LPCTSTR)EncodeSignValue(sign));
  return query;
}

CString UrlHostOf(LPCTSTR url) {
  CString host;
  if (url == nullptr) return host;
  CString text(url);
  CString lower = text;
  lower.MakeLower();
  int start;
  if (lower.Find("http://") == 0)
    start = 7;
  else if (lower.Find("https://") == 0)
    start = 8;
  else
    return host;
  int end = start;
  while (end < lower.GetLength()) {
    char c = lower[end];
    if (c == '/' || c == '\\' || c == '?' || c == '#') break;
    ++end;
  }
  return lower.Mid(start, end - start);
}
