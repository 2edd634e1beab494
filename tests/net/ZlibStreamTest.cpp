/*
 * Tests compression and decompression through buffers and through streams, with the real zlib as
 * the independent judge. Text and Compress supply the material for most tests: reproducible input,
 * and packed data that ends with a sync flush instead of a final block. The decoder has to accept
 * both that open form and finished streams, and must hand out nothing at all when the data is
 * damaged, cut short or too large. Small stream classes that trickle or refuse bytes drive the
 * pump into its edge cases, and the memory streams have tests of their own at the end.
 */
#include "net/ZlibStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "net/MemStream.h"

using nettest::Hex;

namespace {

std::vector<BYTE> Text(size_t n, uint32_t seed = 1) {
  // Word-like, compressible, reproducible.
  static const char* words[] = {"shuang ", "kou ", "bomb ", "pair ", "run ", "pass ", "\xCB\xAB "};
  std::string s;
  while (s.size() < n) {
    // A linear congruential step in wrapping 32-bit arithmetic, so the same seed gives the same
    // text everywhere. The word is picked from the bits above 16 because the low bits of such a
    // generator repeat after a short period.
    seed = seed * 1103515245u + 12345u;
    s += words[(seed >> 16) % 7];
  }
  // Cuts to exactly n bytes, if need be in the middle of a word.
  s.resize(n);
  return std::vector<BYTE>(s.begin(), s.end());
}

// Copies the result into a vector and frees the new[] buffer that CompressBuffer hands over. A
// failure comes back as an empty vector, which no successful call can give, since even a short
// output has its header.
std::vector<BYTE> Compress(const std::vector<BYTE>& in) {
  BYTE* out = nullptr;
  DWORD n = 0;
  if (!CompressBuffer(in.data(), DWORD(in.size()), &out, &n)) return {};
  std::vector<BYTE> v(out, out + n);
  delete[] out;
  return v;
}

// The whole output, or nothing with ok = false.
std::vector<BYTE> Uncompress(const std::vector<BYTE>& in, bool* ok,
                             DWORD maxOut = kMaxUncompressedSize) {
  BYTE* out = reinterpret_cast<BYTE*>(1);  // must stay untouched on failure
  DWORD n = 0;
  *ok = UncompressBuffer(in.data(), DWORD(in.size()), &out, &n, maxOut) != FALSE;
  if (!*ok) {
    EXPECT_EQ(reinterpret_cast<BYTE*>(1), out);
    return {};
  }
  std::vector<BYTE> v(out, out + n);
  delete[] out;
  return v;
}

// A finished stream, as other zlib users write it.
std::vector<BYTE> FinishedStream(const std::vector<BYTE>& in) {
  // n goes in as the room available, the worst case for this input, and comes back as the length
  // written; the vector is then cut to it.
  uLongf n = compressBound(uLong(in.size()));
  std::vector<BYTE> out(n);
  EXPECT_EQ(Z_OK, compress2(out.data(), &n, in.data(), uLong(in.size()), Z_DEFAULT_COMPRESSION));
  out.resize(n);
  return out;
}

// Adding on the left side keeps the test right when the haystack is the shorter: 0 + 4 <= 3 is
// false, whereas a subtraction would wrap around to a huge size.
size_t Find(const std::vector<BYTE>& hay, const std::vector<BYTE>& needle, size_t from = 0) {
  for (size_t i = from; i + needle.size() <= hay.size(); ++i)
    if (memcmp(&hay[i], needle.data(), needle.size()) == 0) return i;
  return std::string::npos;
}

// What a sync flush leaves at the end of the output: an empty stored block, with its length 0 and
// the complement of that length.
const std::vector<BYTE> kSyncMark = {0x00, 0x00, 0xFF, 0xFF};

// The pointer value 1 is a marker. A refused call must leave it alone, so the caller has nothing
// to delete.
TEST(ZlibStream, EmptyInputFailsAndAllocatesNothing) {
  BYTE* out = reinterpret_cast<BYTE*>(1);
  DWORD n = 7;
  BYTE dummy = 0;
  EXPECT_FALSE(CompressBuffer(&dummy, 0, &out, &n));
  EXPECT_EQ(reinterpret_cast<BYTE*>(1), out);
  EXPECT_FALSE(UncompressBuffer(&dummy, 0, &out, &n));
  EXPECT_EQ(reinterpret_cast<BYTE*>(1), out);
}

TEST(ZlibStream, ShortTextIsSyncFlushedNeverFinished) {
  std::vector<BYTE> text = Text(300);
  std::vector<BYTE> z = Compress(text);
  // Two header bytes and the four of the flush mark are the least there can be, so the indexing
  // below stays inside the vector.
  ASSERT_GT(z.size(), 6u);
  EXPECT_EQ(0x78, z[0]);
  EXPECT_EQ(0x9C, z[1]);
  EXPECT_EQ(0, z[2] & 1);  // the first block is not the final one
  EXPECT_EQ(kSyncMark, std::vector<BYTE>(z.end() - 4, z.end()));
  // zlib itself never sees an end: no final block, no Adler-32.
  z_stream s;
  memset(&s, 0, sizeof s);
  ASSERT_EQ(Z_OK, inflateInit(&s));
  std::vector<BYTE> out(1000);
  s.next_in = z.data();
  s.avail_in = uInt(z.size());
  s.next_out = out.data();
  s.avail_out = uInt(out.size());
  // Z_OK and not Z_STREAM_END, although the input is used up and the 300 bytes are out. This is
  // why the decoder must accept running out of input after a flush as a proper end.
  EXPECT_EQ(Z_OK, inflate(&s, Z_SYNC_FLUSH));
  EXPECT_EQ(0u, s.avail_in);
  EXPECT_EQ(300u, s.total_out);
  inflateEnd(&s);

  bool ok = false;
  EXPECT_EQ(text, Uncompress(z, &ok));
  EXPECT_TRUE(ok);
}

TEST(ZlibStream, EachInputChunkEndsWithAFlush) {
  // One byte more than a 32768-byte chunk, so the second chunk holds a single byte and a second
  // flush must follow.
  std::vector<BYTE> text = Text(32769, 7);
  std::vector<BYTE> z = Compress(text);
  size_t first = Find(z, kSyncMark);
  ASSERT_NE(std::string::npos, first);
  EXPECT_NE(z.size() - 4, first);  // two flushes: the first ends the 32 KB chunk
  // Everything up to the first flush is the first chunk exactly.
  bool ok = false;
  // The first four-byte mark belongs to the first chunk, hence the + 4. Cut there, the head is a
  // valid packed buffer in its own right.
  std::vector<BYTE> head(z.begin(), z.begin() + first + 4);
  EXPECT_EQ(std::vector<BYTE>(text.begin(), text.begin() + 32768), Uncompress(head, &ok));
  EXPECT_TRUE(ok);
  EXPECT_EQ(text, Uncompress(z, &ok));
  EXPECT_TRUE(ok);
}

TEST(ZlibStream, RoundTripsOfManySizes) {
  // The sizes lie on and around block limits: 4095 and 4096, a full 32768-byte chunk, and 65537,
  // which is two chunks and one byte.
  for (size_t n : {size_t(1), size_t(2), size_t(4095), size_t(4096), size_t(32768),
                   size_t(65537), size_t(300000)}) {
    std::vector<BYTE> text = Text(n, uint32_t(n));
    bool ok = false;
    EXPECT_EQ(text, Uncompress(Compress(text), &ok)) << n;
    EXPECT_TRUE(ok) << n;
  }
  // Incompressible bytes too.
  std::vector<BYTE> noise(100000);
  uint32_t x = 99;
  // The top byte of each step serves as noise. Such data does not shrink, so the packed form comes
  // out larger than the input and the output room must allow for that.
  for (BYTE& b : noise) b = BYTE((x = x * 1664525u + 1013904223u) >> 24);
  bool ok = false;
  EXPECT_EQ(noise, Uncompress(Compress(noise), &ok));
  EXPECT_TRUE(ok);
}

TEST(ZlibStream, FinishedStreamsFromElsewhereDecode) {
  bool ok = false;
  // Fixed bytes rather than the output of a compressor, so decoding is checked without help from
  // this program's own packing.
  std::vector<BYTE> hello = Hex("789ccb48cdc9c90700062c0215");
  EXPECT_EQ(std::vector<BYTE>({'h', 'e', 'l', 'l', 'o'}), Uncompress(hello, &ok));
  EXPECT_TRUE(ok);
  std::vector<BYTE> big = Text(200000, 3);
  EXPECT_EQ(big, Uncompress(FinishedStream(big), &ok));
  EXPECT_TRUE(ok);
  // Bytes after the end of a finished stream are not part of it.
  std::vector<BYTE> trailing = hello;
  trailing.insert(trailing.end(), {1, 2, 3});
  EXPECT_EQ(5u, Uncompress(trailing, &ok).size());
  EXPECT_TRUE(ok);
}

// A source that hands out one byte per Read, as a slow peer would.
class TrickleStream : public CMemReadStream {
public:
  using CMemReadStream::CMemReadStream;
  // A request for nothing stays a request for nothing. Any other gets one byte, so the pump may
  // not take a short read for the end of the data; only a read of 0 bytes means that.
  HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* done) override {
    return CMemReadStream::Read(pv, cb ? 1 : 0, done);
  }
};

