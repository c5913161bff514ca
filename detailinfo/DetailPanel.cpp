#include "platform/pch.h"

#include "detailinfo/DetailPanel.h"

#include "world/services/StandInLog.h"

void CDetailPanel::Reset()
{
    m_bShown = FALSE;
    StandInLogAdd("DetailPanel.Reset");
}

void CDetailPanel::Release()
{
    m_bShown = FALSE;
    StandInLogAdd("DetailPanel.Release");
}

void CDetailPanel::DrawDetailInfo() { StandInLogAdd("DetailPanel.Draw"); }

CDetailPanel* GetDetailPanel()
{
    static CDetailPanel panel;
    return &panel;
}
