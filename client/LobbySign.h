// Signed page addresses: the platform's web pages learn who the user is from
// "uid=<user>&sign=<sign>" in their query, and the sign is the lobby's. The client asks
// for one with WM_LOBBY_GETSIGN (wParam: the notice's window, where the answer goes;
// lParam: a token of the request) and the lobby answers there with WM_COPYDATA type
// 14, enciphered with the lobby's key, echoing the token. An answer is matched by its
// token and its user id only; nothing in it is used as an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/LobbyRecords.h"
#include "platform/afx/CString.h"
#include "platform/afx/WinTypes.h"

#ifndef WM_APP
#define WM_APP 0x8000
#endif
#define WM_LOBBY_GETSIGN (WM_APP + 4364)

const ULONG_PTR kLobbySignAnswerType = 14;
const size_t kSignTextLimit = 255;

// The lobby's answer: SignAnswer (net/LobbyRecords.h).

// A payload from the lobby deciphered: AES-128-ECB with the lobby's key over the
// payload, a trailing partial block zero-extended. The result has the payload's
// length rounded up to whole blocks; the record is read from its first size bytes.
// Empty without a key.
std::vector<BYTE> DecipherLobbyPayload(const BYTE* key, const void* data, size_t size);

// Reads a deciphered answer: FALSE when it is shorter than its record. The sign is
// read inside its field and cut at 255 bytes.
BOOL ReadSignAnswer(const std::vector<BYTE>& plain, size_t size, SignAnswer* answer, CString* sign);

// The sign as a query value: bytes other than the unreserved ones (letters, digits,
// '-', '.', '_', '~') become %XX, so that a sign can neither end its value nor add a
// parameter; a sign of unreserved bytes stays as it is, an empty one empty.
CString EncodeSignValue(LPCTSTR sign);

// The address with "uid=<userId>&sign=<sign>" added to its query, the sign encoded
// (an empty sign still gives "sign=").
CString AppendSignQuery(LPCTSTR url, int32_t userId, const CString& sign);

// The host of an http or https address (between "//" and the first '/', '', '?' or
// '#', its port included), lower-cased; empty for any other address.
CString UrlHostOf(LPCTSTR url);
