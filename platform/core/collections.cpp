/*
 * Implements CStringList as a doubly linked list of separately allocated nodes, each POSITION
 * being a node pointer cast to the opaque type. Only InsertBefore, InsertAfter, RemoveAt and
 * RemoveAll change links, head, tail and count; the other adders and removers go through them.
 * Empty-list and null-position accesses are reported through AfxReportCollectionIndex and read a
 * per-thread dummy string.
 */
#include "platform/core/collections.h"

#include "platform/core/trace.h"

void AfxReportCollectionIndex(const char *pszClass, INT_PTR nIndex, INT_PTR nSize)
{
    AfxTrace(TraceLevel::Error, "%s: index %ld out of range (size %ld)", pszClass, long(nIndex),
             long(nSize));
}

struct CStringList::Node
{
    Node *pPrev = nullptr;
    Node *pNext = nullptr;
    CString data;
};

// Each node is allocated on its own, so the block size has no effect.
CStringList::CStringList(INT_PTR nBlockSize)
{
    (void)nBlockSize;
}

CStringList::~CStringList()
{
    RemoveAll();
}

// One string per thread serves every bad access; it is emptied on each call, so whatever was
// written through an earlier returned reference is gone at the next bad access.
CString &CStringList::Dummy() const
{
    static thread_local CString dummy;
    dummy.Empty();
    return dummy;
}

CString &CStringList::GetHead()
{
    if (m_pHead != nullptr)
        return m_pHead->data;
    AfxReportCollectionIndex("CStringList::GetHead", 0, 0);
    return Dummy();
}

const CString &CStringList::GetHead() const
{
    // Forwards to the non-const overload, which changes nothing but the dummy.
    return const_cast<CStringList *>(this)->GetHead();
}

CString &CStringList::GetTail()
{
    if (m_pTail != nullptr)
        return m_pTail->data;
    AfxReportCollectionIndex("CStringList::GetTail", 0, 0);
    return Dummy();
}

const CString &CStringList::GetTail() const
{
    return const_cast<CStringList *>(this)->GetTail();
}

CString CStringList::RemoveHead()
{
    if (m_pHead == nullptr) {
        AfxReportCollectionIndex("CStringList::RemoveHead", 0, 0);
        return CString();
    }
    // The value is moved out before RemoveAt frees the node holding it.
    CString value = std::move(m_pHead->data);
    RemoveAt(ToPos(m_pHead));
    return value;
}

CString CStringList::RemoveTail()
{
    if (m_pTail == nullptr) {
        AfxReportCollectionIndex("CStringList::RemoveTail", 0, 0);
        return CString();
    }
    CString value = std::move(m_pTail->data);
    RemoveAt(ToPos(m_pTail));
    return value;
}

POSITION CStringList::AddHead(const CString &newElement)
{
    return InsertBefore(nullptr, newElement);
}

void CStringList::AddHead(const CStringList *pNewList)
{
    if (pNewList == nullptr)
        return;
    // Walking from the tail keeps the order and also works when pNewList is this list.
    Node *node = pNewList->m_pTail;
    // The count is read once, so when pNewList is this list the copies added at the head are never
    // visited: [a,b] becomes [a,b,a,b].
    INT_PTR n = pNewList->m_nCount;
    for (; n > 0; --n, node = node->pPrev)
        AddHead(CString(node->data));
}

POSITION CStringList::AddTail(const CString &newElement)
{
    return InsertAfter(nullptr, newElement);
}

void CStringList::AddTail(const CStringList *pNewList)
{
    if (pNewList == nullptr)
        return;
    Node *node = pNewList->m_pHead;
    // As in AddHead, the count read once bounds the walk when pNewList is this list: [a,b] becomes
    // [a,b,a,b].
    INT_PTR n = pNewList->m_nCount;
    for (; n > 0; --n, node = node->pNext)
        AddTail(CString(node->data));
}

void CStringList::RemoveAll()
{
    while (m_pHead != nullptr) {
        Node *next = m_pHead->pNext;
        delete m_pHead;
        m_pHead = next;
    }
    m_pTail = nullptr;
    m_nCount = 0;
}

