/*
 * Picks the zlib wrapper's direction from the flags; encoding wins when both are set, and a
 * refused call leaves the outputs untouched.
 */
#include "net/ZipCodec.h"

#include "net/PacketCodec.h"
#include "net/ZlibStream.h"

BOOL CZipCodec::Transform(const BYTE* input, DWORD length, BYTE** output, DWORD* outputLength,
                          int flags) {
  if ((flags & CODEC_ZLIB) == 0 || output == nullptr || outputLength == nullptr) return FALSE;
  if (flags & CODEC_ENCODE) return CompressBuffer(input, length, output, outputLength);
  if (flags & CODEC_DECODE) return UncompressBuffer(input, length, output, outputLength);
  return FALSE;
}
