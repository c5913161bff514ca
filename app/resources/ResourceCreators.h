// The game's resource creators, one per resource kind. They hold the device
// they build on; until their formats are read here they make no resource.
#pragma once

#include <map>

#include "engine/model/ModelData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/texture/Texture.h"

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

// The game's texture creator. Of a container it takes the first DXT encoding
// the device accepts (unless the format switch is off), else the first P8, else
// the first A8R8G8B8 image; DXT images are kept as they are, P8 and A8R8G8B8
// images are converted to the 16- or 32-bit format that suits the device and
// the texture-size setting while the file is read. It also keeps a sorted map
// of its own and one further value.
class CMvTextureCreator : public CTextureCreator
{
public:
    CMvTextureCreator() : m_bFormatSwitch(TRUE), m_nLastValue(0) {}

    BOOL ReadFile(IFile* file, CRefBuffer* out) override;
    int SelectFormatEntry(const SMFTFHeader* header) override;

    BOOL m_bFormatSwitch;  // FALSE: DXT encodings are never chosen
    std::map<UINT, UINT> m_sorted;
    int m_nLastValue;
};

// The game's model creator (kind 1): resource priority 0, usage write-only.
class CModelDataCreator : public CDXModelDataCreator
{
};

// Motion creator: a curve ("FCVD") or per-frame ("TOD2") motion by the
// image's first four bytes; NULL for any other tag and for an image that
// fails the motion's checks.
class CMotionDataCreator : public CGameResourceCreator
{
public:
    C3DResource* CreateFromBuffer(const CRefBuffer& bytes) override;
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
