/*
 * Wraps a buffer in, or strips it of, a compression layer and a cipher layer, each a 20-byte head
 * and a body. The layer methods work in place on one CByteBuffer, so the output of one is the
 * input of the next. EncodeMessage serialises a message and runs both layers over it;
 * DecodeMessage joins the frames, undoes the layers in reverse and rebuilds the message.
 * TransformFile uses the cipher layer alone, on one chunk or stored layer at a time.
 */
#include "net/PacketCodec.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#ifdef _WIN32
#include <share.h>
#endif

#include "net/AesCipher.h"
#include "net/Frames.h"
#include "net/WireBytes.h"

namespace {

// Masked out of every flags word, so that a head records only the algorithm and a stray direction
// bit cannot clash with the direction asked for.
const int kDirectionBits = CODEC_ENCODE | CODEC_DECODE;

// The 20 bytes are flags at 0, input length at 4, two zero words at 8 and 12, and body length at
// 16; TakeLayerHead reads the same offsets.
void PutLayerHead(BYTE* p, int32_t flags, int32_t inputLength, int32_t bodyLength) {
  WriteInt32(p, flags);
  WriteInt32(p + 4, inputLength);
  WriteInt32(p + 8, 0);
  WriteInt32(p + 12, 0);
  WriteInt32(p + 16, bodyLength);
}

// Puts a stored layer in front of the buffer's contents.
void StoreLayer(CByteBuffer& buffer) {
  BYTE head[CODEC_LAYER_SIZE];
  int32_t size = int32_t(buffer.GetSize());
  PutLayerHead(head, 0, size, size);
  buffer.Prepend(head, sizeof head);
}

// Replaces the buffer's contents with a layer head and a new body.
void ReplaceWithLayer(CByteBuffer& buffer, int32_t flags, int32_t inputLength, const BYTE* body,
                      DWORD bodyLength) {
  BYTE head[CODEC_LAYER_SIZE];
  PutLayerHead(head, flags, inputLength, int32_t(bodyLength));
  // The old contents go before the body is appended, so body must not point into this buffer.
  buffer.Consume(buffer.GetSize());
  buffer.Clear();
  buffer.Append(head, sizeof head);
  if (bodyLength) buffer.Append(body, bodyLength);
}

// Takes a layer's head off the front of the buffer. FALSE when the head is short, or
// when a layer that is not stored (flags not 0) does not have its body's length after it.
BOOL TakeLayerHead(CByteBuffer& buffer, int32_t* pFlags, int32_t* pInputLength) {
  if (buffer.GetSize() < DWORD(CODEC_LAYER_SIZE)) return FALSE;
  *pFlags = ReadInt32(buffer.At(0));
  *pInputLength = ReadInt32(buffer.At(4));
  int32_t bodyLength = ReadInt32(buffer.At(16));
  // Once the head is consumed the rest of the buffer is the body, so the comparison below refuses
  // missing and surplus bytes alike.
  buffer.Consume(CODEC_LAYER_SIZE);
  if (*pFlags == 0) return TRUE;
  return bodyLength >= 0 && DWORD(bodyLength) == buffer.GetSize();
}

// Replaces the buffer's contents with a layer's decoded body.
void ReplaceWithBody(CByteBuffer& buffer, const BYTE* body, DWORD bodyLength) {
  buffer.Consume(buffer.GetSize());
  buffer.Clear();
  if (bodyLength) buffer.Append(body, bodyLength);
}

FILE* OpenShared(LPCTSTR path, const char* mode) {
#ifdef _WIN32
  return _fsopen(path, mode, _SH_DENYWR);  // other writers are shut out
#else
  return fopen(path, mode);
#endif
}

}  // namespace

// The key is kept as a pointer and read at each cipher call, so the caller's key bytes must
// outlive the codec or the next SetParams.
CPacketCodec::CPacketCodec(const BYTE* key, int keyBits, int cipherFlags, int compressFlags)
    : m_key(key), m_keyBits(keyBits), m_cipherFlags(cipherFlags), m_compressFlags(compressFlags) {}

