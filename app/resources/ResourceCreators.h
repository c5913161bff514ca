// The game's resource creators, one per resource kind. They hold the device
// they build on; until their formats are read here they make no resource.
#pragma once

#include <map>

#include "engine/resources/ResourceManager.h"

class C3DDevice;

class CGameResourceCreator : public CResourceCreator
{
public:
    CGameResourceCreator() : m_pDevice(NULL) {}
    C3DResource* CreateFromBuffer(const CRefBuffer& bytes) override { (void)bytes; return NULL; }
    void Destroy(C3DResource* resource) override;
    void SetDevice(C3DDevice* device) { m_pDevice = device; }
    C3DDevice* GetDevice() const { return m_pDevice; }

private:
    C3DDevice* m_pDevice;
};

// Texture creator: besides the device it keeps a switch of its format choice
// (on from the start), a sorted map of its own and one further value.
class CMvTextureCreator : public CGameResourceCreator
{
public:
    CMvTextureCreator() : m_bFormatSwitch(TRUE), m_nLastValue(0) {}

    BOOL m_bFormatSwitch;
    std::map<UINT, UINT> m_sorted;
    int m_nLastValue;
};

// Model creator: two settings, 0 and 8 from the start.
class CModelDataCreator : public CGameResourceCreator
{
public:
    CModelDataCreator() : m_nFirstSetting(0), m_nSecondSetting(8) {}

    int m_nFirstSetting;
    int m_nSecondSetting;
};

class CMotionDataCreator : public CGameResourceCreator
{
};

class CClothDataCreator : public CGameResourceCreator
{
};

class CClothCollisionDataCreator : public CGameResourceCreator
{
};

// Cloth simulation data: the cloth itself and its collision shapes.
class CClothSimDataCreator : public CGameResourceCreator
{
public:
    CClothDataCreator m_clothCreator;
    CClothCollisionDataCreator m_collisionCreator;
};

class CEffectDataCreator : public CGameResourceCreator
{
};

class CShipEffectPositionCreator : public CGameResourceCreator
{
};
