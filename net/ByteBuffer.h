// CByteBuffer: the growable byte buffer that carries every message of the network
// library through encoding, framing, sending, receiving and reassembly.
#pragma once

#include "platform/afx/WinTypes.h"

// The valid bytes always start at the front of the storage; reading takes bytes
// from the front and moves the rest down. Storage grows in whole kilobytes, never
// shrinks, and is freed only by the destructor. A buffer is owned by one thread
// at a time and is not copied.
class CByteBuffer {
public:
  // Storage grows in steps of this many bytes.
  static const DWORD kGrowStep = 1024;

  CByteBuffer();
  virtual ~CByteBuffer();

  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;

  // Size 0; allocates the first kilobyte when there is no storage yet.
  void Clear();

  DWORD GetSize() const;
  DWORD GetCapacity() const { return m_nCapacity; }

  // When n exceeds the capacity, grows to the smallest multiple of 1024 that holds
  // n bytes and returns the new capacity; otherwise returns 0 and changes nothing.
  // A size whose kilobyte rounding would not fit 32 bits is refused (0, unchanged).
  DWORD Reserve(DWORD n);

  // Adds n bytes after (Append) or in front of (Prepend) the valid ones; returns n,
  // or 0 with nothing changed when the total would not fit 32 bits or bytes is null.
  // The source may lie inside this buffer's own storage.
  DWORD Append(const void* bytes, DWORD n);
  DWORD Prepend(const void* bytes, DWORD n);

  // Copies up to n bytes from the front to dest and removes them. When n is larger
  // than the capacity the call returns 0 and changes nothing; otherwise n is cut to
  // the size. Returns the number of bytes taken: callers check it.
  DWORD Read(void* dest, DWORD n);
  // As Read, without copying.
  DWORD Consume(DWORD n);

  // The address of the byte at that offset (unchecked); At(0) is the first valid byte.
  BYTE* At(DWORD offset) { return m_pData + offset; }
  const BYTE* At(DWORD offset) const { return m_pData + offset; }

private:
  // Makes room for n more bytes from bytes: nullptr with nothing changed when they
  // cannot be added, else where the source is after any growth, with *pInside set
  // when it lies in this buffer's own storage.
  const BYTE* MakeRoom(const void* bytes, DWORD n, bool* pInside);

  BYTE* m_pData;
  BYTE* m_pEnd;
  DWORD m_nCapacity;
};
