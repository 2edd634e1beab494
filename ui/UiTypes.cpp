/*
 * Measures the text before copying, so a refused text leaves dest empty.
 */
#include "ui/UiTypes.h"

#include <cstring>

BOOL UiCopyText(char* dest, unsigned size, const char* src) {
  if (dest == nullptr || size == 0) return FALSE;
  dest[0] = '\0';
  if (src == nullptr) return TRUE;
  size_t length = strnlen(src, size);
  // The terminator needs a byte too: size 4 takes abc but refuses abcd.
  if (length >= size) return FALSE;
  memcpy(dest, src, length + 1);
  return TRUE;
}