BOOL CPacketCodec::SetParams(const BYTE* key, int keyBits, int cipherFlags, int compressFlags) {
  m_key = key;
  m_keyBits = keyBits;
  m_cipherFlags = cipherFlags;
  m_compressFlags = compressFlags;
  return TRUE;
}

// The second layer runs only if the first succeeded. The layers change the buffer as they go (a
// decode takes the head off before it checks the body), so after a 0 the contents are of no use to
// the caller.
BOOL CPacketCodec::Process(CByteBuffer& buffer, int direction) {
  if (direction == CODEC_ENCODE) return CompressLayer(buffer, direction) && CipherLayer(buffer, direction);
  if (direction == CODEC_DECODE) return CipherLayer(buffer, direction) && CompressLayer(buffer, direction);
  return FALSE;
}

BOOL CPacketCodec::CompressLayer(CByteBuffer& buffer, int direction) {
  if (direction == CODEC_ENCODE) {
    DWORD size = buffer.GetSize();
    int flags = m_compressFlags & ~kDirectionBits;
    // An empty input, or no compression flags, goes straight to a stored layer.
    if (flags != 0 && size > 0) {
      BYTE* packed = nullptr;
      DWORD packedLength = 0;
      if (m_zip.Transform(buffer.At(0), size, &packed, &packedLength, flags | CODEC_ENCODE)) {
        std::unique_ptr<BYTE[]> owner(packed);
        // For example, 1000 bytes that pack into 300 leave 320 in the buffer: a head stating input
        // length 1000 and body length 300, then the packed bytes.
        ReplaceWithLayer(buffer, flags, int32_t(size), packed, packedLength);
        return TRUE;
      }
    }
    // Compression never fails an encode: what cannot be compressed is stored.
    StoreLayer(buffer);
    return TRUE;
  }
  if (direction != CODEC_DECODE) return FALSE;
  int32_t flags = 0, inputLength = 0;
  if (!TakeLayerHead(buffer, &flags, &inputLength)) return FALSE;
  // A stored layer is finished here: with its head gone, the buffer already holds the input.
  if (flags == 0) return TRUE;
  DWORD size = buffer.GetSize();
  BYTE* plain = nullptr;
  DWORD plainLength = 0;
  if (!m_zip.Transform(buffer.At(0), size, &plain, &plainLength,
                       (flags & ~kDirectionBits) | CODEC_DECODE))
    return FALSE;
  std::unique_ptr<BYTE[]> owner(plain);
  // What comes out must be what went in: a layer whose stated input length differs
  // from its output is damaged.
  if (inputLength < 0 || plainLength != DWORD(inputLength)) return FALSE;
  ReplaceWithBody(buffer, plain, plainLength);
  return TRUE;
}

