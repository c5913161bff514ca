#include "platform/pch.h"

#include "ui/StillSprite.h"

#include "world/services/StandInLog.h"

void CStillSprite::Draw() { StandInLogAdd("StillSprite.Draw"); }

CStillSprite*& StillSpriteSlot()
{
    static CStillSprite* sprite = NULL;
    return sprite;
}

void DrawStillSprite()
{
    if (StillSpriteSlot() != NULL)
        StillSpriteSlot()->Draw();
}
