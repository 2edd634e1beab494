// CAesCipher: AES (128-bit block; 128, 192 or 256-bit keys) in ECB mode, byte for
// byte compatible with the game server, the lobby and the allow-list file.
#pragma once

#include <cstdint>

#include "platform/afx/WinTypes.h"

// A plain value built on the stack for one call: SetKey once, then any number of
// block or ECB calls. The tables it uses are constants, shared by every thread.
class CAesCipher {
public:
  static const int kBlockSize = 16;

  CAesCipher();

  // key holds keyBits / 8 bytes. Only 128, 192 and 256 bits are accepted: any other
  // length (or a null key) is refused with 0 and leaves the cipher without a key.
  virtual BOOL SetKey(const BYTE* key, int keyBits);
  // One 16-byte block; in and out may be the same. Without a key the output is
  // zeros, never the input.
  virtual void EncryptBlock(const BYTE* in, BYTE* out);
  virtual void DecryptBlock(const BYTE* in, BYTE* out);

  // *outLen receives the size the output needs: len rounded down to whole blocks
  // plus one block (so 0 gives 16 and 16 gives 32). With a null out the call only
  // reports the size. The plaintext is extended with 1 to 16 zero bytes up to that
  // size. Returns 0 with *outLen = 0 when there is no key, len is negative or the
  // size would not fit 32 bits.
  BOOL EncryptECB(const BYTE* in, int len, BYTE* out, int* outLen);
  // The same size rule; whole blocks are deciphered, and a tail of 1 to 15 bytes
  // is zero-extended and deciphered into the next block. The caller cuts the result
  // to the length it knows.
  BOOL DecryptECB(const BYTE* in, int len, BYTE* out, int* outLen);

  BOOL HasKey() const { return m_nKeyWords != 0; }

private:
  int m_nKeyWords;      // Nk: 4, 6 or 8; 0 without a key
  uint32_t m_enc[64];   // key expansion w[0 .. 4*Nr+3]
  uint32_t m_dec[64];   // round keys of the equivalent inverse cipher

  BOOL EcbSize(int len, int* outLen) const;
};
