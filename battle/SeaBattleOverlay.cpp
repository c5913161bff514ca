#include "platform/pch.h"

#include "battle/SeaBattleOverlay.h"

#include "world/services/StandInLog.h"

void CSeaBattleOverlay::Draw() { StandInLogAdd("SeaBattleOverlay.Draw"); }

CSeaBattleOverlay& GetSeaBattleOverlay()
{
    static CSeaBattleOverlay overlay;
    return overlay;
}

void DrawBattleOverlay()
{
    if (GetSeaBattleOverlay().m_bShown)
        GetSeaBattleOverlay().Draw();
}
