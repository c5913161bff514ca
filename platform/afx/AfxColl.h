// Collections of the framework layer: CArray, CList, CMap, the typed pointer
// wrappers and the classic named collections built on them.
//
// Elements are real C++ objects: they are constructed, moved and destroyed
// properly (never moved with memcpy), so any copyable type may be stored.
// Out-of-range indices and the head/tail of an empty list throw
// CInvalidArgException* instead of touching memory outside the data.
//
// CMap hashing, which fixes the order of a walk:
//   integral, enum and pointer keys: k is taken as a signed 32-bit value (the
//   low 32 bits of wider keys and pointers), then the Park-Miller step
//   h = (k mod 127773) * 16807 - (k div 127773) * 2836, with C's truncating
//   division, plus 0x7FFFFFFF when h is negative. A negative key thus gives
//   a negative remainder and quotient and always lands in the "plus
//   0x7FFFFFFF" branch (for example -1 hashes to 2147466840).
//   strings (char*, wchar_t*, CString, CStringW): h = h * 33 + c over the
//   characters, chars taken as signed (sign-extended) bytes, wchar_t as
//   unsigned 16-bit values.
// The bucket is h % GetHashTableSize() (17 unless InitHashTable says
// otherwise); a new entry goes to the head of its bucket's chain, and a walk
// visits buckets 0..n-1, each chain from its head.
#pragma once

#include "platform/afx/AfxCore.h"
#include "platform/afx/AfxString.h"

#include <type_traits>
#include <utility>

// ---------------------------------------------------------------------------
// Element helpers (overridable by specialisation, as in the original).
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    return *pElement1 == *pElement2;
}

namespace afx_detail {
inline UINT ParkMillerHash(LONG k) {
    LONG quot = k / 127773;
    LONG rem = k % 127773;
    LONG h = 16807 * rem - 2836 * quot;
    if (h < 0) h += 0x7FFFFFFF;
    return (UINT)h;
}
inline UINT StringHash(const char* key) {
    UINT nHash = 0;
    if (key != NULL)
        while (*key) nHash = (nHash << 5) + nHash + (UINT)(int)(signed char)*key++;
    return nHash;
}
inline UINT StringHash(const wchar_t* key) {
    UINT nHash = 0;
    if (key != NULL)
        while (*key) nHash = (nHash << 5) + nHash + (UINT)(unsigned short)*key++;
    return nHash;
}
inline UINT HashOf(const char* key) { return StringHash(key); }
inline UINT HashOf(char* key) { return StringHash(key); }
inline UINT HashOf(const wchar_t* key) { return StringHash(key); }
inline UINT HashOf(wchar_t* key) { return StringHash(key); }
inline UINT HashOf(const CStringT<char>& key) { return StringHash(key.GetString()); }
inline UINT HashOf(const CStringT<wchar_t>& key) { return StringHash(key.GetString()); }
template <class T>
inline UINT HashOf(T* key) { return ParkMillerHash((LONG)(DWORD)(UINT_PTR)key); }
template <class T, typename std::enable_if<std::is_integral<T>::value || std::is_enum<T>::value, int>::type = 0>
inline UINT HashOf(T key) { return ParkMillerHash((LONG)(DWORD)(ULONGLONG)(LONGLONG)key); }
}  // namespace afx_detail

// Specialise HashKey<YourArgKey> for other key types.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key) {
    return afx_detail::HashOf(key);
}

