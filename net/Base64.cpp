#include "net/Base64.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kEndMark = -1;

// Encodes in into dest (which has room for the whole text); with lineBreaks a CR LF
// follows every 72 characters that end a whole group. Returns the chars written.
int EncodeInto(const BYTE* in, int len, char* dest, bool lineBreaks) {
  int n = 0, lineChars = 0, i = 0;
  for (; i + 3 <= len; i += 3) {
    dest[n++] = kAlphabet[in[i] >> 2];
    dest[n++] = kAlphabet[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
    dest[n++] = kAlphabet[((in[i + 1] & 15) << 2) | (in[i + 2] >> 6)];
    dest[n++] = kAlphabet[in[i + 2] & 63];
    lineChars += 4;
    if (lineBreaks && lineChars == 72) {
      dest[n++] = '\r';
      dest[n++] = '\n';
      lineChars = 0;
    }
  }
  int rest = len - i;
  if (rest == 1) {
    dest[n++] = kAlphabet[in[i] >> 2];
    dest[n++] = kAlphabet[(in[i] & 3) << 4];
    dest[n++] = '=';
    dest[n++] = '=';
  } else if (rest == 2) {
    dest[n++] = kAlphabet[in[i] >> 2];
    dest[n++] = kAlphabet[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
    dest[n++] = kAlphabet[(in[i + 1] & 15) << 2];
    dest[n++] = '=';
  }
  return n;
}

// The size of the text, breaks included; -1 when it would not fit an int.
long long EncodedSize(int len, bool lineBreaks) {
  long long groups = (static_cast<long long>(len) + 2) / 3;
  long long size = groups * 4;
  if (lineBreaks) size += (len / 3) / 18 * 2;
  return size;
}

}  // namespace

CBase64::CBase64() {
  memset(m_decode, 0, sizeof m_decode);  // entry 0 == 0: not built yet
}

void CBase64::BuildDecodeTable() {
  memset(m_decode, kNoDigit, sizeof m_decode);
  for (int i = 0; i < 64; ++i) m_decode[static_cast<BYTE>(kAlphabet[i])] = static_cast<BYTE>(i);
  for (BYTE blank : {BYTE('\t'), BYTE('\n'), BYTE('\r'), BYTE(' ')}) m_decode[blank] = kBlank;
}

BOOL CBase64::EncodeToString(const CByteArray& in, CString& out) {
  long long size = EncodedSize(in.GetSize(), true);
  if (size >= 0x7FFFFFFF) {
    out.Empty();
    return FALSE;  // cannot be held in a string
  }
  char* p = out.GetBuffer(static_cast<int>(size));
  int n = EncodeInto(in.GetData(), in.GetSize(), p, true);
  out.ReleaseBuffer(n);
  return TRUE;
}

BOOL CBase64::EncodeBytes(const CByteArray& in, CByteArray& out) {
  long long size = EncodedSize(in.GetSize(), false);
  if (size > 0x7FFFFFFF) {
    out.RemoveAll();
    return FALSE;
  }
  out.SetSize(static_cast<int>(size));
  if (size) EncodeInto(in.GetData(), in.GetSize(), reinterpret_cast<char*>(out.GetData()), false);
  return TRUE;
}

BOOL CBase64::DecodeString(const CString& in, CByteArray& out) {
  return Decode(reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(in)), in.GetLength(), out);
}

BOOL CBase64::DecodeBytes(const CByteArray& in, CByteArray& out) {
  return Decode(in.GetData(), in.GetSize(), out);
}

BOOL CBase64::Decode(const BYTE* in, int len, CByteArray& out) {
  if (m_decode[0] == 0) BuildDecodeTable();
  if (len <= 0 || !in) {
    out.SetSize(0);
    return FALSE;
  }
  out.SetSize(static_cast<int>(1 + 3LL * len / 4));
  BYTE* dest = out.GetData();
  int pos = 0, kept = 0;

  // Skips blanks; the next byte, or the end mark once the input is used up.
  auto next = [&]() -> int {
    while (pos < len && m_decode[in[pos]] == kBlank) ++pos;
    return pos < len ? in[pos++] : kEndMark;
  };
  auto isDigit = [&](int c) { return c != kEndMark && m_decode[c] < 64; };
  auto fail = [&]() {
    out.SetSize(0);
    return FALSE;
  };
  auto stop = [&](BOOL result) {
    out.SetSize(kept);
    return result;
  };

  for (;;) {
    int c1 = next();
    if (c1 == '=') return stop(TRUE);
    if (!isDigit(c1)) return fail();
    int c2 = next();
    if (c2 == '=') return stop(TRUE);  // a lone digit yields nothing
    if (!isDigit(c2)) return fail();
    int v1 = m_decode[c1], v2 = m_decode[c2];
    int c3 = next();
    if (c3 == '=') {
      dest[kept++] = static_cast<BYTE>(v1 << 2 | v2 >> 4);
      return stop(TRUE);
    }
    if (!isDigit(c3)) return fail();
    int v3 = m_decode[c3];
    int c4 = next();
    if (c4 != '=' && !isDigit(c4)) return fail();
    dest[kept++] = static_cast<BYTE>(v1 << 2 | v2 >> 4);
    dest[kept++] = static_cast<BYTE>((v2 & 15) << 4 | v3 >> 2);
    if (c4 == '=') return stop(TRUE);
    dest[kept++] = static_cast<BYTE>((v3 & 3) << 6 | m_decode[c4]);
    if (pos == len) return stop(FALSE);  // ended after a whole group, no "="
  }
}
