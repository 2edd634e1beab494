// Address helpers of the link commands (portable): the query of a signed page
// address, the http form of a command link, and the one argument with which a web
// browser is started.
#pragma once

#include "platform/afx/CString.h"

// The address with the query added: after '?' when the address has no query yet,
// else after '&', and always before a '#' fragment. An empty query changes nothing.
CString AppendUrlQuery(LPCTSTR lpszUrl, const CString& strQuery);

// "http" followed by the address from its first ':' on (vltold://x/y.htm gives
// http://x/y.htm); an address without ':' gives "http".
CString LinkUrlToHttp(LPCTSTR lpszUrl);

// The command-line argument that hands an address to a web browser: the address in
// double quotes. FALSE (and nothing in arg) unless it is an http:// or https://
// address (any case) without blanks, quotes or control characters, which could end
// the argument or add another.
BOOL MakeBrowserArgument(LPCTSTR lpszUrl, CString& arg);
