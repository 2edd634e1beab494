// The message codec: the serialised form of a NetMessage and the two layers that
// turn it into the bytes the connection cuts into frames. An encoded message is a
// cipher layer whose input is a compression layer whose input is the serialised
// message; each layer is a CodecLayerHeader, an int32 body length and the body.
#pragma once

#include <cstdint>

#include "net/AesCodec.h"
#include "net/ByteBuffer.h"
#include "net/NetMessage.h"
#include "net/ZipCodec.h"

// Directions and layer flags, or'ed into one flags word.
enum {
  CODEC_ENCODE = 1,
  CODEC_DECODE = 2,
  CODEC_AES = 0x100,   // cipher layer: AES-ECB, the last block filled with zeros
  CODEC_ZLIB = 0x400,  // compression layer: zlib
};

// The 16-byte header of a layer; the int32 body length follows it on the wire.
struct CodecLayerHeader {
  int32_t flags;        // 0 = stored (the body is the input unchanged)
  int32_t inputLength;  // the length of the layer's input
  int32_t reserved1;
  int32_t reserved2;
};

const int CODEC_LAYER_SIZE = 20;       // header and body length
const int SERIALISED_HEAD_SIZE = 28;   // the NetMessage header and its data length

class CPacketCodec {
public:
  CPacketCodec(const BYTE* key, int keyBits, int cipherFlags, int compressFlags);
  virtual ~CPacketCodec() {}

  // CODEC_ENCODE: compression layer, then cipher layer; CODEC_DECODE the reverse.
  // Each must succeed. Any other direction gives 0.
  virtual BOOL Process(CByteBuffer& buffer, int direction);
  virtual BOOL SetParams(const BYTE* key, int keyBits, int cipherFlags, int compressFlags);
  // Transform the buffer in place. Decoding uses only what the layer header says,
  // so a peer's stored, compressed or enciphered layers are all understood.
  virtual BOOL CompressLayer(CByteBuffer& buffer, int direction);
  virtual BOOL CipherLayer(CByteBuffer& buffer, int direction);
  // Runs the cipher layer over a file. Encoding writes one layer per chunk of up to
  // chunkSize bytes; decoding reads the file back layer by layer (each says its own
  // length), so it undoes its own output. 0 when a file cannot be opened, a layer
  // fails, a layer is cut short or a write fails; 1 at the end of the input.
  virtual BOOL TransformFile(LPCTSTR inputPath, LPCTSTR outputPath, int chunkSize,
                             int direction);

private:
  const BYTE* m_key;
  int m_keyBits;
  int m_cipherFlags;
  int m_compressFlags;
  CZipCodec m_zip;
  CAesCodec m_aes;
};

// The serialised message: its 24-byte header, int32 data length, the data.
// out is emptied first; a message with a length but no data is written as empty.
void SerialiseMessage(const NetMessage& message, CByteBuffer& out);

// Serialises and encodes a message into out; 1 or 0.
BOOL EncodeMessage(const NetMessage& message, const BYTE* key, int keyBits, int cipherFlags,
                   int compressFlags, CByteBuffer& out);

// Turns a reassembled message (a 24-byte DeliveryHeader followed by frames) into a
// new DeliveryHeader and a new NetMessage on the heap (the receiver owns both and
// the data). Returns 1 with both set, or 0 with both null and nothing allocated.
BOOL DecodeMessage(const BYTE* bytes, DWORD count, DeliveryHeader** headerOut,
                   NetMessage** messageOut, const BYTE* key, int keyBits, int cipherFlags,
                   int compressFlags, int maxFrame);
