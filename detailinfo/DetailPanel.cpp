#include "platform/pch.h"

#include "detailinfo/DetailPanel.h"

#include "world/services/ServiceCallObserver.h"

void CDetailPanel::Reset()
{
    m_bShown = FALSE;
    m_nKind = -1;
    NotifyServiceCall("DetailPanel.Reset");
}

void CDetailPanel::Release()
{
    m_bShown = FALSE;
    m_nKind = -1;
    NotifyServiceCall("DetailPanel.Release");
}

void CDetailPanel::DrawDetailInfo() { NotifyServiceCall("DetailPanel.Draw"); }

CDetailPanel* GetDetailPanel()
{
    static CDetailPanel panel;
    return &panel;
}
