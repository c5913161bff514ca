// The game's resource creators, one per resource kind. They hold the device
// they build on; until their formats are read here they make no resource.
#pragma once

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

class CMvTextureCreator : public CGameResourceCreator
{
};

class CModelDataCreator : public CGameResourceCreator
{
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
