#include "platform/pch.h"

#include "ui/CutInList.h"

#include "world/services/StandInLog.h"

BOOL CCutInList::Skip()
{
    StandInLogAdd("CutIn.Skip");
    if (!m_bCurrent || !m_bSkippable)
        return FALSE;
    m_bCurrent = FALSE;
    return TRUE;
}

BOOL CCutInList::OnClick(int x, int y)
{
    StandInLogAdd("CutIn.OnClick(%d,%d)", x, y);
    if (!m_bCurrent)
        return FALSE;
    const POINT point = {x, y};
    if (!PtInRect(&m_rect, point))
        return FALSE;
    return Skip();
}

void CCutInList::DrawCurrent() { StandInLogAdd("CutIn.DrawCurrent"); }

CCutInList& GetCutInList()
{
    static CCutInList list;
    return list;
}
