// Whether a text from a record (the lobby's room information, for one) can stand
// as the host of a web address built around it: "http://<host>/...". A host with
// control bytes, blanks or a delimiter of the address would make another address
// than the one meant (or a broken one), so it names no host at all. Portable.
#pragma once

#include "platform/afx/WinTypes.h"

// TRUE for a non-empty host (a name or an address, with a ":port" if any) whose
// bytes are all above the blank and none of DEL, '/', '\', '?', '#' and '@'.
// Null is no host.
BOOL IsWebHostName(const char* host);
