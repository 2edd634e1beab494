#include "client/LobbySign.h"

#include <cstring>

#include "frame/LinkUrl.h"
#include "net/AesCipher.h"
#include "net/TextUtil.h"

std::vector<BYTE> DecipherLobbyPayload(const BYTE* key, const void* data, size_t size) {
  std::vector<BYTE> plain;
  if (key == nullptr || (data == nullptr && size > 0)) return plain;
  const size_t block = CAesCipher::kBlockSize;
  plain.assign((size + block - 1) / block * block, 0);
  if (size > 0) memcpy(plain.data(), data, size);
  CAesCipher cipher;
  if (!cipher.SetKey(key, 128)) {
    plain.clear();
    return plain;
  }
  for (size_t at = 0; at < plain.size(); at += block) cipher.DecryptBlock(&plain[at], &plain[at]);
  return plain;
}

BOOL ReadSignAnswer(const std::vector<BYTE>& plain, size_t size, SignAnswer* answer, CString* sign) {
  if (size < sizeof(SignAnswer) || plain.size() < sizeof(SignAnswer)) return FALSE;
  memcpy(answer, plain.data(), sizeof *answer);
  CString text = FieldText(answer->Sign, sizeof answer->Sign);
  *sign = CString(text, (int)GbkCutLength(text, kSignTextLimit));
  return TRUE;
}

CString AppendSignQuery(LPCTSTR url, int32_t userId, const CString& sign) {
  CString query;
  query.Format("uid=%d&sign=%s", (int)userId, (LPCTSTR)sign);
  return AppendUrlQuery(url, query);
}
