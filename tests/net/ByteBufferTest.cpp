#include "net/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Contents(const CByteBuffer& b) {
  return b.GetSize() ? std::string(reinterpret_cast<const char*>(b.At(0)), b.GetSize()) : "";
}

TEST(ByteBuffer, GrowsInWholeKilobytes) {
  CByteBuffer b;
  EXPECT_EQ(0u, b.GetSize());
  EXPECT_EQ(0u, b.GetCapacity());
  b.Clear();
  EXPECT_EQ(1024u, b.GetCapacity());
  EXPECT_EQ(0u, b.GetSize());

  std::vector<BYTE> bytes(1025, 7);
  EXPECT_EQ(1025u, b.Append(bytes.data(), 1025));
  EXPECT_EQ(2048u, b.GetCapacity());
  EXPECT_EQ(1025u, b.GetSize());

  EXPECT_EQ(0u, b.Reserve(2048));  // already held: nothing changes
  EXPECT_EQ(3072u, b.Reserve(2049));
  EXPECT_EQ(1025u, b.GetSize());
  b.Clear();  // storage is kept
  EXPECT_EQ(3072u, b.GetCapacity());
  EXPECT_EQ(0u, b.GetSize());
}

TEST(ByteBuffer, ReadTakesFromTheFrontAndReturnsWhatItTook) {
  CByteBuffer b;
  b.Append("abcd", 4);
  char out[16] = {};
  // More than the capacity: refused, nothing changes.
  EXPECT_EQ(0u, b.Read(out, 2000));
  EXPECT_EQ("abcd", Contents(b));
  // More than held but within the capacity: what is held.
  EXPECT_EQ(4u, b.Read(out, 10));
  EXPECT_EQ(std::string("abcd"), std::string(out, 4));
  EXPECT_EQ(0u, b.GetSize());

  b.Append("0123456789", 10);
  EXPECT_EQ(3u, b.Read(out, 3));
  EXPECT_EQ("3456789", Contents(b));
  EXPECT_EQ(2u, b.Consume(2));
  EXPECT_EQ("56789", Contents(b));

  CByteBuffer empty;
  EXPECT_EQ(0u, empty.Read(out, 0));
  EXPECT_EQ(0u, empty.Consume(1));
}

TEST(ByteBuffer, PrependPutsBytesInFront) {
  CByteBuffer b;
  b.Append("abcdefghijklmnopqrst", 20);
  EXPECT_EQ(4u, b.Prepend("WXYZ", 4));
  EXPECT_EQ("WXYZabcdefghijklmnopqrst", Contents(b));

  CByteBuffer fresh;  // no storage yet
  EXPECT_EQ(3u, fresh.Prepend("abc", 3));
  EXPECT_EQ("abc", Contents(fresh));
}

TEST(ByteBuffer, SizesThatWouldWrapAreRefused) {
  CByteBuffer b;
  b.Append("0123456789", 10);
  EXPECT_EQ(0u, b.Reserve(0xFFFFFFFFu));  // rounding to 1 KB would wrap to 0
  EXPECT_EQ(0u, b.Reserve(0xFFFFFC01u));
  EXPECT_EQ(1024u, b.GetCapacity());
  // The source is never read when the total cannot be held: a short one is safe.
  const char small[4] = {1, 2, 3, 4};
  EXPECT_EQ(0u, b.Append(small, 0xFFFFFFF8u));
  EXPECT_EQ(0u, b.Prepend(small, 0xFFFFFFF7u));
  EXPECT_EQ("0123456789", Contents(b));
  EXPECT_EQ(0u, b.Append(nullptr, 5));
  EXPECT_EQ(0u, b.Append(small, 0));
  EXPECT_EQ("0123456789", Contents(b));
}

TEST(ByteBuffer, OwnBytesMayBeTheSourceAcrossGrowth) {
  CByteBuffer b;
  std::vector<BYTE> block(1024);
  for (size_t i = 0; i < block.size(); ++i) block[i] = BYTE(i * 7);
  b.Append(block.data(), 1024);
  ASSERT_EQ(1024u, b.GetCapacity());
  EXPECT_EQ(1024u, b.Append(b.At(0), 1024));  // grows while copying from itself
  ASSERT_EQ(2048u, b.GetSize());
  EXPECT_EQ(0, memcmp(b.At(0), block.data(), 1024));
  EXPECT_EQ(0, memcmp(b.At(1024), block.data(), 1024));

  CByteBuffer p;
  p.Append("abcdef", 6);
  EXPECT_EQ(3u, p.Prepend(p.At(3), 3));
  EXPECT_EQ("defabcdef", Contents(p));
}

}  // namespace
