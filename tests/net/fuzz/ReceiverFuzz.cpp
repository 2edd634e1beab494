// Fuzz target: a byte stream through the packet receiver, fed in pieces whose size
// the input chooses, with a reply expectation that it may change between pieces;
// every completed message and reply goes through DecodeMessage.
#include <cstddef>
#include <cstdint>

#include "net/PacketCodec.h"
#include "net/WireReceiver.h"

namespace {

const BYTE kKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

class DecodingSink : public IWireSink {
public:
  void OnWireMessage(const BYTE* bytes, DWORD count) override { Decode(bytes, count); }
  void OnWireReply(const BYTE* bytes, DWORD count) override { Decode(bytes, count); }

private:
  void Decode(const BYTE* bytes, DWORD count) {
    if (count < 24) __builtin_trap();  // always starts with the DeliveryHeader
    DeliveryHeader* header = nullptr;
    NetMessage* message = nullptr;
    if (DecodeMessage(bytes, count, &header, &message, kKey, 128, CODEC_AES, 0, 4000)) {
      FreeNetMessageData(message);
      delete message;
      delete header;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t chunk = size_t(data[0] % 97) + 1;
  int32_t expected = data[1] % 4;
  data += 2;
  size -= 2;
  DecodingSink sink;
  CWireReceiver receiver(4000, &sink);
  receiver.SetIdentity(3, 1);
  receiver.SetExpectedReply(expected);
  for (size_t i = 0; i < size; i += chunk) {
    size_t n = size - i < chunk ? size - i : chunk;
    receiver.Feed(data + i, DWORD(n));
    int result = receiver.ProcessPackets();
    if (result == WIRE_BROKEN && !receiver.IsBroken()) __builtin_trap();
    if (receiver.GetBufferedSize() > DWORD(MaxPacketTotal(4000)) + 4 + 97) __builtin_trap();
    // A byte after each piece may set a new expectation, as a sender would.
    if (n == chunk && (data[i] & 0xF0) == 0xA0) receiver.SetExpectedReply(data[i] & 3);
  }
  return 0;
}
