#include "platform/pch.h"

#include "detailinfo/DetailPanel.h"

#include "world/services/ServiceCallObserver.h"

void CDetailPanel::Reset()
{
    m_bShown = FALSE;
    NotifyServiceCall("DetailPanel.Reset");
}

void CDetailPanel::Release()
{
    m_bShown = FALSE;
    NotifyServiceCall("DetailPanel.Release");
}

void CDetailPanel::DrawDetailInfo() { NotifyServiceCall("DetailPanel.Draw"); }

CDetailPanel* GetDetailPanel()
{
    static CDetailPanel panel;
    return &panel;
}
