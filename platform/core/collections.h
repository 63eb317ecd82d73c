#pragma once
// The collection classes of the program's framework: growable arrays and a string list with
// POSITION handles. An index or position out of range logs an error and is ignored (reads give
// a default value) instead of crashing.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// An opaque handle to an element of a list; nullptr ends an iteration.
struct POSITION__;
using POSITION = POSITION__ *;
#define BEFORE_START_POSITION ((POSITION)-1L)

// Logs one error line for a bad index into a collection.
void AfxReportCollectionIndex(const char *pszClass, INT_PTR nIndex, INT_PTR nSize);

template <class TYPE, class ARG_TYPE = const TYPE &> class CArray
{
public:
    CArray() = default;

    INT_PTR GetSize() const { return INT_PTR(m_data.size()); }
    INT_PTR GetCount() const { return INT_PTR(m_data.size()); }
    INT_PTR GetUpperBound() const { return INT_PTR(m_data.size()) - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }

    // nGrowBy is accepted for compatibility; growth is the vector's.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        (void)nGrowBy;
        m_data.resize(size_t(std::max<INT_PTR>(nNewSize, 0)));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE &GetAt(INT_PTR nIndex) const { return At(nIndex); }
    TYPE &GetAt(INT_PTR nIndex) { return At(nIndex); }
    TYPE &ElementAt(INT_PTR nIndex) { return At(nIndex); }
    const TYPE &ElementAt(INT_PTR nIndex) const { return At(nIndex); }
    const TYPE &operator[](INT_PTR nIndex) const { return At(nIndex); }
    TYPE &operator[](INT_PTR nIndex) { return At(nIndex); }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (Valid(nIndex))
            m_data[size_t(nIndex)] = newElement;
    }
    // Grows the array as needed to hold nIndex.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            return (void)Valid(nIndex);
        if (nIndex >= GetSize())
            m_data.resize(size_t(nIndex) + 1);
        m_data[size_t(nIndex)] = newElement;
    }
    const TYPE *GetData() const { return m_data.data(); }
    TYPE *GetData() { return m_data.data(); }

    // Returns the index of the new element.
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetUpperBound();
    }
    // Returns the old size.
    INT_PTR Append(const CArray &src)
    {
        INT_PTR nOldSize = GetSize();
        if (&src == this) {
            std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return nOldSize;
    }
    void Copy(const CArray &src)
    {
        if (&src != this)
            m_data = src.m_data;
    }
    // An index past the end grows the array to it first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0)
            return (void)(nIndex < 0 && Valid(nIndex));
        TYPE value = newElement;
        if (nIndex > GetSize())
            m_data.resize(size_t(nIndex));
        m_data.insert(m_data.begin() + nIndex, size_t(nCount), value);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray *pNewArray)
    {
        if (pNewArray == nullptr || nStartIndex < 0)
            return (void)(nStartIndex < 0 && Valid(nStartIndex));
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize())
            m_data.resize(size_t(nStartIndex));
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    // Removes up to nCount elements from nIndex.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (!Valid(nIndex) || nCount <= 0)
            return;
        INT_PTR nEnd = std::min(GetSize(), nIndex + nCount);
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nEnd);
    }

private:
    bool Valid(INT_PTR nIndex) const
    {
        if (nIndex >= 0 && nIndex < GetSize())
            return true;
        AfxReportCollectionIndex("CArray", nIndex, GetSize());
        return false;
    }
    TYPE &At(INT_PTR nIndex)
    {
        if (Valid(nIndex))
            return m_data[size_t(nIndex)];
        static thread_local TYPE dummy;
        dummy = TYPE();
        return dummy;
    }
    const TYPE &At(INT_PTR nIndex) const { return const_cast<CArray *>(this)->At(nIndex); }

    std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString &>
{};

class CUIntArray : public CArray<UINT, UINT>
{};

class CDWordArray : public CArray<DWORD, DWORD>
{};

// A doubly linked list of strings; a POSITION stays valid until its element is removed.
class CStringList
{
public:
    explicit CStringList(INT_PTR nBlockSize = 10);
    CStringList(const CStringList &) = delete;
    CStringList &operator=(const CStringList &) = delete;
    ~CStringList();

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Head and tail of an empty list log an error and read an empty string.
    CString &GetHead();
    const CString &GetHead() const;
    CString &GetTail();
    const CString &GetTail() const;
    CString RemoveHead();
    CString RemoveTail();

    POSITION AddHead(const CString &newElement);
    void AddHead(const CStringList *pNewList);
    POSITION AddTail(const CString &newElement);
    void AddTail(const CStringList *pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // Return the element at rPosition and move rPosition on (nullptr past the end).
    CString &GetNext(POSITION &rPosition);
    const CString &GetNext(POSITION &rPosition) const;
    CString &GetPrev(POSITION &rPosition);
    const CString &GetPrev(POSITION &rPosition) const;

    CString &GetAt(POSITION position);
    const CString &GetAt(POSITION position) const;
    void SetAt(POSITION pos, const CString &newElement);
    void RemoveAt(POSITION position);

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, const CString &newElement);
    POSITION InsertAfter(POSITION position, const CString &newElement);

    // Exact (case-sensitive) match, searching after startAfter or from the head.
    POSITION Find(const char *searchValue, POSITION startAfter = nullptr) const;
    // Position of the zero-based index, or nullptr when out of range.
    POSITION FindIndex(INT_PTR nIndex) const;

private:
    struct Node;
    static Node *ToNode(POSITION pos) { return reinterpret_cast<Node *>(pos); }
    static POSITION ToPos(Node *node) { return reinterpret_cast<POSITION>(node); }
    CString &Dummy() const;

    Node *m_pHead = nullptr;
    Node *m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

// A linked list of values with POSITION handles: what the program asks of the framework's list
// template. A position stays valid until its element is removed.
template <class TYPE, class ARG_TYPE = const TYPE &> class CList
{
public:
    CList() = default;
    CList(const CList &) = delete;
    CList &operator=(const CList &) = delete;
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    POSITION AddTail(ARG_TYPE newElement)
    {
        Node *node = new Node{nullptr, TYPE(newElement)};
        (m_pTail ? m_pTail->pNext : m_pHead) = node;
        m_pTail = node;
        ++m_nCount;
        return ToPos(node);
    }
    void RemoveAll()
    {
        while (m_pHead)
            delete std::exchange(m_pHead, m_pHead->pNext);
        m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return ToPos(m_pHead); }
    // The element at rPosition; rPosition moves on (nullptr past the end).
    TYPE &GetNext(POSITION &rPosition)
    {
        Node *node = ToNode(rPosition);
        rPosition = ToPos(node->pNext);
        return node->data;
    }
    const TYPE &GetNext(POSITION &rPosition) const
    {
        return const_cast<CList *>(this)->GetNext(rPosition);
    }

private:
    struct Node
    {
        Node *pNext;
        TYPE data;
    };
    static Node *ToNode(POSITION pos) { return reinterpret_cast<Node *>(pos); }
    static POSITION ToPos(Node *node) { return reinterpret_cast<POSITION>(node); }

    Node *m_pHead = nullptr;
    Node *m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};