POSITION CStringList::GetHeadPosition() const
{
    return ToPos(m_pHead);
}

POSITION CStringList::GetTailPosition() const
{
    return ToPos(m_pTail);
}

CString &CStringList::GetNext(POSITION &rPosition)
{
    Node *node = ToNode(rPosition);
    if (node == nullptr) {
        // A position has no index, so -1 is reported.
        AfxReportCollectionIndex("CStringList::GetNext", -1, m_nCount);
        return Dummy();
    }
    rPosition = ToPos(node->pNext);
    return node->data;
}

const CString &CStringList::GetNext(POSITION &rPosition) const
{
    return const_cast<CStringList *>(this)->GetNext(rPosition);
}

CString &CStringList::GetPrev(POSITION &rPosition)
{
    Node *node = ToNode(rPosition);
    if (node == nullptr) {
        AfxReportCollectionIndex("CStringList::GetPrev", -1, m_nCount);
        return Dummy();
    }
    rPosition = ToPos(node->pPrev);
    return node->data;
}

const CString &CStringList::GetPrev(POSITION &rPosition) const
{
    return const_cast<CStringList *>(this)->GetPrev(rPosition);
}

CString &CStringList::GetAt(POSITION position)
{
    Node *node = ToNode(position);
    if (node == nullptr) {
        AfxReportCollectionIndex("CStringList::GetAt", -1, m_nCount);
        return Dummy();
    }
    return node->data;
}

const CString &CStringList::GetAt(POSITION position) const
{
    return const_cast<CStringList *>(this)->GetAt(position);
}

void CStringList::SetAt(POSITION pos, const CString &newElement)
{
    if (Node *node = ToNode(pos))
        node->data = newElement;
    else
        AfxReportCollectionIndex("CStringList::SetAt", -1, m_nCount);
}

// A node without a predecessor is the head and one without a successor the tail, so removing the
// only node leaves both null. Only a null position is caught; any other must belong to this list.
void CStringList::RemoveAt(POSITION position)
{
    Node *node = ToNode(position);
    if (node == nullptr) {
        AfxReportCollectionIndex("CStringList::RemoveAt", -1, m_nCount);
        return;
    }
    (node->pPrev != nullptr ? node->pPrev->pNext : m_pHead) = node->pNext;
    (node->pNext != nullptr ? node->pNext->pPrev : m_pTail) = node->pPrev;
    delete node;
    --m_nCount;
}

POSITION CStringList::InsertBefore(POSITION position, const CString &newElement)
{
    // A null position inserts before the head; in an empty list next and m_pTail are both null, so
    // the node becomes both head and tail.
    Node *next = position != nullptr ? ToNode(position) : m_pHead;
    Node *node = new Node{next != nullptr ? next->pPrev : m_pTail, next, newElement};
    (node->pPrev != nullptr ? node->pPrev->pNext : m_pHead) = node;
    (next != nullptr ? next->pPrev : m_pTail) = node;
    ++m_nCount;
    return ToPos(node);
}

POSITION CStringList::InsertAfter(POSITION position, const CString &newElement)
{
    Node *prev = position != nullptr ? ToNode(position) : m_pTail;
    Node *node = new Node{prev, prev != nullptr ? prev->pNext : m_pHead, newElement};
    (node->pNext != nullptr ? node->pNext->pPrev : m_pTail) = node;
    (prev != nullptr ? prev->pNext : m_pHead) = node;
    ++m_nCount;
    return ToPos(node);
}

POSITION CStringList::Find(const char *searchValue, POSITION startAfter) const
{
    // startAfter is dereferenced without a check, so it must be a live position of this list.
    Node *node = startAfter != nullptr ? ToNode(startAfter)->pNext : m_pHead;
    for (; node != nullptr; node = node->pNext) {
        if (node->data == searchValue)
            return ToPos(node);
    }
    return nullptr;
}

POSITION CStringList::FindIndex(INT_PTR nIndex) const
{
    // The range check guarantees the walk, linear in nIndex, never meets a null node.
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    Node *node = m_pHead;
    while (nIndex-- > 0)
        node = node->pNext;
    return ToPos(node);
}
