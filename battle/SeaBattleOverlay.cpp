#include "platform/pch.h"

#include "battle/SeaBattleOverlay.h"

#include "world/services/ServiceCallObserver.h"

void CSeaBattleOverlay::Draw() { NotifyServiceCall("SeaBattleOverlay.Draw"); }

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