TEST(ZlibStream, PiecesFedOneByteAtATime) {
  std::vector<BYTE> text = Text(40000, 5);
  for (const std::vector<BYTE>& z : {Compress(text), FinishedStream(text)}) {
    TrickleStream source(z.data(), ULONG(z.size()));
    CByteArray array;
    CMemWriteStream dest(&array);
    EXPECT_EQ(Z_OK, UncompressStream(&dest, &source));
    ASSERT_EQ(int(text.size()), array.GetSize());
    EXPECT_EQ(0, memcmp(array.GetData(), text.data(), text.size()));
  }
}

TEST(ZlibStream, DamagedOrForeignBytesFailTheCall) {
  std::vector<BYTE> text = Text(20000, 11);
  std::vector<BYTE> z = Compress(text);
  std::vector<BYTE> finished = FinishedStream(text);
  // The sync-flushed form carries no checksum (the packets' CRC-32 guards the wire),
  // so only damage to its structure can show; a finished stream has its Adler-32.
  std::vector<BYTE> badBlockType = z;
  // Sets the two type bits of the first block, bits 1 and 2, which gives type 3, a value that
  // deflate reserves. The final-block bit stays as it was.
  badBlockType[2] |= 0x06;
  std::vector<BYTE> finishedFlipped = finished;
  // A changed byte in the middle either breaks the block structure or yields other text, and then
  // the Adler-32 at the end no longer matches.
  finishedFlipped[finished.size() / 2] ^= 0x55;
  // The cuts differ in kind: the open form is cut at half its length, while the finished one loses
  // its 4-byte checksum and 5 bytes before it.
  const std::vector<BYTE> cases[] = {
      Hex("48656c6c6f2c20776f726c6421"),                     // not zlib at all
      Hex("789c"),                                           // a header alone
      Hex("789cffffffffffffffff"),                           // a bad block
      std::vector<BYTE>(z.begin(), z.begin() + z.size() / 2),  // cut inside a block
      std::vector<BYTE>(finished.begin(), finished.end() - 9),
      badBlockType,
      finishedFlipped,
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    // Starts as true, so the check below can pass only if the call reports the failure.
    bool ok = true;
    Uncompress(cases[i], &ok);
    EXPECT_FALSE(ok) << "case " << i;
    CByteArray array;
    EXPECT_FALSE(UncompressToArray(array, cases[i].data(), DWORD(cases[i].size())));
    EXPECT_EQ(0, array.GetSize()) << "case " << i;  // never a part of the data
  }
}

