// The serialisable containers of wide strings the application keeps its
// text arrays in: an array that grows like the framework's string array and a
// doubly linked list whose nodes come in blocks.
#pragma once

#include "platform/afx/AfxCore.h"
#include "platform/afx/AfxString.h"

class CArchive;

class CUStringArray : public CObject
{
    DECLARE_SERIAL(CUStringArray)

public:
    CUStringArray();
    ~CUStringArray() override;

    int GetSize() const { return m_nSize; }
    int GetAllocSize() const { return m_nMaxSize; }
    // growBy >= 0 is stored; size 0 frees everything; new elements are empty.
    void SetSize(int newSize, int growBy = -1);
    void SetAtGrow(int index, const CStringW& text);
    void SetAtGrowPtr(int index, const wchar_t* text);
    const CStringW& GetAt(int index) const;
    CStringW& operator[](int index);
    const CStringW& operator[](int index) const { return GetAt(index); }
    void RemoveAll() { SetSize(0); }

    // A load that fails leaves the archive failed and the array empty.
    void Serialize(CArchive& ar) override;

private:
    CStringW* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};

class CUStringList : public CObject
{
    DECLARE_SERIAL(CUStringList)

public:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        CStringW data;
    };

    explicit CUStringList(int blockSize = 10);
    ~CUStringList() override;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    CNode* GetHeadNode() const { return m_pNodeHead; }
    CNode* GetTailNode() const { return m_pNodeTail; }
    CNode* AddTail(const CStringW& text);
    // The narrow text converted with the system code page.
    CNode* AddTailA(const char* text);
    // The list must not be empty.
    CStringW RemoveHead();
    void RemoveAll();

    void Serialize(CArchive& ar) override;

private:
    CNode* NewNode(CNode* prev, CNode* next);
    void FreeNode(CNode* node);

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
    CNode* m_pNodeFree;
    struct SBlock* m_pBlocks;
    int m_nBlockSize;
};