// ---------------------------------------------------------------------------
// CArray
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    CArray(const CArray& src) : CObject(), m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) { Copy(src); }
    CArray& operator=(const CArray& src) { if (this != &src) Copy(src); return *this; }
    ~CArray() { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // New elements are value-initialised (zero for plain types).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { AFX_ENSURE(nIndex >= 0 && nIndex < m_nSize); return m_pData[nIndex]; }
    TYPE& GetAt(INT_PTR nIndex) { AFX_ENSURE(nIndex >= 0 && nIndex < m_nSize); return m_pData[nIndex]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { AFX_ENSURE(nIndex >= 0 && nIndex < m_nSize); m_pData[nIndex] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement) { INT_PTR nIndex = m_nSize; SetAtGrow(nIndex, newElement); return nIndex; }
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

    // Inserting past the end grows the array (value-initialised gap).
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

protected:
    TYPE* m_pData;
    INT_PTR m_nSize;
    INT_PTR m_nMaxSize;
    INT_PTR m_nGrowBy;

private:
    static TYPE* Allocate(INT_PTR n) { return static_cast<TYPE*>(::operator new(sizeof(TYPE) * (size_t)n)); }
    void Reallocate(INT_PTR nNewMax);  // moves the live elements into a block of nNewMax
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax) {
    TYPE* pNewData = nNewMax > 0 ? Allocate(nNewMax) : NULL;
    for (INT_PTR i = 0; i < m_nSize; ++i) {
        ::new (static_cast<void*>(pNewData + i)) TYPE(std::move(m_pData[i]));
        m_pData[i].~TYPE();
    }
    ::operator delete(m_pData);
    m_pData = pNewData;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
    AFX_ENSURE(nNewSize >= 0);
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
    if (nNewSize == 0) {
        for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i].~TYPE();
        ::operator delete(m_pData);
        m_pData = NULL;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (nNewSize > m_nMaxSize) {
        INT_PTR nGrow = m_nGrowBy;
        if (nGrow == 0) {
            nGrow = m_nSize / 8;
            nGrow = (nGrow < 4) ? 4 : ((nGrow > 1024) ? 1024 : nGrow);
        }
        INT_PTR nNewMax = (m_pData == NULL) ? nNewSize
                          : ((nNewSize < m_nMaxSize + nGrow) ? m_nMaxSize + nGrow : nNewSize);
        Reallocate(nNewMax);
    }
    for (INT_PTR i = m_nSize; i < nNewSize; ++i) ::new (static_cast<void*>(m_pData + i)) TYPE();
    for (INT_PTR i = nNewSize; i < m_nSize; ++i) m_pData[i].~TYPE();
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
    if (m_nSize != m_nMaxSize) Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    AFX_ENSURE(nIndex >= 0);
    if (nIndex >= m_nSize) {
        // newElement may live inside this array: copy it before growing.
        TYPE temp(newElement);
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(temp);
    } else {
        m_pData[nIndex] = newElement;
    }
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    INT_PTR nOldSize = m_nSize;
    if (this == &src) {
        CArray copy(src);
        return Append(copy);
    }
    SetSize(m_nSize + src.m_nSize, -1);
    for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (this == &src) return;
    SetSize(src.m_nSize, -1);
    for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
    AFX_ENSURE(nIndex >= 0 && nCount > 0);
    TYPE temp(newElement);  // newElement may live inside this array
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = temp;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, CArray* pNewArray) {
    AFX_ENSURE(pNewArray != NULL && nStartIndex >= 0);
    if (pNewArray->GetSize() <= 0) return;
    CArray copy(*pNewArray);  // the source may be this array
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (INT_PTR i = 1; i < copy.GetSize(); ++i) m_pData[nStartIndex + i] = copy.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    AFX_ENSURE(nIndex >= 0 && nCount >= 0 && nCount <= m_nSize - nIndex);
    if (nCount == 0) return;
    for (INT_PTR i = nIndex; i + nCount < m_nSize; ++i) m_pData[i] = std::move(m_pData[i + nCount]);
    for (INT_PTR i = m_nSize - nCount; i < m_nSize; ++i) m_pData[i].~TYPE();
    m_nSize -= nCount;
}

// ---------------------------------------------------------------------------
// CList: doubly linked; a POSITION is a node.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
        explicit CNode(ARG_TYPE value) : pNext(NULL), pPrev(NULL), data(value) {}
    };

