/*
 * Cuts a message into length-prefixed frames and joins such frames again. Both directions clear
 * the destination before reading the source, so the two must not share storage. A joined result is
 * all or nothing: a bad length or failed allocation empties the destination.
 */
#include "net/Frames.h"

#include <cstring>
#include <new>

#include "net/Log.h"
#include "net/WireBytes.h"

int SplitFrames(CByteBuffer& source, CByteBuffer& dest, int maxFrame) {
  dest.Clear();
  if (!IsValidFrameLength(maxFrame)) return 0;
  DWORD size = source.GetSize();
  DWORD offset = 0;
  int frames = 0;
  while (offset < size) {
    DWORD n = size - offset;
    // 9000 bytes with a maxFrame of 4000 become frames of 4000, 4000 and 1000.
    if (n > DWORD(maxFrame)) n = DWORD(maxFrame);
    AppendInt32(dest, int32_t(n));
    dest.Append(source.At(offset), n);
    offset += n;
    ++frames;
  }
  source.Consume(size);
  return frames;
}

int JoinFrames(const BYTE* source, DWORD count, CByteBuffer& dest, int maxFrame) {
  if (source == nullptr) count = 0;
  int32_t n = 0;
  int frames = 0;
  try {
    dest.Clear();
    if (!IsValidFrameLength(maxFrame)) return 0;
    DWORD offset = 0;
    // The offset never passes count, so the unsigned difference cannot wrap. A closing frame of
    // length 0 is just 4 bytes and is not counted.
    while (count - offset > 4) {
      n = ReadInt32(source + offset);
      offset += 4;
      if (n < 0 || n > maxFrame) {
        WriteLog("packet length error! len = %ld", long(n));
        dest.Clear();
        return 0;
      }
      if (DWORD(n) > count - offset) {
        dest.Clear();
        return 0;
      }
      if (n > 0) dest.Append(source + offset, DWORD(n));
      offset += DWORD(n);
      ++frames;
    }
  } catch (const std::bad_alloc&) {
    WriteLog("packet decompose error! len = %ld", long(n));
    dest.Clear();
    return 0;
  }
  return frames;
}

int JoinFrames(CByteBuffer& source, CByteBuffer& dest, int maxFrame) {
  return JoinFrames(source.At(0), source.GetSize(), dest, maxFrame);
}
