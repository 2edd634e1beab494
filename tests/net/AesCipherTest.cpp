/*
 * Checks CAesCipher from single blocks up to ECB buffers. Known answers pin the block functions
 * first; the ECB tests then use EncryptBlock, through the fixture's Block helper, to work out what
 * each ciphertext block must be. The rest covers refused keys, size queries with a null output,
 * and the zero fill that decryption leaves in place. A key must be set before a cipher gives
 * useful output, so each test sets its own or gets one from SetUp.
 */
#include "net/AesCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HexBytes.h"

using nettest::Hex;
using nettest::ToHex;

namespace {

struct Kat {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Known answers of the standard (its appendix B and C examples).
const Kat kKats[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(AesCipher, KnownAnswersBothWays) {
  for (const Kat& k : kKats) {
    std::vector<uint8_t> key = Hex(k.key), plain = Hex(k.plain);
    CAesCipher aes;
    // The key length in bits comes from the hex text: 32 digits give 16 bytes and so 128, 48 give
    // 192, 64 give 256.
    ASSERT_TRUE(aes.SetKey(key.data(), int(key.size() * 8)));
    BYTE out[16];
    aes.EncryptBlock(plain.data(), out);
    EXPECT_EQ(k.cipher, ToHex(out, 16)) << k.key;
    std::vector<uint8_t> cipher = Hex(k.cipher);
    aes.DecryptBlock(cipher.data(), out);
    EXPECT_EQ(k.plain, ToHex(out, 16)) << k.key;
    // In place.
    BYTE block[16];
    memcpy(block, plain.data(), 16);
    aes.EncryptBlock(block, block);
    EXPECT_EQ(k.cipher, ToHex(block, 16));
    aes.DecryptBlock(block, block);
    EXPECT_EQ(k.plain, ToHex(block, 16));
  }
}

TEST(AesCipher, OtherKeyLengthsAreRefused) {
  BYTE key[64] = {1, 2, 3};
  const BYTE plain[16] = {'s', 'e', 'c', 'r', 'e', 't'};
  // Takes in zero, a negative, the neighbours of valid lengths and other multiples of 32. The key
  // buffer holds 64 bytes, so even 512 bits stays inside it.
  for (int bits : {0, -128, 64, 127, 129, 160, 224, 255, 257, 384, 512}) {
    CAesCipher aes;
    EXPECT_FALSE(aes.SetKey(key, bits)) << bits;
    EXPECT_FALSE(aes.HasKey());
    // Starts nonzero so that the 0 expected below shows the refused call wrote it.
    int outLen = 99;
    BYTE out[32];
    EXPECT_FALSE(aes.EncryptECB(plain, 16, out, &outLen));
    EXPECT_EQ(0, outLen);
    EXPECT_FALSE(aes.DecryptECB(plain, 16, nullptr, &outLen));
    EXPECT_EQ(0, outLen);
    // Never the plaintext through an unkeyed cipher.
    BYTE block[16];
    // The block holds the plaintext beforehand, so a call that merely returned early would fail
    // the check for zeros.
    memcpy(block, plain, 16);
    aes.EncryptBlock(block, block);
    EXPECT_EQ(std::string(32, '0'), ToHex(block, 16));
  }
  CAesCipher aes;
  ASSERT_TRUE(aes.SetKey(key, 128));
  EXPECT_FALSE(aes.SetKey(key, 100));  // a refused key also drops the old one
  EXPECT_FALSE(aes.HasKey());
  EXPECT_FALSE(aes.SetKey(nullptr, 128));
}

class AesEcb : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<uint8_t> key = Hex(kKats[1].key);
    // A failed assertion in SetUp keeps the test body from running with an unkeyed cipher.
    ASSERT_TRUE(aes.SetKey(key.data(), 128));
  }
  std::string Block(const std::vector<uint8_t>& plain) {
    BYTE out[16];
    aes.EncryptBlock(plain.data(), out);
    return ToHex(out, 16);
  }
  CAesCipher aes;
};

TEST_F(AesEcb, PaddingSizesAndBlocks) {
  const std::vector<uint8_t> zero(16, 0);
  std::vector<uint8_t> in(17);
  // Nonzero data bytes keep the input distinct from the zero fill.
  for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(0xA0 + i);
  BYTE out[48];
  int outLen = 0;

  ASSERT_TRUE(aes.EncryptECB(in.data(), 0, out, &outLen));
  EXPECT_EQ(16, outLen);
  EXPECT_EQ(Block(zero), ToHex(out, 16));

  ASSERT_TRUE(aes.EncryptECB(in.data(), 16, out, &outLen));
  EXPECT_EQ(32, outLen);
  EXPECT_EQ(Block(std::vector<uint8_t>(in.begin(), in.begin() + 16)), ToHex(out, 16));
  EXPECT_EQ(Block(zero), ToHex(out + 16, 16));

  // 17 bytes make one full block, then a block with the last byte and fifteen zeros.
  ASSERT_TRUE(aes.EncryptECB(in.data(), 17, out, &outLen));
  EXPECT_EQ(32, outLen);
  std::vector<uint8_t> last(16, 0);
  last[0] = in[16];
  EXPECT_EQ(Block(last), ToHex(out + 16, 16));
}

TEST_F(AesEcb, SizeQueryWritesNothing) {
  const BYTE in[40] = {};
  for (int len : {0, 1, 15, 16, 17, 40}) {
    // Different start values, so that two untouched lengths could not compare equal.
    int query = -1, real = -2;
    EXPECT_TRUE(aes.EncryptECB(in, len, nullptr, &query));
    BYTE out[64];
    EXPECT_TRUE(aes.EncryptECB(in, len, out, &real));
    EXPECT_EQ(query, real);
    // Rounds down to whole blocks and adds one: 15 gives 16, 16 gives 32, 40 gives 48.
    EXPECT_EQ(len - len % 16 + 16, real);
    EXPECT_TRUE(aes.DecryptECB(in, len, nullptr, &query));
    EXPECT_EQ(real, query);
  }
  int outLen = 7;
  EXPECT_FALSE(aes.EncryptECB(in, -1, nullptr, &outLen));
  EXPECT_EQ(0, outLen);
  // 0x7FFFFFF8 rounds down to 0x7FFFFFF0, and 16 more is 0x80000000, one past the largest int.
  EXPECT_FALSE(aes.EncryptECB(in, 0x7FFFFFF8, nullptr, &outLen));  // would not fit 32 bits
  EXPECT_EQ(0, outLen);
}

TEST_F(AesEcb, DecryptRoundTripKeepsTheZeroFill) {
  const BYTE five[5] = {'h', 'e', 'l', 'l', 'o'};
  BYTE cipher[16], plain[16];
  int n = 0;
  ASSERT_TRUE(aes.EncryptECB(five, 5, cipher, &n));
  ASSERT_EQ(16, n);
  ASSERT_TRUE(aes.DecryptECB(cipher, 16, plain, &n));
  EXPECT_EQ(32, n);  // one block more than deciphered: callers only size with it
  // Five bytes of text, then eleven zero bytes: the caller must know the real length.
  EXPECT_EQ("68656c6c6f" + std::string(22, '0'), ToHex(plain, 16));

  // 64 bytes in: 80 reported, exactly 64 written.
  std::vector<BYTE> in(64, 0x5A), out(80, 0xEE);
  ASSERT_TRUE(aes.DecryptECB(in.data(), 64, out.data(), &n));
  EXPECT_EQ(80, n);
  EXPECT_EQ(std::vector<BYTE>(16, 0xEE), std::vector<BYTE>(out.begin() + 64, out.end()));
}

TEST(AesCipherLong, MultiBlockRoundTripEveryKeyLength) {
  std::vector<BYTE> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i * 31 + 7);
  BYTE key[32];
  for (int i = 0; i < 32; ++i) key[i] = BYTE(255 - i * 3);
  for (int bits : {128, 192, 256}) {
    CAesCipher aes;
    ASSERT_TRUE(aes.SetKey(key, bits));
    int n = 0;
    ASSERT_TRUE(aes.EncryptECB(data.data(), int(data.size()), nullptr, &n));
    // Both buffers get 1008 bytes. Decryption then reports 1024 in n but writes 1008, so back is
    // large enough.
    std::vector<BYTE> cipher(n), back(n);
    ASSERT_TRUE(aes.EncryptECB(data.data(), int(data.size()), cipher.data(), &n));
    ASSERT_TRUE(aes.DecryptECB(cipher.data(), n, back.data(), &n));
    EXPECT_EQ(0, memcmp(back.data(), data.data(), data.size())) << bits;
    EXPECT_EQ(std::vector<BYTE>(back.begin() + 1000, back.begin() + 1008), std::vector<BYTE>(8, 0));
  }
}

}  // namespace