BOOL CPacketCodec::CipherLayer(CByteBuffer& buffer, int direction) {
  if (direction == CODEC_ENCODE) {
    DWORD size = buffer.GetSize();
    int flags = m_cipherFlags & ~kDirectionBits;
    if (flags == 0) {
      StoreLayer(buffer);
      return TRUE;
    }
    int needed = 0;
    // Transform is called twice: with no output block it only reports the size needed, then it
    // fills a block of that size. Within Process the buffer is never empty here, as the
    // compression layer has left at least its 20-byte head.
    if (!m_aes.Transform(m_key, m_keyBits, buffer.At(0), int(size), nullptr, &needed,
                         flags | CODEC_ENCODE) ||
        needed <= 0)
      return FALSE;
    std::unique_ptr<BYTE[]> cipher(new BYTE[needed]);
    int written = needed;
    if (!m_aes.Transform(m_key, m_keyBits, buffer.At(0), int(size), cipher.get(), &written,
                         flags | CODEC_ENCODE))
      return FALSE;
    // The head keeps the length before the last block was filled up; without it a decoder could
    // not tell filler from data.
    ReplaceWithLayer(buffer, flags, int32_t(size), cipher.get(), DWORD(needed));
    return TRUE;
  }
  if (direction != CODEC_DECODE) return FALSE;
  int32_t flags = 0, inputLength = 0;
  if (!TakeLayerHead(buffer, &flags, &inputLength)) return FALSE;
  if (flags == 0) return TRUE;
  DWORD size = buffer.GetSize();
  // The cipher works on whole blocks: a body cut inside a block, or one too short
  // for the input it claims, would come out with bytes nobody sent.
  if (inputLength < 0 || DWORD(inputLength) > size) return FALSE;
  if (size % DWORD(CAesCipher::kBlockSize) != 0) return FALSE;
  // The header decides the layer; the key is ours.
  int dflags = (flags & ~kDirectionBits) | CODEC_DECODE;
  int needed = 0;
  if (!m_aes.Transform(m_key, m_keyBits, buffer.At(0), int(size), nullptr, &needed, dflags) ||
      needed <= 0)
    return FALSE;
  std::unique_ptr<BYTE[]> plain(new BYTE[needed]);
  if (!m_aes.Transform(m_key, m_keyBits, buffer.At(0), int(size), plain.get(), &needed, dflags))
    return FALSE;
  // Drops the filler: a 64-byte body whose head states an input length of 50 gives back 50 bytes,
  // and the last 14 go.
  ReplaceWithBody(buffer, plain.get(), DWORD(inputLength));
  return TRUE;
}

