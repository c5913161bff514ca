#include "platform/pch.h"

#include "script/FlowList.h"

#include "world/services/ServiceCallObserver.h"

BOOL CFlowList::CloseFirstFlow()
{
    NotifyServiceCall("Flow.CloseFirst");
    if (m_nCount <= 0 || !m_bClosable)
        return FALSE;
    --m_nCount;
    return TRUE;
}

void CFlowList::DrawCurrentFlow() { NotifyServiceCall("Flow.DrawCurrent"); }

CFlowList& GetFlowList()
{
    static CFlowList list;
    return list;
}
