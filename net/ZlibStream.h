// zlib over whole buffers: the engine of the codec's compression layer. The data is
// a zlib stream at the default level, sync-flushed after every input chunk of up to
// 32 KB and never finished (no final block, no Adler-32); an empty input gives no
// bytes at all. Streams that a peer finished the usual way decode as well.
#pragma once

#include <afxcoll.h>

#include "net/SequentialStream.h"

// The most that one uncompress produces: a small input must never be able to
// blow up into hundreds of megabytes. Messages of the game are a few kilobytes.
const DWORD kMaxUncompressedSize = 16u << 20;

// On success *out receives a new buffer (free it with delete[]) of exactly *outLen
// bytes, and the result is 1. On failure the result is 0 and *out is not set.
// Success means at least one byte of output.
BOOL CompressBuffer(const BYTE* in, DWORD len, BYTE** out, DWORD* outLen);
// Fails on anything that is not one complete zlib stream: bytes that are no zlib
// data, damage, a stream cut inside a block, or output beyond maxOut.
BOOL UncompressBuffer(const BYTE* in, DWORD len, BYTE** out, DWORD* outLen,
                      DWORD maxOut = kMaxUncompressedSize);

// The same into an empty byte array; true when the array holds at least one byte.
// A failed uncompress leaves the array empty, never a part of the data.
bool CompressToArray(CByteArray& array, const BYTE* in, DWORD len);
bool UncompressToArray(CByteArray& array, const BYTE* in, DWORD len,
                       DWORD maxOut = kMaxUncompressedSize);

// The pumps. CompressStream reads the source in chunks of 32 KB and writes the
// deflated data in pieces of 4 KB; UncompressStream reads 4 KB chunks and writes
// up to 32 KB per inflate call. Both return Z_OK, or: Z_DATA_ERROR when the input
// is not one complete stream, Z_BUF_ERROR when the output would exceed maxOut,
// Z_ERRNO when a stream's Read or Write fails, Z_MEM_ERROR when zlib cannot start.
// What was written before a failure stays in the destination.
int CompressStream(ISequentialStream* dest, ISequentialStream* source);
int UncompressStream(ISequentialStream* dest, ISequentialStream* source,
                     DWORD maxOut = kMaxUncompressedSize);
