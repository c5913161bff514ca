#include "platform/pch.h"

#include "ui/StillSprite.h"

#include "world/services/ServiceCallObserver.h"

void CStillSprite::Draw() { NotifyServiceCall("StillSprite.Draw"); }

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