TEST(ZlibStream, OutputHasACeiling) {
  // 24 MB of zeros squeeze into a few kilobytes.
  z_stream s;
  memset(&s, 0, sizeof s);
  ASSERT_EQ(Z_OK, deflateInit(&s, 9));
  // The output room of 1 MB is far more than the packed zeros need, so deflate takes the whole
  // input of each round.
  std::vector<BYTE> zeros(1 << 20, 0), bomb(1 << 20);
  s.next_out = bomb.data();
  s.avail_out = uInt(bomb.size());
  for (int i = 0; i < 24; ++i) {
    s.next_in = zeros.data();
    s.avail_in = uInt(zeros.size());
    ASSERT_EQ(Z_OK, deflate(&s, Z_NO_FLUSH));
  }
  ASSERT_EQ(Z_STREAM_END, deflate(&s, Z_FINISH));
  bomb.resize(s.total_out);
  deflateEnd(&s);
  ASSERT_LT(bomb.size(), 64u * 1024);

  bool ok = true;
  // The ceiling is counted on what comes out, not on the packed size: the input is under 64 KB,
  // but its 24 MB exceed the default limit.
  Uncompress(bomb, &ok);
  EXPECT_FALSE(ok);
  // The ceiling is inclusive.
  std::vector<BYTE> text = Text(1000);
  std::vector<BYTE> z = Compress(text);
  // The text is 1000 bytes long, so a limit of 1000 lets it through and 999 fails the whole call
  // instead of cutting the text.
  EXPECT_EQ(text, Uncompress(z, &ok, 1000));
  EXPECT_TRUE(ok);
  Uncompress(z, &ok, 999);
  EXPECT_FALSE(ok);
}

