// The message records, the codec layers, the frames and DecodeMessage, against
// byte fixtures written by the independent test server's codec.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "net/AesCodec.h"
#include "net/Crc32.h"
#include "net/Frames.h"
#include "net/Log.h"
#include "net/NetMessage.h"
#include "net/PacketCodec.h"
#include "tests/net/HostileLayers.h"
#include "tests/net/WireTestUtil.h"

using namespace wiretest;

namespace {

// Encoded with the key 00..0f, cipher AES, compression stored:
// header {0, 20001, 0, 0, 0, 0}, no data.
const char* kEncodedEmpty =
    "00010000300000000000000000000000400000008bd7c82bf357e8c6dabdb0b8bbb8b303b7beff43e1228b3b"
    "f7839b99c1c21601c6a13b37878f5b826f4f8162a1c8d879c6a13b37878f5b826f4f8162a1c8d879";
// header {7, 100102, 1, 2, 3, 4}, data "abc".
const char* kEncodedAbc =
    "0001000033000000000000000000000040000000db2b38bfc7b67b6fc88077b99a02c851b43eca173eb7b321"
    "6c88fd2b136ffb28ef9fabcec4dfb3548400d896a3ef09d27516b2e97d7ecdc3ffd9c47b69c29174";
// header {0, 101000, 0, ...}, data "hello hello hello hello", compression layer zlib.
const char* kEncodedZlib =
    "000100003000000000000000000000004000000005a30cf32f142b8bb5b69525ffeaf5d462bbd3b2fd63dd9c"
    "515140d3cac695bfc0399f9aa1b70beb46a9228a5cf56311c6a13b37878f5b826f4f8162a1c8d879";
// Both layers stored: header {0, 5, 0, ...}, data "xy".
const char* kEncodedStored =
    "0000000032000000000000000000000032000000000000001e00000000000000000000001e00000000000000"
    "0500000000000000000000000000000000000000020000007879";

// The caller owns the copy in data and releases it with FreeNetMessageData. Empty text leaves data
// null and length 0, and the memset zeroes the header fields other than header[1].
NetMessage MakeMessage(int32_t id, const std::string& data) {
  NetMessage m;
  memset(&m, 0, sizeof m);
  m.header[1] = id;
  m.length = int32_t(data.size());
  if (!data.empty()) {
    m.data = new BYTE[data.size()];
    memcpy(m.data, data.data(), data.size());
  }
  return m;
}

// A reassembled message as the receiver builds it: DeliveryHeader, then frames.
Bytes Reassembled(const Bytes& encoded, int maxFrame = 4000, int32_t sequence = 9) {
  // The six values are read back as socket 77, the sequence, replyWanted 1, serial 5 and two
  // zeros, 24 bytes in all. Each frame then goes in as a 4-byte length and its bytes: 10084
  // encoded bytes at maxFrame 4000 give frames of 4000, 4000 and 2084. Empty input gives the
  // header alone. maxFrame must be above 0, or the loop would not advance.
  Bytes out;
  int32_t head[6] = {77, sequence, 1, 5, 0, 0};
  for (int32_t v : head) Put32(out, v);
  for (size_t i = 0; i < encoded.size(); i += size_t(maxFrame)) {
    size_t n = std::min(encoded.size() - i, size_t(maxFrame));
    Put32(out, int32_t(n));
    out.insert(out.end(), encoded.begin() + long(i), encoded.begin() + long(i + n));
  }
  return out;
}

// Owns what DecodeMessage hands out. FreeNetMessageData releases only the data, so the record
// itself needs its own delete, after that call. Pass it by pointer: a copy would delete both
// records a second time.
struct Decoded {
  bool ok = false;
  DeliveryHeader* header = nullptr;
  NetMessage* message = nullptr;
  ~Decoded() {
    if (message) FreeNetMessageData(message);
    delete message;
    delete header;
  }
};

// The key and settings are the same for every caller: AES, no compression. Input in another form
// can still decode, because the flags in the layer heads decide, not these arguments.
void Decode(const Bytes& bytes, Decoded* d, int maxFrame = 4000) {
  d->ok = DecodeMessage(bytes.data(), DWORD(bytes.size()), &d->header, &d->message,
                        FixtureKey(), 128, CODEC_AES, 0, maxFrame) != 0;
}

}  // namespace

