/*
 * Keeps the valid bytes in one heap block described by its start, the end of the valid bytes and
 * the capacity. Reserve alone replaces the block, and it resets all three together. Append and
 * Prepend first go through MakeRoom, which checks the total, grows the block and returns a source
 * pointer that is still good after the growth. A pointer taken from At goes stale once the block
 * is replaced.
 */
#include "net/ByteBuffer.h"

#include <cstdint>
#include <cstring>

CByteBuffer::CByteBuffer() : m_pData(nullptr), m_pEnd(nullptr), m_nCapacity(0) {}

CByteBuffer::~CByteBuffer() { delete[] m_pData; }

void CByteBuffer::Clear() {
  // Capacities are multiples of kGrowStep, so only 0 is below it; after this At(0) is not null
  // even in an empty buffer.
  if (m_nCapacity < kGrowStep) Reserve(kGrowStep);
  m_pEnd = m_pData;
}

DWORD CByteBuffer::GetSize() const {
  return m_pData ? static_cast<DWORD>(m_pEnd - m_pData) : 0;
}

DWORD CByteBuffer::Reserve(DWORD n) {
  if (n <= m_nCapacity) return 0;
  // Rounded up in 64 bits: sizes near 4 GB would wrap to a tiny capacity.
  uint64_t rounded = (static_cast<uint64_t>(n) + kGrowStep - 1) / kGrowStep * kGrowStep;
  // The largest capacity is 4294966272; one byte more would round up to 2^32.
  if (rounded > UINT32_MAX) return 0;
  DWORD size = GetSize();
  BYTE* fresh = new BYTE[static_cast<size_t>(rounded)];  // throws and leaves us unchanged
  if (size) memcpy(fresh, m_pData, size);
  delete[] m_pData;
  m_pData = fresh;
  m_pEnd = fresh + size;
  m_nCapacity = static_cast<DWORD>(rounded);
  return m_nCapacity;
}

const BYTE* CByteBuffer::MakeRoom(const void* bytes, DWORD n, bool* pInside) {
  if (n == 0 || bytes == nullptr) return nullptr;
  DWORD size = GetSize();
  // Compared by subtraction, because size + n could wrap in 32 bits.
  if (n > UINT32_MAX - size) return nullptr;
  const BYTE* src = static_cast<const BYTE*>(bytes);
  // A source inside our own storage would be freed by the growth below.
  size_t offset = 0;
  bool inside = m_pData && src >= m_pData && src < m_pData + m_nCapacity;
  if (inside) offset = static_cast<size_t>(src - m_pData);
  if (size + n > m_nCapacity && Reserve(size + n) == 0) return nullptr;
  if (inside) src = m_pData + offset;
  *pInside = inside;
  return src;
}

DWORD CByteBuffer::Append(const void* bytes, DWORD n) {
  bool inside = false;
  const BYTE* src = MakeRoom(bytes, n, &inside);
  if (src == nullptr) return 0;
  // A source in this storage may overlap the destination, which memcpy does not allow.
  memmove(m_pEnd, src, n);
  m_pEnd += n;
  return n;
}

DWORD CByteBuffer::Prepend(const void* bytes, DWORD n) {
  bool inside = false;
  const BYTE* src = MakeRoom(bytes, n, &inside);
  if (src == nullptr) return 0;
  DWORD size = GetSize();
  if (inside) {
    // Keep a copy: moving the valid bytes up overwrites the source.
    BYTE* copy = new BYTE[n];
    memcpy(copy, src, n);
    memmove(m_pData + n, m_pData, size);
    memcpy(m_pData, copy, n);
    delete[] copy;
  } else {
    if (size) memmove(m_pData + n, m_pData, size);
    memcpy(m_pData, src, n);
  }
  m_pEnd = m_pData + size + n;
  return n;
}

DWORD CByteBuffer::Read(void* dest, DWORD n) {
  if (n > m_nCapacity) return 0;
  DWORD size = GetSize();
  if (n > size) n = size;
  if (n == 0) return 0;
  if (dest) memcpy(dest, m_pData, n);
  // With 10 valid bytes and n = 4, the last 6 move to the front.
  memmove(m_pData, m_pData + n, size - n);
  m_pEnd -= n;
  return n;
}

DWORD CByteBuffer::Consume(DWORD n) { return Read(nullptr, n); }