// A destination that takes a few bytes and then refuses.
class FullStream : public CMemWriteStream {
public:
  FullStream(CByteArray* a, ULONG room) : CMemWriteStream(a), m_room(room) {}
  HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* done) override {
    if (cb > m_room) {
      if (done) *done = 0;
      return E_OUTOFMEMORY;
    }
    m_room -= cb;
    return CMemWriteStream::Write(pv, cb, done);
  }

private:
  ULONG m_room;
};

// A stream that refuses is reported as Z_ERRNO in both directions, which keeps it apart from
// damaged data.
TEST(ZlibStream, AFailingStreamEndsThePump) {
  std::vector<BYTE> text = Text(100000, 13);
  std::vector<BYTE> z = Compress(text);
  CByteArray a;
  FullStream full(&a, 10);
  CMemReadStream plain(text.data(), ULONG(text.size()));
  EXPECT_EQ(Z_ERRNO, CompressStream(&full, &plain));
  CByteArray b;
  FullStream full2(&b, 10);
  CMemReadStream packed(z.data(), ULONG(z.size()));
  EXPECT_EQ(Z_ERRNO, UncompressStream(&full2, &packed));
  CMemReadStream readOnly(z.data(), ULONG(z.size()));
  CMemReadStream packed2(z.data(), ULONG(z.size()));
  EXPECT_EQ(Z_ERRNO, UncompressStream(&readOnly, &packed2));  // Write is refused there
}

TEST(MemStream, ReadStream) {
  const BYTE data[5] = {1, 2, 3, 4, 5};
  CMemReadStream s(data, 5);
  BYTE buf[8] = {};
  ULONG done = 99;
  EXPECT_EQ(S_OK, s.Read(buf, 3, &done));
  EXPECT_EQ(3u, done);
  // Without a place for the count the call returns S_FALSE but still moves the position, from 3 to
  // 4.
  EXPECT_EQ(S_FALSE, s.Read(buf + 3, 1, nullptr));  // copies all the same
  EXPECT_EQ(4u, s.GetPosition());
  EXPECT_EQ(S_OK, s.Read(buf + 4, 8, &done));
  EXPECT_EQ(1u, done);
  EXPECT_EQ(0, memcmp(buf, data, 5));
  // The end is not an error code. A reader has to look at the count, or it would loop forever on
  // S_OK.
  EXPECT_EQ(S_OK, s.Read(buf, 8, &done));  // at the end: 0 bytes, S_OK
  EXPECT_EQ(0u, done);
  EXPECT_EQ(E_ACCESSDENIED, s.Write(data, 1, &done));

  void* p = nullptr;
  EXPECT_EQ(S_OK, s.QueryInterface(IID_ISequentialStream, &p));
  EXPECT_EQ(static_cast<ISequentialStream*>(&s), p);
  // Only the stream's own interface is given out; a refusal also clears the pointer that the
  // previous query had set.
  EXPECT_EQ(E_NOINTERFACE, s.QueryInterface(IID_IUnknown, &p));
  EXPECT_EQ(nullptr, p);
  // The count stays at 1, because the object lives on the stack and must not be deleted by a
  // Release.
  EXPECT_EQ(1u, s.AddRef());
  EXPECT_EQ(1u, s.Release());
}

TEST(MemStream, WriteStream) {
  CByteArray a;
  CMemWriteStream s(&a);
  ULONG done = 0;
  EXPECT_EQ(S_OK, s.Write("abcdef", 6, &done));
  EXPECT_EQ(6u, done);
  EXPECT_EQ(S_OK, s.Write("gh", 2, &done));
  ASSERT_EQ(8, a.GetSize());
  EXPECT_EQ(0, memcmp(a.GetData(), "abcdefgh", 8));
  BYTE buf[4];
  EXPECT_EQ(E_ACCESSDENIED, s.Read(buf, 4, &done));
  void* p = nullptr;
  EXPECT_EQ(S_OK, s.QueryInterface(IID_ISequentialStream, &p));
  EXPECT_EQ(static_cast<ISequentialStream*>(&s), p);
  EXPECT_EQ(E_NOINTERFACE, s.QueryInterface(IID_IUnknown, &p));

  // Writing over an array that already holds bytes overwrites from the position.
  CByteArray held;
  // SetSize fills the new elements with zeros, which the check of held[3] relies on. The stream
  // starts at position 0 whatever the array holds, and a short write does not shrink it.
  held.SetSize(4);
  CMemWriteStream over(&held);
  EXPECT_EQ(S_OK, over.Write("xy", 2, &done));
  EXPECT_EQ(4, held.GetSize());
  EXPECT_EQ('x', held[0]);
  EXPECT_EQ(0, held[3]);
}

}  // namespace
