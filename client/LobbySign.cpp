/*
 * Deciphers the lobby's payloads, reads the sign out of an answer and adds it to page addresses.
 * ReadSignAnswer works on deciphered bytes, and AppendSignQuery encodes the sign before it enters
 * the query. The functions keep no state between calls.
 */
#include "client/LobbySign.h"

#include <cstring>

#include "frame/LinkUrl.h"
#include "net/AesCipher.h"
#include "net/TextUtil.h"

std::vector<BYTE> DecipherLobbyPayload(const BYTE* key, const void* data, size_t size) {
  std::vector<BYTE> plain;
  if (key == nullptr || (data == nullptr && size > 0)) return plain;
  const size_t block = CAesCipher::kBlockSize;
  // Rounds up to whole blocks: 20 bytes give 32, the last 12 staying zero, so the loop below never
  // reads past the buffer.
  plain.assign((size + block - 1) / block * block, 0);
  if (size > 0) memcpy(plain.data(), data, size);
  CAesCipher cipher;
  if (!cipher.SetKey(key, 128)) {
    plain.clear();
    return plain;
  }
  // ECB has no chaining between blocks, so each one can be deciphered in place.
  for (size_t at = 0; at < plain.size(); at += block) cipher.DecryptBlock(&plain[at], &plain[at]);
  return plain;
}

BOOL ReadSignAnswer(const std::vector<BYTE>& plain, size_t size, SignAnswer* answer, CString* sign) {
  // Both sizes count: plain can be longer than the payload through its padding, and it is empty
  // when deciphering failed.
  if (size < sizeof(SignAnswer) || plain.size() < sizeof(SignAnswer)) return FALSE;
  memcpy(answer, plain.data(), sizeof *answer);
  CString text = FieldText(answer->Sign, sizeof answer->Sign);
  *sign = CString(text, (int)GbkCutLength(text, kSignTextLimit));
  return TRUE;
}

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

CString EncodeSignValue(LPCTSTR sign) {
  CString out;
  if (sign == nullptr) return out;
  static const char kHex[] = "0123456789ABCDEF";
  // Read as unsigned, GBK bytes above 127 keep both kHex indexes in 0..15; byte 0xB0 becomes %B0.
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

CString AppendSignQuery(LPCTSTR url, int32_t userId, const CString& sign) {
  CString query;
  query.Format("uid=%d&sign=%s", (int)userId, (LPCTSTR)EncodeSignValue(sign));
  return AppendUrlQuery(url, query);
}

CString UrlHostOf(LPCTSTR url) {
  CString host;
  if (url == nullptr) return host;
  CString lower(url);
  lower.MakeLower();
  int start;
  if (lower.Find("http://") == 0)
    start = 7;
  else if (lower.Find("https://") == 0)
    start = 8;
  else
    return host;
  int end = start;
  // Without a delimiter the host runs to the end of the text.
  while (end < lower.GetLength()) {
    char c = lower[end];
    if (c == '/' || c == '\\' || c == '?' || c == '#') break;
    ++end;
  }
  return lower.Mid(start, end - start);
}