BOOL CPacketCodec::TransformFile(LPCTSTR inputPath, LPCTSTR outputPath, int chunkSize,
                                 int direction) {
  // chunkSize must be positive for decoding too, although there the sizes come from the layer
  // heads.
  if (inputPath == nullptr || outputPath == nullptr || chunkSize <= 0) return FALSE;
  if (direction != CODEC_ENCODE && direction != CODEC_DECODE) return FALSE;
  std::unique_ptr<FILE, int (*)(FILE*)> in(OpenShared(inputPath, "rb"), fclose);
  if (!in) return FALSE;
  std::unique_ptr<FILE, int (*)(FILE*)> out(OpenShared(outputPath, "wb"), fclose);
  if (!out) return FALSE;
  CByteBuffer buffer;
  try {
    std::vector<BYTE> chunk;
    for (;;) {
      if (direction == CODEC_ENCODE) {
        chunk.resize(size_t(chunkSize));
        size_t got = fread(chunk.data(), 1, chunk.size(), in.get());
        // fread gives 0 at the end of the file and on a read error alike; the ferror test after
        // the loop tells them apart.
        if (got == 0) break;
        // The buffer still holds the layer written in the last round, so it is emptied before each
        // chunk.
        buffer.Consume(buffer.GetSize());
        // The last chunk may be shorter: 10000 bytes with a chunkSize of 4096 become layers of
        // 4096, 4096 and 1808 bytes of input.
        buffer.Append(chunk.data(), DWORD(got));
      } else {
        // One layer: its head says how long its body is.
        BYTE head[CODEC_LAYER_SIZE];
        size_t got = fread(head, 1, sizeof head, in.get());
        // The input may end only between layers. A head of 1 to 19 bytes is a layer cut short and
        // fails.
        if (got == 0) break;
        if (got != sizeof head) return FALSE;
        int32_t bodyLength = ReadInt32(head + 16);
        if (bodyLength < 0) return FALSE;
        chunk.resize(size_t(bodyLength));
        if (bodyLength > 0 && fread(chunk.data(), 1, chunk.size(), in.get()) != chunk.size())
          return FALSE;
        buffer.Consume(buffer.GetSize());
        // The head goes back in front of the body because CipherLayer parses it from the buffer
        // itself.
        buffer.Append(head, sizeof head);
        if (bodyLength > 0) buffer.Append(chunk.data(), DWORD(bodyLength));
      }
      if (!CipherLayer(buffer, direction)) return FALSE;
      DWORD size = buffer.GetSize();
      if (size > 0 && fwrite(buffer.At(0), 1, size, out.get()) != size) return FALSE;
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (ferror(in.get())) return FALSE;
  // Flushing here brings out a write error that was still hidden in the stream's buffer; fclose
  // runs in the deleter, where its result is lost.
  return fflush(out.get()) == 0;
}

void SerialiseMessage(const NetMessage& message, CByteBuffer& out) {
  out.Consume(out.GetSize());
  out.Clear();
  // A negative length, or a length without data, is written as 0, so the stated length always
  // matches the bytes that follow.
  int32_t length = (message.length > 0 && message.data) ? message.length : 0;
  BYTE head[SERIALISED_HEAD_SIZE];
  for (int i = 0; i < 6; ++i) WriteInt32(head + 4 * i, message.header[i]);
  WriteInt32(head + 24, length);
  out.Append(head, sizeof head);
  if (length > 0) out.Append(message.data, DWORD(length));
}

BOOL EncodeMessage(const NetMessage& message, const BYTE* key, int keyBits, int cipherFlags,
                   int compressFlags, CByteBuffer& out) {
  try {
    SerialiseMessage(message, out);
    CPacketCodec codec(key, keyBits, cipherFlags, compressFlags);
    return codec.Process(out, CODEC_ENCODE);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL DecodeMessage(const BYTE* bytes, DWORD count, DeliveryHeader** headerOut,
                   NetMessage** messageOut, const BYTE* key, int keyBits, int cipherFlags,
                   int compressFlags, int maxFrame) {
  // Cleared before the arguments are checked, so that every return of 0 leaves null in whichever
  // outputs were given.
  if (headerOut) *headerOut = nullptr;
  if (messageOut) *messageOut = nullptr;
  if (bytes == nullptr || headerOut == nullptr || messageOut == nullptr) return FALSE;
  if (count < sizeof(DeliveryHeader)) return FALSE;
  try {
    std::unique_ptr<DeliveryHeader> header(new DeliveryHeader);
    // Fills the header as an array of six int32 starting at socket, so those fields must stay
    // adjacent and in wire order.
    int32_t* fields = &header->socket;
    for (int i = 0; i < 6; ++i) fields[i] = ReadInt32(bytes + 4 * i);

    CByteBuffer joined;
    if (JoinFrames(bytes + sizeof(DeliveryHeader), count - DWORD(sizeof(DeliveryHeader)), joined,
                   maxFrame) <= 0)
      return FALSE;
    CPacketCodec codec(key, keyBits, cipherFlags, compressFlags);
    if (!codec.Process(joined, CODEC_DECODE)) return FALSE;

    DWORD size = joined.GetSize();
    if (size < DWORD(SERIALISED_HEAD_SIZE)) return FALSE;
    std::unique_ptr<NetMessage> message(new NetMessage);
    // Zeroing leaves data null for a message of length 0.
    memset(message.get(), 0, sizeof(NetMessage));
    for (int i = 0; i < 6; ++i) message->header[i] = ReadInt32(joined.At(4 * i));
    int32_t length = ReadInt32(joined.At(24));
    // The size test above keeps this subtraction from wrapping. A 100-byte message may state up to
    // 72 bytes of data; bytes beyond the stated length are ignored.
    if (length < 0 || DWORD(length) > size - SERIALISED_HEAD_SIZE) return FALSE;
    message->length = length;
    if (length > 0) {
      // Nothing after this allocation can throw, so the raw data pointer cannot be lost before the
      // message is handed over.
      message->data = new BYTE[length];
      memcpy(message->data, joined.At(SERIALISED_HEAD_SIZE), size_t(length));
    }
    *headerOut = header.release();
    *messageOut = message.release();
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}
