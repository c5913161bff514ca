#include "platform/pch.h"

#include "detailinfo/DetailInfo.h"

#include "detailinfo/DetailPanel.h"
#include "world/services/ServiceCallObserver.h"

void CreateDetailInfo(CDetailPanel* holder, int kind, const RECT* anchor, const CDetailInfoBase::CDetailData* record,
                      const CDetailOwnerKey* owner)
{
    if (holder == NULL || anchor == NULL || record == NULL)
        return;
    if (holder->m_bShown)
        holder->Release();
    holder->m_bShown = TRUE;
    holder->m_nKind = kind;
    holder->m_rcAnchor = *anchor;
    holder->m_dwValue = record->GetFirstValue();
    if (owner != NULL)
        holder->m_ownerKey = *owner;
    else
        holder->m_ownerKey.Clear();
    NotifyServiceCall("DetailPanel.Create(%d,%lu,%ld,%ld,%ld,%ld)", kind, static_cast<unsigned long>(holder->m_dwValue),
                      static_cast<long>(anchor->left), static_cast<long>(anchor->top), static_cast<long>(anchor->right),
                      static_cast<long>(anchor->bottom));
}
