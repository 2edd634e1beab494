// Throughput of the network library's cipher and compression over 1 MB messages.
#include <cstring>
#include <string>
#include <vector>

#include "Bench.h"
#include "net/AesCipher.h"
#include "net/ZlibStream.h"

namespace {

// Registers three throughput cases with the benchmark harness: AES encryption, AES decryption and
// a zlib round trip. Each repeats its work n times on a 1 MB input and returns the input bytes
// covered, from which the harness works out MB/s. Inputs and cipher are built on first use and
// then shared by later runs.
const size_t kMegabyte = 1 << 20;

const std::vector<BYTE>& Noise() {
  static std::vector<BYTE> data = [] {
    std::vector<BYTE> v(kMegabyte);
    uint32_t x = 12345;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    for (BYTE& b : v) b = BYTE((x = x * 1664525u + 1013904223u) >> 24);
    return v;
  }();
  return data;
}

// Text-like data, roughly as compressible as the game's records and chat.
const std::vector<BYTE>& Text() {
  static std::vector<BYTE> data = [] {
    static const char* words[] = {"shuang ", "kou ", "bomb ", "pair ", "run ", "pass ",
                                  "table 17 ", "chair 3 ", "silver 1200 ", "\xCB\xAB\xBF\xDB "};
    std::string s;
    uint32_t x = 7;
    while (s.size() < kMegabyte) s += words[((x = x * 1103515245u + 12345u) >> 16) % 10];
    // The last word may overshoot the size, so the text is cut to exactly 1 MB.
    s.resize(kMegabyte);
    return std::vector<BYTE>(s.begin(), s.end());
  }();
  return data;
}

CAesCipher& Cipher() {
  static CAesCipher aes = [] {
    CAesCipher c;
    const BYTE key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
    // The key is set once here, so its setup is not repeated for each message.
    c.SetKey(key, 128);
    return c;
  }();
  return aes;
}

DORQ_BENCH("AES-128 ECB encrypt, 1 MB", "MB/s", [](uint64_t n) {
  const std::vector<BYTE>& in = Noise();
  static std::vector<BYTE> out(kMegabyte + 16);
  int outLen = 0;
  for (uint64_t i = 0; i < n; ++i)
    Cipher().EncryptECB(in.data(), int(in.size()), out.data(), &outLen);
  bench::KeepAlive(out[0]);
  return n * in.size();
});

DORQ_BENCH("AES-128 ECB decrypt, 1 MB", "MB/s", [](uint64_t n) {
  // Decrypts the noise itself rather than the encrypt case's output, so this case can run alone
  // under a name filter.
  const std::vector<BYTE>& in = Noise();
  static std::vector<BYTE> out(kMegabyte + 16);
  int outLen = 0;
  for (uint64_t i = 0; i < n; ++i)
    Cipher().DecryptECB(in.data(), int(in.size()), out.data(), &outLen);
  bench::KeepAlive(out[0]);
  return n * in.size();
});

DORQ_BENCH("zlib round trip (compress+uncompress), 1 MB text", "MB/s", [](uint64_t n) {
  const std::vector<BYTE>& in = Text();
  for (uint64_t i = 0; i < n; ++i) {
    BYTE* packed = nullptr;
    BYTE* plain = nullptr;
    DWORD packedLen = 0;
    DWORD plainLen = 0;
    CompressBuffer(in.data(), DWORD(in.size()), &packed, &packedLen);
    UncompressBuffer(packed, packedLen, &plain, &plainLen);
    bench::KeepAlive(plain[plainLen - 1]);
    delete[] packed;
    delete[] plain;
  }
  // Counts the input once although each pass both compresses and uncompresses it.
  return n * in.size();
});

}  // namespace
