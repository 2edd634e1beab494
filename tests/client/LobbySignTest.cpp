// The lobby's sign answers and signed addresses (portable): the payload deciphered
// over whole blocks, the answer read inside its fields, the query added.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/LobbySign.h"
#include "net/AesCipher.h"

namespace {

// Sixteen bytes, to match the 128 bits given to SetKey. Encipher and the functions under test must
// use the same key, or nothing deciphers.
const BYTE kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Plays the lobby's side: rounds the size up to a multiple of 16, fills the rest with zeros and
// enciphers in place. 20 bytes become (20 + 15) / 16 * 16 = 32.
std::vector<BYTE> Encipher(const void* data, size_t size) {
  std::vector<BYTE> out((size + 15) / 16 * 16, 0);
  memcpy(out.data(), data, size);
  CAesCipher aes;
  aes.SetKey(kKey, 128);
  // Each block is enciphered by itself, with no chaining to the one before, so the deciphering
  // side can treat blocks separately too.
  for (size_t at = 0; at < out.size(); at += 16) aes.EncryptBlock(&out[at], &out[at]);
  return out;
}

TEST(LobbySign, PayloadsAreDecipheredOverWholeBlocks) {
  // Nineteen characters and the terminator, so the record ends 4 bytes into the second block.
  const char text[20] = "twenty bytes here!!";
  std::vector<BYTE> sent = Encipher(text, sizeof text);
  ASSERT_EQ(32u, sent.size());
  // A payload of 20 bytes gives 32, of which the first 20 are the record.
  std::vector<BYTE> plain = DecipherLobbyPayload(kKey, sent.data(), sent.size());
  ASSERT_EQ(32u, plain.size());
  EXPECT_EQ(0, memcmp(plain.data(), text, sizeof text));
  EXPECT_EQ(32u, DecipherLobbyPayload(kKey, sent.data(), 20).size()) << "a partial block is zero-extended";
  EXPECT_TRUE(DecipherLobbyPayload(nullptr, sent.data(), sent.size()).empty()) << "no key, nothing";
  EXPECT_TRUE(DecipherLobbyPayload(kKey, nullptr, 0).empty());
}

TEST(LobbySign, AnswersAreReadInsideTheirFields) {
  SignAnswer answer;
  memset(&answer, 0, sizeof answer);
  answer.UserId = 4242;
  answer.Token = 77;
  memset(answer.Sign, 'x', sizeof answer.Sign);  // no terminator
  std::vector<BYTE> sent = Encipher(&answer, sizeof answer);
  // Passes the record's own size, not the enciphered one; a last partial block still comes back as
  // 16 bytes, so the plain text covers the record.
  std::vector<BYTE> plain = DecipherLobbyPayload(kKey, sent.data(), sizeof answer);
  SignAnswer read;
  CString sign;
  ASSERT_TRUE(ReadSignAnswer(plain, sizeof answer, &read, &sign));
  EXPECT_EQ(4242, read.UserId);
  EXPECT_EQ(77, read.Token);
  EXPECT_EQ(255, sign.GetLength()) << "at most 255 characters";
  EXPECT_FALSE(ReadSignAnswer(plain, sizeof answer - 1, &read, &sign)) << "shorter than its record";
}

// The query is joined with '?', or with '&' when the address already has one, and goes in before a
// '#', since what follows that is not sent to a server.
TEST(LobbySign, TheQueryGoesAfterTheAddress) {
  EXPECT_STREQ("http://h/a?uid=5&sign=ab", (LPCTSTR)AppendSignQuery("http://h/a", 5, "ab"));
  EXPECT_STREQ("http://h/a?x=1&uid=5&sign=", (LPCTSTR)AppendSignQuery("http://h/a?x=1", 5, ""));
  EXPECT_STREQ("http://h/a?uid=-3&sign=s#top", (LPCTSTR)AppendSignQuery("http://h/a#top", -3, "s"));
  // A sign can neither end its value nor add a parameter.
  EXPECT_STREQ("http://h/a?uid=5&sign=s%261%3Duid%3D9", (LPCTSTR)AppendSignQuery("http://h/a", 5, "s&1=uid=9"));
}

// Letters, digits and "-._~" stay as they are; other bytes become '%' and two capital hex digits.
// Bytes above 0x7F are encoded one by one, so a two-byte character gives two groups.
TEST(LobbySign, OnlyReservedBytesOfTheSignAreEncoded) {
  EXPECT_STREQ("", (LPCTSTR)EncodeSignValue(""));
  EXPECT_STREQ("", (LPCTSTR)EncodeSignValue(nullptr));
  EXPECT_STREQ("abcXYZ019-._~", (LPCTSTR)EncodeSignValue("abcXYZ019-._~"));
  EXPECT_STREQ("a%26b%3Dc%20d%2B%25%3F%23%2F", (LPCTSTR)EncodeSignValue("a&b=c d+%?#/"));
  EXPECT_STREQ("%D6%D0", (LPCTSTR)EncodeSignValue("\xD6\xD0"));
}

// The host is returned in small letters with its port and any user part, and ends at '/', '#' or a
// backslash. A scheme other than http or https, or a null address, gives an empty text, so a
// caller can compare without a separate check.
TEST(LobbySign, HostsOfSignedAddresses) {
  EXPECT_STREQ("www.example.com:8080", (LPCTSTR)UrlHostOf("HTTP://WWW.Example.com:8080/a?b"));
  EXPECT_STREQ("h", (LPCTSTR)UrlHostOf("https://h#x"));
  EXPECT_STREQ("h", (LPCTSTR)UrlHostOf("http://h\\x"));
  EXPECT_STREQ("u@h", (LPCTSTR)UrlHostOf("http://u@h/"));
  EXPECT_STREQ("", (LPCTSTR)UrlHostOf("ftp://h/x"));
  EXPECT_STREQ("", (LPCTSTR)UrlHostOf("javascript:alert(1)"));
  EXPECT_STREQ("", (LPCTSTR)UrlHostOf(nullptr));
}

}  // namespace
