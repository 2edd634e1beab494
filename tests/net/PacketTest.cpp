// Packets on the stream: building, the length and CRC tests, and the receiver that
// finds packets in bytes fed in any pieces and puts messages and replies together.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "net/NetMessage.h"
#include "net/PacketCodec.h"
#include "net/WireFormat.h"
#include "net/WireReceiver.h"
#include "tests/net/HostileLayers.h"
#include "tests/net/WireTestUtil.h"

using namespace wiretest;

namespace {

// The 84-byte encoding of an empty message (see CodecTest) as the test server's
// packet writer sends it: serial 1, sequence 1, index 1, last, CRC.
const char* kPacket144 =
    "8c0000000100000001000000010000003d1ccf42000000000000000001000000010000000100000000000000"
    "0000000000000000000000005400000000010000300000000000000000000000400000008bd7c82bf357e8c6"
    "dabdb0b8bbb8b303b7beff43e1228b3bf7839b99c1c21601c6a13b37878f5b826f4f8162a1c8d879c6a13b37"
    "878f5b826f4f8162a1c8d879";

// Builds a packet independently of the code under test (no CRC unless asked, with
// the CRC from the fixture-checked CCrc32-free table below).
uint32_t RefCrc(const Bytes& b) {
  // Works bit by bit with the reflected polynomial, so it shares no table with the code under
  // test. The register starts as all ones and is complemented at the end.
  uint32_t c = 0xFFFFFFFF;
  for (unsigned char x : b) {
    c ^= x;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

// The defaults describe a whole message in one fragment: index 1 is also the last. With the 5-byte
// frame the packet is 65 bytes long, and a test changes just the fields it is about.
struct Frag {
  int32_t kind = FRAG_MESSAGE;
  int32_t sequence = 1;
  int32_t index = 1;
  int32_t last = 1;
  int32_t replyWanted = 0;
  Bytes frame = Bytes(5, 0x61);
  bool crc = true;
};

// Lays out 60 bytes in front of the frame: the total, 13 header fields and the frame's length,
// each 4 bytes.
Bytes MakePacket(const Frag& f) {
  Bytes p;
  // The total does not count its own 4 bytes: a 5-byte frame gives 61, and the packet takes 65
  // bytes on the stream. That is why the tests pass size() - 4 to ValidatePacket.
  Put32(p, int32_t(56 + f.frame.size()));
  // h[i] lands at offset 4 + 4 * i, so the CRC flag is at 12, the CRC at 16, the sequence at 28
  // and the index at 32.
  int32_t h[13] = {f.kind, 1, 0, 0, 0, 0, f.sequence, f.index, f.last, 0, f.replyWanted, 0, 0};
  for (int32_t v : h) Put32(p, v);
  Put32(p, int32_t(f.frame.size()));
  p.insert(p.end(), f.frame.begin(), f.frame.end());
  // The CRC is taken over the whole packet, total included, while its flag and value are still 0.
  // Setting either field first would change the result.
  if (f.crc) {
    uint32_t crc = RefCrc(p);
    Set32(p, 12, 1);
    Set32(p, 16, int32_t(crc));
  }
  return p;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// A completed message or reply as the sink saw it.
struct Completed {
  bool reply;
  int32_t sequence;
  int32_t replyWanted;
  // Comes from SetIdentity, not from the packet: packets built here carry serial 1, while the
  // fixture's identity makes this 6.
  int32_t serial;
  Bytes joined;  // the frames' bytes
};

// Undoes the layout in which the receiver hands over completed messages and replies, so that tests
// can compare plain frame bytes.
class RecordingSink : public IWireSink {
public:
  std::vector<Completed> got;
  void OnWireMessage(const BYTE* bytes, DWORD count) override { Add(false, bytes, count); }
  void OnWireReply(const BYTE* bytes, DWORD count) override { Add(true, bytes, count); }

private:
  // The bytes begin with a 24-byte header, followed by each frame as a 4-byte length and its data.
  void Add(bool reply, const BYTE* bytes, DWORD count) {
    // A failed ASSERT leaves just this function: nothing is recorded and the test itself runs on,
    // so tests check the size of got before they index it.
    ASSERT_GE(count, 24u);
    EXPECT_EQ(31, Get32(bytes)) << "the socket";
    Completed c{reply, Get32(bytes + 4), Get32(bytes + 8), Get32(bytes + 12), {}};
    // Frames of 4000, 4000 and 2000 bytes start at offsets 24, 4028 and 8032, and the loop ends at
    // 10036, which is then the count.
    for (DWORD off = 24; off + 4 <= count;) {
      int32_t n = Get32(bytes + off);
      c.joined.insert(c.joined.end(), bytes + off + 4, bytes + off + 4 + n);
      off += 4 + DWORD(n);
    }
    got.push_back(c);
  }
};

// A receiver with a frame maximum of 4000, wired to a recording sink. The sink is declared first,
// so it outlives the receiver that holds its address. The identity values 31 and 6 are the ones
// expected back in the delivered headers.
struct Fixture {
  RecordingSink sink;
  CWireReceiver receiver{4000, &sink};
  Fixture() { receiver.SetIdentity(31, 6); }
  // The most that waited unparsed after any Feed.
  DWORD largest = 0;
  // Feeds the stream in pieces of `chunk` bytes (0 = whole) and parses after each.
  std::vector<int> Feed(const Bytes& stream, size_t chunk) {
    // Holds one result per piece fed. An empty stream yields no results, so callers that use
    // back() must feed at least one byte.
    std::vector<int> results;
    if (chunk == 0) chunk = stream.size() ? stream.size() : 1;
    for (size_t i = 0; i < stream.size(); i += chunk) {
      size_t n = std::min(chunk, stream.size() - i);
      receiver.Feed(stream.data() + i, DWORD(n));
      // Read before ProcessPackets takes packets out; afterwards the peak would be gone.
      largest = std::max(largest, receiver.GetBufferedSize());
      results.push_back(receiver.ProcessPackets());
    }
    return results;
  }
};

// The frame starts at offset 60, so 59, 60 and 61 end the first piece just before, at and just
// after that boundary. Pieces of 1 and 3 bytes split the 4-byte fields, and 0 feeds everything at
// once.
const size_t kChunks[] = {0, 1, 3, 59, 60, 61, 200};

// Also true for an empty list, so it does not show that anything was fed.
bool AllOk(const std::vector<int>& r) {
  for (int x : r)
    if (x != WIRE_OK) return false;
  return true;
}

}  // namespace

TEST(PacketTest, BuildsThePacketTheServerReads) {
  // 120 hex digits are the 60 bytes in front of the frame; the 84 bytes after them are the frame.
  Bytes frame = Hex(std::string(kPacket144).substr(120));
  ASSERT_EQ(84u, frame.size());
  FragmentHeader h = {};
  h.kind = FRAG_MESSAGE;
  h.serial = 1;
  h.sequence = 1;
  h.index = 1;
  h.last = 1;
  CByteBuffer out;
  BuildPacket(out, h, frame.data(), 84, true);
  EXPECT_EQ(144u, out.GetSize());
  // Must come before ValidatePacket, which changes the packet in place.
  EXPECT_EQ(kPacket144, ToHex(out));
  // The receiver's test passes it and finds its fields zeroed in place.
  EXPECT_TRUE(ValidatePacket(out.At(0), 140, 4000));
  EXPECT_EQ(0, Get32(out.At(12)));
}

// With a maximum frame of 4000 the accepted totals are 24 and 57 to 4056, that is 56 plus a frame
// of 1 to 4000 bytes. The packets are otherwise zero, so their CRC flag is off and the length
// alone decides.
TEST(PacketTest, LengthTest) {
  struct Case {
    int total;
    bool ok;
  } cases[] = {{23, false}, {24, true}, {25, false}, {56, false},
               {57, true},  {4056, true}, {4057, false}};
  for (const Case& c : cases) {
    Bytes p(size_t(c.total) + 4, 0);
    Set32(p, 0, c.total);
    EXPECT_EQ(c.ok, ValidatePacket(p.data(), c.total, 4000)) << c.total;
  }
  // The accepted range follows the receiver's own maximum.
  Bytes p(4 + 57 + 100, 0);
  // With a maximum of 50 the upper end is 56 + 50 = 106. The total field in p stays 0 here; the
  // length passed as an argument is what gets tested.
  EXPECT_FALSE(ValidatePacket(p.data(), 157, 50));
  EXPECT_TRUE(ValidatePacket(p.data(), 106, 50));
}

TEST(PacketTest, CrcTest) {
  Frag f;
  Bytes good = MakePacket(f);
  EXPECT_TRUE(ValidatePacket(good.data(), int(good.size()) - 4, 4000));
  Bytes flipped = MakePacket(f);
  // The last byte belongs to the frame, so the header and the lengths stay valid and the CRC alone
  // can refuse the packet.
  flipped.back() ^= 1;
  EXPECT_FALSE(ValidatePacket(flipped.data(), int(flipped.size()) - 4, 4000));
  f.crc = false;  // no CRC: accepted whatever the bytes
  Bytes plain = MakePacket(f);
  plain.back() ^= 1;
  EXPECT_TRUE(ValidatePacket(plain.data(), int(plain.size()) - 4, 4000));
}

TEST(ReceiverTest, MessagesInAnyChunking) {
  Frag one;
  one.frame = Bytes(3, 0x11);
  one.sequence = 1;
  one.replyWanted = 1;
  // The frames add up to 10000 bytes, more than the 4000 one packet may carry, so the data has to
  // be joined across packets.
  Frag a, b, c;  // message 2 in three fragments, no CRC on the middle one
  a.sequence = b.sequence = c.sequence = 2;
  a.index = 1, b.index = 2, c.index = 3;
  a.last = b.last = 0;
  a.frame = Bytes(4000, 0x22);
  b.frame = Bytes(4000, 0x33);
  b.crc = false;
  c.frame = Bytes(2000, 0x44);
  Bytes stream = Cat({MakePacket(one), MakePacket(a), MakePacket(b), MakePacket(c)});
  for (size_t chunk : kChunks) {
    SCOPED_TRACE(chunk);
    // A fresh receiver for each piece size keeps leftovers of one run from helping or harming the
    // next.
    Fixture fx;
    EXPECT_TRUE(AllOk(fx.Feed(stream, chunk)));
    ASSERT_EQ(2u, fx.sink.got.size());
    EXPECT_FALSE(fx.sink.got[0].reply);
    EXPECT_EQ(1, fx.sink.got[0].sequence);
    EXPECT_EQ(1, fx.sink.got[0].replyWanted);
    EXPECT_EQ(6, fx.sink.got[0].serial);
    EXPECT_EQ(one.frame, fx.sink.got[0].joined);
    EXPECT_EQ(2, fx.sink.got[1].sequence);
    EXPECT_EQ(Cat({a.frame, b.frame, c.frame}), fx.sink.got[1].joined);
    EXPECT_EQ(0u, fx.receiver.GetBufferedSize());
  }
}

// A total of 0 or less, or above 56 + 4000, gives no usable place for the next packet, so the
// receiver gives up the stream. A wrong total inside that range, such as 30, costs just its own
// packet, as the next test shows.
TEST(ReceiverTest, ImpossibleTotalBreaksTheStreamOnce) {
  for (int32_t total : {0, -1, -100000, 4057, 0x7fffffff}) {
    for (size_t chunk : {size_t(0), size_t(1)}) {
      SCOPED_TRACE(total);
      Fixture fx;
      Bytes bad;
      Put32(bad, total);
      bad.push_back(0);
      // A good packet in front is still delivered; the broken stream behind it is
      // known from its first 4 bytes, without buffering what it claims.
      Bytes stream = Cat({MakePacket(Frag()), bad, MakePacket(Frag())});
      std::vector<int> r = fx.Feed(stream, chunk);
      int broken = 0;
      // Byte by byte, ProcessPackets runs many more times after the break, and those calls must
      // not report it again.
      for (int x : r) broken += x == WIRE_BROKEN;
      EXPECT_EQ(1, broken) << "one failure, not one per read";
      EXPECT_TRUE(fx.receiver.IsBroken());
      EXPECT_EQ(1u, fx.sink.got.size());
      EXPECT_EQ(0u, fx.receiver.GetBufferedSize());
      // Once broken, the receiver swallows further input and returns WIRE_OK, so a caller has to
      // act on the single WIRE_BROKEN or ask IsBroken.
      EXPECT_EQ(WIRE_OK, fx.Feed(MakePacket(Frag()), 0).back());
      EXPECT_EQ(0u, fx.receiver.GetBufferedSize()) << "nothing more is read";
    }
  }
}

// Each bad packet has a total that still tells where the next one starts, so the receiver can step
// over it, report WIRE_FAILED and go on.
TEST(ReceiverTest, BadPacketsAreRemovedAndTheRestIsParsed) {
  Frag f;
  Bytes badCrc = MakePacket(f);
  // Offset 62 is the third byte of the frame, which the CRC covers.
  badCrc[62] ^= 0xFF;
  Bytes shortTotal;  // total 24: passes the length test, fails processing
  Put32(shortTotal, 24);
  for (int i = 0; i < 6; ++i) Put32(shortTotal, 0);
  Frag wrongKind;
  wrongKind.kind = 3;
  Frag noSequence;
  // Sequence and index count from 1, so 0 is refused in either.
  noSequence.sequence = 0;
  Frag noIndex;
  noIndex.index = 0;
  Bytes longFrame = MakePacket(Frag());
  // The packet holds 5 frame bytes, but the length field at offset 56 now says 6.
  Set32(longFrame, 56, 6);  // n past the packet
  // Offset 12 is the low byte of the little-endian CRC flag.
  longFrame[12] = 0;        // and no CRC to catch it first
  Bytes total30;            // total 30 fails the length test
  Put32(total30, 30);
  // 4 bytes of total plus the 30 it announces, so the good packet starts exactly where the
  // receiver looks for it.
  total30.resize(34);
  for (const Bytes& bad : {badCrc, shortTotal, MakePacket(wrongKind), MakePacket(noSequence),
                           MakePacket(noIndex), longFrame, total30}) {
    for (size_t chunk : {size_t(0), size_t(1)}) {
      Fixture fx;
      Frag good;
      good.sequence = 2;
      std::vector<int> r = fx.Feed(Cat({bad, MakePacket(good)}), chunk);
      int failed = 0;
      for (int x : r) failed += x == WIRE_FAILED;
      // Fed whole, a single ProcessPackets call both reports the failure and delivers the packet
      // behind it.
      EXPECT_EQ(1, failed);
      ASSERT_EQ(1u, fx.sink.got.size()) << "the packet behind the bad one is not lost";
      EXPECT_EQ(2, fx.sink.got[0].sequence);
      EXPECT_FALSE(fx.receiver.IsBroken());
    }
  }
}

// Index 1 starts a message and discards a partial one; otherwise a fragment must carry the same
// sequence and the next index. After 1, 2, 2 the partial message is gone, because 3 was due, and
// the following 3 has nothing to continue. These breaks cost the message but are not reported as
// failures, hence AllOk.
TEST(ReceiverTest, BreaksInTheFragmentOrder) {
  auto frag = [](int32_t seq, int32_t index, int32_t last, unsigned char fill) {
    Frag f;
    f.sequence = seq;
    f.index = index;
    f.last = last;
    f.frame = Bytes(2, fill);
    return MakePacket(f);
  };
  struct Case {
    const char* what;
    Bytes stream;
    std::vector<int32_t> delivered;  // sequence numbers
  } cases[] = {
      {"gap at 4 drops, 5 is ignored, a new start is taken",
       Cat({frag(1, 1, 0, 1), frag(1, 2, 0, 2), frag(1, 4, 0, 4), frag(1, 5, 1, 5),
            frag(2, 1, 1, 9)}),
       {2}},
      {"joined in the middle", Cat({frag(1, 2, 1, 2), frag(2, 1, 1, 3)}), {2}},
      {"a repeated first fragment starts the message again",
       Cat({frag(1, 1, 0, 1), frag(1, 1, 0, 1), frag(1, 2, 1, 2)}), {1}},
      {"a repeat drops the partial message",
       Cat({frag(1, 1, 0, 1), frag(1, 2, 0, 2), frag(1, 2, 0, 2), frag(1, 3, 1, 3)}), {}},
      {"another sequence number in the middle",
       Cat({frag(1, 1, 0, 1), frag(2, 2, 1, 2), frag(3, 1, 1, 3)}), {3}},
      {"a new start while another is incomplete is kept",
       Cat({frag(1, 1, 0, 1), frag(2, 1, 0, 2), frag(2, 2, 1, 3)}), {2}},
  };
  for (const Case& c : cases) {
    for (size_t chunk : kChunks) {
      SCOPED_TRACE(c.what);
      Fixture fx;
      EXPECT_TRUE(AllOk(fx.Feed(c.stream, chunk)));
      std::vector<int32_t> seqs;
      for (const Completed& m : fx.sink.got) seqs.push_back(m.sequence);
      EXPECT_EQ(c.delivered, seqs);
    }
  }
}

// Replies are stricter than messages. With 4 awaited, 3 is late and ignored, while 5 is a failure,
// as is a gap. A repeated fragment is skipped and the assembly goes on, where a message would be
// dropped or restarted.
TEST(ReceiverTest, Replies) {
  auto reply = [](int32_t seq, int32_t index, int32_t last) {
    Frag f;
    f.kind = FRAG_REPLY;
    f.sequence = seq;
    f.index = index;
    f.last = last;
    f.frame = Bytes(3, BYTE(seq * 16 + index));
    return MakePacket(f);
  };
  struct Case {
    const char* what;
    // 0 means that no reply is awaited.
    int32_t expected;  // set before the stream
    Bytes stream;
    std::vector<int32_t> stored;
    bool ok;
    // Falls back to 0 once the reply is complete or has failed, and stays at 4 while fragments are
    // still due.
    int32_t expectedAfter;
  } cases[] = {
      {"nobody waits", 0, reply(1, 1, 1), {}, false, 0},
      {"the awaited reply", 4, Cat({reply(4, 1, 0), reply(4, 2, 1)}), {4}, true, 0},
      {"a late reply is ignored", 4, Cat({reply(3, 1, 1), reply(4, 1, 1)}), {4}, true, 0},
      {"a reply from the future", 4, reply(5, 1, 1), {}, false, 0},
      {"a repeated fragment", 4, Cat({reply(4, 1, 0), reply(4, 1, 0), reply(4, 2, 1)}), {4}, true, 0},
      {"a gap", 4, Cat({reply(4, 1, 0), reply(4, 3, 1)}), {}, false, 0},
      {"incomplete", 4, reply(4, 1, 0), {}, true, 4},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t(0), size_t(1), size_t(64)}) {
      SCOPED_TRACE(c.what);
      Fixture fx;
      fx.receiver.SetExpectedReply(c.expected);
      std::vector<int> r = fx.Feed(c.stream, chunk);
      bool ok = true;
      for (int x : r) ok = ok && x == WIRE_OK;
      EXPECT_EQ(c.ok, ok);
      std::vector<int32_t> seqs;
      for (const Completed& m : fx.sink.got) {
        EXPECT_TRUE(m.reply);
        seqs.push_back(m.sequence);
      }
      EXPECT_EQ(c.stored, seqs);
      // Starting from -1 keeps an output that was not written from passing as the expected 0.
      int32_t seq = -1, index = -1;
      fx.receiver.GetExpectedReply(&seq, &index);
      EXPECT_EQ(c.expectedAfter, seq);
    }
  }
}

TEST(ReceiverTest, ReplyAssemblyIsResetByTheNextExpectation) {
  Fixture fx;
  fx.receiver.SetExpectedReply(1);
  Frag first;
  first.kind = FRAG_REPLY;
  first.last = 0;
  EXPECT_TRUE(AllOk(fx.Feed(MakePacket(first), 0)));
  fx.receiver.SetExpectedReply(2);
  int32_t seq, index;
  fx.receiver.GetExpectedReply(&seq, &index);
  EXPECT_EQ(2, seq);
  // Index 0 says that no fragment of reply 2 has arrived; the one taken for reply 1 no longer
  // counts.
  EXPECT_EQ(0, index);
  // Still carries sequence 1, and its index 2 would have completed the old reply.
  Frag rest = first;
  rest.index = 2;
  rest.last = 1;
  EXPECT_TRUE(AllOk(fx.Feed(MakePacket(rest), 0))) << "the old reply is late now";
  EXPECT_TRUE(fx.sink.got.empty());
}

TEST(ReceiverTest, OversizedMessageIsDropped) {
  Fixture fx;
  Frag f;
  f.frame = Bytes(4000, 0x5A);
  f.last = 0;
  f.crc = false;
  int failures = 0;
  int32_t index = 1;
  // Runs past the limit on purpose: one fragment fewer already exceeds kMaxMessageBytes, so at
  // least one more arrives after the drop. That one must be ignored and not fail again, which
  // keeps the count at 1.
  for (; index <= int32_t(CWireReceiver::kMaxMessageBytes / 4000) + 2; ++index) {
    f.index = index;
    failures += fx.Feed(MakePacket(f), 0).back() == WIRE_FAILED;
  }
  EXPECT_EQ(1, failures);
  // The loop left index one past the last fragment sent, so this would have been the proper end of
  // the message. It must not bring the dropped message back.
  f.index = index;
  f.last = 1;
  EXPECT_TRUE(AllOk(fx.Feed(MakePacket(f), 0)));
  EXPECT_TRUE(fx.sink.got.empty());
}

TEST(ReceiverTest, DropReceivedDiscardsTheGreetingWithAPacketStart) {
  Fixture fx;
  Bytes packet = MakePacket(Frag());
  Bytes greeting = Cat({Hex("68656c6c6f"), Bytes(packet.begin(), packet.begin() + 10)});
  fx.receiver.Feed(greeting.data(), DWORD(greeting.size()));
  // Without this the first four greeting bytes, 68 65 6c 6c, would be read as the total
  // 0x6c6c6568, far above 4056, and break the stream. The 10 packet bytes go too, so the packet is
  // then fed again from its start.
  fx.receiver.DropReceived();
  EXPECT_TRUE(AllOk(fx.Feed(packet, 0)));
  EXPECT_EQ(1u, fx.sink.got.size());
}

namespace {

// Decodes every completed message as the connection does and keeps the data of
// those that decode.
class DecodingSink : public IWireSink {
public:
  std::vector<std::string> delivered;
  void OnWireMessage(const BYTE* bytes, DWORD count) override {
    DeliveryHeader* header = nullptr;
    NetMessage* message = nullptr;
    if (!DecodeMessage(bytes, count, &header, &message, FixtureKey(), 128, CODEC_AES, 0, 4000)) return;
    // Copied by length, so zero bytes in the data are kept, and copied before the data is freed.
    delivered.push_back(std::string(reinterpret_cast<const char*>(message->data), size_t(message->length)));
    // After a successful decode the sink owns the data, the message and the header. The data goes
    // first, since it is reached through the message.
    FreeNetMessageData(message);
    delete message;
    delete header;
  }
  void OnWireReply(const BYTE*, DWORD) override {}
};

}  // namespace

TEST(ReceiverTest, HostileLayersAreNeverDelivered) {
  Frag good;
  good.sequence = 2;
  // 64 is the full body length, so this is the unaltered sample that decodes to "abc".
  good.frame = AbcWithCipherBody(64);
  for (const HostileLayer& h : HostileLayers()) {
    for (size_t chunk : {size_t(0), size_t(1)}) {
      SCOPED_TRACE(h.what + (chunk ? " byte by byte" : " whole"));
      DecodingSink sink;
      CWireReceiver receiver(4000, &sink);
      Frag bad;
      bad.frame = h.encoded;
      Bytes stream = Cat({MakePacket(bad), MakePacket(good)});
      // Done after the trace text is built, which still needs the 0 to say "whole".
      if (chunk == 0) chunk = stream.size();
      for (size_t i = 0; i < stream.size(); i += chunk) {
        receiver.Feed(stream.data() + i, DWORD(std::min(chunk, stream.size() - i)));
        // A message that does not decode is dropped, not a fault of the stream.
        EXPECT_EQ(WIRE_OK, receiver.ProcessPackets());
      }
      EXPECT_EQ(std::vector<std::string>{"abc"}, sink.delivered) << "only the sound message behind it";
    }
  }
}

// Feed parses on its own when the backlog is full, so messages can reach the sink from within Feed
// as well as from ProcessPackets.
TEST(ReceiverTest, ABacklogAtItsLimitIsParsedBeforeMoreIsTaken) {
  Fixture fx;
  const DWORD limit = fx.receiver.GetBacklogLimit();
  EXPECT_EQ(CWireReceiver::kBacklogPackets * (4056u + 4u), limit);
  // The largest packet: a total of 4056 plus its own 4 bytes.
  EXPECT_EQ(4060u, fx.receiver.GetFeedPiece());
  // Sound packets, fed without being parsed: up to the limit they wait...
  Frag f;
  f.frame = Bytes(4000, 0x5A);
  Bytes packet = MakePacket(f);
  // Each packet is 4060 bytes, so this fills the backlog to the exact byte without going over.
  for (DWORD i = 0; i < CWireReceiver::kBacklogPackets; ++i)
    fx.receiver.Feed(packet.data(), DWORD(packet.size()));
  EXPECT_EQ(limit, fx.receiver.GetBufferedSize());
  EXPECT_TRUE(fx.sink.got.empty());
  // ...and one byte more has them parsed first: the stream goes on, and the byte
  // waits for the rest of its packet.
  fx.receiver.Feed(packet.data(), 1);
  EXPECT_FALSE(fx.receiver.IsBroken());
  const size_t held = CWireReceiver::kBacklogPackets;
  EXPECT_EQ(held, fx.sink.got.size());
  EXPECT_EQ(1u, fx.receiver.GetBufferedSize());
  EXPECT_EQ(WIRE_OK, fx.receiver.ProcessPackets());
  // Skips the first byte, which is already waiting in the receiver.
  Bytes rest(packet.begin() + 1, packet.end());
  EXPECT_TRUE(AllOk(fx.Feed(rest, 0)));
  EXPECT_EQ(held + 1, fx.sink.got.size());
  EXPECT_EQ(0u, fx.receiver.GetBufferedSize());
}

namespace {

// Message sequence numbers first..first+count-1, each in three fragments of which
// the first two are of the largest frame.
Bytes LargeMessages(int32_t first, int count) {
  Bytes stream;
  for (int32_t seq = first; seq < first + count; ++seq) {
    for (int32_t index = 1; index <= 3; ++index) {
      Frag f;
      f.sequence = seq;
      f.index = index;
      f.last = index == 3;
      // Gives each fragment its own fill: message 1 uses 4, 5 and 6, message 2 uses 7, 8 and 9. A
      // swapped or lost fragment therefore shows in the joined bytes.
      f.frame = Bytes(index == 3 ? 2000 : 4000, BYTE(seq * 3 + index));
      stream = Cat({stream, MakePacket(f)});
    }
  }
  return stream;
}

Bytes Repeat(const Bytes& b, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace

TEST(ReceiverTest, AWellFormedStreamIsDeliveredEntirelyWhateverCountEachFeedCarries) {
  const Bytes server = Hex(kPacket144);
  const DWORD limit = CWireReceiver::kBacklogPackets * 4060u;
  struct Case {
    const char* what;
    Bytes stream;
    size_t messages;
  } cases[] = {
      {"the server's packet 300 times", Repeat(server, 300), 300},
      {"20 messages of three fragments, two of the largest frame", LargeMessages(1, 20), 20},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.stream.size(), 2u * limit) << "more than the backlog holds";
    // 4060 matches the largest packet, 4061 slips one byte further on each piece, and the sizes
    // around limit and 3 * limit hand over more at once than may wait.
    for (size_t chunk : {size_t(0), size_t(1), size_t(4060), size_t(4061), size_t(limit), size_t(limit + 1),
                         size_t(3 * limit + 7)}) {
      SCOPED_TRACE(std::string(c.what) + (chunk ? ", in pieces of " + std::to_string(chunk) : ", whole"));
      Fixture fx;
      EXPECT_TRUE(AllOk(fx.Feed(c.stream, chunk)));
      EXPECT_FALSE(fx.receiver.IsBroken());
      ASSERT_EQ(c.messages, fx.sink.got.size());
      for (size_t i = 0; i < c.messages; ++i) {
        const Completed& m = fx.sink.got[i];
        // The repeated server packet has sequence 1 each time, and all 300 copies are delivered:
        // the receiver does not filter messages by sequence number.
        if (c.messages == 300) {
          EXPECT_EQ(1, m.sequence);
          // The 84-byte frame begins after the first 60 bytes.
          EXPECT_EQ(Bytes(server.begin() + 60, server.end()), m.joined);
        } else {
          int32_t seq = int32_t(i) + 1;
          EXPECT_EQ(seq, m.sequence);
          EXPECT_EQ(Cat({Bytes(4000, BYTE(seq * 3 + 1)), Bytes(4000, BYTE(seq * 3 + 2)),
                         Bytes(2000, BYTE(seq * 3 + 3))}),
                    m.joined);
        }
      }
      EXPECT_EQ(0u, fx.receiver.GetBufferedSize());
      EXPECT_LE(fx.largest, limit) << "what waits unparsed stays bounded";
    }
  }
}

TEST(ReceiverTest, ABadTotalInALargeFeedStillBreaksTheStreamOnce) {
  const DWORD limit = CWireReceiver::kBacklogPackets * 4060u;
  // 64 bytes in all: the bad total and 60 zeros behind it.
  auto total = [](int32_t t) {
    Bytes b;
    Put32(b, t);
    return Cat({b, Bytes(60, 0)});
  };
  // Each message takes 4060 + 4060 + 2060 = 10180 bytes on the stream, so two make 20360.
  Bytes sound = LargeMessages(1, 2);  // 2 messages, 6 packets: more than the backlog
  struct Case {
    const char* what;
    Bytes stream;
    size_t delivered;
  } cases[] = {
      {"sound messages, then total 0, then more", Cat({sound, total(0), LargeMessages(3, 2)}), 2},
      {"sound messages, then total -1, then more", Cat({sound, total(-1), LargeMessages(3, 2)}), 2},
      {"sound messages, then total 4057, then more", Cat({sound, total(4057), LargeMessages(3, 2)}), 2},
      {"a bad total first, then sound messages", Cat({total(0x7fffffff), sound}), 0},
      {"bad totals all the way", Bytes(3 * limit, 0xFF), 0},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.stream.size(), limit);
    SCOPED_TRACE(c.what);
    Fixture fx;
    std::vector<int> r = fx.Feed(c.stream, 0);
    ASSERT_EQ(1u, r.size());
    // Feed may already have met the bad total while making room. The break must then be kept for
    // the next ProcessPackets, or the caller would not hear of it.
    EXPECT_EQ(WIRE_BROKEN, r[0]);
    EXPECT_TRUE(fx.receiver.IsBroken());
    EXPECT_EQ(c.delivered, fx.sink.got.size()) << "what came before the bad total is delivered";
    EXPECT_EQ(0u, fx.receiver.GetBufferedSize());
    EXPECT_LE(fx.largest, limit);
    EXPECT_EQ(WIRE_OK, fx.receiver.ProcessPackets()) << "reported once";
    // These packets are sound, yet the delivered count below must not move, since a broken
    // receiver does not pick up the stream again.
    EXPECT_TRUE(AllOk(fx.Feed(sound, 0)));
    EXPECT_EQ(0u, fx.receiver.GetBufferedSize()) << "nothing more is read";
    EXPECT_EQ(c.delivered, fx.sink.got.size());
  }
}
