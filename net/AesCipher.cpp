/*
 * Enciphers and deciphers with AES, using lookup tables that the compiler computes. SetKey expands
 * the key into one schedule for each direction, and the block methods combine these with tables
 * that merge byte substitution and column mixing, so a round costs four lookups and some XORs for
 * each word. The ECB methods treat each block independently and report a size with one block more
 * than the whole blocks of the input. SetKey must succeed first: without a key the block methods
 * write zeros and the ECB methods fail.
 */
#include "net/AesCipher.h"

#include <cstring>

namespace {

// Words hold four consecutive bytes with the first one in the low byte, so the
// cipher is byte compatible on every byte string whatever the machine's order.
constexpr uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Doubles in GF(2^8). A bit shifted out of the byte is reduced with 0x1B: 0x80 becomes 0x100, and
// after the XOR and the cast 0x1B remains.
constexpr uint8_t XTime(uint8_t b) {
  return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1B : 0));
}

// All tables, computed by the compiler: nothing to build or guard at run time.
struct AesTables {
  uint8_t power[256] = {};  // 3^i in GF(2^8), modulo 0x11B
  uint8_t log[256] = {};
  uint32_t rcon[10] = {};
  uint8_t sbox[256] = {};
  uint8_t inv[256] = {};
  uint32_t fwd[4][256] = {};  // T0..T3
  uint32_t rev[4][256] = {};  // U0..U3

  // Multiplies by adding logarithms modulo 255. Zero has no logarithm and is handled apart. For 2
  // and 3 the logarithms are 25 and 1, and power[26] is 6.
  constexpr uint8_t Mul(uint8_t a, int b) const {
    return (a && b) ? power[(log[a] + log[b]) % 255] : 0;
  }

  constexpr AesTables() {
    uint8_t p = 1;
    for (int i = 0; i < 256; ++i) {
      power[i] = p;
      log[p] = static_cast<uint8_t>(i);
      // p XOR 2p is 3p, the next power of 3.
      p = static_cast<uint8_t>(p ^ XTime(p));
    }
    // The powers return to 1 at i = 255, which has just overwritten log[1] with 255.
    log[1] = 0;
    uint8_t r = 1;
    for (int i = 0; i < 10; ++i) {
      rcon[i] = r;
      r = XTime(r);
    }
    for (int x = 0; x < 256; ++x) {
      // The multiplicative inverse, 3^(255 - log x); zero is mapped to itself.
      int b = x ? power[255 - log[x]] : 0;
      int s = b;
      // XORs b with its rotations by 1 to 4 bits. For x = 1, b is 1, the sum is 0x1F, and with
      // 0x63 the entry becomes 0x7C.
      for (int k = 1; k <= 4; ++k) s ^= ((b << k) | (b >> (8 - k))) & 0xFF;
      s ^= 0x63;
      sbox[x] = static_cast<uint8_t>(s);
      inv[s] = static_cast<uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
      uint8_t s = sbox[x];
      // One column of the mix, factors 2, 1, 1, 3 from the low byte up. For x = 0, s is 0x63 and t
      // is 0xA56363C6.
      uint32_t t = uint32_t(Mul(s, 2)) | uint32_t(s) << 8 | uint32_t(s) << 16 |
                   uint32_t(Mul(s, 3)) << 24;
      uint8_t si = inv[x];
      uint32_t u = uint32_t(Mul(si, 14)) | uint32_t(Mul(si, 9)) << 8 |
                   uint32_t(Mul(si, 13)) << 16 | uint32_t(Mul(si, 11)) << 24;
      for (int k = 0; k < 4; ++k) {
        // The other tables are byte rotations of the first. k = 0 is kept out of Rotl, which would
        // then shift a 32-bit word by 32, undefined in C++.
        fwd[k][x] = k ? Rotl(t, 8 * k) : t;
        rev[k][x] = k ? Rotl(u, 8 * k) : u;
      }
    }
  }
};

constexpr AesTables kAes;

static_assert(kAes.sbox[0x00] == 0x63 && kAes.sbox[0x53] == 0xED, "S-box");
static_assert(kAes.inv[0x63] == 0x00 && kAes.inv[0xED] == 0x53, "inverse S-box");
static_assert(kAes.rcon[9] == 0x36, "round constants");

