#include "platform/pch.h"

#include "detailinfo/DetailOwnerKey.h"

#include "detailinfo/DetailPanel.h"

namespace {

const UINT kLastKeyValue = 0x7FFFFFFF;
UINT s_lastValue = 0;

}  // namespace

void CDetailOwnerKey::Assign()
{
    s_lastValue = s_lastValue >= kLastKeyValue ? 1 : s_lastValue + 1;
    m_nValue = s_lastValue;
}

void CDetailOwnerKey::SetLastValue(UINT value) { s_lastValue = value; }

CDetailPanel* GetDetailInfoHolder() { return GetDetailPanel(); }

void ReleaseDetailInfoIfOwner(CDetailPanel* holder, const CDetailOwnerKey* owner)
{
    if (holder == NULL || !holder->m_bShown)
        return;
    const UINT shownKey = holder->m_ownerKey.GetValue();
    if (shownKey != 0 && (owner == NULL || shownKey != owner->GetValue()))
        return;
    holder->Release();
    holder->m_ownerKey.Clear();
}
