#include "engine/device/LinkedList.h"

CLinkedListItem* CLinkedListItem::InsertBefore(CLinkedListItem* item)
{
    CLinkedListItem* prev = m_pPrev;
    item->m_pPrev = prev;
    item->m_pNext = this;
    if (prev)
        prev->m_pNext = item;
    m_pPrev = item;
    return prev;
}

void CLinkedListItem::InsertAfter(CLinkedListItem* item)
{
    CLinkedListItem* next = m_pNext;
    item->m_pPrev = this;
    item->m_pNext = next;
    if (next)
        next->m_pPrev = item;
    m_pNext = item;
}

void CLinkedListItem::Remove()
{
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    m_pPrev = NULL;
    m_pNext = NULL;
}

void CLinkedListItem::LinkSentinels(CLinkedListItem* head, CLinkedListItem* tail)
{
    head->m_pPrev = NULL;
    head->m_pNext = tail;
    tail->m_pPrev = head;
    tail->m_pNext = NULL;
}
