// What the ocean renderers, the sky and the effect managers ask of the world
// scene they draw for: the ocean quality and water passes the graphics
// options allow, the water colours, the sun light, the camera, and the
// callbacks that draw the reflected, refracted and surface layers into the
// ocean's passes. Each world scene is its own ocean environment.
//
// What the ocean reads of some answers:
//   GetWaveTexture            the foam texture ("ocean_wave" 3)
//   GetWaveHeightScale        the texture frame rate
//   RenderReflection .. RenderShoal  draw into the map of that name
//   RenderSurfaceEffects      draws into the foam map
//   RenderSunReflection, RenderSunGlare  draw the shadow casters (outside a
//                             scene: they bracket their own BeginScene)
//   GetReflectionTarget, GetRefractionTarget  the shoal record (SOceanShoalRecord)
//   IsShadedReflectionEnabled reflection by shader
//   GetShoalLevel             shoal mode: 0 none, 1 shoal record, 2 shoal map
//   IsWaveEnabled             foam on
//   GetDeepWaterColor, GetShallowWaterColor  the dark water and shoal colours
//   GetSunColor               the sun light colour
//   GetReflectionStrength     the sun factor
//   IsSunHighQuality          shadows on
//   IsWaveHighQuality         foam level high
//   GetWaveSpeed              the shader scale
//   GetWaterLevelRange        the depth-fade distance
//   GetWaterOffset            the wind vector
//   GetOceanOption26          partial precision for compiled pixel shaders
//   GetFarDistance            the ocean clock's wrap period
//   GetOffscreenFormat        the maps' render-target format (0 none)
//   GetTextureSize0..4        reflection, refraction, shoal, foam, shadow map sizes
//   GetWaterLevel             the shadow map's blur radius (0 none)
#pragma once

#include <d3dx9math.h>

class CDX3DDevice;
class CDXTexture;
class CParallelLight;
class CSceneCamera;

// The scene's shoal record: its texture, then the placement x and z, the
// size (not 0) and the height.
struct SOceanShoalRecord
{
    CDXTexture* texture;
    float x;
    float z;
    float size;
    float height;
};

class IOceanEnvironment
{
public:
    virtual ~IOceanEnvironment() {}
    // 1 simple waves, 2 statistical ocean, anything else flat water.
    virtual int GetOceanQuality() = 0;
    // The animated water texture of data file 73, one reference for the
    // caller; NULL when the file cannot be read.
    virtual CDXTexture* LoadOceanTexture() = 0;
    virtual CDXTexture* GetWaveTexture() = 0;
    virtual float GetWaveHeightScale() = 0;
    virtual void RenderReflection(CDX3DDevice* device) = 0;
    virtual void RenderRefraction(CDX3DDevice* device) = 0;
    virtual void RenderShoal(CDX3DDevice* device) = 0;
    virtual void RenderSurfaceEffects(CDX3DDevice* device) = 0;
    virtual void RenderSunReflection(CDX3DDevice* device) = 0;
    virtual void RenderSunGlare(CDX3DDevice* device) = 0;
    virtual void* GetReflectionTarget() = 0;
    virtual void* GetRefractionTarget() = 0;
    virtual BOOL IsReflectionEnabled() = 0;
    virtual BOOL IsShadedReflectionEnabled() = 0;
    virtual BOOL IsRefractionEnabled() = 0;
    virtual int GetShoalLevel() = 0;
    virtual BOOL IsWaveEnabled() = 0;
    virtual void GetWaterColor(D3DXVECTOR4* out) = 0;
    virtual void GetDeepWaterColor(D3DXVECTOR4* out) = 0;
    virtual void GetShallowWaterColor(D3DXVECTOR4* out) = 0;
    virtual void GetSunColor(D3DXVECTOR4* out) = 0;
    virtual float GetReflectionStrength() = 0;
    virtual BOOL IsSunEnabled() = 0;
    virtual BOOL IsSunHighQuality() = 0;
    virtual BOOL IsWaveHighQuality() = 0;
    virtual CParallelLight* GetSunLight() = 0;
    virtual float GetWaveSpeed() = 0;
    virtual float GetWaterLevelRange() = 0;
    virtual void GetWaterOffset(D3DXVECTOR4* out) = 0;
    virtual CSceneCamera* GetCamera() = 0;
    virtual int GetOceanOption26() = 0;
    virtual BOOL SupportsPixelShader(CDX3DDevice* device, int major, int minor) = 0;
    virtual float GetGravity() = 0;
    virtual float GetFarDistance() = 0;
    virtual int GetOffscreenFormat() = 0;
    virtual int GetTextureSize0() = 0;
    virtual int GetTextureSize1() = 0;
    virtual int GetTextureSize2() = 0;
    virtual int GetTextureSize3() = 0;
    virtual int GetTextureSize4() = 0;
    virtual int GetWaterLevel() = 0;
    virtual float GetWaterLevelRange2() = 0;
};
