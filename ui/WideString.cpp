#include "platform/pch.h"

#include "ui/WideString.h"

#include <new>

#include "platform/afx/AfxArchive.h"

namespace
{
const int kMinGrowBy = 4;
const int kMaxGrowBy = 1024;
// No file of the client holds more strings than this; a larger count is a
// damaged file, refused before anything is allocated.
const DWORD_PTR kMaxArchivedStrings = 0x100000;
}  // namespace

IMPLEMENT_SERIAL(CUStringArray, CObject, 1)
IMPLEMENT_SERIAL(CUStringList, CObject, 1)

CUStringArray::CUStringArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}

CUStringArray::~CUStringArray() { SetSize(0); }

void CUStringArray::SetSize(int newSize, int growBy)
{
    AFX_ENSURE(newSize >= 0);
    if (growBy >= 0)
        m_nGrowBy = growBy;
    if (newSize == 0) {
        delete[] m_pData;
        m_pData = NULL;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (newSize <= m_nMaxSize) {
        // Dropped elements are released; revived ones start empty.
        for (int i = newSize; i < m_nSize; ++i)
            m_pData[i].Empty();
        m_nSize = newSize;
        return;
    }
    int grow = m_nGrowBy;
    if (grow == 0) {
        grow = m_nSize / 8;
        grow = grow < kMinGrowBy ? kMinGrowBy : (grow > kMaxGrowBy ? kMaxGrowBy : grow);
    }
    int newMax = m_pData == NULL ? (newSize > m_nGrowBy ? newSize : m_nGrowBy) : m_nMaxSize + grow;
    if (newMax < newSize)
        newMax = newSize;
    CStringW* data = new CStringW[newMax];
    for (int i = 0; i < m_nSize; ++i)
        data[i] = m_pData[i];
    delete[] m_pData;
    m_pData = data;
    m_nSize = newSize;
    m_nMaxSize = newMax;
}

void CUStringArray::SetAtGrow(int index, const CStringW& text)
{
    AFX_ENSURE(index >= 0);
    if (index >= m_nSize)
        SetSize(index + 1);
    m_pData[index] = text;
}

void CUStringArray::SetAtGrowPtr(int index, const wchar_t* text)
{
    SetAtGrow(index, CStringW(text));
}

const CStringW& CUStringArray::GetAt(int index) const
{
    AFX_ENSURE(index >= 0 && index < m_nSize);
    return m_pData[index];
}

CStringW& CUStringArray::operator[](int index)
{
    AFX_ENSURE(index >= 0 && index < m_nSize);
    return m_pData[index];
}

void CUStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_nSize);
        for (int i = 0; i < m_nSize; ++i)
            ArchiveWriteWideString(ar, m_pData[i]);
        return;
    }
    DWORD_PTR count = 0;
    SetSize(0);
    if (!ar.ReadCount(&count, kMaxArchivedStrings))
        return;
    SetSize((int)count);
    for (int i = 0; i < m_nSize; ++i) {
        if (!ArchiveReadWideString(ar, m_pData[i])) {
            SetSize(0);
            return;
        }
    }
}

// ---------------------------------------------------------------------------

struct SBlock
{
    SBlock* pNext;
};

CUStringList::CUStringList(int blockSize)
    : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_pNodeFree(NULL), m_pBlocks(NULL),
      m_nBlockSize(blockSize > 0 ? blockSize : 10)
{
}

CUStringList::~CUStringList() { RemoveAll(); }

CUStringList::CNode* CUStringList::NewNode(CNode* prev, CNode* next)
{
    if (m_pNodeFree == NULL) {
        // A block: its link, then block-size raw nodes chained into the free list.
        BYTE* raw = new BYTE[sizeof(SBlock) + sizeof(CNode) * m_nBlockSize];
        SBlock* block = reinterpret_cast<SBlock*>(raw);
        block->pNext = m_pBlocks;
        m_pBlocks = block;
        CNode* nodes = reinterpret_cast<CNode*>(raw + sizeof(SBlock));
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            nodes[i].pNext = m_pNodeFree;
            m_pNodeFree = &nodes[i];
        }
    }
    CNode* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    new (&node->data) CStringW();
    node->pPrev = prev;
    node->pNext = next;
    ++m_nCount;
    return node;
}

void CUStringList::FreeNode(CNode* node)
{
    node->data.~CStringW();
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    if (--m_nCount == 0)
        RemoveAll();
}

CUStringList::CNode* CUStringList::AddTail(const CStringW& text)
{
    CNode* node = NewNode(m_pNodeTail, NULL);
    node->data = text;
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return node;
}

CUStringList::CNode* CUStringList::AddTailA(const char* text)
{
    CStringW wide;
    if (text != NULL && *text != 0) {
        const int chars = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
        if (chars > 1) {
            wchar_t* p = wide.GetBufferSetLength(chars - 1);
            ::MultiByteToWideChar(CP_ACP, 0, text, -1, p, chars);
            wide.ReleaseBufferSetLength(chars - 1);
        }
    }
    return AddTail(wide);
}

CStringW CUStringList::RemoveHead()
{
    AFX_ENSURE(m_pNodeHead != NULL);
    CNode* old = m_pNodeHead;
    CStringW text = old->data;
    m_pNodeHead = old->pNext;
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = NULL;
    else
        m_pNodeTail = NULL;
    FreeNode(old);
    return text;
}

void CUStringList::RemoveAll()
{
    for (CNode* node = m_pNodeHead; node != NULL; node = node->pNext)
        node->data.~CStringW();
    m_pNodeHead = m_pNodeTail = m_pNodeFree = NULL;
    m_nCount = 0;
    while (m_pBlocks != NULL) {
        SBlock* next = m_pBlocks->pNext;
        delete[] reinterpret_cast<BYTE*>(m_pBlocks);
        m_pBlocks = next;
    }
}

void CUStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_nCount);
        for (CNode* node = m_pNodeHead; node != NULL; node = node->pNext)
            ArchiveWriteWideString(ar, node->data);
        return;
    }
    DWORD_PTR count = 0;
    if (!ar.ReadCount(&count, kMaxArchivedStrings))
        return;
    for (DWORD_PTR i = 0; i < count; ++i) {
        CStringW text;
        if (!ArchiveReadWideString(ar, text))
            return;
        AddTail(text);
    }
}
