#include "net/WebHost.h"

#include <cstring>

namespace {

// The bytes that end the host part of an address or put other text before it.
const char kDelimiters[] = "/\\?#@";

}  // namespace

BOOL IsWebHostName(const char* host) {
  if (host == nullptr || *host == '\0') return FALSE;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(host); *p != 0; ++p) {
    if (*p <= ' ' || *p == 0x7F) return FALSE;
    if (strchr(kDelimiters, *p) != nullptr) return FALSE;
  }
  return TRUE;
}
