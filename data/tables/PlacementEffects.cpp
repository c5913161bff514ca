#include "platform/pch.h"

#include "data/tables/PlacementEffects.h"

// Generated from the static model tables at build time.
extern const unsigned short kPlacementEffectTable[kPlacementEffectCount];

int GetPlacementEffectId(int objectNumber)
{
    if (objectNumber < 0 || objectNumber >= kPlacementEffectCount) return kPlacementNoEffect;
    return kPlacementEffectTable[objectNumber];
}