public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    explicit CList(INT_PTR nBlockSize = 10) : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_nBlockSize(nBlockSize) {}
    CList(const CList& src) : CObject(), m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_nBlockSize(src.m_nBlockSize) { AddTailCopy(src); }
    CList& operator=(const CList& src) { if (this != &src) { RemoveAll(); AddTailCopy(src); } return *this; }
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { AFX_ENSURE(m_pNodeHead != NULL); return m_pNodeHead->data; }
    const TYPE& GetHead() const { AFX_ENSURE(m_pNodeHead != NULL); return m_pNodeHead->data; }
    TYPE& GetTail() { AFX_ENSURE(m_pNodeTail != NULL); return m_pNodeTail->data; }
    const TYPE& GetTail() const { AFX_ENSURE(m_pNodeTail != NULL); return m_pNodeTail->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(NULL, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(NULL, newElement); }
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    TYPE& GetNext(POSITION& rPosition) { CNode* p = Node(rPosition); rPosition = (POSITION)p->pNext; return p->data; }
    const TYPE& GetNext(POSITION& rPosition) const { CNode* p = Node(rPosition); rPosition = (POSITION)p->pNext; return p->data; }
    TYPE& GetPrev(POSITION& rPosition) { CNode* p = Node(rPosition); rPosition = (POSITION)p->pPrev; return p->data; }
    const TYPE& GetPrev(POSITION& rPosition) const { CNode* p = Node(rPosition); rPosition = (POSITION)p->pPrev; return p->data; }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
    void RemoveAt(POSITION position);

    // NULL position: InsertBefore adds at the head, InsertAfter at the tail.
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // Searches after startAfter (from the head when NULL); NULL when absent.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
    // NULL when nIndex is negative or too large.
    POSITION FindIndex(INT_PTR nIndex) const;

protected:
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    INT_PTR m_nCount;
    INT_PTR m_nBlockSize;

private:
    static CNode* Node(POSITION pos) { AFX_ENSURE(pos != NULL); return reinterpret_cast<CNode*>(pos); }
    void AddTailCopy(const CList& src) {
        for (CNode* p = src.m_pNodeHead; p != NULL; p = p->pNext) AddTail(p->data);
    }
};

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
    AFX_ENSURE(m_pNodeHead != NULL);
    TYPE value(std::move(m_pNodeHead->data));
    RemoveAt((POSITION)m_pNodeHead);
    return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
    AFX_ENSURE(m_pNodeTail != NULL);
    TYPE value(std::move(m_pNodeTail->data));
    RemoveAt((POSITION)m_pNodeTail);
    return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList) {
    AFX_ENSURE(pNewList != NULL);
    CList copy(*pNewList);  // the source may be this list
    for (CNode* p = copy.m_pNodeTail; p != NULL; p = p->pPrev) AddHead(p->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList) {
    AFX_ENSURE(pNewList != NULL);
    CList copy(*pNewList);
    AddTailCopy(copy);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
    CNode* p = m_pNodeHead;
    while (p != NULL) {
        CNode* pNext = p->pNext;
        delete p;
        p = pNext;
    }
    m_pNodeHead = m_pNodeTail = NULL;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
    CNode* p = Node(position);
    if (p->pPrev != NULL) p->pPrev->pNext = p->pNext; else m_pNodeHead = p->pNext;
    if (p->pNext != NULL) p->pNext->pPrev = p->pPrev; else m_pNodeTail = p->pPrev;
    delete p;
    --m_nCount;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
    CNode* pNew = new CNode(newElement);
    CNode* pOld = reinterpret_cast<CNode*>(position);
    if (pOld == NULL) pOld = m_pNodeHead;
    if (pOld == NULL) {
        m_pNodeHead = m_pNodeTail = pNew;
    } else {
        pNew->pPrev = pOld->pPrev;
        pNew->pNext = pOld;
        if (pOld->pPrev != NULL) pOld->pPrev->pNext = pNew; else m_pNodeHead = pNew;
        pOld->pPrev = pNew;
    }
    ++m_nCount;
    return (POSITION)pNew;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
    CNode* pNew = new CNode(newElement);
    CNode* pOld = reinterpret_cast<CNode*>(position);
    if (pOld == NULL) pOld = m_pNodeTail;
    if (pOld == NULL) {
        m_pNodeHead = m_pNodeTail = pNew;
    } else {
        pNew->pNext = pOld->pNext;
        pNew->pPrev = pOld;
        if (pOld->pNext != NULL) pOld->pNext->pPrev = pNew; else m_pNodeTail = pNew;
        pOld->pNext = pNew;
    }
    ++m_nCount;
    return (POSITION)pNew;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
    CNode* p = (startAfter == NULL) ? m_pNodeHead : reinterpret_cast<CNode*>(startAfter)->pNext;
    for (; p != NULL; p = p->pNext)
        if (CompareElements(&p->data, &searchValue)) return (POSITION)p;
    return NULL;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return NULL;
    CNode* p = m_pNodeHead;
    while (nIndex-- > 0) p = p->pNext;
    return (POSITION)p;
}

// ---------------------------------------------------------------------------
// CMap
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    class CPair {
    public:
        const KEY key;
        VALUE value;
    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    class CAssoc : public CPair {
    public:
        CAssoc* pNext;
        UINT nHashValue;  // HashKey of the key, before the modulo
        explicit CAssoc(ARG_KEY keyval) : CPair(keyval), pNext(NULL), nHashValue(0) {}
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10)
        : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_nBlockSize(nBlockSize) {}
    CMap(const CMap& src) : CObject(), m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_nBlockSize(src.m_nBlockSize) { CopyFrom(src); }
    CMap& operator=(const CMap& src) { if (this != &src) { RemoveAll(); CopyFrom(src); } return *this; }
    ~CMap() { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        UINT nBucket, nHash;
        CAssoc* p = GetAssocAt(key, nBucket, nHash);
        if (p == NULL) return FALSE;
        rValue = p->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { UINT b, h; return GetAssocAt(key, b, h); }
    CPair* PLookup(ARG_KEY key) { UINT b, h; return GetAssocAt(key, b, h); }

    // Adds the key with a value-initialised value when it is missing.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return (m_nCount == 0) ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
    const CPair* PGetFirstAssoc() const { return FirstAssoc(); }
    CPair* PGetFirstAssoc() { return FirstAssoc(); }
    const CPair* PGetNextAssoc(const CPair* pAssocRet) const { return NextAssoc(static_cast<const CAssoc*>(pAssocRet)); }
    CPair* PGetNextAssoc(const CPair* pAssocRet) { return NextAssoc(static_cast<const CAssoc*>(pAssocRet)); }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the bucket count; entries already present are redistributed.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

protected:
    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    INT_PTR m_nCount;
    INT_PTR m_nBlockSize;

    CAssoc* GetAssocAt(ARG_KEY key, UINT& nBucket, UINT& nHashValue) const;

private:
    CAssoc* FirstAssoc() const;
    CAssoc* NextAssoc(const CAssoc* pAssoc) const;
    void AllocTable(UINT hashSize);
    void CopyFrom(const CMap& src);
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::AllocTable(UINT hashSize) {
    m_pHashTable = new CAssoc*[hashSize];
    for (UINT i = 0; i < hashSize; ++i) m_pHashTable[i] = NULL;
    m_nHashTableSize = hashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow) {
    if (hashSize == 0) hashSize = 1;
    CAssoc** pOld = m_pHashTable;
    UINT nOldSize = m_nHashTableSize;
    m_pHashTable = NULL;
    m_nHashTableSize = hashSize;
    if (bAllocNow || pOld != NULL) AllocTable(hashSize);
    if (pOld == NULL) return;
    // Redistribute bucket by bucket, keeping each chain's relative order.
    for (UINT b = 0; b < nOldSize; ++b) {
        CAssoc* p = pOld[b];
        CAssoc* pRev = NULL;
        while (p != NULL) { CAssoc* n = p->pNext; p->pNext = pRev; pRev = p; p = n; }
        for (p = pRev; p != NULL;) {
            CAssoc* n = p->pNext;
            UINT nBucket = p->nHashValue % m_nHashTableSize;
            p->pNext = m_pHashTable[nBucket];
            m_pHashTable[nBucket] = p;
            p = n;
        }
    }
    delete[] pOld;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nBucket, UINT& nHashValue) const {
    nHashValue = HashKey<ARG_KEY>(key);
    nBucket = nHashValue % m_nHashTableSize;
    if (m_pHashTable == NULL) return NULL;
    for (CAssoc* p = m_pHashTable[nBucket]; p != NULL; p = p->pNext)
        if (p->nHashValue == nHashValue && CompareElements(&p->key, &key)) return p;
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
    UINT nBucket, nHashValue;
    CAssoc* p = GetAssocAt(key, nBucket, nHashValue);
    if (p != NULL) return p->value;
    if (m_pHashTable == NULL) AllocTable(m_nHashTableSize);
    p = new CAssoc(key);
    p->nHashValue = nHashValue;
    p->pNext = m_pHashTable[nBucket];
    m_pHashTable[nBucket] = p;
    ++m_nCount;
    return p->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
    if (m_pHashTable == NULL) return FALSE;
    UINT nHashValue = HashKey<ARG_KEY>(key);
    CAssoc** ppPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
    for (CAssoc* p = *ppPrev; p != NULL; p = p->pNext) {
        if (p->nHashValue == nHashValue && CompareElements(&p->key, &key)) {
            *ppPrev = p->pNext;
            delete p;
            --m_nCount;
            return TRUE;
        }
        ppPrev = &p->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
    if (m_pHashTable != NULL) {
        for (UINT b = 0; b < m_nHashTableSize; ++b) {
            CAssoc* p = m_pHashTable[b];
            while (p != NULL) { CAssoc* n = p->pNext; delete p; p = n; }
        }
        delete[] m_pHashTable;
        m_pHashTable = NULL;
    }
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstAssoc() const {
    if (m_pHashTable == NULL) return NULL;
    for (UINT b = 0; b < m_nHashTableSize; ++b)
        if (m_pHashTable[b] != NULL) return m_pHashTable[b];
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NextAssoc(const CAssoc* pAssoc) const {
    if (pAssoc == NULL) return NULL;
    if (pAssoc->pNext != NULL) return pAssoc->pNext;
    for (UINT b = pAssoc->nHashValue % m_nHashTableSize + 1; b < m_nHashTableSize; ++b)
        if (m_pHashTable[b] != NULL) return m_pHashTable[b];
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    AFX_ENSURE(rNextPosition != NULL && m_pHashTable != NULL);
    CAssoc* p = (rNextPosition == BEFORE_START_POSITION) ? FirstAssoc() : reinterpret_cast<CAssoc*>(rNextPosition);
    AFX_ENSURE(p != NULL);
    rKey = p->key;
    rValue = p->value;
    rNextPosition = (POSITION)NextAssoc(p);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CopyFrom(const CMap& src) {
    m_nHashTableSize = src.m_nHashTableSize;
    if (src.m_pHashTable == NULL) return;
    AllocTable(src.m_nHashTableSize);
    for (UINT b = 0; b < m_nHashTableSize; ++b) {
        CAssoc** ppTail = &m_pHashTable[b];
        for (CAssoc* s = src.m_pHashTable[b]; s != NULL; s = s->pNext) {
            CAssoc* p = new CAssoc(s->key);
            p->value = s->value;
            p->nHashValue = s->nHashValue;
            *ppTail = p;
            ppTail = &p->pNext;
            ++m_nCount;
        }
    }
}

// ---------------------------------------------------------------------------
// Named collections. They are classes (not typedefs) so that they can be
// forward-declared.
class CObArray : public CArray<CObject*, CObject*> { DECLARE_DYNAMIC(CObArray) };
class CPtrArray : public CArray<void*, void*> { DECLARE_DYNAMIC(CPtrArray) };
class CByteArray : public CArray<BYTE, BYTE> { DECLARE_DYNAMIC(CByteArray) };
class CWordArray : public CArray<WORD, WORD> { DECLARE_DYNAMIC(CWordArray) };
class CDWordArray : public CArray<DWORD, DWORD> { DECLARE_DYNAMIC(CDWordArray) };
class CUIntArray : public CArray<UINT, UINT> { DECLARE_DYNAMIC(CUIntArray) };
class CStringArray : public CArray<CString, const CString&> { DECLARE_DYNAMIC(CStringArray) };

class CObList : public CList<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};
class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};
class CStringList : public CList<CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};

#define AFX_DECLARE_NAMED_MAP(name, K, AK, V, AV)                                \
    class name : public CMap<K, AK, V, AV> {                                      \
        DECLARE_DYNAMIC(name)                                                     \
    public:                                                                       \
        explicit name(INT_PTR nBlockSize = 10) : CMap<K, AK, V, AV>(nBlockSize) {} \
    };
AFX_DECLARE_NAMED_MAP(CMapPtrToPtr, void*, void*, void*, void*)
AFX_DECLARE_NAMED_MAP(CMapPtrToWord, void*, void*, WORD, WORD)
AFX_DECLARE_NAMED_MAP(CMapWordToPtr, WORD, WORD, void*, void*)
AFX_DECLARE_NAMED_MAP(CMapWordToOb, WORD, WORD, CObject*, CObject*)
AFX_DECLARE_NAMED_MAP(CMapStringToPtr, CString, LPCSTR, void*, void*)
AFX_DECLARE_NAMED_MAP(CMapStringToOb, CString, LPCSTR, CObject*, CObject*)
AFX_DECLARE_NAMED_MAP(CMapStringToString, CString, LPCSTR, CString, LPCSTR)
#undef AFX_DECLARE_NAMED_MAP

// ---------------------------------------------------------------------------
// Typed pointer wrappers over the pointer collections.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
    const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::operator[](nIndex)); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
        return BASE_CLASS::Lookup(key, reinterpret_cast<typename BASE_CLASS::BASE_VALUE&>(rValue));
    }
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) {
        return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key));
    }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
        BASE_CLASS::GetNextAssoc(rPosition, reinterpret_cast<typename BASE_CLASS::BASE_KEY&>(rKey),
                                 reinterpret_cast<typename BASE_CLASS::BASE_VALUE&>(rValue));
    }
};
