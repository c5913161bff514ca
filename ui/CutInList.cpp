#include "platform/pch.h"

#include "ui/CutInList.h"

#include "world/services/ServiceCallObserver.h"

BOOL CCutInList::Skip()
{
    NotifyServiceCall("CutIn.Skip");
    if (!m_bCurrent || !m_bSkippable)
        return FALSE;
    m_bCurrent = FALSE;
    return TRUE;
}

BOOL CCutInList::OnClick(int x, int y)
{
    NotifyServiceCall("CutIn.OnClick(%d,%d)", x, y);
    if (!m_bCurrent)
        return FALSE;
    const POINT point = {x, y};
    if (!PtInRect(&m_rect, point))
        return FALSE;
    return Skip();
}

void CCutInList::DrawCurrent() { NotifyServiceCall("CutIn.DrawCurrent"); }

CCutInList& GetCutInList()
{
    static CCutInList list;
    return list;
}
