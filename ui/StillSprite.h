// The still sprite: one picture drawn over the interface while it exists.
#pragma once

class CStillSprite
{
public:
    void Draw();
};

// The global still sprite, NULL when none is shown.
CStillSprite*& StillSpriteSlot();
void DrawStillSprite();
