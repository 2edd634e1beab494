// Fuzz target: a reassembled message (DeliveryHeader and frames) through
// DecodeMessage, and the same bytes as layers through the codec's decoder.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/PacketCodec.h"

namespace {
const BYTE kKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DeliveryHeader* header = nullptr;
  NetMessage* message = nullptr;
  if (DecodeMessage(data, DWORD(size), &header, &message, kKey, 128, CODEC_AES, 0, 4000)) {
    // Every byte the record claims must be readable.
    volatile BYTE sum = 0;
    for (int32_t i = 0; i < message->length; ++i) sum = BYTE(sum + message->data[i]);
    if (message->length == 0 && message->data != nullptr) __builtin_trap();
    FreeNetMessageData(message);
    delete message;
    delete header;
  } else if (header != nullptr || message != nullptr) {
    __builtin_trap();  // a failed decode leaves nothing behind
  }
  CByteBuffer buffer;
  buffer.Append(data, DWORD(size));
  CPacketCodec codec(kKey, 128, 0, 0);
  codec.Process(buffer, CODEC_DECODE);
  return 0;
}
