// The eight effect textures that every land battle shares (effect-table
// entries 1000 to 1007), held from the land scene's world creation to its
// destruction.
#pragma once

#include <windows.h>

const int kLandBattleTextureCount = 8;
const int kFirstLandBattleEffect = 1000;
// Resource id family of the effect textures: family | texture number.
const UINT kResIdEffectTexture = 0x2010000;

// Acquires all eight; FALSE (holding none) when one is missing.
BOOL LoadLandBattleTextures();
void ReleaseLandBattleTextures();
// How many are held (0 or 8).
int GetLandBattleTextureCount();
