// CZipCodec: the transform of the codec's compression layer (zlib).
#pragma once

#include "platform/afx/WinTypes.h"

class CZipCodec {
public:
  virtual ~CZipCodec() {}

  // 0 unless CODEC_ZLIB is in the flags. With CODEC_ENCODE compresses, else with
  // CODEC_DECODE uncompresses the input into a new buffer (*output, *outputLength)
  // that the caller deletes with delete[]; the result is that of the zlib wrapper
  // (0 for an empty input or when nothing comes out).
  BOOL Transform(const BYTE* input, DWORD length, BYTE** output, DWORD* outputLength,
                 int flags);
};
