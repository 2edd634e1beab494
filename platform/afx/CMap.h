// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>, a hash map walked by POSITION, with HashKey,
// and the typed maps CMapStringToPtr, CMapStringToString, CMapPtrToPtr,
// CMapWordToPtr and CMapPtrToWord.
//
// As in MFC the table keeps its size (17 buckets unless InitHashTable says otherwise)
// and entries never move, so a map may be changed while it is walked: after
// GetNextAssoc has returned an entry, that entry may be removed (the position already
// names the next one). Iteration order is unspecified.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "CollHelpers.h"
#include "CString.h"
#include "Position.h"
#include "WinTypes.h"

// The hash of a key. Integers hash to themselves, pointers drop their alignment bits;
// MFC code may specialise it for its own key types.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    typedef typename std::decay<ARG_KEY>::type Key;
    if constexpr (std::is_pointer<Key>::value) {
        uintptr_t v = reinterpret_cast<uintptr_t>(key);
        return static_cast<UINT>(v >> 4) ^ static_cast<UINT>((static_cast<unsigned long long>(v) >> 32));
    } else {
        unsigned long long v = static_cast<unsigned long long>(key);
        return static_cast<UINT>(v) ^ static_cast<UINT>(v >> 32);
    }
}

// Texts hash by their bytes; a NULL text hashes as the empty one.
template <>
UINT HashKey<LPCTSTR>(LPCTSTR key);
template <>
UINT HashKey<const CString&>(const CString& key);
template <>
UINT HashKey<CString>(CString key);

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    typedef KEY KeyType;
    typedef ARG_KEY ArgKeyType;

    // MFC allocates entries in blocks of nBlockSize; here each entry is its own block.
    explicit CMap(int nBlockSize = 10) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* p = GetAssocAt(key, HashKey<ARG_KEY>(key));
        if (p == nullptr)
            return FALSE;
        rValue = p->value;
        return TRUE;
    }
    // The value of key, added as a default value when the key is new.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
    // Gives the entry at rNextPosition and moves rNextPosition to the next entry (NULL
    // after the last). With a NULL position it changes nothing.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (best a prime a little above the expected count).
    // Unlike MFC, a map that already holds entries keeps them (they are re-bucketed).
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

private:
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;  // the full hash; the bucket is nHashValue % table size
        KEY key;
        VALUE value;
    };
    CAssoc* GetAssocAt(ARG_KEY key, UINT nHash) const;
    void AllocTable(UINT nSize);

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    int m_nCount = 0;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::AllocTable(UINT nSize)
{
    CAssoc** table = new CAssoc*[nSize];
    for (UINT i = 0; i < nSize; ++i)
        table[i] = nullptr;
    // Re-bucket what there is (entries stay where they are).
    if (m_pHashTable != nullptr) {
        for (UINT b = 0; b < m_nHashTableSize; ++b) {
            CAssoc* p = m_pHashTable[b];
            while (p != nullptr) {
                CAssoc* next = p->pNext;
                CAssoc*& head = table[p->nHashValue % nSize];
                p->pNext = head;
                head = p;
                p = next;
            }
        }
        delete[] m_pHashTable;
    }
    m_pHashTable = table;
    m_nHashTableSize = nSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow)
{
    if (hashSize == 0)
        return;
    if (m_pHashTable == nullptr && !bAllocNow) {
        m_nHashTableSize = hashSize;
        return;
    }
    AllocTable(hashSize);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT nHash) const
{
    if (m_pHashTable == nullptr)
        return nullptr;
    for (CAssoc* p = m_pHashTable[nHash % m_nHashTableSize]; p != nullptr; p = p->pNext) {
        if (p->nHashValue == nHash && CompareElements(&p->key, &key))
            return p;
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nHash = HashKey<ARG_KEY>(key);
    if (CAssoc* p = GetAssocAt(key, nHash))
        return p->value;
    if (m_pHashTable == nullptr)
        AllocTable(m_nHashTableSize);
    CAssoc*& head = m_pHashTable[nHash % m_nHashTableSize];
    CAssoc* p = new CAssoc{head, nHash, KEY(key), VALUE()};
    head = p;
    ++m_nCount;
    return p->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    UINT nHash = HashKey<ARG_KEY>(key);
    for (CAssoc** pp = &m_pHashTable[nHash % m_nHashTableSize]; *pp != nullptr;
         pp = &(*pp)->pNext) {
        CAssoc* p = *pp;
        if (p->nHashValue == nHash && CompareElements(&p->key, &key)) {
            *pp = p->pNext;
            delete p;  // key may refer to p->key: not used after this
            --m_nCount;
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != nullptr) {
        for (UINT b = 0; b < m_nHashTableSize; ++b) {
            CAssoc* p = m_pHashTable[b];
            while (p != nullptr) {
                CAssoc* next = p->pNext;
                delete p;
                p = next;
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey,
                                                        VALUE& rValue) const
{
    if (rNextPosition == NULL)
        return;
    CAssoc* p = reinterpret_cast<CAssoc*>(rNextPosition);
    if (rNextPosition == BEFORE_START_POSITION) {
        p = nullptr;
        if (m_pHashTable != nullptr) {
            for (UINT b = 0; b < m_nHashTableSize && p == nullptr; ++b)
                p = m_pHashTable[b];
        }
        if (p == nullptr) {  // emptied since GetStartPosition
            rNextPosition = NULL;
            return;
        }
    }
    CAssoc* next = p->pNext;
    for (UINT b = p->nHashValue % m_nHashTableSize + 1; next == nullptr && b < m_nHashTableSize; ++b)
        next = m_pHashTable[b];
    rNextPosition = reinterpret_cast<POSITION>(next);
    rKey = p->key;
    rValue = p->value;
}

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
public:
    explicit CMapStringToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
public:
    explicit CMapStringToString(int nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
    explicit CMapPtrToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
public:
    explicit CMapWordToPtr(int nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
public:
    explicit CMapPtrToWord(int nBlockSize = 10) : CMap(nBlockSize) {}
};
