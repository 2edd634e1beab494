// Encoded messages whose codec layers a hostile or broken peer could send: each
// would decode to bytes nobody sent if the layer were taken as it says. Shared by
// the codec tests (decoded whole) and the packet tests (fed to the receiver whole
// and byte by byte).
#pragma once

#include <string>
#include <vector>

#include "net/ByteBuffer.h"
#include "net/PacketCodec.h"
#include "net/ZipCodec.h"
#include "tests/net/WireTestUtil.h"

namespace wiretest {

// Encoded with the key 00..0f, cipher AES, compression stored: header {7, 100102,
// 1, 2, 3, 4}, data "abc". The cipher layer's body is 64 bytes of ciphertext of
// a 51-byte compression layer, whose last three bytes are the data.
const char kHostileBaseAbc[] =
    "0001000033000000000000000000000040000000db2b38bfc7b67b6fc88077b99a02c851b43eca173eb7b321"
    "6c88fd2b136ffb28ef9fabcec4dfb3548400d896a3ef09d27516b2e97d7ecdc3ffd9c47b69c29174";

struct HostileLayer {
  std::string what;
  Bytes encoded;
};

// The serialised message {0, 101000, 0...}, "hello hello hello hello" (51 bytes),
// compressed with zlib, in a compression layer that states inputLength, then
// enciphered as the game does.
inline Bytes ZlibLayerClaiming(int32_t inputLength) {
  Bytes plain;
  for (int32_t v : {0, 101000, 0, 0, 0, 0, 23}) Put32(plain, v);
  const std::string text = "hello hello hello hello";
  plain.insert(plain.end(), text.begin(), text.end());
  CZipCodec zip;
  BYTE* packed = nullptr;
  DWORD packedLength = 0;
  Bytes layer;
  if (!zip.Transform(plain.data(), DWORD(plain.size()), &packed, &packedLength,
                     CODEC_ZLIB | CODEC_ENCODE))
    return layer;
  for (int32_t v : {int32_t(CODEC_ZLIB), inputLength, 0, 0, int32_t(packedLength)}) Put32(layer, v);
  layer.insert(layer.end(), packed, packed + packedLength);
  delete[] packed;
  CByteBuffer buffer;
  buffer.Append(layer.data(), DWORD(layer.size()));
  CPacketCodec codec(FixtureKey(), 128, CODEC_AES, 0);
  if (!codec.CipherLayer(buffer, CODEC_ENCODE)) return Bytes();
  return ToBytes(buffer);
}

// The cipher layer of kHostileBaseAbc with its body cut to bodyLength bytes and
// its body length saying so.
inline Bytes AbcWithCipherBody(int32_t bodyLength) {
  Bytes b = Hex(kHostileBaseAbc);
  b.resize(size_t(20 + bodyLength));
  Set32(b, 16, bodyLength);
  return b;
}

inline std::vector<HostileLayer> HostileLayers() {
  Bytes zeros4;
  for (int32_t v : {int32_t(CODEC_AES), 4, 0, 0, 4, 0}) Put32(zeros4, v);
  return {
      {"a cipher body cut inside a block", AbcWithCipherBody(56)},
      {"a cipher body of whole blocks, fewer than its input needs", AbcWithCipherBody(48)},
      {"a 4-byte cipher body of zeros", zeros4},
      {"a compression layer that yields less than it states", ZlibLayerClaiming(52)},
      {"a compression layer that yields more than it states", ZlibLayerClaiming(50)},
  };
}

}  // namespace wiretest
