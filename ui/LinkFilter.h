// The link filter of the HTML views: which addresses a filtered page may go to. The
// allow list is the platform's domain.dat, 64-byte records each enciphered with
// AES-128 (ECB) under the allow-list key; a record's plaintext is a host name, zero-
// filled. An address is allowed when it is a "javascript:" one, or when its host
// (after "http://", up to the first '/', '\', '?' or '#', its port included) is
// listed, or its host without the first label, or its last two labels. Anything
// else (https: and other schemes, about:blank, an empty host) is refused unless its
// text itself is listed; with no list at all only "javascript:" addresses pass.
#pragma once

#include <cstddef>

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

const int kAllowListRecordSize = 64;
const int kAllowListKeySize = 16;

// Deciphers one record and appends its host name (up to its first zero byte, at
// most 64 bytes, lower-cased). An empty name is skipped. TRUE when one was added.
BOOL AppendAllowListRecord(const BYTE* record, const BYTE* key, CStringList& list);

// The whole records of size bytes (a final shorter piece is ignored); returns the
// list's count afterwards.
int AppendAllowListRecords(const BYTE* data, size_t size, const BYTE* key, CStringList& list);

// TRUE for an address that starts with "javascript:" in any case, as given.
BOOL IsJavascriptUrl(LPCTSTR url);

// The text that the filter compares: the address without a leading "http://" (any
// case), cut before its first '/', '\', '?' or '#'. Not lower-cased.
CString LinkFilterHost(LPCTSTR url);

// TRUE when the lower-cased host, the host after its first '.', or its last two
// labels is an entry of the list (entries are lower case; empty texts never match).
BOOL IsHostListed(const CString& host, const CStringList& list);

#ifdef _WIN32
// The allow list file (domain.dat) read whole into list with the key: its count
// afterwards; 0 without a key, a path or a readable file.
int LoadAllowListFile(LPCTSTR path, const BYTE* key, CStringList& list);
#endif

// The filter's decision. load(list) fills the allow list and returns its count; it
// runs only when an address needs the list.
template <class Load>
BOOL IsUrlAllowedWith(LPCTSTR url, Load load) {
  if (IsJavascriptUrl(url)) return TRUE;
  CString host = LinkFilterHost(url);
  if (host.IsEmpty()) return FALSE;
  CStringList list;
  if (load(list) <= 0) return FALSE;
  return IsHostListed(host, list);
}
