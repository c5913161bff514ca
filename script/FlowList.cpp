#include "platform/pch.h"

#include "script/FlowList.h"

#include "world/services/StandInLog.h"

BOOL CFlowList::CloseFirstFlow()
{
    StandInLogAdd("Flow.CloseFirst");
    if (m_nCount <= 0 || !m_bClosable)
        return FALSE;
    --m_nCount;
    return TRUE;
}

void CFlowList::DrawCurrentFlow() { StandInLogAdd("Flow.DrawCurrent"); }

CFlowList& GetFlowList()
{
    static CFlowList list;
    return list;
}
