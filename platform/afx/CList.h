// CList<TYPE, ARG_TYPE>, a doubly linked list walked by POSITION, and the typed lists
// CStringList and CPtrList.
//
// A POSITION is the address of a node; it stays valid until that node is removed, so
// removing the element just returned by GetNext is safe. A NULL position names no
// element: GetAt/GetNext/GetPrev give a scratch default value, SetAt and RemoveAt do
// nothing. The head and tail of an empty list are scratch defaults as well, and
// RemoveHead/RemoveTail of an empty list return a default value.
#pragma once

#include <utility>

#include "CollHelpers.h"
#include "CString.h"
#include "Position.h"
#include "WinTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
public:
    // MFC allocates nodes in blocks of nBlockSize; here each node is its own block.
    explicit CList(int nBlockSize = 10) {}
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return m_pHead ? m_pHead->data : AfxCollectionScratch<TYPE>(); }
    TYPE GetHead() const { return m_pHead ? m_pHead->data : TYPE(); }
    TYPE& GetTail() { return m_pTail ? m_pTail->data : AfxCollectionScratch<TYPE>(); }
    TYPE GetTail() const { return m_pTail ? m_pTail->data : TYPE(); }

    TYPE RemoveHead();
    TYPE RemoveTail();
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(Pos(m_pHead), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(Pos(m_pTail), newElement); }
    // Adds copies of the elements of pNewList (which may be this list), in its order.
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return Pos(m_pHead); }
    POSITION GetTailPosition() const { return Pos(m_pTail); }
    TYPE& GetNext(POSITION& rPosition);
    TYPE GetNext(POSITION& rPosition) const;
    TYPE& GetPrev(POSITION& rPosition);
    TYPE GetPrev(POSITION& rPosition) const;

    TYPE& GetAt(POSITION position)
    {
        return position ? Node(position)->data : AfxCollectionScratch<TYPE>();
    }
    TYPE GetAt(POSITION position) const { return position ? Node(position)->data : TYPE(); }
    void SetAt(POSITION pos, ARG_TYPE newElement)
    {
        if (pos)
            Node(pos)->data = newElement;
    }
    void RemoveAt(POSITION position);

    // A NULL position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // The first element equal to searchValue after startAfter (from the head when NULL).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
    // The position of the nIndex-th element (0 is the head); NULL out of range.
    POSITION FindIndex(int nIndex) const;

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };
    static POSITION Pos(CNode* p) { return reinterpret_cast<POSITION>(p); }
    static CNode* Node(POSITION p) { return reinterpret_cast<CNode*>(p); }
    void Unlink(CNode* p);

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    int m_nCount = 0;
};

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Unlink(CNode* p)
{
    (p->pPrev ? p->pPrev->pNext : m_pHead) = p->pNext;
    (p->pNext ? p->pNext->pPrev : m_pTail) = p->pPrev;
    delete p;
    --m_nCount;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    if (m_pHead == nullptr)
        return TYPE();
    TYPE value(std::move(m_pHead->data));
    Unlink(m_pHead);
    return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    if (m_pTail == nullptr)
        return TYPE();
    TYPE value(std::move(m_pTail->data));
    Unlink(m_pTail);
    return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList)
{
    if (pNewList == nullptr)
        return;
    // Walk back from its tail for its original count: new heads are never revisited.
    CNode* p = pNewList->m_pTail;
    for (int n = pNewList->m_nCount; n > 0 && p != nullptr; --n) {
        CNode* prev = p->pPrev;
        AddHead(p->data);
        p = prev;
    }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList)
{
    if (pNewList == nullptr)
        return;
    CNode* p = pNewList->m_pHead;
    for (int n = pNewList->m_nCount; n > 0 && p != nullptr; --n) {
        CNode* next = p->pNext;
        AddTail(p->data);
        p = next;
    }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    CNode* p = m_pHead;
    while (p != nullptr) {
        CNode* next = p->pNext;
        delete p;
        p = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
TYPE& CList<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition)
{
    CNode* p = Node(rPosition);
    if (p == nullptr)
        return AfxCollectionScratch<TYPE>();
    rPosition = Pos(p->pNext);
    return p->data;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition) const
{
    CNode* p = Node(rPosition);
    if (p == nullptr)
        return TYPE();
    rPosition = Pos(p->pNext);
    return p->data;
}

template <class TYPE, class ARG_TYPE>
TYPE& CList<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition)
{
    CNode* p = Node(rPosition);
    if (p == nullptr)
        return AfxCollectionScratch<TYPE>();
    rPosition = Pos(p->pPrev);
    return p->data;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition) const
{
    CNode* p = Node(rPosition);
    if (p == nullptr)
        return TYPE();
    rPosition = Pos(p->pPrev);
    return p->data;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    if (position != nullptr)
        Unlink(Node(position));
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    CNode* next = Node(position);
    if (next == nullptr)
        next = m_pHead;
    CNode* p = new CNode{next, next ? next->pPrev : nullptr, TYPE(newElement)};
    (p->pPrev ? p->pPrev->pNext : m_pHead) = p;
    (next ? next->pPrev : m_pTail) = p;
    ++m_nCount;
    return Pos(p);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    CNode* prev = Node(position);
    if (prev == nullptr)
        prev = m_pTail;
    CNode* p = new CNode{prev ? prev->pNext : nullptr, prev, TYPE(newElement)};
    (p->pNext ? p->pNext->pPrev : m_pTail) = p;
    (prev ? prev->pNext : m_pHead) = p;
    ++m_nCount;
    return Pos(p);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    CNode* p = startAfter ? Node(startAfter)->pNext : m_pHead;
    for (; p != nullptr; p = p->pNext) {
        if (CompareElements(&p->data, &searchValue))
            return Pos(p);
    }
    return NULL;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return NULL;
    CNode* p = m_pHead;
    while (nIndex-- > 0)
        p = p->pNext;
    return Pos(p);
}

class CStringList : public CList<CString, const CString&> {
public:
    explicit CStringList(int nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};

class CPtrList : public CList<void*, void*> {
public:
    explicit CPtrList(int nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};