inline uint32_t Load(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void Store(uint32_t w, BYTE* p) {
  p[0] = BYTE(w);
  p[1] = BYTE(w >> 8);
  p[2] = BYTE(w >> 16);
  p[3] = BYTE(w >> 24);
}

inline uint32_t B(uint32_t w, int k) { return (w >> (8 * k)) & 0xFF; }

inline uint32_t SubWord(uint32_t w) {
  return uint32_t(kAes.sbox[B(w, 0)]) | uint32_t(kAes.sbox[B(w, 1)]) << 8 |
         uint32_t(kAes.sbox[B(w, 2)]) << 16 | uint32_t(kAes.sbox[B(w, 3)]) << 24;
}

// InvMixColumns of one column, through the inverse tables: U[k][S[x]] = the column
// multiples of x.
inline uint32_t InvMix(uint32_t w) {
  return kAes.rev[0][kAes.sbox[B(w, 0)]] ^ kAes.rev[1][kAes.sbox[B(w, 1)]] ^
         kAes.rev[2][kAes.sbox[B(w, 2)]] ^ kAes.rev[3][kAes.sbox[B(w, 3)]];
}

}  // namespace

CAesCipher::CAesCipher() : m_nKeyWords(0) {
  memset(m_enc, 0, sizeof m_enc);
  memset(m_dec, 0, sizeof m_dec);
}

BOOL CAesCipher::SetKey(const BYTE* key, int keyBits) {
  // Cleared first and set only at the end, so a refused key also disables the one set before.
  m_nKeyWords = 0;
  if (!key || (keyBits != 128 && keyBits != 192 && keyBits != 256)) return FALSE;
  const int nk = keyBits / 32;
  const int nr = nk + 6;
  const int words = 4 * (nr + 1);  // 44, 52 or 60
  for (int i = 0; i < nk; ++i) m_enc[i] = Load(key + 4 * i);
  // Every nk-th word is rotated by one byte, substituted and given a round constant; the rotation
  // goes right because the first byte is the low one. 256-bit keys also substitute the word
  // halfway between. With 128 bits the last constant, rcon[9], is used at i = 40.
  for (int i = nk; i < words; ++i) {
    uint32_t temp = m_enc[i - 1];
    if (i % nk == 0)
      temp = SubWord((temp >> 8) | (temp << 24)) ^ kAes.rcon[i / nk - 1];
    else if (nk == 8 && i % 8 == 4)
      temp = SubWord(temp);
    m_enc[i] = m_enc[i - nk] ^ temp;
  }
  // The first round key stays unmixed because the final decryption round has no column mix. The
  // last round key is read from m_enc, so m_dec stops before it.
  for (int i = 0; i < 4; ++i) m_dec[i] = m_enc[i];
  for (int i = 4; i < 4 * nr; ++i) m_dec[i] = InvMix(m_enc[i]);
  m_nKeyWords = nk;
  return TRUE;
}

void CAesCipher::EncryptBlock(const BYTE* in, BYTE* out) {
  if (!m_nKeyWords) {
    memset(out, 0, kBlockSize);
    return;
  }
  const int nr = m_nKeyWords + 6;
  const uint32_t* rk = m_enc;
  // The whole input is loaded before anything is stored, which lets in and out be the same buffer.
  uint32_t s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1];
  uint32_t s2 = Load(in + 8) ^ rk[2], s3 = Load(in + 12) ^ rk[3];
  const auto& T = kAes.fwd;
  for (int r = 1; r < nr; ++r) {
    rk += 4;
    // Taking each byte from the next column performs the row shift. The t values are needed
    // because all four new words read the old ones.
    uint32_t t0 = T[0][B(s0, 0)] ^ T[1][B(s1, 1)] ^ T[2][B(s2, 2)] ^ T[3][B(s3, 3)] ^ rk[0];
    uint32_t t1 = T[0][B(s1, 0)] ^ T[1][B(s2, 1)] ^ T[2][B(s3, 2)] ^ T[3][B(s0, 3)] ^ rk[1];
    uint32_t t2 = T[0][B(s2, 0)] ^ T[1][B(s3, 1)] ^ T[2][B(s0, 2)] ^ T[3][B(s1, 3)] ^ rk[2];
    uint32_t t3 = T[0][B(s3, 0)] ^ T[1][B(s0, 1)] ^ T[2][B(s1, 2)] ^ T[3][B(s2, 3)] ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  const uint8_t* S = kAes.sbox;
  // The last round has no column mix, so it uses the plain S-box.
  auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return (uint32_t(S[B(a, 0)]) | uint32_t(S[B(b, 1)]) << 8 | uint32_t(S[B(c, 2)]) << 16 |
            uint32_t(S[B(d, 3)]) << 24) ^ k;
  };
  Store(last(s0, s1, s2, s3, rk[0]), out);
  Store(last(s1, s2, s3, s0, rk[1]), out + 4);
  Store(last(s2, s3, s0, s1, rk[2]), out + 8);
  Store(last(s3, s0, s1, s2, rk[3]), out + 12);
}