TEST(NetMessageTest, FreeAndCopy) {
  FreeNetMessageData(nullptr);
  NetMessage m = MakeMessage(20001, "data");
  NetMessage copy;
  // The result is the number of data bytes copied. The copy gets its own buffer, so freeing m
  // below leaves it intact and both must be freed.
  EXPECT_EQ(4, CopyNetMessage(&copy, &m));
  EXPECT_NE(m.data, copy.data);
  EXPECT_EQ(0, memcmp(copy.data, "data", 4));
  EXPECT_EQ(20001, copy.header[1]);
  FreeNetMessageData(&m);
  // Freeing sets the pointer to null, which is what makes the second call a no-op.
  EXPECT_EQ(nullptr, m.data);
  FreeNetMessageData(&m);  // twice is harmless
  FreeNetMessageData(&copy);

  // A length whose data is gone is copied as an empty message, never read.
  NetMessage broken = MakeMessage(3, "");
  // MakeMessage left data null for the empty text, so this length now promises 50 bytes that do
  // not exist.
  broken.length = 50;
  NetMessage out;
  EXPECT_EQ(0, CopyNetMessage(&out, &broken));
  EXPECT_EQ(0, out.length);
  EXPECT_EQ(nullptr, out.data);
}

// Splitting cuts the source into pieces of at most maxFrame bytes, each behind a 4-byte length,
// and empties it. 8001 bytes at 4000 become 4000, 4000 and 1, so dest holds 8001 + 12 = 8013
// bytes. An empty source gives no frames, and the count is then 0, the same value a refusal
// returns.
TEST(FramesTest, SplitSizes) {
  struct Case {
    DWORD size;
    int maxFrame;
    std::vector<int> frames;
  } cases[] = {
      {0, 4000, {}},
      {84, 4000, {84}},
      {4000, 4000, {4000}},
      {4001, 4000, {4000, 1}},
      {8000, 4000, {4000, 4000}},
      {8001, 4000, {4000, 4000, 1}},
      {5, 1, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    CByteBuffer source, dest, back;
    Bytes data(c.size);
    // The pattern repeats every 256 bytes, and 4000 is not a multiple of that, so full frames
    // joined in the wrong order would not compare equal.
    for (DWORD i = 0; i < c.size; ++i) data[i] = BYTE(i * 7);
    if (c.size) source.Append(data.data(), c.size);
    EXPECT_EQ(int(c.frames.size()), SplitFrames(source, dest, c.maxFrame));
    EXPECT_EQ(0u, source.GetSize());
    DWORD offset = 0;
    for (int n : c.frames) {
      // Stops the case before a length is read beyond the end of dest.
      ASSERT_LE(offset + 4, dest.GetSize());
      EXPECT_EQ(n, Get32(dest.At(offset)));
      offset += 4 + DWORD(n);
    }
    // Nothing may follow the last frame.
    EXPECT_EQ(offset, dest.GetSize());
    EXPECT_EQ(int(c.frames.size()), JoinFrames(dest, back, c.maxFrame));
    EXPECT_EQ(data, ToBytes(back));
  }
}

TEST(FramesTest, MaximumFrameLengthOutsideItsRangeIsRefused) {
  // The accepted range is 1 to 4000; these values lie just outside it on both sides and far above
  // it.
  for (int bad : {0, -1, 4001, 100000}) {
    CByteBuffer source, dest;
    source.Append("abcdef", 6);
    EXPECT_EQ(0, SplitFrames(source, dest, bad));
    EXPECT_EQ(6u, source.GetSize()) << "the source is kept";
    // One sound frame of 2 bytes, so only the maximum can be the cause of the refusal.
    Bytes frames = Hex("02000000 6162");
    EXPECT_EQ(0, JoinFrames(frames.data(), DWORD(frames.size()), dest, bad));
  }
}

// Once a frame has been read, up to 4 leftover bytes are ignored, even if they form a length with
// nothing behind it. With more bytes left, the length must lie between 0 and the maximum and its
// bytes must all be there, or the whole join fails.
TEST(FramesTest, JoinFailures) {
  struct Case {
    const char* hex;
    int frames;  // 0 = fails
    const char* joined;
  } cases[] = {
      {"03000000 616263", 1, "616263"},
      {"03000000 616263 020000", 1, "616263"},          // a stray tail of 3 bytes
      {"03000000 616263 02000000", 1, "616263"},        // a tail of exactly 4
      {"00000000 01000000 7a", 2, "7a"},                 // an empty frame counts
      {"04000000 616263", 0, ""},                        // cut short
      {"ffffffff 616263", 0, ""},                        // negative
      {"a10f0000 616263", 0, ""},                        // 4001 > 4000
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    Bytes in = Hex(c.hex);
    CByteBuffer out;
    EXPECT_EQ(c.frames, JoinFrames(in.data(), DWORD(in.size()), out, 4000));
    if (c.frames) {
      EXPECT_EQ(c.joined, ToHex(out));
    } else {
      // A failed join leaves no partial output.
      EXPECT_EQ(0u, out.GetSize());
    }
  }
}

namespace {
// The fixed time determines both the date in the log file's name and the stamp at the start of the
// line, so the test can know both beforehand.
void FixedClock(LogTime* now) { *now = LogTime{2016, 3, 7, 14, 5, 9}; }
}  // namespace

TEST(FramesTest, FrameLengthErrorIsLogged) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "dorq_wire_log";
  fs::create_directories(dir);
  fs::path file = dir / "KSRLog20160307.log";
  // The whole file is compared below, so a line left by an earlier run would fail the test.
  fs::remove(file);
  // The folder is passed with its trailing separator.
  std::string folder = dir.string() + char(fs::path::preferred_separator);
  SetLogFolderForTest(folder.c_str());
  SetLogClockForTest(FixedClock);
  // The length reads 0x0FA1 = 4001, one above the maximum. The extra byte makes the input longer
  // than a bare 4-byte tail.
  Bytes in = Hex("a10f0000 00");
  CByteBuffer out;
  EXPECT_EQ(0, JoinFrames(in.data(), DWORD(in.size()), out, 4000));
  // Both overrides outlast the test unless they are reset, and later tests would then log here
  // with the fixed time.
  SetLogClockForTest(nullptr);
  SetLogFolderForTest(nullptr);
  // Binary mode keeps the \r\n as written; text mode on Windows would turn it into \n.
  std::ifstream f(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ("2016/03/07  14:05:09  packet length error! len = 4001\r\n", text);
}

TEST(Crc32Test, CheckValues) {
  CCrc32 crc;
  // 0xCBF43926 is the standard CRC-32 check value for these nine digits.
  EXPECT_EQ(0xCBF43926u, crc.Compute(reinterpret_cast<const BYTE*>("123456789"), 9));
  // No bytes or a null pointer gives 0 and reads nothing.
  EXPECT_EQ(0u, crc.Compute(reinterpret_cast<const BYTE*>("1"), 0));
  EXPECT_EQ(0u, crc.Compute(nullptr, 9));
  // Running over pieces gives the same value as one call.
  DWORD running = crc.Update(reinterpret_cast<const BYTE*>("1234"), 4, 0xFFFFFFFF);
  running = crc.Update(reinterpret_cast<const BYTE*>("56789"), 5, running);
  EXPECT_EQ(0xCBF43926u, ~running);
}

TEST(AesCodecTest, TransformSizes) {
  CAesCodec aes;
  BYTE in[32] = {};
  int size = -1;
  EXPECT_FALSE(aes.Transform(FixtureKey(), 128, in, 32, nullptr, &size, CODEC_ENCODE));
  EXPECT_EQ(-1, size) << "no size without the cipher flag";
  // A null output asks only for the size. Padding is added even to whole blocks, so 32 bytes need
  // 48.
  EXPECT_TRUE(aes.Transform(FixtureKey(), 128, in, 32, nullptr, &size, CODEC_AES | CODEC_ENCODE));
  EXPECT_EQ(48, size);
  // The size query works only for encoding; the same call without CODEC_ENCODE is refused.
  EXPECT_FALSE(aes.Transform(FixtureKey(), 128, in, 32, nullptr, &size, CODEC_AES));
  // AES has keys of 128, 192 and 256 bits, so 100 is refused.
  EXPECT_FALSE(aes.Transform(FixtureKey(), 100, in, 32, nullptr, &size, CODEC_AES | CODEC_ENCODE));
}

TEST(PacketCodecTest, EncodesAsTheServerDoes) {
  struct Case {
    int32_t header[6];
    std::string data;
    const char* encoded;
  } cases[] = {
      {{0, 20001, 0, 0, 0, 0}, "", kEncodedEmpty},
      {{7, 100102, 1, 2, 3, 4}, "abc", kEncodedAbc},
  };
  for (const Case& c : cases) {
    NetMessage m = MakeMessage(0, c.data);
    // Replaces all six header fields, including the id given to MakeMessage; length and data stay
    // as it set them.
    memcpy(m.header, c.header, sizeof m.header);
    CByteBuffer out;
    ASSERT_TRUE(EncodeMessage(m, FixtureKey(), 128, CODEC_AES, 0, out));
    // Comparing exact bytes works because the same message, key and settings give the same
    // encoding each time.
    EXPECT_EQ(c.encoded, ToHex(out));
    FreeNetMessageData(&m);
  }
}

TEST(PacketCodecTest, EncodedSizes) {
  // Game settings: cipher AES, compression stored. 20 bytes of cipher layer head,
  // then the ciphertext of the 48 + L byte compression layer padded to blocks.
  struct Case {
    int length;
    // The 48 bytes are a 20-byte compression layer head, the 24-byte message header and the 4-byte
    // data length. For L = 15 that makes 63, padded to 64, plus 20 = 84. For L = 16 it makes 64,
    // which padding takes to 80, so 100.
    DWORD encoded;
  } cases[] = {{0, 84}, {1, 84}, {15, 84}, {16, 100}, {140, 212}};
  for (const Case& c : cases) {
    NetMessage m = MakeMessage(100102, std::string(size_t(c.length), 'x'));
    CByteBuffer out;
    ASSERT_TRUE(EncodeMessage(m, FixtureKey(), 128, CODEC_AES, 0, out));
    EXPECT_EQ(c.encoded, out.GetSize()) << c.length;
    // The cipher layer head keeps the length before padding at offset 4, which tells a reader
    // where the real bytes end.
    EXPECT_EQ(48 + c.length, Get32(out.At(4)));
    FreeNetMessageData(&m);
  }
}

TEST(PacketCodecTest, DecodesWhatTheLayerHeadersSay) {
  struct Case {
    const char* encoded;
    int32_t id;
    std::string data;
  } cases[] = {
      {kEncodedEmpty, 20001, ""},
      {kEncodedAbc, 100102, "abc"},
      {kEncodedZlib, 101000, "hello hello hello hello"},  // compressed, though we send stored
      {kEncodedStored, 5, "xy"},                           // not enciphered at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    Decoded d;
    Decode(Reassembled(Hex(c.encoded)), &d);
    ASSERT_TRUE(d.ok);
    // These four values come from the header that Reassembled writes in front of the frames.
    EXPECT_EQ(77, d.header->socket);
    EXPECT_EQ(9, d.header->sequence);
    EXPECT_EQ(1, d.header->replyWanted);
    EXPECT_EQ(5, d.header->serial);
    EXPECT_EQ(c.id, d.message->header[1]);
    ASSERT_EQ(int(c.data.size()), d.message->length);
    if (c.data.empty()) {
      // A message without data has a null pointer, not an empty allocation.
      EXPECT_EQ(nullptr, d.message->data);
    } else {
      EXPECT_EQ(0, memcmp(d.message->data, c.data.data(), c.data.size()));
    }
  }
}

TEST(PacketCodecTest, RoundTripsEveryLayerSetting) {
  std::string big(10000, '\0');
  // 251 is prime, so the pattern does not line up with the 16-byte cipher blocks or the 4000-byte
  // frames.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i % 251);
  for (int cipher : {0, int(CODEC_AES)}) {
    for (int compress : {0, int(CODEC_ZLIB)}) {
      for (const std::string& data : {std::string(), std::string("q"), big}) {
        NetMessage m = MakeMessage(42, data);
        // A negative value in the last header field shows that the sign and the full header width
        // survive.
        m.header[5] = -3;
        CByteBuffer out;
        ASSERT_TRUE(EncodeMessage(m, FixtureKey(), 128, cipher, compress, out));
        Decoded d;
        Decode(Reassembled(ToBytes(out), 4000), &d);
        ASSERT_TRUE(d.ok) << cipher << " " << compress << " " << data.size();
        EXPECT_EQ(-3, d.message->header[5]);
        ASSERT_EQ(int(data.size()), d.message->length);
        if (!data.empty()) {
          EXPECT_EQ(0, memcmp(d.message->data, data.data(), data.size()));
        }
        FreeNetMessageData(&m);
      }
    }
  }
}

TEST(PacketCodecTest, CompressionOfNothingIsStored) {
  CPacketCodec codec(FixtureKey(), 128, 0, CODEC_ZLIB);
  CByteBuffer buffer;
  // Clear gives the new buffer its storage while its size stays 0.
  buffer.Clear();
  ASSERT_TRUE(codec.CompressLayer(buffer, CODEC_ENCODE));
  // Only the 20-byte head is written. Its flags are 0, meaning stored, although the codec was set
  // up for zlib.
  EXPECT_EQ("0000000000000000000000000000000000000000", ToHex(buffer));
  // 3 is not accepted as a direction.
  EXPECT_FALSE(codec.Process(buffer, 3));
}

TEST(PacketCodecTest, DamagedLayersFailAndLeaveNothing) {
  Bytes good = Hex(kEncodedAbc);
  struct Case {
    const char* what;
    size_t offset;  // field to overwrite, or npos to cut the bytes to `value`
    int32_t value;
  } cases[] = {
      {"cipher body length too large", 16, 65},
      {"cipher body length too small", 16, 63},
      {"input length past the body", 4, 65},
      {"negative input length", 4, -1},
      {"flags without AES", 0, 0x200},
      {"shorter than a layer head", std::string::npos, 19},
      {"nothing at all", std::string::npos, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    if (c.offset == std::string::npos) bad.resize(size_t(c.value));
    else Set32(bad, c.offset, c.value);
    Decoded d;
    Decode(Reassembled(bad), &d);
    EXPECT_FALSE(d.ok);
    // The delivery header was sound here, yet it is not handed out either: the caller gets both
    // records or neither.
    EXPECT_EQ(nullptr, d.header);
    EXPECT_EQ(nullptr, d.message);
  }
  for (const HostileLayer& h : HostileLayers()) {
    SCOPED_TRACE(h.what);
    // An empty fixture would fail to decode for the wrong reason and prove nothing.
    ASSERT_FALSE(h.encoded.empty());
    Decoded d;
    Decode(Reassembled(h.encoded), &d);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(nullptr, d.header);
    EXPECT_EQ(nullptr, d.message);
  }
}

TEST(PacketCodecTest, LayersAreTakenOnlyWhole) {
  // What the hostile cases were made from decodes when it is whole.
  const struct {
    const char* what;
    Bytes encoded;
    std::string data;
  } sound[] = {
      {"the whole cipher body", AbcWithCipherBody(64), "abc"},
      {"a compression layer that states what it yields", ZlibLayerClaiming(51), "hello hello hello hello"},
  };
  for (const auto& c : sound) {
    SCOPED_TRACE(c.what);
    Decoded d;
    Decode(Reassembled(c.encoded), &d);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(int(c.data.size()), d.message->length);
    EXPECT_EQ(0, memcmp(d.message->data, c.data.data(), c.data.size()));
  }
  // A cipher body that is not whole blocks is refused by the layer itself, not
  // only by what follows it.
  for (int32_t body : {1, 4, 15, 17, 63}) {
    SCOPED_TRACE(body);
    Bytes layer;
    // The input length equals the body length, so the head is consistent and only the partial
    // block can be at fault.
    for (int32_t v : {int32_t(CODEC_AES), body, 0, 0, body}) Put32(layer, v);
    layer.resize(layer.size() + size_t(body));
    CByteBuffer buffer;
    buffer.Append(layer.data(), DWORD(layer.size()));
    CPacketCodec codec(FixtureKey(), 128, CODEC_AES, 0);
    EXPECT_FALSE(codec.CipherLayer(buffer, CODEC_DECODE));
  }
}

TEST(PacketCodecTest, BadSerialisedMessagesFail) {
  // Stored layers around hand-made plaintexts.
  struct Case {
    const char* what;
    Bytes plain;
  } cases[] = {
      {"header cut short", Hex("00000000 05000000 00000000")},
      {"data length past the end", Hex("000000000500000000000000000000000000000000000000 05000000 6162")},
      {"negative data length", Hex("000000000500000000000000000000000000000000000000 ffffffff")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CByteBuffer buffer;
    buffer.Append(c.plain.data(), DWORD(c.plain.size()));
    // With no cipher or compression flag the codec needs no key. It only puts the two layer heads
    // in front, so the damage in the plaintext reaches the message parser unchanged.
    CPacketCodec stored(nullptr, 0, 0, 0);
    ASSERT_TRUE(stored.Process(buffer, CODEC_ENCODE));
    Decoded d;
    Decode(Reassembled(ToBytes(buffer)), &d);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(nullptr, d.message);
  }
  // Bytes after the data are ignored.
  CByteBuffer buffer;
  Bytes plain = Hex("000000000500000000000000000000000000000000000000 01000000 61 626364");
  buffer.Append(plain.data(), DWORD(plain.size()));
  CPacketCodec stored(nullptr, 0, 0, 0);
  ASSERT_TRUE(stored.Process(buffer, CODEC_ENCODE));
  Decoded d;
  Decode(Reassembled(ToBytes(buffer)), &d);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(1, d.message->length);
}

TEST(PacketCodecTest, DecodeNeedsTheDeliveryHeaderAndAFrame) {
  // 0, 10 and 23 bytes cut the 24-byte delivery header short, 24 leaves it without a frame, and 27
  // ends inside the first frame's length.
  for (size_t n : {0, 10, 23, 24, 27}) {
    Bytes bytes = Reassembled(Hex(kEncodedAbc));
    bytes.resize(n);
    Decoded d;
    Decode(bytes, &d);
    EXPECT_FALSE(d.ok) << n;
  }
}

TEST(PacketCodecTest, FileTransformReadsItsOwnOutput) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "dorq_wire_file";
  fs::create_directories(dir);
  std::string plain = (dir / "plain.bin").string(), coded = (dir / "coded.bin").string(),
              back = (dir / "back.bin").string();
  std::string content(5000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 13);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // codec opens it.
  std::ofstream(plain, std::ios::binary).write(content.data(), long(content.size()));

  CPacketCodec codec(FixtureKey(), 128, CODEC_AES, 0);
  // From one byte at a time to a chunk larger than the 5000-byte file; the result must not depend
  // on it.
  for (int chunk : {1, 100, 4096, 100000}) {
    SCOPED_TRACE(chunk);
    ASSERT_TRUE(codec.TransformFile(plain.c_str(), coded.c_str(), chunk, CODEC_ENCODE));
    ASSERT_TRUE(codec.TransformFile(coded.c_str(), back.c_str(), chunk, CODEC_DECODE));
    std::ifstream f(back, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, got);
  }
  // A damaged or truncated layer is a failure, not a success with lost bytes.
  {
    // Opening for both reading and writing keeps the existing contents. The block closes the
    // stream, so the change is on disk before the next decode.
    std::fstream f(coded, std::ios::binary | std::ios::in | std::ios::out);
    // Offset 16 is where a layer head keeps its body length; 1 is not a whole cipher block.
    f.seekp(16);
    f.write("\x01\x00\x00\x00", 4);
  }
  EXPECT_FALSE(codec.TransformFile(coded.c_str(), back.c_str(), 100, CODEC_DECODE));
  fs::resize_file(coded, 30);
  EXPECT_FALSE(codec.TransformFile(coded.c_str(), back.c_str(), 100, CODEC_DECODE));
  EXPECT_FALSE(codec.TransformFile((dir / "missing").string().c_str(), back.c_str(), 100,
                                   CODEC_DECODE));
  // A chunk size of 0 is refused.
  EXPECT_FALSE(codec.TransformFile(plain.c_str(), back.c_str(), 0, CODEC_ENCODE));
}
