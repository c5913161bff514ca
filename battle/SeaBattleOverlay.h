// The sea-battle overlay drawn over the scene while it is shown.
#pragma once

class CSeaBattleOverlay
{
public:
    CSeaBattleOverlay() : m_bShown(FALSE) {}
    void Draw();

    BOOL m_bShown;
};

CSeaBattleOverlay& GetSeaBattleOverlay();
// Draws the overlay when it is shown.
void DrawBattleOverlay();
