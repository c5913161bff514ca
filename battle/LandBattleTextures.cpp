#include "platform/pch.h"

#include "battle/LandBattleTextures.h"

#include "engine/objects/3DResource.h"
#include "models/common/ModelResources.h"
#include "models/common/ModelTables.h"

namespace LandBattleTextures {
C3DResource* g_textures[kLandBattleTextureCount] = {};
}  // namespace LandBattleTextures

void ReleaseLandBattleTextures()
{
    for (C3DResource*& texture : LandBattleTextures::g_textures) {
        if (texture != NULL) C3DResource::Release(texture);
        texture = NULL;
    }
}

BOOL LoadLandBattleTextures()
{
    ReleaseLandBattleTextures();
    for (int i = 0; i < kLandBattleTextureCount; ++i) {
        SEffectTableEntry entry;
        C3DResource* texture = NULL;
        if (GetEffectTableEntry(&entry, kFirstLandBattleEffect + i) && entry.textureNumber != kNoTableId)
            texture = AcquireModelResource(kResShipTexture, kResIdEffectTexture | entry.textureNumber);
        if (texture == NULL) {
            // Half a set is no set: the land battle draws with all eight.
            ReleaseLandBattleTextures();
            return FALSE;
        }
        LandBattleTextures::g_textures[i] = texture;
    }
    return TRUE;
}

int GetLandBattleTextureCount()
{
    int n = 0;
    for (C3DResource* texture : LandBattleTextures::g_textures)
        if (texture != NULL) ++n;
    return n;
}