void CAesCipher::DecryptBlock(const BYTE* in, BYTE* out) {
  if (!m_nKeyWords) {
    memset(out, 0, kBlockSize);
    return;
  }
  const int nr = m_nKeyWords + 6;
  const uint32_t* last = m_enc + 4 * nr;  // the last round key comes from the expansion
  uint32_t s0 = Load(in) ^ last[0], s1 = Load(in + 4) ^ last[1];
  uint32_t s2 = Load(in + 8) ^ last[2], s3 = Load(in + 12) ^ last[3];
  const auto& U = kAes.rev;
  for (int r = nr - 1; r >= 1; --r) {
    const uint32_t* rk = m_dec + 4 * r;
    // The columns are taken in the opposite direction to undo the row shift, with the mixed round
    // keys in descending order.
    uint32_t t0 = U[0][B(s0, 0)] ^ U[1][B(s3, 1)] ^ U[2][B(s2, 2)] ^ U[3][B(s1, 3)] ^ rk[0];
    uint32_t t1 = U[0][B(s1, 0)] ^ U[1][B(s0, 1)] ^ U[2][B(s3, 2)] ^ U[3][B(s2, 3)] ^ rk[1];
    uint32_t t2 = U[0][B(s2, 0)] ^ U[1][B(s1, 1)] ^ U[2][B(s0, 2)] ^ U[3][B(s3, 3)] ^ rk[2];
    uint32_t t3 = U[0][B(s3, 0)] ^ U[1][B(s2, 1)] ^ U[2][B(s1, 2)] ^ U[3][B(s0, 3)] ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  const uint8_t* Si = kAes.inv;
  auto fin = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
    return (uint32_t(Si[B(a, 0)]) | uint32_t(Si[B(b, 1)]) << 8 | uint32_t(Si[B(c, 2)]) << 16 |
            uint32_t(Si[B(d, 3)]) << 24) ^ k;
  };
  Store(fin(s0, s3, s2, s1, m_dec[0]), out);
  Store(fin(s1, s0, s3, s2, m_dec[1]), out + 4);
  Store(fin(s2, s1, s0, s3, m_dec[2]), out + 8);
  Store(fin(s3, s2, s1, s0, m_dec[3]), out + 12);
}

BOOL CAesCipher::EcbSize(int len, int* outLen) const {
  if (outLen) *outLen = 0;
  if (!m_nKeyWords || len < 0 || !outLen) return FALSE;
  // Computed in 64 bits, as the added block can pass the int range. 20 gives 20 - 4 + 16 = 32;
  // 2147483647 gives 2147483648 and is refused.
  int64_t size = int64_t(len) - len % kBlockSize + kBlockSize;
  if (size > INT32_MAX) return FALSE;
  *outLen = static_cast<int>(size);
  return TRUE;
}

BOOL CAesCipher::EncryptECB(const BYTE* in, int len, BYTE* out, int* outLen) {
  if (!EcbSize(len, outLen)) return FALSE;
  if (!out) return TRUE;
  if (len > 0 && !in) return FALSE;
  int whole = len / kBlockSize;
  // Called directly, not through the table of virtual functions: this is the hot loop.
  for (int i = 0; i < whole; ++i)
    CAesCipher::EncryptBlock(in + i * kBlockSize, out + i * kBlockSize);
  BYTE tail[kBlockSize] = {};
  // in may be null only when len is 0; the source is then tail itself, with zero bytes to copy.
  memcpy(tail, in ? in + whole * kBlockSize : tail, static_cast<size_t>(len % kBlockSize));
  // Runs even when len is a multiple of 16; the extra block is then an enciphered block of zeros.
  EncryptBlock(tail, out + whole * kBlockSize);
  return TRUE;
}

BOOL CAesCipher::DecryptECB(const BYTE* in, int len, BYTE* out, int* outLen) {
  if (!EcbSize(len, outLen)) return FALSE;
  if (!out) return TRUE;
  if (len > 0 && !in) return FALSE;
  int whole = len / kBlockSize;
  for (int i = 0; i < whole; ++i)
    CAesCipher::DecryptBlock(in + i * kBlockSize, out + i * kBlockSize);
  int rest = len % kBlockSize;
  // When len is a multiple of 16, the last 16 bytes of the reported size are not written.
  if (rest) {
    BYTE tail[kBlockSize] = {};
    memcpy(tail, in + whole * kBlockSize, static_cast<size_t>(rest));
    DecryptBlock(tail, out + whole * kBlockSize);
  }
  return TRUE;
}
