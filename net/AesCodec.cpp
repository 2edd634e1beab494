/*
 * Checks the flags and the input, then runs one ECB pass with a cipher built for this call alone.
 */
#include "net/AesCodec.h"

#include "net/AesCipher.h"
#include "net/PacketCodec.h"

BOOL CAesCodec::Transform(const BYTE* key, int keyBits, const BYTE* input, int length,
                          BYTE* output, int* outputLength, int flags) {
  if ((flags & CODEC_AES) == 0) return FALSE;
  // CODEC_ENCODE wins when both directions are set.
  bool encode = (flags & CODEC_ENCODE) != 0;
  if (!encode && (flags & CODEC_DECODE) == 0) return FALSE;
  if (length < 0 || (input == nullptr && length > 0)) return FALSE;
  CAesCipher cipher;
  if (!cipher.SetKey(key, keyBits)) return FALSE;
  int size = 0;
  BOOL ran = encode ? cipher.EncryptECB(input, length, output, &size)
                    : cipher.DecryptECB(input, length, output, &size);
  if (!ran) return FALSE;
  // Written only on success; after a failure the caller's value is unchanged.
  if (outputLength) *outputLength = size;
  return TRUE;
}
