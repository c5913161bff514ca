// Shared pieces of the flat ocean's draw and technique tests: a scene side
// that scripts the ocean's options, colours and sun; a seam that sets the
// texture-stage capabilities and can refuse the sun glitter's validation; an
// ocean texture of solid images; and reading recorded passes back.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "engine/texture/Texture.h"
#include "environment/ocean/OceanEnvironment.h"
#include "environment/ocean/flat/FlatOcean.h"
#include "scenes/base/OceanEnvironment.h"
#include "tests/ocean/OceanTestSupport.h"

// The scene side: every answer the flat ocean asks for, scripted.
class CScriptedOceanEnvironment : public CMvOceanEnvironment
{
public:
    CScriptedOceanEnvironment();
    ~CScriptedOceanEnvironment() override;

    CDXTexture* LoadOceanTexture() override;
    BOOL IsReflectionEnabled() override { return reflect; }
    BOOL IsShadedReflectionEnabled() override { return FALSE; }
    BOOL IsRefractionEnabled() override { return refract; }
    int GetShoalLevel() override { return shoalMode; }
    BOOL IsWaveEnabled() override { return foam; }
    BOOL IsSunEnabled() override { return sun; }
    BOOL IsSunHighQuality() override { return shadow; }
    BOOL IsWaveHighQuality() override { return FALSE; }
    void GetSunColor(D3DXVECTOR4* out) override { *out = sunColour; }
    CParallelLight* GetSunLight() override { return &light; }
    int GetOffscreenFormat() override { return D3DFMT_A8R8G8B8; }
    int GetTextureSize0() override { return kMapSize; }
    int GetTextureSize1() override { return kMapSize; }
    int GetTextureSize2() override { return kMapSize; }
    int GetTextureSize3() override { return kMapSize; }
    int GetTextureSize4() override { return kMapSize; }
    int GetWaterLevel() override { return 0; }
    void* GetReflectionTarget() override { return shoalRecord.texture ? &shoalRecord : NULL; }
    void* GetRefractionTarget() override { return shoalRecord.texture ? &shoalRecord : NULL; }

    static const int kMapSize = 64;
    BOOL reflect, refract, foam, sun, shadow;
    int shoalMode;
    D3DXVECTOR4 sunColour;
    CParallelLight light;
    CDXTexture* oceanTexture;  // one reference held here; NULL: no ocean texture
    SOceanShoalRecord shoalRecord;
};

// Capabilities of the texture stages and a glitter validation that can fail.
class CStageSeam : public COceanSeam
{
public:
    HRESULT GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps) override;
    HRESULT ValidateDevice(IDirect3DDevice9* device, DWORD* passes) override;
    HRESULT TestCooperativeLevel(IDirect3DDevice9* device) override;

    DWORD stages = 0;            // 0: the device's own
    DWORD textures = 0;          // 0: the device's own
    DWORD pixelShaderVersion = 0xFFFFFFFF;  // all ones: the device's own
    DWORD removeMiscCaps = 0;
    // The additive glitter pass does not validate: with a texture on stage 1
    // (the shadow mask) or at all.
    BOOL refuseMaskedGlitter = FALSE;
    BOOL refuseGlitter = FALSE;
    // The next cooperative-level test says the device wants a reset.
    BOOL askReset = FALSE;
};

// A texture of `count` solid 8 x 8 images, image i in colours[i] (the last
// colour for the rest); one reference for the caller. count 0 gives a
// texture without images.
CDXTexture* MakeSolidTexture(CDX3DDevice* device, UINT count, const std::vector<DWORD>& colours);

// A camera at eye looking at target (up +y unless looking straight up or
// down), 90 degrees field of view, square aspect.
void PlaceCamera(CCamera* camera, const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float nearZ, float farZ);

// Clears to the colour, draws the ocean in a scene and reads the back buffer.
BOOL DrawOceanFrame(COceanRig& rig, COcean* ocean, D3DCOLOR clear, std::vector<DWORD>* pixels, UINT* width,
                    UINT* height);

// A normal-map texel pointing up (blue) and one pointing down.
const DWORD kNormalUp = 0xFF8080FF;
const DWORD kNormalDown = 0xFF808000;

// The device, the ocean's resources (MrvNetRs.dll unless another library is
// named), a scripted scene and its camera.
class CFlatOceanScene
{
public:
    CFlatOceanScene(CStageSeam* seam, UINT size, const char* module = "MrvNetRs.dll");
    ~CFlatOceanScene();

    // Why the scene cannot be made, or "".
    std::string Make(UINT images = 8, const std::vector<DWORD>& colours = {kNormalUp}, float minFar = 0.0f);
    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float farZ = 3000.0f);
    // The frame drawn over the clear colour, read back.
    BOOL Draw(std::vector<DWORD>* pixels, D3DCOLOR clear);

    UINT size;
    COceanRig rig;
    CResourceModuleScope resources;
    CScriptedOceanEnvironment environment;
    CCamera camera;
    CDXFlatOcean* ocean;
};

// The resource id among the ocean's vertex shaders (500, 600-620) whose byte
// code the shader has; 0 when none.
UINT ShaderResourceId(CDX3DDevice* device, IDirect3DVertexShader9* shader);
