// The engine's intrusive doubly linked list link. A list is two sentinel
// links (head and tail) linked to each other; items lie between them.
#pragma once

class CLinkedListItem
{
public:
    CLinkedListItem() : m_pPrev(NULL), m_pNext(NULL) {}
    ~CLinkedListItem() { Remove(); }

    // Links item between this item's prev and this item; returns the former prev.
    CLinkedListItem* InsertBefore(CLinkedListItem* item);
    // Links item between this item and its next.
    void InsertAfter(CLinkedListItem* item);
    // Makes the neighbours point at each other and clears both links.
    void Remove();

    // Links two sentinels to each other (an empty list).
    static void LinkSentinels(CLinkedListItem* head, CLinkedListItem* tail);

    BOOL IsLinked() const { return m_pPrev != NULL || m_pNext != NULL; }
    CLinkedListItem* GetPrev() const { return m_pPrev; }
    CLinkedListItem* GetNext() const { return m_pNext; }

    CLinkedListItem* m_pPrev;
    CLinkedListItem* m_pNext;

private:
    CLinkedListItem(const CLinkedListItem&);
    CLinkedListItem& operator=(const CLinkedListItem&);
};
