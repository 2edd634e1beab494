// CAesCodec: AES-ECB over a whole buffer, the transform of the codec's cipher layer;
// also used directly for the lobby's payloads and the allow-list records.
#pragma once

#include "platform/afx/WinTypes.h"

class CAesCodec {
public:
  virtual ~CAesCodec() {}

  // 0 unless CODEC_AES is in the flags and the flags say CODEC_ENCODE or
  // CODEC_DECODE, and 0 for a key the cipher refuses. Otherwise reports in
  // *outputLength the size the output needs (length rounded down to whole blocks
  // plus one block); with a null output it does nothing else, with one it runs the
  // cipher over the input into it. Returns 1 when it ran. Callers that do not know
  // the size call it first with a null output.
  BOOL Transform(const BYTE* key, int keyBits, const BYTE* input, int length, BYTE* output,
                 int* outputLength, int flags);
};
