#include "ui/LinkFilter.h"

#include <cstring>

#include "net/AesCodec.h"
#include "net/PacketCodec.h"

namespace {

BOOL StartsWithNoCase(LPCTSTR text, const char* prefix) {
  size_t n = strlen(prefix);
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = (char)(c + ('a' - 'A'));
    if (c != prefix[i]) return FALSE;  // also stops at the end of text
  }
  return TRUE;
}

BOOL Listed(const CString& text, const CStringList& list) {
  if (text.IsEmpty()) return FALSE;
  for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
    if (list.GetNext(pos) == text) return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL AppendAllowListRecord(const BYTE* record, const BYTE* key, CStringList& list) {
  // The transform writes a block more than it reads; the name lies in the first 64.
  BYTE plain[kAllowListRecordSize + 16];
  memset(plain, 0, sizeof plain);
  CAesCodec codec;
  int n = 0;
  if (!codec.Transform(key, 128, record, kAllowListRecordSize, NULL, &n, CODEC_AES | CODEC_DECODE) ||
      n > (int)sizeof plain ||
      !codec.Transform(key, 128, record, kAllowListRecordSize, plain, &n, CODEC_AES | CODEC_DECODE))
    return FALSE;
  const void* zero = memchr(plain, 0, kAllowListRecordSize);
  int len = zero != nullptr ? (int)((const BYTE*)zero - plain) : kAllowListRecordSize;
  memset(plain + len, 0, sizeof plain - len);
  if (len == 0) return FALSE;  // an empty entry would match a host that ends in '.'
  CString host((const char*)plain, len);
  memset(plain, 0, sizeof plain);
  host.MakeLower();
  list.AddTail(host);
  return TRUE;
}

int AppendAllowListRecords(const BYTE* data, size_t size, const BYTE* key, CStringList& list) {
  for (size_t at = 0; data != nullptr && size - at >= (size_t)kAllowListRecordSize; at += kAllowListRecordSize)
    AppendAllowListRecord(data + at, key, list);
  return (int)list.GetCount();
}

BOOL IsJavascriptUrl(LPCTSTR url) { return url != NULL && StartsWithNoCase(url, "javascript:"); }

CString LinkFilterHost(LPCTSTR url) {
  if (url == NULL) return CString();
  CString host = url;
  if (StartsWithNoCase(host, "http://")) host = host.Mid(7);
  // Every character that ends the host for the browser ends it here too, so that
  // the text compared is the host the browser goes to.
  int end = host.FindOneOf("/\\?#");
  if (end >= 0) host = host.Left(end);
  return host;
}

BOOL IsHostListed(const CString& host, const CStringList& list) {
  CString text = host;
  text.MakeLower();
  if (Listed(text, list)) return TRUE;
  int firstDot = text.Find('.');
  if (firstDot < 0) return FALSE;
  if (Listed(text.Mid(firstDot + 1), list)) return TRUE;
  int lastDot = text.ReverseFind('.');
  int before = text.Left(lastDot).ReverseFind('.');
  if (before < 0) return FALSE;
  return Listed(text.Mid(before + 1), list);
}
