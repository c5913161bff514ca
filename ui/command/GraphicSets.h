// The four graphic sets of the game's graphic manager: each names its data
// file and how many textures it holds.
#pragma once

#include "ui/GraphicManager.h"

// Data files of the sets.
const UINT kGraphicCommonFile = 35;
const UINT kGraphicStartupFile = 36;
const UINT kGraphicMainFile = 37;
const UINT kGraphicLogoFile = 38;

template <UINT DataFile, UINT TextureCount>
class CGraphicSetOf : public CMvGraphic
{
public:
    enum { kDataFile = DataFile, kTextureCount = TextureCount };

    using CMvGraphic::Load;
    // FALSE when the file has no name or does not load.
    BOOL Load() override { return LoadDataFile(DataFile, TextureCount); }
    // FALSE when the set already has its texture table.
    BOOL PrepareTextures() override { return AllocTextures(TextureCount); }

private:
    BOOL LoadDataFile(UINT dataFile, UINT count);
};

class CGraphicCommon : public CGraphicSetOf<kGraphicCommonFile, 32>
{
};
class CGraphicStartup : public CGraphicSetOf<kGraphicStartupFile, 2>
{
};
class CGraphicMain : public CGraphicSetOf<kGraphicMainFile, 24>
{
};
class CGraphicLogo : public CGraphicSetOf<kGraphicLogoFile, 1>
{
};

// The set of a graphic-manager slot (0 common, 1 start-up, 2 main, 3 logo);
// NULL for any other slot.
CMvGraphic* CreateGraphicSet(int slot);
