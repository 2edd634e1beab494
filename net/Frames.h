// Frames: an encoded message cut into pieces of at most the maximum frame length,
// each written as an int32 length followed by its bytes. One frame travels in one
// packet.
#pragma once

#include <cstdint>

#include "net/ByteBuffer.h"

// The largest frame any side uses; the maximum frame length lies in 1..this.
const int MAX_FRAME_LENGTH = 4000;

inline bool IsValidFrameLength(int maxFrame) {
  return maxFrame >= 1 && maxFrame <= MAX_FRAME_LENGTH;
}

// Moves the source's bytes into the destination (emptied first) as frames; every
// frame but the last has exactly maxFrame bytes. Returns the number of frames; the
// source is empty afterwards. A maxFrame outside 1..MAX_FRAME_LENGTH is refused:
// 0, and the source is kept.
int SplitFrames(CByteBuffer& source, CByteBuffer& dest, int maxFrame);

// The reverse: the frames' bytes, joined, into the destination (emptied first).
// Returns the number of frames joined, 0 on failure (a frame length that is
// negative or above maxFrame, which is logged, a frame cut short, or a bad
// maxFrame). A tail of 1 to 4 bytes is dropped.
int JoinFrames(const BYTE* source, DWORD count, CByteBuffer& dest, int maxFrame);
int JoinFrames(CByteBuffer& source, CByteBuffer& dest, int maxFrame);
