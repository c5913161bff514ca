// The contract every ocean renderer keeps with the world scenes, and the
// device layer the renderers share: the animated water texture, the
// off-screen maps the scene is drawn into before the water (reflection,
// refraction, shoal, foam, shadow), the ramps that clip or fade that drawing
// at the surface, the common vertex shader and the shadow blur. The scene's
// ocean environment answers every question of quality, size and colour; the
// ocean only keeps a pointer to it.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "engine/device/DeviceMemory.h"
#include "engine/texture/Texture.h"
#include "environment/ocean/BlurTexture.h"

class C3DObject;
class C3DResource;
class CCamera;
class CDX3DDevice;
class IOceanEnvironment;

// A colour or factor held to 0..1, as the shaders' saturate does.
inline float OceanSaturate(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The operations in the order the scenes and renderers rely on.
class COcean
{
public:
    COcean() : m_pEnvironment(NULL) {}

    virtual BOOL Create(CDX3DDevice* device) = 0;
    virtual void Release(CDX3DDevice* device) = 0;
    virtual ~COcean() {}
    virtual void SetWaterLevel(float level) = 0;
    virtual float GetWaterLevel() = 0;
    virtual void SetWaveSize(float size) = 0;
    virtual void SetWaveHeight(float height) = 0;
    virtual void SetWind(float x, float z) = 0;
    virtual void Update(float elapsed) = 0;
    virtual void PreRender(CDX3DDevice* device) = 0;
    virtual void Render(CDX3DDevice* device) = 0;
    virtual void SetSurfaceClipAtObject(CDX3DDevice* device, C3DObject* object) = 0;
    virtual void SetSurfaceClipBelowObject(CDX3DDevice* device, C3DObject* object) = 0;
    virtual void SetSurfaceClipBelowWaves(CDX3DDevice* device) = 0;
    virtual void SetSurfaceClip(CDX3DDevice* device, float height) = 0;
    virtual void SetDepthFade(CDX3DDevice* device) = 0;
    virtual void SetDepthFadeForObjectRange(CDX3DDevice* device, C3DObject* object, float range) = 0;
    virtual void SetDepthFadeForObject(CDX3DDevice* device, C3DObject* object) = 0;
    virtual void SetDepthFadeRange(CDX3DDevice* device, float range) = 0;
    virtual void SetDepthFadeAt(CDX3DDevice* device, float height, float range) = 0;
    virtual void MakeReflectionCamera(CCamera* out, const CCamera* in, float planeHeight) = 0;
    // The water height under the position's x and z (storm spray, splashes).
    virtual float GetHeight(const D3DXVECTOR4& position) = 0;
    virtual float GetHeightAndNormal(const D3DXVECTOR4& position, D3DXVECTOR4* normal) = 0;
    virtual float GetMaxWaveHeight() = 0;
    virtual float GetTime() = 0;

    // Set by the factory before Create; not owned.
    IOceanEnvironment* m_pEnvironment;

private:
    COcean(const COcean&);
    COcean& operator=(const COcean&);
};

// The shared device layer. An ocean made while the device is lost makes
// nothing and is completed by the next reset.
class CDXOcean : public COcean, public CDXDeviceMemory
{
public:
    CDXOcean();
    ~CDXOcean() override;

    BOOL Create(CDX3DDevice* device) override;
    void Release(CDX3DDevice* device) override;
    void SetWaterLevel(float level) override { m_waterLevel = level; }
    float GetWaterLevel() override { return m_waterLevel; }
    void PreRender(CDX3DDevice* device) override;
    void SetSurfaceClipAtObject(CDX3DDevice* device, C3DObject* object) override;
    void SetSurfaceClipBelowObject(CDX3DDevice* device, C3DObject* object) override;
    void SetSurfaceClipBelowWaves(CDX3DDevice* device) override;
    void SetSurfaceClip(CDX3DDevice* device, float height) override;
    void SetDepthFade(CDX3DDevice* device) override;
    void SetDepthFadeForObjectRange(CDX3DDevice* device, C3DObject* object, float range) override;
    void SetDepthFadeForObject(CDX3DDevice* device, C3DObject* object) override;
    void SetDepthFadeRange(CDX3DDevice* device, float range) override;
    void SetDepthFadeAt(CDX3DDevice* device, float height, float range) override;
    void MakeReflectionCamera(CCamera* out, const CCamera* in, float planeHeight) override;
    // Maps and ramps, then the shaders.
    virtual BOOL RestoreDeviceObjects(CDX3DDevice* device);
    // The common vertex shader; the renderers add their passes.
    virtual BOOL CreateShaders(CDX3DDevice* device);
    virtual void ReleaseShaders();

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // The off-screen maps (OceanMaps.cpp).
    BOOL CreateMaps(CDX3DDevice* device);
    void ReleaseMaps();
    BOOL RenderReflectionMap(CDX3DDevice* device, IDirect3DTexture9* target);
    BOOL RenderRefractionMap(CDX3DDevice* device, IDirect3DTexture9* target);
    BOOL RenderShoalMap(CDX3DDevice* device, IDirect3DTexture9* target);
    BOOL RenderFoamMap(CDX3DDevice* device, IDirect3DTexture9* target);
    BOOL RenderShadowMap(CDX3DDevice* device, IDirect3DTexture9* target, BOOL clear);
    // Vertex-shader constants c25 to c27 of every renderer's draw.
    void SetCommonConstants(CDX3DDevice* device);
    BOOL IsReflectionActive();
    BOOL IsRefractionActive();
    // The water-body colour: the water colour lit by the sun, alpha 0.
    D3DCOLOR GetWaterBodyColor();
    // Two texture layers drifting at 45 degrees to either side of the
    // direction, each offset kept in [0, 1).
    static void UpdateTextureScroll(float offsets[4], const float direction[3], float elapsed);

    BOOL m_bCreated;
    float m_waterLevel;
    float m_vertexConstantScale;
    CDXTexture* m_pOceanTexture;  // one reference, kept until destruction
    IDirect3DTexture9* m_pReflectionMap;
    IDirect3DTexture9* m_pRefractionMap;
    IDirect3DTexture9* m_pShoalMap;
    IDirect3DTexture9* m_pFoamMap;
    IDirect3DTexture9* m_pShadowMap;  // may be the reflection map, with a reference of its own
    IDirect3DSurface9* m_pDepthSurface;
    C3DResource* m_pSurfaceClipRamp;
    C3DResource* m_pDepthFadeRamp;
    float m_shaderParameter1;
    float m_shaderParameter2;
    float m_repeatPeriod;
    IDirect3DVertexShader9* m_pCommonVertexShader;
    CDXBlurTexture m_shadowBlur;
    CDXTextureCreator m_rampCreator;
};

// The depth-stencil surface of the maps: the multisample quality is held to
// what the device's mode offers for the format. NULL when either call fails.
IDirect3DSurface9* CreateDepthSurface(CDX3DDevice* device, UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multisample, DWORD quality, BOOL discard);
