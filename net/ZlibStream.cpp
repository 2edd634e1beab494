#include "net/ZlibStream.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "net/MemStream.h"

namespace {

const ULONG kDeflateIn = 32768, kDeflateOut = 4096;
const ULONG kInflateIn = 4096, kInflateOut = 32768;

// Writes all n bytes or fails.
bool WriteAll(ISequentialStream* dest, const BYTE* p, ULONG n) {
  ULONG done = 0;
  return SUCCEEDED(dest->Write(p, n, &done)) && done == n;
}

// Reads the next chunk; false when the source fails.
bool ReadChunk(ISequentialStream* source, BYTE* p, ULONG n, ULONG* got) {
  *got = 0;
  HRESULT hr = source->Read(p, n, got);
  return SUCCEEDED(hr) && *got <= n;
}

BOOL ToHeap(const CByteArray& array, BYTE** out, DWORD* outLen) {
  DWORD n = static_cast<DWORD>(array.GetSize());
  BYTE* copy = new BYTE[n];
  memcpy(copy, array.GetData(), n);
  *out = copy;
  *outLen = n;
  return TRUE;
}

}  // namespace

int CompressStream(ISequentialStream* dest, ISequentialStream* source) {
  if (!dest || !source) return Z_STREAM_ERROR;
  z_stream z;
  memset(&z, 0, sizeof z);
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return Z_MEM_ERROR;
  std::unique_ptr<BYTE[]> in(new BYTE[kDeflateIn]);
  BYTE out[kDeflateOut];
  int result = Z_OK;
  for (;;) {
    ULONG got = 0;
    if (!ReadChunk(source, in.get(), kDeflateIn, &got)) {
      result = Z_ERRNO;
      break;
    }
    if (got == 0) break;
    z.next_in = in.get();
    z.avail_in = got;
    // Every chunk ends with a sync flush, so a peer can decode each one on its own.
    do {
      z.next_out = out;
      z.avail_out = kDeflateOut;
      int rc = deflate(&z, Z_SYNC_FLUSH);
      if (rc == Z_BUF_ERROR) break;  // the flush was already complete
      if (rc != Z_OK) {
        result = rc;
        break;
      }
      ULONG produced = kDeflateOut - z.avail_out;
      if (produced && !WriteAll(dest, out, produced)) {
        result = Z_ERRNO;
        break;
      }
    } while (z.avail_out == 0);
    if (result != Z_OK) break;
  }
  deflateEnd(&z);
  return result;
}

int UncompressStream(ISequentialStream* dest, ISequentialStream* source, DWORD maxOut) {
  if (!dest || !source) return Z_STREAM_ERROR;
  z_stream z;
  memset(&z, 0, sizeof z);
  if (inflateInit(&z) != Z_OK) return Z_MEM_ERROR;
  BYTE in[kInflateIn];
  std::unique_ptr<BYTE[]> out(new BYTE[kInflateOut]);
  unsigned long long total = 0;
  bool ended = false;     // a finished stream's end was seen
  bool boundary = false;  // the last call stopped between blocks
  int result = Z_OK;
  while (!ended && result == Z_OK) {
    ULONG got = 0;
    if (!ReadChunk(source, in, kInflateIn, &got)) {
      result = Z_ERRNO;
      break;
    }
    if (got == 0) break;
    z.next_in = in;
    z.avail_in = got;
    do {
      z.next_out = out.get();
      z.avail_out = kInflateOut;
      // Z_BLOCK stops at every block boundary, which tells a stream that ends at a
      // flush point apart from one cut short in the middle of a block.
      int rc = inflate(&z, Z_BLOCK);
      if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        result = rc == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
        break;
      }
      ULONG produced = kInflateOut - z.avail_out;
      if (produced) {
        if (total + produced > maxOut) {
          result = Z_BUF_ERROR;
          break;
        }
        total += produced;
        if (!WriteAll(dest, out.get(), produced)) {
          result = Z_ERRNO;
          break;
        }
      }
      boundary = (z.data_type & 128) != 0;
      if (rc == Z_STREAM_END) {
        ended = true;  // anything after the stream's end is not ours
        break;
      }
      if (rc == Z_BUF_ERROR) break;  // no progress: needs the next chunk
    } while (z.avail_in > 0 || z.avail_out == 0);
  }
  if (result == Z_OK && !ended && !boundary) result = Z_DATA_ERROR;
  inflateEnd(&z);
  return result;
}

bool CompressToArray(CByteArray& array, const BYTE* in, DWORD len) {
  if (!in && len) return false;
  CMemReadStream source(in, len);
  CMemWriteStream dest(&array);
  int rc = CompressStream(&dest, &source);
  if (rc != Z_OK) {
    array.RemoveAll();
    return false;
  }
  return array.GetSize() > 0;
}

bool UncompressToArray(CByteArray& array, const BYTE* in, DWORD len, DWORD maxOut) {
  if (!in && len) return false;
  CMemReadStream source(in, len);
  CMemWriteStream dest(&array);
  if (UncompressStream(&dest, &source, maxOut) != Z_OK) {
    array.RemoveAll();
    return false;
  }
  return array.GetSize() > 0;
}

BOOL CompressBuffer(const BYTE* in, DWORD len, BYTE** out, DWORD* outLen) {
  if (!out || !outLen) return FALSE;
  CByteArray array;
  if (!CompressToArray(array, in, len)) return FALSE;
  return ToHeap(array, out, outLen);
}

BOOL UncompressBuffer(const BYTE* in, DWORD len, BYTE** out, DWORD* outLen, DWORD maxOut) {
  if (!out || !outLen) return FALSE;
  CByteArray array;
  if (!UncompressToArray(array, in, len, maxOut)) return FALSE;
  return ToHeap(array, out, outLen);
}
