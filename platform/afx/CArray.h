// CArray<TYPE, ARG_TYPE> and the typed arrays MFC code uses (CByteArray, CWordArray,
// CDWordArray, CUIntArray, CPtrArray, CStringArray).
//
// Growth follows MFC: the first allocation holds exactly the requested size; later
// ones add the grow-by count (SetSize's second argument), or, when it is 0, an eighth
// of the size, at least 4 and at most 1024. New elements are value-initialised
// (numbers and pointers start at 0). Elements are moved, never memcpy'd, so any
// copyable type may be stored.
//
// Bad indices never touch memory outside the array: GetAt gives a default value,
// SetAt/RemoveAt/InsertAt with a negative index do nothing, and ElementAt/[] out of
// range give a scratch element that is not part of the array.
#pragma once

#include <climits>
#include <new>
#include <utility>

#include "CollHelpers.h"
#include "CString.h"
#include "WinTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() {}
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    ~CArray() { SetSize(0); }

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    int GetUpperBound() const { return m_nSize - 1; }
    // nGrowBy -1 keeps the current grow-by count. A negative size is ignored.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    TYPE GetAt(int nIndex) const { return InRange(nIndex) ? m_pData[nIndex] : TYPE(); }
    void SetAt(int nIndex, ARG_TYPE newElement)
    {
        if (InRange(nIndex))
            m_pData[nIndex] = newElement;
    }
    TYPE& ElementAt(int nIndex) { return InRange(nIndex) ? m_pData[nIndex] : Scratch(); }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement)
    {
        int nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Returns the index of the first appended element.
    int Append(const CArray& src);
    void Copy(const CArray& src);

    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CArray* pNewArray);

private:
    bool InRange(int nIndex) const { return nIndex >= 0 && nIndex < m_nSize; }
    static TYPE& Scratch() { return AfxCollectionScratch<TYPE>(); }
    static TYPE* Allocate(int nCount)
    {
        if (nCount <= 0)
            return nullptr;
        if (static_cast<unsigned long long>(nCount) > (~static_cast<size_t>(0)) / sizeof(TYPE))
            throw std::bad_alloc();
        return static_cast<TYPE*>(::operator new(static_cast<size_t>(nCount) * sizeof(TYPE)));
    }
    void Reallocate(int nNewMax);  // moves the elements into a block of nNewMax

    TYPE* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(int nNewMax)
{
    TYPE* pNew = Allocate(nNewMax);
    int nMove = m_nSize < nNewMax ? m_nSize : nNewMax;
    for (int i = 0; i < nMove; ++i)
        new (pNew + i) TYPE(std::move(m_pData[i]));
    for (int i = 0; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    ::operator delete(m_pData);
    m_pData = pNew;
    m_nSize = nMove;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nNewSize < 0)
        return;
    if (nNewSize == 0) {
        for (int i = 0; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        ::operator delete(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (nNewSize > m_nMaxSize) {
        int nNewMax = nNewSize;
        if (m_pData != nullptr) {
            int nGrow = m_nGrowBy;
            if (nGrow == 0) {
                nGrow = m_nSize / 8;
                nGrow = nGrow < 4 ? 4 : (nGrow > 1024 ? 1024 : nGrow);
            }
            long long nGrown = static_cast<long long>(m_nMaxSize) + nGrow;
            if (nGrown > INT_MAX)
                nGrown = INT_MAX;
            if (nNewSize < nGrown)
                nNewMax = static_cast<int>(nGrown);
        }
        Reallocate(nNewMax);
    }
    for (int i = m_nSize; i < nNewSize; ++i)
        new (m_pData + i) TYPE();
    for (int i = nNewSize; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0)
        SetSize(0);
    else
        Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        return;
    if (nIndex >= m_nSize) {
        if (nIndex == INT_MAX)
            throw std::bad_alloc();
        TYPE value(newElement);  // newElement may be one of our own elements
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(value);
    } else {
        m_pData[nIndex] = newElement;
    }
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    int nOldSize = m_nSize;
    int nCount = src.m_nSize;
    if (nCount > INT_MAX - nOldSize)
        throw std::bad_alloc();
    SetSize(nOldSize + nCount);
    // When src is this array its first nCount elements are still in place.
    for (int i = 0; i < nCount; ++i)
        m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    SetSize(src.m_nSize);
    for (int i = 0; i < src.m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nIndex < 0 || nCount <= 0)
        return;
    TYPE value(newElement);  // newElement may be one of our own elements
    if (nIndex >= m_nSize) {
        if (static_cast<long long>(nIndex) + nCount > INT_MAX)
            throw std::bad_alloc();
        SetSize(nIndex + nCount, -1);
    } else {
        int nOldSize = m_nSize;
        if (nCount > INT_MAX - nOldSize)
            throw std::bad_alloc();
        SetSize(nOldSize + nCount, -1);
        for (int i = nOldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (int i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = value;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CArray* pNewArray)
{
    if (pNewArray == nullptr || nStartIndex < 0 || pNewArray->GetSize() == 0)
        return;
    if (pNewArray == this) {
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, pNewArray->m_pData[0], pNewArray->GetSize());
    for (int i = 1; i < pNewArray->GetSize(); ++i)
        m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    for (int i = nIndex; i + nCount < m_nSize; ++i)
        m_pData[i] = std::move(m_pData[i + nCount]);
    for (int i = m_nSize - nCount; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize -= nCount;
}

class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};
class CStringArray : public CArray<CString, const CString&> {};
